/*
 * Keeps the class registry in a function-local static map guarded by a mutex, so registrations
 * made from static initializers in any translation unit find it already built. Registering a name
 * again replaces its entry.
 */
#include "intents/ObjectRuntime.h"

#include <map>
#include <mutex>

namespace intents {

namespace {

struct ClassEntry {
    SecureCoding secureCoding;
    ObjectRuntime::Factory factory;
};

struct Registry {
    std::mutex mutex;
    std::map<std::string, ClassEntry> classes;
};

// Built on first use, so its construction order against other translation units' static
// registrations does not matter.
Registry& registry() {
    static Registry instance;
    return instance;
}

} // namespace

void ObjectRuntime::registerClass(const std::string& name, SecureCoding secureCoding, Factory factory) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.classes[name] = ClassEntry{secureCoding, std::move(factory)};
}

bool ObjectRuntime::isRegistered(const std::string& name) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    return r.classes.contains(name);
}

bool ObjectRuntime::supportsSecureCoding(const std::string& name) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    const auto it = r.classes.find(name);
    // An unknown name counts as not supporting secure coding.
    return it != r.classes.end() && it->second.secureCoding == SecureCoding::supported;
}

std::shared_ptr<Coding> ObjectRuntime::make(const std::string& name, const Coder& coder) {
    Factory factory;
    {
        auto& r = registry();
        std::lock_guard lock(r.mutex);
        const auto it = r.classes.find(name);
        if (it == r.classes.end())
            return nullptr;
        if (coder.requiresSecureCoding() && it->second.secureCoding != SecureCoding::supported)
            return nullptr;
        // The factory is copied while the lock is held, so it stays valid even if the entry is
        // replaced meanwhile. A null factory yields null.
        factory = it->second.factory;
    }
    // Outside the lock: a factory decodes nested objects through the registry again.
    return factory ? factory(coder) : nullptr;
}

} // namespace intents
