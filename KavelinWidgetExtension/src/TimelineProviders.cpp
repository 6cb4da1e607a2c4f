/*
 * Builds the timeline entries of the three widgets from what the phone app stored in the app
 * group. One provider template reads the members and models and picks the configured member. It
 * then leaves the rules type to build the entry: placeholder, empty or normal. A normal entry
 * waits for the member's photo to be downscaled, so its completion runs later from that callback;
 * every other path completes at once.
 */
#include "widget/TimelineProviders.h"

#include "widget/DownscaledImage.h"
#include "widget/common/AppGroup.h"

namespace widget {

// Falls back to the first stored member when the configuration names none, or names one no longer
// stored; the caller must pass a non-empty list.
std::string chosenMemberId(const std::vector<FamilyMemberIntentModel>& members,
                           const SelectFamilyMemberIntent& configuration) {
    const auto member = configuration.familyMember();
    if (member && member->identifier()) {
        for (const auto& stored : members)
            if (stored.id == *member->identifier())
                return stored.id;
    }
    return members.front().id;
}

// An id with no stored box and a box without a value both read as nullopt.
std::optional<PulseOxygenWidgetModel> storedModel(const WidgetModels& models, const std::string& id) {
    const auto it = models.find(id);
    if (it == models.end())
        return std::nullopt;
    return it->second.value;
}

template <class Rules>
void MemberTimelineProvider<Rules>::entry(const SelectFamilyMemberIntent& configuration,
                                          std::function<void(Entry)> completion) {
    const auto models = storedWidgetModels();
    const auto members = storedFamilyMemberModels();
    // With no members there is nobody to show, so the placeholder comes before any model lookup;
    // this also keeps chosenMemberId away from an empty list.
    if (members->empty()) {
        completion(placeholderEntry());
        return;
    }
    const std::string id = chosenMemberId(*members, configuration);
    auto model = storedModel(*models, id);
    if (model && Rules::hasValues(*model)) {
        // The photo travels to the global queue alone; the entry keeps only its thumbnail.
        auto photo = std::move(model->image);
        // Moving out of the optional leaves it engaged with a moved-from value; resetting it keeps
        // that value out of the model captured below.
        model->image.reset();
        downscaledImage(std::move(photo), [id, model = std::move(*model), completion = std::move(completion)](
                                              std::optional<ui::Image> image) {
            completion(Rules::normalEntry(id, model, std::move(image), foundation::Date::now()));
        });
        return;
    }
    // Without values, the widget shows the empty state only once onboarding was presented; before
    // that it stays a placeholder.
    if (isOnboardingPresented()) {
        completion(Rules::emptyEntry(id, foundation::Date::now()));
    } else {
        completion(placeholderEntry());
    }
}

PulseOxygenEntry PulseOxygenRules::placeholderEntry(foundation::Date now) {
    return {WidgetViewState::placeholder, idSelectedFamilyMember(), "", std::nullopt, "", "", now, now, now};
}

PulseOxygenEntry PulseOxygenRules::emptyEntry(const std::string& memberId, foundation::Date now) {
    return {WidgetViewState::empty, memberId, "", std::nullopt, "", "", now, now, now};
}

PulseOxygenEntry PulseOxygenRules::normalEntry(const std::string& memberId,
                                               const PulseOxygenWidgetModel& model,
                                               std::optional<ui::Image> image, foundation::Date now) {
    return {WidgetViewState::normal, memberId,         model.name,
            std::move(image),        model.heartRate,  model.oxygen,
            model.heartRateTime,     model.oxygenTime, now};
}

HeartRateEntry HeartRateRules::placeholderEntry(foundation::Date now) {
    return {WidgetViewState::placeholder, "", "", std::nullopt, "", now};
}

// The heart-rate widget's empty entry carries the phone app's selected member, not the chosen one.
HeartRateEntry HeartRateRules::emptyEntry(const std::string&, foundation::Date now) {
    return {WidgetViewState::empty, idSelectedFamilyMember(), "", std::nullopt, "", now};
}

HeartRateEntry HeartRateRules::normalEntry(const std::string& memberId, const PulseOxygenWidgetModel& model,
                                           std::optional<ui::Image> image, foundation::Date now) {
    // A missing heart-rate time falls back to the entry's time, now.
    return {WidgetViewState::normal, memberId,        model.name,
            std::move(image),        model.heartRate, model.heartRateTime.value_or(now)};
}

OxygenEntry OxygenRules::placeholderEntry(foundation::Date now) {
    return {WidgetViewState::placeholder, idSelectedFamilyMember(), "", std::nullopt, "", now};
}

OxygenEntry OxygenRules::emptyEntry(const std::string& memberId, foundation::Date now) {
    return {WidgetViewState::empty, memberId, "", std::nullopt, "", now};
}

OxygenEntry OxygenRules::normalEntry(const std::string& memberId, const PulseOxygenWidgetModel& model,
                                     std::optional<ui::Image> image, foundation::Date now) {
    return {WidgetViewState::normal, memberId,     model.name,
            std::move(image),        model.oxygen, model.oxygenTime.value_or(now)};
}

// The template is defined in this source, so each rules type it serves is instantiated here
// explicitly for other sources to link against.
template class MemberTimelineProvider<PulseOxygenRules>;
template class MemberTimelineProvider<HeartRateRules>;
template class MemberTimelineProvider<OxygenRules>;

} // namespace widget
