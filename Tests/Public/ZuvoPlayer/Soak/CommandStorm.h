#pragma once

#include "SoakJournal.h"
#include "SoakMedia.h"
#include "SoakRandom.h"
#include "Core/Dispatch/RunLoop.h"
#include "Public/ZuvoPlayer/ZuvoPlayer.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zuvo::soak {

/// Host commands at random on one `ZuvoPlayer` at a time, with the main loop running between
/// them. The seed fixes the commands, their arguments and the gaps between them (what the
/// player does in reply depends on real playback and is not fixed).
class CommandStorm {
public:
    /// Loads and probes draw from `sources`.
    CommandStorm(const SoakMedia& media, dispatch::RunLoop& loop, SoakJournal& journal, std::uint64_t seed,
                 std::vector<Source> sources);
    ~CommandStorm();

    /// One command, then a gap of a few milliseconds to a second.
    void step();
    /// Whether the player obeys: a load of `source` with autoplay reaches `playing`, then a
    /// pause is obeyed and holds. Nullopt when it does; else what went wrong.
    std::optional<std::string> probe(Source source);
    /// The probe of a source drawn at random.
    std::optional<std::string> probe();
    /// Releases the player and lets its pipeline stop: a quiet moment to sample memory at.
    void quiesce();

    std::size_t commands() const { return commands_; }
    /// Commands by name, states by case, error states by their description.
    const std::map<std::string, std::size_t>& commandCounts() const { return commandCounts_; }
    const std::map<std::string, std::size_t>& stateCounts() const { return stateCounts_; }
    const std::map<std::string, std::size_t>& errorCounts() const { return errorCounts_; }
    /// The player's state now ("released" without a player).
    std::string state() const;

private:
    enum class Command { load, play, pause, seek, scrub, quality, rate, volume, stop, end, release };
    struct Weighted {
        Command command;
        const char* name;
        int weight;
    };
    static const std::vector<Weighted>& commandTable();

    ZuvoPlayer& player();
    Source drawSource();
    const Weighted& pick();
    void perform(Command command);
    void seek();
    void scrub();
    void selectQuality();
    void release();
    void gap();
    void observe(const PlayerState& state);
    bool playingSinceLoad() const;
    std::string failure(const std::string& what) const;
    void note(const std::string& line);

    const SoakMedia& media_;
    dispatch::RunLoop& loop_;
    SoakJournal& journal_;
    SoakRandom random_;
    std::shared_ptr<ZuvoPlayer> player_;
    CancellableSet handles_;
    std::vector<Source> sources_;
    Source source_ = Source::mp4;
    std::vector<PlayerState> sinceLoad_;
    std::size_t commands_ = 0;
    std::map<std::string, std::size_t> commandCounts_;
    std::map<std::string, std::size_t> stateCounts_;
    std::map<std::string, std::size_t> errorCounts_;
};

}  // namespace zuvo::soak
