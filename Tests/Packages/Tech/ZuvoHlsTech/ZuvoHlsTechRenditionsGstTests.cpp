/*
 * Plays streams from a local HTTP server in real time, so each wait has a timeout and each step
 * follows only once the engine has reached the state before it. The server's request log is the
 * main evidence: a folder that was read, or left unread, tells which variant or rendition was
 * used. Request and audio counts are cumulative, so tests that need growth take a reading first
 * and compare later. Some tests script the server's answers to offer a missing variant or a
 * playlist that changes with each request.
 */
#include "Packages/Tech/ZuvoHlsTech/Asset/HlsAsset.h"
#include "Packages/Tech/ZuvoHlsTech/Asset/HlsAssetMasterResourseLoader.h"
#include "HlsTechGstTest.h"
#include "Platform/Media/Gst/GstRuntime.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

namespace zuvo {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using Clock = std::chrono::steady_clock;

// The steady clock is used because it is not moved by changes to the system time.
double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

/// The engine on real GStreamer playing the streams whose audio comes apart from the picture
/// (separate renditions, audio-only variants), media playlists given directly and a live stream
/// that ends. Sound shows as audio segments requested and audio buffers reaching the sink.
class ZuvoHlsTechRenditionsGstTests : public test::HlsTechGstTest {
protected:
    /// Plays from ready until the position passes `seconds`.
    bool playPast(double seconds) {
        // The waits run in order and the first timeout returns false. Play is given only from
        // ready, and the position is polled only once playing has been seen.
        if (!waitForState(TechState::ready(std::nullopt))) return false;
        tech->play();
        return waitForState(TechState::playing()) && waitFor([&] { return tech->currentTime() > seconds; }, 15);
    }
    /// Requests for files below `folder` ("/media/renditions/en/").
    std::size_t requestsBelow(const std::string& folder) const {
        // The match is on the start of the path, so the end of the argument matters:
        // "/media/renditions/v" counts v0 and v1 together, while "/media/renditions/en/seg" leaves
        // out the folder's playlist.
        auto all = server->requests();
        return std::count_if(all.begin(), all.end(), [&](const auto& r) { return r.path.rfind(folder, 0) == 0; });
    }
    // Kept in the order the engine offers them, with the automatic quality showing as 0, so a
    // comparison checks order as well as content.
    std::vector<std::int64_t> bandwidths() const {
        std::vector<std::int64_t> result;
        for (const auto& q : tech->availableQualities()) result.push_back(q->bandwidth());
        return result;
    }
};

struct RenditionCase {
    const char* name;
    const char* master;
    // A picture size and a bandwidth the engine should come near to; without one it starts with
    // its own choice.
    std::optional<HlsQualityWish> wish;
    /// The video folders the picture may come from ("v": either); empty for audio only.
    std::string video;
    /// The picture's width when one fixed variant plays; 0 for the automatic quality.
    int width;
};

// GoogleTest finds this through the parameter's namespace and prints the row's name in failures,
// not the raw bytes of the struct.
void PrintTo(const RenditionCase& c, std::ostream* os) { *os << c.name; }

class RenditionShapes : public ZuvoHlsTechRenditionsGstTests, public ::testing::WithParamInterface<RenditionCase> {};

// Each row loads a master, plays past three seconds and then judges by the requests made. The
// checks narrow as the row allows: audio only ends early, an automatic row accepts either video
// folder, and a fixed row also demands that the other folder was left alone.
TEST_P(RenditionShapes, PlayWithPictureAndSound) {
    const auto& c = GetParam();
    // The counter is not assumed to start at zero, so only its growth from here counts as sound
    // from this stream.
    const auto audioBefore = media::gst::audioBuffersRendered();
    const auto start = Clock::now();
    load(std::string("/media/renditions/") + c.master, c.wish);
    if (!c.video.empty()) {
        // This wait comes before any play command, so the picture has to appear from loading
        // alone.
        ASSERT_TRUE(waitFor([&] { return tech->layer()->latestFrame().has_value(); }, 10)) << "the first picture: " << engineState();
        RecordProperty("secondsToFirstFrame", std::to_string(secondsSince(start)));
    }
    ASSERT_TRUE(playPast(3)) << tech->state().description();
    EXPECT_GE(requestsBelow("/media/renditions/en/seg"), 1u) << "the default audio rendition's segments";
    EXPECT_GT(media::gst::audioBuffersRendered() - audioBefore, 20u) << "sound reached the sink";
    if (c.video.empty()) {
        // With no video in the master, a request to either video folder would be wrong, and the
        // picture checks below do not apply.
        EXPECT_EQ(requestsBelow("/media/renditions/v"), 0u);
        return;
    }
    EXPECT_EQ(requestsBelow("/media/renditions/ru/"), 0u) << "the other language stays unread";
    EXPECT_GE(requestsBelow("/media/renditions/" + c.video), 2u);
    // The automatic quality may move between variants, so only rows with a fixed width can require
    // the other folder to stay unread. For "v1" that folder is v0.
    if (c.width) {
        const std::string other = c.video == "v0" ? "v1" : "v0";
        EXPECT_EQ(requestsBelow("/media/renditions/" + other + "/"), 0u)
            << "a fixed quality reads its own variant; playing " << tech->selectedQuality()->description() << ", reports "
            << ::testing::PrintToString(delegate->lines);
    }
    ASSERT_TRUE(waitFor([&] { return tech->layer()->latestFrame().has_value(); }, 5));
    if (c.width) EXPECT_EQ(tech->layer()->latestFrame()->width, c.width);
    EXPECT_EQ(tech->player()->currentItem()->asset()->url().scheme(), HlsAssetMasterResourseLoader::customScheme)
        << "served from memory with its renditions";
}

// The last argument turns each row's name into part of the test's name, so names must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows, RenditionShapes,
    ::testing::Values(RenditionCase{"Automatic", "master.m3u8", std::nullopt, "v", 0},
                      RenditionCase{"FixedHigh", "master.m3u8", HlsQualityWish{{320, 180}, 327800}, "v1", 320},
                      RenditionCase{"FixedLow", "master.m3u8", HlsQualityWish{{160, 90}, 162800}, "v0", 160},
                      RenditionCase{"OneVideoVariantWithAudioGroup", "single.m3u8", std::nullopt, "v0", 160},
                      RenditionCase{"AudioOnlyVariantFirst", "audio-first.m3u8", std::nullopt, "v", 0},
                      // Nothing is near the wish once the audio-only variant is gone: the automatic quality.
                      RenditionCase{"AudioOnlyVariantWished", "audio-first.m3u8", HlsQualityWish{{1, 1}, 60000}, "v", 0},
                      RenditionCase{"AudioOnlyMaster", "audio-only.m3u8", std::nullopt, "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZuvoHlsTechRenditionsGstTests, AudioOnlyVariantsBesideVideoOnesAreNoQuality) {
    load("/media/renditions/audio-first.m3u8");
    ASSERT_TRUE(waitForState(TechState::ready(std::nullopt)));
    // The leading 0 is the automatic quality. The master's audio-only variant of 60000 must not be
    // offered beside the two with pictures.
    EXPECT_EQ(bandwidths(), (std::vector<std::int64_t>{0, 162800, 327800}));
    // The automatic quality plays a master served from memory, and its asset's delegate holds that
    // text. The text is checked as well as the list, since a variant left in it could still be
    // picked during playback.
    auto automatic = std::dynamic_pointer_cast<HlsAssetMasterResourseLoader>(
        tech->availableQualities().front()->hlsAsset()->delegate());
    ASSERT_NE(automatic, nullptr);
    const auto data = automatic->data();
    EXPECT_THAT(std::string(data.begin(), data.end()), Not(HasSubstr("BANDWIDTH=60000")));
}

// A media playlist names no variants, so there is nothing to adapt between and a single quality is
// offered, without a separate automatic one.
TEST_F(ZuvoHlsTechRenditionsGstTests, AMediaPlaylistUrlPlaysAsItsOneQuality) {
    const auto audioBefore = media::gst::audioBuffersRendered();
    load("/media/hls-short/index.m3u8");
    ASSERT_TRUE(waitForState(TechState::ready(std::nullopt))) << tech->state().description();
    ASSERT_EQ(tech->availableQualities().size(), 1u);
    EXPECT_EQ(tech->duration(), 7);
    tech->play();
    ASSERT_TRUE(waitForState(TechState::completed(), 15)) << "at " << tech->currentTime() << " s: " << engineState();
    EXPECT_GT(media::gst::audioBuffersRendered() - audioBefore, 50u);
    // Completion alone could come too early; a request for the last segment shows that the stream
    // was read to its end.
    EXPECT_GE(server->requests("/media/hls-short/seg003.ts").size(), 1u) << "played to the last segment";
}

TEST_F(ZuvoHlsTechRenditionsGstTests, AFailedVariantStaysOutOfTheAutomaticMaster) {
    const std::string master = "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=200000,RESOLUTION=160x90\n" +
                               server->url("/media/hls/v0/index.m3u8") +
                               "\n#EXT-X-STREAM-INF:BANDWIDTH=400000,RESOLUTION=320x180\n" +
                               server->url("/s/missing.m3u8") + "\n";
    server->answer("/s/master.m3u8", test::HttpTestServer::Answer::ok(master));
    // The wish matches the second variant exactly, so the engine tries the missing playlist first
    // and must fall back to the one of 200000.
    load("/s/master.m3u8", HlsQualityWish{{320, 180}, 400000});
    ASSERT_TRUE(waitForState(TechState::ready(std::nullopt)));
    ASSERT_EQ(tech->quality()->bandwidth(), 200000) << "fell back";
    // Read after the fallback, so the attempts that led to it are allowed and any later one makes
    // the final comparison fail.
    const auto triedBefore = server->requests("/s/missing.m3u8").size();
    ASSERT_GE(triedBefore, 1u);
    const auto automatic = tech->availableQualities().front();
    ASSERT_TRUE(automatic->isAutomatic());
    ASSERT_FALSE(tech->select(automatic).has_value());
    ASSERT_TRUE(playPast(6));
    // Together with the six seconds of play this gives the adaptive choice time to climb to the
    // higher variant, if it were still listed.
    runFor(2);
    EXPECT_EQ(server->requests("/s/missing.m3u8").size(), triedBefore) << "the automatic quality never asks again";
}

// The count of requests for the missing playlist is read three times: when the variant leaves the
// master, after four more seconds of play, and after another eight. Only the last two must be
// equal, since the replaced item may still be asking at the first reading.
TEST_F(ZuvoHlsTechRenditionsGstTests, AVariantAnswering404WhileTheAutomaticQualityPlaysIsNotAskedPerSegment) {
    // The missing variant has the highest bandwidth: on 127.0.0.1 the adaptive choice climbs to
    // it at every segment.
    const std::string missing = server->url("/s/missing.m3u8");
    const std::string master = "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=200000,RESOLUTION=160x90\n" +
                               server->url("/media/hls/v0/index.m3u8") +
                               "\n#EXT-X-STREAM-INF:BANDWIDTH=350000,RESOLUTION=320x180\n" +
                               server->url("/media/hls/v1/index.m3u8") +
                               "\n#EXT-X-STREAM-INF:BANDWIDTH=4000000,RESOLUTION=1280x720\n" + missing + "\n";
    server->answer("/s/master.m3u8", test::HttpTestServer::Answer::ok(master));
    // A host that plays whatever becomes ready, as the content player does after a reload.
    delegate->onState = [this](const TechState& state) {
        if (state.is<TechState::Ready>()) tech->play();
    };
    load("/s/master.m3u8");
    ASSERT_TRUE(waitFor([&] { return server->requests("/s/missing.m3u8").size() > 0; }, 15));
    const auto automatic = tech->availableQualities().front();
    // The text is read anew on each call, because the test waits for the master held by this same
    // quality to change.
    auto servesMissing = [&] {
        const auto data = std::dynamic_pointer_cast<HlsAssetMasterResourseLoader>(automatic->hlsAsset()->delegate())->data();
        return std::string(data.begin(), data.end()).find(missing) != std::string::npos;
    };
    // Until the reload's own item plays, the replaced one may still be asking.
    std::shared_ptr<media::PlayerItem> replaced;
    ASSERT_TRUE(waitFor([&] {
        // The item is remembered for as long as the master still lists the missing variant. The
        // wait then ends only when the entry is gone, a different item is current and the engine
        // is playing.
        if (servesMissing()) replaced = tech->player()->currentItem();
        return !servesMissing() && tech->player()->currentItem() != replaced && tech->state() == TechState::playing();
    }, 15)) << tech->state().description();
    const auto askedWhenLeftOut = server->requests("/s/missing.m3u8").size();
    // The replaced pipeline stops within a second or so (its start-up retries may still be
    // going out meanwhile); four seconds of play leave it ample time.
    const double reloadedAt = tech->currentTime();
    ASSERT_TRUE(waitFor([&] { return tech->currentTime() > reloadedAt + 4; }, 20)) << tech->state().description();
    const auto askedAfterTheStop = server->requests("/s/missing.m3u8").size();
    // The prefix takes in both working variants, so a change between them does not disturb the
    // count.
    const auto segmentsThen = requestsBelow("/media/hls/v");
    const double from = tech->currentTime();
    ASSERT_TRUE(waitFor([&] { return tech->currentTime() > from + 8; }, 20)) << tech->state().description();
    EXPECT_EQ(tech->selectedQuality(), automatic);
    ASSERT_TRUE(tech->layer()->latestFrame().has_value()) << "the picture goes on";
    const auto asked = server->requests("/s/missing.m3u8").size();
    RecordProperty("missingVariantRequestsWhenLeftOut", std::to_string(askedWhenLeftOut));
    RecordProperty("missingVariantRequestsFourSecondsLater", std::to_string(askedAfterTheStop));
    RecordProperty("missingVariantRequestsTwelveSecondsLater", std::to_string(asked));
    // Proves that the stream kept loading. A pipeline that had stopped fetching would also ask for
    // nothing missing, and the equality below would mean little.
    EXPECT_GE(requestsBelow("/media/hls/v"), segmentsThen + 3) << "segments of the other variants went on";
    EXPECT_EQ(asked, askedAfterTheStop) << "not asked again once per segment";
    EXPECT_THAT(delegate->lines, Not(::testing::Contains(HasSubstr("error"))));
}

/// A live stream: each request of its playlist gets the next window of three segments; the
/// seventh and every later one carries the end tag.
class ALiveStreamThatEnds : public ZuvoHlsTechRenditionsGstTests {
protected:
    // For first = 2 the text lists seg002 to seg004 under media sequence 2. The sequence number
    // has to move with the first segment, as it tells the player how far the window has slid.
    std::string window(int first, bool ended) const {
        std::string text = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:2\n#EXT-X-MEDIA-SEQUENCE:" +
                           std::to_string(first) + "\n";
        for (int i = first; i < first + 3; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "seg%03d.ts", i);
            // The segment addresses are absolute because the playlist is served below /live while
            // the segments lie below /media/hls/v0.
            text += "#EXTINF:2.000000,\n" + server->url("/media/hls/v0/" + std::string(name)) + "\n";
        }
        return ended ? text + "#EXT-X-ENDLIST\n" : text;
    }
};

TEST_F(ALiveStreamThatEnds, CompletesSoonAfterItsEndTagWithTheBufferNeverNegativeOrWrapped) {
    constexpr int endAt = 6;
    // The server may call the answer function off the test's own thread, hence the atomics.
    std::atomic<int> served{0};
    std::atomic<std::int64_t> endedAtNs{0};
    server->answer("/live/v0.m3u8", std::function<test::HttpTestServer::Answer()>([&] {
        // Requests count from 0, so n = 6 is the seventh and the first with the end tag. Its
        // window is seg006 to seg008, which makes nine segments or 18 seconds in all.
        const int n = served++;
        const bool ended = n >= endAt;
        // Only the first ended answer sets the time; a later request must not move it.
        if (n == endAt) endedAtNs = Clock::now().time_since_epoch().count();
        // The window stops at 6, so a request after the end gets the same final playlist and no
        // segments beyond it.
        return test::HttpTestServer::Answer::ok(window(std::min(n, endAt), ended), "application/vnd.apple.mpegurl");
    }));
    server->answer("/live/master.m3u8",
                   test::HttpTestServer::Answer::ok("#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=200000,RESOLUTION=160x90\n" +
                                                    server->url("/live/v0.m3u8") + "\n"));
    std::vector<double> cache;
    // Subscribed before the load, so values from start-up are checked too.
    auto subscription = tech->cache().sink([&](double value) { cache.push_back(value); });
    load("/live/master.m3u8");
    ASSERT_TRUE(playPast(1));
    EXPECT_EQ(tech->duration(), 0) << "live";
    ASSERT_TRUE(waitForState(TechState::completed(), 40)) << "served " << served.load();
    // A zero would mean the engine completed before the end tag was ever served.
    ASSERT_NE(endedAtNs.load(), 0);
    const double afterEnd = std::chrono::duration<double>(Clock::now().time_since_epoch() -
                                                          Clock::duration(endedAtNs.load())).count();
    RecordProperty("secondsFromEndTagToCompleted", std::to_string(afterEnd));
    EXPECT_LT(afterEnd, 15) << "a few seconds after the end tag, not never";
    ASSERT_FALSE(cache.empty());
    for (double value : cache) {
        EXPECT_GE(value, 0);
        // A negative difference stored in an unsigned clock value turns into a huge number, which
        // the check for 0 alone would let through.
        EXPECT_LT(value, 3600) << "no wrapped clock time";
    }
}

}  // namespace
}  // namespace zuvo
