#pragma once

#include "foundation/URL.h"

#include <optional>
#include <string_view>

namespace widget {

// What a tap on a widget asks the phone app to do; the word is the link's path.
enum class DeepLinkAction { addPulseOxygen, addHeartRate, addOxygen, addPhoto };

inline constexpr std::string_view deepLinkScheme = "widget-deeplink";
inline constexpr std::string_view deepLinkMemberItem = "user";

std::string_view actionWord(DeepLinkAction action);

// "widget-deeplink:ACTION?user=ID": no authority, one query item holding the member id as the
// entry holds it (also when empty). Every character of the id that a query may not hold, and
// also "&", "=" and "+", is percent-encoded, so the link holds exactly one item whatever the id,
// and its value reads back as the id. Nothing when no URL results; the view then shows no link.
std::optional<foundation::URL> deepLinkURL(DeepLinkAction action, std::string_view memberId);

// The link of the medium widget's member badge.
std::optional<foundation::URL> addPhotoURL(std::string_view id);

} // namespace widget
