/*
 * Implements the app-group accessors. The flag and the selected member go through one process-wide
 * suite object. Property-list reads instead make a suite object per call, so they see the suite's
 * current contents. Decoded values are cached per key and reader, and a cached value is reused
 * while the suite's contents version stays the same. Each decode is reported to an optional
 * observer.
 */
#include "widget/common/AppGroup.h"

#include "dispatch/Dispatch.h"
#include "foundation/Console.h"
#include "foundation/Escaping.h"
#include "foundation/NotificationCenter.h"
#include "foundation/PropertyList.h"

#include <map>
#include <mutex>
#include <utility>

namespace widget {

std::shared_ptr<foundation::UserDefaults> appGroupDefaults() {
    // Initialized once even with concurrent first callers; a null suite stays null for the whole
    // process.
    static const std::shared_ptr<foundation::UserDefaults> defaults =
        foundation::UserDefaults::suite(appGroupSuiteName);
    return defaults;
}

const std::string& shortcutsChangedName() {
    static const std::string name = "shortcutsChanged";
    return name;
}

bool isOnboardingPresented() {
    const auto defaults = appGroupDefaults();
    return defaults && defaults->boolValue(isOnboardingPresentedKey);
}

void setIsOnboardingPresented(bool presented) {
    if (const auto defaults = appGroupDefaults())
        defaults->set(presented, isOnboardingPresentedKey);
    // Posted later from the main queue, so observers always run on the main thread and see the
    // stored value.
    dispatch::mainQueue().async(
        [] { foundation::NotificationCenter::defaultCenter().post(shortcutsChangedName()); });
}

std::string idSelectedFamilyMember() {
    const auto defaults = appGroupDefaults();
    if (!defaults)
        return "";
    // A missing key reads as "".
    return defaults->string(idSelectedFamilyMemberKey).value_or("");
}

void setIdSelectedFamilyMember(const std::string& id) {
    if (const auto defaults = appGroupDefaults())
        defaults->set(id, idSelectedFamilyMemberKey);
}

namespace {

struct DecodeCache {
    struct Entry {
        std::uint64_t version = 0;
        detail::DecodedValue value;
    };
    std::mutex mutex;
    // The reader is the address of a static in each storedAppGroupValue instantiation, so two
    // decoders of the same key keep separate entries.
    std::map<std::pair<std::string, const void*>, Entry> entries;
    // noteDecode runs while storedAppGroupValue holds mutex, so the observer needs its own lock;
    // taking mutex again on that thread would lock it twice.
    std::mutex observerMutex;
    std::function<void(const std::string&)> observer;

    static DecodeCache& shared() {
        static auto* cache = new DecodeCache; // never destroyed: read from any thread
        return *cache;
    }
};

void noteDecode(const std::string& key) {
    auto& cache = DecodeCache::shared();
    std::lock_guard lock(cache.observerMutex);
    if (cache.observer)
        cache.observer(key);
}

} // namespace

std::optional<foundation::Value> storedPropertyList(const foundation::Value& stored) {
    const auto* data = stored.data();
    if (!data)
        return std::nullopt;
    auto decoded = foundation::decodePropertyList(*data);
    if (!decoded)
        return std::nullopt;
    return std::move(decoded.value);
}

std::optional<foundation::Value> readAppGroupPropertyList(const std::string& key) {
    const auto suite = foundation::UserDefaults::suite(appGroupSuiteName);
    if (!suite)
        return std::nullopt;
    // Reported before the lookup, so a missing key still counts as a read.
    noteDecode(key);
    const auto stored = suite->object(key);
    return stored ? storedPropertyList(*stored) : std::nullopt;
}

detail::DecodedValue
detail::storedAppGroupValue(const std::string& key, const void* reader,
                            const std::function<DecodedValue(const foundation::Value& list)>& decode,
                            const std::function<DecodedValue()>& none) {
    const auto suite = foundation::UserDefaults::suite(appGroupSuiteName);
    if (!suite)
        return none();
    auto& cache = DecodeCache::shared();
    // Held while decoding, so that callers asking at once wait for one decode, not make several.
    std::lock_guard lock(cache.mutex);
    const auto version = suite->contentsVersion();
    auto& entry = cache.entries[{key, reader}];
    // A new map entry has a null value, so it always decodes, even when the contents version
    // happens to match its starting 0.
    if (entry.value && entry.version == version)
        return entry.value;
    noteDecode(key);
    const auto stored = suite->object(key);
    const auto list = stored ? storedPropertyList(*stored) : std::nullopt;
    auto decoded = list ? decode(*list) : nullptr;
    // Warns only when something is stored but fails to decode; a missing key is silent.
    if (stored && !decoded)
        foundation::printWarning(
            "unreadable value of user defaults file " + suite->filePath().string() + ", key " +
            foundation::escapedText(key) +
            "; it reads as nothing stored and will be kept aside before a write replaces it");
    // A failed decode caches none(), which is non-null. Later calls at the same version return it
    // early, so the warning is printed at most once per version.
    entry = {version, decoded ? std::move(decoded) : none()};
    return entry.value;
}

void setAppGroupDecodeObserver(std::function<void(const std::string& key)> observer) {
    auto& cache = DecodeCache::shared();
    std::lock_guard lock(cache.observerMutex);
    cache.observer = std::move(observer);
}

} // namespace widget
