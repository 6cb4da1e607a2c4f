// A helper of the tests that plant links where a program will make its files: plants symbolic
// links at the names of the temporary files the program is going to make, then becomes that
// program, which keeps this process's id and so the names.
//
//   link_planter TARGET COUNT FILE... -- PROGRAM ARGUMENT...
//
// links FILE.tmp-PID-0 up to FILE.tmp-PID-(COUNT-1) to TARGET, for each FILE.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    int separator = 3;
    while (separator < argc && std::strcmp(argv[separator], "--") != 0)
        ++separator;
    if (argc < 4 || separator + 1 >= argc)
        return 2;
    const char* target = argv[1];
    const long count = std::atol(argv[2]);
    const std::string process = std::to_string(::getpid());
    for (int file = 3; file < separator; ++file) {
        for (long n = 0; n < count; ++n) {
            const std::string name = std::string(argv[file]) + ".tmp-" + process + "-" + std::to_string(n);
            if (::symlink(target, name.c_str()) != 0) {
                std::perror(name.c_str());
                return 2;
            }
        }
    }
    ::execv(argv[separator + 1], argv + separator + 1);
    std::perror(argv[separator + 1]);
    return 2;
}
