/*
 * Shows a log of stored blood-oxygen or heart-rate values, one table row per record, with an
 * "empty" label whenever the table has no rows. LogsInterfaceController is a template over a Log
 * policy. The policy supplies the controller identifier, the row type, how a record fills a row,
 * and which events to log when the page is viewed. OxygenSaturationLog and HeartRateLog are the
 * two policies. While active, the page registers as the data source of records(). Its reload,
 * insertNewest and remove update the table and clear the store's changed flag. willActivate
 * rebuilds the table only when that flag is set.
 */
#include "watch/app/LogsInterfaceController.h"

#include "watch/app/AWEvent.h"
#include "watch/app/Constants.h"

#include "watch/core/WatchValueStore.h"

#include <array>

namespace watch {

using watchkit::WKInterfaceLabel;
using watchkit::WKInterfaceTable;

namespace {

// The storyboard's texts.
constexpr const char* emptyText = "No values yet";
constexpr const char* rowPlaceholderText = "";

// Pairs a level computed on the phone with the fixed range text and colour shown for it. An empty
// colour means the row passes no colour.
struct LevelRow {
    OxygenSaturationLevel level;
    const char* text;
    std::optional<uikit::UIColor> color;
};

// What the phone's level says, whatever the value.
const std::array<LevelRow, 3> levelRows{{
    {OxygenSaturationLevel::normal, "≈95-99%", std::nullopt},
    {OxygenSaturationLevel::low, "≈91-94%", lowOxygenColor},
    {OxygenSaturationLevel::extreme, "≈83-90%", extremeOxygenColor},
}};

// A value without a level is coloured by the value itself.
std::optional<uikit::UIColor> colorOfValue(std::uint16_t value) {
    // Thresholds: 89 or less is extreme, 90 to 94 is low, and 95 or more gets no colour. For
    // example, 92 gives the low colour.
    if (value <= 89)
        return extremeOxygenColor;
    if (value <= 94)
        return lowOxygenColor;
    return std::nullopt;
}

void showValue(ReadingRowController& row, const std::string& text, std::optional<uikit::UIColor> color) {
    // If the outlet is gone, neither the text nor the colour is set.
    if (auto label = row.valueLabel()) {
        label->setText(text);
        label->setTextColor(color);
    }
}

void showDate(ReadingRowController& row, foundation::Date date) {
    if (auto label = row.dateLabel())
        label->setText(rowDateText(date));
}

} // namespace

ReadingRowController::ReadingRowController() {
    auto value = std::make_shared<WKInterfaceLabel>("valueLabel", rowPlaceholderText);
    auto date = std::make_shared<WKInterfaceLabel>("dateLabel", rowPlaceholderText);
    addInterfaceObject(value);
    addInterfaceObject(date);
    valueLabel_ = value;
    dateLabel_ = date;
}

const foundation::DateFormatter& shortTimeFormatter() {
    // The static local is built once, on the first call, and then reused, so each row's date text
    // does not build a new formatter.
    static const foundation::DateFormatter formatter = [] {
        foundation::DateFormatter made;
        made.setTimeStyle(foundation::DateFormatter::Style::shortStyle);
        made.setDateStyle(foundation::DateFormatter::Style::none);
        return made;
    }();
    return formatter;
}

const foundation::DateFormatter& shortDateFormatter() {
    static const foundation::DateFormatter formatter = [] {
        foundation::DateFormatter made;
        made.setTimeStyle(foundation::DateFormatter::Style::none);
        made.setDateStyle(foundation::DateFormatter::Style::shortStyle);
        return made;
    }();
    return formatter;
}

std::string rowDateText(foundation::Date date) {
    // Time first, then date, joined by one space.
    return shortTimeFormatter().stringFromDate(date) + " " + shortDateFormatter().stringFromDate(date);
}

OxygenRowValue oxygenRowValue(const OxygenSaturation& record) {
    // Any level found in levelRows wins over the stored number. A record whose calculated value
    // maps to low shows "≈91-94%" even if its value is 97. A level of none, or any level not in
    // the table, falls through to the numeric text.
    const auto level = oxygenSaturationLevel(record.calculatedValue).value_or(OxygenSaturationLevel::none);
    for (const auto& row : levelRows)
        if (row.level == level)
            return {row.text, row.color};
    // For example, a value of 88 with no level shows "88%" in the extreme colour.
    return {std::to_string(record.value) + "%", colorOfValue(record.value)};
}

// The two kinds.

const char* OxygenSaturationLog::identifier() {
    return Constants::rawValue(Constants::Controller::oxygenSaturationLogs);
}
const char* OxygenSaturationLog::rowType() {
    return Constants::RowType::oxygenSaturation;
}
void OxygenSaturationLog::show(RowController& row, const OxygenSaturation& record) {
    const auto value = oxygenRowValue(record);
    showValue(row, value.text, value.color);
    showDate(row, record.date);
}
void OxygenSaturationLog::logViewedEvents() {
    logEventOnce(AWEvent::o2ValuesFirstSeen());
    logEventOnce(AWEvent::awAppLogsViewed());
}

const char* HeartRateLog::identifier() {
    return Constants::rawValue(Constants::Controller::heartRateLogs);
}
const char* HeartRateLog::rowType() {
    return Constants::RowType::heartRate;
}
void HeartRateLog::show(RowController& row, const HeartRate& record) {
    // The label's own colour: heart rates are never coloured, so the row sets none.
    if (auto label = row.valueLabel())
        label->setText(record.beatsPerMinuteText());
    showDate(row, record.date);
}
void HeartRateLog::logViewedEvents() {
    logEventOnce(AWEvent::awAppLogsViewed());
}

// The page.

template <class Log>
LogsInterfaceController<Log>::LogsInterfaceController(StorageService& storageService)
    : WKInterfaceController(Log::identifier())
    , storageService_(storageService) {}

// The names given here are how the page's outlets find these elements. instantiate calls this
// before returning the screen.
template <class Log> void LogsInterfaceController<Log>::makeElements() {
    auto label = std::make_shared<WKInterfaceLabel>("emptyLabel", emptyText);
    auto table = std::make_shared<WKInterfaceTable>("tableView");
    addInterfaceObject(label);
    addInterfaceObject(table);
    emptyLabel_ = label;
    tableView_ = table;
}

template <class Log> void LogsInterfaceController<Log>::awakeWithContext(const watchkit::Context& context) {
    WKInterfaceController::awakeWithContext(context);
    fullReload();
    if (auto table = tableView()) {
        table->setCurvesAtTop(true);
        table->setCurvesAtBottom(true);
    }
}

template <class Log> void LogsInterfaceController<Log>::willActivate() {
    WKInterfaceController::willActivate();
    // The page registers on each activation, and didDeactivate clears the registration, so store
    // updates reach the table only while the page is visible.
    records().setDataSource(this->weak_from_this());
    // A change that was not cleared by reload, insertNewest or remove (for example, one made while
    // the page was inactive) forces a full rebuild here.
    if (records().isChanged())
        fullReload();
    if (!records().records().empty())
        Log::logViewedEvents();
}

template <class Log> void LogsInterfaceController<Log>::didDeactivate() {
    WKInterfaceController::didDeactivate();
    records().setDataSource({});
}

template <class Log> void LogsInterfaceController<Log>::fullReload() {
    const auto list = records().records();
    if (auto table = tableView()) {
        // When the count already matches, rows are only refilled with the current records.
        if (table->numberOfRows() != list.size())
            table->setNumberOfRows(list.size(), Log::rowType());
        for (std::size_t index = 0; index < list.size(); ++index)
            if (auto row = std::dynamic_pointer_cast<typename Log::RowController>(
                    table->rowControllerAtIndex(index)))
                Log::show(*row, list[index]);
    }
    updateEmptyLabel();
    // The table now mirrors the list, so the flag is cleared and the next activation skips the
    // rebuild.
    records().setChanged(false);
}

template <class Log> void LogsInterfaceController<Log>::updateEmptyLabel() {
    auto table = tableView();
    if (auto label = emptyLabel())
        label->setHidden(table && table->numberOfRows() > 0);
}

template <class Log> void LogsInterfaceController<Log>::reload() {
    fullReload();
    updateEmptyLabel();
}

template <class Log> void LogsInterfaceController<Log>::insertNewest() {
    const auto list = records().records();
    auto table = tableView();
    if (list.empty() || !table)
        return;
    // list.front() is taken as the newest record and goes into a new row at the top.
    table->insertRowsAtIndexes({0}, Log::rowType());
    auto row = std::dynamic_pointer_cast<typename Log::RowController>(table->rowControllerAtIndex(0));
    if (!row)
        return;
    Log::show(*row, list.front());
    std::vector<std::size_t> beyond;
    // Trims every row at or past StorageService::maximumRecords. For example, with a maximum of
    // 50, inserting into 50 rows makes 51, and index 50 is removed.
    for (auto index = StorageService::maximumRecords; index < table->numberOfRows(); ++index)
        beyond.push_back(index);
    if (!beyond.empty())
        table->removeRowsAtIndexes(beyond);
    records().setChanged(false);
    updateEmptyLabel();
}

template <class Log> void LogsInterfaceController<Log>::remove(std::size_t at) {
    // Only the table row at the given index is removed. The record list is not read, so the index
    // must already match the row.
    if (auto table = tableView())
        table->removeRowsAtIndexes({at});
    records().setChanged(false);
    updateEmptyLabel();
}

// Explicit instantiations let the member definitions stay in this file for the two log kinds.
template class LogsInterfaceController<OxygenSaturationLog>;
template class LogsInterfaceController<HeartRateLog>;

// The two pages as the storyboard makes them.

std::shared_ptr<LogsOxygenSaturationController> LogsOxygenSaturationController::instantiate() {
    // Without an argument, the page uses the shared store.
    return instantiate(StorageService::shared());
}

std::shared_ptr<LogsOxygenSaturationController>
LogsOxygenSaturationController::instantiate(StorageService& storageService) {
    std::shared_ptr<LogsOxygenSaturationController> screen(
        new LogsOxygenSaturationController(storageService));
    screen->makeElements();
    return screen;
}

std::shared_ptr<LogsHeartRateInterfaceController> LogsHeartRateInterfaceController::instantiate() {
    return instantiate(StorageService::shared());
}

std::shared_ptr<LogsHeartRateInterfaceController>
LogsHeartRateInterfaceController::instantiate(StorageService& storageService) {
    std::shared_ptr<LogsHeartRateInterfaceController> screen(
        new LogsHeartRateInterfaceController(storageService));
    screen->makeElements();
    return screen;
}

} // namespace watch
