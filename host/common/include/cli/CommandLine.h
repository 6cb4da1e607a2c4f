#pragma once

#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The command-line habits every program here keeps: --help prints the usage on standard output
// and exits 0; a usage error is one line on standard error naming what is wrong, exit 2; any
// other failure is one line too, with its own exit status.
namespace cli {

// An option the program knows, written with its dashes ("--data-dir"); one that takes a value
// takes it from the next argument or after "=". An empty value counts as none where it could
// only mean a mistake (a folder, say).
struct Option {
    std::string_view name;
    bool takesValue = false;
    bool valueMayBeEmpty = true;
};

// The options given (a flag maps to an empty text) and the other arguments, in order.
struct Arguments {
    bool help = false;
    std::map<std::string, std::string, std::less<>> options;
    std::vector<std::string> operands;

    bool has(std::string_view option) const { return options.find(option) != options.end(); }
    std::optional<std::string> value(std::string_view option) const;
};

struct UsageError {
    std::string message;
};

// Reads the arguments after the program name. Options may stand anywhere; "--" ends them, and a
// lone "-" is an operand. "--help" or "-h" anywhere asks for help. An unknown option, an option
// without its value (at the end, or followed by another option), a value given to a flag and an
// option given twice are usage errors that name the option.
std::variant<Arguments, UsageError> parseArguments(std::span<const std::string> args,
                                                   std::span<const Option> options);

// A program's name, as its messages start, and its usage text for --help.
struct Program {
    std::string_view name;
    std::string_view usage;

    // Prints the usage on standard output; 0.
    int help() const;
    // Prints "NAME: MESSAGE (see NAME --help)" on standard error; 2.
    int usageError(std::string_view message) const;
    // Prints "NAME: MESSAGE" on standard error; the status.
    int fail(std::string_view message, int status) const;

    // Parses the arguments of main; on help or a usage error, the exit status to end with.
    std::variant<Arguments, int> arguments(int argc, const char* const* argv,
                                           std::span<const Option> options) const;

    // Runs the program's body and turns anything it throws into one line and status 1, so no
    // failure ends in an abort. SIGTERM and SIGINT remove the program's temporary folders
    // before they end it.
    int run(const std::function<int()>& body) const;
};

// The exit status of a usage error, and of input that cannot be read or is not valid.
inline constexpr int usageStatus = 2;
inline constexpr int badInputStatus = 2;

} // namespace cli
