/*
 * Sends a player a random stream of commands, drawn by weight from a table, and writes the
 * commands and the published states to a journal. `step` draws a command, performs it and lets the
 * loop run for a random gap; `probe` checks that the player still obeys, with a load that must
 * reach playing and a pause that must hold. Commands get the player through `player()`, which
 * makes one when none is left after a release. The states since the last load are what `probe`
 * judges and what its failure text lists. All draws share one seeded generator, so adding or
 * moving a draw changes what a seed yields.
 */
#include "CommandStorm.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zuvo::soak {
namespace {

/// The probe's time-outs are generous: it checks that commands are obeyed, not how fast.
constexpr double probeLoadSeconds = 30;
constexpr double probePauseSeconds = 5;
// How long state and position must stay put for a pause to count as held.
constexpr double pauseHoldSeconds = 0.6;

// Cuts off what a state carries, so that `stateCounts_` groups by case: "x(1)" becomes "x".
// Without a bracket `find` gives npos and the whole text is kept.
std::string caseName(const PlayerState& state) {
    auto text = state.description();
    return text.substr(0, text.find('('));
}

// `pattern` must hold exactly one conversion, for a double. A result longer than 95 characters is
// cut.
std::string format(const char* pattern, double value) {
    char text[96];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

}  // namespace

// The weights are relative and add up to 88, so a load has 16 chances in 88. `pick` walks the
// entries in this order, so reordering them also changes what a seed yields.
const std::vector<CommandStorm::Weighted>& CommandStorm::commandTable() {
    static const std::vector<Weighted> table{
        {Command::load, "load", 16},    {Command::play, "play", 14},       {Command::pause, "pause", 12},
        {Command::seek, "seek", 12},    {Command::scrub, "scrub", 5},      {Command::quality, "quality", 7},
        {Command::rate, "rate", 6},     {Command::volume, "volume", 6},    {Command::stop, "stop", 4},
        {Command::end, "end", 2},       {Command::release, "release", 4},
    };
    return table;
}

CommandStorm::CommandStorm(const SoakMedia& media, dispatch::RunLoop& loop, SoakJournal& journal, std::uint64_t seed,
                           std::vector<Source> sources)
    : media_(media), loop_(loop), journal_(journal), random_(seed), sources_(std::move(sources)) {}

// `sources_` must not be empty, since the index is drawn from its size.
Source CommandStorm::drawSource() { return sources_[random_.index(sources_.size())]; }

// Runs the loop and may write to the journal, so both must still be alive when the storm is
// destroyed.
CommandStorm::~CommandStorm() { quiesce(); }

ZuvoPlayer& CommandStorm::player() {
    if (player_) return *player_;
    note("create");
    player_ = ZuvoPlayer::create(ZuvoPlayerSettings(false));
    player_->state().sink([this](const PlayerState& state) { observe(state); }).store(handles_);
    return *player_;
}

// `sinceLoad_` starts afresh with each load, while the counts run on across loads and players.
// Errors are counted by their full description, which keeps different causes apart.
void CommandStorm::observe(const PlayerState& state) {
    sinceLoad_.push_back(state);
    ++stateCounts_[caseName(state)];
    if (state.isError()) ++errorCounts_[state.description()];
    note("  state " + state.description());
}

const CommandStorm::Weighted& CommandStorm::pick() {
    int total = 0;
    for (const auto& entry : commandTable()) total += entry.weight;
    // The draw is reduced by each weight it passes: 20 passes load (16), and the remaining 4 is
    // below 14, so play is chosen. A draw below the total always ends inside the loop.
    auto draw = static_cast<int>(random_.index(static_cast<std::size_t>(total)));
    for (const auto& entry : commandTable()) {
        if (draw < entry.weight) return entry;
        draw -= entry.weight;
    }
    return commandTable().back();
}

void CommandStorm::step() {
    const auto& entry = pick();
    ++commandCounts_[entry.name];
    perform(entry.command);
    ++commands_;
    gap();
}

void CommandStorm::perform(Command command) {
    switch (command) {
    case Command::load: {
        source_ = drawSource();
        auto& target = player();
        // Cleared after `player()`, so states published while a new player is made are not taken
        // for this load's, and before the load, so its first states are kept.
        sinceLoad_.clear();
        note(media_.load(target, source_, random_));
        break;
    }
    case Command::play: note("play"); player().play(); break;
    case Command::pause: note("pause"); player().pause(); break;
    case Command::seek: seek(); break;
    case Command::scrub: scrub(); break;
    case Command::quality: selectQuality(); break;
    case Command::rate: {
        auto rate = PlayerPlaybackRate::allCases()[random_.index(PlayerPlaybackRate::allCases().size())];
        note(format("rate %.2f", rate.rawValue()));
        player().changeRate(rate);
        break;
    }
    case Command::volume: {
        // The range drawn from is wider than the valid one, so the exact ends come up often: -0.1
        // gives 0 and 1.1 gives 1.
        auto volume = static_cast<float>(std::clamp(random_.between(-0.2, 1.2), 0.0, 1.0));
        note(format("volume %.2f", volume));
        player().changeVolume(volume);
        break;
    }
    case Command::stop: note("stop"); player().stop(); break;
    case Command::end: note("end"); player().end(); break;
    case Command::release: release(); break;
    }
}

void CommandStorm::seek() {
    // One seek in ten aims anywhere from before the media's start to past its end.
    bool outside = random_.chance(0.1);
    // Both targets are drawn although one is used, so the number of draws does not depend on the
    // choice.
    double wild = random_.between(-3, length(source_) + 5);
    double inside = random_.between(0, length(source_));
    double target = outside ? wild : inside;
    note(format("seek %.2f", target));
    player().seek(target);
}

void CommandStorm::scrub() {
    // A finger dragging the timeline: many seeks a few milliseconds apart, wandering.
    auto count = 5 + random_.index(21);
    double target = random_.between(0, length(source_));
    note("scrub " + std::to_string(count) + format(" seeks from %.2f", target));
    for (std::size_t i = 0; i < count; ++i) {
        target = std::clamp(target + random_.between(-3, 3), 0.0, length(source_));
        player().seek(target);
        loop_.runFor(random_.between(0.001, 0.010));
    }
    note(format("scrub ends at %.2f", target));
}

void CommandStorm::selectQuality() {
    // Drawn before the list is looked at, so a draw is used up even when nothing is offered. What
    // is offered depends on how far a load has come, and that must not shift the later draws.
    auto draw = random_.index(4);
    auto offered = player().qualities().value();
    if (offered.empty()) {
        note("quality (none offered)");
        return;
    }
    // The draw is 0 to 3 and wraps around a shorter list: with three offered, 3 takes the first
    // again.
    const auto& record = offered[draw % offered.size()];
    note("quality " + record->id() + format(" (%.0f bit/s)", static_cast<double>(record->bandwidth())));
    player().select(record);
}

void CommandStorm::release() {
    bool recreateAtOnce = random_.chance(0.5);
    note("release");
    // The subscription goes first, so the storm records nothing the player publishes while it is
    // being released. Half of the releases make a new player at once; after the others the next
    // command that needs one does.
    handles_.removeAll();
    player_.reset();
    if (recreateAtOnce) player();
}

void CommandStorm::gap() {
    double kind = random_.unit();
    double within = random_.unit();
    // `kind` picks the band and `within` the place in it: under 5 ms, 5 to 100 ms, 0.1 to 0.3 s,
    // or 0.4 to 1.2 s. With both at 0.5 the gap is 0.005 + 0.0475, about 53 ms.
    double seconds = kind < 0.12   ? within * 0.005
                     : kind < 0.75 ? 0.005 + within * 0.095
                     : kind < 0.95 ? 0.1 + within * 0.2
                                   : 0.4 + within * 0.8;
    loop_.runFor(seconds);
}

bool CommandStorm::playingSinceLoad() const {
    // A playing state counts only after a content state, as one left over from the previous load
    // may still arrive after the list was cleared. With no content state yet the range is empty
    // and the answer is false.
    auto content = std::find_if(sinceLoad_.begin(), sinceLoad_.end(),
                                [](const PlayerState& s) { return s.is<PlayerState::Content>(); });
    return std::any_of(content, sinceLoad_.end(), [](const PlayerState& s) { return s.is<PlayerState::Playing>(); });
}

std::optional<std::string> CommandStorm::probe() { return probe(drawSource()); }

// Returns nothing when the player obeyed, otherwise a text that says what failed. It keeps the
// current player if there is one, so the probe also shows whether the commands before it did
// lasting harm.
std::optional<std::string> CommandStorm::probe(Source source) {
    auto& target = player();
    source_ = source;
    sinceLoad_.clear();
    note(std::string("probe: load ") + name(source) + " with autoplay");
    media_.loadPlaying(target, source);
    if (!loop_.runUntil([&] { return playingSinceLoad(); }, probeLoadSeconds)) {
        return failure(std::string("the load of ") + name(source) + " did not reach playing in 30 s");
    }
    note("probe: pause");
    target.pause();
    if (!loop_.runUntil([&] { return target.state().value().is<PlayerState::Paused>(); }, probePauseSeconds)) {
        return failure("the pause was not obeyed in 5 s");
    }
    // Read only once the pause is reported. After the hold the position may differ by up to 0.05
    // s.
    double pausedAt = target.currentTime().value();
    loop_.runFor(pauseHoldSeconds);
    if (!target.state().value().is<PlayerState::Paused>()) return failure("the pause did not hold");
    if (std::abs(target.currentTime().value() - pausedAt) > 0.05) {
        return failure(format("the time ran on while paused, from %.2f", pausedAt));
    }
    return std::nullopt;
}

std::string CommandStorm::failure(const std::string& what) const {
    std::string text = what + "; state " + state() + "; states since the load:";
    for (const auto& s : sinceLoad_) text += " " + s.description() + ";";
    return text;
}

// Leaves no player behind and gives the loop half a second to finish work queued by the release.
// It can be called with no player, and the next command or probe makes a new one.
void CommandStorm::quiesce() {
    if (player_) note("release (quiet point)");
    handles_.removeAll();
    player_.reset();
    loop_.runFor(0.5);
}

// Looks at `player_` directly, because going through `player()` would create a player just to
// describe it.
std::string CommandStorm::state() const { return player_ ? player_->state().value().description() : "released"; }

void CommandStorm::note(const std::string& line) { journal_.add(loop_.now(), line); }

}  // namespace zuvo::soak
