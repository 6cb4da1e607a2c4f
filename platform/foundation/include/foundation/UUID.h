#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace foundation {

// A random (version 4) UUID, written in the platform's upper-case 36-character form.
class UUID {
public:
    UUID();
    static std::optional<UUID> fromString(std::string_view text);

    std::string uuidString() const;
    bool operator==(const UUID&) const = default;

private:
    explicit UUID(const std::array<std::uint8_t, 16>& bytes)
        : bytes_(bytes) {}
    std::array<std::uint8_t, 16> bytes_{};
};

} // namespace foundation
