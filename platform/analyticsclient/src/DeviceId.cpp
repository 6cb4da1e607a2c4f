#include "DeviceId.h"

#include "foundation/Files.h"
#include "foundation/UUID.h"

namespace analyticsclient::detail {

namespace {

// A UUID and a line end; anything much larger is not an id.
constexpr std::size_t maximumFileSize = 256;

} // namespace

std::optional<std::string> parseDeviceId(std::string_view stored) {
    while (!stored.empty() && (stored.back() == '\n' || stored.back() == '\r'))
        stored.remove_suffix(1);
    std::string text(stored);
    if (!foundation::UUID::fromString(text))
        return std::nullopt;
    return text;
}

std::string loadOrMakeDeviceId(const std::filesystem::path& directory, const std::string& fileName,
                               Logger* logger) {
    const auto file = directory / fileName;
    auto lockFile = file;
    lockFile += ".lock";
    // Without the lock (a folder that cannot be written) the id is made all the same; it then
    // cannot be stored either.
    const foundation::FileLock lock(lockFile);
    foundation::removeStaleTemporaryFiles(file);
    const auto stored = foundation::readStoredFile(file, maximumFileSize);
    if (stored) {
        if (auto id = parseDeviceId(stored.bytes))
            return *id;
    }
    std::string id = foundation::UUID().uuidString();
    if (auto error = foundation::writeFileAtomically(file, id + "\n"); error && logger)
        logger->log(LogLevel::warn, "could not store the device id: " + error->description());
    return id;
}

} // namespace analyticsclient::detail
