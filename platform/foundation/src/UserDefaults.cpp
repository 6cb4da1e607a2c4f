#include "foundation/UserDefaults.h"

#include "foundation/Console.h"
#include "foundation/PropertyList.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <unordered_map>

namespace foundation {

namespace {

namespace fs = std::filesystem;

struct Failures {
    std::mutex mutex;
    std::vector<FileError> list;
};

Failures& failures() {
    static auto& instance = *new Failures; // never destroyed: programs read it at exit
    return instance;
}

void recordFailure(const FileError& error) {
    auto& f = failures();
    std::lock_guard lock(f.mutex);
    if (std::find(f.list.begin(), f.list.end(), error) == f.list.end())
        f.list.push_back(error);
}

// Numbers that name what a domain holds, unique in the process.
std::uint64_t nextContentsVersion() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

using ValueChecks = std::map<std::string, UserDefaults::ValueCheck>;

class Domain {
public:
    explicit Domain(fs::path path)
        : path_(std::move(path)) {
        lockPath_ = path_;
        lockPath_ += ".lock";
        // Temporaries of writers killed before their rename go at once, not at the next write
        // of this domain, which may never come.
        removeStaleTemporaryFiles(path_);
    }

    template <class F> auto read(F&& reader) {
        std::lock_guard lock(mutex_);
        refresh(false);
        return reader(static_cast<const Dictionary&>(contents_));
    }

    // The change starts from the file as it is inside both locks, never from a copy another
    // process may have replaced since.
    // change answers whether it changed anything; nothing is written when it did not.
    // A value under a checked key that the change replaces or removes is kept aside first when
    // its check fails, as a whole unreadable file is. The file is written only when all of that
    // is kept and its lock is held; otherwise it stays as it was, and the change stays in memory
    // as for any failed write, its unreadable values still to be kept before a later write.
    WriteResult write(const std::function<bool(Dictionary&)>& change, const ValueChecks& checks) {
        std::lock_guard lock(mutex_);
        FileLock fileLock(lockPath_);
        refresh(!unsaved_);
        std::vector<std::pair<const std::string*, Value>> before;
        for (const auto& [key, check] : checks)
            if (const auto found = contents_.find(key); found != contents_.end() && !unkept_.contains(key))
                before.emplace_back(&key, found->second);
        if (!change(contents_))
            return {};
        version_ = nextContentsVersion();
        // Values the file holds that are unreadable and no longer in the contents.
        const auto replacedNow = [&](const std::string& key, const Value& value) {
            const auto now = contents_.find(key);
            return now == contents_.end() || !(now->second == value);
        };
        auto replaced = std::move(unkept_);
        unkept_.clear();
        std::erase_if(replaced, [&](const auto& held) { return !replacedNow(held.first, held.second); });
        for (auto& [key, value] : before)
            if (replacedNow(*key, value) && !checks.at(*key)(value))
                replaced.emplace(*key, std::move(value));

        std::optional<FileError> refusal;
        if (const auto& lockError = fileLock.error())
            refusal = FileError{path_, "cannot take its lock " + lockError->description()};
        if (!refusal && unreadable_)
            refusal = keepUnreadableFileAside();
        for (auto held = replaced.begin(); !refusal && held != replaced.end();) {
            refusal = keepUnreadableValueAside(held->first, held->second);
            if (!refusal)
                held = replaced.erase(held);
        }
        if (refusal) {
            unkept_ = std::move(replaced);
            unsaved_ = true;
            recordFailure(*refusal);
            return {refusal};
        }
        return save();
    }

    const fs::path& path() const { return path_; }

    std::uint64_t version() {
        std::lock_guard lock(mutex_);
        refresh(false);
        return version_;
    }

private:
    void refresh(bool always) {
        if (unsaved_ && !always)
            return; // what failed to be written stays what this process sees
        const FileStamp current = fileStamp(path_);
        if (current == stamp_ && !always)
            return;
        const bool sameFile = current == stamp_;
        stamp_ = current;
        version_ = nextContentsVersion();
        unreadable_ = false;
        contents_.clear();
        if (!current.exists)
            return;
        const auto file = readStoredFile(path_, fileLimits::userDefaults);
        if (file.missing)
            return; // gone since it was looked at
        if (!file) {
            warnUnreadable(file.error->reason, sameFile);
            return;
        }
        auto decoded = decodePropertyList(
            std::span(reinterpret_cast<const std::uint8_t*>(file.bytes.data()), file.bytes.size()));
        if (decoded && decoded.value->dictionary()) {
            contents_ = std::move(*decoded.value->dictionary());
            return;
        }
        warnUnreadable(decoded ? std::string("its root is not a dictionary") : decoded.error, sameFile);
    }

