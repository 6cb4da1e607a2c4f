/*
 * Reads command-line arguments against a table of known options and gives programs their shared
 * entry points. parseArguments makes one pass over the arguments, sorting each into an option, an
 * operand or the help request, and keeps the first usage error. Program::arguments runs it on
 * argv, prints help or the error, and returns the exit status when the program should stop.
 * Program::run wraps the program body so any exception ends as one stderr line and status 1.
 */
#include "cli/CommandLine.h"

#include "foundation/Escaping.h"
#include "foundation/Signals.h"

#include <algorithm>
#include <iostream>

namespace cli {

std::optional<std::string> Arguments::value(std::string_view option) const {
    const auto it = options.find(option);
    if (it == options.end())
        return std::nullopt;
    return it->second;
}

std::variant<Arguments, UsageError> parseArguments(std::span<const std::string> args,
                                                   std::span<const Option> options) {
    // Linear search by exact name, dashes included. The returned pointer points into the caller's
    // span, so it is valid only while that span lives.
    const auto known = [&](std::string_view name) -> const Option* {
        const auto it =
            std::find_if(options.begin(), options.end(), [&](const Option& o) { return o.name == name; });
        return it == options.end() ? nullptr : &*it;
    };
    Arguments result;
    // The first error is kept while the rest is scanned: --help anywhere still wins.
    std::optional<UsageError> error;
    // Later errors are dropped, so the message names the first mistake in argument order.
    const auto failed = [&](std::string message) {
        if (!error)
            error = UsageError{std::move(message)};
    };
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" or an empty argument is shorter than two characters and so becomes an
        // operand, as does everything after "--".
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            result.operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            result.help = true;
            continue;
        }
        // Without '=' find gives npos and substr keeps the whole argument; "--data-dir=d" gives
        // the name "--data-dir".
        const auto equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const Option* option = known(name);
        if (!option) {
            failed("unknown option " + foundation::escapedText(name));
            continue;
        }
        // The repeat is only recorded; the code below still runs and overwrites the first value,
        // which is harmless since the error is returned unless help was asked.
        if (result.has(name))
            failed("option " + name + " given twice");
        if (!option->takesValue) {
            if (equals != std::string::npos)
                failed("option " + name + " takes no value");
            // A flag is stored with an empty value so that has() finds it.
            result.options[name] = "";
            continue;
        }
        if (equals != std::string::npos) {
            // equals + 1 == size means nothing follows the '=', as in "--data-dir=".
            if (equals + 1 == arg.size() && !option->valueMayBeEmpty)
                failed("option " + name + " needs a value");
            result.options[name] = arg.substr(equals + 1);
            continue;
        }
        // The next argument is the value, unless there is none or it is an option itself.
        if (i + 1 >= args.size() || args[i + 1] == "--help" || args[i + 1] == "-h" ||
            (args[i + 1].size() > 1 && args[i + 1][0] == '-' &&
             known(std::string_view(args[i + 1]).substr(0, args[i + 1].find('=')))) ||
            (args[i + 1].empty() && !option->valueMayBeEmpty)) {
            failed("option " + name + " needs a value");
            continue;
        }
        // The next argument is taken as the value even if it starts with a dash but names no known
        // option, such as "-"; ++i keeps it from being read again as an operand.
        result.options[name] = args[++i];
    }
    // Help overrides any usage error found, so "x --help --unknown" still shows the usage.
    if (error && !result.help)
        return *error;
    return result;
}

int Program::help() const {
    std::cout << usage;
    std::cout.flush();
    return 0;
}

int Program::usageError(std::string_view message) const {
    std::cerr << name << ": " << message << " (see " << name << " --help)\n";
    return usageStatus;
}

int Program::fail(std::string_view message, int status) const {
    std::cerr << name << ": " << message << '\n';
    return status;
}

std::variant<Arguments, int> Program::arguments(int argc, const char* const* argv,
                                                std::span<const Option> options) const {
    // Skips argv[0], the program name; with argc 3 the range is argv + 1 to argv + 3.
    const std::vector<std::string> args(argv + std::min(argc, 1), argv + std::max(argc, 1));
    auto parsed = parseArguments(args, options);
    if (const auto* error = std::get_if<UsageError>(&parsed))
        return usageError(error->message);
    auto& arguments = std::get<Arguments>(parsed);
    if (arguments.help)
        return help();
    return std::move(arguments);
}

int Program::run(const std::function<int()>& body) const {
    // Installed before the body runs, so folders the body creates are covered for its whole run.
    foundation::removeTemporaryFoldersOnTermination();
    try {
        return body();
    } catch (const std::exception& error) {
        return fail(error.what(), 1);
    } catch (...) {
        return fail("stopped by an unexpected error", 1);
    }
}

} // namespace cli
