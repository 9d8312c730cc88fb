#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zuvo::demo {

/// What the demo plays and how it shows it, from the command line.
struct DemoOptions {
    /// A stream or file to play instead of the embedded sample (HLS or MP4, by its extension).
    std::optional<std::string> url;
    /// Plays `url` as an MP4 file that repeats without end.
    bool loop = false;
    /// Plays the sound (off: it is neither decoded nor played).
    bool audio = true;
    /// A content hash to ask the content service for; with `serviceBaseUrl` it names another
    /// service, otherwise the embedded one.
    std::optional<std::string> hash;
    std::optional<std::string> serviceBaseUrl;
    /// The device class the skin lays out for (for example "iPhoneX", "iPadSM"); by default it
    /// follows the window's size.
    std::optional<std::string> device;
    std::string locale = "eng";
    /// The subtitle track to show from the start, by its title in the menu.
    std::optional<std::string> subtitle;
    double position = 0;
    /// The screen brightness at start (0...1); 0.5 shows the video as decoded.
    double brightness = 0.5;
    /// Where the generated sample media lies (the build tree's SampleMedia by default).
    std::optional<std::string> mediaDir;

    bool headless = false;
    /// Ends the demo after this many seconds (headless, or in a window for tests).
    std::optional<double> duration;
    /// Ends the demo after this many rendered frames of video (the first one shows the first
    /// picture).
    std::optional<long> frames;
    std::string outDir = "zuvo-demo-frames";
    /// Seconds between the PNG files written in headless mode.
    double snapshotInterval = 2;
    int width = 960;
    int height = 540;

    bool help = false;
};

struct ParsedOptions {
    std::optional<DemoOptions> options;
    std::string error;
};

ParsedOptions parseDemoOptions(const std::vector<std::string>& arguments);
std::string demoUsage();

}  // namespace zuvo::demo
