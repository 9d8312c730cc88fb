/*
 * Drives one track from its URL to searchable cues. load moves the state through loading to
 * records or an error, apply rebuilds the cue index with every state change, and subtitle reads
 * both.
 */
#include "Packages/Plugins/ZuvoSubtitlePlugin/Model/SubtitleViewModel.h"

#include "Core/Dispatch/MainQueue.h"

namespace zuvo {

std::shared_ptr<SubtitleViewModel> SubtitleViewModel::create(PlayerSubtitleRecordPtr record) {
    return std::make_shared<SubtitleViewModel>(std::move(record));
}

// The sole place that changes state_ after construction, so the index positions always belong to
// the records held.
void SubtitleViewModel::apply(State state) {
    state_ = std::move(state);
    if (auto records = state_.get<State::Records>()) {
        index_ = SubtitleCueIndex(records->records);
    } else {
        index_ = SubtitleCueIndex();
    }
}

void SubtitleViewModel::load(std::shared_ptr<SubtitlesDownloader> downloader,
                             std::shared_ptr<const SubtitlesParser> parser, Completion completion) {
    // The completion of such a second call sees the loading state, not the result; the download
    // under way calls only its own.
    if (state_.is<State::Loading>()) return completion(*this);
    const auto url = Url::fromString(record->url());
    if (!url) {
        apply(State::error(SubtitleError::invalidUrlPath, std::chrono::system_clock::now()));
        return completion(*this);
    }
    // Set before the download starts, so a load call made meanwhile meets the loading state and
    // starts no second transfer.
    apply(State::loading());
    // The shared self keeps the model alive until the result is applied, even if its owner drops
    // it.
    downloader->load(*url, [self = shared_from_this(), parser = std::move(parser), completion = std::move(completion)](
                               Result<std::string, SubtitleDownloaderError> result) mutable {
        // Parsed here, off the main queue; applied there.
        auto state = result.isSuccess() ? State::records(parser->parse(result.value()))
                                        : State::error(SubtitleError::download, std::chrono::system_clock::now());
        dispatch::mainQueue().async([self = std::move(self), state = std::move(state), completion = std::move(completion)]() mutable {
            self->apply(std::move(state));
            completion(*self);
        });
    });
}

// The pointer leads into the records in state_, so it is valid only until the next apply; don't
// keep it across a reload.
const SubtitleRecord* SubtitleViewModel::subtitle(double time) const {
    const auto records = state_.get<State::Records>();
    if (!records) return nullptr;
    const auto found = index_.find(records->records, time);
    return found ? &records->records[*found] : nullptr;
}

}  // namespace zuvo
