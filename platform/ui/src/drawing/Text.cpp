#include "PangoText.h"
#include "ui/drawing/Resources.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace ui::drawing {

namespace {

// Pango sizes are integers in 1/1024 of a point; a proposal beyond this is taken as unbounded.
constexpr double largestPangoPoints = 1.0e6;

int pangoUnits(double points) {
    return static_cast<int>(std::lround(std::clamp(points, 0.0, largestPangoPoints) * PANGO_SCALE));
}

bool bounded(std::optional<double> value) {
    return value && std::isfinite(*value) && *value < largestPangoPoints;
}

void configure(PangoContext* context) {
    // Unhinted metrics and unrounded positions keep a text's size in points the same at every
    // pixel scale, so the layout measured once is the one drawn.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);
}

PangoWeight pangoWeight(Font::Weight weight) {
    switch (weight) {
    case Font::Weight::regular:
        return PANGO_WEIGHT_NORMAL;
    case Font::Weight::medium:
        return PANGO_WEIGHT_MEDIUM;
    case Font::Weight::semibold:
        return PANGO_WEIGHT_SEMIBOLD;
    case Font::Weight::heavy:
        return PANGO_WEIGHT_ULTRABOLD;
    }
    return PANGO_WEIGHT_NORMAL;
}

PangoFontDescription* describe(const Font& font) {
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, fontFamilies(font.design()));
    pango_font_description_set_weight(description, pangoWeight(font.weight()));
    const double size = std::isfinite(font.size()) ? std::clamp(font.size(), 0.0, 4096.0) : 0.0;
    pango_font_description_set_absolute_size(description, size * PANGO_SCALE);
    return description;
}

guint16 channel(double value) {
    return static_cast<guint16>(std::lround(std::clamp(value, 0.0, 1.0) * 65535));
}

void insert(PangoAttrList* list, PangoAttribute* attribute, std::size_t start, std::size_t end) {
    attribute->start_index = static_cast<guint>(start);
    attribute->end_index = static_cast<guint>(end);
    pango_attr_list_insert(list, attribute);
}

// A picture set in a line: what the shape renderer draws for a run with an image.
struct InlineImage {
    std::shared_ptr<const uikit::UIImage> image;
    Color colour;
};

gpointer copyInline(gconstpointer data) {
    return new InlineImage(*static_cast<const InlineImage*>(data));
}

void destroyInline(gpointer data) {
    delete static_cast<InlineImage*>(data);
}

// The box of an inline picture for a font size, in pango units from the baseline: as tall as
// capitals, its width from the picture's own ratio.
PangoRectangle inlineBox(const uikit::UIImage& image, double fontSize) {
    const double height = std::isfinite(fontSize) ? std::clamp(fontSize, 0.0, 4096.0) * 0.8 : 0.0;
    const auto size = image.size();
    const double width = size.height > 0 ? height * size.width / size.height : height;
    return {0, -pangoUnits(height), pangoUnits(width), pangoUnits(height)};
}

void renderInline(cairo_t* cr, PangoAttrShape* attribute, gboolean doPath, gpointer) {
    const auto* inlineImage = static_cast<const InlineImage*>(attribute->data);
    if (doPath || !inlineImage || !inlineImage->image)
        return;
    double x = 0, y = 0;
    cairo_get_current_point(cr, &x, &y);
    const double left = x + static_cast<double>(attribute->ink_rect.x) / PANGO_SCALE;
    const double top = y + static_cast<double>(attribute->ink_rect.y) / PANGO_SCALE;
    const double width = static_cast<double>(attribute->ink_rect.width) / PANGO_SCALE;
    const double height = static_cast<double>(attribute->ink_rect.height) / PANGO_SCALE;
    double pixelWidth = width, pixelHeight = height;
    cairo_user_to_device_distance(cr, &pixelWidth, &pixelHeight);
    pixelWidth = std::ceil(std::abs(pixelWidth));
    pixelHeight = std::ceil(std::abs(pixelHeight));
    if (!(pixelWidth >= 1 && pixelHeight >= 1 && pixelWidth * pixelHeight < 4.0e6))
        return;
    const auto decoded = decodedPicture(inlineImage->image, pixelWidth, pixelHeight);
    if (!decoded)
        return;
    cairo_surface_t* surface = surfaceFrom(*decoded->bitmap(), PixelTurn::asIs);
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        cairo_save(cr);
        cairo_translate(cr, left, top);
        cairo_scale(cr, width / pixelWidth, height / pixelHeight);
        const auto c = inlineImage->colour.components();
        cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
        cairo_mask_surface(cr, surface, 0, 0);
        cairo_restore(cr);
    }
    cairo_surface_destroy(surface);
}

} // namespace

