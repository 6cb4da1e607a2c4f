#pragma once

#include "analyticsclient/Identify.h"
#include "analyticsclient/Logger.h"

#include "foundation/Date.h"
#include "foundation/Value.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace analyticsclient::detail {

std::int64_t millisecondsSince1970(foundation::Date date);

// One event as one line of JSON; text that is not valid UTF-8 gets replacement characters
// rather than making the event unwritable.
std::string jsonLine(const nlohmann::ordered_json& json);

// The event's stamp: type, user id and device id when known, and the time.
nlohmann::ordered_json stampedEvent(const std::string& eventType, const std::optional<std::string>& userId,
                                    const std::optional<std::string>& deviceId, foundation::Date now);

// The event properties of track(); what cannot be sent is left out with a warning.
nlohmann::ordered_json eventProperties(const std::string& eventType, foundation::Dictionary properties,
                                       Logger* logger);

// The user properties of identify(): {"$set": {...}, "$add": {...}}.
nlohmann::ordered_json identifyOperations(const Identify& identify, Logger* logger);

} // namespace analyticsclient::detail
