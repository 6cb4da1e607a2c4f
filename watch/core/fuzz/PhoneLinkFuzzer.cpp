// libFuzzer entry: any bytes, decoded as a property list, as a dictionary the phone sends, both
// as user info and as application context, through the phone link into the record store. The
// store must keep valid lists, never crash.
#include "FuzzDataDirectory.h"

#include "watch/core/StorageService.h"
#include "watch/core/WatchConnectivityService.h"

#include "dispatch/Dispatch.h"
#include "foundation/PropertyList.h"
#include "watchconnectivity/WCSession.h"

#include <cstdlib>
#include <span>

namespace {

struct Link {
    watchconnectivity::WCSession session;
    std::shared_ptr<watch::StorageService> store;

    Link() {
        watchfuzz::useFreshDataDirectory();
        watchconnectivity::WCSession::setSupported(true);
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
    const auto& dictionary = *decoded.value->dictionary();
    auto& service = phone.store->watchConnectivityService();
    service.sessionDidReceiveUserInfo(phone.session, dictionary);
    service.sessionDidReceiveApplicationContext(phone.session, dictionary);
    dispatch::drain();

    watchfuzz::checkStoredLists();
    watchfuzz::clearStandardDefaults();
    return 0;
}
