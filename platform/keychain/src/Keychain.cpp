#include "keychain/Keychain.h"

#include "foundation/Console.h"
#include "foundation/Files.h"
#include "foundation/PropertyList.h"
#include "foundation/UserDefaults.h"

#include <mutex>
#include <set>
#include <span>

namespace keychain {

namespace {

constexpr const char* serviceField = "service";
constexpr const char* accessGroupField = "accessGroup";
constexpr const char* accountField = "account";
constexpr const char* synchronizableField = "synchronizable";
constexpr const char* valueField = "value";

// Once per process for each file and reason: every start of the extension reads the item.
void warnUnreadable(const foundation::FileError& error) {
    static auto& mutex = *new std::mutex;
    static auto& warned = *new std::set<std::string>;
    const auto line = "keychain file " + error.description() + "; no item is read from it";
    std::lock_guard lock(mutex);
    if (warned.insert(line).second)
        foundation::printWarning(line);
}

// The stored items: an empty list when there is no file, nothing when there is one that gives no
// list (it does not decode, or its root is not a list). A file that is not one (a folder, a
// pipe, a device, a huge file) is said.
std::optional<foundation::Array> readItems() {
    const auto path = Keychain::itemsFilePath();
    const auto file = foundation::readStoredFile(path, Keychain::maximumFileSize);
    if (!file) {
        if (file.missing)
            return foundation::Array{};
        warnUnreadable(*file.error);
        return std::nullopt;
    }
    auto decoded = foundation::decodePropertyList(
        std::span(reinterpret_cast<const std::uint8_t*>(file.bytes.data()), file.bytes.size()),
        Keychain::maximumFileSize);
    if (!decoded || !decoded.value->array())
        return std::nullopt;
    return std::move(*decoded.value->array());
}

// A file that gave no items is kept rather than written over: what it holds may be another
// account's item. A folder is left where it is; the write then fails and says so. Why the file
// could not be kept, or nothing.
std::optional<foundation::FileError> keepUnreadableFileAside(const std::filesystem::path& path) {
    std::error_code error;
    if (std::filesystem::is_directory(std::filesystem::symlink_status(path, error)))
        return std::nullopt;
    const auto aside = foundation::keepFileAside(path, "unreadable");
    if (!aside)
        return foundation::FileError{path,
                                     "could not keep the unreadable file aside: " + aside.error->reason};
    foundation::printWarning("unreadable keychain file " + path.string() + " kept as " + aside.path.string());
    return std::nullopt;
}

std::optional<std::string> text(const foundation::Dictionary& item, const char* field) {
    auto found = item.find(field);
    if (found == item.end())
        return std::nullopt;
    const auto* value = found->second.string();
    return value ? std::optional<std::string>(*value) : std::nullopt;
}

bool isSynchronizable(const foundation::Dictionary& item) {
    auto found = item.find(synchronizableField);
    if (found == item.end())
        return false;
    auto flag = found->second.boolean();
    return flag && *flag;
}

} // namespace

Keychain Keychain::synchronizable(bool synchronizable) const {
    Keychain copy = *this;
    copy.synchronizable_ = synchronizable;
    return copy;
}

std::filesystem::path Keychain::itemsFilePath() {
    return foundation::UserDefaults::dataDirectory() / itemsFileName;
}

bool Keychain::isItem(const foundation::Value& entry, const std::string& key) const {
    const auto* item = entry.dictionary();
    return item && text(*item, serviceField) == service_ && text(*item, accessGroupField) == accessGroup_ &&
           text(*item, accountField) == key && isSynchronizable(*item) == synchronizable_;
}

std::optional<std::string> Keychain::get(const std::string& key) const {
    for (const auto& entry : readItems().value_or(foundation::Array{}))
        if (isItem(entry, key))
            return text(*entry.dictionary(), valueField);
    return std::nullopt;
}

foundation::WriteResult Keychain::set(const std::string& value, const std::string& key) const {
    const auto path = itemsFilePath();
    foundation::removeStaleTemporaryFiles(path);
    auto stored = readItems();
    // Written over only once it is kept.
    if (auto error = stored ? std::nullopt : keepUnreadableFileAside(path)) {
        foundation::UserDefaults::noteWriteFailure(*error);
        return {std::move(error)};
    }
    foundation::Array items;
    for (auto& entry : stored.value_or(foundation::Array{}))
        if (!isItem(entry, key))
            items.push_back(std::move(entry));
    items.push_back(foundation::Value(foundation::Dictionary{
        {serviceField, foundation::Value(service_)},
        {accessGroupField, foundation::Value(accessGroup_)},
        {accountField, foundation::Value(key)},
        {synchronizableField, foundation::Value(synchronizable_)},
        {valueField, foundation::Value(value)},
    }));
    auto error = foundation::writeStoredFile(
        path, foundation::encodePropertyList(foundation::Value(std::move(items))), maximumFileSize);
    if (error)
        foundation::UserDefaults::noteWriteFailure(*error);
    return {std::move(error)};
}

} // namespace keychain
