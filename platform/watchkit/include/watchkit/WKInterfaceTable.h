#pragma once

#include "watchkit/WKInterfaceObject.h"
#include "watchkit/WKRowController.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace watchkit {

// A list of rows, each made by the storyboard for its row type. Indexes the table does not
// have are ignored, and a row type the storyboard does not know gives a row without a
// controller, where the platform would stop the app: the extension's mistakes show as missing
// rows rather than a crash.
class WKInterfaceTable final : public WKInterfaceObject {
public:
    explicit WKInterfaceTable(std::string name)
        : WKInterfaceObject(std::move(name)) {}

    // Makes the table exactly this many rows of one type, reusing the rows it has.
    void setNumberOfRows(std::size_t numberOfRows, const std::string& withRowType);
    std::size_t numberOfRows() const;

    // Each index is a position in the table as it is after the rows before it went in; indexes
    // beyond the end are skipped.
    void insertRowsAtIndexes(const std::vector<std::size_t>& indexes, const std::string& withRowType);
    // Indexes into the table as it is before the removal.
    void removeRowsAtIndexes(const std::vector<std::size_t>& indexes);

    // The controller of a row; null for an index beyond the end.
    std::shared_ptr<WKRowController> rowControllerAtIndex(std::size_t index) const;
    std::string rowTypeAtIndex(std::size_t index) const;

    void setCurvesAtTop(bool curves);
    void setCurvesAtBottom(bool curves);
    bool curvesAtTop() const;
    bool curvesAtBottom() const;

    std::string describe() const override;

private:
    struct Row {
        std::string type;
        std::shared_ptr<WKRowController> controller;
    };
    static Row makeRow(const std::string& type);

    std::vector<Row> rows_;
    bool curvesAtTop_ = false;
    bool curvesAtBottom_ = false;
};

} // namespace watchkit
