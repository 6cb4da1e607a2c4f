#pragma once

#include "ui/ViewCore.h"

#include <optional>
#include <vector>

namespace ui {

// Children layered back to front, aligned in the largest.
struct ZStackNode {
    Alignment alignment = Alignment::center;
    NodeOutline describe() const;
};
// Children top to bottom.
struct VStackNode {
    HorizontalAlignment alignment = HorizontalAlignment::center;
    std::optional<double> spacing = std::nullopt; // absent: the framework's default spacing
    NodeOutline describe() const;
};
// Children side by side.
struct HStackNode {
    VerticalAlignment alignment = VerticalAlignment::center;
    std::optional<double> spacing = std::nullopt;
    NodeOutline describe() const;
};
// Takes the room a stack has left along its axis.
struct SpacerNode {
    NodeOutline describe() const { return {"Spacer"}; }
};

View ZStack(Alignment alignment, std::vector<View> children);
View ZStack(std::vector<View> children);
View VStack(HorizontalAlignment alignment, std::optional<double> spacing, std::vector<View> children);
View VStack(HorizontalAlignment alignment, std::vector<View> children);
View VStack(std::vector<View> children);
View HStack(VerticalAlignment alignment, std::optional<double> spacing, std::vector<View> children);
View HStack(VerticalAlignment alignment, std::vector<View> children);
View HStack(std::vector<View> children);
View Spacer();

} // namespace ui
