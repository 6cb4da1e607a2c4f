// A second process for the user-defaults tests: changes one suite of a data directory the way
// a program would, so that tests can run several at once or kill one mid-write.
//
//   defaults_writer merge DIR SUITE NAME COUNT  appends "NAME-i" to the list "list" and sets
//                                               NAME to i, COUNT times
//   defaults_writer count DIR SUITE             sets "counter" to 1, 2, 3... with a large
//                                               payload, printing each number once stored
#include <foundation/UserDefaults.h>

#include <cstdio>
#include <cstdlib>
#include <string>

using foundation::Array;
using foundation::Dictionary;
using foundation::UserDefaults;
using foundation::Value;

int main(int argc, char** argv) {
    if (argc < 4)
        return 2;
    const std::string mode = argv[1];
    UserDefaults::setDataDirectory(argv[2]);
    auto suite = UserDefaults::suite(argv[3]);
    if (!suite)
        return 2;
    if (mode == "merge" && argc == 6) {
        const std::string name = argv[4];
        const int count = std::atoi(argv[5]);
        for (int i = 0; i < count; ++i) {
            const auto stored = suite->update([&](Dictionary& contents) {
                Array list;
                if (auto it = contents.find("list"); it != contents.end() && it->second.array())
                    list = *it->second.array();
                list.emplace_back(name + "-" + std::to_string(i));
                contents["list"] = Value(std::move(list));
                return true;
            });
            if (!stored || !suite->set(Value(i), name))
                return 1;
        }
        return 0;
    }
    if (mode == "count") {
        const std::string payload(64 * 1024, 'x');
        for (long i = 1;; ++i) {
            const auto stored = suite->update([&](Dictionary& contents) {
                contents["counter"] = Value(i);
                contents["payload"] = Value(payload + std::to_string(i));
                return true;
            });
            if (!stored)
                return 1;
            std::printf("%ld\n", i);
            std::fflush(stdout);
        }
    }
    return 2;
}