    // Once per version of the file.
    void warnUnreadable(const std::string& reason, bool warnedBefore) {
        unreadable_ = true;
        if (!warnedBefore)
            printWarning("user defaults file " + path_.string() + " cannot be read (" + reason +
                         "); it reads as empty and will be kept aside before the next write");
    }

    WriteResult save() {
        removeStaleTemporaryFiles(path_);
        auto error = writeStoredFile(path_, encodePropertyList(Value(contents_)), fileLimits::userDefaults);
        unsaved_ = error.has_value();
        if (!unsaved_)
            stamp_ = fileStamp(path_);
        if (error)
            recordFailure(*error);
        return {error};
    }

    // Why the unreadable file could not be kept aside, or nothing.
    std::optional<FileError> keepUnreadableFileAside() {
        std::error_code gone;
        if (!fs::exists(fs::symlink_status(path_, gone))) {
            unreadable_ = false; // removed meanwhile: nothing left to keep
            return std::nullopt;
        }
        const auto aside = keepFileAside(path_, "unreadable");
        if (!aside)
            return FileError{path_, "could not keep the unreadable file aside: " + aside.error->reason};
        unreadable_ = false;
        printWarning("unreadable user defaults file " + path_.string() + " kept as " + aside.path.string());
        return std::nullopt;
    }

    // A value its readers cannot decode, about to be replaced: a property list of the key and
    // the value beside the domain's file, as a whole file is kept. Why it could not be, or nothing.
    std::optional<FileError> keepUnreadableValueAside(const std::string& key, const Value& value) {
        // The key names the copy; what could leave the folder or confuse a shell is left out.
        std::string label = key;
        for (char& c : label)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_')
                c = '_';
        const auto aside = asideName(path_, label + ".unreadable");
        if (auto error = writeFileAtomically(aside, encodePropertyList(Value(Dictionary{{key, value}}))))
            return FileError{path_, "could not keep the unreadable value of key " + escapedText(key) +
                                        " aside: " + error->reason};
        printWarning("unreadable value of user defaults file " + path_.string() + ", key " +
                     escapedText(key) + " kept as " + aside.string());
        return std::nullopt;
    }

