#pragma once

#include "foundation/Files.h"
#include "foundation/Value.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace foundation {

// What a change of user defaults came to: stored in the domain's file, or why not.
struct WriteResult {
    std::optional<FileError> error;
    explicit operator bool() const { return !error; }
};

// A user-defaults domain: the standard domain of the running program (named after its bundle
// identifier) or a named suite such as an app group. Each domain is one binary property-list
// file in the data directory; every write replaces it atomically (writeFileAtomically), so a
// crash never leaves a half-written file. All objects of one domain share its contents, and a
// change the file gets from another process is picked up on the next read.
//
// Every change runs under the domain's in-process lock and an advisory lock of its file
// ("NAME.plist.lock" beside it), and starts from the file as it is inside the lock, so
// processes sharing a data directory never lose each other's changes. Safe to use from several
// threads and processes.
//
// A change whose file cannot be written stays visible in memory (as on the platform, where
// the next write tries again) and the result says why; the process also keeps a list of the
// distinct failures so a program can report them once and fail at the end. The file is not
// written at all, and so keeps what it held, when its lock cannot be taken or what the write
// would replace cannot first be kept aside (an unreadable file, or a value failing its check;
// see setValueCheck).
class UserDefaults {
public:
    // The standard domain. It follows the current data directory and bundle identifier.
    static UserDefaults& standard();

    // A new object for the named suite; null when the name cannot name a suite (empty, or a
    // name that would leave the data directory).
    static std::shared_ptr<UserDefaults> suite(const std::string& suiteName);

    // Where the domain files live. Process-wide; the default comes from KAVELIN_DATA_DIR, else
    // $XDG_DATA_HOME/kavelin, else ~/.local/share/kavelin.
    static void setDataDirectory(std::filesystem::path directory);
    static std::filesystem::path dataDirectory();

    // The bundle identifier that names the standard domain.
    static void setStandardDomainName(std::string bundleIdentifier);
    static std::string standardDomainName();

    std::optional<Value> object(const std::string& forKey) const;
    WriteResult set(Value value, const std::string& forKey);
    WriteResult removeObject(const std::string& forKey);
    // A whole read-change-write of the domain under its locks: change sees the contents as
    // stored now and answers whether it changed them; what it leaves is then written back.
    // For a change that depends on what is stored (merging into a stored list, say), so that
    // no other thread or process comes between. change must not call user defaults itself.
    WriteResult update(const std::function<bool(Dictionary& contents)>& change);

    // Whether a stored value is one that the readers of its key can decode.
    using ValueCheck = std::function<bool(const Value& value)>;
    // Tells this object's changes how the readers of a key decode its value. A stored value that
    // fails the check still reads as it is (its readers take it for nothing stored), but the
    // first change that replaces or removes it keeps it aside beside the domain's file, as
    // "NAME.plist.KEY.unreadable-TIME" (a property list of the key and the value), with a
    // warning naming the file and the key. When the copy cannot be written (a full disk), the
    // change is not written either: the result says why, and the value is kept aside before the
    // file is next written. The check runs under the domain's locks, so it must not use user
    // defaults.
    void setValueCheck(const std::string& forKey, ValueCheck check);

    // Typed readers with the platform's conversions: a Boolean or a number reads as either
    // (non-zero is true); anything else, or nothing, reads as false or 0.
    bool boolValue(const std::string& forKey) const;
    double doubleValue(const std::string& forKey) const;
    std::int64_t integer(const std::string& forKey) const;
    // Readers that answer only for a value of their own type.
    std::optional<std::string> string(const std::string& forKey) const;
    std::optional<Array> array(const std::string& forKey) const;
    std::optional<Data> data(const std::string& forKey) const;
    std::optional<Dictionary> dictionary(const std::string& forKey) const;

    Dictionary dictionaryRepresentation() const;
    // A number that names the contents the domain holds now, as its file stands: it changes
    // with every change, by this process or another, and is never reused in the process. For
    // callers that keep what they derived from a stored value until it changes.
    std::uint64_t contentsVersion() const;
    std::filesystem::path filePath() const;

    // The distinct write failures of this process (file and reason), in the order they came.
    static std::vector<FileError> writeFailures();
    // Adds the failure to write another file of the data directory (the keychain's), so that a
    // program reports every file it could not write alike.
    static void noteWriteFailure(const FileError& failure);
    static void forgetWriteFailures();
    const std::string& name() const { return name_; }

private:
    enum class Kind { standard, suite };
    struct Checks;
    UserDefaults(Kind kind, std::string name);
    std::string domainName() const;
    WriteResult write(const std::function<bool(Dictionary& contents)>& change) const;

    Kind kind_;
    std::string name_;
    std::shared_ptr<Checks> checks_;
};

} // namespace foundation
