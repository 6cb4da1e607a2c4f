#include "EntryText.h"

#include "DemoData.h"

#include <cstdio>

namespace widgetextension {

namespace {

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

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
    return date ? isoDate(*date) : "none";
}

template <class Entry> std::string common(const Entry& entry) {
    return "state=" + std::string(widget::name(entry.state)) + " id=" + quoted(entry.id) +
           " name=" + quoted(entry.name) + " image=" + imageText(entry.image);
}

} // namespace

std::string entryText(const widget::PulseOxygenEntry& entry) {
    return common(entry) + " heartRatevalue=" + quoted(entry.heartRatevalue) +
           " oxygenValue=" + quoted(entry.oxygenValue) + " heartRateDate=" + dateText(entry.heartRateDate) +
           " oxygenDate=" + dateText(entry.oxygenDate) + " date=" + isoDate(entry.date);
}

std::string entryText(const widget::HeartRateEntry& entry) {
    return common(entry) + " value=" + quoted(entry.value) + " date=" + isoDate(entry.date);
}

std::string entryText(const widget::OxygenEntry& entry) {
    return common(entry) + " value=" + quoted(entry.value) + " date=" + isoDate(entry.date);
}

} // namespace widgetextension
