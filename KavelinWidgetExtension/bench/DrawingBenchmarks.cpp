// Time to draw every widget the way `KavelinWidgetExtension --draw` does, beside a plain
// cairo/pango drawing of as many pictures of the same sizes (a rounded rectangle, a ring and
// three text runs each, a PNG file each, then a contact sheet of them all). The counter "ratio"
// is the first time over the second. Most of either time is PNG encoding: the plain side uses
// cairo's PNG writer at its default settings, the program libpng's fast ones.

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double scale = 3;

struct PixelSize {
    int width = 0;
    int height = 0;
};

// A folder of the benchmark's own, emptied.
fs::path scratch(const std::string& name) {
    const fs::path folder =
        fs::temp_directory_path() / ("kavelin-drawing-bench-" + std::to_string(::getpid())) / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// Runs the program with its arguments; true when it exits with 0.
bool run(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Draws every widget into folder (the program keeps its demo in a data folder of its own);
// true when the program succeeded.
bool drawEveryWidget(const fs::path& folder) {
    return run({WIDGET_PROGRAM, "--draw", folder.string()});
}

// The pixel size of a PNG file, from its header.
PixelSize pngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 24> header{};
    in.read(reinterpret_cast<char*>(header.data()), header.size());
    auto word = [&](std::size_t at) {
        return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
    };
    return {word(16), word(20)};
}

// The sizes of the pictures the program draws (not its contact sheet).
std::vector<PixelSize> pictureSizes() {
    const fs::path folder = scratch("sizes");
    std::vector<PixelSize> sizes;
    if (!drawEveryWidget(folder))
        return sizes;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".png" && entry.path().stem() != "widgets")
            sizes.push_back(pngSize(entry.path()));
    return sizes;
}

void showText(cairo_t* cr, PangoLayout* layout, const char* text, double size, int weight, double x,
              double y) {
    PangoFontDescription* font = pango_font_description_from_string("Inter,DejaVu Sans,sans-serif");
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_font_description_set_weight(font, static_cast<PangoWeight>(weight));
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    pango_layout_set_text(layout, text, -1);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
}

// One picture drawn the plain way: a rounded rectangle, a ring and three texts.
cairo_surface_t* plainPicture(PixelSize size) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.width, size.height);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    const double width = size.width / scale, height = size.height / scale,
                 radius = std::min(22.0, height / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, width - radius, radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, width - radius, height - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, radius, height - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, radius, radius, radius, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    const double ring = std::min(width, height) / 4;
    cairo_arc(cr, width / 2, height / 3, ring, 0, 2 * M_PI);
    cairo_set_line_width(cr, 4);
    cairo_set_source_rgb(cr, 0.2, 0.5, 1);
    cairo_stroke(cr);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    showText(cr, layout, "Anna", 16, 500, 8, height / 2);
    showText(cr, layout, "97", 28, 800, 8, height / 2 + 16);
    showText(cr, layout, "2 hr, 5 min", 16, 400, 8, height / 2 + 44);
    g_object_unref(layout);
    cairo_destroy(cr);
    return surface;
}

// As many pictures of the same sizes, their files and a contact sheet (rows of twelve, a caption
// under each, at one pixel per point), the plain way.
void drawPlainly(const std::vector<PixelSize>& sizes, const fs::path& folder) {
    constexpr std::size_t perRow = 12;
    constexpr double gap = 14, captionHeight = 18, margin = 20;
    std::vector<cairo_surface_t*> pictures;
    double sheetWidth = 0, sheetHeight = margin, rowWidth = 0, rowHeight = 0;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        cairo_surface_t* picture = plainPicture(sizes[i]);
        cairo_surface_write_to_png(picture, (folder / ("picture-" + std::to_string(i) + ".png")).c_str());
        pictures.push_back(picture);
        rowWidth += sizes[i].width / scale + gap;
        rowHeight = std::max(rowHeight, sizes[i].height / scale + captionHeight);
        if ((i + 1) % perRow == 0 || i + 1 == sizes.size()) {
            sheetWidth = std::max(sheetWidth, rowWidth);
            sheetHeight += rowHeight + gap;
            rowWidth = rowHeight = 0;
        }
    }
    cairo_surface_t* sheet =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(sheetWidth + 2 * margin),
                                   static_cast<int>(sheetHeight + margin));
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.8, 0.8, 0.82);
    cairo_paint(cr);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    double x = margin, y = margin;
    rowHeight = 0;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const double width = sizes[i].width / scale, height = sizes[i].height / scale;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, 1 / scale, 1 / scale);
        cairo_set_source_surface(cr, pictures[i], 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(pictures[i]);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.12);
        showText(cr, layout, "normal, fullColor", 11, 400, x, y + height + 2);
        rowHeight = std::max(rowHeight, height + captionHeight);
        x += width + gap;
        if ((i + 1) % perRow == 0) {
            x = margin;
            y += rowHeight + gap;
            rowHeight = 0;
        }
    }
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_write_to_png(sheet, (folder / "sheet.png").c_str());
    cairo_surface_destroy(sheet);
}

void BM_everyWidgetAgainstPlainCairo(benchmark::State& state) {
    const auto sizes = pictureSizes();
    if (sizes.empty()) {
        state.SkipWithError("the widget program drew nothing");
        return;
    }
    double ours = 0, plain = 0;
    for (auto _ : state) {
        const fs::path drawn = scratch("drawn"), plainFolder = scratch("plain");
        const auto start = Clock::now();
        if (!drawEveryWidget(drawn)) {
            state.SkipWithError("the widget program failed");
            return;
        }
        const auto middle = Clock::now();
        drawPlainly(sizes, plainFolder);
        const auto end = Clock::now();
        ours += std::chrono::duration<double, std::milli>(middle - start).count();
        plain += std::chrono::duration<double, std::milli>(end - middle).count();
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["pictures"] = static_cast<double>(sizes.size());
    state.counters["widgets_ms"] = ours / iterations;
    state.counters["plain_ms"] = plain / iterations;
    state.counters["ratio"] = plain > 0 ? ours / plain : 0;
    fs::remove_all(fs::temp_directory_path() / ("kavelin-drawing-bench-" + std::to_string(::getpid())));
}
BENCHMARK(BM_everyWidgetAgainstPlainCairo)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
