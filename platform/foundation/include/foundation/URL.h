#pragma once

#include <ostream>
#include <string>
#include <utility>

namespace foundation {

// A URL, kept as its percent-encoded text. Made by URLComponents, which checks the form.
class URL {
public:
    const std::string& absoluteString() const { return text_; }

    bool operator==(const URL&) const = default;

private:
    friend class URLComponents;
    explicit URL(std::string text)
        : text_(std::move(text)) {}
    std::string text_;
};

inline std::ostream& operator<<(std::ostream& out, const URL& url) {
    return out << url.absoluteString();
}

} // namespace foundation
