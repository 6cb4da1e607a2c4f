/*
 * Exercises Resources, which looks up pictures, colours and system symbols by name in a bundle's
 * Assets folder and keeps what it has read. Each test writes asset files into a temporary folder
 * that serves both as the bundle and as the system symbol folder. It then checks
 * `work().fileReads` and compares picture pointers to show three things: an unchanged file is read
 * once, a fresh or changed file is read again, and equal bytes keep yielding the same picture
 * object. Later tests cover the Image and Color views, which go through `Resources::shared()`,
 * names that must never resolve, and many threads looking up while a file keeps changing.
 */
#include "ui/Resources.h"

#include "foundation/Files.h"
#include "foundation/TemporaryFolder.h"
#include "ui/Color.h"
#include "ui/Image.h"
#include "ui/Outline.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <thread>

namespace ui {
namespace {

namespace fs = std::filesystem;
using foundation::Bundle;

// Reads the file as raw bytes, in binary so nothing is translated, for writing into the test's own
// folder.
std::string contentsOf(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Two pictures of different sizes: 6 x 3 and 108 x 96.
const std::string smallPicture = contentsOf(fs::path(UI_FIXTURES_DIR) / "bundle" / "Assets" / "appIcon.png");
const std::string largePicture = contentsOf(fs::path(SYMBOLS_DIR) / "Assets" / "lungs.fill.png");

// Gives the size in whole points, or "none" for no picture, so results compare as strings; the
// small picture describes as "6 x 3".
std::string describe(const std::shared_ptr<const uikit::UIImage>& picture) {
    if (!picture)
        return "none";
    return std::to_string(static_cast<int>(picture->size().width)) + " x " +
           std::to_string(static_cast<int>(picture->size().height));
}
// A found colour describes itself with its name and value, as in "Blue #0A84FF"; a colour that was
// not found gives "none".
std::string describe(const std::optional<uikit::UIColor>& color) {
    return color ? color->description() : "none";
}

// A bundle folder of the test's own, whose asset files the test writes, rewrites and removes.
// Each test has a resolver of its own, so that its counts start at nothing.
class ResourcesTest : public ::testing::Test {
protected:
    // The folder is made in memory where possible. It is also set as the system symbol folder, so
    // Assets/plus.png answers both `image("plus")` and `systemSymbol("plus")`. The ASSERT ends the
    // test if no folder could be made.
    void SetUp() override {
        auto made = foundation::TemporaryFolder::make("resources-test",
                                                      foundation::TemporaryPlace::memoryWhereAvailable);
        ASSERT_TRUE(std::holds_alternative<foundation::TemporaryFolder>(made));
        folder_.emplace(std::move(std::get<foundation::TemporaryFolder>(made)));
        resources.setSystemSymbolFolder(folder_->path());
    }

    // Writes through `writeFileAtomically`, which reports no error as nullopt; unlike
    // `rewriteInPlace`, this is the "replace" kind of change.
    void write(std::string_view file, std::string_view bytes) {
        ASSERT_EQ(foundation::writeFileAtomically(folder_->path() / "Assets" / file, bytes), std::nullopt);
    }
    void remove(std::string_view file) { fs::remove(folder_->path() / "Assets" / file); }
    // Rewritten where it stands: the same file, and here the same size.
    void rewriteInPlace(std::string_view file, std::string_view bytes) {
        // Truncates and rewrites the same file, so a lookup cannot tell the change from the file
        // itself and must notice the new bytes.
        std::ofstream(folder_->path() / "Assets" / file, std::ios::binary | std::ios::trunc) << bytes;
    }
    // Last changed an hour ago, like the files of an installed program.
    void settle(std::string_view file) {
        const auto path = folder_->path() / "Assets" / file;
        // Moves the modification time back an hour. The file then no longer counts as freshly
        // written, and an unchanged stamp can be taken to mean unchanged bytes.
        fs::last_write_time(path, fs::last_write_time(path) - std::chrono::hours(1));
    }

    Bundle bundle() const { return Bundle(folder_->path()); }

    // A resolver of the test's own, not the shared one; each test's read and decode counts start
    // from zero.
    Resources resources;

private:
    // Optional because the folder only exists once `TemporaryFolder::make` has succeeded in SetUp.
    std::optional<foundation::TemporaryFolder> folder_;
};

TEST_F(ResourcesTest, AnAssetIsReadOnceWhileItsFileIsUnchanged) {
    write("appIcon.png", smallPicture);
    write("Blue.color", "#0A84FF\n");
    write("plus.png", largePicture);
    for (const char* file : {"appIcon.png", "Blue.color", "plus.png"})
        settle(file);
    // Each case is looked up three times, and only one file read may happen across them. This
    // holds for the two missing names as well, so an absence is remembered just as a found asset
    // is.
    const struct {
        const char* what;
        std::function<std::string(Resources&, const Bundle&)> lookup;
        std::string expected;
    } cases[] = {
        {"picture", [](Resources& r, const Bundle& b) { return describe(r.image("appIcon", b)); }, "6 x 3"},
        {"colour", [](Resources& r, const Bundle& b) { return describe(r.color("Blue", b)); },
         "Blue #0A84FF"},
        {"symbol", [](Resources& r, const Bundle&) { return describe(r.systemSymbol("plus")); }, "108 x 96"},
        {"missing picture", [](Resources& r, const Bundle& b) { return describe(r.image("nothing", b)); },
         "none"},
        {"missing colour", [](Resources& r, const Bundle& b) { return describe(r.color("nothing", b)); },
         "none"},
    };
    for (const auto& c : cases) {
        // Reads accumulate over the cases, so each case measures its own difference from this
        // count.
        const auto before = resources.work().fileReads;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(c.lookup(resources, bundle()), c.expected) << c.what;
        EXPECT_EQ(resources.work().fileReads - before, 1u) << c.what;
    }
    // The same picture, not another made from the same bytes: its decoded pixels are kept with it.
    EXPECT_EQ(resources.image("appIcon", bundle()), resources.image("appIcon", bundle()));
    // The symbol and the bundle picture resolve to the same file, and so to one picture object.
    EXPECT_EQ(resources.systemSymbol("plus"), resources.image("plus", bundle()));
}

// A file written a moment ago may change within the same stamp, so it is read again until it
// settles; the same bytes stay the same picture.
TEST_F(ResourcesTest, AFreshFileIsReadAgainAndKeepsItsPicture) {
    // The file is not settled yet, so each lookup reads it again: two lookups make two reads, yet
    // both return the first picture.
    write("appIcon.png", smallPicture);
    const auto first = resources.image("appIcon", bundle());
    EXPECT_EQ(resources.image("appIcon", bundle()), first);
    EXPECT_EQ(resources.work().fileReads, 2u);
    settle("appIcon.png");
    // After settling, this lookup reads once more, making 3, and the next one reads nothing.
    EXPECT_EQ(resources.image("appIcon", bundle()), first);
    EXPECT_EQ(resources.image("appIcon", bundle()), first);
    EXPECT_EQ(resources.work().fileReads, 3u);
}

// Three rounds each ask for a 12 x 6 and a 24 x 12 decoding of the same settled picture.
TEST_F(ResourcesTest, APictureIsDecodedOncePerSize) {
    write("appIcon.png", smallPicture);
    settle("appIcon.png");
    for (int build = 0; build < 3; ++build) {
        const auto picture = resources.image("appIcon", bundle());
        ASSERT_NE(picture, nullptr);
        EXPECT_NE(resources.decodedPicture(picture, 12, 6), nullptr);
        EXPECT_NE(resources.decodedPicture(picture, 24, 12), nullptr);
    }
    // One file read and, in the second count, 2: one per size, however many rounds asked for them.
    EXPECT_EQ(resources.work(), (Resources::Work{1, 2}));
}

TEST_F(ResourcesTest, AChangedFileIsSeenAtTheNextLookup) {
    // Each step changes one file, then both assets are looked up.
    enum class Change { replace, inPlace, remove };
    const struct {
        const char* what;
        Change change;
        const char* file;
        std::string bytes;
        std::string picture;
        std::string colour;
    } steps[] = {
        {"first picture", Change::replace, "appIcon.png", smallPicture, "6 x 3", "none"},
        {"first colour", Change::replace, "Blue.color", "#FF0000", "6 x 3", "Blue #FF0000"},
        {"another picture", Change::replace, "appIcon.png", largePicture, "108 x 96", "Blue #FF0000"},
        {"another colour", Change::replace, "Blue.color", "#00FF0080", "108 x 96", "Blue #00FF0080"},
        {"bytes that are no picture", Change::replace, "appIcon.png", "not a picture", "none",
         "Blue #00FF0080"},
        {"text that is no colour", Change::replace, "Blue.color", "blue", "none", "none"},
        {"a picture again", Change::replace, "appIcon.png", smallPicture, "6 x 3", "none"},
        {"picture removed", Change::remove, "appIcon.png", "", "none", "none"},
        {"colour again", Change::replace, "Blue.color", "#0A84FF", "none", "Blue #0A84FF"},
        {"colour removed", Change::remove, "Blue.color", "", "none", "none"},
        {"colour once more", Change::replace, "Blue.color", "#0A84FF", "none", "Blue #0A84FF"},
        {"same size, same file", Change::inPlace, "Blue.color", "#0A84FE", "none", "Blue #0A84FE"},
        {"picture written in place", Change::inPlace, "appIcon.png", smallPicture, "6 x 3", "Blue #0A84FE"},
        {"picture cut short in place", Change::inPlace, "appIcon.png", "\x89PNG", "none", "Blue #0A84FE"},
    };
    // The files are never settled, so every lookup must reflect the change just made.
    for (const auto& step : steps) {
        switch (step.change) {
        case Change::replace:
            write(step.file, step.bytes);
            break;
        case Change::inPlace:
            rewriteInPlace(step.file, step.bytes);
            break;
        case Change::remove:
            remove(step.file);
            break;
        }
        // Bytes that do not decode, and a removed file, give no picture rather than the one read
        // before.
        EXPECT_EQ(describe(resources.image("appIcon", bundle())), step.picture) << step.what;
        EXPECT_EQ(describe(resources.color("Blue", bundle())), step.colour) << step.what;
    }
}

// Image and Color use `Resources::shared()`, whose count already includes other tests' work, so
// only the difference is checked: one read per file, 2 in all.
TEST_F(ResourcesTest, ViewsBuiltAgainShareWhatWasRead) {
    write("appIcon.png", smallPicture);
    write("Blue.color", "#0A84FF");
    settle("appIcon.png");
    settle("Blue.color");
    const auto before = Resources::shared().work().fileReads;
    const Image first("appIcon", bundle()), second("appIcon", bundle());
    // Both views hold the very same UIImage, not two decoded from the same file.
    EXPECT_EQ(&first.uiImage(), &second.uiImage());
    EXPECT_EQ(Color("Blue", bundle()), Color("Blue", bundle()));
    EXPECT_EQ(Resources::shared().work().fileReads - before, 2u);
}

TEST_F(ResourcesTest, MissingAssetsStayMissing) {
    write("appIcon.png", smallPicture);
    write("Blue.color", "#0A84FF");
    // Names that are absent, or that would reach outside the catalogue, are never found.
    for (const std::string name : {"nothing", "", "../Assets/appIcon", "Assets/appIcon", ".."}) {
        // A view of an asset that was not found names it and says "missing" rather than failing.
        EXPECT_EQ(outline(Image(name, bundle())), "Image(\"" + name + "\", missing)\n") << name;
        const Color color(name, bundle());
        EXPECT_EQ(color.description(), "Color(\"" + name + "\", missing)") << name;
        // A colour that was not found resolves to system blue.
        EXPECT_EQ(color.resolved(), uikit::UIColor::systemBlue()) << name;
        EXPECT_EQ(resources.image(name, bundle()), nullptr) << name;
        EXPECT_EQ(resources.color(name, bundle()), std::nullopt) << name;
    }
    // System symbol names that are empty, start with a dot, escape the folder or contain a
    // separator are all refused.
    for (const char* name : {"", ".hidden", "../Assets/appIcon", "a/b"})
        EXPECT_EQ(resources.systemSymbol(name), nullptr) << name;
    // A fresh resolver with an empty bundle path finds nothing.
    EXPECT_EQ(Resources().image("appIcon", Bundle(fs::path())), nullptr);
}

// Six readers each loop at least 300 times and go on until `stop`, while this thread rewrites the
// unsettled colour file, so lookups keep rereading it.
TEST_F(ResourcesTest, ThreadsLookUpAtOnceWhileAFileChanges) {
    write("appIcon.png", smallPicture);
    write("plus.png", largePicture);
    write("Blue.color", "#FF0000");
    std::atomic<bool> stop{false};
    std::atomic<int> undecoded{0};
    std::vector<std::thread> readers;
    std::vector<std::set<std::string>> colours(6);
    // Pictures are kept by address; these sets compare with the two addresses taken after the
    // threads end.
    std::vector<std::set<const void*>> pictures(colours.size());
    for (std::size_t t = 0; t < colours.size(); ++t) {
        readers.emplace_back([&, t] {
            const Bundle own = bundle();
            for (int i = 0; i < 300 || !stop; ++i) {
                const auto picture = resources.image("appIcon", own);
                pictures[t].insert(picture.get());
                pictures[t].insert(resources.systemSymbol("plus").get());
                // Decoding at 6 x 3 must never fail, even while other threads are rereading files.
                if (!resources.decodedPicture(picture, 6, 3))
                    ++undecoded;
                colours[t].insert(describe(resources.color("Blue", own)));
            }
        });
    }
    for (int i = 0; i < 50; ++i)
        write("Blue.color", i % 2 ? "#FF0000" : "#00FF00");
    stop = true;
    for (auto& reader : readers)
        reader.join();
    // One picture for everyone, and only whole colours: the old one or the new.
    const std::set<const void*> shared{resources.image("appIcon", bundle()).get(),
                                       resources.systemSymbol("plus").get()};
    for (std::size_t t = 0; t < colours.size(); ++t) {
        // Each thread saw exactly the two shared pictures and no others.
        EXPECT_EQ(pictures[t], shared) << t;
        for (const auto& colour : colours[t])
            EXPECT_TRUE(colour == "Blue #FF0000" || colour == "Blue #00FF00") << colour;
    }
    EXPECT_EQ(undecoded, 0);
    EXPECT_EQ(describe(resources.color("Blue", bundle())), "Blue #FF0000");
}

} // namespace
} // namespace ui