const char* fontFamilies(Font::Design design) {
    // The faces for Chinese, Japanese and Korean, for the scripts of South and Southeast Asia and
    // for Ethiopic are named, so that these names look the same on every machine that has them,
    // whatever other faces it holds; they come after the design faces, which keep every letter
    // they have. The colour emoji face is not named: pango looks for emoji in a colour face of its
    // own accord, and naming one turns the whole list to emoji (digits among them).
    static const std::string others =
        ",WenQuanYi Micro Hei"
        ",Noto Sans Thai UI,Noto Sans Devanagari UI,Noto Sans Bengali UI,Noto Sans Tamil UI"
        ",Noto Sans Telugu UI,Noto Sans Gujarati UI,Noto Sans Gurmukhi UI,Noto Sans Kannada UI"
        ",Noto Sans Malayalam UI,Noto Sans Sinhala UI,Noto Sans Khmer UI,Noto Sans Myanmar UI"
        ",Abyssinica SIL,sans-serif";
    static const std::string rounded = "Comfortaa,Nunito,Varela Round,Inter,DejaVu Sans" + others;
    static const std::string standard = "Inter,DejaVu Sans" + others;
    switch (design) {
    case Font::Design::rounded:
        return rounded.c_str();
    case Font::Design::standard:
        break;
    }
    return standard.c_str();
}

PangoLayout* TextEngine::Impl::makeLayout(const TextBlock& text, std::optional<double> width,
                                          std::optional<double> height, const PaintMode& mode) const {
    PangoLayout* layout = pango_layout_new(context);
    std::string joined;
    PangoAttrList* attributes = pango_attr_list_new();
    for (const auto& run : text.runs) {
        // Pango takes UTF-8; a run with broken bytes is shown with replacement marks, not dropped.
        const std::size_t start = joined.size();
        if (run.image()) {
            // One object replacement character holds the picture's place in the line.
            joined += "\xef\xbf\xbc";
        } else if (g_utf8_validate(run.text().data(), static_cast<gssize>(run.text().size()), nullptr)) {
            joined += run.text();
        } else {
            gchar* mended = g_utf8_make_valid(run.text().data(), static_cast<gssize>(run.text().size()));
            joined += mended;
            g_free(mended);
        }
        const std::size_t end = joined.size();
        PangoFontDescription* description = describe(run.drawnFont());
        insert(attributes, pango_attr_font_desc_new(description), start, end);
        pango_font_description_free(description);
        const Color colour = mode.apply(run.drawnColor());
        const auto c = colour.components();
        insert(attributes, pango_attr_foreground_new(channel(c.red), channel(c.green), channel(c.blue)),
               start, end);
        insert(attributes, pango_attr_foreground_alpha_new(std::max<guint16>(1, channel(c.alpha))), start,
               end);
        if (run.drawnFont().hasMonospacedDigits())
            insert(attributes, pango_attr_font_features_new("tnum"), start, end);
        if (run.image()) {
            const PangoRectangle box = inlineBox(*run.image(), run.drawnFont().size());
            // The attribute owns its data from here on and frees it with destroyInline.
            auto* data = new InlineImage{run.image(), colour};
            insert(attributes, pango_attr_shape_new_with_data(&box, &box, data, copyInline, destroyInline),
                   start, end);
        }
    }
    if (!text.runs.empty()) {
        PangoFontDescription* description = describe(text.runs.front().drawnFont());
        pango_layout_set_font_description(layout, description);
        pango_font_description_free(description);
    }
    // The platform's texts break between words and never hyphenate a word they break inside.
    insert(attributes, pango_attr_insert_hyphens_new(FALSE), 0, joined.size());
    pango_layout_set_text(layout, joined.c_str(), static_cast<int>(joined.size()));
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);

    switch (text.alignment) {
    case TextAlignment::leading:
        pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT);
        break;
    case TextAlignment::center:
        pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
        break;
    case TextAlignment::trailing:
        pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT);
        break;
    }
    if (bounded(width)) {
        pango_layout_set_width(layout, pangoUnits(*width));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        if (text.lineLimit && *text.lineLimit > 0) {
            pango_layout_set_height(layout, -*text.lineLimit);
            pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
        } else if (bounded(height)) {
            pango_layout_set_height(layout, pangoUnits(*height));
            pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
        }
    }
    return layout;
}

void TextEngine::Impl::show(cairo_t* cr, const TextBlock& text, double width, double height,
                            const PaintMode& mode) {
    std::lock_guard lock(mutex);
    PangoLayout* layout = makeLayout(text, width, height, mode);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
}

