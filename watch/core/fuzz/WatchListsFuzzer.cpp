// libFuzzer entry: any bytes (after a first one choosing the kind) as the stored blood-oxygen or heart-rate
// list in the watch's user defaults, then read through the value store and changed through the record store.
// A list that does not decode reads as nothing, never a crash.
#include "WatchFuzzing.h"

namespace {

watchfuzz::WatchStore& watchStore() {
    static auto* instance = new watchfuzz::WatchStore;
    return *instance;
}

const foundation::Date someDate = foundation::Date::fromTimeIntervalSince1970(1797413400);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& records = watchStore().store();
    const bool oxygen = size > 0 && (data[0] & 1) != 0;
    const foundation::Data bytes(size > 0 ? data + 1 : data, data + size);
    auto& defaults = foundation::UserDefaults::standard();
    (void)defaults.set(foundation::Value(bytes),
                       oxygen ? watch::keys::watchOxygenSaturationsData : watch::keys::watchHeartRateData);

    if (oxygen) {
        (void)watch::loadWatchOxygenSaturations();
        records.didReceiveOxygenSaturation(watch::OxygenSaturation{"fuzz", someDate, 97, "none"});
        records.didRemoveOxygenSaturation("fuzz");
    } else {
        (void)watch::loadWatchHeartRates();
        records.didReceiveHeartRate(watch::HeartRate{"fuzz", someDate, 64});
        records.didRemoveHeartRate("fuzz");
    }
    dispatch::drain();
    watchfuzz::clearStandardDefaults();
    return 0;
}
