#include "ui/Color.h"

#include "ui/OutlineWriter.h"
#include "ui/Resources.h"

#include <mutex>
#include <set>

namespace ui {

namespace {

// The asset names colours were made with, kept for the process's life so that a colour holds
// only a view of its name and copies without allocating. Names come from the program's own
// tables, so the set stays small.
std::string_view keptName(std::string_view name) {
    static std::mutex mutex;
    static std::set<std::string, std::less<>> names;
    const std::scoped_lock lock(mutex);
    auto found = names.find(name);
    if (found == names.end())
        found = names.emplace(name).first;
    return *found;
}

} // namespace

Color::Color(std::string_view name)
    : Color(name, foundation::Bundle::main()) {}

Color::Color(std::string_view name, const foundation::Bundle& bundle)
    : Color(blue()) {
    name_ = keptName(name);
    source_ = Source::missingAsset;
    if (auto found = Resources::shared().color(name_, bundle)) {
        red_ = found->red();
        green_ = found->green();
        blue_ = found->blue();
        alpha_ = found->alpha();
        source_ = Source::asset;
    }
}

uikit::UIColor Color::resolved() const {
    const uikit::UIColor components(red_, green_, blue_, alpha());
    if (source_ == Source::components)
        return components;
    // A missing asset is drawn in the system blue, which the platform names "systemBlue"; every
    // other named colour keeps its own name.
    const bool systemBlue = source_ == Source::missingAsset || (source_ == Source::system && name_ == "blue");
    return uikit::namedColor(systemBlue ? std::string("systemBlue") : std::string(name_), components);
}

std::string Color::description() const {
    std::string text;
    switch (source_) {
    case Source::components:
        text = "Color(red: " + outlining::number(red_) + ", green: " + outlining::number(green_) +
               ", blue: " + outlining::number(blue_) +
               (alpha_ != 1 ? ", opacity: " + outlining::number(alpha_) : std::string()) + ")";
        break;
    case Source::system:
        text = "Color." + std::string(name_);
        break;
    case Source::asset:
    case Source::missingAsset:
        text = "Color(" + outlining::quotedText(name_) + (isMissing() ? ", missing)" : ")");
        break;
    }
    if (opacity_ != 1)
        text += ".opacity(" + outlining::number(opacity_) + ")";
    return text;
}

} // namespace ui
