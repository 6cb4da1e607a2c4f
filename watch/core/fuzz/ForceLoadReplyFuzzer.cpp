// libFuzzer entry: any bytes, decoded as a property list, as the phone's reply to the watch's
// request for its lists, handed to the phone link as the session delivers it and from there to
// the record store. The store must keep valid lists, never crash.
#include "WatchFuzzing.h"

#include <mutex>

namespace {

// What the phone answers: the current input, set from the fuzzer's thread and read on the session's.
struct Reply {
    std::mutex mutex;
    foundation::Dictionary dictionary;
};

Reply& reply() {
    static auto* instance = new Reply;
    return *instance;
}

watchfuzz::WatchStore& watchStore() {
    static auto* instance = new watchfuzz::WatchStore([](watchconnectivity::WCSession& session) {
        watchconnectivity::WCSession::setSupported(true);
        session.companion().setMessageHandler([](const foundation::Dictionary&) {
            std::lock_guard lock(reply().mutex);
            return watchconnectivity::WCCompanion::Answer{reply().dictionary, std::nullopt};
        });
    });
    return *instance;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& watch = watchStore();
    auto dictionary = watchfuzz::phoneDictionary(data, size);
    if (!dictionary)
        return 0;
    {
        std::lock_guard lock(reply().mutex);
        reply().dictionary = std::move(*dictionary);
    }
    watch.store().watchConnectivityService().requestForceLoadData();
    watchfuzz::settlePhoneInput();
    return 0;
}
