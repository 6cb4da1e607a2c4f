#pragma once

#include "ui/ViewCore.h"

#include <optional>

// Modifiers that change where and how large a view is.
namespace ui {

struct Padding {
    EdgeSet edges;
    double length = 0;
    void outline(OutlineWriter& writer) const;
};
// .frame(width:height:alignment:); an absent side keeps the child's size.
struct Frame {
    std::optional<double> width = std::nullopt;
    std::optional<double> height = std::nullopt;
    Alignment alignment = Alignment::center;
    void outline(OutlineWriter& writer) const;
};
// .frame(minWidth:idealWidth:maxWidth:minHeight:idealHeight:maxHeight:alignment:)
struct FlexibleFrame {
    std::optional<double> minWidth = std::nullopt;
    std::optional<double> idealWidth = std::nullopt;
    std::optional<double> maxWidth = std::nullopt;
    std::optional<double> minHeight = std::nullopt;
    std::optional<double> idealHeight = std::nullopt;
    std::optional<double> maxHeight = std::nullopt;
    Alignment alignment = Alignment::center;
    void outline(OutlineWriter& writer) const;
};
// An absent ratio keeps the content's own.
struct AspectRatio {
    std::optional<double> ratio = std::nullopt;
    ContentMode contentMode;
    void outline(OutlineWriter& writer) const;
};

} // namespace ui
