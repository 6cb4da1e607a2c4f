#pragma once

#include "analyticsclient/Logger.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace analyticsclient::detail {

// The id a stored device-id file holds: a UUID, perhaps followed by a line end; nothing for
// anything else.
std::optional<std::string> parseDeviceId(std::string_view stored);

// The device id of a storage directory ("device_id" there), made and stored by the first
// client that starts in it. Read and made under a lock of the directory, so clients of several
// processes starting at once agree on one id. Temporaries that writers of the file left when
// they were killed are removed. A file that cannot be read or holds no id is replaced; when
// the new id cannot be stored, it is used all the same, with a warning.
std::string loadOrMakeDeviceId(const std::filesystem::path& directory, const std::string& fileName,
                               Logger* logger);

} // namespace analyticsclient::detail
