#pragma once

#include "widget/Entries.h"
#include "widget/PulseOxygenWidgetModel.h"
#include "widget/common/FamilyMemberIntentModel.h"
#include "widget/common/SelectFamilyMemberIntent.h"
#include "widgetkit/IntentTimelineProvider.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace widget {

// The three widgets' providers share one procedure: pick the configured member (or the first
// stored one), read its model, and answer the placeholder entry when nothing is stored, a
// normal entry when the model allows one, else the empty entry once onboarding was presented
// and the placeholder before. Placeholder and empty entries are answered at once on the
// calling thread; a normal entry on the main queue after the photo is redrawn on a global
// queue. The Rules of each widget say what differs: the entry type, when an entry is normal
// and which ids the placeholder and empty entries carry.
template <class Rules>
class MemberTimelineProvider final
    : public widgetkit::IntentTimelineProvider<SelectFamilyMemberIntent, typename Rules::Entry> {
public:
    using Entry = typename Rules::Entry;
    using Base = widgetkit::IntentTimelineProvider<SelectFamilyMemberIntent, Entry>;

    Entry placeholder(const widgetkit::TimelineProviderContext&) const override { return placeholderEntry(); }

    void getSnapshot(const SelectFamilyMemberIntent& configuration, const widgetkit::TimelineProviderContext&,
                     typename Base::SnapshotCompletion completion) const override {
        entry(configuration, std::move(completion));
    }

    void getTimeline(const SelectFamilyMemberIntent& configuration, const widgetkit::TimelineProviderContext&,
                     typename Base::TimelineCompletion completion) const override {
        entry(configuration, [completion = std::move(completion)](Entry entry) {
            completion(
                widgetkit::Timeline<Entry>({std::move(entry)}, widgetkit::TimelineReloadPolicy::never()));
        });
    }

    // The placeholder entry of this widget: built once per process, at first use, and then
    // reused unchanged.
    static const Entry& placeholderEntry() {
        static const Entry entry = Rules::placeholderEntry(foundation::Date::now());
        return entry;
    }

private:
    static void entry(const SelectFamilyMemberIntent& configuration, std::function<void(Entry)> completion);
};

// The member a configuration chooses: the configured id when a stored member has it, else the
// first stored member's id. The list must not be empty.
std::string chosenMemberId(const std::vector<FamilyMemberIntentModel>& members,
                           const SelectFamilyMemberIntent& configuration);

// The model in the box stored under id, if any.
std::optional<PulseOxygenWidgetModel> storedModel(const WidgetModels& models, const std::string& id);

struct PulseOxygenRules {
    using Entry = PulseOxygenEntry;
    static bool hasValues(const PulseOxygenWidgetModel&) { return true; }
    static Entry placeholderEntry(foundation::Date now);
    static Entry emptyEntry(const std::string& memberId, foundation::Date now);
    static Entry normalEntry(const std::string& memberId, const PulseOxygenWidgetModel& model,
                             std::optional<ui::Image> image, foundation::Date now);
};

struct HeartRateRules {
    using Entry = HeartRateEntry;
    static bool hasValues(const PulseOxygenWidgetModel& model) { return model.heartRateTime.has_value(); }
    static Entry placeholderEntry(foundation::Date now);
    static Entry emptyEntry(const std::string& memberId, foundation::Date now);
    static Entry normalEntry(const std::string& memberId, const PulseOxygenWidgetModel& model,
                             std::optional<ui::Image> image, foundation::Date now);
};

struct OxygenRules {
    using Entry = OxygenEntry;
    static bool hasValues(const PulseOxygenWidgetModel& model) { return model.oxygenTime.has_value(); }
    static Entry placeholderEntry(foundation::Date now);
    static Entry emptyEntry(const std::string& memberId, foundation::Date now);
    static Entry normalEntry(const std::string& memberId, const PulseOxygenWidgetModel& model,
                             std::optional<ui::Image> image, foundation::Date now);
};

using PulseOxygenTimelineProvider = MemberTimelineProvider<PulseOxygenRules>;
using HeartRateTimelineProvider = MemberTimelineProvider<HeartRateRules>;
using OxygenTimelineProvider = MemberTimelineProvider<OxygenRules>;

extern template class MemberTimelineProvider<PulseOxygenRules>;
extern template class MemberTimelineProvider<HeartRateRules>;
extern template class MemberTimelineProvider<OxygenRules>;

} // namespace widget
