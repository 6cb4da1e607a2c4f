/*
 * Tests resource lookup in a bundle folder: localized strings picked by preferred language with
 * fallback to the development text, the list of localizations and the one chosen, resources by
 * name and extension, colour and image assets, and refusal of names that would leave the folder.
 * Each case sets the process-wide language list through ScopedLanguages and holds it for the
 * length of its lookups. Other tests cover an odd file in a resource's place, which must answer as
 * missing with a single console warning, and the main bundle and its replacement. They also cover
 * copies used from several threads, doubled percent signs in stringWithFormat, and how
 * preferredLanguages turns environment variables into tags, with ScopedEnvironment putting each
 * variable back afterwards.
 */
#include "foundation/Bundle.h"
#include "foundation/Console.h"
#include "foundation/Files.h"
#include "foundation/PreferredLanguages.h"
#include "foundation/StringFormat.h"
#include "foundation/testing/ScopedDataDirectory.h"
#include "foundation/testing/StrangeFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <thread>

namespace foundation {
namespace {

// Root of the bundle fixture that most tests below read. Its localizations are de, en and fr, and
// it holds Face.watchface and an Assets folder. Nothing in this file writes to it.
const std::filesystem::path fixture = std::filesystem::path(FOUNDATION_FIXTURES_DIR) / "bundle";

// Sets the preferred languages for one test, then hands the choice back to the environment.
class ScopedLanguages {
public:
    // The list is moved into the process-wide setting as it is. An empty list is still a set list,
    // so a case with no languages gets the development localization rather than the environment's.
    explicit ScopedLanguages(std::vector<std::string> languages) {
        setPreferredLanguages(std::move(languages));
    }
    // Goes back to nullopt, which means the environment, not to whatever list was set before.
    // Nesting two of these therefore does not restore the outer one.
    ~ScopedLanguages() { setPreferredLanguages(std::nullopt); }
    // Not copyable, so the reset in the destructor runs once per set list.
    ScopedLanguages(const ScopedLanguages&) = delete;
    ScopedLanguages& operator=(const ScopedLanguages&) = delete;
};

// One localizedString call and its answer. value is the development text passed in, where nullopt
// or "" means none was given. table is the table name, where nullopt means the default table.
// expected is the exact string returned.
struct LookupCase {
    std::vector<std::string> languages;
    std::string key;
    std::optional<std::string> value;
    std::optional<std::string> table;
    std::string expected;
};

// The cases trace the fallback order. The first preferred language with a usable table wins, and
// "de-AT" reaches "de" by its base language. A folder without the table, a table without the key,
// or a table that does not parse gives the development text, and with no development text the key
// itself is returned, also for "".
TEST(Bundle, LocalizedStringTakesTheBestLanguageAndFallsBackToTheDevelopmentText) {
    const Bundle bundle(fixture);
    const std::vector<LookupCase> cases = {
        {{"de"}, "commonNoData", "No data", std::nullopt, "Keine Daten"},
        {{"de-AT"}, "commonNoData", "No data", std::nullopt, "Keine Daten"},
        {{"it", "de"}, "commonNoData", "No data", std::nullopt, "Keine Daten"},
        // French has a folder but no "Localizable" table.
        {{"fr"}, "commonNoData", "No data", std::nullopt, "No data"},
        {{"fr"},
         "commonNoData",
         "No data",
         "Other",
         "Pas de donn\xC3\xA9"
         "es"},
        // No table of the language: the development localization.
        {{"it"}, "appPlaceholder", std::nullopt, std::nullopt, "Sarventa app"},
        {{}, "commonNoData", std::nullopt, std::nullopt, "No data"},
        // The German table lacks the key.
        {{"de"}, "appPlaceholder", "Sarventa app", std::nullopt, "Sarventa app"},
        {{"de"}, "missingKey", std::nullopt, std::nullopt, "missingKey"},
        {{"de"}, "missingKey", "", std::nullopt, "missingKey"},
        {{"de"}, "commonSPO2", "SpO2", std::nullopt, "SpO\xE2\x82\x82"},
        {{"de"}, "emoji", std::nullopt, std::nullopt, "\xF0\x9F\x98\x80"},
        {{"de"}, "escapes", std::nullopt, std::nullopt, "Er sagte \"Hallo\"\tund\ngeht \\ weg"},
        // The table's text as written; formatting is the caller's step.
        {{"de"}, "percent", std::nullopt, std::nullopt, "100 %% sicher"},
        // A table that does not parse is not used.
        {{"de"}, "unterminated", "dev", "Broken", "dev"},
        // A table name may not leave the language folder.
        {{"de"}, "commonNoData", "No data", "../en.lproj/Localizable", "No data"},
        {{"../../de"}, "commonNoData", "No data", std::nullopt, "No data"},
    };
    // The ScopedLanguages lives inside the loop body, so each case's languages are cleared before
    // the next case sets its own.
    for (const auto& c : cases) {
        ScopedLanguages languages(c.languages);
        // The failure message names the key, the first language and the table, since the cases
        // alone would not tell which one failed.
        EXPECT_EQ(bundle.localizedString(c.key, c.value, c.table), c.expected)
            << c.key << " in " << (c.languages.empty() ? "" : c.languages.front()) << " table "
            << c.table.value_or("-");
    }
}

// A folder that does not exist is accepted at construction, and every kind of lookup then answers
// as missing, not with an error.
TEST(Bundle, AFolderWithoutResourcesGivesDevelopmentTextsAndNothingElse) {
    const Bundle bundle(fixture / "no-such-folder");
    ScopedLanguages languages({"de"});
    EXPECT_EQ(bundle.localizedString("commonNoData", "No data"), "No data");
    EXPECT_EQ(bundle.localizations(), std::vector<std::string>{});
    EXPECT_EQ(bundle.preferredLocalization(), std::nullopt);
    EXPECT_EQ(bundle.colorAsset("Blue"), std::nullopt);
    EXPECT_EQ(bundle.imageAsset("plus"), std::nullopt);
    EXPECT_EQ(bundle.url("Face", "watchface"), std::nullopt);
}

// The working directory is moved into the fixture, so an empty path resolved against it would find
// the German table and the assets. Every expectation here is EXPECT, not ASSERT, so the restore at
// the end is reached even when one fails.
TEST(Bundle, AnEmptyPathIsNoFolderNotTheWorkingOne) {
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(fixture);
    const Bundle bundle{std::filesystem::path()};
    ScopedLanguages languages({"de"});
    EXPECT_EQ(bundle.localizedString("commonNoData", "No data"), "No data");
    EXPECT_EQ(bundle.colorAsset("Blue"), std::nullopt);
    EXPECT_EQ(bundle.imageAsset("plus"), std::nullopt);
    EXPECT_EQ(bundle.url("Face", "watchface"), std::nullopt);
    std::filesystem::current_path(previous);
}

// The localizations come back in name order. With "fr-CA" ahead of "de", "fr" is chosen because
// the region is dropped and the first preference wins. "es" alone, or no preference at all, gives
// "en".
TEST(Bundle, LocalizationsAndTheOneChosen) {
    const Bundle bundle(fixture);
    EXPECT_EQ(bundle.localizations(), (std::vector<std::string>{"de", "en", "fr"}));
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"fr-CA", "de"}, "fr"}, {{"es", "de-CH"}, "de"}, {{"es"}, "en"}, {{}, "en"}};
    for (const auto& [preferred, chosen] : cases) {
        ScopedLanguages languages(preferred);
        EXPECT_EQ(bundle.preferredLocalization(), chosen);
    }
}

