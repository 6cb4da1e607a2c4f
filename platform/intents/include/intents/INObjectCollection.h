#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace intents {

template <class T> struct INObjectSection {
    std::optional<std::string> title;
    std::vector<std::shared_ptr<T>> items;
};

// The options offered for a parameter, in sections; made from a plain list it has one section
// without a title.
template <class T> class INObjectCollection {
public:
    explicit INObjectCollection(std::vector<std::shared_ptr<T>> items)
        : sections_{INObjectSection<T>{std::nullopt, std::move(items)}} {}
    explicit INObjectCollection(std::vector<INObjectSection<T>> sections)
        : sections_(std::move(sections)) {}

    const std::vector<INObjectSection<T>>& sections() const { return sections_; }

    // Every item of every section, in order.
    std::vector<std::shared_ptr<T>> allItems() const {
        std::vector<std::shared_ptr<T>> items;
        for (const auto& section : sections_)
            items.insert(items.end(), section.items.begin(), section.items.end());
        return items;
    }

private:
    std::vector<INObjectSection<T>> sections_;
};

} // namespace intents
