#pragma once

#include "Core/ZuvoLogger/CapturingDestination.h"
#include "Core/ZuvoLogger/Logger.h"
#include "Packages/Tech/ZuvoHlsTech/Loader/HlsError.h"
#include "Packages/Tech/ZuvoTech/TechError.h"
#include "Packages/ZuvoProvider/ProviderTestSupport.h"
#include "Packages/ZuvoProvider/ZuvoProvider.h"
#include "Platform/Media/GstMediaTest.h"
#include "Platform/Media/MediaError.h"
#include "Public/ZuvoPlayer/ZuvoPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zuvo::test {

/// What an error is made of, outermost first: "TechError.assetStatus / HlsError.http 404".
inline std::string causeChain(const Error& error) {
    std::string text = error.typeName() + "." + error.caseName();
    ErrorPtr inner;
    if (auto tech = dynamic_cast<const TechError*>(&error)) {
        if (auto status = tech->get<TechError::AssetStatus>()) inner = status->error;
    } else if (auto hls = dynamic_cast<const HlsError*>(&error)) {
        if (hls->is<HlsError::Http>() && hls->get<HlsError::Http>()->code) {
            text += " " + std::to_string(*hls->get<HlsError::Http>()->code);
        }
        inner = hls->underlyingError();
    } else if (auto media = dynamic_cast<const media::MediaError*>(&error)) {
        if (media->httpStatusCode()) text += " " + std::to_string(*media->httpStatusCode());
    }
    return inner ? text + " / " + causeChain(*inner) : text;
}

/// The whole kit on real GStreamer with the HLS engine: a `ZuvoPlayer` whose content comes from
/// the content service on the local server, the published states written down, and the kit's
/// log lines captured.
class HlsPlayerFaultTest : public media::test::GstMediaTest {
protected:
    void SetUp() override {
        GstMediaTest::SetUp();
        if (IsSkipped()) return;
        Logger::addDestination(log);
        player = ZuvoPlayer::create(ZuvoPlayerSettings(false), PlayerLocale::eng);
        player->state().sink([this](const PlayerState& s) { states.push_back(s); }).store(handles);
    }

    void TearDown() override {
        if (IsSkipped()) return GstMediaTest::TearDown();
        handles.removeAll();
        player.reset();
        Logger::removeDestination(log);
        GstMediaTest::TearDown();
    }

    /// Loads `streamUrl` through the content service, with autoplay from 0.
    void load(const std::string& streamUrl, PlayerTimeouts timeouts = PlayerTimeouts(5000, 3000),
              std::optional<PlayerPreferredQuality> quality = std::nullopt, const std::string& stat = "[]",
              const std::string& subtitle = "[]") {
        const std::string path = "/play/opt/content" + std::to_string(++loads);
        server->answer(path, HttpTestServer::Answer::json(contentJson(streamUrl, stat, subtitle)));
        states.clear();
        auto provider = std::make_shared<ZuvoProvider>(path.substr(10), std::nullopt, server->url("/play/opt/"));
        player->loadProvider(provider, timeouts, true, 0, quality);
    }

    bool reached(const std::function<bool(const PlayerState&)>& match, double seconds) {
        return waitFor([&] { return std::any_of(states.begin(), states.end(), match); }, seconds);
    }
    /// Generous: a first preroll took over ten seconds once on a machine loaded far past its cores.
    bool reachedPlaying(double seconds = 30) {
        return reached([](const PlayerState& s) { return s.is<PlayerState::Playing>(); }, seconds);
    }
    bool reachedError(double seconds) {
        return reached([](const PlayerState& s) { return s.is<PlayerState::Error>(); }, seconds);
    }
    /// The cause of the first error state published since the last load; empty when none.
    std::string failure() const {
        for (const auto& s : states) {
            if (auto error = s.get<PlayerState::Error>()) {
                auto other = error->error.get<PlayerError::Other>();
                return other && other->error ? causeChain(*other->error) : error->error.description();
            }
        }
        return "";
    }
    std::string stateTexts() const {
        std::string text;
        for (const auto& s : states) text += s.description() + "; ";
        return text;
    }
    /// Whether an error state came after a playing one.
    bool failedWhilePlaying() const {
        auto playing = std::find_if(states.begin(), states.end(), [](auto& s) { return s.template is<PlayerState::Playing>(); });
        return std::any_of(playing, states.end(), [](auto& s) { return s.template is<PlayerState::Error>(); });
    }

    /// The kit still obeys after a fault: the sample stream, loaded afresh, plays, and a pause
    /// is obeyed.
    void expectTheNextLoadPlaysAndPauses() {
        load(server->url("/media/hls/master.m3u8"));
        ASSERT_TRUE(reachedPlaying()) << stateTexts();
        ASSERT_TRUE(waitFor([&] { return player->currentTime().value() >= 1; }, 10)) << stateTexts();
        player->pause();
        EXPECT_TRUE(waitFor([&] { return player->state().value().is<PlayerState::Paused>(); }, 5)) << stateTexts();
    }

    /// "/s/master.m3u8" names one variant, "/s/v0.m3u8": the sample's lowest, its segments
    /// named by absolute URLs, the fourth (6 s in) as "/s/seg003.ts", which redirects to the
    /// sample's until the test scripts another answer for it.
    void serveOneVariant() {
        server->answer("/s/master.m3u8", HttpTestServer::Answer::ok(
                                             "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=202988,RESOLUTION=160x90\n" +
                                             server->url("/s/v0.m3u8") + "\n"));
        std::ifstream file(samplePath("hls/v0/index.m3u8"));
        std::string text, line;
        while (std::getline(file, line)) {
            if (line == "seg003.ts") {
                line = server->url("/s/seg003.ts");
            } else if (line.rfind("seg", 0) == 0) {
                line = server->url("/media/hls/v0/" + line);
            }
            text += line + "\n";
        }
        server->answer("/s/v0.m3u8", HttpTestServer::Answer::ok(text, "application/vnd.apple.mpegurl"));
        server->answer("/s/seg003.ts", HttpTestServer::Answer::redirect("/media/hls/v0/seg003.ts"));
    }

    /// The URLs of the engine's "track" failures, in the order they were logged.
    std::vector<std::string> trackFailures() {
        ZuvoLogger::global().drain();
        std::vector<std::string> urls;
        for (const auto& line : log->lines()) {
            auto at = line.find("AssetLoader.error");
            auto track = line.find("[\"TRACK\", \"");
            if (at == std::string::npos || track == std::string::npos) continue;
            auto begin = track + 11;
            urls.push_back(line.substr(begin, line.find('"', begin) - begin));
        }
        return urls;
    }

    std::shared_ptr<ZuvoPlayer> player;
    CancellableSet handles;
    std::vector<PlayerState> states;
    int loads = 0;
    std::shared_ptr<CapturingDestination> log = std::make_shared<CapturingDestination>("%s|%p|%m", LogLevel::trace);
};

}  // namespace zuvo::test
