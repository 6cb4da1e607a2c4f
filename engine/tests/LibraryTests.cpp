#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The built library, loaded the way a caller that knows only symbol names loads it.
class LoadedLibrary : public testing::Test {
protected:
    void SetUp() override {
        handle = dlopen(SARVENTA_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << dlerror();
    }
    void TearDown() override {
        if (handle != nullptr) {
            dlclose(handle);
        }
    }

    void* handle = nullptr;
};

TEST_F(LoadedLibrary, ExportsTheVersionNumber) {
    const auto* number = static_cast<const double*>(dlsym(handle, "SarventaPrivateFrameworkVersionNumber"));
    ASSERT_NE(number, nullptr) << dlerror();
    EXPECT_EQ(*number, 1.0);
}

TEST_F(LoadedLibrary, ExportsTheVersionStringByteForByte) {
    const auto* text =
        static_cast<const unsigned char*>(dlsym(handle, "SarventaPrivateFrameworkVersionString"));
    ASSERT_NE(text, nullptr) << dlerror();
    static const char expected[] =
        "@(#)PROGRAM:SarventaPrivateFramework  PROJECT:SarventaPrivateFramework-1\n";
    EXPECT_EQ(std::memcmp(text, expected, sizeof expected), 0) << "including the terminating zero";
}

TEST_F(LoadedLibrary, ExportsTheFacade) {
    EXPECT_NE(dlsym(handle, "_ZN6engine16PrivateFramework6sharedEv"), nullptr)
        << "engine::PrivateFramework::shared()";
}

// The external names an object file or archive defines, as nm lists them.
std::vector<std::string> definedNames(const std::string& file) {
    const std::string command = "nm --defined-only --extern-only --format=posix '" + file + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return {};
    std::vector<std::string> names;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::istringstream fields(line);
        std::string name;
        std::string type;
        // An archive names each member as "archive[member.o]:", a line with no type.
        if (fields >> name >> type && name.back() != ':')
            names.push_back(name);
    }
    EXPECT_EQ(::pclose(pipe), 0) << "nm " << file;
    return names;
}

std::string demangled(const std::string& name) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 ? std::string(text.get()) : name;
}

// What the compiler writes before the name of a type or function it made a symbol for.
const std::string madeFor =
    "^(vtable for |typeinfo for |typeinfo name for |non-virtual thunk to |guard variable for )?";

// Whether a name is one the public header exports: one of its classes marked for export (with
// their members, virtual tables and type information), or one of its functions so marked.
class PublicHeader {
public:
    explicit PublicHeader(const char* path) {
        std::ifstream file(path);
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        static const std::regex marked(
            "class\\s+SARVENTA_EXPORT\\s+(\\w+)|SARVENTA_EXPORT\\s+[^;{()]*?(\\w+)\\s*\\(");
        for (std::sregex_iterator it(text.begin(), text.end(), marked), end; it != end; ++it)
            ((*it)[1].matched ? classes : functions).push_back((*it)[1].matched ? (*it)[1] : (*it)[2]);
    }

    bool exports(const std::string& demangledName) const {
        static const std::regex prefix(madeFor);
        const std::string name = std::regex_replace(demangledName, prefix, "");
        return std::any_of(classes.begin(), classes.end(),
                           [&](const std::string& type) {
                               const std::string owner = "engine::" + type;
                               return name == owner || name.starts_with(owner + "::");
                           }) ||
               std::any_of(functions.begin(), functions.end(), [&](const std::string& function) {
                   return name.starts_with("engine::" + function + "(");
               });
    }

    std::vector<std::string> classes;
    std::vector<std::string> functions;
};

// The library's own code and the media layer it links in, read from the object files the
// library is made of: everything that is not in the public header stays out of its symbol table.
TEST_F(LoadedLibrary, HidesEverythingElse) {
    std::vector<std::string> files;
    std::istringstream objects(SARVENTA_OBJECT_FILES);
    for (std::string file; std::getline(objects, file, '|');)
        files.push_back(file);
    files.push_back(SARVENTA_MEDIA_LIBRARY);

    const PublicHeader header(SARVENTA_PUBLIC_HEADER);
    ASSERT_TRUE(std::find(header.classes.begin(), header.classes.end(), "PrivateFramework") !=
                header.classes.end());
    ASSERT_TRUE(std::find(header.functions.begin(), header.functions.end(), "oxygenTestQuestion") !=
                header.functions.end());

    // Names declared in the two namespaces themselves, told by their mangled form: a table,
    // name or guard variable, a thunk, or a local of one of their functions. Instances of
    // templates of other namespaces (std::forward of an engine type, say) are not ours.
    static const std::regex ours("^_Z(TV|TI|TS|GV|Thn?[0-9]+_)?Z?N[rVKRO]*(6engine|5media)");
    std::set<std::string> hidden;
    for (const auto& file : files)
        for (const auto& name : definedNames(file)) {
            const std::string readable = demangled(name);
            if (!std::regex_search(name, ours) || header.exports(readable))
                continue;
            hidden.insert(readable);
            EXPECT_EQ(dlsym(handle, name.c_str()), nullptr) << readable << " (" << name << ")";
        }

    // The check saw the internals it is about.
    for (const char* internal :
         {"engine::Filter::processValue(double)", "engine::PulseDetector::getAverage()",
          "engine::rgbToHsv(float, float, float)", "media::hostTime()",
          "media::areaAverage(media::PixelBuffer&)"})
        EXPECT_TRUE(hidden.contains(internal)) << internal;
}

} // namespace
