/*
 * Turns a `Source` into a load on a player, with everything served by one local HTTP server. The
 * constructor sets up the two routes that the loads rely on: the sample directory and a canned
 * playback answer for one hash. Both load methods go through `provider`, which either hands over
 * that hash or wraps what `content` builds. Random choices are drawn from the caller's generator,
 * so the number and order of draws here shape the commands that follow.
 */
#include "SoakMedia.h"

#include "SoakRandom.h"
#include "Packages/ZuvoProvider/CommonPlayerContent.h"
#include "Packages/ZuvoProvider/CommonProvider.h"
#include "Packages/ZuvoProvider/ZuvoProvider.h"
#include "Support/SampleMedia.h"

#include <cstdio>

namespace zuvo::soak {
namespace {

// Names both the answered route and the provider's request, so the two cannot drift apart.
const char* const hash = "storm";
const char* const hlsPath = "hls/master.m3u8";
const char* const mp4Path = "mp4/fraction.mp4";
const char* const loopPath = "mp4/loop.mp4";

/// Preferred qualities a host might pass: none, each variant's size, and one between them.
std::optional<PlayerPreferredQuality> preferredQuality(SoakRandom& random) {
    static const PlayerPreferredQuality wishes[] = {
        {Size(640, 360), 500'000}, {Size(854, 480), 850'000}, {Size(1280, 720), 1'700'000}, {Size(720, 405), 0}};
    // One index past the table stands for no preference: with four wishes the pick is 0 to 4, and
    // 4 gives nullopt.
    auto pick = random.index(std::size(wishes) + 1);
    if (pick == std::size(wishes)) return std::nullopt;
    return wishes[pick];
}

}  // namespace

const char* name(Source source) {
    switch (source) {
    case Source::hlsByHash: return "hls-by-hash";
    case Source::hlsContent: return "hls";
    case Source::mp4: return "mp4";
    case Source::loop: return "loop";
    }
    return "?";
}

double length(Source source) {
    switch (source) {
    case Source::hlsByHash:
    case Source::hlsContent: return 70;
    case Source::mp4: return 5.6;
    case Source::loop: return 2;
    }
    return 0;
}

SoakMedia::SoakMedia() {
    server_.serveDirectory("/media", test::sampleMediaDir());
    // The answer carries the absolute address of the same master playlist that `content` uses, so
    // both HLS sources play one stream.
    server_.answer(std::string("/play/opt/") + hash,
                   test::HttpTestServer::Answer::json(
                       R"({"playback": [{"streamType": "vod", "streamUrl": ")" + server_.url(std::string("/media/") + hlsPath) +
                       R"(", "isLive": false, "isVideo": true, "isAudio": false}], "stat": [], "subtitle": []})"));
}

Url SoakMedia::media(const std::string& path) const { return *Url::fromString(server_.url("/media/" + path)); }

ContentType SoakMedia::content(Source source, bool flag) const {
    switch (source) {
    case Source::hlsByHash:
    case Source::hlsContent: return ContentType::hls(media(hlsPath), flag);
    // Here `flag` decides whether the type is left to detection or declared as MP4; the looping
    // source ignores it.
    case Source::mp4: return flag ? ContentType::autoType(media(mp4Path)) : ContentType::mp4(media(mp4Path), false);
    case Source::loop: return ContentType::mp4(media(loopPath), true);
    }
    return ContentType::autoType(media(mp4Path));
}

ProviderPtr SoakMedia::provider(Source source, bool flag) const {
    if (source == Source::hlsByHash) return std::make_shared<ZuvoProvider>(hash, std::nullopt, server_.url("/play/opt/"));
    return std::make_shared<CommonProvider>(std::make_shared<CommonPlayerContent>(
        content(source, flag), std::vector<PlayerStatisticRecordPtr>{}, std::vector<PlayerSubtitleRecordPtr>{}));
}

std::string SoakMedia::load(ZuvoPlayer& player, Source source, SoakRandom& random) const {
    // Every draw is made whatever the source, so the commands after a load do not depend on it.
    bool flag = random.chance(0.5);
    // `loadContent` leaves the three draws below unused, yet they are still taken.
    bool throughContent = random.chance(0.25);
    bool autoplay = random.chance(0.7);
    // The second draw happens only when the first is 0.6 or more, which depends on the generator
    // and not on the source. The length merely scales it: a draw of 0.5 gives 2.8 s for the MP4
    // and 35 s for HLS.
    double position = random.chance(0.6) ? 0 : random.between(0, length(source));
    auto quality = preferredQuality(random);

    char text[160];
    // A hash load needs its provider: `content` would return the plain HLS stream and bypass the
    // playback answer.
    if (throughContent && source != Source::hlsByHash) {
        player.loadContent(content(source, flag));
        std::snprintf(text, sizeof text, "load %s (loadContent)", name(source));
        return text;
    }
    player.loadProvider(provider(source, flag), PlayerTimeouts(5000, 3000), autoplay, position, quality);
    std::snprintf(text, sizeof text, "load %s autoplay %d position %.2f quality %s", name(source), autoplay, position,
                  quality ? std::to_string(quality->bandwidth).c_str() : "none");
    return text;
}

void SoakMedia::loadPlaying(ZuvoPlayer& player, Source source) const {
    // Takes nothing from the generator, so the load itself does not shift the seeded sequence.
    player.loadProvider(provider(source, false), PlayerTimeouts(5000, 3000), true, 0);
}

}  // namespace zuvo::soak
