/*
 * Finds resources under one folder: strings tables in "<localization>.lproj/<table>.strings",
 * colour and image files under "Assets", and other files by name. Copies of a Bundle share one
 * Storage, so they share its cached list of localizations and its parsed tables, and both caches
 * are filled lazily under the Storage's mutex. The main bundle is built on first use from the
 * running program's path with ".resources" appended, behind a process-wide mutex, and setMain can
 * replace it. A failed lookup gives nothing or the caller's fallback text, and a file that exists
 * but cannot be read or parsed also logs a warning.
 */
#include "foundation/Bundle.h"

#include "StringsTable.h"
#include "foundation/Console.h"
#include "foundation/Files.h"
#include "foundation/PreferredLanguages.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>

namespace foundation {
namespace {

constexpr std::string_view localizationSuffix = ".lproj";
constexpr std::string_view assetFolder = "Assets";
constexpr std::string_view programResourcesSuffix = ".resources";
// A name that stays inside the folder it is looked up in.
bool isPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

void warn(const std::filesystem::path& path, const std::string& reason) {
    printWarning("resource " + path.string() + ": " + reason);
}

// A missing resource is nothing; one that cannot be read is nothing too, said once per lookup.
std::optional<std::string> readResource(const std::filesystem::path& path, std::size_t maximumSize) {
    auto file = readStoredFile(path, maximumSize);
    if (file.missing)
        return std::nullopt;
    if (!file) {
        warn(path, file.error->reason + "; not used");
        return std::nullopt;
    }
    return std::move(file.bytes);
}

// Answers -1 for anything that is not a hex digit, so parseColor can reject a bad pair with one
// sign test.
int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<ColorAsset> parseColor(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    // After trimming surrounding whitespace, only "#RRGGBB" (7 characters) or "#RRGGBBAA" (9)
    // pass; alpha stays 1 when it is not given.
    if (text.empty() || text.front() != '#' || (text.size() != 7 && text.size() != 9))
        return std::nullopt;
    double components[4] = {0, 0, 0, 1};
    // One pass per hex pair: 3 passes for 7 characters, 4 for 9. For example, "#FF8000" gives 1.0,
    // 128/255 ≈ 0.502, 0 and alpha 1.
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const int high = hexDigit(text[1 + i * 2]), low = hexDigit(text[2 + i * 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        components[i] = (high * 16 + low) / 255.0;
    }
    return ColorAsset{components[0], components[1], components[2], components[3]};
}

std::filesystem::path programResourcePath() {
    std::error_code error;
    // On failure the path is empty, and an empty resource path makes every lookup answer nothing.
    // For example, /usr/bin/app gives /usr/bin/app.resources.
    auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    program += programResourcesSuffix;
    return program;
}

std::mutex mainMutex;
std::optional<Bundle> mainBundle;

} // namespace

// Held through a shared_ptr, so a copied Bundle, including one returned by main(), sees the same
// caches.
struct Bundle::Storage {
    std::filesystem::path path;

    std::mutex mutex;
    std::optional<std::vector<std::string>> localizations;
    // Tables by localization and name; a missing or unreadable table is kept as empty.
    std::map<std::pair<std::string, std::string>, detail::StringsTable, std::less<>> tables;

    // The caller must hold mutex. The list is built once; a directory error stops the scan but
    // keeps the names found so far. A folder named just ".lproj" is skipped, and the list is
    // sorted by name.
    const std::vector<std::string>& localizationsLocked() {
        if (localizations)
            return *localizations;
        localizations.emplace();
        if (path.empty())
            return *localizations;
        std::error_code error;
        for (std::filesystem::directory_iterator it(path, error), end; !error && it != end;
             it.increment(error)) {
            const auto name = it->path().filename().string();
            if (name.size() > localizationSuffix.size() && name.ends_with(localizationSuffix) &&
                it->is_directory(error))
                localizations->push_back(name.substr(0, name.size() - localizationSuffix.size()));
        }
        std::sort(localizations->begin(), localizations->end());
        return *localizations;
    }