// The name and extension are joined with a dot, and a nullopt extension means the name is the
// whole file name, so "Face" alone is not found. Every name or extension with a path part is
// refused, even "../bundle/Face", which would lead back to the same file.
TEST(Bundle, UrlFindsResourcesByNameAndExtensionInsideTheFolderOnly) {
    const Bundle bundle(fixture);
    struct Case {
        std::string name;
        std::optional<std::string> extension;
        bool found;
    };
    const std::vector<Case> cases = {
        {"Face", "watchface", true},   {"Face.watchface", std::nullopt, true},
        {"Face", std::nullopt, false}, {"Missing", "watchface", false},
        {"", "watchface", false},      {"../bundle/Face", "watchface", false},
        {"..", std::nullopt, false},   {"Face", "watchface/..", false},
    };
    for (const auto& c : cases) {
        const auto url = bundle.url(c.name, c.extension);
        EXPECT_EQ(url.has_value(), c.found) << c.name;
        if (url) {
            // Every case that is found must point at the one file, whichever way its name was
            // given.
            EXPECT_EQ(*url, fixture / "Face.watchface");
        }
    }
}

// Colour components are fractions of 255, so the blue expected here is 10/255, 132/255 and 1, with
// alpha 1. The translucent red has alpha 128/255. A malformed colour, a missing one, a path, an
// empty name and an image name all give nullopt.
TEST(Bundle, ColorAssetsAreHexValuesAndAnythingElseIsNoColour) {
    const Bundle bundle(fixture);
    EXPECT_EQ(bundle.colorAsset("Blue"), (ColorAsset{10 / 255.0, 132 / 255.0, 1, 1}));
    EXPECT_EQ(bundle.colorAsset("Translucent"), (ColorAsset{1, 0, 0, 128 / 255.0}));
    for (const char* name : {"Bad", "Missing", "../Assets/Blue", "", "plus"})
        EXPECT_EQ(bundle.colorAsset(name), std::nullopt) << name;
}

