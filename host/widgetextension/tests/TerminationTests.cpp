// The widget program asked to stop while it draws from its own demo folder: the folder goes with
// it, and its status still says which signal ended it.
#include "foundation/testing/ScopedDataDirectory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// The program's temporary folders in folder.
std::vector<std::filesystem::path> viewsFolders(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("kavelin-widget-views-"))
            found.push_back(entry.path());
    return found;
}

TEST(WidgetProgramTermination, ASignalRemovesTheDemoFolderAndEndsTheProgramByThatSignal) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        const foundation::testing::ScopedDataDirectory scratch;
        const auto temporary = scratch.path() / "tmp";
        std::filesystem::create_directories(temporary);

        std::vector<std::string> environment{"TMPDIR=" + temporary.string()};
        for (char** variable = environ; *variable; ++variable)
            if (!std::string(*variable).starts_with("TMPDIR="))
                environment.emplace_back(*variable);
        std::vector<char*> envp;
        for (auto& variable : environment)
            envp.push_back(variable.data());
        envp.push_back(nullptr);
        std::string program = KAVELIN_WIDGET_PROGRAM, draw = "--draw", pictures = (scratch.path() / "pictures");
        char* argv[] = {program.data(), draw.data(), pictures.data(), nullptr};
        // Started with both signals at their default, as from a shell, whatever this test inherited.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGTERM);
        sigaddset(&defaults, SIGINT);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
        pid_t child = 0;
        const int spawned = posix_spawn(&child, argv[0], nullptr, &attributes, argv, envp.data());
        posix_spawnattr_destroy(&attributes);
        ASSERT_EQ(spawned, 0);

        // Drawing every widget takes seconds; the signal comes once the demo is stored in its
        // folder.
        const auto stored = [&temporary] {
            const auto folders = viewsFolders(temporary);
            std::error_code error;
            return !folders.empty() && !std::filesystem::is_empty(folders.front(), error) && !error;
        };
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!stored() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const bool made = stored();
        ::kill(child, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        ASSERT_TRUE(made) << "the program stored no demo in a folder of its own";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "status " << status;
        EXPECT_TRUE(viewsFolders(temporary).empty()) << viewsFolders(temporary).front();
    }
}

} // namespace
