/*
 * Builds text views as a list of runs, each holding a string, an image node or a relative date,
 * with optional styling. A LocalizedStringKey built from pieces turns literal text into a format
 * key with one "%@" per interpolated piece, and keeps those pieces' runs as arguments. Text looks
 * the key up in a bundle's strings table; when there are arguments, format splices their runs into
 * the translated text. Styling methods set a style only on runs that lack it, so styles set
 * earlier on a run take precedence.
 */
#include "ui/Text.h"

#include "ui/Image.h"

namespace ui {
namespace {

// Joins neighbouring unstyled string runs, so that a formatted line reads as one piece of text
// between its images.
void appendRun(std::vector<TextRun>& runs, TextRun run) {
    // Unstyled string runs "a" and then "b" merge into a single run "ab".
    if (!runs.empty() && !run.hasStyle() && !runs.back().hasStyle()) {
        auto* last = std::get_if<std::string>(&runs.back().content);
        const auto* next = std::get_if<std::string>(&run.content);
        if (last && next) {
            *last += *next;
            return;
        }
    }
    // An empty unstyled string adds nothing, so flush can run before every argument without
    // leaving empty runs.
    if (const auto* text = std::get_if<std::string>(&run.content); text && text->empty() && !run.hasStyle())
        return;
    runs.push_back(std::move(run));
}

// The runs of a table text with "%@", "%n$@" and "%%" replaced by the arguments. A placeholder
// without an argument shows nothing; any other "%" is shown as written.
std::vector<TextRun> format(std::string_view text, const std::vector<std::vector<TextRun>>& arguments) {
    std::vector<TextRun> runs;
    std::string literal;
    std::size_t next = 0;
    const auto flush = [&] {
        appendRun(runs, TextRun{literal});
        literal.clear();
    };
    const auto insert = [&](std::size_t index) {
        flush();
        if (index < arguments.size())
            for (const auto& run : arguments[index])
                appendRun(runs, run);
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A "%" as the last character is kept as text.
        if (text[i] != '%' || i + 1 >= text.size()) {
            literal += text[i];
            continue;
        }
        if (text[i + 1] == '%') {
            literal += '%';
            ++i;
        } else if (text[i + 1] == '@') {
            insert(next++);
            ++i;
        } else {
            // Digit reading stops once position reaches 1000, so a longer number is not taken as a
            // placeholder and cannot overflow.
            std::size_t j = i + 1, position = 0;
            while (j < text.size() && text[j] >= '0' && text[j] <= '9' && position < 1000)
                position = position * 10 + static_cast<std::size_t>(text[j++] - '0');
            // Positions count from 1: "%2$@" inserts arguments[1]. "%0$@", or a "%" followed by
            // anything else, keeps the "%", and the characters after it are read again as ordinary
            // text.
            if (j > i + 1 && j + 1 < text.size() && text[j] == '$' && text[j + 1] == '@' && position > 0) {
                insert(position - 1);
                i = j + 1;
            } else {
                literal += '%';
            }
        }
    }
    flush();
    return runs;
}

} // namespace

Text::Text(std::string verbatim)
    : Text(TextNode{{TextRun{std::move(verbatim)}}, std::nullopt, std::nullopt}) {}

Text::Text(const LocalizedStringKey& key, std::optional<std::string> tableName,
           std::optional<foundation::Bundle> bundle)
    : Text([&] {
        const auto source = bundle ? *bundle : foundation::Bundle::main();
        const auto text = source.localizedString(
            key.key(), key.key(), tableName ? std::optional<std::string_view>(*tableName) : std::nullopt);
        TextNode node{{}, key.key(), tableName};
        // Only an interpolated key goes through format, so the "%" signs in a plain key are shown
        // as written.
        if (key.hasArguments())
            node.runs = format(text, key.arguments_);
        else
            node.runs = {TextRun{text}};
        return node;
    }()) {}

Text::Text(foundation::Date date, DateStyle)
    : Text(TextNode{{TextRun{RelativeDate{date}}}, std::nullopt, std::nullopt}) {}

Text::Text(TextNode node)
    : View(make(std::move(node))) {}

template <class Apply> Text Text::styled(Apply apply) const {
    TextNode node = this->node();
    for (auto& run : node.runs)
        apply(run);
    return Text(std::move(node));
}

Text Text::font(Font font) const {
    return styled([&](TextRun& run) {
        if (!run.font)
            run.font = font;
    });
}

Text Text::fontWeight(Font::Weight weight) const {
    return styled([&](TextRun& run) {
        if (!run.fontWeight)
            run.fontWeight = weight;
    });
}

Text Text::foregroundColor(Color color) const {
    return styled([&](TextRun& run) {
        if (!run.foregroundColor)
            run.foregroundColor = color;
    });
}

Text Text::foregroundStyle(Color style) const {
    return styled([&](TextRun& run) {
        if (!run.foregroundStyle)
            run.foregroundStyle = style;
    });
}

// The new node takes only the runs of both sides, each run keeping its own style; no key or table
// name is carried over.
Text Text::operator+(const Text& other) const {
    TextNode node;
    node.runs = this->node().runs;
    node.runs.insert(node.runs.end(), other.node().runs.begin(), other.node().runs.end());
    return Text(std::move(node));
}

LocalizedStringKey::Piece::Piece(const char* literal)
    : literal_(true)
    , literalText_(literal ? literal : "") {}

LocalizedStringKey::Piece::Piece(Argument argument)
    : runs_{TextRun{std::move(argument.text)}} {}

LocalizedStringKey::Piece::Piece(const Text& text)
    : runs_(text.node().runs) {}

LocalizedStringKey::Piece::Piece(const Image& image)
    : runs_{TextRun{image.node()}} {}

LocalizedStringKey::LocalizedStringKey(const char* key)
    : key_(key ? key : "") {}

// The first pass decides whether any piece interpolates, because only then are literal "%" signs
// doubled: {"50% of ", argument} gives the key "50%% of %@".
LocalizedStringKey::LocalizedStringKey(std::initializer_list<Piece> pieces) {
    bool interpolates = false;
    for (const auto& piece : pieces)
        interpolates = interpolates || !piece.literal_;
    for (const auto& piece : pieces) {
        if (!piece.literal_) {
            key_ += "%@";
            arguments_.push_back(piece.runs_);
            continue;
        }
        // In an interpolated key a literal "%" is doubled, so that it is not a placeholder.
        for (const char c : piece.literalText_) {
            key_ += c;
            if (c == '%' && interpolates)
                key_ += '%';
        }
    }
}

} // namespace ui
