#pragma once

#include <string>

namespace ui {

// A font as a value: the system font of a size, weight and design. Cheap to copy; a font that
// is meant to be made once is a value kept by its owner.
class Font {
public:
    enum class Weight { regular, medium, semibold, heavy };
    enum class Design { standard, rounded };

    // Font.system(size:weight:design:)
    static Font system(double size, Weight weight = Weight::regular, Design design = Design::standard);

    // The same font with digits of equal width.
    Font monospacedDigit() const;

    double size() const { return size_; }
    Weight weight() const { return weight_; }
    Design design() const { return design_; }
    bool hasMonospacedDigits() const { return monospacedDigits_; }

    // "system 24 semibold rounded", "system 16 regular monospacedDigit".
    std::string description() const;

    bool operator==(const Font&) const = default;

private:
    Font(double size, Weight weight, Design design)
        : size_(size)
        , weight_(weight)
        , design_(design) {}

    double size_;
    Weight weight_;
    Design design_;
    bool monospacedDigits_ = false;
};

std::string name(Font::Weight weight);
std::string name(Font::Design design);

} // namespace ui
