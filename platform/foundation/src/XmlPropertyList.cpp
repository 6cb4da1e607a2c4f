#include "XmlPropertyList.h"

#include "foundation/ISO8601.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace foundation::xmlplist {

namespace {

// Deeper trees are refused rather than risking the stack on hostile input.
constexpr std::size_t maximumDepth = 512;
constexpr std::size_t npos = std::string_view::npos;

constexpr const char* nestedTooDeeply = "property list nested too deeply";
constexpr const char* notADate =
    "property list holds a date that is not of the form 2026-12-16T09:30:00Z in the years 1 to 9999";

// The elements that nest; the reader matches each closing tag with the last one still open.
constexpr std::array<std::string_view, 3> nestingElements = {"plist", "array", "dict"};
constexpr std::uint8_t plistElement = 0;
// The elements whose content the reader takes as text, up to their closing tag.
constexpr std::array<std::string_view, 8> textElements = {"key",  "string", "integer", "real",
                                                          "date", "data",   "true",    "false"};

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// One pass over the text that stops where libplist's reader would refuse it. Where the reader
// passes over a stretch (a comment, a processing instruction, a document type with its internal
// subset, a double-quoted attribute value, a CDATA section inside a text), so does the walk: a
// closing tag in there closes nothing.
class Walk {
public:
    explicit Walk(std::string_view text)
        : text_(text) {}

    std::optional<std::string> run() {
        while (true) {
            while (at_ < text_.size() && isSpace(text_[at_]))
                ++at_;
            if (at_ == text_.size())
                break;
            if (text_[at_] != '<' || ++at_ == text_.size())
                return notAPropertyList;
            if (text_[at_] == '?' || text_[at_] == '!') {
                const std::size_t end =
                    text_[at_] == '?' ? after("?>", at_, Quotes::skipped) : declarationEnd();
                if (end == npos)
                    return notAPropertyList;
                at_ = end;
                continue;
            }
            if (auto problem = element())
                return problem;
            if (finished_)
                return std::nullopt;
        }
        if (!open_.empty())
            return notAPropertyList;
        return std::nullopt;
    }

private:
    enum class Quotes { skipped, plain };

    // Where a double-quoted stretch starting at at ends (its closing quote), or npos.
    std::size_t quoteEnd(std::size_t at) const { return text_.find('"', at + 1); }

    // Just past the next marker at or after from, or npos.
    std::size_t after(std::string_view marker, std::size_t from, Quotes quotes) const {
        if (quotes == Quotes::plain) {
            const std::size_t at = text_.find(marker, from);
            return at == npos ? npos : at + marker.size();
        }
        const char stops[] = {'"', marker.front()};
        for (std::size_t p = text_.find_first_of(std::string_view(stops, 2), from); p != npos;
             p = text_.find_first_of(std::string_view(stops, 2), p + 1)) {
            if (text_.substr(p).starts_with(marker))
                return p + marker.size();
            if (text_[p] == '"' && (p = quoteEnd(p)) == npos)
                return npos;
        }
        return npos;
    }

    // Where one of chars (a few, never a quote) next stands at or after from, or npos.
    std::size_t findAny(std::string_view chars, std::size_t from, Quotes quotes) const {
        if (quotes == Quotes::plain)
            return text_.find_first_of(chars, from);
        std::array<char, 8> stops{'"'};
        const std::size_t count = std::min(chars.size(), stops.size() - 1);
        std::copy_n(chars.begin(), count, stops.begin() + 1);
        const std::string_view stopsView(stops.data(), count + 1);
        for (std::size_t p = text_.find_first_of(stopsView, from); p != npos;
             p = text_.find_first_of(stopsView, p + 1)) {
            if (text_[p] != '"')
                return p;
            if ((p = quoteEnd(p)) == npos)
                return npos;
        }
        return npos;
    }

    // Just past a comment or document type whose "!" is at at_, or npos.
    std::size_t declarationEnd() const {
        const std::string_view rest = text_.substr(at_);
        if (rest.size() > 3 && rest.starts_with("!--")) {
            const std::size_t close = text_.find("-->", at_ + 3);
            return close == npos ? npos : close + 3;
        }
        if (rest.size() > 8 && rest.starts_with("!DOCTYPE")) {
            for (std::size_t p = at_ + 8;;) {
                p = findAny(" \t\r\n[>", p, Quotes::skipped);
                if (p == npos)
                    return npos;
                if (text_[p] == '>')
                    return p + 1;
                if (text_[p] == '[') // an internal subset, up to "]>"
                    return after("]>", p, Quotes::skipped);
                while (p < text_.size() && isSpace(text_[p]))
                    ++p;
            }
        }
        return npos;
    }

