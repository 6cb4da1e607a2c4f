#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace widgetextension::tests {

// What a run of the widget program gave: its exit status and what it wrote to each stream.
struct ProgramRun {
    int status = -1;
    std::string output;
    std::string errors;
};

// Runs the widget program with the arguments; its streams go through files in scratch.
inline ProgramRun runProgram(const std::vector<std::string>& arguments,
                             const std::filesystem::path& scratch) {
    std::string command = "'" KAVELIN_WIDGET_PROGRAM "'";
    for (const auto& argument : arguments)
        command += " '" + argument + "'";
    const auto output = scratch / "stdout", errors = scratch / "stderr";
    command += " >'" + output.string() + "' 2>'" + errors.string() + "'";
    const int status = std::system(command.c_str());
    const auto read = [](const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read(output), read(errors)};
}

} // namespace widgetextension::tests
