/*
 * Plays the part of the player and its contents and checks which HTTP requests the statistics
 * plugin sends. A test builds a content from statistic records, attaches the plugin with plug(),
 * sends player states through the fake player, and then looks at what reached a local HTTP server.
 * Requests arrive in their own time, so a test waits for the expected ones before it sends the
 * state that triggers the next, which makes the order in paths() predictable. The absence of a
 * request is shown by waiting for a later one and then comparing the whole list.
 */
#include "Packages/Plugins/ZuvoStatisticsPlugin/ZuvoStatisticsPlugin.h"

#include "CapturingDestination.h"
#include "Support/FakePlayer.h"
#include "Support/HttpTestServer.h"

#include <gtest/gtest.h>


namespace zuvo {
namespace {

using Answer = test::HttpTestServer::Answer;

// A record with fixed values: no start offset, no delay, a count of 1. The tests vary just the
// name, the URL template, the method and the body.
struct Statistic final : PlayerStatisticRecord {
    Statistic(std::string name, std::string url, HTTPMethod method, std::optional<std::string> body)
        : name_(std::move(name)), url_(std::move(url)), method_(method), body_(std::move(body)) {}
    std::string name() const override { return name_; }
    std::string urlTemplate() const override { return url_; }
    double start() const override { return 0; }
    double delay() const override { return 0; }
    long count() const override { return 1; }
    HTTPMethod method() const override { return method_; }
    std::optional<std::string> body() const override { return body_; }

    std::string name_, url_;
    HTTPMethod method_;
    std::optional<std::string> body_;
};

// Carries the statistics under test and an empty subtitle list. The content type matters as well,
// because it says whether the file loops.
struct Content final : PlayerContent {
    Content(ContentType type, std::vector<PlayerStatisticRecordPtr> statistics)
        : type_(std::move(type)), statistics_(std::move(statistics)) {}
    ContentType content() const override { return type_; }
    std::vector<PlayerStatisticRecordPtr> statistics() const override { return statistics_; }
    std::vector<PlayerSubtitleRecordPtr> subtitles() const override { return {}; }

    ContentType type_;
    std::vector<PlayerStatisticRecordPtr> statistics_;
};

class ZuvoStatisticsPluginTests : public ::testing::Test {
protected:
    void SetUp() override {
        // Paths must have an answer before a test uses them. The slow path is added by its own
        // test, because it needs a delay.
        for (const char* path : {"/load1", "/load2", "/start", "/end", "/next", "/start1", "/start2"}) server.answer(path, Answer::ok("ok"));
        // Logger is reached through static calls, so this registration outlasts the fixture unless
        // TearDown takes it back. Left in place, it would go on collecting the lines of later
        // tests.
        Logger::addDestination(log);
    }
    void TearDown() override { Logger::removeDestination(log); }

    PlayerStatisticRecordPtr record(std::string name, const std::string& path, HTTPMethod method = HTTPMethod::get,
                                    std::optional<std::string> body = std::nullopt) {
        // An empty path stays an empty URL instead of becoming the server's root address, which
        // lets a test offer a record whose URL can't be created.
        return std::make_shared<Statistic>(std::move(name), path.empty() ? "" : server.url(path), method, std::move(body));
    }
    PlayerContentPtr content(std::vector<PlayerStatisticRecordPtr> statistics, bool loopingMp4 = false) {
        const Url url = *Url::fromString("http://127.0.0.1/video.mp4");
        // Looping is a property of the mp4 type here, so asking for a looping content also
        // switches the type from HLS to mp4.
        return std::make_shared<Content>(loopingMp4 ? ContentType::mp4(url, true) : ContentType::hls(url, false),
                                         std::move(statistics));
    }
    // Binds the plugin to whatever `player` holds at this moment. A test that wants a new player
    // must assign it before calling plug().
    void plug() { plugin = ZuvoStatisticsPlugin::create(player, nullptr, nullptr); }
    void send(PlayerState state) { player->_state.send(std::move(state)); }
    /// Waits until `path` has `count` requests.
    void expectRequests(const std::string& path, std::size_t count) {
        // The wait ends once the count is reached, or fails after 5. The comparison that follows
        // also catches a surplus request that has already arrived.
        EXPECT_TRUE(server.waitForRequests(path, count, 5)) << path;
        EXPECT_EQ(server.requests(path).size(), count) << path;
    }
    std::vector<std::string> paths() {
        std::vector<std::string> out;
        // Gives lines such as "GET /start" in the order in which the server lists its requests, so
        // one comparison covers method, path, order and number.
        for (const auto& r : server.requests()) out.push_back(r.method + " " + r.path);
        return out;
    }

