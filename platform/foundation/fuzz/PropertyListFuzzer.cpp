// libFuzzer entry: any bytes must decode to a value or an error, and a decoded value must
// encode and decode again.
#include "foundation/PropertyList.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto decoded = foundation::decodePropertyList(std::span<const std::uint8_t>(data, size));
    if (decoded) {
        const auto again = foundation::decodePropertyList(foundation::encodePropertyList(*decoded.value));
        if (!again)
            std::abort();
    }
    return 0;
}