TextEngine::TextEngine()
    : impl_(std::make_unique<Impl>()) {
    impl_->fontMap = pango_cairo_font_map_new();
    impl_->context = pango_font_map_create_context(impl_->fontMap);
    configure(impl_->context);
    pango_cairo_context_set_shape_renderer(impl_->context, renderInline, nullptr, nullptr);
}

TextEngine::~TextEngine() {
    g_object_unref(impl_->context);
    g_object_unref(impl_->fontMap);
}

namespace {

// What decides a text's size: its runs, limits and the proposal, as one key.
std::string measureKey(const TextBlock& text, std::optional<double> width, std::optional<double> height) {
    std::string key;
    auto add = [&key](const void* data, std::size_t size) {
        key.append(static_cast<const char*>(data), size);
    };
    for (const auto& run : text.runs) {
        const std::size_t length = run.text().size();
        add(&length, sizeof length);
        key += run.text();
        const double size = run.drawnFont().size();
        const Font::Weight weight = run.drawnFont().weight();
        const Font::Design design = run.drawnFont().design();
        add(&size, sizeof size);
        add(&weight, sizeof weight);
        add(&design, sizeof design);
        key += run.drawnFont().hasMonospacedDigits() ? '1' : '0';
        // A picture in a line counts by its proportions, all the layout reads of it.
        const uikit::CGSize image = run.image() ? run.image()->size() : uikit::CGSize{-1, -1};
        add(&image, sizeof image);
    }
    const int lines = text.lineLimit.value_or(-1);
    add(&lines, sizeof lines);
    add(&text.alignment, sizeof text.alignment);
    for (const auto& side : {width, height}) {
        const double value = side.value_or(-1);
        add(&value, sizeof value);
    }
    return key;
}

// A wrapped text longer than this is measured a piece at a time (see wrappedSize): a first piece
// of pieceBytes, then pieces of about piecesLines lines, since a piece costs pango the square of
// its lines.
constexpr std::size_t longTextBytes = 1024;
constexpr std::size_t pieceBytes = 512;
constexpr std::size_t piecesLines = 32;
// The last lines of a piece, which may break otherwise when the text goes on.
constexpr int unsureLines = 2;
// The lines kept already that a piece starts with, for the characters that take their font from
// what comes before them.
constexpr int contextLines = 4;

// The bytes a run takes in a layout: an inline picture holds one character's place.
std::size_t laidOutSize(const TextRun& run) {
    return run.image() ? 3 : run.text().size();
}

std::size_t laidOutSize(const TextBlock& text) {
    std::size_t size = 0;
    for (const auto& run : text.runs)
        size += laidOutSize(run);
    return size;
}

// The text with every run's bytes made valid UTF-8, as a layout shows them, so that offsets
// into its runs are offsets into its layout.
TextBlock mended(const TextBlock& text) {
    TextBlock valid = text;
    for (auto& run : valid.runs) {
        const std::string& bytes = run.text();
        if (run.image() || g_utf8_validate(bytes.data(), static_cast<gssize>(bytes.size()), nullptr))
            continue;
        gchar* made = g_utf8_make_valid(bytes.data(), static_cast<gssize>(bytes.size()));
        run.content = std::string(made);
        g_free(made);
    }
    return valid;
}

// The part of a valid text between two byte offsets of its layout, each run keeping its style.
// An empty run with the whole text's first font leads, since a layout takes its own font from its
// first run.
TextBlock piece(const TextBlock& text, std::size_t start, std::size_t end) {
    TextBlock part{{}, text.lineLimit, text.alignment};
    if (text.runs.empty())
        return part;
    TextRun lead = text.runs.front();
    lead.content = std::string();
    part.runs.push_back(std::move(lead));
    std::size_t at = 0;
    for (const auto& run : text.runs) {
        const std::size_t size = laidOutSize(run), from = std::max(at, start), to = std::min(at + size, end);
        if (from < to) {
            TextRun cut = run;
            if (!run.image())
                cut.content = run.text().substr(from - at, to - from);
            part.runs.push_back(std::move(cut));
        }
        at += size;
    }
    return part;
}

// The first character boundary at or before offset in a valid text's layout.
std::size_t characterBoundary(const TextBlock& text, std::size_t offset) {
    std::size_t at = 0;
    for (const auto& run : text.runs) {
        const std::size_t size = laidOutSize(run);
        if (offset < at + size) {
            if (run.image())
                return at;
            const std::string& bytes = run.text();
            std::size_t inside = offset - at;
            while (inside > 0 && (static_cast<unsigned char>(bytes[inside]) & 0xC0) == 0x80)
                --inside;
            return at + inside;
        }
        at += size;
    }
    return offset;
}

} // namespace

