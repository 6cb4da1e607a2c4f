// libFuzzer entry: any bytes as keychain.plist, the items file the phone side leaves in the data
// directory. The watch reads its user id from it at every start; the phone's side replaces one
// item and keeps the others. A file that does not decode reads as no items, never a crash, and
// an item stored reads back.
#include "FuzzSupport.h"

#include "keychain/Keychain.h"

#include "foundation/UserDefaults.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        foundation::UserDefaults::setDataDirectory(fuzzsupport::scratchFolder("data"));
        return true;
    }();
    (void)ready;
    fuzzsupport::placeFile(keychain::Keychain::itemsFilePath(), {data, size});

    const keychain::Keychain shared("com.kavelin.fuzz", "group.com.kavelin.fuzz");
    for (const bool synchronizable : {true, false})
        (void)shared.synchronizable(synchronizable).get("userId");
    const auto phone = shared.synchronizable(true);
    if (phone.set("fuzz-user", "userId") && phone.get("userId") != "fuzz-user")
        std::abort();
    fuzzsupport::emptyFolder(fuzzsupport::scratchFolder("data"));
    return 0;
}
