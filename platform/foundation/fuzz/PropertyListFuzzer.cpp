// libFuzzer entry: any bytes must decode to a value or an error, and whatever the reader accepts
// the writer writes so that the reader reads back the same value. Compared as written (the same
// bytes when written again), so a NaN counts as itself and the integer kinds are told apart.
#include "foundation/PropertyList.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto decoded = foundation::decodePropertyList(std::span<const std::uint8_t>(data, size));
    if (decoded) {
        const auto written = foundation::encodePropertyList(*decoded.value);
        const auto again = foundation::decodePropertyList(written);
        if (!again || foundation::encodePropertyList(*again.value) != written)
            std::abort();
    }
    return 0;
}
