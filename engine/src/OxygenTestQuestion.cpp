/*
 * Turns a raw integer into an OxygenTestQuestion, and answers nullopt for any value outside the
 * range from shortnessOfBreath to cyanosis.
 */
#include "SarventaPrivateFramework/SarventaPrivateFramework.h"

namespace engine {

std::optional<OxygenTestQuestion> oxygenTestQuestion(std::int64_t value) {
    if (value < rawValue(OxygenTestQuestion::shortnessOfBreath) ||
        value > rawValue(OxygenTestQuestion::cyanosis)) {
        return std::nullopt;
    }
    return static_cast<OxygenTestQuestion>(value);
}

} // namespace engine
