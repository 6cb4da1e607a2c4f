/*
 * Formats widget entries for text output. Each entry type's fields are built as ordered name/value
 * pairs, starting with the shared state, id, name and image fields and followed by that type's own
 * values and dates. entryText joins those pairs into a single line.
 */
#include "EntryText.h"

#include "DemoData.h"

#include "foundation/Escaping.h"
#include "foundation/ISO8601.h"
#include <cstdio>

namespace widgetextension {

namespace {

using foundation::quotedText;

// Produces "none" for no image, "empty" for an image with no contents, and otherwise its size and
// scale in %g form. For example, 120 by 80 points at scale 2 gives "120x80pt@2x", because %g drops
// trailing zeros. snprintf truncates rather than overruns the 64-byte buffer.
std::string imageText(const std::optional<ui::Image>& image) {
    if (!image)
        return "none";
    const auto& picture = image->uiImage();
    if (picture.isEmpty())
        return "empty";
    char text[64];
    std::snprintf(text, sizeof text, "%gx%gpt@%gx", picture.size().width, picture.size().height,
                  picture.scale());
    return text;
}

std::string dateText(const std::optional<foundation::Date>& date) {
    return date ? foundation::iso8601String(*date) : "none";
}

// The four fields both entry types share, in this order, so every line starts state, id, name,
// image.
template <class Entry> EntryFields common(const Entry& entry) {
    return {{"state", std::string(widget::name(entry.state))},
            {"id", quotedText(entry.id)},
            {"name", quotedText(entry.name)},
            {"image", imageText(entry.image)}};
}

// Puts a space between fields but not before the first one. The pairs (state, normal) and (id,
// "a") give state=normal id="a".
std::string oneLine(const EntryFields& fields) {
    std::string text;
    for (const auto& [field, value] : fields)
        text += (text.empty() ? "" : " ") + field + "=" + value;
    return text;
}

} // namespace

EntryFields entryFields(const widget::PulseOxygenEntry& entry) {
    auto fields = common(entry);
    // Type-specific fields follow the common ones, with the entry's own date last.
    fields.insert(fields.end(), {{"heartRatevalue", quotedText(entry.heartRatevalue)},
                                 {"oxygenValue", quotedText(entry.oxygenValue)},
                                 {"heartRateDate", dateText(entry.heartRateDate)},
                                 {"oxygenDate", dateText(entry.oxygenDate)},
                                 {"date", foundation::iso8601String(entry.date)}});
    return fields;
}

EntryFields entryFields(const widget::MemberEntry& entry) {
    auto fields = common(entry);
    fields.insert(fields.end(),
                  {{"value", quotedText(entry.value)}, {"date", foundation::iso8601String(entry.date)}});
    return fields;
}

std::string entryText(const widget::PulseOxygenEntry& entry) {
    return oneLine(entryFields(entry));
}

std::string entryText(const widget::MemberEntry& entry) {
    return oneLine(entryFields(entry));
}

} // namespace widgetextension
