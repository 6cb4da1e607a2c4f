/*
 * Keeps one record for the whole process behind a mutex: the on switch and the lines.
 * takeClientRecord hands over the lines and leaves the list empty; switching recording off
 * discards what was kept.
 */
#include "analyticsclient/ClientRecord.h"

#include <mutex>
#include <utility>

namespace analyticsclient {

namespace {

struct Record {
    std::mutex mutex;
    bool on = false;
    std::vector<std::string> lines;

    static Record& shared() {
        // Never freed, so clients closing during static destruction at exit can still record.
        static Record* record = new Record; // never destroyed: clients close at exit
        return *record;
    }
};

} // namespace

void setClientRecording(bool on) {
    auto& record = Record::shared();
    std::lock_guard lock(record.mutex);
    record.on = on;
    if (!on)
        record.lines.clear();
}

std::vector<std::string> takeClientRecord() {
    auto& record = Record::shared();
    std::lock_guard lock(record.mutex);
    return std::exchange(record.lines, {});
}

bool detail::isClientRecording() {
    auto& record = Record::shared();
    std::lock_guard lock(record.mutex);
    return record.on;
}

void detail::recordClientCall(std::string line) {
    auto& record = Record::shared();
    std::lock_guard lock(record.mutex);
    // The switch is checked again under the lock, so a call racing with switching off adds no
    // line.
    if (record.on)
        record.lines.push_back(std::move(line));
}

} // namespace analyticsclient
