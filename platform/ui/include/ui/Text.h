#pragma once

#include "foundation/Bundle.h"
#include "foundation/Date.h"
#include "ui/View.h"

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>

namespace ui {

class Image;
class LocalizedStringKey;

// A text view. Made from a string it shows that string verbatim; made from a string literal or a
// LocalizedStringKey it shows the key's text in the string table (main bundle, "Localizable"
// unless told otherwise), looked up when the text is made. The text-styling calls return a Text,
// so texts with their own fonts and colours can be joined with +.
class Text : public View {
public:
    // Text(verbatim:), and Text of a string value.
    explicit Text(std::string verbatim);
    // Text("Blood Oxygen"): a literal is a localized key, so the words written into a view are
    // looked up in the string table; a string made at run time is shown as it is.
    template <std::size_t N> Text(const char (&key)[N]);
    Text(const LocalizedStringKey& key, std::optional<std::string> tableName = std::nullopt,
         std::optional<foundation::Bundle> bundle = std::nullopt);

    enum class DateStyle { relative };
    // Text(_:style:) for a date: the time since (or until) it, kept current as time passes.
    Text(foundation::Date date, DateStyle style);

    // Each applies to the runs that do not set their own.
    Text font(Font font) const;
    Text fontWeight(Font::Weight weight) const;
    Text foregroundColor(Color color) const;
    Text foregroundStyle(Color style) const;

    // One text of the runs of both, each keeping its own style.
    Text operator+(const Text& other) const;

    const TextNode& node() const { return *as<TextNode>(); }

private:
    explicit Text(TextNode node);
    template <class Apply> Text styled(Apply apply) const;
};

// A key for a localized text. Interpolation: pieces of literal text make up the key; every other
// piece (a string value, a text, an image) stands in the key as "%@" and is put where the
// table's text has "%@" or "%n$@". With no table entry the pieces are shown in their order.
//     LocalizedStringKey{Image::systemName("lungs.fill"), " ", interpolated(value)}
class LocalizedStringKey {
public:
    // A string value to interpolate, as opposed to literal text of the key.
    struct Argument {
        std::string text;
    };

    class Piece {
    public:
        Piece(const char* literal);
        Piece(Argument argument);
        Piece(const Text& text);
        Piece(const Image& image);

    private:
        friend class LocalizedStringKey;
        friend class Text;
        bool literal_ = false;
        std::string literalText_;
        std::vector<TextRun> runs_;
    };

    LocalizedStringKey(const char* key);
    LocalizedStringKey(std::initializer_list<Piece> pieces);

    // The key as the table holds it ("%@ %@").
    const std::string& key() const { return key_; }
    bool hasArguments() const { return !arguments_.empty(); }

private:
    friend class Text;
    std::string key_;
    std::vector<std::vector<TextRun>> arguments_;
};

inline LocalizedStringKey::Argument interpolated(std::string text) {
    return {std::move(text)};
}

template <std::size_t N>
Text::Text(const char (&key)[N])
    : Text(LocalizedStringKey(static_cast<const char*>(key))) {}

} // namespace ui
