#pragma once

#include "watch/core/HeartRate.h"
#include "watch/core/HeartRateDataSource.h"
#include "watch/core/OxygenSaturation.h"
#include "watch/core/OxygenSaturationDataSource.h"
#include "watch/core/StorageService.h"

#include "foundation/DateFormatter.h"
#include "uikit/UIColor.h"
#include "watchkit/WKInterfaceController.h"
#include "watchkit/WKInterfaceObject.h"
#include "watchkit/WKInterfaceTable.h"
#include "watchkit/WKRowController.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace watch {

// One table row: a reading's value and its date.
class ReadingRowController : public watchkit::WKRowController {
public:
    std::shared_ptr<watchkit::WKInterfaceLabel> valueLabel() const { return valueLabel_.lock(); }
    std::shared_ptr<watchkit::WKInterfaceLabel> dateLabel() const { return dateLabel_.lock(); }

protected:
    ReadingRowController();

private:
    std::weak_ptr<watchkit::WKInterfaceLabel> valueLabel_;
    std::weak_ptr<watchkit::WKInterfaceLabel> dateLabel_;
};

// The row of the blood-oxygen table ("oxygenSaturationId").
class OxygenSaturationController final : public ReadingRowController {};
// The row of the heart-rate table ("heartRateId").
class HeartRateController final : public ReadingRowController {};

// The time and date of a row: the short time, a blank, the short date, in the user's locale.
// The formatters are made once, with the locale of that moment, and kept.
const foundation::DateFormatter& shortTimeFormatter();
const foundation::DateFormatter& shortDateFormatter();
std::string rowDateText(foundation::Date date);

// The colours of blood-oxygen values below normal.
inline const uikit::UIColor lowOxygenColor{255 / 255.0, 98 / 255.0, 112 / 255.0};
inline const uikit::UIColor extremeOxygenColor{239 / 255.0, 57 / 255.0, 73 / 255.0};

// What a blood-oxygen row shows: the level's range, or the value itself when the phone gave
// no level; no colour means the label's own.
struct OxygenRowValue {
    std::string text;
    std::optional<uikit::UIColor> color;
};
OxygenRowValue oxygenRowValue(const OxygenSaturation& record);

// What differs between the two history pages; the list, its flag and its screen registration
// are the store's of the kind.
struct OxygenSaturationLog {
    using Record = OxygenSaturation;
    using DataSource = OxygenSaturationDataSource;
    using RowController = OxygenSaturationController;
    static const char* identifier();
    static const char* rowType();
    static void show(RowController& row, const Record& record);
    static void logViewedEvents();
};

struct HeartRateLog {
    using Record = HeartRate;
    using DataSource = HeartRateDataSource;
    using RowController = HeartRateController;
    static const char* identifier();
    static const char* rowType();
    static void show(RowController& row, const Record& record);
    static void logViewedEvents();
};

// A history page: the stored readings of one kind, newest first, one row each. While active
// it is the store's data source for its kind and applies each change as it comes; a change
// made while it was away shows at its next activation. Main thread.
template <class Log>
class LogsInterfaceController : public watchkit::WKInterfaceController,
                                public Log::DataSource,
                                public std::enable_shared_from_this<LogsInterfaceController<Log>> {
public:
    // Removes the row at the index.
    void remove(std::size_t at) override;
    // Puts the newest stored reading on top, keeping at most as many rows as the store keeps.
    void insertNewest() override;
    void reload() override;

    std::shared_ptr<watchkit::WKInterfaceLabel> emptyLabel() const { return emptyLabel_.lock(); }
    std::shared_ptr<watchkit::WKInterfaceTable> tableView() const { return tableView_.lock(); }

protected:
    explicit LogsInterfaceController(StorageService& storageService);
    // What the storyboard does: the elements, owned by the screen, and the outlets.
    void makeElements();

    void awakeWithContext(const watchkit::Context& context) override;
    void willActivate() override;
    void didDeactivate() override;

private:
    void fullReload();
    void updateEmptyLabel();
    RecordStore<typename Log::Record>& records() {
        return storageService_.template records<typename Log::Record>();
    }

    StorageService& storageService_;
    std::weak_ptr<watchkit::WKInterfaceLabel> emptyLabel_;
    std::weak_ptr<watchkit::WKInterfaceTable> tableView_;
};

extern template class LogsInterfaceController<OxygenSaturationLog>;
extern template class LogsInterfaceController<HeartRateLog>;

// "OxygenSaturationLogs".
class LogsOxygenSaturationController final : public LogsInterfaceController<OxygenSaturationLog> {
public:
    static std::shared_ptr<LogsOxygenSaturationController> instantiate();
    static std::shared_ptr<LogsOxygenSaturationController> instantiate(StorageService& storageService);

private:
    using LogsInterfaceController::LogsInterfaceController;
};

// "HeartRateLogs".
class LogsHeartRateInterfaceController final : public LogsInterfaceController<HeartRateLog> {
public:
    static std::shared_ptr<LogsHeartRateInterfaceController> instantiate();
    static std::shared_ptr<LogsHeartRateInterfaceController> instantiate(StorageService& storageService);

private:
    using LogsInterfaceController::LogsInterfaceController;
};

} // namespace watch