    // The caller must hold mutex. The returned reference stays valid because std::map nodes never
    // move.
    const detail::StringsTable& tableLocked(const std::string& localization, std::string_view name) {
        const auto key = std::make_pair(localization, std::string(name));
        if (auto found = tables.find(key); found != tables.end())
            return found->second;
        // The entry is inserted before the file is read, so a missing or broken table stays cached
        // as empty and its warning is given only once.
        auto& table = tables[key];
        const auto file =
            path / (localization + std::string(localizationSuffix)) / (std::string(name) + ".strings");
        if (auto text = readResource(file, fileLimits::textResource)) {
            auto parsed = detail::parseStringsTable(*text);
            if (auto* ok = std::get_if<detail::StringsTable>(&parsed))
                table = std::move(*ok);
            else {
                const auto& failure = std::get<detail::StringsTableError>(parsed);
                warn(file,
                     "line " + std::to_string(failure.line) + ": " + failure.reason + "; table not used");
            }
        }
        return table;
    }
};

Bundle::Bundle(std::filesystem::path resourcePath)
    : storage_(std::make_shared<Storage>()) {
    storage_->path = std::move(resourcePath);
}

Bundle Bundle::main() {
    std::lock_guard lock(mainMutex);
    // Built on the first call only; later calls return copies that share its storage.
    if (!mainBundle)
        mainBundle.emplace(programResourcePath());
    return *mainBundle;
}

// Bundles already handed out keep their old storage.
void Bundle::setMain(Bundle bundle) {
    std::lock_guard lock(mainMutex);
    mainBundle = std::move(bundle);
}

const std::filesystem::path& Bundle::resourcePath() const {
    return storage_->path;
}

std::vector<std::string> Bundle::localizations() const {
    std::lock_guard lock(storage_->mutex);
    return storage_->localizationsLocked();
}

std::optional<std::string> Bundle::preferredLocalization() const {
    const auto available = localizations();
    const auto has = [&](std::string_view name) {
        return std::find(available.begin(), available.end(), name) != available.end();
    };
    // Each preferred language is tried whole and then by the part before its first '-', before the
    // next language is tried. For example, with ["pt-BR", "fr"], a "pt" localization wins over
    // "fr". The development localization comes last.
    for (const auto& language : preferredLanguages()) {
        if (has(language))
            return language;
        const auto base = language.substr(0, language.find('-'));
        if (has(base))
            return base;
    }
    if (has(developmentLocalization))
        return std::string(developmentLocalization);
    return std::nullopt;
}

std::string Bundle::localizedString(std::string_view key, std::optional<std::string_view> value,
                                    std::optional<std::string_view> table) const {
    // The value, if one is given and it is not empty; otherwise the key itself.
    const auto fallback = [&] { return std::string(value && !value->empty() ? *value : key); };
    const std::string_view tableName = table && !table->empty() ? *table : defaultTable;
    // An empty key, or a table name that could leave its folder, falls back without touching the
    // disk.
    if (key.empty() || !isPlainName(tableName))
        return fallback();
    const auto localization = preferredLocalization();
    if (!localization)
        return fallback();
    // Taken only after preferredLocalization, which locks the same mutex through localizations();
    // std::mutex is not recursive, so locking earlier would lock it twice.
    std::lock_guard lock(storage_->mutex);
    const auto& strings = storage_->tableLocked(*localization, tableName);
    if (auto found = strings.find(key); found != strings.end())
        return found->second;
    return fallback();
}

std::optional<std::filesystem::path> Bundle::url(std::string_view forResource,
                                                 std::optional<std::string_view> withExtension) const {
    std::string name(forResource);
    if (withExtension && !withExtension->empty()) {
        if (withExtension->find('/') != std::string_view::npos)
            return std::nullopt;
        name += '.';
        name += *withExtension;
    }
    // The joined name is checked again so the extension cannot bring in a NUL character or make
    // ".." or ".". Any filesystem error counts as absent.
    if (storage_->path.empty() || !isPlainName(forResource) || !isPlainName(name))
        return std::nullopt;
    auto file = storage_->path / name;
    std::error_code error;
    if (!std::filesystem::exists(file, error))
        return std::nullopt;
    return file;
}

// Only builds the path; whether the file exists is not checked here.
std::optional<std::filesystem::path> Bundle::assetFile(std::string_view name, Asset kind) const {
    if (storage_->path.empty() || !isPlainName(name))
        return std::nullopt;
    return storage_->path / assetFolder / (std::string(name) + (kind == Asset::color ? ".color" : ".png"));
}

FileStamp Bundle::assetStamp(std::string_view name, Asset kind) const {
    const auto file = assetFile(name, kind);
    // A rejected name gives a default FileStamp.
    return file ? fileStamp(*file) : FileStamp{};
}

std::optional<ColorAsset> Bundle::colorAsset(std::string_view name) const {
    const auto file = assetFile(name, Asset::color);
    if (!file)
        return std::nullopt;
    const auto text = readResource(*file, fileLimits::textResource);
    if (!text)
        return std::nullopt;
    auto color = parseColor(*text);
    if (!color)
        warn(*file, "not a colour (\"#RRGGBB\" or \"#RRGGBBAA\")");
    return color;
}

std::optional<std::vector<std::uint8_t>> Bundle::imageAsset(std::string_view name) const {
    const auto file = assetFile(name, Asset::image);
    if (!file)
        return std::nullopt;
    // The bytes are returned as read, up to the picture limit, without being decoded.
    const auto text = readResource(*file, fileLimits::picture);
    if (!text)
        return std::nullopt;
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

} // namespace foundation
