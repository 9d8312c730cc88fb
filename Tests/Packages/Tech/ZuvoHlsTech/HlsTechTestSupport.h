#pragma once

#include "Packages/Tech/ZuvoHlsTech/Asset/HlsAsset.h"
#include "Packages/Tech/ZuvoHlsTech/ZuvoHlsTech.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/Simulated/SimulatedBackend.h"
#include "Support/HttpTestServer.h"
#include "Support/VirtualTimeTest.h"
#include "Loader/LoaderSupport.h"
#include "Packages/Tech/ZuvoTech/Support/RecordingTechDelegate.h"

#include <memory>
#include <string>
#include <vector>

namespace zuvo::test {

/// An engine on the simulated backend under the virtual clock, with a recording delegate and
/// the engine's log lines. The stream: a master that the local HTTP server serves at
/// /vod/master.m3u8, with three variants v0 (320x180, 400000), v1 (640x360, 800000) and v2
/// (1280x720, 1600000) whose media the simulated backend answers for.
class HlsTechTest : public VirtualTimeTest {
protected:
    void SetUp() override {
        VirtualTimeTest::SetUp();
        sim = media::SimulatedBackend::install();
        Logger::addDestination(log);
        tech = ZuvoHlsTech::create();
        tech->setDelegate(delegate);
    }
    void TearDown() override {
        tech.reset();
        runUntilIdle();
        Logger::removeDestination(log);
        VirtualTimeTest::TearDown();
        media::MediaBackend::install(nullptr);
    }

    static Url url(const std::string& text) { return *Url::fromString(text); }
    std::string masterUrl() const { return server.url("/vod/master.m3u8"); }
    /// The master's URL as the automatic quality's asset reads it from memory.
    std::string customUrl() const { return "tech.zuvo.custom.scheme" + masterUrl().substr(4); }
    static std::string variantUrl(int i) { return "http://127.0.0.1/vod/v" + std::to_string(i) + "/index.m3u8"; }

    /// The stream's master: the three variants, each with its bandwidth and resolution.
    static std::string masterText() {
        return "#EXTM3U\n"
               "#EXT-X-STREAM-INF:BANDWIDTH=400000,RESOLUTION=320x180\n" + variantUrl(0) + "\n"
               "#EXT-X-STREAM-INF:BANDWIDTH=800000,RESOLUTION=640x360\n" + variantUrl(1) + "\n"
               "#EXT-X-STREAM-INF:BANDWIDTH=1600000,RESOLUTION=1280x720\n" + variantUrl(2) + "\n";
    }

    std::vector<HlsQualityRecord> records() const {
        return {
            {HlsQualityRecord::RecordType::auto_(url(masterUrl()), bytes("#EXTM3U\n")), 0, {0, 0}},
            {HlsQualityRecord::RecordType::playlist(url(variantUrl(0))), 400000, {320, 180}},
            {HlsQualityRecord::RecordType::playlist(url(variantUrl(1))), 800000, {640, 360}},
            {HlsQualityRecord::RecordType::playlist(url(variantUrl(2))), 1600000, {1280, 720}},
        };
    }

    /// Every asset at `assetUrl` made from now on answers with a playable stream of `seconds`.
    void scriptPlayable(const std::string& assetUrl, double seconds) {
        sim->script(assetUrl, media::SimulatedBackend::playableDescription(seconds));
    }
    /// Every asset at `assetUrl` made from now on fails to load with an HTTP status.
    void scriptFailure(const std::string& assetUrl, int status) {
        media::AssetDescription failed;
        failed.error = media::MediaError::httpStatus(status, assetUrl);
        sim->script(assetUrl, failed);
    }

    /// Loads the playlist at `path` of the local server (the master unless another is given)
    /// and waits for the load's completion (the content loader answers on a thread of its own);
    /// the switch to the first quality is then queued. The load's error, if any.
    std::optional<HlsError> load(std::optional<HlsQualityWish> wish = std::nullopt, bool reduceStalling = true,
                                 double trackTimeout = 10, const std::string& path = "/vod/master.m3u8") {
        bool done = false;
        std::optional<HlsError> outcome;
        tech->load(url(server.url(path)), reduceStalling, {10000, trackTimeout * 1000}, wish,
                   [&](std::shared_ptr<ZuvoHlsTech>, std::optional<HlsError> error) {
                       outcome = std::move(error);
                       done = true;
                   });
        EXPECT_TRUE(loop->runUntil([&] { return done; }, 30)) << "no answer for " << path;
        return outcome;
    }
    /// Serves `text` as the master and loads it.
    std::optional<HlsError> loadMaster(const std::string& text, std::optional<HlsQualityWish> wish = std::nullopt) {
        server.answer("/vod/master.m3u8", HttpTestServer::Answer::ok(text, "application/vnd.apple.mpegurl"));
        return load(wish);
    }
    /// Offers the stream's qualities and starts the first (or the wished) one.
    void offer(std::optional<HlsQualityWish> wish = std::nullopt, bool reduceStalling = true, double trackTimeout = 10) {
        server.answer("/vod/master.m3u8", HttpTestServer::Answer::ok(masterText(), "application/vnd.apple.mpegurl"));
        ASSERT_FALSE(load(wish, reduceStalling, trackTimeout).has_value());
    }

    /// Plays the quality at `assetUrl` (scripted playable for `seconds`) until the item is ready.
    void playReady(double seconds = 60, std::optional<HlsQualityWish> wish = std::nullopt) {
        scriptPlayable(customUrl(), seconds);
        offer(wish);
        runUntilIdle();
        ASSERT_NE(tech->player()->currentItem(), nullptr);
        backend()->makeItemReady(seconds);
        runUntilIdle();
    }

    std::shared_ptr<media::SimulatedPlayer> backend() const { return sim->backendOf(*tech->player()); }
    HlsTechQualityPtr qualityAt(const std::string& assetUrl) const {
        for (auto& q : tech->availableQualities()) {
            if (q->hlsAsset()->url().absoluteString() == assetUrl) return q;
        }
        return nullptr;
    }
    /// The simulated backend of the asset at `assetUrl`.
    media::SimulatedAsset* assetAt(const std::string& assetUrl) const {
        for (auto* asset : sim->assets()) {
            if (asset->asset()->url().absoluteString() == assetUrl) return asset;
        }
        return nullptr;
    }
    /// The URLs of the assets the engine asked to load, in the order they were made.
    std::vector<std::string> loadedAssets() const {
        std::vector<std::string> urls;
        for (auto* asset : sim->assets()) {
            if (asset->loadCount() > 0) urls.push_back(asset->asset()->url().absoluteString());
        }
        return urls;
    }
    /// "KEY ARG1 ARG2 ..." of every engine log line so far.
    std::vector<std::string> logLines() const {
        std::vector<std::string> lines;
        for (auto& entry : log->entries()) {
            std::string line = entry.key;
            for (auto& p : entry.params) line += " " + p;
            lines.push_back(line);
        }
        return lines;
    }

    HttpTestServer server;
    std::shared_ptr<media::SimulatedBackend> sim;
    std::shared_ptr<LoaderLog> log = std::make_shared<LoaderLog>("ZuvoHlsTech");
    std::shared_ptr<RecordingTechDelegate> delegate = std::make_shared<RecordingTechDelegate>();
    std::shared_ptr<ZuvoHlsTech> tech;
};

}  // namespace zuvo::test
