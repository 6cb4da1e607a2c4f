#include "keychain/Keychain.h"

#include "foundation/PropertyList.h"
#include "foundation/UserDefaults.h"

#include <fstream>
#include <iterator>
#include <system_error>
#include <unistd.h>

namespace keychain {

namespace {

constexpr const char* serviceField = "service";
constexpr const char* accessGroupField = "accessGroup";
constexpr const char* accountField = "account";
constexpr const char* synchronizableField = "synchronizable";
constexpr const char* valueField = "value";

// The stored items; an empty list when there is no file or it does not decode.
foundation::Array readItems() {
    std::ifstream in(Keychain::itemsFilePath(), std::ios::binary);
    if (!in)
        return {};
    const foundation::Data bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto decoded = foundation::decodePropertyList(bytes);
    if (!decoded)
        return {};
    const auto* items = decoded.value->array();
    return items ? *items : foundation::Array{};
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

// Whole file or nothing: a temporary file beside it, flushed, then renamed over it.
bool writeAtomically(const std::filesystem::path& path, const foundation::Data& bytes) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    const auto temporary = path.string() + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            std::filesystem::remove(temporary, error);
            return false;
        }
    }
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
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

std::optional<std::string> Keychain::get(const std::string& key) const {
    for (const auto& entry : readItems()) {
        const auto* item = entry.dictionary();
        if (!item || text(*item, serviceField) != service_ || text(*item, accessGroupField) != accessGroup_ ||
            text(*item, accountField) != key || isSynchronizable(*item) != synchronizable_)
            continue;
        return text(*item, valueField);
    }
    return std::nullopt;
}

bool Keychain::set(const std::string& value, const std::string& key) const {
    foundation::Array items;
    for (auto& entry : readItems()) {
        const auto* item = entry.dictionary();
        if (item && text(*item, serviceField) == service_ && text(*item, accessGroupField) == accessGroup_ &&
            text(*item, accountField) == key && isSynchronizable(*item) == synchronizable_)
            continue;
        items.push_back(std::move(entry));
    }
    items.push_back(foundation::Value(foundation::Dictionary{
        {serviceField, foundation::Value(service_)},
        {accessGroupField, foundation::Value(accessGroup_)},
        {accountField, foundation::Value(key)},
        {synchronizableField, foundation::Value(synchronizable_)},
        {valueField, foundation::Value(value)},
    }));
    return writeAtomically(itemsFilePath(),
                           foundation::encodePropertyList(foundation::Value(std::move(items))));
}

} // namespace keychain