    test::HttpTestServer server;
    std::shared_ptr<test::FakePlayer> player = std::make_shared<test::FakePlayer>();
    std::shared_ptr<ZuvoStatisticsPlugin> plugin;
    std::shared_ptr<test::CapturingDestination> log =
        std::make_shared<test::CapturingDestination>("%s|%p|%m", LogLevel::trace);
};

// One full run with a replay: ready sends both load records, the first playing sends the start,
// completed sends the end, and playing after the end counts as a new run with a second start.
TEST_F(ZuvoStatisticsPluginTests, LoadStartAndEndFollowTheStates) {
    plug();
    // The GET record has a body on purpose, to show that it is left out of the request. Two
    // records share the name video_load, and both must be sent.
    send(PlayerState::content(content({record("video_load", "/load1", HTTPMethod::get, "not sent"),
                                       record("video_start", "/start"), record("video_end", "/end"),
                                       record("video_load", "/load2", HTTPMethod::post, "a=1&b=2")})));
    // Both loads are waited for before playback starts. Otherwise a late load could land behind
    // the start and shift the positions compared below.
    send(PlayerState::ready(0, 30));
    expectRequests("/load1", 1);
    expectRequests("/load2", 1);
    send(PlayerState::ready(5, 30));  // after a seek: nothing more
    send(PlayerState::playing());
    expectRequests("/start", 1);
    // A pause for buffering doesn't begin a new run. If it did, a second start would turn up
    // before the end and the total of 5 below would be wrong.
    send(PlayerState::buffering());
    send(PlayerState::playing());
    send(PlayerState::completed());
    expectRequests("/end", 1);
    send(PlayerState::playing());  // played again after the end
    expectRequests("/start", 2);

    const auto all = paths();
    // Two loads, a start, an end and the start of the replay make 5.
    ASSERT_EQ(all.size(), 5u);
    // Skips the first two entries: the loads are sent together, so their order relative to each
    // other is left open.
    EXPECT_EQ(std::vector<std::string>(all.begin() + 2, all.end()),
              (std::vector<std::string>{"GET /start", "GET /end", "GET /start"}));
    const auto get = server.requests("/load1")[0], post = server.requests("/load2")[0];
    EXPECT_EQ(get.method, "GET");
    EXPECT_EQ(get.body, "") << "a body is sent with POST only";
    EXPECT_EQ(post.method, "POST");
    EXPECT_EQ(post.body, "a=1&b=2");
}

// For a looping mp4, completed marks the end of a pass and not of the viewing. Two passes
// therefore yield one start and no end.
TEST_F(ZuvoStatisticsPluginTests, ALoopingFileNeverSendsItsEnd) {
    plug();
    send(PlayerState::content(content({record("video_load", "/load1"), record("video_start", "/start"),
                                       record("video_end", "/end")},
                                      true)));
    send(PlayerState::ready(0, 10));
    expectRequests("/load1", 1);
    send(PlayerState::playing());
    expectRequests("/start", 1);
    send(PlayerState::completed());
    send(PlayerState::playing());
    send(PlayerState::completed());
    // A later content's load request shows that everything before it has been sent.
    send(PlayerState::content(content({record("video_load", "/next")})));
    send(PlayerState::ready(0, 10));
    expectRequests("/next", 1);
    // The full list proves both absences at once: no end request, and no second start for the
    // second pass.
    EXPECT_EQ(paths(), (std::vector<std::string>{"GET /load1", "GET /start", "GET /next"}));
}

// Whatever became of the run before it (a looping file, a content left while playing), each
// content sends its own start once.
TEST_F(ZuvoStatisticsPluginTests, EachContentSendsItsStartOnce) {
    // `firstRun` is sent after ready and leaves the first content in some unfinished condition.
    // The second content must not inherit anything from it.
    struct Case {
        const char* name;
        bool loopingMp4;
        std::vector<PlayerState> firstRun;
    };
    const Case cases[] = {
        {"a looping file that completed its passes", true,
         {PlayerState::playing(), PlayerState::completed(), PlayerState::playing(), PlayerState::completed()}},
        {"a content left while playing", false, {PlayerState::playing(), PlayerState::paused(true)}},
        {"a content left buffering", false, {PlayerState::playing(), PlayerState::buffering()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The server is shared by the cases, so its list is emptied first; paths() then shows the
        // requests of the current case alone.
        server.forgetRequests();
        // A new player and a new plugin for each case keep the run state of one case out of the
        // next.
        player = std::make_shared<test::FakePlayer>();
        plug();
        send(PlayerState::content(content({record("video_start", "/start1")}, c.loopingMp4)));
        send(PlayerState::ready(0, 10));
        for (const auto& state : c.firstRun) send(state);
        // Waiting here fixes the order: /start1 has arrived before the second content can cause
        // /start2. In the looping case it also checks that two playing states gave one start.
        expectRequests("/start1", 1);
        // The content is replaced with no closing state in between, so the plugin has to reset its
        // "start sent" memory on the content change itself.
        send(PlayerState::content(content({record("video_start", "/start2")})));
        send(PlayerState::ready(0, 10));
        send(PlayerState::playing());
        // Buffering in the middle of the second run checks that the reset happens once per content
        // and not on each playing state.
        send(PlayerState::buffering());
        send(PlayerState::playing());
        expectRequests("/start2", 1);
        EXPECT_EQ(paths(), (std::vector<std::string>{"GET /start1", "GET /start2"}));
    }
}

// Four load records, one of them usable: the first differs in letter case, the second has an empty
// URL and the third can't be parsed. The valid one comes last, so its arrival shows that the bad
// ones before it didn't stop the loop.
TEST_F(ZuvoStatisticsPluginTests, NamesMatchExactlyAndBadUrlsOnlyWarn) {
    plug();
    // Built directly, because record() would put the server's address in front of the text and
    // make it a valid URL.
    auto unparsable = std::make_shared<Statistic>("video_load", "http://[bad", HTTPMethod::get, std::nullopt);
    send(PlayerState::content(content({record("Video_Load", "/load2"), record("video_load", ""), unparsable,
                                       record("video_load", "/load1")})));
    send(PlayerState::ready(0, 10));
    expectRequests("/load1", 1);
    EXPECT_EQ(paths(), std::vector<std::string>{"GET /load1"});
    // Lets pending log lines reach the destination before they are read.
    ZuvoLogger::global().drain();
    const auto lines = log->lines();
    // Exactly two warnings, in record order, with the URL in quotes. The record with the wrong
    // name leaves no line: a name that doesn't match is no error.
    EXPECT_EQ(lines, (std::vector<std::string>{R"(W|ZuvoStatisticsPlugin|ZuvoStatistics.url.create.failed [""])",
                                               R"(W|ZuvoStatisticsPlugin|ZuvoStatistics.url.create.failed ["http://[bad"])"}));
}

// The plugin is released right after it was told to send, while the answer is held back by 0.3.
// The request must still reach the server, so it can't depend on the plugin staying alive.
TEST_F(ZuvoStatisticsPluginTests, StartedRequestsFinishWhenThePluginGoes) {
    server.answer("/slow", Answer::ok("late").delayed(0.3));
    plug();
    send(PlayerState::content(content({record("video_start", "/slow")})));
    send(PlayerState::playing());
    plugin.reset();
    EXPECT_TRUE(server.waitForRequests("/slow", 1, 5));
}

// Runs through the states twice, first with no content and then with an empty list of statistics.
// The real content at the end gives a request to wait for, and the list then shows that nothing
// came before it.
TEST_F(ZuvoStatisticsPluginTests, WithoutContentOrStatisticsNothingIsSent) {
    plug();
    send(PlayerState::ready(0, 10));
    send(PlayerState::playing());
    send(PlayerState::completed());  // no content: the run ends without a request
    send(PlayerState::content(content({})));
    send(PlayerState::ready(0, 10));
    send(PlayerState::playing());
    send(PlayerState::completed());
    send(PlayerState::content(content({record("video_start", "/start")})));
    // Playing is sent without a ready state here: the start request doesn't depend on ready having
    // been seen.
    send(PlayerState::playing());
    expectRequests("/start", 1);
    EXPECT_EQ(paths(), std::vector<std::string>{"GET /start"});
}

}  // namespace
}  // namespace zuvo
