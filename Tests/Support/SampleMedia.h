#pragma once

#include <fstream>
#include <iterator>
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

/// The bytes of a sample file, e.g. sampleBytes("hls/v0/seg003.ts"); empty when it is missing.
inline std::string sampleBytes(const std::string& relative) {
    std::ifstream in(samplePath(relative), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace zuvo::test
