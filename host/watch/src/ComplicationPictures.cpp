/*
 * Draws each rectangular complication design as pictures, using the values that
 * ComplicationService's rectangularViewData gives at the moment of the call. Each Design pairs a
 * name with a factory that turns those values into a view. Every design is drawn in both states
 * and both rendering modes, so three designs give twelve pictures. All of them are drawn with one
 * shared TextEngine and collected in order, then written together by writePictures, whose answer
 * is returned unchanged.
 */
#include "ComplicationPictures.h"

#include "watch/app/ComplicationService.h"
#include "watch/app/RectangularComplicationViews.h"

#include "clockkit/ComplicationEnvironment.h"
#include "foundation/Date.h"
#include "ui/drawing/ViewDrawing.h"

#include <functional>
#include <string_view>
#include <vector>

namespace watchhost {

namespace {

// A design's name, used in its pictures' file names and group, and a factory that builds its view
// from the complication's values.
struct Design {
    std::string_view name;
    std::function<ui::View(const watch::RectangularComplicationValues&)> view;
};

// Default-constructs a View and overwrites only its RectangularComplicationValues base part, so
// View must derive from that type; any member outside that base keeps its default.
template <class View> Design design(std::string_view name) {
    return {name, [](const watch::RectangularComplicationValues& values) {
                View view;
                static_cast<watch::RectangularComplicationValues&>(view) = values;
                return ui::View(view);
            }};
}

} // namespace

std::optional<std::string> drawRectangularComplications(const std::filesystem::path& folder) {
    const Design designs[] = {design<watch::WaveComplicationView>("wave"),
                              design<watch::GradientComplicationView>("gradient"),
                              design<watch::TwoColorComplicationView>("twoColor")};
    const auto data = watch::ComplicationService::shared().rectangularViewData();
    // Watch faces draw complications in full colour or tinted; the lock screen's vibrant mode
    // is the phone's.
    const std::string_view modes[] = {"fullColor", "accented"};
    const ui::drawing::TextEngine engine;
    std::vector<ui::drawing::NamedPicture> pictures;
    for (const auto& design : designs) {
        // Normal is drawn before firstTime, and each state in both modes, which fixes the order of
        // the pictures on the sheet.
        for (const bool firstTime : {false, true}) {
            const watch::RectangularComplicationValues values{data.oxygenValue, data.pulseValue, firstTime};
            const std::string state = firstTime ? "firstTime" : "normal";
            for (const auto mode : modes) {
                // Every picture is drawn as the graphicRectangular family, and the rendering style
                // is looked up by the mode's name.
                const auto environment =
                    ui::Environment()
                        .with(clockkit::complicationFamilyKey,
                              clockkit::CLKComplicationFamily::graphicRectangular)
                        .with(ui::renderingStyleKey, *ui::drawing::renderingStyleNamed(mode));
                const std::string modeName(mode);
                // The name joins design, state and mode, for example "wave-firstTime-accented".
                // The group is the design, and the caption reads "firstTime, accented". Each
                // picture is drawn at the current date.
                pictures.push_back({std::string(design.name) + "-" + state + "-" + modeName,
                                    std::string(design.name), state + ", " + modeName,
                                    ui::drawing::drawView(design.view(values), environment, engine,
                                                          foundation::Date::now())});
            }
        }
    }
    return ui::drawing::writePictures(folder, std::move(pictures), "complications", engine);
}

} // namespace watchhost
