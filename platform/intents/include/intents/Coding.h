#pragma once

#include "foundation/Value.h"

#include <memory>
#include <optional>
#include <string>

namespace intents {

class Coder;

// An object the runtime knows by a registered class name and can write into a keyed archive
// (NSSecureCoding). Its class registers a factory that makes it back from a coder.
class Coding {
public:
    virtual ~Coding() = default;
    // The name the class is registered under.
    virtual std::string className() const = 0;
    virtual void encode(Coder& coder) const = 0;
};

// A keyed coder over one property-list dictionary: values by key, and nested objects stored
// with their class name. Decoding never throws; a missing or mistyped entry reads as absent.
class Coder {
public:
    Coder() = default;
    Coder(foundation::Dictionary entries, bool requiresSecureCoding)
        : entries_(std::move(entries))
        , requiresSecureCoding_(requiresSecureCoding) {}

    void encode(foundation::Value value, const std::string& key) { entries_[key] = std::move(value); }
    void encodeObject(const Coding* object, const std::string& key);

    const foundation::Value* decodeValue(const std::string& key) const;
    std::optional<std::string> decodeString(const std::string& key) const;
    // The nested object under key when it decodes to an object of class T.
    template <class T> std::shared_ptr<T> decodeObject(const std::string& key) const {
        return std::dynamic_pointer_cast<T>(decodeAnyObject(key));
    }
    std::shared_ptr<Coding> decodeAnyObject(const std::string& key) const;

    bool requiresSecureCoding() const { return requiresSecureCoding_; }
    const foundation::Dictionary& entries() const { return entries_; }

private:
    foundation::Dictionary entries_;
    bool requiresSecureCoding_ = true;
};

} // namespace intents
