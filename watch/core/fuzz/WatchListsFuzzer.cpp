// libFuzzer entry: any bytes (after a first one choosing the kind) as the stored blood-oxygen or heart-rate
// list in the watch's user defaults, then read through the value store and changed through the record store.
// A list that does not decode reads as nothing, never a crash.
#include "FuzzDataDirectory.h"

#include "watch/core/StorageService.h"
#include "watch/core/WatchConnectivityService.h"
#include "watch/core/WatchValueStore.h"

#include "dispatch/Dispatch.h"
#include "foundation/UserDefaults.h"
#include "watchconnectivity/WCSession.h"

#include <cstdlib>

namespace {

struct Store {
    watchconnectivity::WCSession session;
    std::shared_ptr<watch::StorageService> store;

    Store() {
        watchfuzz::useFreshDataDirectory();
        store = watch::StorageService::make(watch::WatchConnectivityService::make(session));
        dispatch::drain();
    }
};

Store& store() {
    static Store* instance = new Store;
    return *instance;
}

const foundation::Date someDate = foundation::Date::fromTimeIntervalSince1970(1797413400);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& records = *store().store;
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
