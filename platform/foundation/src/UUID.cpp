/*
 * Holds 16 UUID bytes through libuuid: default construction generates random ones, fromString
 * parses exactly 36 characters, and uuidString writes uppercase text with hyphens.
 */
#include "foundation/UUID.h"

#include <uuid/uuid.h>

namespace foundation {

UUID::UUID() {
    uuid_generate_random(bytes_.data());
}

std::optional<UUID> UUID::fromString(std::string_view text) {
    if (text.size() != 36)
        return std::nullopt;
    char buffer[37];
    // uuid_parse needs a terminated string, which a view does not give.
    text.copy(buffer, 36);
    buffer[36] = '\0';
    std::array<std::uint8_t, 16> bytes{};
    if (uuid_parse(buffer, bytes.data()) != 0)
        return std::nullopt;
    return UUID(bytes);
}

std::string UUID::uuidString() const {
    char buffer[37];
    uuid_unparse_upper(bytes_.data(), buffer);
    return std::string(buffer, 36);
}

} // namespace foundation
