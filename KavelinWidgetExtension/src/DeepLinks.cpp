#include "widget/DeepLinks.h"

#include "foundation/PercentEncoding.h"
#include "foundation/URLComponents.h"

#include <string>

namespace widget {

std::string_view actionWord(DeepLinkAction action) {
    switch (action) {
    case DeepLinkAction::addPulseOxygen:
        return "addPulseOxygen";
    case DeepLinkAction::addHeartRate:
        return "addHeartRate";
    case DeepLinkAction::addOxygen:
        return "addOxygen";
    case DeepLinkAction::addPhoto:
        return "addPhoto";
    }
    return "";
}

std::optional<foundation::URL> deepLinkURL(DeepLinkAction action, std::string_view memberId) {
    foundation::URLComponents components;
    components.setScheme(std::string(deepLinkScheme));
    components.setPath(actionWord(action));
    // A query may hold "&", "=" and "+" as they are, but the phone app splits its items at them
    // (and may read "+" as a blank): an id holding "&user=x" would name a second member. Encode
    // them in the value too.
    static const auto valueAllowed = foundation::URLCharacterSet::urlQueryAllowed().removing("&=+");
    const foundation::URLQueryItem item{std::string(deepLinkMemberItem),
                                        foundation::addingPercentEncoding(memberId, valueAllowed)};
    if (!components.setPercentEncodedQueryItems({item}))
        return std::nullopt;
    return components.url();
}

std::optional<foundation::URL> addPhotoURL(std::string_view id) {
    return deepLinkURL(DeepLinkAction::addPhoto, id);
}

} // namespace widget