// The image asset is the file's bytes unchanged, so its length must equal the file's size on disk.
// A colour's name and a path give nullopt.
TEST(Bundle, ImageAssetsAreTheBytesOfTheirPicture) {
    const Bundle bundle(fixture);
    const auto plus = bundle.imageAsset("plus");
    ASSERT_TRUE(plus);
    EXPECT_EQ(plus->size(), std::filesystem::file_size(fixture / "Assets" / "plus.png"));
    EXPECT_EQ(bundle.imageAsset("Blue"), std::nullopt);
    EXPECT_EQ(bundle.imageAsset("../Assets/plus"), std::nullopt);
}

// A pipe, a device, a folder or an oversized file in a resource's place is not used: the lookup
// answers as for a missing resource, at once, with a warning naming the file.
TEST(Bundle, AResourceThatIsNotARegularFileOfItsSizeIsNotUsed) {
    // A fresh data directory serves as the bundle root, so the strange files placed below never
    // touch the shared fixture.
    const testing::ScopedDataDirectory folder;
    const auto root = folder.path();
    // One resource reader: the file its lookup opens, the size limit that file is held to, and a
    // call that runs the lookup and reports whether it answered as for a missing resource.
    struct Reader {
        std::filesystem::path file;
        std::size_t limit;
        std::function<bool(const Bundle&)> answersAsMissing;
    };
    const std::vector<Reader> readers = {
        {root / "en.lproj" / "Localizable.strings", fileLimits::textResource,
         [](const Bundle& b) { return b.localizedString("Key", "Fallback") == "Fallback"; }},
        {root / "Assets" / "Blue.color", fileLimits::textResource,
         [](const Bundle& b) { return b.colorAsset("Blue") == std::nullopt; }},
        {root / "Assets" / "plus.png", fileLimits::picture,
         [](const Bundle& b) { return b.imageAsset("plus") == std::nullopt; }},
    };
    // English is set so the string lookup reads en.lproj/Localizable.strings, the file placed for
    // the first reader.
    const ScopedLanguages english({"en"});
    for (const auto& reader : readers) {
        for (const auto& strange : testing::strangeFiles()) {
            // Builds the named kind of strange file at the reader's path, sized against its limit.
            // A new Bundle follows each placement, so every round's lookup starts from the file
            // just placed.
            strange.place(reader.file, reader.limit);
            const Bundle bundle(root);
            bool missing = false;
            std::vector<std::string> warnings;
            {
                // The capture has its own scope, so it ends before the expected warning is
                // compared, and only the lines printed during this one lookup are counted.
                ScopedConsoleCapture capture;
                // Fails the expectation if the lookup blocks on the file, as opening a named pipe
                // with no writer would.
                EXPECT_TRUE(testing::finishesWithoutWaiting([&] { missing = reader.answersAsMissing(bundle); },
                                                            reader.file))
                    << reader.file << ", " << strange.name << " was waited on";
                warnings = capture.lines();
            }
            EXPECT_TRUE(missing) << reader.file << ", " << strange.name;
            // The warning is exactly one line naming the file, the reason the strange file gives
            // for this limit, and "not used".
            EXPECT_EQ(warnings, std::vector<std::string>{"warning: resource " + reader.file.string() + ": " +
                                                          strange.reason(reader.limit) + "; not used"})
                << strange.name;
        }
        // The reader's file is removed before the next reader, so its strange copy does not remain
        // in the bundle for later rounds.
        std::filesystem::remove_all(reader.file);
    }
}

// The main bundle is the folder named after the running program with ".resources" added, and the
// program's path is read through /proc/self/exe. setMain replaces it until it is set back, and
// forClass for a type of this program returns that replacement.
TEST(Bundle, MainIsTheFolderNextToTheProgramUntilATestPointsItElsewhere) {
    const auto program = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(Bundle::main().resourcePath(), program.string() + ".resources");

    // A copy of the main bundle is kept first, so the program's own bundle can be put back at the
    // end.
    const Bundle previous = Bundle::main();
    Bundle::setMain(Bundle(fixture));
    ScopedLanguages languages({"de"});
    EXPECT_EQ(Bundle::main().localizedString("commonNoData", "No data"), "Keine Daten");
    EXPECT_EQ(Bundle::forClass<LookupCase>().resourcePath(), fixture);
    Bundle::setMain(previous);
}

