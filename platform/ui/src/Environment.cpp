/*
 * A small store of values keyed by address, searched linearly.
 */
#include "ui/Environment.h"

namespace ui {

const std::any* Environment::find(const void* key) const {
    for (const auto& [k, value] : values_)
        if (k == key)
            return &value;
    return nullptr;
}

// Storing a key again replaces its value, so each key appears once.
void Environment::store(const void* key, std::any value) {
    for (auto& [k, stored] : values_)
        if (k == key) {
            stored = std::move(value);
            return;
        }
    values_.emplace_back(key, std::move(value));
}

} // namespace ui
