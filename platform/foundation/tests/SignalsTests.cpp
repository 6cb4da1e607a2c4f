#include "foundation/Signals.h"
#include "foundation/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <variant>

namespace {

// A process holding a temporary folder with folders, files and a link in it is ended by a signal:
// the folder goes, everything in it too (the link, not what it leads to), and the status names
// the signal.
TEST(Signals, TerminationRemovesTheTemporaryFoldersHeldAndEndsByTheSignal) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        int names[2];
        ASSERT_EQ(::pipe(names), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(names[0]);
            ::signal(signal, SIG_DFL); // as a program started from a shell finds it
            foundation::removeTemporaryFoldersOnTermination();
            auto made = foundation::TemporaryFolder::make("kavelin-signal-test");
            if (!std::holds_alternative<foundation::TemporaryFolder>(made))
                ::_exit(3);
            const auto& held = std::get<foundation::TemporaryFolder>(made).path();
            std::filesystem::create_directories(held / "a" / "b" / "c");
            for (int i = 0; i < 300; ++i)
                std::ofstream(held / "a" / ("file-" + std::to_string(i))) << i;
            std::ofstream(held / "a" / "b" / "c" / "deep") << "deep";
            std::filesystem::create_symlink("/", held / "a" / "link");
            const std::string name = held.string() + "\n";
            if (::write(names[1], name.data(), name.size()) != static_cast<ssize_t>(name.size()))
                ::_exit(4);
            ::raise(signal);
            ::_exit(5);
        }
        ::close(names[1]);
        std::string name;
        char c = 0;
        while (::read(names[0], &c, 1) == 1 && c != '\n')
            name += c;
        ::close(names[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "status " << status;
        ASSERT_FALSE(name.empty());
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(name))) << name;
        EXPECT_TRUE(std::filesystem::exists("/bin")) << "a link inside is removed, not followed";
    }
}

} // namespace
