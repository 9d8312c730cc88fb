/*
 * Checks which engine the factory picks for a content type and which error it gives when none
 * fits. Each case goes through two entrances: `engine`, which returns the bare engine with its
 * layer, and `contentPlayer`, which wraps an engine in a player with an autoplay record. The
 * simulated media backend is installed before each test and removed after it, and its call log
 * also serves to show that failing cases made no engine.
 */
#include "Packages/Tech/ZuvoHlsTech/ZuvoHlsTech.h"
#include "Packages/Tech/ZuvoMP4LoopTech/ZuvoMP4LoopTech.h"
#include "Packages/Tech/ZuvoMP4Tech/ZuvoMP4Tech.h"
#include "Packages/ZuvoPlayerFactory/ZuvoPlayerFactory.h"
#include "Platform/Media/Simulated/SimulatedBackend.h"
#include "Support/VirtualTimeTest.h"

#include <gtest/gtest.h>

namespace zuvo {
namespace {

/// The kit's engines on the simulated backend; nothing is played, only made and started.
class ZuvoPlayerFactoryTests : public test::VirtualTimeTest {
protected:
    void SetUp() override {
        VirtualTimeTest::SetUp();
        media = media::SimulatedBackend::install();
    }
    void TearDown() override {
        // Lets work left over from the started engines run while the virtual clock and the backend
        // are still there.
        runUntilIdle();
        VirtualTimeTest::TearDown();
        media::MediaBackend::install(nullptr);
    }
    static ContentPlayerResult make(const ContentType& content, double from = 0, bool autostart = false) {
        return ZuvoPlayerFactory::contentPlayer(content, PlayerTimeouts(5000, 3000), from, autostart, std::nullopt);
    }
    // Follows the parse result without a check, so the text must be a valid URL.
    static Url url(const char* text) { return *Url::fromString(text); }

    std::shared_ptr<media::SimulatedBackend> media;
};

TEST_F(ZuvoPlayerFactoryTests, TheEngineFollowsTheContentTypeAndForAutoTheUrlsPath) {
    enum Engine { hls, mp4, loop };
    struct Case {
        const char* name;
        ContentType content;
        Engine engine;
    };
    // The HLS cases point at a closed local port: the engine's playlist download starts and fails.
    const Case cases[] = {
        {"upper-case extension", ContentType::autoType(url("http://127.0.0.1:9/live/MASTER.M3U8")), hls},
        {"no dot before m3u8", ContentType::autoType(url("http://127.0.0.1:9/live/playlistm3u8")), hls},
        {"a query that hides the extension", ContentType::autoType(url("http://127.0.0.1:9/clip.mp4?as=x.m3u8")), mp4},
        {"hls", ContentType::hls(url("http://127.0.0.1:9/a"), false), hls},
        {"mp4", ContentType::mp4(url("http://127.0.0.1:9/a"), false), mp4},
        {"looping mp4", ContentType::mp4(url("http://127.0.0.1:9/a.mp4"), true), loop},
    };
    for (const auto& c : cases) {
        auto engine = ZuvoPlayerFactory::engine(c.content, PlayerTimeouts(5000, 3000), std::nullopt);
        ASSERT_TRUE(engine.isSuccess()) << c.name;
        const auto& [tech, layer] = engine.value();
        // The three checks compare against the expectation both ways, so a case also fails if the
        // engine passes for one of the other two types.
        EXPECT_EQ(dynamic_cast<ZuvoHlsTech*>(tech.get()) != nullptr, c.engine == hls) << c.name;
        EXPECT_EQ(dynamic_cast<ZuvoMP4Tech*>(tech.get()) != nullptr, c.engine == mp4) << c.name;
        EXPECT_EQ(dynamic_cast<ZuvoMP4LoopTech*>(tech.get()) != nullptr, c.engine == loop) << c.name;
        EXPECT_NE(layer, nullptr) << c.name;
        EXPECT_EQ(tech->delegate(), nullptr) << c.name << ": started, and nothing holds it yet";

        // Builds a second engine, this time inside a player. The values 12 and true differ from
        // the defaults of `make`, which shows that they are carried into the autoplay record.
        auto made = make(c.content, 12, true);
        ASSERT_TRUE(made.isSuccess()) << c.name;
        const auto& player = made.value();
        EXPECT_EQ(player->autoplay(), (ContentPlayer::Autoplay{12, true})) << c.name;
        EXPECT_NE(player->layer(), nullptr) << c.name;
    }
}

TEST_F(ZuvoPlayerFactoryTests, ContentWithoutAnEngineFailsWithItsError) {
    const auto mpd = "http://127.0.0.1:9/manifest.mpd?token=a";
    struct Case {
        const char* name;
        ContentType content;
        std::string unsupported;
        std::string unrecognized;
    };
    // Auto content that matches no engine is unsupported, and the error carries the whole URL
    // including its query. Dash and raw are turned down by their type: the dash row uses the same
    // URL as the first row but expects the other error.
    const Case cases[] = {
        {"auto mpd", ContentType::autoType(url(mpd)), mpd, ""},
        {"auto without extension", ContentType::autoType(url("http://127.0.0.1:9/watch")), "http://127.0.0.1:9/watch", ""},
        {"dash", ContentType::dash(url(mpd)), "", "dash"},
        {"raw", ContentType::raw({1, 2, 3}), "", "raw"},
    };
    for (const auto& c : cases) {
        auto made = make(c.content);
        auto engine = ZuvoPlayerFactory::engine(c.content, PlayerTimeouts(5000, 3000), std::nullopt);
        ASSERT_TRUE(made.isFailure()) << c.name;
        ASSERT_TRUE(engine.isFailure()) << c.name;
        // Both entrances must fail with the same error. `get` yields null for the kind the error
        // does not hold, so each check also proves that the other kind is absent.
        for (const auto* error : {&made.error(), &engine.error()}) {
            auto* unsupported = error->get<ContentPlayerFactoryError::Unsupported>();
            auto* unrecognized = error->get<ContentPlayerFactoryError::Unrecognized>();
            EXPECT_EQ(unsupported ? unsupported->urlPath : "", c.unsupported) << c.name;
            EXPECT_EQ(unrecognized ? unrecognized->type.caseName() : "", c.unrecognized) << c.name;
        }
    }
    EXPECT_TRUE(media->calls().empty()) << "no engine was made";
}

}  // namespace
}  // namespace zuvo
