/*
 * Wraps foundation's stored-file reader and opener for files named on a command line. Both
 * functions add a check that the file holds something. Both build their errors through errorFor,
 * so the same failure gives the same message whether the file is read whole or opened for
 * streaming.
 */
#include "cli/InputFile.h"

#include "foundation/Escaping.h"
#include "foundation/Files.h"

#include <limits>

namespace cli {

namespace {

// The reason is kept apart from the full message so a caller can use it without the path in front.
InputFileError errorFor(const std::filesystem::path& path, const std::string& reason) {
    return InputFileError{"cannot read " + foundation::escapedText(path.string()) + ": " + reason, reason};
}

constexpr const char* emptyReason = "it is empty";

} // namespace

// The file module does the opening and checking; a file named on a command line must also
// hold something.
std::variant<std::string, InputFileError> readInputFile(const std::filesystem::path& path,
                                                        std::uintmax_t maximumBytes) {
    // Clamps the limit to size_t, so a uintmax_t limit larger than size_t can hold becomes the
    // largest size_t instead of wrapping to a small one.
    auto file = foundation::readStoredFile(path, static_cast<std::size_t>(std::min<std::uintmax_t>(
                                                     maximumBytes, std::numeric_limits<std::size_t>::max())));
    if (!file)
        return errorFor(path, file.error->reason);
    if (file.bytes.empty())
        return errorFor(path, emptyReason);
    return std::move(file.bytes);
}

std::variant<foundation::OpenedStoredFile, InputFileError> openInputFile(const std::filesystem::path& path) {
    // The streaming opener is given the largest size_t as its limit, where readInputFile passes
    // the caller's maximum.
    foundation::OpenedStoredFile file(path, std::numeric_limits<std::size_t>::max());
    if (!file)
        return errorFor(path, file.error()->reason);
    // The size comes from the already opened file, so the file checked for emptiness is the one
    // the caller will stream.
    if (file.size() == 0)
        return errorFor(path, emptyReason);
    return file;
}

} // namespace cli
