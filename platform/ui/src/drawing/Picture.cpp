#include "ui/drawing/Picture.h"

#include <algorithm>
#include <array>

namespace ui::drawing {

namespace {

constexpr Color accentColour{0.45, 0.78, 1.0, 1};
constexpr Color tintedBackdrop{0.09, 0.13, 0.19, 1};
constexpr Color vibrantBackdrop{0.16, 0.17, 0.19, 1};
constexpr Color sheetBackground{0.80, 0.80, 0.82, 1};
constexpr Color sheetText{0.1, 0.1, 0.12, 1};
// Contact sheets show the pictures at one pixel per point.
constexpr double sheetScale = 1;

constexpr std::array styleTable{
    renderingStyleKey.defaultValue,
    RenderingStyle{"accented", tintedBackdrop, PaintMode::tinted(Color::white().opacity(0.6)),
                   PaintMode::tinted(accentColour), false},
    RenderingStyle{"vibrant", vibrantBackdrop, PaintMode::grey(), PaintMode::grey(), false},
};

Element textElement(std::string text, double size, Font::Weight weight) {
    Element e;
    e.kind = Element::Kind::text;
    e.text.runs.push_back({std::move(text), Font::system(size, weight), sheetText});
    e.text.alignment = TextAlignment::center;
    return e;
}

Element stackElement(Element::Kind kind, double spacing, Alignment alignment) {
    Element e;
    e.kind = kind;
    e.spacing = spacing;
    e.alignment = alignment;
    return e;
}

} // namespace

std::span<const RenderingStyle> renderingStyles() {
    return styleTable;
}

std::optional<RenderingStyle> renderingStyleNamed(std::string_view name) {
    for (const auto& style : styleTable)
        if (style.name == name)
            return style;
    return std::nullopt;
}

std::unique_ptr<Canvas> render(const Element& root, const Family& family, const RenderingStyle& style,
                               const TextEngine& engine) {
    auto canvas = Canvas::make(family.size, family.scale);
    if (!canvas)
        return nullptr;
    const uikit::CGRect whole{{0, 0}, family.size};
    canvas->save();
    canvas->clip(family.outline, whole);
    canvas->fill({}, whole, style.backdrop.value_or(family.surface));
    canvas->setPaintMode(style.content);
    draw(*canvas, engine, Layout(engine).place(root, family.size), style.accent);
    canvas->restore();
    return canvas;
}

std::unique_ptr<Canvas> contactSheet(std::vector<SheetRow> rows, double scale, const TextEngine& engine) {
    // The sheet is itself a tree of stacks, laid out by the same pass as the widgets; a picture
    // holds its place as an empty frame of its size, and is painted from its own canvas after.
    Element sheet = stackElement(Element::Kind::vstack, 20, {HorizontalAlignment::leading});
    std::vector<SheetItem*> items;
    for (auto& row : rows) {
        Element line = stackElement(Element::Kind::vstack, 8, {HorizontalAlignment::leading});
        line.children.push_back(textElement(row.title, 15, Font::Weight::semibold));
        Element pictures =
            stackElement(Element::Kind::hstack, 14, {HorizontalAlignment::center, VerticalAlignment::top});
        for (auto& item : row.items) {
            if (!item.picture)
                continue;
            items.push_back(&item);
            Element cell = stackElement(Element::Kind::vstack, 4, {});
            Element picture;
            picture.kind = Element::Kind::frame;
            picture.width = item.picture->size().width;
            picture.height = item.picture->size().height;
            cell.children.push_back(std::move(picture));
            Element caption;
            caption.kind = Element::Kind::frame;
            caption.width = item.picture->size().width;
            caption.children.push_back(textElement(item.caption, 11, Font::Weight::regular));
            cell.children.push_back(std::move(caption));
            pictures.children.push_back(std::move(cell));
        }
        line.children.push_back(std::move(pictures));
        sheet.children.push_back(std::move(line));
    }
    Element padded;
    padded.kind = Element::Kind::padding;
    padded.insets = {20, 20, 20, 20};
    padded.children.push_back(std::move(sheet));

    const Layout layout(engine);
    const uikit::CGSize size = layout.sizeThatFits(padded, {});
    auto canvas = Canvas::make(size, scale);
    if (!canvas)
        return nullptr;
    canvas->fill({}, {{0, 0}, size}, sheetBackground);
    const Placed placed = layout.place(padded, size);
    draw(*canvas, engine, placed, PaintMode::asIs());
    // padding > sheet > row > pictures > cell > picture frame
    std::size_t next = 0;
    for (const auto& row : placed.children.at(0).children)
        for (const auto& cell : row.children.at(1).children) {
            if (next == items.size())
                break;
            canvas->drawCanvas(*items[next]->picture, cell.children.at(0).frame);
            items[next++]->picture.reset();
        }
    return canvas;
}

std::optional<std::string> writePictures(const std::filesystem::path& folder,
                                         std::vector<NamedPicture> pictures, std::string_view sheetFile,
                                         const TextEngine& engine) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return folder.string() + ": " + error.message();
    std::vector<SheetRow> rows;
    for (auto& picture : pictures) {
        if (!picture.canvas)
            return picture.file + ": nothing to draw";
        if (auto failed = picture.canvas->writePng(folder / (picture.file + ".png")))
            return failed;
        auto row =
            std::find_if(rows.begin(), rows.end(), [&](const SheetRow& r) { return r.title == picture.row; });
        if (row == rows.end())
            row = rows.insert(rows.end(), SheetRow{picture.row, {}});
        row->items.push_back({picture.caption, std::move(picture.canvas)});
    }
    const auto sheet = contactSheet(std::move(rows), sheetScale, engine);
    if (!sheet)
        return std::string(sheetFile) + ": the contact sheet is too large to draw";
    return sheet->writePng(folder / (std::string(sheetFile) + ".png"));
}

} // namespace ui::drawing
