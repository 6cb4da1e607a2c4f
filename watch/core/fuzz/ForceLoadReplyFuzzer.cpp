// libFuzzer entry: any bytes, decoded as a property list, as the phone's reply to the watch's
// request for its lists, handed to the phone link as the session delivers it and from there to
// the record store. The store must keep valid lists, never crash.
#include "FuzzDataDirectory.h"

#include "watch/core/StorageService.h"
#include "watch/core/WatchConnectivityService.h"

#include "dispatch/Dispatch.h"
#include "foundation/PropertyList.h"
#include "watchconnectivity/WCSession.h"

#include <cstdlib>
#include <mutex>
#include <span>

namespace {

struct Link {
    watchconnectivity::WCSession session;
    std::shared_ptr<watch::StorageService> store;
    std::mutex mutex;
    foundation::Dictionary reply;

    Link() {
        watchfuzz::useFreshDataDirectory();
        watchconnectivity::WCSession::setSupported(true);
        session.companion().setMessageHandler([this](const foundation::Dictionary&) {
            std::lock_guard lock(mutex);
            return watchconnectivity::WCCompanion::Answer{reply, std::nullopt};
        });
        store = watch::StorageService::make(watch::WatchConnectivityService::make(session));
        dispatch::drain();
    }
};

Link& link() {
    static Link* instance = new Link;
    return *instance;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& phone = link();
    const auto decoded = foundation::decodePropertyList(std::span<const std::uint8_t>(data, size));
    if (!decoded || !decoded.value->dictionary())
        return 0;
    {
        std::lock_guard lock(phone.mutex);
        phone.reply = *decoded.value->dictionary();
    }
    phone.store->watchConnectivityService().requestForceLoadData();
    dispatch::drain();

    watchfuzz::checkStoredLists();
    watchfuzz::clearStandardDefaults();
    return 0;
}
