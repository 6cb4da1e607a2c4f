#pragma once

#include "foundation/Files.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

// A colour of the asset catalogue: sRGB components from 0 to 1.
struct ColorAsset {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;
    bool operator==(const ColorAsset&) const = default;
};

// A program's resources: one folder, laid out as
//     <language>.lproj/<table>.strings   string tables, a folder per language
//     Assets/<name>.color                a named colour: one line "#RRGGBB" or "#RRGGBBAA"
//     Assets/<name>.png                  a named picture
//     <name>.<extension>                 any other resource (".watchface" files)
// The main bundle of a program is the folder "<program>.resources" next to its executable; the
// build copies each extension's folder there. Lookups never fail: a missing table or key gives
// the development text, a missing colour or picture gives nothing. A bundle is a cheap handle:
// copies share what has been read, and it may be used from any thread.
class Bundle {
public:
    // The language whose texts the code itself is written in.
    static constexpr std::string_view developmentLocalization = "en";
    static constexpr std::string_view defaultTable = "Localizable";

    // The bundle of that folder; an empty path is no folder at all (never the working one).
    explicit Bundle(std::filesystem::path resourcePath);

    // The bundle of the running program (no folder when the program's file cannot be found),
    // or the one set with setMain.
    static Bundle main();
    // Points main() at another folder (a test's own fixture); nothing goes back to the folder
    // next to the program.
    static void setMain(Bundle bundle);
    // Bundle(for:): every class of ours is linked into the program, so its bundle is main().
    template <class T> static Bundle forClass() { return main(); }

    const std::filesystem::path& resourcePath() const;

    // localizedString(forKey:value:table:): the text of key in table (default "Localizable") of
    // the localization that best fits the user's preferred languages. When that table or key is
    // missing: value, or the key itself when value is absent or empty.
    std::string localizedString(std::string_view key, std::optional<std::string_view> value = std::nullopt,
                                std::optional<std::string_view> table = std::nullopt) const;

    // The languages the bundle has tables for ("de", "en"), sorted.
    std::vector<std::string> localizations() const;
    // The one chosen for the user's preferred languages: the first preferred language the
    // bundle has (exactly, else by its language part alone), else the development
    // localization when present.
    std::optional<std::string> preferredLocalization() const;

    // url(forResource:withExtension:): the file "<forResource>.<withExtension>" at the top of
    // the folder, when it exists. A name holding "/" or naming a parent is never looked up.
    std::optional<std::filesystem::path> url(std::string_view forResource,
                                             std::optional<std::string_view> withExtension) const;

    // The asset catalogue: a named colour (nothing when missing or not a colour value), and the
    // bytes of a named picture (nothing when missing; decoding is the image layer's).
    std::optional<ColorAsset> colorAsset(std::string_view name) const;
    std::optional<std::vector<std::uint8_t>> imageAsset(std::string_view name) const;

    enum class Asset { color, image };
    // The version of the file a named asset is read from (the empty stamp when there is none,
    // or for a name that is never looked up), for a caller that keeps what it read.
    FileStamp assetStamp(std::string_view name, Asset kind) const;

private:
    std::optional<std::filesystem::path> assetFile(std::string_view name, Asset kind) const;

    struct Storage;
    std::shared_ptr<Storage> storage_;
};

} // namespace foundation
