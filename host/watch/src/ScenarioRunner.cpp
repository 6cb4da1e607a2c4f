#include "ScenarioRunner.h"

#include "ComplicationSteps.h"
#include "Report.h"
#include "Stage.h"
#include "Steps.h"

#include "watch/app/ExtensionDelegate.h"
#include "watch/app/Storyboard.h"
#include "watch/core/WatchConnectivityService.h"

#include "analyticsclient/ClientRecord.h"

#include "dispatch/Dispatch.h"
#include "foundation/Console.h"
#include "foundation/Escaping.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UUID.h"
#include "watchkit/WKExtension.h"
#include "watchkit/WKInterfaceNavigation.h"

#include <vector>

namespace watchhost {

using nlohmann::json;

struct ScenarioRunner::State {
    explicit State(std::ostream& out)
        : stage(out)
        , report(stage) {}

    Stage stage;
    Report report;
    std::shared_ptr<watch::ExtensionDelegate> delegate = std::make_shared<watch::ExtensionDelegate>();
    foundation::NotificationCenter::ObserverId observer = 0;

    // As the platform starts the extension: its interface, its delegate, the launch, then the
    // first activation.
    void launch() {
        stage.out << "== launch ==\n";
        auto& extension = watchkit::WKExtension::shared();
        extension.setDelegate(delegate);
        extension.finishLaunching();
        stage.store = &watch::StorageService::shared();
        dispatch::drain();
        // The first screen comes up before the extension hears it is active, as on the watch;
        // what the screen asks of the phone settles before the delegate reloads the root.
        watchkit::WKInterfaceNavigation::shared().setVisible(true);
        dispatch::drain();
        extension.setApplicationState(watchkit::WKApplicationState::active);
        dispatch::drain();
        report.afterStep();
    }

    // Every text of the step that reads as a UUID: the scenario's own, printed as written.
    // Walked with a list of its own, not by recursion: a step may nest as deep as it likes.
    void noteUuids(const json& step) {
        std::vector<const json*> pending{&step};
        while (!pending.empty()) {
            const json* value = pending.back();
            pending.pop_back();
            if (value->is_string()) {
                if (auto uuid = foundation::UUID::fromString(value->get_ref<const std::string&>())) {
                    stage.scenarioUuids.insert(value->get<std::string>());
                    stage.scenarioUuids.insert(uuid->uuidString());
                }
            } else if (value->is_structured()) {
                for (const auto& item : *value)
                    pending.push_back(&item);
            }
        }
    }
};

ScenarioRunner::ScenarioRunner(std::ostream& out)
    : state_(std::make_unique<State>(out)) {
    // The interface exists before the extension runs, as the platform's storyboard does.
    watch::registerStoryboard();
    analyticsclient::setClientRecording(true);
    registerComplicationDataSource();
    // Console lines are part of what happened; warnings are for the user, on standard error.
    foundation::setConsoleSink(
        [this](const std::string& line) { state_->stage.log.add(&EventLog::console, line); },
        foundation::ConsoleWarnings::toStandardError);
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
    analyticsclient::setClientRecording(false);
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
        return where + ": field \"step\": unknown kind " + foundation::quotedText(name);

    State& s = *state_;
    s.noteUuids(step);
    Fields fields(step);
    StepAction action = kind->read(fields, s.stage);
    if (auto error = fields.error())
        return where + " (" + name + "): field " + foundation::quotedText(error->field) + ": " +
               error->problem;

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