    std::mutex mutex_;
    fs::path path_;
    fs::path lockPath_;
    Dictionary contents_;
    FileStamp stamp_;
    bool unreadable_ = false;
    bool unsaved_ = false;
    // Unreadable values the file holds that a refused write replaced in memory: kept aside
    // before the file is next written.
    std::map<std::string, Value> unkept_;
    std::uint64_t version_ = nextContentsVersion();
};

struct Settings {
    std::mutex mutex;
    std::optional<fs::path> directory;
    std::string standardName = "Kavelin";
    std::unordered_map<std::string, std::shared_ptr<Domain>> domains;
};

Settings& settings() {
    static Settings instance;
    return instance;
}

fs::path defaultDirectory() {
    if (const char* explicitDirectory = std::getenv("KAVELIN_DATA_DIR");
        explicitDirectory && *explicitDirectory)
        return explicitDirectory;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return fs::path(xdg) / "kavelin";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local/share/kavelin";
    return fs::current_path() / "kavelin-data";
}

// Domain files of one folder are shared by every object that names them.
std::shared_ptr<Domain> domainNamed(const std::string& name) {
    auto& s = settings();
    std::lock_guard lock(s.mutex);
    if (!s.directory)
        s.directory = defaultDirectory();
    const fs::path path = *s.directory / (name + ".plist");
    auto& domain = s.domains[path.string()];
    if (!domain)
        domain = std::make_shared<Domain>(path);
    return domain;
}

bool isValidSuiteName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

double numberOf(const std::optional<Value>& value) {
    if (!value)
        return 0;
    if (auto flag = value->boolean())
        return *flag ? 1 : 0;
    return value->number().value_or(0);
}

} // namespace

struct UserDefaults::Checks {
    std::mutex mutex;
    ValueChecks byKey;
};

UserDefaults::UserDefaults(Kind kind, std::string name)
    : kind_(kind)
    , name_(std::move(name))
    , checks_(std::make_shared<Checks>()) {}

UserDefaults& UserDefaults::standard() {
    static UserDefaults instance(Kind::standard, std::string());
    return instance;
}

std::shared_ptr<UserDefaults> UserDefaults::suite(const std::string& suiteName) {
    if (!isValidSuiteName(suiteName))
        return nullptr;
    return std::shared_ptr<UserDefaults>(new UserDefaults(Kind::suite, suiteName));
}

void UserDefaults::setDataDirectory(std::filesystem::path directory) {
    auto& s = settings();
    std::lock_guard lock(s.mutex);
    s.directory = std::move(directory);
}

std::filesystem::path UserDefaults::dataDirectory() {
    auto& s = settings();
    std::lock_guard lock(s.mutex);
    if (!s.directory)
        s.directory = defaultDirectory();
    return *s.directory;
}

void UserDefaults::setStandardDomainName(std::string bundleIdentifier) {
    auto& s = settings();
    std::lock_guard lock(s.mutex);
    s.standardName = std::move(bundleIdentifier);
}

std::string UserDefaults::standardDomainName() {
    auto& s = settings();
    std::lock_guard lock(s.mutex);
    return s.standardName;
}

std::string UserDefaults::domainName() const {
    return kind_ == Kind::standard ? standardDomainName() : name_;
}

std::optional<Value> UserDefaults::object(const std::string& forKey) const {
    return domainNamed(domainName())->read([&](const Dictionary& contents) -> std::optional<Value> {
        auto it = contents.find(forKey);
        if (it == contents.end())
            return std::nullopt;
        return it->second;
    });
}

WriteResult UserDefaults::write(const std::function<bool(Dictionary& contents)>& change) const {
    ValueChecks checks;
    {
        std::lock_guard lock(checks_->mutex);
        checks = checks_->byKey;
    }
    return domainNamed(domainName())->write(change, checks);
}

WriteResult UserDefaults::set(Value value, const std::string& forKey) {
    return write([&](Dictionary& contents) {
        contents.insert_or_assign(forKey, std::move(value));
        return true;
    });
}

WriteResult UserDefaults::removeObject(const std::string& forKey) {
    return write([&](Dictionary& contents) {
        contents.erase(forKey);
        return true;
    });
}

WriteResult UserDefaults::update(const std::function<bool(Dictionary& contents)>& change) {
    return write(change);
}

void UserDefaults::setValueCheck(const std::string& forKey, ValueCheck check) {
    std::lock_guard lock(checks_->mutex);
    checks_->byKey.insert_or_assign(forKey, std::move(check));
}

std::vector<FileError> UserDefaults::writeFailures() {
    auto& f = failures();
    std::lock_guard lock(f.mutex);
    return f.list;
}

void UserDefaults::noteWriteFailure(const FileError& failure) {
    recordFailure(failure);
}

void UserDefaults::forgetWriteFailures() {
    auto& f = failures();
    std::lock_guard lock(f.mutex);
    f.list.clear();
}

bool UserDefaults::boolValue(const std::string& forKey) const {
    return numberOf(object(forKey)) != 0;
}

double UserDefaults::doubleValue(const std::string& forKey) const {
    return numberOf(object(forKey));
}

std::int64_t UserDefaults::integer(const std::string& forKey) const {
    const auto value = object(forKey);
    if (value) {
        if (auto exact = value->exactInteger<std::int64_t>())
            return *exact;
    }
    // Anything else truncates toward zero, saturating outside the range; NaN reads as 0.
    const double number = numberOf(value);
    if (std::isnan(number))
        return 0;
    if (number >= 0x1p63)
        return std::numeric_limits<std::int64_t>::max();
    if (number < -0x1p63)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(number);
}

std::optional<std::string> UserDefaults::string(const std::string& forKey) const {
    auto value = object(forKey);
    if (!value || !value->string())
        return std::nullopt;
    return *value->string();
}

std::optional<Array> UserDefaults::array(const std::string& forKey) const {
    auto value = object(forKey);
    if (!value || !value->array())
        return std::nullopt;
    return std::move(*value->array());
}

std::optional<Data> UserDefaults::data(const std::string& forKey) const {
    auto value = object(forKey);
    if (!value || !value->data())
        return std::nullopt;
    return *value->data();
}

std::optional<Dictionary> UserDefaults::dictionary(const std::string& forKey) const {
    auto value = object(forKey);
    if (!value || !value->dictionary())
        return std::nullopt;
    return std::move(*value->dictionary());
}

Dictionary UserDefaults::dictionaryRepresentation() const {
    return domainNamed(domainName())->read([](const Dictionary& contents) { return contents; });
}

std::uint64_t UserDefaults::contentsVersion() const {
    return domainNamed(domainName())->version();
}

std::filesystem::path UserDefaults::filePath() const {
    return domainNamed(domainName())->path();
}

} // namespace foundation
