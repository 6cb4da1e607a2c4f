#pragma once

#include "intents/INIntent.h"

#include <memory>
#include <string_view>

namespace intents {

// The base of every intent-handling protocol. The platform asks a handler which optional
// methods it implements by their selector names before calling them.
class IntentHandling {
public:
    virtual ~IntentHandling() = default;
    virtual bool respondsToSelector(std::string_view selector) const = 0;
};

// The principal class of an intents extension: the platform makes one and asks it for the
// object that handles each intent.
class INExtension : public std::enable_shared_from_this<INExtension> {
public:
    virtual ~INExtension() = default;
    // The object that handles the intent; the base class has none.
    virtual std::shared_ptr<IntentHandling> handler(const INIntent& intent);
};

} // namespace intents
