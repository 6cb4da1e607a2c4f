#pragma once

#include "foundation/UserDefaults.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace keychain {

// The keychain of one service in one access group. Items live in one property-list file of
// the data directory, an array of dictionaries with the fields "service", "accessGroup",
// "account", "synchronizable" and "value", which the phone side writes. A synchronizable
// keychain sees only synchronizable items, a plain one only plain items, as on the platform.
class Keychain {
public:
    static constexpr const char* itemsFileName = "keychain.plist";
    // A few items of short texts; a larger file is not a keychain.
    static constexpr std::size_t maximumFileSize = std::size_t{1} << 20;

    Keychain(std::string service, std::string accessGroup)
        : service_(std::move(service))
        , accessGroup_(std::move(accessGroup)) {}

    // The same keychain, marked synchronizable or not.
    Keychain synchronizable(bool synchronizable) const;

    // The text item under the key; nothing when it is absent and on every error (no file, a
    // file that does not decode, a value that is not text). A file that cannot be read (a
    // folder, a pipe, a device, one larger than maximumFileSize) is refused at once, with a
    // warning naming it once per process.
    std::optional<std::string> get(const std::string& key) const;

    // Stores the text item under the key, replacing one there; the phone's side, which
    // programs and tests play. A file that gives no list of items (one that does not decode or
    // cannot be read, but not a folder) is first kept aside beside it as
    // "keychain.plist.unreadable-TIME", with a warning, so the items it holds are not lost. When
    // the file cannot be written, or cannot first be kept aside, the result says why, the failure
    // is noted with those of user defaults (foundation::UserDefaults::writeFailures), and no
    // item changes.
    foundation::WriteResult set(const std::string& value, const std::string& key) const;

    // Where the items are: itemsFileName in foundation::UserDefaults::dataDirectory().
    static std::filesystem::path itemsFilePath();

private:
    // Whether a stored entry is this keychain's item under key.
    bool isItem(const foundation::Value& entry, const std::string& key) const;

    std::string service_;
    std::string accessGroup_;
    bool synchronizable_ = false;
};

} // namespace keychain
