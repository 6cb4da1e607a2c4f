/*
 * Keeps a client's queued events in a JSON-lines file named after this process id and a token, and
 * takes over the files that processes no longer running left behind. takeOver scans the directory
 * while holding a process-wide registry of live tokens. It skips journals owned by live processes
 * or by live clients of this process, and claims each of the rest by renaming it to a "-claimed"
 * token name. It then replays the claimed file and sets it aside if it cannot be replayed whole.
 * claimed_ and takenOver_ record which claimed files still hold queued events; uploaded() and
 * rewrite() shrink that record and unlink the claimed files once none of their events is needed.
 * append and rewrite write this run's own journal and warn at most once when they fail.
 */
#include "Journal.h"

#include "EventJson.h"

#include "foundation/Files.h"
#include "foundation/JSONNesting.h"
#include "foundation/UUID.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>

namespace analyticsclient::detail {

namespace fs = std::filesystem;

namespace {

// Journal names are "journal-<pid>-<token>.jsonl"; parseJournalName strips these two parts and
// splits what is between at the first dash.
constexpr std::string_view journalPrefix = "journal-";
constexpr std::string_view journalSuffix = ".jsonl";
// Far more events than a client queues between uploads; a larger journal is not one of ours.
constexpr std::size_t maximumJournalSize = std::size_t{64} << 20;

// Tokens of this process's live journals, so that a journal of this process id that none of
// them owns (left by an earlier process that had the same id) is taken over too.
struct LiveJournals {
    // Guards tokens and is also held for the whole directory scan in takeOver, so two clients of
    // this process never judge the same file at once.
    std::mutex mutex;
    std::set<std::string> tokens;
};

LiveJournals& liveJournals() {
    // Allocated and never freed, so Journal destructors that run while statics are torn down can
    // still lock it.
    static auto& instance = *new LiveJournals;
    return instance;
}

struct JournalName {
    long processId = 0;
    std::string token;
};

// Example: "journal-123-ab12cd34.jsonl" gives processId 123 and token "ab12cd34";
// "journal-123.jsonl" has no dash after the number and gives nullopt. The token is everything
// after the first dash, so "journal-123-ab12cd34-claimed.jsonl" gives token "ab12cd34-claimed".
std::optional<JournalName> parseJournalName(const std::string& name) {
    if (!name.starts_with(journalPrefix) || !name.ends_with(journalSuffix))
        return std::nullopt;
    // Both checks passed and the prefix and suffix cannot overlap, so the name is at least their
    // combined length and the subtraction never wraps.
    const std::string middle =
        name.substr(journalPrefix.size(), name.size() - journalPrefix.size() - journalSuffix.size());
    JournalName parsed;
    // An empty middle or one that does not start with digits makes from_chars fail, and the name
    // is rejected.
    const auto [next, error] = std::from_chars(middle.data(), middle.data() + middle.size(), parsed.processId);
    if (error != std::errc() || next == middle.data() + middle.size() || *next != '-')
        return std::nullopt;
    parsed.token = std::string(next + 1, middle.data() + middle.size());
    if (parsed.token.empty())
        return std::nullopt;
    return parsed;
}

// The first eight characters of a fresh UUID string; together with the process id this is enough
// to tell this process's journals apart.
std::string newToken() {
    return foundation::UUID().uuidString().substr(0, 8);
}

// Every path made here carries this process's id, claimed names included, so other processes see a
// running pid and skip the file.
fs::path journalPath(const fs::path& directory, const std::string& token) {
    return directory / (std::string(journalPrefix) + std::to_string(::getpid()) + "-" + token +
                        std::string(journalSuffix));
}

// events are kept in file order; problem keeps only the first fault found.
struct Replay {
    std::vector<nlohmann::ordered_json> events;
    std::optional<std::string> problem; // why the journal cannot be replayed whole
};

// The events of one journal's text. Only a last line without its line end (a crash cut it
// short) may fail to be an event.
Replay replay(const std::string& text) {
    // Lines are numbered from 1 and count empty lines too, so the number in a message is the
    // line's place in the file.
    Replay result;
    std::size_t start = 0;
    for (std::size_t number = 1; start < text.size(); ++number) {
        auto end = text.find('\n', start);
        const bool torn = end == std::string::npos;
        if (torn)
            end = text.size();
        const std::string_view line(text.data() + start, end - start);
        // For a torn last line end equals text.size(), so start moves past the end and the loop
        // stops.
        start = end + 1;
        // Blank lines, such as the second of "\n\n", are skipped without a problem.
        if (line.empty())
            continue;
        // Depth is checked before parsing so the parser never recurses through a line like the
        // 100,000-bracket one in the tests. A line that is too deep is a problem even when it is
        // the torn last line.
        if (foundation::jsonNestedDeeperThan(line)) {
            result.problem = result.problem.value_or("line " + std::to_string(number) + " is nested deeper than " +
                                                     std::to_string(foundation::maximumJsonDepth) + " levels");
            continue;
        }
        // A NUL would end the parse early, leaving the rest of the line unread.
        auto event = foundation::jsonNulByte(line)
                         ? nlohmann::ordered_json(nlohmann::ordered_json::value_t::discarded)
                         : nlohmann::ordered_json::parse(line, nullptr, false);
        // Only an object whose "event_type" is a string counts as an event; {"event_type":7} or a
        // line that failed to parse falls through.
        if (event.is_object() && event.contains("event_type") && event["event_type"].is_string()) {
            result.events.push_back(std::move(event));
            continue;
        }
        if (!torn)
            result.problem = result.problem.value_or("line " + std::to_string(number) + " is not an event");
    }
    return result;
}

} // namespace

// The token and path are fixed here and nothing is written until append or rewrite. The token
// joins the live registry only when takeOver runs.
Journal::Journal(fs::path directory, std::shared_ptr<Logger> logger)
    : directory_(std::move(directory))
    , logger_(std::move(logger))
    , token_(newToken())
    , path_(journalPath(directory_, token_)) {}

// Releasing this journal's own token and its claim tokens lets a later client of this process take
// over files this one leaves; the files themselves stay on disk.
Journal::~Journal() {
    std::lock_guard lock(liveJournals().mutex);
    liveJournals().tokens.erase(token_);
    for (const auto& token : claimTokens_)
        liveJournals().tokens.erase(token);
}

std::vector<nlohmann::ordered_json> Journal::takeOver() {
    std::vector<fs::path> stale;
    {
        auto& live = liveJournals();
        std::lock_guard lock(live.mutex);
        std::error_code error;
        // Errors end the scan quietly, so an unreadable or missing directory yields no stale
        // journals.
        for (fs::directory_iterator it(directory_, error), end; !error && it != end; it.increment(error)) {
            const std::string name = it->path().filename().string();
            auto parsed = parseJournalName(name);
            if (!parsed)
                continue;
            // A journal with this pid is skipped only while a live client's token names it;
            // otherwise it comes from an earlier process that had the same id. A journal with
            // another pid is skipped while foundation::processIsAlive reports that process
            // running.
            const bool ours = parsed->processId == ::getpid();
            if ((ours && live.tokens.contains(parsed->token)) ||
                (!ours && foundation::processIsAlive(parsed->processId)))
                continue;
            stale.push_back(it->path());
        }
        // Registered under the same lock as the scan, so a concurrent takeOver in another client
        // of this process never counts this client's journal as stale.
        live.tokens.insert(token_);
        foundation::removeStaleTemporaryFiles(directory_, journalPrefix);
    }
    // The names sort as text, so "journal-12-..." comes before "journal-9-...", and the returned
    // events follow that order.
    std::sort(stale.begin(), stale.end());
    std::vector<nlohmann::ordered_json> events;
    for (const auto& path : stale) {
        // The claim token is registered before the rename so that no other client of this process
        // can take the claimed file over in between. It goes into claimTokens_ even when the
        // rename fails, so the destructor still releases it.
        const auto token = newToken() + "-claimed";
        {
            std::lock_guard lock(liveJournals().mutex);
            liveJournals().tokens.insert(token);
        }
        claimTokens_.push_back(token);
        const auto claim = journalPath(directory_, token);
        // rename succeeds for only one of several clients racing for the same path; the others
        // skip the file.
        if (::rename(path.c_str(), claim.c_str()) != 0)
            continue; // another client took it first
        // The read is capped at maximumJournalSize, and a file that is not a readable regular file
        // of that size becomes the problem text.
        const auto file = foundation::readStoredFile(claim, maximumJournalSize);
        Replay replayed;
        if (file)
            replayed = replay(file.bytes);
        else
            replayed.problem = file.error->reason;
        // Whether claimed_ grows tells if a claimed file still holds these events. It does after a
        // clean replay, and also when setAside could not rename the file and queued it for
        // removal. It does not after a successful set-aside.
        const auto claimedBefore = claimed_.size();
        if (replayed.problem)
            setAside(claim, path.filename().string(), *replayed.problem);
        else
            claimed_.push_back(claim);
        // Journals that give no events add no entry, so takenOver_ lines up with the order in
        // which events are appended to the result.
        if (!replayed.events.empty())
            takenOver_.emplace_back(replayed.events.size(), claimed_.size() > claimedBefore);
        std::move(replayed.events.begin(), replayed.events.end(), std::back_inserter(events));
    }
    if (!events.empty() && logger_)
        logger_->log(LogLevel::log, std::to_string(events.size()) + " events of an earlier run queued again");
    return events;
}

// Renamed out of the journals' names at once, before anything else can go wrong with it.
void Journal::setAside(const fs::path& claimed, const std::string& originalName, const std::string& reason) {
    // For example "set-aside-journal-123-ab12cd34-claimed.jsonl" no longer starts with "journal-",
    // so parseJournalName rejects it at every later start.
    const auto aside = directory_ / (std::string(setAsidePrefix) + claimed.filename().string());
    std::string outcome;
    if (::rename(claimed.c_str(), aside.c_str()) == 0) {
        outcome = "kept as " + aside.filename().string();
    } else {
        // Not even renamed: removed, so that it is not taken up again at every start.
        claimed_.push_back(claimed);
        outcome = "removed";
    }
    if (logger_)
        logger_->log(LogLevel::warn, "analytics journal " + (directory_ / originalName).string() +
                                         " cannot be replayed whole (" + reason + "); " + outcome);
}

// unlink failures are ignored. Clearing takenOver_ as well makes keptInClaimedFiles answer 0 from
// here on.
void Journal::removeTakenOver() {
    for (const auto& path : claimed_)
        ::unlink(path.c_str());
    claimed_.clear();
    takenOver_.clear();
}

// The queue's front holds the taken-over events, so uploads use them up entry by entry; counts
// beyond them are this run's events and are ignored. Example: takenOver_ {(3,kept),(2,not kept)}
// and count 4 drain the first entry and leave (1,not kept). keptInClaimedFiles is then 0, so the
// claimed files are removed.
void Journal::uploaded(std::size_t count) {
    while (count > 0 && !takenOver_.empty()) {
        auto& left = takenOver_.front().first;
        const auto gone = std::min(count, left);
        left -= gone;
        count -= gone;
        if (left == 0)
            takenOver_.pop_front();
    }
    if (keptInClaimedFiles() == 0)
        removeTakenOver();
}

// Entries whose file was set aside are not counted, because no claimed file still holds their
// events.
std::size_t Journal::keptInClaimedFiles() const {
    std::size_t count = 0;
    for (const auto& [events, kept] : takenOver_)
        count += kept ? events : 0;
    return count;
}

// One line is added per event to this run's journal; a failure returns false and logs at most one
// warning for the client.
bool Journal::append(const nlohmann::ordered_json& event) {
    if (auto error = foundation::appendLine(path_, jsonLine(event))) {
        warnOnce("could not keep queued events: " + error->description());
        return false;
    }
    return true;
}

bool Journal::rewrite(const std::deque<nlohmann::ordered_json>& queue) {
    // An empty queue leaves nothing to keep, so this run's journal and every claimed file are
    // removed.
    if (queue.empty()) {
        ::unlink(path_.c_str());
        removeTakenOver();
        return true;
    }
    std::string text;
    for (const auto& event : queue)
        text += jsonLine(event) + "\n";
    // The whole queue replaces the journal in one write; if that fails, the claimed files stay so
    // their events survive for the next run.
    if (auto error = foundation::writeFileAtomically(path_, text)) {
        warnOnce("could not keep queued events: " + error->description());
        return false;
    }
    removeTakenOver(); // their events are in this journal now
    return true;
}

// Once per client: a journal that cannot be written fails again with every event.
void Journal::warnOnce(const std::string& message) {
    // warned_ is never reset, so only the first failure of this client's lifetime is logged.
    if (warned_ || !logger_)
        return;
    warned_ = true;
    logger_->log(LogLevel::warn, message);
}

} // namespace analyticsclient::detail
