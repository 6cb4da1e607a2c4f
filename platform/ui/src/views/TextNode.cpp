#include "ui/views/TextNode.h"

#include "foundation/ISO8601.h"
#include "ui/OutlineWriter.h"

namespace ui {
namespace {

using outlining::quotedText;

std::string runContent(const TextRun& run) {
    if (const auto* text = std::get_if<std::string>(&run.content))
        return quotedText(*text);
    if (const auto* date = std::get_if<RelativeDate>(&run.content))
        return "date: " + foundation::iso8601String(date->date) + ", style: relative";
    return std::get<ImageNode>(run.content).describe().head;
}

std::vector<std::string> runStyle(const TextRun& run) {
    std::vector<std::string> lines;
    if (run.font)
        lines.push_back(".font(" + run.font->description() + ")");
    if (run.fontWeight)
        lines.push_back(".fontWeight(" + name(*run.fontWeight) + ")");
    if (run.foregroundColor)
        lines.push_back(".foregroundColor(" + run.foregroundColor->description() + ")");
    if (run.foregroundStyle)
        lines.push_back(".foregroundStyle(" + run.foregroundStyle->description() + ")");
    return lines;
}

} // namespace

NodeOutline TextNode::describe() const {
    NodeOutline outline{key ? "Text(key: " + quotedText(*key) +
                                  (table ? ", tableName: " + quotedText(*table) : std::string()) + ")"
                            : std::string("Text")};
    bool styled = false;
    for (const auto& run : runs)
        styled = styled || run.hasStyle();
    if (runs.size() > 1 && styled) {
        // Joined texts: one line per run, each with its own style.
        for (const auto& run : runs) {
            std::string text = "+ " + runContent(run);
            for (const auto& style : runStyle(run))
                text += " " + style;
            outline.attributes.push_back(text);
        }
        return outline;
    }
    if (runs.size() == 1)
        outline.attributes = runStyle(runs.front());
    // A localized text shows what the table gave when it differs from the key.
    if (key && runs.size() == 1) {
        if (const auto* text = std::get_if<std::string>(&runs.front().content); text && *text == *key)
            return outline;
    }
    std::string contents;
    for (const auto& run : runs)
        contents += (contents.empty() ? "" : " ") + runContent(run);
    if (key)
        outline.head += contents.empty() ? std::string(" \"\"") : " " + contents;
    else
        outline.head = "Text(" + (contents.empty() ? std::string("\"\"") : contents) + ")";
    return outline;
}

} // namespace ui
