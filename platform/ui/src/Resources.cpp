#include "ui/Resources.h"

#include "foundation/Files.h"
#include "uikit/UIGraphics.h"

#include <atomic>
#include <compare>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

namespace ui {

namespace {

using foundation::Bundle;

// What the asset files of bundles held, by folder and name, kept while each file's stamp stays
// the same. Every entry has a lock of its own: threads asking for one file together read it
// once, while lookups of other files go on.
template <class Value> class AssetFiles {
public:
    // read(previous, contents) reads the file and makes its value; it may hand back previous
    // when the bytes are those it read before (contents tells them apart).
    template <class Read>
    Value lookup(const Bundle& bundle, std::string_view name, Bundle::Asset kind, Read&& read) {
        // Stamped before reading: a file changed while it is read is read again next time.
        const auto stamp = bundle.assetStamp(name, kind);
        const auto entry = entryFor(bundle.resourcePath(), name);
        std::lock_guard lock(entry->mutex);
        if (!entry->read || entry->stamp != stamp || entry->unsettled) {
            entry->value = read(std::as_const(entry->value), entry->contents);
            entry->stamp = stamp;
            entry->unsettled = foundation::mayChangeUnseen(stamp);
            entry->read = true;
        }
        return entry->value;
    }

private:
    struct Entry {
        std::mutex mutex;
        bool read = false;
        foundation::FileStamp stamp;
        // Written so recently that a change may not show in the stamp: read at every lookup.
        bool unsettled = false;
        std::size_t contents = 0;
        Value value{};
    };

    std::shared_ptr<Entry> entryFor(const std::filesystem::path& folder, std::string_view name) {
        // A path never holds a zero byte, so the key names one folder and one name.
        std::string key = folder.native();
        key += '\0';
        key += name;
        std::lock_guard lock(mutex_);
        auto& entry = entries_[std::move(key)];
        if (!entry)
            entry = std::make_shared<Entry>();
        return entry;
    }

    std::mutex mutex_;
    std::unordered_map<std::string, std::shared_ptr<Entry>> entries_;
};

// Decoded pixels by picture and size. A picture is known by its address while it lives: the weak
// reference tells a live picture from a later one that happens to reuse the address.
class DecodedPictures {
public:
    explicit DecodedPictures(std::atomic<std::uint64_t>& decodes)
        : decodes_(decodes) {}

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

    std::shared_ptr<const uikit::UIImage> decode(const uikit::UIImage& image, double width, double height) {
        ++decodes_;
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

    std::atomic<std::uint64_t>& decodes_;
    std::mutex mutex_;
    Entries entries_;
    std::size_t bytes_ = 0;
    std::uint64_t clock_ = 0;
};

// Only plain names: a symbol name never reaches outside its folder.
bool isSymbolName(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos && name.front() != '.';
}

} // namespace

struct Resources::State {
    std::atomic<std::uint64_t> fileReads{0};
    std::atomic<std::uint64_t> decodes{0};
    AssetFiles<std::shared_ptr<const uikit::UIImage>> pictures;
    AssetFiles<std::optional<uikit::UIColor>> colors;
    DecodedPictures decoded{decodes};

    std::mutex symbolMutex;
    std::optional<Bundle> symbolFolder;

    // The folder is laid out as a bundle whose asset catalogue holds the symbols.
    Bundle symbols() {
        std::lock_guard lock(symbolMutex);
        if (symbolFolder)
            return *symbolFolder;
        return Bundle(Bundle::main().resourcePath().parent_path() / "SystemSymbols");
    }
};

Resources& Resources::shared() {
    static auto& resources = *new Resources; // never destroyed: views may be drawn at exit
    return resources;
}

Resources::Resources()
    : state_(std::make_unique<State>()) {}

Resources::~Resources() = default;

std::shared_ptr<const uikit::UIImage> Resources::image(std::string_view name, const Bundle& bundle) {
    using Picture = std::shared_ptr<const uikit::UIImage>;
    return state_->pictures.lookup(
        bundle, name, Bundle::Asset::image, [&](const Picture& previous, std::size_t& contents) -> Picture {
            ++state_->fileReads;
            auto bytes = bundle.imageAsset(name);
            const std::size_t read = bytes ? std::hash<std::string_view>{}(std::string_view(
                                                 reinterpret_cast<const char*>(bytes->data()), bytes->size()))
                                           : 0;
            // The same bytes read again stay the same picture, with its decoded pixels.
            if (previous && read == contents)
                return previous;
            contents = read;
            return bytes ? uikit::UIImage::fromData(std::move(*bytes)) : nullptr;
        });
}

std::optional<uikit::UIColor> Resources::color(std::string_view name, const Bundle& bundle) {
    return state_->colors.lookup(bundle, name, Bundle::Asset::color, [&](const auto&, std::size_t&) {
        ++state_->fileReads;
        return uikit::UIColor::named(name, bundle);
    });
}

std::shared_ptr<const uikit::UIImage> Resources::systemSymbol(std::string_view name) {
    if (!isSymbolName(name))
        return nullptr;
    return image(name, state_->symbols());
}

void Resources::setSystemSymbolFolder(std::filesystem::path folder) {
    std::lock_guard lock(state_->symbolMutex);
    state_->symbolFolder.emplace(std::move(folder));
}

std::shared_ptr<const uikit::UIImage>
Resources::decodedPicture(const std::shared_ptr<const uikit::UIImage>& image, double pixelWidth,
                          double pixelHeight) {
    if (!image || image->isEmpty() || !(pixelWidth >= 1 && pixelHeight >= 1))
        return nullptr;
    return state_->decoded.lookup(image, static_cast<std::size_t>(pixelWidth),
                                  static_cast<std::size_t>(pixelHeight));
}

Resources::Work Resources::work() const {
    return {state_->fileReads.load(), state_->decodes.load()};
}

} // namespace ui
