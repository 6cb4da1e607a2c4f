/*
 * Draws every widget in a bundle to picture files. withStandInPhotos builds one generated member
 * photo and adds a "photo" copy after each "normal" entry. drawWidgets then draws each widget for
 * every iOS version in drawnIOSVersions, every supported family, each state that the entries
 * callback returns, and three rendering modes. Everything is drawn against one moment and one text
 * engine, and all pictures are handed to writePictures together.
 */
#include "WidgetPictures.h"

#include "widget/Entries.h"

#include "foundation/Date.h"
#include "ui/drawing/ViewDrawing.h"
#include "widgetkit/WidgetRenderingMode.h"

#include <cmath>

namespace widgetextension {

namespace {

// A stand-in photo of a member: a warm gradient with a lighter disc, so the circle it is cut to
// and the ring around it show.
std::shared_ptr<const uikit::UIImage> memberPhoto() {
    // The bitmap has four bytes per pixel with the last byte fully opaque. The disc is centred
    // horizontally, a little above the middle, with a radius of 0.22 of the side. The gradient
    // shifts with the row through t, which runs from 0 at the top towards 1 at the bottom.
    constexpr std::size_t side = 240;
    auto bitmap = uikit::Bitmap::make(side, side);
    for (std::size_t y = 0; y < side; ++y) {
        std::uint8_t* row = bitmap->row(y);
        for (std::size_t x = 0; x < side; ++x, row += 4) {
            const double dx = static_cast<double>(x) - side / 2.0, dy = static_cast<double>(y) - side * 0.42;
            const bool face = std::sqrt(dx * dx + dy * dy) < side * 0.22;
            const double t = static_cast<double>(y) / side;
            row[0] = static_cast<std::uint8_t>(face ? 246 : 240 - 80 * t);
            row[1] = static_cast<std::uint8_t>(face ? 214 : 160 - 40 * t);
            row[2] = static_cast<std::uint8_t>(face ? 186 : 90 + 60 * t);
            row[3] = 255;
        }
    }
    return uikit::UIImage::fromBitmap(std::move(*bitmap), 1);
}

// std::any_cast on a pointer yields null when the stored value is not an Entry, so this function
// reports whether it matched and changes the entry only when it did.
template <class Entry>
bool addPhoto(widgetkit::AnyEntry& entry, const std::shared_ptr<const uikit::UIImage>& photo) {
    auto* typed = std::any_cast<Entry>(&entry.value);
    if (typed)
        typed->image = ui::Image(photo);
    return typed != nullptr;
}

// The normal entry with a photo, for whichever widget's entry it is.
std::optional<widgetkit::AnyEntry> withPhoto(widgetkit::AnyEntry entry,
                                             const std::shared_ptr<const uikit::UIImage>& photo) {
    // Tries both entry types. An entry of any other type gets no photo copy.
    if (addPhoto<widget::PulseOxygenEntry>(entry, photo) || addPhoto<widget::MemberEntry>(entry, photo))
        return entry;
    return std::nullopt;
}

} // namespace

// The photo is built once, on first use, and shared by every copy. Input [normal, empty] gives
// [normal, photo, empty].
std::vector<StateEntry> withStandInPhotos(std::vector<StateEntry> entries) {
    static const auto photo = memberPhoto();
    std::vector<StateEntry> shown;
    for (auto& shownEntry : entries) {
        // withPhoto takes its own copy of the entry here, before the line below moves the original
        // into shown.
        auto photographed = shownEntry.state == "normal" ? withPhoto(shownEntry.entry, photo) : std::nullopt;
        shown.push_back(std::move(shownEntry));
        if (photographed)
            shown.push_back({"photo", std::move(*photographed)});
    }
    return shown;
}

std::optional<std::string> drawWidgets(const widgetkit::WidgetBundle& bundle, const EntriesOf& entries,
                                       const std::filesystem::path& folder) {
    using widgetkit::WidgetRenderingMode;
    const ui::drawing::TextEngine engine;
    // Taken once, so every picture shows ages measured from the same moment.
    const auto now = foundation::Date::now();
    std::vector<ui::drawing::NamedPicture> pictures;
    for (const int version : drawnIOSVersions) {
        // The bundle's widgets are listed anew for each version, and the version is also set in
        // the environment below.
        const widgetkit::WidgetExtension extension(bundle, version);
        for (const auto& widget : extension.widgets()) {
            const auto& kind = widget.settings().kind;
            for (const auto family : widget.settings().supportedFamilies) {
                const std::string familyName(widgetkit::name(family));
                for (const auto& [state, entry] : entries(widget, family)) {
                    for (const auto mode : {WidgetRenderingMode::fullColor, WidgetRenderingMode::accented,
                                            WidgetRenderingMode::vibrant}) {
                        const auto environment = ui::Environment()
                                                     .with(widgetkit::widgetFamilyKey, family)
                                                     .with(widgetkit::widgetRenderingModeKey, mode)
                                                     .with(widgetkit::iOSMajorVersionKey, version);
                        const std::string modeName(widgetkit::name(mode));
                        const std::string versionName = "iOS" + std::to_string(version);
                        // The name joins kind, family, state, version and mode with dashes, for
                        // example K-F-normal-iOS17-fullColor. The next two texts are a title and a
                        // caption. The total count is versions × widgets × families × states × 3.
                        pictures.push_back(
                            {kind + "-" + familyName + "-" + state + "-" + versionName + "-" + modeName,
                             kind + ", " + familyName + ", iOS " + std::to_string(version),
                             state + ", " + modeName,
                             ui::drawing::drawView(widget.content(entry), environment, engine, now)});
                    }
                }
            }
        }
    }
    // Returns whatever writePictures returns for the whole set; nothing is written before this
    // call.
    return ui::drawing::writePictures(folder, std::move(pictures), "widgets", engine);
}

} // namespace widgetextension
