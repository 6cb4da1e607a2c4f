#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>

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

// Internal types and the media layer linked into the library stay out of its symbol table.
TEST_F(LoadedLibrary, HidesEverythingElse) {
    for (const char* name : {"_ZN6engine6Filter12processValueEd",       // engine::Filter::processValue
                             "_ZN6engine13PulseDetector11getAverageEv", // engine::PulseDetector::getAverage
                             "_ZN6engine8rgbToHsvEfff",                 // engine::rgbToHsv
                             "_ZN5media8hostTimeEv",                    // media::hostTime
                             "_ZN5media11areaAverageERNS_11PixelBufferE"}) { // media::areaAverage
        EXPECT_EQ(dlsym(handle, name), nullptr) << name;
    }
}

} // namespace
