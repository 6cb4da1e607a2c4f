/*
 * Lists preferred languages as hyphenated tags, taken from an override when one is set and from
 * the locale environment variables otherwise.
 */
#include "foundation/PreferredLanguages.h"

#include <cstdlib>
#include <mutex>
#include <string_view>

namespace foundation {
namespace {

std::mutex overrideMutex;
// An empty optional means no override; an override holding an empty vector still wins and yields
// no languages.
std::optional<std::vector<std::string>> overridden;

// "de_DE.UTF-8@euro" -> "de-DE"; nothing for the C locale or a name with no letters.
std::optional<std::string> languageTag(std::string_view name) {
    name = name.substr(0, name.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX")
        return std::nullopt;
    std::string tag;
    for (const char c : name) {
        if (c == '_' || c == '-')
            tag += '-';
        else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            tag += c;
    }
    // Leading separators are dropped, so "_DE" gives "DE"; trailing ones stay.
    while (!tag.empty() && tag.front() == '-')
        tag.erase(tag.begin());
    if (tag.empty())
        return std::nullopt;
    return tag;
}

std::vector<std::string> fromEnvironment() {
    std::vector<std::string> languages;
    // LANGUAGE is a colon-separated list; when none of its entries gives a tag, the single-locale
    // variables below are tried.
    if (const char* list = std::getenv("LANGUAGE"); list && *list) {
        std::string_view rest(list);
        while (!rest.empty()) {
            const auto colon = rest.find(':');
            if (auto tag = languageTag(rest.substr(0, colon)))
                languages.push_back(std::move(*tag));
            rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        }
        if (!languages.empty())
            return languages;
    }
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            if (auto tag = languageTag(value))
                languages.push_back(std::move(*tag));
            // Only the first of these that is set and nonempty is read, even when it gives no tag.
            break;
        }
    }
    return languages;
}

} // namespace

std::vector<std::string> preferredLanguages() {
    {
        std::lock_guard lock(overrideMutex);
        if (overridden) {
            std::vector<std::string> languages;
            // Overridden entries go through the same normalising as environment names, and those
            // that give no tag are dropped.
            for (const auto& language : *overridden)
                if (auto tag = languageTag(language))
                    languages.push_back(std::move(*tag));
            return languages;
        }
    }
    // Runs after the lock is released and reads the environment afresh on each call.
    return fromEnvironment();
}

void setPreferredLanguages(std::optional<std::vector<std::string>> languages) {
    std::lock_guard lock(overrideMutex);
    overridden = std::move(languages);
}

} // namespace foundation
