/*
 * Builds each resolution outcome through make with its Kind. Success and confirmationRequired
 * carry one object, disambiguation carries a list, and the other three kinds carry null.
 */
#include "intents/INObjectResolutionResult.h"

namespace intents {

std::shared_ptr<INObjectResolutionResult>
INObjectResolutionResult::success(std::shared_ptr<INObject> resolvedObject) {
    return make<INObjectResolutionResult>(Kind::success, std::move(resolvedObject));
}

std::shared_ptr<INObjectResolutionResult>
INObjectResolutionResult::disambiguation(std::vector<std::shared_ptr<INObject>> objectsToDisambiguate) {
    // No single object here; the candidates go in the third argument.
    return make<INObjectResolutionResult>(Kind::disambiguation, nullptr, std::move(objectsToDisambiguate));
}

std::shared_ptr<INObjectResolutionResult>
INObjectResolutionResult::confirmationRequired(std::shared_ptr<INObject> objectToConfirm) {
    return make<INObjectResolutionResult>(Kind::confirmationRequired, std::move(objectToConfirm));
}

// needsValue, notRequired and unsupported carry no object.
std::shared_ptr<INObjectResolutionResult> INObjectResolutionResult::needsValue() {
    return make<INObjectResolutionResult>(Kind::needsValue, nullptr);
}

std::shared_ptr<INObjectResolutionResult> INObjectResolutionResult::notRequired() {
    return make<INObjectResolutionResult>(Kind::notRequired, nullptr);
}

std::shared_ptr<INObjectResolutionResult> INObjectResolutionResult::unsupported() {
    return make<INObjectResolutionResult>(Kind::unsupported, nullptr);
}

} // namespace intents
