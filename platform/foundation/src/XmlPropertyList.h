#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace foundation::xmlplist {

// What makes XML property-list text unsafe or wrong to hand to libplist, or nothing. libplist
// aborts the process on a key with a NUL inside, builds trees of any depth that later exhaust the
// stack, and reads a date text loosely. So the text is walked first as libplist's reader walks
// it: comments, CDATA sections, processing instructions, the document type and quoted attribute
// values are skipped where the reader skips them, and a text it would refuse is refused here.
std::optional<std::string> problem(std::string_view text);

// Why text that libplist's reader refuses, or would, gives no value.
inline constexpr const char* notAPropertyList = "data is not a binary or XML property list";

} // namespace foundation::xmlplist
