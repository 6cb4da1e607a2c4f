#include "analyticsclient/UploadTarget.h"

#include "foundation/Files.h"

#include <mutex>

namespace analyticsclient {

bool OutboxUploadTarget::upload(const nlohmann::ordered_json& batch) {
    // Texts that are not valid UTF-8 are written with replacement characters rather than
    // making the batch unwritable.
    const std::string line = batch.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);

    // Clients of one process may share an outbox; their lines must not interleave. Never
    // destroyed: a client released at exit still uploads what it holds.
    static auto& mutex = *new std::mutex;
    std::lock_guard lock(mutex);
    return !foundation::appendLine(path_, line);
}

} // namespace analyticsclient
