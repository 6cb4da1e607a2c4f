/*
 * Formats dates through ICU date-time formats held in a shared cache keyed by style, locale and
 * zone. It also keeps a process-wide locale override that wins over ICU's default locale. A
 * DateFormatter takes the current locale identifier and the current calendar's zone when it is
 * constructed. stringFromDate turns its two styles, that locale and that zone into a key and lets
 * the cache supply a format, with make to build one. noteBuilt increments a counter that
 * icuFormattersBuilt reads.
 */
#include "foundation/DateFormatter.h"

#include "foundation/Calendar.h"

#include "FormatterCache.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <atomic>
#include <memory>
#include <mutex>

namespace foundation {

namespace {

struct UserSettings {
    std::mutex mutex;
    std::optional<std::string> locale;

    static UserSettings& shared() {
        // Allocated once and never freed, so no thread can reach it after static destruction.
        static UserSettings* settings = new UserSettings; // never destroyed: read from any thread
        return *settings;
    }
};

icu::DateFormat::EStyle icuStyle(DateFormatter::Style style) {
    switch (style) {
    case DateFormatter::Style::none:
        return icu::DateFormat::kNone;
    case DateFormatter::Style::shortStyle:
        return icu::DateFormat::kShort;
    case DateFormatter::Style::medium:
        return icu::DateFormat::kMedium;
    case DateFormatter::Style::longStyle:
        return icu::DateFormat::kLong;
    case DateFormatter::Style::full:
        return icu::DateFormat::kFull;
    }
    // Reached only for a value outside the listed enumerators, such as one produced by a cast.
    return icu::DateFormat::kNone;
}

// Atomic because formats may be built on any thread; it only counts and never guards anything.
std::atomic<std::size_t> formattersBuilt{0};

detail::FormatterCache<icu::DateFormat>& dateFormats() {
    static auto* cache = new detail::FormatterCache<icu::DateFormat>; // never destroyed: any thread
    return *cache;
}

} // namespace

void detail::noteBuilt() {
    ++formattersBuilt;
}

std::size_t icuFormattersBuilt() {
    return formattersBuilt.load();
}

// The lock covers only the override; it is released before ICU's default locale is read.
std::string currentLocaleIdentifier() {
    {
        auto& settings = UserSettings::shared();
        std::lock_guard lock(settings.mutex);
        if (settings.locale)
            return *settings.locale;
    }
    return icu::Locale::getDefault().getName();
}

void setCurrentLocaleIdentifier(std::optional<std::string> identifier) {
    auto& settings = UserSettings::shared();
    std::lock_guard lock(settings.mutex);
    settings.locale = std::move(identifier);
}

// The locale and zone are copied here, so this formatter works from the values current at
// construction.
DateFormatter::DateFormatter()
    : locale_(currentLocaleIdentifier())
    , timeZone_(Calendar::current().timeZoneIdentifier()) {}

std::string DateFormatter::stringFromDate(Date date) const {
    // With both styles none, the result is empty without touching the cache.
    if (dateStyle_ == Style::none && timeStyle_ == Style::none)
        return {};
    // NUL cannot occur in a locale or zone identifier that ICU knows.
    const std::string key = std::to_string(static_cast<int>(dateStyle_)) + ' ' +
                            std::to_string(static_cast<int>(timeStyle_)) + ' ' + locale_ + '\0' + timeZone_;
    // Builds the ICU format for this key; a null format is turned into an empty string by the
    // callback below.
    const auto make = [&] {
        std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateTimeInstance(
            icuStyle(dateStyle_), icuStyle(timeStyle_), icu::Locale(locale_.c_str())));
        // An identifier ICU does not know gives GMT, as the platform falls back.
        if (format)
            format->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(timeZone_)));
        return format;
    };
    return dateFormats().with(key, make, [date](const icu::DateFormat* format) {
        std::string result;
        if (!format)
            return result;
        icu::UnicodeString text;
        // ICU takes milliseconds since 1970, so 1.5 seconds becomes 1500.0.
        format->format(static_cast<UDate>(date.timeIntervalSince1970() * 1000.0), text);
        text.toUTF8String(result);
        return result;
    });
}

} // namespace foundation
