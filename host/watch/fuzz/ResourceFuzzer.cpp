// libFuzzer entry: any bytes as one resource file of the programs, the first byte choosing
// which: a string table, a colour, a picture of the asset catalogue, a system symbol or a
// watch-face file. Each is read from a resource folder of the harness through the reader the
// programs use (Bundle and the text, colour, image and watch-face code above it), and pictures
// are drawn. A file that is not what its name says gives the development text, no colour, no
// picture or a refused offer, never a crash.
#include "WatchProgramFuzzing.h"

#include "watch/app/WatchFaceController.h"

#include "clockkit/CLKWatchFaceLibrary.h"
#include "clockkit/ComplicationEnvironment.h"
#include "dispatch/Dispatch.h"
#include "foundation/Bundle.h"
#include "foundation/Date.h"
#include "foundation/UserDefaults.h"
#include "ui/Image.h"
#include "ui/drawing/Text.h"
#include "ui/drawing/ViewDrawing.h"
#include "uikit/UIColor.h"

#include <cstdlib>
#include <iostream>
#include <span>

namespace {

enum class Kind { stringsTable, colour, picture, symbol, watchFace, count };

struct Folders {
    std::filesystem::path resources = fuzzsupport::scratchFolder("resources");
    std::filesystem::path symbols = fuzzsupport::scratchFolder("symbols");
    std::filesystem::path data = watchhostfuzz::useWatchDataDirectory();

    Folders() {
        // The bundle warns of a table or colour it cannot use, once per input.
        std::cerr.rdbuf(watchhostfuzz::nowhere().rdbuf());
    }
};

void draw(const ui::View& view) {
    static const ui::drawing::TextEngine engine;
    static const auto environment = ui::Environment().with(
        clockkit::complicationFamilyKey, clockkit::CLKComplicationFamily::graphicRectangular);
    (void)ui::drawing::drawView(view, environment, engine,
                                foundation::Date::fromTimeIntervalSince1970(1797413400));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Folders folders;
    if (size == 0)
        return 0;
    const auto kind = static_cast<Kind>(data[0] % static_cast<int>(Kind::count));
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    // A new bundle each time: a bundle keeps the tables it has read.
    const foundation::Bundle bundle(folders.resources);

    switch (kind) {
    case Kind::stringsTable:
        fuzzsupport::placeFile(folders.resources / "en.lproj" / "Localizable.strings", bytes);
        for (const char* key : {"commonBloodOxygen", "commonSPO2", "heartRateWidgetTitle", "missing"})
            (void)bundle.localizedString(key);
        (void)bundle.localizedString("missing", "Missing", "Localizable");
        break;
    case Kind::colour:
        fuzzsupport::placeFile(folders.resources / "Assets" / "fuzz.color", bytes);
        (void)uikit::UIColor::named("fuzz", bundle);
        break;
    case Kind::picture:
        fuzzsupport::placeFile(folders.resources / "Assets" / "fuzz.png", bytes);
        draw(ui::Image("fuzz", bundle).resizable());
        break;
    case Kind::symbol:
        fuzzsupport::placeFile(folders.symbols / "Assets" / "fuzz.png", bytes);
        ui::drawing::setSystemSymbolFolder(folders.symbols);
        draw(ui::Image::systemName("fuzz"));
        break;
    case Kind::watchFace:
        fuzzsupport::placeFile(folders.resources / "GradientWatchFace.watchface", bytes);
        foundation::Bundle::setMain(bundle);
        watch::addWatchFace("GradientWatchFace");
        (void)clockkit::CLKWatchFaceLibrary::answerOldestOffer(std::nullopt);
        dispatch::drain();
        clockkit::CLKWatchFaceLibrary::reset();
        break;
    case Kind::count:
        break;
    }
    fuzzsupport::emptyFolder(folders.resources);
    fuzzsupport::emptyFolder(folders.symbols);
    fuzzsupport::emptyFolder(folders.data);
    return 0;
}
