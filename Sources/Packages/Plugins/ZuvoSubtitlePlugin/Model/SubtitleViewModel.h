#pragma once

#include "Packages/Player/PlayerContent.h"
#include "Packages/Plugins/ZuvoSubtitlePlugin/Downloader/SubtitlesDownloader.h"
#include "Packages/Plugins/ZuvoSubtitlePlugin/Model/SubtitleCueIndex.h"
#include "Packages/Plugins/ZuvoSubtitlePlugin/Parser/SubtitlesParser.h"
#include "Core/ZuvoFoundation/TaggedUnion.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string_view>
#include <variant>
#include <vector>

namespace zuvo {

/// One subtitle track of the current content: its download state and the cue on screen at a
/// time. Used on the main queue: a finished download is parsed on the download's queue and
/// applied, with the completion, on the main queue, so the state never changes under a reader.
class SubtitleViewModel : public std::enable_shared_from_this<SubtitleViewModel> {
public:
    enum class SubtitleError { invalidUrlPath, download };

    class State : public TaggedUnion<State> {
    public:
        struct Idle {};
        struct Loading {};
        struct Records {
            std::vector<SubtitleRecord> records;
        };
        struct Error {
            SubtitleError error;
            std::chrono::system_clock::time_point date;
        };

        static State idle() { return State(Idle{}); }
        static State loading() { return State(Loading{}); }
        static State records(std::vector<SubtitleRecord> records) { return State(Records{std::move(records)}); }
        static State error(SubtitleError error, std::chrono::system_clock::time_point date) {
            return State(Error{error, date});
        }

    private:
        using Storage = std::variant<Idle, Loading, Records, Error>;
        explicit State(Storage value) : cases_(std::move(value)) {}
        static constexpr std::string_view caseNames[] = {"idle", "loading", "records", "error"};
        friend TaggedUnion<State>;
        Storage cases_;
    };

    using Completion = std::function<void(SubtitleViewModel&)>;

    static std::shared_ptr<SubtitleViewModel> create(PlayerSubtitleRecordPtr record);

    const PlayerSubtitleRecordPtr record;
    const State& state() const { return state_; }

    /// Loads the track unless it is loading already (then `completion` runs at once). A record
    /// whose URL does not parse fails at once with `invalidUrlPath`; any download failure gives
    /// `download`; a text gives its cues (possibly none). `completion` runs on the main queue.
    void load(std::shared_ptr<SubtitlesDownloader> downloader, std::shared_ptr<const SubtitlesParser> parser,
              Completion completion);

    /// The first cue in list order with start <= time < end, while the state holds records.
    const SubtitleRecord* subtitle(double time) const;

    explicit SubtitleViewModel(PlayerSubtitleRecordPtr record) : record(std::move(record)) {}

private:
    void apply(State state);

    State state_ = State::idle();
    SubtitleCueIndex index_;
};

using SubtitleViewModelPtr = std::shared_ptr<SubtitleViewModel>;

}  // namespace zuvo
