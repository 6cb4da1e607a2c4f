#pragma once

#include "widget/Entries.h"

#include "ui/Environment.h"
#include "ui/View.h"

#include <string_view>

namespace widget {

// The small heart-rate and blood-oxygen widgets: the member's photo (or badge), the latest
// value and its age; a tap asks to add a value. Both are built by one set of views that differ
// only in colours, fonts and the empty state's picture.

struct HeartRateSmallWidgetView {
    static constexpr std::string_view name = "HeartRateSmallWidgetView";
    HeartRateEntry entry;
    ui::View body(const ui::Environment& environment) const;
};

struct HeartRateSmallWidgetNormalState {
    static constexpr std::string_view name = "HeartRateSmallWidgetNormalState";
    HeartRateEntry entry;
    ui::View body(const ui::Environment& environment) const;
};

struct HeartRateSmallWidgetNormalStateAccentable {
    static constexpr std::string_view name = "HeartRateSmallWidgetNormalStateAccentable";
    HeartRateEntry entry;
    ui::View body(const ui::Environment& environment) const;
};

struct HeartRateSmallWidgetEmptyState {
    static constexpr std::string_view name = "HeartRateSmallWidgetEmptyState";
    ui::View body() const;
};

struct HeartRateSmallWidgetEmptyStateAccentable {
    static constexpr std::string_view name = "HeartRateSmallWidgetEmptyStateAccentable";
    ui::View body(const ui::Environment& environment) const;
};

struct OxygenSmallWidgetView {
    static constexpr std::string_view name = "OxygenSmallWidgetView";
    OxygenEntry entry;
    ui::View body(const ui::Environment& environment) const;
};

struct OxygenSmallWidgetNormalState {
    static constexpr std::string_view name = "OxygenSmallWidgetNormalState";
    OxygenEntry entry;
    ui::View body(const ui::Environment& environment) const;
};

struct OxygenSmallWidgetNormalStateAccentable {
    static constexpr std::string_view name = "OxygenSmallWidgetNormalStateAccentable";
    OxygenEntry entry;
    ui::View body(const ui::Environment& environment) const;
};

struct OxygenSmallWidgetEmptyState {
    static constexpr std::string_view name = "OxygenSmallWidgetEmptyState";
    ui::View body() const;
};

struct OxygenSmallWidgetEmptyStateAccentable {
    static constexpr std::string_view name = "OxygenSmallWidgetEmptyStateAccentable";
    ui::View body(const ui::Environment& environment) const;
};

} // namespace widget
