/*
 * The base extension returns no handler for any intent.
 */
#include "intents/INExtension.h"

namespace intents {

std::shared_ptr<IntentHandling> INExtension::handler(const INIntent&) {
    return nullptr;
}

} // namespace intents
