/*
 * Feeds a ZuvoPlayer from scripted engines and checks both directions: engine reports going up to
 * the player's publishers, and player commands going down to the engine's call log. Most tests get
 * a loaded engine from `playing`, call its delegate or send on its buffer publisher, then compare
 * the collected values with an exact list. Subscribing delivers the current value at once, so the
 * expected lists and counts include that first delivery. Quality lists are the exception to
 * immediate delivery: they need `runUntilIdle` before they can be read.
 */
#include "AttachPlugins.h"
#include "ZuvoPlayerTestSupport.h"

namespace zuvo::test {
namespace {

class ZuvoPlayerFacadeTests : public ZuvoPlayerTest {};

// The state and the engine's values take separate routes. An equal ready state is dropped from the
// log, but duration, time and volume are still read from the engine.
TEST_F(ZuvoPlayerFacadeTests, ReadyTwiceIsPublishedOnceButTheEnginesValuesAreReadEachTime) {
    player->loadContent(ContentType::mp4(*Url::fromString("http://h/a.mp4"), false));
    auto tech = factory.lastTech();
    tech->engineDuration = 60;
    tech->engineTime = 0;
    tech->engineVolume = 0.75f;
    tech->report(TechState::ready(60.0));
    tech->engineDuration = 61;
    tech->engineTime = 2;
    tech->engineVolume = 0.5f;
    // Equal to the first report, so `states` gains no entry. The reads still happen: duration goes
    // from 60 to 61, time from 0 to 2 and volume from 0.75 to 0.5.
    tech->report(TechState::ready(60.0));
    EXPECT_EQ(states, (Log{"uninitialized", "content(mp4(url: http://h/a.mp4, loop: false))",
                           "ready(position: 0.0, duration: 60.0)"}));
    // The 61 can only come from `engineDuration`, since both reports carried 60.
    EXPECT_EQ(player->duration().value(), 61);
    EXPECT_EQ(player->currentTime().value(), 2);
    EXPECT_EQ(player->volume().value(), 0.5f);
}

TEST_F(ZuvoPlayerFacadeTests, TimeVolumeAndBufferArePublishedOnlyWhenTheyChange) {
    auto tech = playing("http://h/a.mp4");
    std::vector<double> times;
    std::vector<double> caches;
    player->currentTime().sink([&](double t) { times.push_back(t); }).store(handles);
    player->cache().sink([&](double c) { caches.push_back(c); }).store(handles);
    tech->delegate()->didChangeTime(1);
    // A repeat of 1 right after 1 must add nothing, which is why `times` ends as 0, 1, 2 and not
    // 0, 1, 1, 2.
    tech->delegate()->didChangeTime(1);
    tech->delegate()->didChangeTime(2);
    tech->delegate()->didChangeVolume(0.25f);
    tech->_cache.send(10);
    tech->_cache.send(12);
    EXPECT_EQ(times, (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(caches, (std::vector<double>{0, 10, 12}));
    EXPECT_EQ(player->volume().value(), 0.25f);
}

TEST_F(ZuvoPlayerFacadeTests, TheBufferFollowsTheCurrentContentPlayerWithoutRepeatsAndRestartsWithTheNextLoad) {
    std::vector<double> caches;
    player->cache().sink([&](double c) { caches.push_back(c); }).store(handles);
    auto first = playing("http://h/first.mp4");
    first->_cache.send(5);
    // Sends the same 5 once more. Only one 5 may reach `caches`, so the repeat has to be dropped
    // on the way from the engine's publisher to the player's.
    first->_cache.sendWithoutCompare(5);
    first->_cache.send(8);
    auto second = playing("http://h/second.mp4");
    // The second load has already put a 0 into `caches`. If the player were still subscribed to
    // the first engine, 30 would show up between that 0 and the 2.
    first->_cache.send(30);
    second->_cache.send(2);
    EXPECT_EQ(caches, (std::vector<double>{0, 5, 8, 0, 2})) << "the released engine's buffer is not shown";
}

TEST_F(ZuvoPlayerFacadeTests, QualitiesArriveOnALaterMainQueueTurnAndTheCurrentOneIsAlwaysDelivered) {
    auto tech = playing("http://h/a.m3u8");
    int currentDeliveries = 0;
    player->currentQuality().sink([&](const PlayerQualityRecordPtr&) { ++currentDeliveries; }).store(handles);
    int listDeliveries = 0;
    player->qualities().sink([&](const std::vector<PlayerQualityRecordPtr>&) { ++listDeliveries; }).store(handles);
    tech->reportQualities({quality("low", 1), quality("high", 2)});
    // Still empty here, because the report only takes effect once the main queue runs.
    EXPECT_TRUE(player->qualities().value().empty());
    runUntilIdle();
    ASSERT_EQ(player->qualities().value().size(), 2u);
    EXPECT_EQ(player->qualities().value()[1]->bandwidth(), 2);
    tech->reportQualities({quality("low", 1), quality("high", 2)});
    runUntilIdle();
    // One delivery on subscribing plus one for each of the two reports: an equal list is delivered
    // again, not filtered out.
    EXPECT_EQ(listDeliveries, 3);
    tech->delegate()->didChangeQuality(quality("high"));
    tech->delegate()->didChangeQuality(quality("high"));
    // Counted the same way: one on subscribing, then two for the same "high" reported twice.
    // Unlike time and volume, the current quality is not compared with its previous value.
    EXPECT_EQ(currentDeliveries, 3);
    EXPECT_EQ(player->currentQuality().value()->id(), "high");
}

TEST_F(ZuvoPlayerFacadeTests, SelectingAQualityMatchesTheCurrentListById) {
    auto tech = playing("http://h/a.m3u8");
    tech->reportQualities({quality("low"), quality("high")});
    // The selection below is matched against the player's list, which stays empty until the queue
    // has run.
    runUntilIdle();
    // Shares nothing with the listed record but its id: another type, an empty resolution and zero
    // bandwidth. A match on anything else would fail.
    struct Foreign final : PlayerQualityRecord {
        std::string id() const override { return "high"; }
        Size resolution() const override { return {}; }
        std::int64_t bandwidth() const override { return 0; }
    };
    // An id outside the list is dropped by the player, so the engine's call log stays empty.
    player->select(std::make_shared<ContentQuality>(quality("missing")));
    EXPECT_TRUE(tech->calls.empty());
    player->select(std::make_shared<Foreign>());
    EXPECT_EQ(tech->calls, Log{"select high"}) << "any record with a listed id selects that quality";
}

TEST_F(ZuvoPlayerFacadeTests, EveryCommandReachesTheEngineThroughTheContentPlayer) {
    auto tech = playing("http://h/a.mp4");
    player->pause();
    player->stop();
    player->end();
    player->changeVolume(0.5f);
    player->changeRate(PlayerPlaybackRate::speed1x5);
    player->seek(30);
    // Puts the player in the paused state first, so that the last command is a play given from a
    // pause.
    tech->report(TechState::paused());
    player->play();
    // The log also fixes the order and the values passed on: `speed1x5` arrives at the engine as
    // rate 1.5.
    EXPECT_EQ(tech->calls, (Log{"pause", "stop", "end", "volume 0.5", "rate 1.5", "seek 30", "play"}));
}

TEST_F(ZuvoPlayerFacadeTests, PictureInPictureIsPublishedOnlyWhenAvailable) {
    struct Case {
        bool available;
        bool published;
    };
    // `make` sets up a player with the case's setting before anything subscribes, so the two cases
    // do not share a publisher.
    for (const auto c : {Case{true, true}, Case{false, false}}) {
        make(ZuvoPlayerSettings(c.available));
        int deliveries = 0;
        player->pipController().sink([&](const ZuvoPlayer::PipControllerPtr&) { ++deliveries; }).store(handles);
        playing("http://h/a.mp4");
        EXPECT_EQ(player->pipController().value() != nullptr, c.published) << c.available;
        // With the feature available there are two deliveries, null on subscribing and then the
        // controller. Without it only the first null arrives, so null is not published a second
        // time.
        EXPECT_EQ(deliveries, c.published ? 2 : 1) << c.available;
    }
}

// A menu record where only the id and the index vary. The id doubles as the title, and the
// remaining answers are fixed because the sorting test does not look at them.
class MenuEntry final : public PlayerSettingsRecord {
public:
    MenuEntry(std::string id, long index) : id_(std::move(id)), index_(index) {}
    std::string id() const override { return id_; }
    long index() const override { return index_; }
    bool isActive() const override { return false; }
    std::string group() const override { return ""; }
    std::string title() const override { return id_; }
    PlayerSettingsElementRecord element() const override { return PlayerSettingsElementRecord::separator(); }

private:
    std::string id_;
    long index_;
};

class MenuPlugin final : public SettingsPlayerPlugin {
public:
    explicit MenuPlugin(std::vector<PlayerSettingsRecordPtr> records) : records(std::move(records)) {}
    std::vector<PlayerSettingsRecordPtr> menu() const override { return records; }
    std::vector<PlayerSettingsRecordPtr> records;
};

// Is not a settings plugin, so the menu has to pass over it while joining the lists on either
// side.
class QuietPlugin final : public PlayerPlugin {};

// Joined in plugin order the indexes are a2=2, a0=0, b1=1, b0=0. Sorting gives a0, b0, b1, a2, and
// the tie at 0 keeps a0 first because its plugin was attached first. An unstable sort could swap
// the two.
TEST_F(ZuvoPlayerFacadeTests, TheMenuJoinsTheSettingsPluginsAndSortsStablyByIndex) {
    auto entry = [](const char* id, long index) { return std::make_shared<MenuEntry>(id, index); };
    test::attachPlugins(player,
                        {std::make_shared<MenuPlugin>(std::vector<PlayerSettingsRecordPtr>{entry("a2", 2), entry("a0", 0)}),
                         std::make_shared<QuietPlugin>(),
                         std::make_shared<MenuPlugin>(std::vector<PlayerSettingsRecordPtr>{entry("b1", 1), entry("b0", 0)})});
    Log ids;
    for (const auto& record : player->menu()) ids.push_back(record->id());
    EXPECT_EQ(ids, (Log{"a0", "b0", "b1", "a2"}));
}

TEST_F(ZuvoPlayerFacadeTests, UpdatePlacesTheLayersAndReparentsOnlyWhenTheHostChanges) {
    auto tech = playing("http://h/a.mp4");
    auto video = factory.layers.back();
    auto host = ui::Layer::create();
    auto other = ui::Layer::create();
    auto sibling = ui::Layer::create();
    const ui::Rect bounds{0, 0, 320, 180};
    player->update(*host, bounds);
    // Added above the player's layer on purpose. If the next update removed and re-added that
    // layer, it would land at index 1 instead of 0.
    host->addSublayer(sibling);
    player->update(*host, ui::Rect{0, 0, 640, 360});
    ASSERT_EQ(host->sublayers().size(), 2u);
    EXPECT_EQ(host->sublayers()[0], player->layer()) << "not re-added above the sibling";
    EXPECT_EQ(player->layer()->frame(), (ui::Rect{0, 0, 640, 360}));
    EXPECT_EQ(video->frame(), (ui::Rect{0, 0, 640, 360}));

    // Changing the host moves the player's layer with the video layer still inside it, and leaves
    // only the sibling in the old host.
    player->update(*other, bounds);
    EXPECT_EQ(host->sublayers().size(), 1u);
    EXPECT_EQ(player->layer()->superlayer(), other.get());
    EXPECT_EQ(video->superlayer(), player->layer().get());
}

TEST_F(ZuvoPlayerFacadeTests, ANewVideoLayerTakesThePlayerLayersBounds) {
    auto host = ui::Layer::create();
    // Placed before any content exists, so the video layer created later has to take its size from
    // the player's layer. Its origin is 0, 0 and not 10, 20, because its frame is relative to that
    // layer.
    player->update(*host, ui::Rect{10, 20, 400, 300});
    playing("http://h/a.mp4");
    EXPECT_EQ(factory.layers.back()->frame(), (ui::Rect{0, 0, 400, 300}));
}

TEST_F(ZuvoPlayerFacadeTests, AFactoryFailureEndsInItsErrorStateAndCommandsDoNothing) {
    factory.failure = ContentPlayerFactoryError::unsupported("http://h/a.mpd");
    player->loadContent(ContentType::autoType(*Url::fromString("http://h/a.mpd")));
    EXPECT_EQ(states.back(), "error(PlayerError.unsupported)");
    EXPECT_TRUE(player->layer()->sublayers().empty()) << "no content player, so no video layer";
    player->play();
    // Still the one call made by the load: `play` after a failure does not ask the factory again.
    EXPECT_EQ(factory.calls.size(), 1u);
}

TEST_F(ZuvoPlayerFacadeTests, APluginHoldingThePlayerWeaklyDoesNotKeepItAlive) {
    struct Weak final : PlayerPlugin {
        std::weak_ptr<Player> player;
    };
    auto plugin = std::make_shared<Weak>();
    plugin->player = player;
    test::attachPlugins(player, {plugin});
    std::weak_ptr<ZuvoPlayer> watch = player;
    // Subscriptions and the fixture's own pointer go first, so an owner that still kept the player
    // alive would have to be the plugin or the player itself. The plugin outlives the player here,
    // which lets its weak pointer be checked too.
    handles.removeAll();
    player.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(plugin->player.expired());
}

TEST(ZuvoPlayerVersionTests, TheClassLevelVersionIsTheKitBundles) {
    EXPECT_EQ(ZuvoPlayer::version(), ZuvoPlayerVersion::current());
    EXPECT_FALSE(ZuvoPlayer::Version::current().version.empty());
}

}  // namespace
}  // namespace zuvo::test
