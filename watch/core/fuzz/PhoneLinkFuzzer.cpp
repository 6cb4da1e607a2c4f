// libFuzzer entry: any bytes, decoded as a property list, as a dictionary the phone sends, both
// as user info and as application context, through the phone link into the record store. The
// store must keep valid lists, never crash.
#include "WatchFuzzing.h"

namespace {

watchfuzz::WatchStore& watchStore() {
    static auto* instance = new watchfuzz::WatchStore(
        [](watchconnectivity::WCSession&) { watchconnectivity::WCSession::setSupported(true); });
    return *instance;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& watch = watchStore();
    const auto dictionary = watchfuzz::phoneDictionary(data, size);
    if (!dictionary)
        return 0;
    auto& service = watch.store().watchConnectivityService();
    service.sessionDidReceiveUserInfo(watch.session(), *dictionary);
    service.sessionDidReceiveApplicationContext(watch.session(), *dictionary);
    watchfuzz::settlePhoneInput();
    return 0;
}
