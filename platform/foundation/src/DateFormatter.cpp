#include "foundation/DateFormatter.h"

#include "foundation/Calendar.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <memory>
#include <mutex>

namespace foundation {

namespace {

struct UserSettings {
    std::mutex mutex;
    std::optional<std::string> locale;

    static UserSettings& shared() {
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
    return icu::DateFormat::kNone;
}

} // namespace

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

DateFormatter::DateFormatter()
    : locale_(currentLocaleIdentifier())
    , timeZone_(Calendar::current().timeZoneIdentifier()) {}

std::string DateFormatter::stringFromDate(Date date) const {
    if (dateStyle_ == Style::none && timeStyle_ == Style::none)
        return {};
    // A formatter per call: ICU's formatters are not safe to share between threads, and the
    // watch formats a handful of rows at a time.
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateTimeInstance(
        icuStyle(dateStyle_), icuStyle(timeStyle_), icu::Locale(locale_.c_str())));
    if (!format)
        return {};
    // An identifier ICU does not know gives GMT, as the platform falls back.
    format->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(timeZone_)));
    icu::UnicodeString text;
    format->format(static_cast<UDate>(date.timeIntervalSince1970() * 1000.0), text);
    std::string result;
    text.toUTF8String(result);
    return result;
}

} // namespace foundation
