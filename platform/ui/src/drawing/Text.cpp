#include "PangoText.h"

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

PangoFontDescription* describe(const FontSpec& font) {
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, fontFamilies(font.typeface));
    pango_font_description_set_weight(description,
                                      static_cast<PangoWeight>(std::clamp(font.weight, 100, 1000)));
    const double size = std::isfinite(font.size) ? std::clamp(font.size, 0.0, 4096.0) : 0.0;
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

} // namespace

const char* fontFamilies(Typeface typeface) {
    switch (typeface) {
    case Typeface::rounded:
        return "Comfortaa,Nunito,Varela Round,Inter,DejaVu Sans,sans-serif";
    case Typeface::standard:
        break;
    }
    return "Inter,DejaVu Sans,sans-serif";
}

PangoContext* TextEngine::Impl::contextFor(cairo_t* cr) const {
    PangoContext* drawing = pango_font_map_create_context(fontMap);
    configure(drawing);
    pango_cairo_update_context(cr, drawing);
    return drawing;
}

PangoLayout* TextEngine::Impl::makeLayout(PangoContext* on, const TextBlock& text,
                                          std::optional<double> width, std::optional<double> height,
                                          const PaintMode& mode) const {
    PangoLayout* layout = pango_layout_new(on);
    std::string joined;
    PangoAttrList* attributes = pango_attr_list_new();
    for (const auto& run : text.runs) {
        // Pango takes UTF-8; a run with broken bytes is shown with replacement marks, not dropped.
        const std::size_t start = joined.size();
        if (g_utf8_validate(run.text.data(), static_cast<gssize>(run.text.size()), nullptr)) {
            joined += run.text;
        } else {
            gchar* mended = g_utf8_make_valid(run.text.data(), static_cast<gssize>(run.text.size()));
            joined += mended;
            g_free(mended);
        }
        const std::size_t end = joined.size();
        PangoFontDescription* description = describe(run.font);
        insert(attributes, pango_attr_font_desc_new(description), start, end);
        pango_font_description_free(description);
        const RGBA colour = mode.apply(run.color);
        insert(attributes,
               pango_attr_foreground_new(channel(colour.red), channel(colour.green), channel(colour.blue)),
               start, end);
        insert(attributes, pango_attr_foreground_alpha_new(std::max<guint16>(1, channel(colour.alpha))),
               start, end);
        if (run.font.monospacedDigits)
            insert(attributes, pango_attr_font_features_new("tnum"), start, end);
    }
    if (!text.runs.empty()) {
        PangoFontDescription* description = describe(text.runs.front().font);
        pango_layout_set_font_description(layout, description);
        pango_font_description_free(description);
    }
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

TextEngine::TextEngine()
    : impl_(std::make_unique<Impl>()) {
    impl_->fontMap = pango_cairo_font_map_new();
    impl_->context = pango_font_map_create_context(impl_->fontMap);
    configure(impl_->context);
}

TextEngine::~TextEngine() {
    g_object_unref(impl_->context);
    g_object_unref(impl_->fontMap);
}

uikit::CGSize TextEngine::measure(const TextBlock& text, std::optional<double> width,
                                  std::optional<double> height) const {
    bool empty = true;
    for (const auto& run : text.runs)
        empty = empty && run.text.empty();
    if (empty)
        return {};
    PangoLayout* layout = impl_->makeLayout(impl_->context, text, width, height, PaintMode::asIs());
    PangoRectangle logical{};
    pango_layout_get_extents(layout, nullptr, &logical);
    g_object_unref(layout);
    double measuredWidth = static_cast<double>(logical.width) / PANGO_SCALE;
    if (bounded(width))
        measuredWidth = std::min(measuredWidth, *width);
    return {measuredWidth, static_cast<double>(logical.height) / PANGO_SCALE};
}

} // namespace ui::drawing
