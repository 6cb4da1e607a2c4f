#include "ScenarioRunner.h"

#include "Report.h"
#include "Stage.h"
#include "Steps.h"

#include "watch/core/WatchConnectivityService.h"

#include "dispatch/Dispatch.h"
#include "foundation/Console.h"
#include "foundation/NotificationCenter.h"

namespace watchhost {

using nlohmann::json;

struct ScenarioRunner::State {
    explicit State(std::ostream& out)
        : stage(out)
        , report(stage) {}

    Stage stage;
    Report report;
    foundation::NotificationCenter::ObserverId observer = 0;

    void launch() {
        stage.out << "== launch ==\n";
        stage.store = &watch::StorageService::shared();
        stage.store->setOxygenSaturationDataSource(stage.oxygenScreen);
        stage.store->setHeartRateDataSource(stage.heartRateScreen);
        dispatch::drain();
        report.afterStep();
    }
};

ScenarioRunner::ScenarioRunner(std::ostream& out)
    : state_(std::make_unique<State>(out)) {
    foundation::setConsoleSink(
        [this](const std::string& line) { state_->stage.log.add(&EventLog::console, line); });
    state_->observer = foundation::NotificationCenter::defaultCenter().addObserver(
        watch::WatchConnectivityService::shouldShowWatchNewTrackNotification,
        [this](const foundation::Notification& notification) {
            state_->stage.log.add(&EventLog::notifications,
                                  notification.name +
                                      (dispatch::isMainThread() ? "" : " (off the main thread)"));
        });
}

ScenarioRunner::~ScenarioRunner() {
    dispatch::drain();
    foundation::NotificationCenter::defaultCenter().removeObserver(state_->observer);
    foundation::setConsoleSink({});
}

void ScenarioRunner::finish() {
    dispatch::drain();
    state_->report.atEnd();
}

std::optional<std::string> ScenarioRunner::apply(const json& step, std::size_t number) {
    const std::string where = "step " + std::to_string(number);
    if (!step.is_object())
        return where + ": expected an object with a \"step\" field";
    auto kindField = step.find("step");
    if (kindField == step.end())
        return where + ": field \"step\": missing";
    if (!kindField->is_string())
        return where + ": field \"step\": expected a text";
    const std::string name = kindField->get<std::string>();
    const StepKind* kind = stepKind(name);
    if (!kind)
        return where + ": field \"step\": unknown kind \"" + name + "\"";

    State& s = *state_;
    Fields fields(step);
    StepAction action = kind->read(fields, s.stage);
    if (auto error = fields.error())
        return where + " (" + name + "): field \"" + error->field + "\": " + error->problem;

    if (kind->startsExtension && !s.stage.store)
        s.launch();
    if (!action)
        return std::nullopt;
    s.stage.out << "== " << where << ": " << name << " ==\n";
    action();
    dispatch::drain();
    s.report.afterStep();
    return std::nullopt;
}

} // namespace watchhost
