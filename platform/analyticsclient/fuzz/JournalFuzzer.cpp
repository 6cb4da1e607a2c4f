// libFuzzer entry: any bytes as the journal of queued events that a process left behind when it
// died, taken over by the next client starting in the same folder, as every start of the watch
// program does. Its events go to the outbox (the upload target of the programs) or are skipped,
// never a crash; once the client has uploaded, no journal is left to take over again.
#include "AnalyticsFuzzing.h"
#include "FuzzSupport.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto folder = fuzzsupport::scratchFolder("analytics");
    // A journal under this process's id that no live client owns is one of a process gone.
    fuzzsupport::placeFile(folder / ("journal-" + std::to_string(::getpid()) + "-gone.jsonl"), {data, size});
    {
        analyticsclient::Client client(analyticsfuzz::configuration(folder));
        client.track("fuzz", {{"input", foundation::Value(static_cast<std::int64_t>(size))}});
        client.flush();
        if (client.queuedEventCount() != 0)
            std::abort();
    }
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->path().filename().string().starts_with("journal-"))
            std::abort();
    fuzzsupport::emptyFolder(folder);
    return 0;
}
