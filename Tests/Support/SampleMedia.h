#pragma once

#include <string>

namespace zuvo::test {

/// The folder of the generated sample media (see scripts/make-sample-media.sh):
/// hls/, hls-short/ (6.6 s), live/, mp4/short.mp4, mp4/fraction.mp4 (5.6 s), mp4/loop.mp4 (2 s),
/// mp4/long.mp4, subtitles/{eng,rus}.srt.
inline std::string sampleMediaDir() { return ZUVO_SAMPLE_MEDIA_DIR; }

/// A path below the sample media folder, e.g. samplePath("hls/master.m3u8").
inline std::string samplePath(const std::string& relative) {
    return sampleMediaDir() + "/" + relative;
}

}  // namespace zuvo::test
