// libFuzzer entry: any text as a demo file of the widget program. Photo paths it names are
// read relative to a folder of the harness's own, holding one small photo.
#include "DemoData.h"

#include <cstdlib>
#include <string_view>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "kavelin-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        return std::filesystem::path(pattern);
    }();
    (void)widgetextension::parseDemoData(std::string_view(reinterpret_cast<const char*>(data), size), folder);
    return 0;
}
