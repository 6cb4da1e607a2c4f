// The README's examples of the widget side are what the code prints.
#include "foundation/Bundle.h"
#include "ui/Outline.h"
#include "widget/PlaceholderViews.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// The first text block after a heading of the README.
std::string readmeExampleAfter(const std::string& heading) {
    // Reads the whole README as bytes. If it is missing, readme is empty and the heading check
    // below reports it.
    std::ifstream file(std::filesystem::path(KAVELIN_SOURCE_DIR) / "README.md", std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    const std::string readme = contents.str();
    const auto section = readme.find(heading);
    if (section == std::string::npos)
        return "(no heading " + heading + ")";
    const std::string fence = "```text\n";
    const auto start = readme.find(fence, section);
    // The search starts at the fence; if no fence was found, this find returns npos as well, and
    // both cases are reported together.
    const auto end = readme.find("\n```\n", start);
    if (start == std::string::npos || end == std::string::npos)
        return "(no text block after " + heading + ")";
    // Keeps everything through the newline before the closing fence, so "```text\nA\n```\n" gives
    // "A\n", matching the outline's trailing newline.
    return readme.substr(start + fence.size(), end + 1 - start - fence.size());
}

TEST(ReadmeExampleTest, theViewOutlineExampleIsWhatTheWidgetViewPrints) {
    const auto previous = foundation::Bundle::main();
    // The placeholder view's outline needs the widget resources as the main bundle. The previous
    // bundle is restored afterwards because EXPECT_EQ does not stop the test.
    foundation::Bundle::setMain(foundation::Bundle(WIDGET_RESOURCES_DIR));
    EXPECT_EQ(readmeExampleAfter("### Views as values"),
              ui::outline(widget::AppPlaceholderViewAccentable{}, ui::Environment{}));
    foundation::Bundle::setMain(previous);
}

} // namespace
