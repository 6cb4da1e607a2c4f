/*
 * Implements a table whose rows each pair a row type with a row controller made by the shared
 * storyboard; a type the storyboard lacks gives a row with a null controller. The row list is
 * guarded by the element's mutex. Index-based inserts and removals are sorted and deduplicated
 * first, so each index is applied in a defined order.
 */
#include "watchkit/WKInterfaceTable.h"

#include "watchkit/WKStoryboard.h"

#include <algorithm>
#include <functional>

namespace watchkit {

WKInterfaceTable::Row WKInterfaceTable::makeRow(const std::string& type) {
    return Row{type, WKStoryboard::shared().instantiateRowController(type)};
}

void WKInterfaceTable::setNumberOfRows(std::size_t numberOfRows, const std::string& withRowType) {
    // Rows of the new type keep their controllers: with three rows of type row, setNumberOfRows(2,
    // "row") keeps the first two, while setNumberOfRows(3, "other") remakes all of them.
    std::lock_guard lock(mutex_);
    // Rows of another type are made again; rows of the type are kept, as the platform reuses them.
    for (auto& row : rows_)
        if (row.type != withRowType)
            row = makeRow(withRowType);
    // Shrinking keeps the first rows; the loop below only grows the list.
    rows_.resize(std::min(rows_.size(), numberOfRows));
    while (rows_.size() < numberOfRows)
        rows_.push_back(makeRow(withRowType));
    // The record shows the requested count and type even when nothing changed.
    record(name() + " rows " + std::to_string(numberOfRows) + " " + quoted(withRowType));
}

std::size_t WKInterfaceTable::numberOfRows() const {
    std::lock_guard lock(mutex_);
    return rows_.size();
}

void WKInterfaceTable::insertRowsAtIndexes(const std::vector<std::size_t>& indexes,
                                           const std::string& withRowType) {
    // Sorted ascending without duplicates before locking; each index then means a position in the
    // table as grown by the earlier inserts.
    auto sorted = indexes;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    std::lock_guard lock(mutex_);
    for (auto index : sorted) {
        // An index equal to the row count appends and one beyond it is skipped: with three rows, 3
        // appends and 5 is ignored.
        if (index > rows_.size())
            continue;
        rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(index), makeRow(withRowType));
        record(name() + " insert row " + std::to_string(index) + " " + quoted(withRowType));
    }
}

void WKInterfaceTable::removeRowsAtIndexes(const std::vector<std::size_t>& indexes) {
    auto sorted = indexes;
    // Descending order with duplicates removed, so removing {0, 2, 9} from four rows skips 9,
    // removes 2 and then 0.
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    std::lock_guard lock(mutex_);
    // From the back, so that each index still means a row of the table as it was.
    for (auto index : sorted) {
        if (index >= rows_.size())
            continue;
        rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index));
        record(name() + " remove row " + std::to_string(index));
    }
}

std::shared_ptr<WKRowController> WKInterfaceTable::rowControllerAtIndex(std::size_t index) const {
    std::lock_guard lock(mutex_);
    // Out-of-range indexes give null, as does a row whose type the storyboard lacks.
    return index < rows_.size() ? rows_[index].controller : nullptr;
}

std::string WKInterfaceTable::rowTypeAtIndex(std::size_t index) const {
    std::lock_guard lock(mutex_);
    // Out of range gives an empty string.
    return index < rows_.size() ? rows_[index].type : std::string();
}

void WKInterfaceTable::setCurvesAtTop(bool curves) {
    std::lock_guard lock(mutex_);
    curvesAtTop_ = curves;
}

void WKInterfaceTable::setCurvesAtBottom(bool curves) {
    std::lock_guard lock(mutex_);
    curvesAtBottom_ = curves;
}

bool WKInterfaceTable::curvesAtTop() const {
    std::lock_guard lock(mutex_);
    return curvesAtTop_;
}

bool WKInterfaceTable::curvesAtBottom() const {
    std::lock_guard lock(mutex_);
    return curvesAtBottom_;
}

std::string WKInterfaceTable::describe() const {
    std::lock_guard lock(mutex_);
    // The singular "row" is used only for exactly one row.
    std::string line =
        name() + " table, " + std::to_string(rows_.size()) + (rows_.size() == 1 ? " row" : " rows");
    // Curves are listed only when set, as ", curved top bottom" when both are.
    if (curvesAtTop_ || curvesAtBottom_)
        line += std::string(", curved") + (curvesAtTop_ ? " top" : "") + (curvesAtBottom_ ? " bottom" : "");
    return line;
}

} // namespace watchkit
