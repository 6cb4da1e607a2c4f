/*
 * Keeps an intent's named object parameters and archives them together as one dictionary under
 * "parameters", one archived object per name.
 */
#include "intents/INIntent.h"

namespace intents {

namespace {
constexpr const char* parametersKey = "parameters";
}

// Any entry that decodeObject does not yield (not an object, unknown class, or refused under
// secure coding) is left out, and the intent still decodes.
INIntent::INIntent(const Coder& coder) {
    const auto* stored = coder.decodeValue(parametersKey);
    const auto* entries = stored ? stored->dictionary() : nullptr;
    if (!entries)
        return;
    // The nested coder keeps the secure-coding requirement, so parameters obey it too.
    const Coder parameters(*entries, coder.requiresSecureCoding());
    for (const auto& [name, value] : *entries) {
        if (auto object = parameters.decodeObject<INObject>(name))
            parameters_[name] = std::move(object);
    }
}

void INIntent::encode(Coder& coder) const {
    Coder parameters({}, coder.requiresSecureCoding());
    for (const auto& [name, value] : parameters_)
        parameters.encodeObject(value.get(), name);
    coder.encode(parameters.entries(), parametersKey);
}

std::shared_ptr<INObject> INIntent::parameterValue(const std::string& name) const {
    const auto it = parameters_.find(name);
    return it == parameters_.end() ? nullptr : it->second;
}

// Null removes the name, so the map never holds a null parameter.
void INIntent::setParameterValue(const std::string& name, std::shared_ptr<INObject> value) {
    if (value) {
        parameters_[name] = std::move(value);
    } else {
        parameters_.erase(name);
    }
}

} // namespace intents
