// The demo run as a user runs it: the real binary, headless, against its embedded content
// service, playing the generated sample through the whole kit. The checks read its progress
// lines and the PNG files it writes.
#include <gtest/gtest.h>

#include "Platform/Media/GstSanitizerSkip.h"
#include "Support/CommandRun.h"
#include "Support/HttpTestServer.h"
#include "Support/SampleMedia.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

using DemoOutput = zuvo::test::CommandRun;

DemoOutput runDemo(const std::string& arguments) {
    return zuvo::test::runCommand(std::string(ZUVO_DEMO_BINARY) + " " + arguments);
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string scratchDir(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / ("zuvo-demo-test-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    return dir.string();
}

/// Pixels of a PNG file as cairo reads them (native-endian 0xAARRGGBB words).
struct Picture {
    explicit Picture(const std::string& path) : surface(cairo_image_surface_create_from_png(path.c_str())) {}
    ~Picture() { cairo_surface_destroy(surface); }
    bool ok() const { return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(surface); }
    int height() const { return cairo_image_surface_get_height(surface); }
    std::uint32_t at(int x, int y) const {
        const auto* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
        return reinterpret_cast<const std::uint32_t*>(row)[x];
    }
    /// The share of pixels in the box that are near white.
    double whiteShare(int x0, int y0, int x1, int y1) const {
        long white = 0, all = 0;
        for (int y = std::max(0, y0); y < std::min(height(), y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width(), x1); ++x) {
                const std::uint32_t p = at(x, y);
                const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
                white += r > 220 && g > 220 && b > 220;
                ++all;
            }
        return all ? double(white) / double(all) : 0;
    }
    cairo_surface_t* surface;
};

TEST(DemoRun, HeadlessPlaysTheEmbeddedSampleToTheEndWithStatisticsAndWritesFrames) {
    ZUVO_SKIP_GSTREAMER_UNDER_TSAN();
    const std::string out = scratchDir("end");
    // 64 s into the 70 s sample, so the run sees the start, the end and every statistics request.
    const DemoOutput run = runDemo("--headless --position 64 --duration 14 --snapshot-every 1 --out " + out);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(has(run.output, "state: playing")) << run.output;
    EXPECT_TRUE(has(run.output, "state: completed")) << run.output;
    const auto load = run.output.find("statistics received: GET /stat/video_load");
    const auto start = run.output.find("statistics received: POST /stat/video_start");
    const auto end = run.output.find("statistics received: POST /stat/video_end");
    ASSERT_NE(load, std::string::npos) << run.output;
    ASSERT_NE(start, std::string::npos) << run.output;
    ASSERT_NE(end, std::string::npos) << run.output;
    EXPECT_LT(load, start);
    EXPECT_LT(start, end);
    EXPECT_TRUE(has(run.output, "{\"event\":\"video_end\"}"));
    EXPECT_TRUE(has(run.output, "first frame rendered"));

    // At the end the skin stays up over the last picture: its white play-again control and time
    // labels are in the frame, not only video.
    std::string newest;
    for (const auto& entry : std::filesystem::directory_iterator(out)) newest = std::max(newest, entry.path().string());
    ASSERT_FALSE(newest.empty());
    Picture picture(newest);
    ASSERT_TRUE(picture.ok());
    EXPECT_EQ(picture.width(), 960);
    EXPECT_EQ(picture.height(), 540);
    EXPECT_GT(picture.whiteShare(0, 0, 960, 540), 0.002) << newest;
}

TEST(DemoRun, AChosenSubtitleTrackIsShownAboveTheVideo) {
    ZUVO_SKIP_GSTREAMER_UNDER_TSAN();
    const std::string out = scratchDir("subtitles");
    const DemoOutput run = runDemo("--headless --subtitle English --position 3 --duration 6 --snapshot-every 1 --out " + out);
    ASSERT_EQ(run.status, 0) << run.output;
    // "subtitle: TEXT at X,Y WxH" each time the shown cue changes.
    const std::regex shown(R"(subtitle: (.+) at (\d+),(\d+) (\d+)x(\d+))");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(run.output, match, shown)) << run.output;
    EXPECT_FALSE(match[1].str().empty());
    const int x = std::stoi(match[2]), y = std::stoi(match[3]), w = std::stoi(match[4]), h = std::stoi(match[5]);
    // Some frame written while the cue was up has its white glyphs inside the label's box (a
    // short cue in the phone class's 12-point type covers a few dozen pixels of it).
    double best = 0;
    for (const auto& entry : std::filesystem::directory_iterator(out)) {
        Picture picture(entry.path().string());
        if (picture.ok()) best = std::max(best, picture.whiteShare(x, y, x + w, y + h) * w * h);
    }
    EXPECT_GT(best, 25) << "white pixels in the subtitle's box\n" << run.output;
}

/// The exit status a shell sees.
int exitStatus(const DemoOutput& run) { return WIFEXITED(run.status) ? WEXITSTATUS(run.status) : -1; }

struct EndCase {
    const char* name;
    std::string arguments;
    int status;
    std::vector<std::string> printed;
};

// Each run ends by itself: a failure is printed with its causes and ends with status 1 (2 for
// an argument that is neither a URL nor a file), and a plain path plays like its file URL.
TEST(DemoRun, RunsEndWithTheirErrorsDescribedAndAStatusThatSaysSo) {
    ZUVO_SKIP_GSTREAMER_UNDER_TSAN();
    const std::string out = scratchDir("ends");
    const EndCase cases[] = {
        {"NoServerAtTheUrl", "http://127.0.0.1:9/none/master.m3u8 --frames 1", 1,
         {"error: PlayerError.other: TechError."}},
        {"UnknownContentHash", "--hash no-such-content --frames 1", 1,
         {"error: PlayerError.provider: ProviderError."}},
        {"MissingFile", "no-such-dir/no-such-file.mp4 --frames 1", 2, {"neither a URL nor a file: no-such-dir"}},
        {"PlainPathToAFile", zuvo::test::samplePath("mp4/short.mp4") + " --frames 2", 0, {"first frame rendered"}},
    };
    for (const auto& c : cases) {
        const DemoOutput run = runDemo("--headless --out " + out + " " + c.arguments);
        EXPECT_EQ(exitStatus(run), c.status) << c.name << "\n" << run.output;
        for (const auto& part : c.printed) EXPECT_TRUE(has(run.output, part)) << c.name << ": " << part << "\n" << run.output;
        EXPECT_EQ(has(run.output, "error: "), c.status == 1) << c.name << "\n" << run.output;
    }
}

// The plain headless run of the sample turns the subtitles on and opens the settings menu and
// each of its lists once, each shown in the next PNG file written.
TEST(DemoRun, TheSampleRunShowsSubtitlesAndEachMenuInItsFrames) {
    ZUVO_SKIP_GSTREAMER_UNDER_TSAN();
    const std::string out = scratchDir("tour");
    const DemoOutput run = runDemo("--headless --duration 7 --snapshot-every 1 --out " + out);
    ASSERT_EQ(exitStatus(run), 0) << run.output;
    EXPECT_TRUE(has(run.output, "subtitles: English")) << run.output;
    EXPECT_TRUE(std::regex_search(run.output, std::regex("subtitle: Subtitle \\d"))) << run.output;
    // "menu: row N 'TITLE' at X,Y" for each row, then the next "wrote PATH" is a frame with them.
    const std::regex row(R"(menu: row \d+ '([^']*)' at (\d+),(\d+))");
    const std::regex wrote(R"(wrote (\S+))");
    struct Row {
        std::string title;
        int x, y;
    };
    std::vector<Row> pending;
    std::vector<std::string> titles;
    std::istringstream lines(run.output);
    std::smatch match;
    for (std::string line; std::getline(lines, line);) {
        if (std::regex_match(line, match, row)) {
            pending.push_back({match[1], std::stoi(match[2]), std::stoi(match[3])});
            titles.push_back(match[1]);
        } else if (std::regex_match(line, match, wrote) && !pending.empty()) {
            Picture picture(match[1]);
            ASSERT_TRUE(picture.ok()) << match[1];
            // Each row's white title, in a box around its centre.
            for (const auto& r : pending)
                EXPECT_GT(picture.whiteShare(r.x - 120, r.y - 10, r.x + 120, r.y + 10), 0.01) << r.title << " in " << match[1];
            pending.clear();
        }
    }
    const auto listed = [&](const std::string& title) {
        return std::any_of(titles.begin(), titles.end(), [&](const auto& t) { return has(t, title); });
    };
    EXPECT_TRUE(listed("Quality  >")) << run.output;
    EXPECT_TRUE(listed("Subtitles  >")) << run.output;
    EXPECT_TRUE(listed("720")) << "the quality list\n" << run.output;
    EXPECT_TRUE(listed("English")) << "the subtitle list\n" << run.output;
}

/// The mean of the red, green and blue values (0...255) in the box.
double meanLevel(const Picture& picture, int x0, int y0, int x1, int y1) {
    double sum = 0;
    long count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++count) {
            const std::uint32_t p = picture.at(x, y);
            sum += (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3.0;
        }
    return count ? sum / double(count) : 0;
}

// The same moment of the sample at three brightness settings: the picture's own pixels follow.
// The run ends a frame or two later under load, so the box holds only the still part of the
// test card: its bars between the moving band and the moving squares, below the seek buttons.
TEST(DemoRun, BrightnessDarkensAndLightensThePicture) {
    ZUVO_SKIP_GSTREAMER_UNDER_TSAN();
    std::vector<double> levels;
    std::string outputs;
    for (const char* brightness : {"0.1", "0.5", "0.9"}) {
        const std::string out = scratchDir(std::string("brightness-") + brightness);
        const DemoOutput run = runDemo("--headless --position 20 --frames 2 --brightness " +
                                       std::string(brightness) + " --out " + out);
        ASSERT_EQ(exitStatus(run), 0) << run.output;
        Picture picture(out + "/frame-0001.png");
        ASSERT_TRUE(picture.ok()) << run.output;
        levels.push_back(meanLevel(picture, 20, 300, 940, 330));
        outputs += std::string("--brightness ") + brightness + "\n" + run.output;
    }
    EXPECT_LT(levels[0], levels[1] * 0.5) << "0.1 against 0.5\n" << outputs;
    EXPECT_GT(levels[2], levels[1] + 30) << "0.9 against 0.5\n" << outputs;
}

// The window's size picks the device class, and each class shows the subtitles in its own type
// size, drawn in white in the frames.
TEST(DemoRun, EachWindowSizeShowsSubtitlesInItsClasssTypeSize) {
    ZUVO_SKIP_GSTREAMER_UNDER_TSAN();
    struct ClassCase {
        const char* size;
        const char* laidOutFor;
        int fontSize;
    };
    const std::regex shown(R"(subtitle: (.+) at (\d+),(\d+) (\d+)x(\d+))");
    for (const ClassCase c : {ClassCase{"960x540", "phone", 12}, ClassCase{"1024x768", "tablet-small", 24},
                              ClassCase{"1366x1024", "tablet-large", 32}}) {
        const std::string out = scratchDir(std::string("class-") + c.laidOutFor);
        const DemoOutput run = runDemo("--headless --subtitle English --position 1 --duration 2.5 --snapshot-every 1 --size " +
                                       std::string(c.size) + " --out " + out);
        ASSERT_EQ(exitStatus(run), 0) << run.output;
        EXPECT_TRUE(has(run.output, std::string("laid out for the ") + c.laidOutFor + " class")) << c.size << "\n" << run.output;
        std::smatch match;
        ASSERT_TRUE(std::regex_search(run.output, match, shown)) << c.size << "\n" << run.output;
        const int x = std::stoi(match[2]), y = std::stoi(match[3]), w = std::stoi(match[4]), h = std::stoi(match[5]);
        EXPECT_GE(h, c.fontSize) << c.size;
        EXPECT_LT(h, c.fontSize * 2) << c.size;
        double best = 0;
        for (const auto& entry : std::filesystem::directory_iterator(out)) {
            Picture picture(entry.path().string());
            if (picture.ok()) best = std::max(best, picture.whiteShare(x, y, x + w, y + h) * w * h);
        }
        // "Subtitle 1" in white: its glyphs cover about twice the type size squared.
        EXPECT_GT(best, c.fontSize * c.fontSize / 6.0) << c.size << ": white pixels in the subtitle's box";
    }
}

// Sound without a picture, from a file and from an HLS stream of audio alone: the view shows
// the kit's sound icon above its middle, on black, with the controls up or not.
TEST(DemoRun, AudioOnlyContentShowsItsPlaceholder) {
    ZUVO_SKIP_GSTREAMER_UNDER_TSAN();
    zuvo::test::HttpTestServer server;
    server.serveDirectory("/media", zuvo::test::sampleMediaDir());
    for (const std::string& content : {zuvo::test::samplePath("mp4/audio-only.mp4"),
                                       server.url("/media/renditions/audio-only.m3u8")}) {
        const std::string out = scratchDir("audio-only");
        const DemoOutput run = runDemo("--headless --duration 4.5 --out " + out + " " + content);
        ASSERT_EQ(exitStatus(run), 0) << run.output;
        ASSERT_TRUE(has(run.output, "state: ready")) << run.output;
        std::string last;
        for (const auto& entry : std::filesystem::directory_iterator(out)) last = std::max(last, entry.path().string());
        Picture picture(last);
        ASSERT_TRUE(picture.ok()) << last;
        // The 72-point icon centred across, its middle 72 points above the view's (960 x 540).
        EXPECT_GT(meanLevel(picture, 444, 162, 516, 234), 25) << content << " in " << last;
        EXPECT_LT(meanLevel(picture, 0, 300, 960, 460), 2) << content << ": the rest stays black";
    }
}

TEST(DemoRun, HelpListsTheOptionsAndBadArgumentsFail) {
    const DemoOutput help = runDemo("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(has(help.output, "--headless"));
    EXPECT_TRUE(has(help.output, "--hash HASH"));
    const DemoOutput bad = runDemo("--frobnicate");
    EXPECT_NE(bad.status, 0);
    EXPECT_TRUE(has(bad.output, "unknown option --frobnicate"));
}

}  // namespace
