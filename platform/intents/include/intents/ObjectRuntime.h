#pragma once

#include "intents/Coding.h"

#include <functional>
#include <memory>
#include <string>

namespace intents {

enum class SecureCoding { supported, unsupported };

// The registry of class names, as the platform's object runtime keeps it: the archiver writes
// an object's registered name and the unarchiver makes the object back through the factory
// registered under that name.
class ObjectRuntime {
public:
    using Factory = std::function<std::shared_ptr<Coding>(const Coder&)>;

    static void registerClass(const std::string& name, SecureCoding secureCoding, Factory factory);
    static bool isRegistered(const std::string& name);
    static bool supportsSecureCoding(const std::string& name);
    // A new object of the named class from the coder; null for an unknown class, or for a class
    // without secure coding when the coder requires it.
    static std::shared_ptr<Coding> make(const std::string& name, const Coder& coder);
};

// Registers a class when its translation unit is loaded.
struct ClassRegistration {
    ClassRegistration(const std::string& name, SecureCoding secureCoding, ObjectRuntime::Factory factory) {
        ObjectRuntime::registerClass(name, secureCoding, std::move(factory));
    }
};

} // namespace intents
