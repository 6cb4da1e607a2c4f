#pragma once

#include "intents/Coding.h"

#include <memory>
#include <optional>

namespace intents {

enum class RequiringSecureCoding { yes, no };

// Keyed archives as binary property lists. Archiving an object whose class does not support
// secure coding while secure coding is required gives nothing, as does unarchiving bytes that
// are not an archive, name an unknown class, or a class without secure coding.
std::optional<foundation::Data> archivedData(const Coding& root, RequiringSecureCoding requiring);
std::shared_ptr<Coding> unarchivedObject(const foundation::Data& data, RequiringSecureCoding requiring);

template <class T>
std::shared_ptr<T> unarchivedObject(const foundation::Data& data, RequiringSecureCoding requiring) {
    return std::dynamic_pointer_cast<T>(unarchivedObject(data, requiring));
}

} // namespace intents
