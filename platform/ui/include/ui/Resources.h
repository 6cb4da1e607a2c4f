#pragma once

#include "foundation/Bundle.h"
#include "uikit/UIColor.h"
#include "uikit/UIImage.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

namespace ui {

// Where views and their drawings find what they name: asset pictures and colours by bundle and
// name, system symbols, and pictures decoded at the pixels they are drawn at. A file is read
// once and kept while it stays the same file: every lookup compares the file's stamp, which
// costs a small part of a read, so an asset rewritten on disk is seen at the next lookup. A
// missing asset is remembered as missing the same way. Safe to use from several threads at once.
class Resources {
public:
    // The resolver the views and the drawing use.
    static Resources& shared();

    Resources();
    ~Resources();
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    // The picture of the bundle's asset catalogue; null when the catalogue has none or its bytes
    // are not a picture. The same picture while the file is unchanged.
    std::shared_ptr<const uikit::UIImage> image(std::string_view name, const foundation::Bundle& bundle);
    // The colour of the bundle's asset catalogue, named after the asset; nothing when the
    // catalogue has none.
    std::optional<uikit::UIColor> color(std::string_view name, const foundation::Bundle& bundle);

    // System symbols are small pictures of our own, kept as the asset catalogue of the folder
    // "SystemSymbols" next to the program ("Assets/<name>.png"). Null for a name that has none,
    // or that is not a plain file name.
    std::shared_ptr<const uikit::UIImage> systemSymbol(std::string_view name);
    // Points the symbol lookups at another folder (a test's own).
    void setSystemSymbolFolder(std::filesystem::path folder);

    // The image's pixels for a rectangle of that many device pixels, or null. A picture drawn
    // again at the same size is not decoded again: the pixels are kept (within a memory budget,
    // the least recently drawn let go of first) for as long as the image lives.
    std::shared_ptr<const uikit::UIImage> decodedPicture(const std::shared_ptr<const uikit::UIImage>& image,
                                                         double pixelWidth, double pixelHeight);

    // The work done so far: asset files read, and pictures decoded to pixels.
    struct Work {
        std::uint64_t fileReads = 0;
        std::uint64_t decodes = 0;
        bool operator==(const Work&) const = default;
    };
    Work work() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace ui
