#pragma once

#include "Core/Url/Url.h"
#include "Core/ZuvoFoundation/Result.h"
#include "Packages/Plugins/ZuvoSubtitlePlugin/Downloader/SubtitleDownloaderError.h"

#include <functional>
#include <string>

namespace zuvo {

/// Fetches the text of a subtitle track.
class SubtitlesDownloader {
public:
    using Completion = std::function<void(Result<std::string, SubtitleDownloaderError>)>;

    virtual ~SubtitlesDownloader() = default;
    /// `completion` runs once, on a queue of the downloader's choosing.
    virtual void load(const Url& from, Completion completion) = 0;
};

}  // namespace zuvo
