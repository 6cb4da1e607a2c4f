// libFuzzer entry: any text as a demo file of the widget program. Photo paths it names are
// read relative to a folder of the harness's own, holding the demo's photo as "photos/anna.jpg",
// the name the seeds use.
#include "DemoData.h"
#include "FuzzSupport.h"

#include "foundation/Files.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path folder = [] {
        const auto folder = fuzzsupport::scratchFolder("demo");
        const auto photo = foundation::readStoredFile(KAVELIN_DEMO_PHOTO, foundation::fileLimits::picture);
        if (!photo || photo.bytes.empty())
            std::abort();
        if (foundation::writeFileAtomically(folder / "photos" / "anna.jpg", photo.bytes))
            std::abort();
        return folder;
    }();
    (void)widgetextension::parseDemoData(std::string_view(reinterpret_cast<const char*>(data), size), folder);
    return 0;
}