// Each thread captures its own copy, and the threads only read. Each thread writes only its own
// slot of seen, so the vector needs no lock. The loop ends at i = 49, and 49 % 2 is 1, so each
// thread's last answer is the German "commonNoData".
TEST(Bundle, CopiesShareOneTableAcrossThreads) {
    const Bundle bundle(fixture);
    ScopedLanguages languages({"de"});
    std::vector<std::thread> threads;
    std::vector<std::string> seen(4);
    for (std::size_t t = 0; t < seen.size(); ++t)
        threads.emplace_back([copy = bundle, &seen, t] {
            for (int i = 0; i < 50; ++i)
                seen[t] = copy.localizedString(i % 2 ? "commonNoData" : "percent", "No data");
        });
    for (auto& thread : threads)
        thread.join();
    for (const auto& text : seen)
        EXPECT_EQ(text, "Keine Daten");
}

// With no arguments, "%%" pairs are read left to right and each becomes one "%". So "%%%%" gives
// "%%", and "%%%" gives "%" plus the lone "%" kept as it is. Other specifiers such as %@ and %d
// pass through unchanged.
TEST(StringFormat, ADoubledPercentSignBecomesOne) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"100 %% sicher", "100 % sicher"}, {"%%%%", "%%"}, {"%%%", "%%"},
        {"%@ and %d", "%@ and %d"},        {"%", "%"},     {"", ""},
    };
    for (const auto& [format, expected] : cases)
        EXPECT_EQ(stringWithFormat(format), expected) << format;
}

// Sets environment variables for one test and puts the old values back.
class ScopedEnvironment {
public:
    // Each old value is read before the new one is set, and an absent variable is saved as
    // nullopt, so the destructor can tell "unset" from "set to empty".
    explicit ScopedEnvironment(std::vector<std::pair<std::string, std::optional<std::string>>> values) {
        for (const auto& [name, value] : values) {
            const char* old = std::getenv(name.c_str());
            saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            set(name, value);
        }
    }
    ~ScopedEnvironment() {
        for (const auto& [name, value] : saved_)
            set(name, value);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    // nullopt removes the variable, while an empty string keeps it set to ''. Some cases below
    // depend on that difference. The 1 tells setenv to overwrite.
    static void set(const std::string& name, const std::optional<std::string>& value) {
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
    // Each name with the value it had before this object changed it, in the order the constructor
    // set them.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// LANGUAGE is read first as a colon list, then LC_ALL, LC_MESSAGES and LANG, taking the first that
// is set and not empty. Underscores become hyphens, and text after "." or "@" is dropped. "C" or
// "POSIX" gives no languages, and does not fall through to LANG. In the last case the "../../etc"
// entry yields nothing, and "de/x" comes back as "dex".
TEST(PreferredLanguages, ComeFromTheEnvironmentAsLanguageTags) {
    using Env = std::optional<std::string>;
    struct Case {
        Env language, all, messages, lang;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"de_DE:en", std::nullopt, std::nullopt, "fr_FR.UTF-8", {"de-DE", "en"}},
        {"", std::nullopt, std::nullopt, "de_AT.UTF-8@euro", {"de-AT"}},
        {std::nullopt, "C", std::nullopt, "de_DE.UTF-8", {}},
        {std::nullopt, std::nullopt, "pt_BR.UTF-8", "de", {"pt-BR"}},
        {std::nullopt, std::nullopt, std::nullopt, "POSIX", {}},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt, {}},
        {"../../etc:de/x", std::nullopt, std::nullopt, std::nullopt, {"dex"}},
    };
    for (const auto& c : cases) {
        ScopedEnvironment environment(
            {{"LANGUAGE", c.language}, {"LC_ALL", c.all}, {"LC_MESSAGES", c.messages}, {"LANG", c.lang}});
        EXPECT_EQ(preferredLanguages(), c.expected)
            << c.language.value_or("-") << " " << c.lang.value_or("-");
    }
}

// A set list overrides even LANGUAGE, and is turned into tags the same way, so de_CH becomes
// de-CH. Passing nullopt hands the choice back to the environment.
TEST(PreferredLanguages, ASetListWinsOverTheEnvironmentUntilCleared) {
    ScopedEnvironment environment({{"LANGUAGE", std::optional<std::string>("fr")}});
    setPreferredLanguages(std::vector<std::string>{"de_CH", "en"});
    EXPECT_EQ(preferredLanguages(), (std::vector<std::string>{"de-CH", "en"}));
    setPreferredLanguages(std::nullopt);
    EXPECT_EQ(preferredLanguages(), std::vector<std::string>{"fr"});
}

} // namespace
} // namespace foundation
