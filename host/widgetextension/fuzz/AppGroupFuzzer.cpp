// libFuzzer entry: any bytes as the app-group file the phone app leaves, then every widget's
// snapshot and timeline, for no member and for a member the input names. The widgets must
// answer or fall back to their placeholders, never crash.
#include "FuzzSupport.h"
#include "WidgetRequest.h"
#include "WidgetViewText.h"

#include "widget/KavelinWidgets.h"
#include "widgetkit/WidgetBundle.h"

#include <dispatch/Dispatch.h>
#include <foundation/Files.h>
#include <foundation/UserDefaults.h>
#include <widget/common/AppGroup.h>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>

namespace {

const std::filesystem::path& dataDirectory() {
    static const std::filesystem::path directory = [] {
        const auto folder = fuzzsupport::scratchFolder("data");
        foundation::UserDefaults::setDataDirectory(folder);
        return folder;
    }();
    return directory;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = dataDirectory() / (std::string(widget::appGroupSuiteName) + ".plist");
    FuzzedDataProvider input(data, size);
    const std::string member = input.ConsumeRandomLengthString(40);
    const bool withMember = input.ConsumeBool();
    const auto bytes = input.ConsumeRemainingBytes<std::uint8_t>();
    fuzzsupport::placeFile(file, bytes);

    widget::SelectFamilyMemberIntent configuration;
    if (withMember)
        configuration.setFamilyMember(std::make_shared<widget::FamilyMemberIntent>(member, member));
    static const widgetextension::Display display;
    static const widgetkit::WidgetExtension extension(widget::KavelinWidgets{}, display.iOSMajorVersion);
    for (const auto& description : widgetextension::widgetDescriptions()) {
        for (const auto type :
             {widgetextension::RequestType::snapshot, widgetextension::RequestType::timeline}) {
            const widgetextension::WidgetRequest request{
                std::string(description.kind), description.families.front(),
                withMember ? std::optional(member) : std::nullopt, type};
            (void)widgetextension::answerWidgetRequest(request, configuration, extension, display);
        }
    }
    dispatch::drain();
    return 0;
}