    // The tag whose name starts at at_, and the text it holds.
    std::optional<std::string> element() {
        const std::size_t nameStart = at_;
        std::size_t end = findAny(" \r\n\t<>", at_, Quotes::plain);
        if (end == npos)
            return notAPropertyList;
        std::string_view name = text_.substr(nameStart, end - nameStart);
        if (text_[end] != '>')
            end = findAny("<>", end, Quotes::skipped);
        if (end == npos || text_[end] != '>')
            return notAPropertyList;
        const bool empty = text_[end - 1] == '/';
        if (empty)
            name = name.substr(0, std::min(name.size(), end - nameStart - 1));
        at_ = end + 1;

        if (name.starts_with('/')) {
            if (open_.empty() || nestingElements[open_.back()] != name.substr(1))
                return notAPropertyList;
            if (open_.back() != plistElement)
                --depth_;
            finished_ = open_.size() == rootLevel_; // the reader stops once the root is closed
            open_.pop_back();
            return std::nullopt;
        }
        const auto nesting = std::find(nestingElements.begin(), nestingElements.end(), name);
        if (nesting != nestingElements.end()) {
            const auto kind = static_cast<std::uint8_t>(nesting - nestingElements.begin());
            if (kind == plistElement) {
                if (open_.empty() && root_) {
                    finished_ = true; // the reader stops at a second document
                    return std::nullopt;
                }
                open_.push_back(kind);
                return std::nullopt;
            }
            if (!root_ && !empty)
                rootLevel_ = open_.size() + 1;
            root_ = true;
            if (!empty) {
                open_.push_back(kind);
                if (++depth_ > maximumDepth)
                    return nestedTooDeeply;
            }
            return std::nullopt;
        }
        if (std::find(textElements.begin(), textElements.end(), name) == textElements.end())
            return notAPropertyList;
        std::string date;
        const bool isDate = name == "date";
        if (!empty && !readText(name, isDate ? &date : nullptr))
            return notAPropertyList;
        // The reader takes a date's text loosely: a year past 9999 loses its last digit, and a
        // text that is no date at all becomes 1970.
        if (isDate && (empty || !dateFromISO8601(date)))
            return notADate;
        if (!root_)
            finished_ = true; // the reader stops after a root that does not nest
        root_ = true;
        return std::nullopt;
    }

    // Reads up to and past the closing tag of a text element, keeping the text (its CDATA
    // sections included, comments left out) when asked to.
    bool readText(std::string_view name, std::string* kept) {
        for (std::size_t part = at_;; part = at_) {
            const std::size_t open = text_.find('<', at_);
            if (open == npos || open + 2 >= text_.size())
                return false;
            if (kept)
                kept->append(text_.substr(part, open - part));
            at_ = open + 1;
            if (text_[at_] == '/')
                break;
            const std::string_view rest = text_.substr(at_);
            if (rest.starts_with("!--")) {
                const std::size_t close = text_.find("-->", at_ + 3);
                if (close == npos)
                    return false;
                at_ = close + 3;
            } else if (rest.starts_with("![CDATA[")) {
                const std::size_t start = at_ + 8;
                const std::size_t close = text_.find("]]>", start);
                if (close == npos)
                    return false;
                if (kept)
                    kept->append(text_.substr(start, close - start));
                at_ = close + 3;
            } else {
                return false;
            }
        }
        ++at_;
        if (!text_.substr(at_).starts_with(name))
            return false;
        at_ += name.size();
        while (at_ < text_.size() && isSpace(text_[at_]))
            ++at_;
        if (at_ == text_.size() || text_[at_] != '>')
            return false;
        ++at_;
        return true;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    std::vector<std::uint8_t> open_; // the nesting elements not yet closed, by kind
    std::size_t depth_ = 0;          // the arrays and dictionaries among them
    bool root_ = false;
    std::size_t rootLevel_ = 0; // how many elements are open while a root that nests is
    bool finished_ = false;
};

} // namespace

std::optional<std::string> problem(std::string_view text) {
    // XML cannot hold a NUL character at all, not even as a character reference.
    if (text.find('\0') != std::string_view::npos)
        return "property list holds a NUL character";
    for (std::size_t at = text.find("&#"); at != std::string_view::npos; at = text.find("&#", at + 2)) {
        std::size_t p = at + 2;
        if (p < text.size() && (text[p] == 'x' || text[p] == 'X'))
            ++p;
        const std::size_t digits = p;
        while (p < text.size() && text[p] == '0')
            ++p;
        if (p > digits && p < text.size() && text[p] == ';')
            return "property list holds text with a NUL character";
    }
    return Walk(text).run();
}

} // namespace foundation::xmlplist
