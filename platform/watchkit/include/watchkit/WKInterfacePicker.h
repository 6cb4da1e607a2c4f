#pragma once

#include "watchkit/WKInterfaceObject.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace watchkit {

struct WKPickerItem {
    std::string title;
    bool operator==(const WKPickerItem&) const = default;
};

// A list the user turns the crown through. Setting the selection in code does not call the
// action; the user's change does.
class WKInterfacePicker final : public WKInterfaceObject {
public:
    using Action = std::function<void(std::ptrdiff_t index)>;

    explicit WKInterfacePicker(std::string name)
        : WKInterfaceObject(std::move(name)) {}

    // New items drop the selection.
    void setItems(std::vector<WKPickerItem> items);
    std::vector<WKPickerItem> items() const;

    // An index outside the items is ignored.
    void setSelectedItemIndex(std::ptrdiff_t index);
    std::optional<std::size_t> selectedItemIndex() const;

    void setAction(Action action);

    // The user turns to an item: selects it and calls the action. Answers false, changing
    // nothing, for an index outside the items. Main thread.
    bool userSelects(std::size_t index);

    std::string describe() const override;

private:
    std::vector<WKPickerItem> items_;
    std::optional<std::size_t> selected_;
    Action action_;
};

} // namespace watchkit
