/*
 * Renders a tree of drawables onto a canvas in one of a fixed table of styles, and writes named
 * canvases as PNG files with a contact sheet that gathers them. writePictures groups the canvases
 * into rows by row title. contactSheet builds stacks with an empty frame in each picture's place,
 * lays them out and draws them. It then walks the placed tree in the same order to paint each
 * canvas into its frame. Both render and contactSheet return null when Canvas::make gives no
 * canvas.
 */
#include "ui/drawing/Picture.h"

#include <algorithm>
#include <array>

namespace ui::drawing {

namespace {

constexpr Color accentColour{0.45, 0.78, 1.0, 1};
constexpr Color tintedBackdrop{0.09, 0.13, 0.19, 1};
constexpr Color vibrantBackdrop{0.16, 0.17, 0.19, 1};
constexpr Color sheetBackground{0.80, 0.80, 0.82, 1};
constexpr Color sheetTextColour{0.1, 0.1, 0.12, 1};
// Contact sheets show the pictures at one pixel per point.
constexpr double sheetScale = 1;

// The default style comes first in the span that renderingStyles returns; the others are found by
// name.
constexpr std::array styleTable{
    renderingStyleKey.defaultValue,
    RenderingStyle{"accented", tintedBackdrop, PaintMode::tinted(Color::white().opacity(0.6)),
                   PaintMode::tinted(accentColour), false},
    RenderingStyle{"vibrant", vibrantBackdrop, PaintMode::grey(), PaintMode::grey(), false},
};

using Drawables = std::vector<std::unique_ptr<Drawable>>;

std::unique_ptr<Drawable> sheetText(std::string text, double size, Font::Weight weight) {
    return std::make_unique<TextDrawable>(TextBlock{
        {TextRun(std::move(text), Font::system(size, weight), sheetTextColour)}, {}, TextAlignment::center});
}

// Takes spacing before alignment, the reverse of StackDrawable's constructor, which receives them
// in its own order.
std::unique_ptr<Drawable> stack(StackDrawable::Axis axis, double spacing, Alignment alignment,
                                Drawables children) {
    return std::make_unique<StackDrawable>(axis, alignment, spacing, std::move(children));
}

} // namespace

std::span<const RenderingStyle> renderingStyles() {
    return styleTable;
}

// Linear search for the first style whose name matches; an unknown name gives nullopt.
std::optional<RenderingStyle> renderingStyleNamed(std::string_view name) {
    for (const auto& style : styleTable)
        if (style.name == name)
            return style;
    return std::nullopt;
}

std::unique_ptr<Canvas> render(const Drawable& root, const Family& family, const RenderingStyle& style,
                               const TextEngine& engine) {
    auto canvas = Canvas::make(family.size, family.scale);
    if (!canvas)
        return nullptr;
    const uikit::CGRect whole{{0, 0}, family.size};
    canvas->save();
    // The clip comes before the fill, so the backdrop and content stay within the family's
    // outline.
    canvas->clip(family.outline, whole);
    // A style without a backdrop of its own shows the family's surface colour.
    canvas->fill({}, whole, style.backdrop.value_or(family.surface));
    canvas->setPaintMode(style.content);
    draw(*canvas, engine, Layout(engine).place(root, family.size), style.accent);
    canvas->restore();
    return canvas;
}

std::unique_ptr<Canvas> contactSheet(std::vector<SheetRow> rows, double scale, const TextEngine& engine) {
    // The sheet is itself a tree of stacks, laid out by the same pass as the widgets; a picture
    // holds its place as an empty frame of its size, and is painted from its own canvas after.
    using Axis = StackDrawable::Axis;
    Drawables lines;
    // Filled in the same order the cells are built, so the walk over the placed tree meets picture
    // n at items[n]. rows is not resized afterwards, so these pointers stay valid.
    std::vector<SheetItem*> items;
    for (auto& row : rows) {
        Drawables cells;
        for (auto& item : row.items) {
            // An item without a picture gets neither a cell nor a place in items, so the two stay
            // in step.
            if (!item.picture)
                continue;
            items.push_back(&item);
            const uikit::CGSize size = item.picture->size();
            Drawables cell;
            // A cell stacks a frame of the picture's size 4 points above its caption, which is
            // framed to the same width. For example, a 100×50 picture gives a column 100 wide with
            // the caption centred below.
            cell.push_back(std::make_unique<FrameDrawable>(std::make_unique<EmptyDrawable>(), size.width,
                                                           size.height, Alignment::center));
            cell.push_back(std::make_unique<FrameDrawable>(sheetText(item.caption, 11, Font::Weight::regular),
                                                           size.width, std::nullopt, Alignment::center));
            cells.push_back(stack(Axis::vertical, 4, {}, std::move(cell)));
        }
        Drawables line;
        line.push_back(sheetText(row.title, 15, Font::Weight::semibold));
        line.push_back(stack(Axis::horizontal, 14, {HorizontalAlignment::center, VerticalAlignment::top},
                             std::move(cells)));
        lines.push_back(stack(Axis::vertical, 8, {HorizontalAlignment::leading}, std::move(line)));
    }
    const PaddingDrawable padded(stack(Axis::vertical, 20, {HorizontalAlignment::leading}, std::move(lines)),
                                 {20, 20, 20, 20});

    const Layout layout(engine);
    // The sheet is measured before the canvas is made, so the canvas has exactly the size the tree
    // is then placed in.
    const uikit::CGSize size = layout.sizeThatFits(padded, {});
    auto canvas = Canvas::make(size, scale);
    if (!canvas)
        return nullptr;
    canvas->fill({}, {{0, 0}, size}, sheetBackground);
    const Placed placed = layout.place(padded, size);
    // This pass draws titles, captions and empty frames; the pictures are painted over their
    // frames below.
    draw(*canvas, engine, placed, PaintMode::asIs());
    // padding > sheet > row > pictures > cell > picture frame
    std::size_t next = 0;
    // Every row has its cells' stack at index 1, even a row with no pictures, so at(1) holds.
    for (const auto& row : placed.children.at(0).children)
        for (const auto& cell : row.children.at(1).children) {
            if (next == items.size())
                break;
            canvas->drawCanvas(*items[next]->picture, cell.children.at(0).frame);
            // Each canvas is released as soon as it is painted, rather than when rows goes out of
            // scope.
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
        // The loop returns at the first failure; files written before it stay on disk.
        if (auto failed = picture.canvas->writePng(folder / (picture.file + ".png")))
            return failed;
        // Rows keep the order of their first picture: rows A, B, A give row A with two pictures,
        // then row B.
        auto row =
            std::find_if(rows.begin(), rows.end(), [&](const SheetRow& r) { return r.title == picture.row; });
        if (row == rows.end())
            row = rows.insert(rows.end(), SheetRow{picture.row, {}});
        row->items.push_back({picture.caption, std::move(picture.canvas)});
    }
    const auto sheet = contactSheet(std::move(rows), sheetScale, engine);
    // A null sheet means Canvas::make refused the measured size.
    if (!sheet)
        return std::string(sheetFile) + ": the contact sheet is too large to draw";
    return sheet->writePng(folder / (std::string(sheetFile) + ".png"));
}

} // namespace ui::drawing
