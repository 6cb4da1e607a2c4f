#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace foundation::detail {

// Counts the formatters built, for icuFormattersBuilt().
void noteBuilt();

// ICU formatters kept by what they are made of (pattern or styles, locale, zone): building one
// loads locale data, far more work than writing a date with it. Each is built at first use and
// then used under a lock of its own, since ICU's date formats change their calendar while they
// format; threads that write with different formatters do not wait for each other.
template <class Formatter> class FormatterCache {
public:
    // use(formatter) with the formatter of key, made by make() the first time; formatter is null
    // when make() gave none (ICU refused), and stays so.
    template <class Make, class Use> auto with(const std::string& key, Make make, Use use) {
        Slot* slot;
        {
            std::lock_guard lock(mutex_);
            auto& entry = slots_[key];
            if (!entry)
                entry = std::make_unique<Slot>();
            slot = entry.get();
        }
        std::lock_guard lock(slot->mutex);
        if (!slot->built) {
            slot->formatter = make();
            slot->built = true;
            noteBuilt();
        }
        return use(slot->formatter.get());
    }

private:
    struct Slot {
        std::mutex mutex;
        bool built = false;
        std::unique_ptr<Formatter> formatter;
    };
    std::mutex mutex_;
    std::map<std::string, std::unique_ptr<Slot>> slots_;
};

} // namespace foundation::detail
