#include "ui/drawing/Resources.h"

#include "foundation/Bundle.h"
#include "uikit/UIGraphics.h"

#include <compare>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace ui::drawing {

namespace {

struct SymbolStore {
    std::mutex mutex;
    std::optional<std::filesystem::path> folder;
    std::map<std::string, std::shared_ptr<const uikit::UIImage>, std::less<>> pictures;
};

SymbolStore& symbolStore() {
    static SymbolStore store;
    return store;
}

// Decoded pixels by picture and size. A picture is known by its address while it lives: the weak
// reference tells a live picture from a later one that happens to reuse the address.
class DecodedPictures {
public:
    std::shared_ptr<const uikit::UIImage> lookup(const std::shared_ptr<const uikit::UIImage>& image,
                                                 std::size_t width, std::size_t height) {
        const Key key{image.get(), width, height};
        {
            std::lock_guard lock(mutex_);
            if (const auto it = entries_.find(key); it != entries_.end() && !it->second.source.expired()) {
                it->second.lastUse = ++clock_;
                return it->second.decoded;
            }
        }
        // Decoding is the slow part, so it runs unlocked; two threads may both decode one
        // picture the first time, and the second result simply replaces the first.
        auto decoded = decode(*image, static_cast<double>(width), static_cast<double>(height));
        if (!decoded)
            return nullptr;
        std::lock_guard lock(mutex_);
        forget([](const Entry& e) { return e.source.expired(); });
        if (const auto it = entries_.find(key); it != entries_.end())
            forget(it);
        const std::size_t bytes = decoded->bitmap()->pixels().size();
        entries_.emplace(key, Entry{image, decoded, bytes, ++clock_});
        bytes_ += bytes;
        while (bytes_ > budget && entries_.size() > 1) {
            auto oldest = entries_.begin();
            for (auto it = entries_.begin(); it != entries_.end(); ++it)
                if (it->second.lastUse < oldest->second.lastUse)
                    oldest = it;
            forget(oldest);
        }
        return decoded;
    }

private:
    // Enough for every picture of a run of widget drawings, little beside one phone photo's pixels.
    static constexpr std::size_t budget = 64 << 20;

    struct Key {
        const uikit::UIImage* image;
        std::size_t width;
        std::size_t height;
        auto operator<=>(const Key&) const = default;
    };
    struct Entry {
        std::weak_ptr<const uikit::UIImage> source;
        std::shared_ptr<const uikit::UIImage> decoded;
        std::size_t bytes;
        std::uint64_t lastUse;
    };
    using Entries = std::map<Key, Entry>;

    static std::shared_ptr<const uikit::UIImage> decode(const uikit::UIImage& image, double width,
                                                        double height) {
        uikit::UIGraphicsBeginImageContextWithOptions({width, height}, false, 1);
        image.draw({{0, 0}, {width, height}});
        auto decoded = uikit::UIGraphicsGetImageFromCurrentImageContext();
        uikit::UIGraphicsEndImageContext();
        return decoded && decoded->bitmap() ? decoded : nullptr;
    }

    void forget(Entries::iterator it) {
        bytes_ -= it->second.bytes;
        entries_.erase(it);
    }
    template <class Predicate> void forget(Predicate predicate) {
        for (auto it = entries_.begin(); it != entries_.end();) {
            auto next = std::next(it);
            if (predicate(it->second))
                forget(it);
            it = next;
        }
    }

    std::mutex mutex_;
    Entries entries_;
    std::size_t bytes_ = 0;
    std::uint64_t clock_ = 0;
};

} // namespace

std::shared_ptr<const uikit::UIImage> systemSymbol(std::string_view name) {
    // Only plain names: a symbol name never reaches outside the folder.
    if (name.empty() || name.find('/') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos || name.front() == '.')
        return nullptr;
    auto& store = symbolStore();
    std::lock_guard lock(store.mutex);
    if (const auto it = store.pictures.find(name); it != store.pictures.end())
        return it->second;
    const std::filesystem::path folder =
        store.folder ? *store.folder
                     : foundation::Bundle::main().resourcePath().parent_path() / "SystemSymbols";
    // The folder is laid out as a bundle whose asset catalogue holds the symbols.
    std::shared_ptr<const uikit::UIImage> picture;
    if (auto bytes = foundation::Bundle(folder).imageAsset(name))
        picture = uikit::UIImage::fromData(std::move(*bytes));
    store.pictures.emplace(std::string(name), picture);
    return picture;
}

void setSystemSymbolFolder(std::filesystem::path folder) {
    auto& store = symbolStore();
    std::lock_guard lock(store.mutex);
    store.folder = std::move(folder);
    store.pictures.clear();
}

std::shared_ptr<const uikit::UIImage> decodedPicture(const std::shared_ptr<const uikit::UIImage>& image,
                                                     double pixelWidth, double pixelHeight) {
    if (!image || image->isEmpty() || !(pixelWidth >= 1 && pixelHeight >= 1))
        return nullptr;
    static DecodedPictures pictures;
    return pictures.lookup(image, static_cast<std::size_t>(pixelWidth),
                           static_cast<std::size_t>(pixelHeight));
}

} // namespace ui::drawing