uikit::CGSize TextEngine::Impl::wrappedSize(const TextBlock& text, double width) const {
    // Pango shapes again what follows each line it breaks, so one layout of a long text costs
    // the square of its length. Lines are broken from the start of each line on, looking no
    // further than the next break, so a long text is laid out in pieces: of each piece the
    // lines but the last two are kept, and the next piece goes on from the first line not kept.
    // It starts a few lines earlier, lines already kept, so that the characters that take their
    // font from what comes before them (spaces beside Chinese or emoji, say) still have it.
    const TextBlock valid = mended(text);
    const std::size_t total = laidOutSize(valid);
    double height = 0, widest = 0;
    const auto keep = [&](PangoLayout* layout, int from, int to) {
        for (int i = from; i < to; ++i) {
            PangoRectangle logical{};
            pango_layout_line_get_extents(pango_layout_get_line_readonly(layout, i), nullptr, &logical);
            height += static_cast<double>(logical.height) / PANGO_SCALE;
            widest = std::max(widest, static_cast<double>(logical.width) / PANGO_SCALE);
        }
    };
    // The piece starts at context (lines already kept) and goes on at start.
    std::size_t context = 0, start = 0, bytes = pieceBytes;
    for (;;) {
        int known = 0;
        const std::size_t end = bytes >= total - start ? total : characterBoundary(valid, start + bytes);
        PangoLayout* layout = makeLayout(piece(valid, context, end), width, std::nullopt, PaintMode::asIs());
        const int lines = pango_layout_get_line_count(layout);
        while (known < lines &&
               static_cast<std::size_t>(pango_layout_get_line_readonly(layout, known)->start_index) < start - context)
            ++known;
        if (end == total) {
            keep(layout, known, lines);
            g_object_unref(layout);
            break;
        }
        if (lines < known + unsureLines + 1) {
            // Lines longer than the piece: a longer piece.
            g_object_unref(layout);
            bytes *= 2;
            continue;
        }
        keep(layout, known, lines - unsureLines);
        const auto lineStart = [layout](int line) {
            return static_cast<std::size_t>(pango_layout_get_line_readonly(layout, line)->start_index);
        };
        const std::size_t kept = context + lineStart(lines - unsureLines) - start;
        const std::size_t nextContext = context + lineStart(std::max(0, lines - unsureLines - contextLines));
        const int keptLines = lines - unsureLines - known;
        g_object_unref(layout);
        start += kept;
        context = nextContext;
        // The next piece holds about as many lines as were kept from this one: a piece costs
        // pango the square of its lines, whether a line holds one character or a hundred.
        bytes = std::max<std::size_t>(64, kept / static_cast<std::size_t>(keptLines) * piecesLines);
    }
    return {std::min(widest, width), height};
}

uikit::CGSize TextEngine::measure(const TextBlock& text, std::optional<double> width,
                                  std::optional<double> height) const {
    bool empty = true;
    for (const auto& run : text.runs)
        empty = empty && run.text().empty() && !run.image();
    if (empty)
        return {};
    // The layout asks a text for its size several times over (each stack measures its children
    // for their flexibility, then for their share); each text is shaped once per proposal.
    const std::string key = measureKey(text, width, height);
    std::lock_guard lock(impl_->mutex);
    if (const auto it = impl_->measured.find(key); it != impl_->measured.end())
        return it->second;
    const uikit::CGSize size = [&]() -> uikit::CGSize {
        const bool allLines = !bounded(height) && !(text.lineLimit && *text.lineLimit > 0);
        if (bounded(width) && allLines && laidOutSize(text) > longTextBytes)
            return impl_->wrappedSize(text, *width);
        PangoLayout* layout = impl_->makeLayout(text, width, height, PaintMode::asIs());
        PangoRectangle logical{};
        pango_layout_get_extents(layout, nullptr, &logical);
        g_object_unref(layout);
        double measuredWidth = static_cast<double>(logical.width) / PANGO_SCALE;
        if (bounded(width))
            measuredWidth = std::min(measuredWidth, *width);
        return {measuredWidth, static_cast<double>(logical.height) / PANGO_SCALE};
    }();
    // The texts of a run of pictures are few; a bound keeps a long-lived engine small.
    if (impl_->measured.size() >= 4096)
        impl_->measured.clear();
    impl_->measured.emplace(key, size);
    return size;
}

} // namespace ui::drawing
