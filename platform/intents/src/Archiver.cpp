/*
 * Turns a Coding object into a property-list archive and back. encodeObjectValue runs the object's
 * encode into a fresh Coder and tags the result with "$class", and nested objects are encoded the
 * same way. archivedData puts the root under "$root" beside an archiver marker. unarchivedObject
 * checks that marker and rebuilds the root through decodeAnyObject, whose ObjectRuntime factories
 * call decodeAnyObject again for nested objects. A per-thread depth counter, shared by those
 * recursive calls, bounds the nesting.
 */
#include "intents/Archiver.h"

#include "foundation/PropertyList.h"
#include "intents/ObjectRuntime.h"

namespace intents {

namespace {

constexpr const char* classKey = "$class";
constexpr const char* rootKey = "$root";
constexpr const char* archiverKey = "$archiver";
constexpr const char* archiverName = "KavelinKeyedArchiver";
// Nesting deeper than any intent needs is refused, so a crafted archive cannot exhaust the stack.
constexpr int maximumDepth = 32;
thread_local int decodingDepth = 0;

foundation::Value encodeObjectValue(const Coding& object, bool requiresSecureCoding) {
    Coder coder({}, requiresSecureCoding);
    object.encode(coder);
    foundation::Dictionary entries = coder.entries();
    // Set after encode, so the class name wins over anything the object wrote under the same key.
    entries[classKey] = object.className();
    return entries;
}

// Descends through dictionary entries. A dictionary without "$class", such as an intent's
// parameter map, is only descended into. A name is refused when secure coding is required and the
// runtime does not list it as supported, which includes unregistered names.
bool archivable(const foundation::Value& value, bool requiresSecureCoding) {
    if (const auto* dict = value.dictionary()) {
        const auto* name = value[classKey] ? value[classKey]->string() : nullptr;
        if (name && requiresSecureCoding && !ObjectRuntime::supportsSecureCoding(*name))
            return false;
        for (const auto& [key, entry] : *dict)
            if (!archivable(entry, requiresSecureCoding))
                return false;
    }
    return true;
}

} // namespace

void Coder::encodeObject(const Coding* object, const std::string& key) {
    // Removing the key makes a null object decode as absent.
    if (!object) {
        entries_.erase(key);
        return;
    }
    entries_[key] = encodeObjectValue(*object, requiresSecureCoding_);
}

const foundation::Value* Coder::decodeValue(const std::string& key) const {
    const auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

// A value of another type reads as absent, like a missing key.
std::optional<std::string> Coder::decodeString(const std::string& key) const {
    const auto* value = decodeValue(key);
    if (!value || !value->string())
        return std::nullopt;
    return *value->string();
}

std::shared_ptr<Coding> Coder::decodeAnyObject(const std::string& key) const {
    const auto* value = decodeValue(key);
    const auto* dict = value ? value->dictionary() : nullptr;
    if (!dict)
        return nullptr;
    const auto* name = (*value)[classKey] ? (*value)[classKey]->string() : nullptr;
    if (!name)
        return nullptr;
    // At 32 levels the object reads as null, like a bad entry, and decoding of the levels above
    // goes on.
    if (decodingDepth >= maximumDepth)
        return nullptr;
    ++decodingDepth;
    auto object = ObjectRuntime::make(*name, Coder(*dict, requiresSecureCoding_));
    --decodingDepth;
    return object;
}

std::optional<foundation::Data> archivedData(const Coding& root, RequiringSecureCoding requiring) {
    const bool secure = requiring == RequiringSecureCoding::yes;
    auto rootValue = encodeObjectValue(root, secure);
    if (!archivable(rootValue, secure))
        return std::nullopt;
    foundation::Dictionary archive{{archiverKey, foundation::Value(archiverName)},
                                   {rootKey, std::move(rootValue)}};
    return foundation::encodePropertyList(archive);
}

std::shared_ptr<Coding> unarchivedObject(const foundation::Data& data, RequiringSecureCoding requiring) {
    const auto decoded = foundation::decodePropertyList(data);
    // Bytes that do not give a dictionary with the expected archiver marker yield null.
    if (!decoded || !decoded.value->dictionary())
        return nullptr;
    const auto* archiver = (*decoded.value)[archiverKey];
    if (!archiver || !archiver->string() || *archiver->string() != archiverName)
        return nullptr;
    // The top dictionary is read as a coder, so the root comes back the same way as any nested
    // object.
    const Coder top(*decoded.value->dictionary(), requiring == RequiringSecureCoding::yes);
    return top.decodeAnyObject(rootKey);
}

} // namespace intents
