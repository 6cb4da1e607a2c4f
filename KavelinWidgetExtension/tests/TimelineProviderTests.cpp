/*
 * Tests the pulse-oxygen (medium), heart-rate and blood-oxygen timeline providers against
 * app-group data written through the AppGroupTest fixture, with the clock pinned to pinnedNow. The
 * snapshot helper calls getSnapshot, records whether the answer arrived before the call returned
 * and on which thread, then drains the dispatch queues so deferred answers land. Together the
 * tests cover which state and member id each widget picks, what an entry carries, timelines, the
 * kept placeholder and photo redrawing. They also check that one round of requests decodes each
 * stored list once, and that requests from many threads are each answered once.
 */
#include "AppGroupFixture.h"

#include "foundation/Clock.h"
#include "uikit/UIScreen.h"
#include "widget/TimelineProviders.h"
#include "widget/testing/TestPhotos.h"

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

namespace widget::tests {
namespace {

using foundation::Date;
using widgetkit::TimelineProviderContext;
using widgetkit::WidgetFamily;

// pinnedNow lies 90,200 s after oxygenTime, and heartRateTime lies 60 s after oxygenTime, so an
// entry dated now, at its oxygen reading or at its heart-rate reading can be told apart.
const Date pinnedNow = Date::fromTimeIntervalSince1970(1'797'500'000);
const Date oxygenTime = Date::fromTimeIntervalSince1970(1'797'409'800);
const Date heartRateTime = Date::fromTimeIntervalSince1970(1'797'409'860);

// With an id, the member uses that id as both its identifier and its display string; std::nullopt
// gives an intent with no member at all.
std::shared_ptr<SelectFamilyMemberIntent> configured(std::optional<std::string> id) {
    auto intent = std::make_shared<SelectFamilyMemberIntent>();
    if (id)
        intent->setFamilyMember(std::make_shared<FamilyMemberIntent>(*id, *id));
    return intent;
}

// A member that is configured but carries no identifier, which the providers must treat like no
// configured member.
std::shared_ptr<SelectFamilyMemberIntent> configuredWithoutIdentifier() {
    auto intent = std::make_shared<SelectFamilyMemberIntent>();
    intent->setFamilyMember(std::make_shared<FamilyMemberIntent>(std::nullopt, "Me"));
    return intent;
}

// Field order follows the brace initializer: photo, name, oxygen value, heart-rate value, oxygen
// time, heart-rate time. Every model built here therefore reads "97" for oxygen and "72" for heart
// rate.
PulseOxygenWidgetModel model(std::string name, std::optional<Date> oxygenAt, std::optional<Date> heartRateAt,
                             std::optional<foundation::Data> photo = std::nullopt) {
    return {std::move(photo), std::move(name), "97", "72", oxygenAt, heartRateAt};
}

// What one request answered, and how.
template <class Entry> struct Answer {
    std::vector<Entry> entries;
    // True only if the completion ran synchronously inside getSnapshot.
    bool answeredBeforeReturning = false;
    bool answeredOnMainThread = false;
};

template <class Provider>
Answer<typename Provider::Entry> snapshot(const SelectFamilyMemberIntent& intent,
                                          TimelineProviderContext context = {}) {
    Answer<typename Provider::Entry> answer;
    Provider{}.getSnapshot(intent, context, [&](typename Provider::Entry entry) {
        answer.entries.push_back(std::move(entry));
        // Records the thread of the latest answer; with one answer per request this is its only
        // answer.
        answer.answeredOnMainThread = dispatch::isMainThread();
    });
    // Checked before the drain, so only a completion that ran inside getSnapshot counts as
    // answering before returning.
    answer.answeredBeforeReturning = !answer.entries.empty();
    // Runs queued work, so answers deferred to the main queue arrive before the helper returns.
    dispatch::drain();
    return answer;
}

class TimelineProviderTest : public AppGroupTest {
protected:
    // Pins Clock to pinnedNow for each test; Clock::advance can still move it forward within a
    // test.
    foundation::ScopedClock clock_{pinnedNow};
};

// Which state and id each widget answers for one stored situation.
struct Expected {
    WidgetViewState state;
    // For a placeholder, expectAnswer compares against the provider's own placeholderEntry id
    // instead.
    std::string id; // unused for the placeholder, whose id is the placeholder entry's
};

// One row of the decision table. selectedId std::nullopt means the selected-member key is removed,
// and each widget has its own expected state and id.
struct DecisionCase {
    const char* what;
    std::vector<FamilyMemberIntentModel> members;
    bool onboarding;
    std::optional<std::string> selectedId;
    std::shared_ptr<SelectFamilyMemberIntent> configuration;
    Expected pulseOxygen, heartRate, oxygen;
};

template <class Provider>
void expectAnswer(const char* what, const char* widget, const SelectFamilyMemberIntent& intent,
                  const Expected& expected) {
    const auto answer = snapshot<Provider>(intent);
    ASSERT_EQ(answer.entries.size(), 1u) << what << " / " << widget;
    const auto& entry = answer.entries.front();
    EXPECT_EQ(entry.state, expected.state) << what << " / " << widget;
    // A placeholder's id is whatever the kept placeholder entry holds, so the row leaves it blank.
    const std::string id =
        expected.state == WidgetViewState::placeholder ? Provider::placeholderEntry().id : expected.id;
    EXPECT_EQ(entry.id, id) << what << " / " << widget;
    // Normal entries come later on the main queue; the others at once on the calling thread.
    EXPECT_EQ(answer.answeredBeforeReturning, expected.state != WidgetViewState::normal)
        << what << " / " << widget;
    // Every answer, immediate or deferred, must come on the main thread; the immediate ones do
    // only because the test itself runs there.
    EXPECT_TRUE(answer.answeredOnMainThread);
}

// The stored models are a1 (both times), b2 (no heart-rate time) and d4 (an empty box); c3 has
// none. A missing, unknown or identifier-less configured member falls back to the first stored
// member. For example, in "no model, onboarding presented" the first member c3 has no model, so
// the pulse and oxygen widgets answer empty with c3, while the heart-rate widget answers empty
// with the stored selected id "sel".
TEST_F(TimelineProviderTest, choosesStateAndIdByTheStoredData) {
    using S = WidgetViewState;
    const std::vector<FamilyMemberIntentModel> annaBen{{"a1", "Anna"}, {"b2", "Ben"}};
    const std::vector<FamilyMemberIntentModel> carlaFirst{{"c3", "Carla"}, {"a1", "Anna"}};
    const DecisionCase cases[] = {
        {"no members: placeholder whatever is configured",
         {},
         true,
         "sel",
         configured("a1"),
         {S::placeholder, ""},
         {S::placeholder, ""},
         {S::placeholder, ""}},
        {"configured member with both values",
         annaBen,
         true,
         "sel",
         configured("a1"),
         {S::normal, "a1"},
         {S::normal, "a1"},
         {S::normal, "a1"}},
        {"configured member no longer stored: the first one",
         annaBen,
         false,
         "sel",
         configured("zz"),
         {S::normal, "a1"},
         {S::normal, "a1"},
         {S::normal, "a1"}},
        {"no configured member: the first one",
         annaBen,
         false,
         "sel",
         configured(std::nullopt),
         {S::normal, "a1"},
         {S::normal, "a1"},
         {S::normal, "a1"}},
        {"configured member without identifier: the first one",
         annaBen,
         false,
         "sel",
         configuredWithoutIdentifier(),
         {S::normal, "a1"},
         {S::normal, "a1"},
         {S::normal, "a1"}},
        {"no heart-rate time, onboarding presented",
         annaBen,
         true,
         "sel",
         configured("b2"),
         {S::normal, "b2"},
         {S::empty, "sel"},
         {S::normal, "b2"}},
        {"no heart-rate time, no selected member stored",
         annaBen,
         true,
         std::nullopt,
         configured("b2"),
         {S::normal, "b2"},
         {S::empty, ""},
         {S::normal, "b2"}},
        {"no heart-rate time, onboarding not presented",
         annaBen,
         false,
         "sel",
         configured("b2"),
         {S::normal, "b2"},
         {S::placeholder, ""},
         {S::normal, "b2"}},
        {"no model, onboarding presented",
         carlaFirst,
         true,
         "sel",
         configured(std::nullopt),
         {S::empty, "c3"},
         {S::empty, "sel"},
         {S::empty, "c3"}},
        {"no model, onboarding not presented",
         carlaFirst,
         false,
         "sel",
         configured("c3"),
         {S::placeholder, ""},
         {S::placeholder, ""},
         {S::placeholder, ""}},
        {"an empty box counts as no model",
         {{"d4", "Dora"}},
         true,
         "sel",
         configured("d4"),
         {S::empty, "d4"},
         {S::empty, "sel"},
         {S::empty, "d4"}},
    };
    for (const auto& c : cases) {
        // Every case rewrites members, models and the onboarding flag, so nothing from the
        // previous row leaks into the next.
        storeMembers(c.members);
        storeModels({{"a1", Box<PulseOxygenWidgetModel>{model("Anna", oxygenTime, heartRateTime)}},
                     {"b2", Box<PulseOxygenWidgetModel>{model("Ben", oxygenTime, std::nullopt)}},
                     {"d4", Box<PulseOxygenWidgetModel>{}}});
        storeValue(isOnboardingPresentedKey, c.onboarding);
        if (c.selectedId) {
            storeValue(idSelectedFamilyMemberKey, *c.selectedId);
        } else {
            // Removes the key rather than storing an empty string, so the row tests a truly absent
            // selected id; the heart-rate widget then answers empty with "".
            suite()->removeObject(idSelectedFamilyMemberKey);
        }
        expectAnswer<PulseOxygenTimelineProvider>(c.what, "medium", *c.configuration, c.pulseOxygen);
        expectAnswer<HeartRateTimelineProvider>(c.what, "heart rate", *c.configuration, c.heartRate);
        expectAnswer<OxygenTimelineProvider>(c.what, "blood oxygen", *c.configuration, c.oxygen);
    }
}

// Normal entries copy the stored strings and times unchanged. The pulse entry is dated now, while
// the heart-rate and oxygen entries are dated at their own readings.
TEST_F(TimelineProviderTest, normalEntriesCarryTheModelAsStored) {
    storeMembers({{"a1", "Anna"}});
    storeModels({{"a1", Box<PulseOxygenWidgetModel>{PulseOxygenWidgetModel{std::nullopt, "Anna", "97 %", "",
                                                                           oxygenTime, heartRateTime}}}});

    const auto pulse = snapshot<PulseOxygenTimelineProvider>(*configured("a1")).entries.at(0);
    EXPECT_EQ(pulse.name, "Anna");
    EXPECT_EQ(pulse.oxygenValue, "97 %");
    EXPECT_EQ(pulse.heartRatevalue, "") << "shown as stored, even empty";
    EXPECT_EQ(pulse.oxygenDate, oxygenTime);
    EXPECT_EQ(pulse.heartRateDate, heartRateTime);
    EXPECT_EQ(pulse.date, pinnedNow);
    // No photo was stored, so the entry carries no image.
    EXPECT_FALSE(pulse.image);

    const auto heart = snapshot<HeartRateTimelineProvider>(*configured("a1")).entries.at(0);
    EXPECT_EQ(heart.value, "");
    EXPECT_EQ(heart.date, heartRateTime) << "dated at its reading";
    const auto oxygen = snapshot<OxygenTimelineProvider>(*configured("a1")).entries.at(0);
    EXPECT_EQ(oxygen.name, "Anna");
    EXPECT_EQ(oxygen.value, "97 %");
    EXPECT_EQ(oxygen.date, oxygenTime);
}

// The medium entry stays normal with both dates absent. With no oxygen time and no onboarding flag
// stored, the oxygen widget answers placeholder.
TEST_F(TimelineProviderTest, mediumEntryWithoutTimesIsStillNormal) {
    storeMembers({{"a1", "Anna"}});
    storeModels({{"a1", Box<PulseOxygenWidgetModel>{model("Anna", std::nullopt, std::nullopt)}}});
    const auto entry = snapshot<PulseOxygenTimelineProvider>(*configured("a1")).entries.at(0);
    EXPECT_EQ(entry.state, WidgetViewState::normal);
    EXPECT_FALSE(entry.heartRateDate);
    EXPECT_FALSE(entry.oxygenDate);
    EXPECT_EQ(snapshot<OxygenTimelineProvider>(*configured("a1")).entries.at(0).state,
              WidgetViewState::placeholder);
}

// A member with no stored model while onboarding is presented gives empty entries: blank name and
// values, and every date equal to pinnedNow.
TEST_F(TimelineProviderTest, emptyEntriesHaveNoValuesAndAreDatedNow) {
    storeMembers({{"a1", "Anna"}});
    storeValue(isOnboardingPresentedKey, true);
    const auto pulse = snapshot<PulseOxygenTimelineProvider>(*configured("a1")).entries.at(0);
    EXPECT_EQ(pulse.state, WidgetViewState::empty);
    EXPECT_EQ(pulse.name, "");
    EXPECT_EQ(pulse.heartRatevalue, "");
    EXPECT_EQ(pulse.oxygenValue, "");
    EXPECT_EQ(pulse.heartRateDate, pinnedNow);
    EXPECT_EQ(pulse.oxygenDate, pinnedNow);
    EXPECT_EQ(pulse.date, pinnedNow);
    const auto oxygen = snapshot<OxygenTimelineProvider>(*configured("a1")).entries.at(0);
    EXPECT_EQ(oxygen.value, "");
    EXPECT_EQ(oxygen.date, pinnedNow);
}

// Each timeline holds exactly one entry with the never reload policy. The oxygen timeline is
// normal, so it arrives only after the drain; that is why it is collected into a vector.
TEST_F(TimelineProviderTest, timelineHoldsOneEntryAndNeverReloads) {
    storeMembers({{"a1", "Anna"}});
    storeModels({{"a1", Box<PulseOxygenWidgetModel>{model("Anna", oxygenTime, heartRateTime)}}});
    std::vector<widgetkit::Timeline<OxygenEntry>> timelines;
    OxygenTimelineProvider{}.getTimeline(*configured("a1"), {},
                                         [&](auto timeline) { timelines.push_back(timeline); });
    PulseOxygenTimelineProvider{}.getTimeline(*configured(std::nullopt), {}, [&](auto timeline) {
        EXPECT_EQ(timeline.entries.size(), 1u);
        EXPECT_EQ(timeline.policy, widgetkit::TimelineReloadPolicy::never());
    });
    dispatch::drain();
    ASSERT_EQ(timelines.size(), 1u);
    ASSERT_EQ(timelines[0].entries.size(), 1u);
    EXPECT_EQ(timelines[0].entries[0].state, WidgetViewState::normal);
    EXPECT_EQ(timelines[0].policy.kind(), widgetkit::TimelineReloadPolicy::Kind::never);
}

// The widget family in the context does not change the oxygen entry: the same state, value and
// reading time for every family.
TEST_F(TimelineProviderTest, bloodOxygenEntryIsTheSameForEveryFamily) {
    storeMembers({{"a1", "Anna"}});
    storeModels({{"a1", Box<PulseOxygenWidgetModel>{model("Anna", oxygenTime, heartRateTime)}}});
    for (auto family : {WidgetFamily::systemSmall, WidgetFamily::accessoryInline,
                        WidgetFamily::accessoryRectangular, WidgetFamily::accessoryCircular}) {
        const auto entry =
            snapshot<OxygenTimelineProvider>(*configured("a1"), {family, 158, 72, false}).entries.at(0);
        EXPECT_EQ(entry.state, WidgetViewState::normal) << widgetkit::name(family);
        EXPECT_EQ(entry.value, "97") << widgetkit::name(family);
        EXPECT_EQ(entry.date, oxygenTime) << widgetkit::name(family);
    }
}

// A later placeholder call keeps the first entry's id and date, even after an hour passes and the
// selected id changes. The heart-rate placeholder's id is "", and the pulse placeholder's
// heart-rate and oxygen dates equal its own date.
TEST_F(TimelineProviderTest, placeholderEntryIsBuiltOnceAndKept) {
    storeValue(idSelectedFamilyMemberKey, "first");
    const auto pulse = PulseOxygenTimelineProvider{}.placeholder({});
    const auto oxygen = OxygenTimelineProvider{}.placeholder({});
    const auto heart = HeartRateTimelineProvider{}.placeholder({});

    foundation::Clock::advance(3600);
    storeValue(idSelectedFamilyMemberKey, "second");
    const auto again = PulseOxygenTimelineProvider{}.placeholder({});
    EXPECT_EQ(again.id, pulse.id);
    EXPECT_EQ(again.date, pulse.date);
    EXPECT_EQ(OxygenTimelineProvider{}.placeholder({}).date, oxygen.date);
    EXPECT_EQ(OxygenTimelineProvider{}.placeholder({}).id, oxygen.id);
    EXPECT_EQ(heart.id, "");
    EXPECT_EQ(again.state, WidgetViewState::placeholder);
    EXPECT_EQ(again.heartRateDate, again.date);
    EXPECT_EQ(again.oxygenDate, again.date);

    // A snapshot with nothing stored answers that same entry.
    const auto snap = snapshot<PulseOxygenTimelineProvider>(*configured("a1")).entries.at(0);
    EXPECT_EQ(snap.date, pulse.date);
    EXPECT_EQ(snap.id, pulse.id);
}

// A stored photo is redrawn so that its longer side is 150 points, at the screen scale. Bytes that
// are no image, or no photo at all, give an entry without an image that is still normal.
TEST_F(TimelineProviderTest, photosAreRedrawnIntoTheEntry) {
    const auto scale = uikit::UIScreen::main().scale();
    struct Case {
        const char* what;
        std::optional<foundation::Data> photo;
        std::optional<uikit::CGSize> size;
    };
    const Case cases[] = {
        {"landscape JPEG", testing::makeJpeg(300, 200), uikit::CGSize{150, 100}},
        {"portrait PNG", testing::makePng(200, 300), uikit::CGSize{100, 150}},
        {"small square, scaled up", testing::makeJpeg(100, 100), uikit::CGSize{150, 150}},
        {"bytes that are no image", foundation::Data{'h', 'e', 'l', 'l', 'o'}, std::nullopt},
        {"no photo", std::nullopt, std::nullopt},
    };
    storeMembers({{"a1", "Anna"}});
    for (const auto& c : cases) {
        storeModels({{"a1", Box<PulseOxygenWidgetModel>{model("Anna", oxygenTime, heartRateTime, c.photo)}}});
        const auto entry = snapshot<HeartRateTimelineProvider>(*configured("a1")).entries.at(0);
        EXPECT_EQ(entry.state, WidgetViewState::normal) << c.what;
        ASSERT_EQ(entry.image.has_value(), c.size.has_value()) << c.what;
        if (!c.size)
            continue;
        const auto& image = entry.image->uiImage();
        EXPECT_EQ(image.size(), *c.size) << c.what;
        EXPECT_EQ(image.scale(), scale) << c.what;
        ASSERT_TRUE(image.bitmap()) << "holds the redrawn pixels, not the photo data";
        // The pixel width is points times scale; for example, 150 points at scale 3 gives 450
        // pixels.
        EXPECT_EQ(image.bitmap()->width(), static_cast<size_t>(c.size->width * scale)) << c.what;
    }
}

// Counts the decodes of stored app-group data while it lives.
class DecodeCount {
public:
    // Counts under a mutex because decodes may happen on threads other than the one reading the
    // counts.
    DecodeCount() {
        setAppGroupDecodeObserver([this](const std::string& key) {
            std::lock_guard lock(mutex_);
            ++counts_[key];
        });
    }
    // Removes the observer so no later decode calls into a destroyed counter.
    ~DecodeCount() { setAppGroupDecodeObserver(nullptr); }
    // Reads under the same lock; a key never decoded reads 0, and reading it also inserts it.
    int operator[](const std::string& key) {
        std::lock_guard lock(mutex_);
        return counts_[key];
    }

private:
    std::mutex mutex_;
    std::map<std::string, int> counts_;
};

// One round of requests decodes each stored list once. A change to the suite is decoded once more
// by the next request, and reading again without a change does not decode.
TEST_F(TimelineProviderTest, oneRoundOfRequestsDecodesEachStoredListOnce) {
    storeMembers({{"a1", "Anna"}, {"b2", "Ben"}});
    storeModels({{"a1", Box<PulseOxygenWidgetModel>{model("Anna", oxygenTime, heartRateTime)}}});
    storeValue(isOnboardingPresentedKey, true);
    // Created after the data is stored, so only the reads from here on are counted.
    DecodeCount decodes;
    // What one command asks: the configuration's default member, then a snapshot and a timeline
    // in each family of each widget.
    ASSERT_EQ(loadFamilyMemberModels().size(), 2u);
    const auto intent = configured("a1");
    const auto ask = [&](auto provider, std::initializer_list<WidgetFamily> families) {
        for (const auto family : families) {
            const TimelineProviderContext context{family, 0, 0, false};
            provider.getSnapshot(*intent, context, [](auto entry) { EXPECT_EQ(entry.id, "a1"); });
            provider.getTimeline(*intent, context,
                                 [](auto timeline) { EXPECT_EQ(timeline.entries.size(), 1u); });
        }
    };
    // Four oxygen families plus one heart-rate and one medium family, each asked for a snapshot
    // and a timeline: 12 requests in all, yet each list is decoded only once.
    ask(OxygenTimelineProvider{}, {WidgetFamily::systemSmall, WidgetFamily::accessoryInline,
                                   WidgetFamily::accessoryRectangular, WidgetFamily::accessoryCircular});
    ask(HeartRateTimelineProvider{}, {WidgetFamily::systemSmall});
    ask(PulseOxygenTimelineProvider{}, {WidgetFamily::systemMedium});
    dispatch::drain();
    EXPECT_EQ(decodes[familyMemberModelsKey], 1);
    EXPECT_EQ(decodes[pulseOxygenWidgetModelsKey], 1);

    // A change of the suite is seen by the next request, decoded once more.
    storeMembers({{"b2", "Ben"}});
    // The configured a1 is gone, so the oxygen widget falls back to b2. b2 has a model but no
    // oxygen time here, and with onboarding presented the entry is empty, dated for b2.
    const auto answer = snapshot<OxygenTimelineProvider>(*intent);
    ASSERT_EQ(answer.entries.size(), 1u);
    EXPECT_EQ(answer.entries.front().id, "b2");
    EXPECT_EQ(answer.entries.front().state, WidgetViewState::empty);
    EXPECT_EQ(decodes[familyMemberModelsKey], 2);
    EXPECT_EQ(loadFamilyMemberModels(), (std::vector<FamilyMemberIntentModel>{{"b2", "Ben"}}));
    // loadFamilyMemberModels reuses the list already decoded after the change, so the count stays
    // at 2.
    EXPECT_EQ(decodes[familyMemberModelsKey], 2);
}

// Four threads each send 12 heart-rate timelines and 12 medium snapshots, 96 answers in all. Odd
// requests ask for a1, which has a heart-rate time, and must be normal; even ones ask for b2 and
// must be empty. Normal answers must come on the main thread, and empty ones on the thread that
// asked.
TEST_F(TimelineProviderTest, requestsFromManyThreadsAreAnsweredOnce) {
    storeMembers({{"a1", "Anna"}, {"b2", "Ben"}});
    storeModels({{"a1", Box<PulseOxygenWidgetModel>{model("Anna", oxygenTime, heartRateTime,
                                                          testing::makeJpeg(64, 48))}},
                 {"b2", Box<PulseOxygenWidgetModel>{model("Ben", oxygenTime, std::nullopt)}}});
    storeValue(isOnboardingPresentedKey, true);

    constexpr int threads = 4, requests = 12;
    std::atomic<int> normalOffMain{0}, emptyOnOtherThread{0}, answers{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            const auto me = std::this_thread::get_id();
            for (int i = 0; i < requests; ++i) {
                const auto intent = configured(i % 2 ? "a1" : "b2");
                HeartRateTimelineProvider{}.getTimeline(*intent, {}, [&, me, i](auto timeline) {
                    const auto& entry = timeline.entries.at(0);
                    if (entry.state == WidgetViewState::normal && !dispatch::isMainThread())
                        ++normalOffMain;
                    // An empty answer must arrive synchronously on the requesting worker, never on
                    // another thread.
                    if (entry.state == WidgetViewState::empty && std::this_thread::get_id() != me)
                        ++emptyOnOtherThread;
                    if ((i % 2 == 1) != (entry.state == WidgetViewState::normal))
                        ADD_FAILURE() << "wrong state";
                    ++answers;
                });
                PulseOxygenTimelineProvider{}.getSnapshot(*intent, {}, [&](auto) { ++answers; });
            }
            (void)t;
        });
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Normal answers wait on the main queue, so the main thread keeps draining until all 96 have
    // arrived or 60 seconds pass.
    while (answers.load() < threads * requests * 2 && std::chrono::steady_clock::now() < deadline) {
        dispatch::drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (auto& worker : workers)
        worker.join();
    // A last drain after joining catches any answer queued after the loop stopped.
    dispatch::drain();
    EXPECT_EQ(answers.load(), threads * requests * 2);
    EXPECT_EQ(normalOffMain.load(), 0);
    EXPECT_EQ(emptyOnOtherThread.load(), 0);
}

} // namespace
} // namespace widget::tests
