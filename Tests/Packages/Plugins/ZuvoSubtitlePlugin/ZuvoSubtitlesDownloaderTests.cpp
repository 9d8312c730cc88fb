/*
 * Checks how downloaded bytes become subtitle text and how HTTP outcomes become downloader errors.
 * decode() is tried on raw byte strings first; the fixture's download() then sends real requests
 * to a local server and blocks until the answer is in. The last test takes a 404 through the view
 * model, where it appears as the model's own download error.
 */
#include "Packages/Plugins/ZuvoSubtitlePlugin/Downloader/ZuvoSubtitlesDownloader.h"
#include "Packages/Plugins/ZuvoSubtitlePlugin/Model/SubtitleViewModel.h"
#include "Packages/Plugins/ZuvoSubtitlePlugin/Parser/SRTSubtitlesParser.h"
#include "Platform/Net/NetError.h"
#include "Support/HttpTestServer.h"
#include "Support/VirtualTimeTest.h"

#include "SubtitleTestSupport.h"

#include <gtest/gtest.h>

#include <future>

namespace zuvo {
namespace {

using Answer = test::HttpTestServer::Answer;
using Outcome = Result<std::string, SubtitleDownloaderError>;

TEST(ZuvoSubtitlesDownloaderTests, DecodesUtf8ThenWindows1252) {
    // UTF-8 has to be tried first, since the bytes C3 A9 read as Windows-1252 would give two
    // characters instead of one. E9 followed by a space is not valid UTF-8, so that whole text is
    // read as Windows-1252, where 80 is the euro sign. 81 is unassigned there and cannot stand
    // alone in UTF-8, so neither reading works.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"caf\xC3\xA9", "caf\xC3\xA9"},                           // UTF-8 stays
        {"caf\xE9 na\xEFve \x80", "caf\xC3\xA9 na\xC3\xAFve \xE2\x82\xAC"},  // not UTF-8: Windows-1252
        {"", ""},
        {"a\x81z", std::nullopt},                                  // neither
    };
    for (const auto& [body, text] : cases) EXPECT_EQ(ZuvoSubtitlesDownloader::decode(body), text) << body;
}

class ZuvoSubtitlesDownloaderHttpTests : public ::testing::Test {
protected:
    Outcome download(const std::string& path, std::uint64_t maximumBodyBytes = net::defaultMaximumBodyBytes) {
        std::promise<Outcome> done;
        // The downloader is a temporary that is gone at the end of this statement, so an answer
        // that comes later must not depend on it. The handler refers to the local promise, which
        // has to outlive the load.
        ZuvoSubtitlesDownloader(maximumBodyBytes).load(*Url::fromString(server.url(path)), [&](Outcome outcome) { done.set_value(std::move(outcome)); });
        auto future = done.get_future();
        // A timeout is reported but does not end the function: get() below still waits for the
        // answer, which keeps the promise alive for the handler.
        EXPECT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        return future.get();
    }

    test::HttpTestServer server;
};

TEST_F(ZuvoSubtitlesDownloaderHttpTests, AnswersBecomeTextsOrErrors) {
    server.answer("/utf8.srt", Answer::ok("1\n00:00:01,000 --> 00:00:02,000\n\xC3\xA9t\xC3\xA9\n"));
    server.answer("/latin.srt", Answer::ok("1\n00:00:01,000 --> 00:00:02,000\n\xE9t\xE9\n"));
    server.answer("/missing.srt", Answer::status(404, "not here"));
    // C3 needs a continuation byte and 28 is not one, so UTF-8 fails, and 81 rules out
    // Windows-1252. Text that cannot be decoded is reported as "empty".
    server.answer("/binary.srt", Answer::ok("\xC3\x28\x81"));
    server.answer("/dropped.srt", Answer::closeWithoutAnswer());

    EXPECT_EQ(download("/utf8.srt").value(), "1\n00:00:01,000 --> 00:00:02,000\n\xC3\xA9t\xC3\xA9\n");
    // The server sent é as the single byte E9; it comes back as UTF-8, C3 A9.
    EXPECT_EQ(download("/latin.srt").value(), "1\n00:00:01,000 --> 00:00:02,000\n\xC3\xA9t\xC3\xA9\n");
    EXPECT_EQ(download("/missing.srt").error().caseName(), "loadFailed");
    EXPECT_EQ(download("/binary.srt").error().caseName(), "empty");
    EXPECT_EQ(download("/dropped.srt").error().caseName(), "load");
    ASSERT_EQ(server.requests("/utf8.srt").size(), 1u);
    EXPECT_EQ(server.requests("/utf8.srt")[0].method, "GET");
}

TEST_F(ZuvoSubtitlesDownloaderHttpTests, ATrackLongerThanTheLimitFailsToLoad) {
    const std::string cue = "1\n00:00:01,000 --> 00:00:02,000\nla\n\n";
    server.answer("/fits.srt", Answer::ok(cue));
    // The limit is inclusive: a body of exactly cue.size() bytes loads, and this one is a single
    // byte longer.
    server.answer("/long.srt", Answer::ok(cue + "\n"));
    // This body has no end to wait for, so the download can fail in time only if the limit is
    // applied while data is still arriving.
    server.answer("/runaway.srt", Answer::endless(cue));
    EXPECT_EQ(download("/fits.srt", cue.size()).value(), cue);
    for (const char* path : {"/long.srt", "/runaway.srt"}) {
        SCOPED_TRACE(path);
        auto outcome = download(path, cue.size());
        ASSERT_TRUE(outcome.isFailure());
        ASSERT_TRUE(outcome.error().is<SubtitleDownloaderError::Load>());
        auto error = std::dynamic_pointer_cast<const net::NetError>(outcome.error().get<SubtitleDownloaderError::Load>()->error);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), net::NetError::Code::dataLengthExceedsMaximum);
    }
}

// The model applies its result on the main queue, so this test needs the loop of VirtualTimeTest,
// which the blocking fixture above does not have.
class SubtitleViewModelHttpTests : public test::VirtualTimeTest {};

TEST_F(SubtitleViewModelHttpTests, A404LeavesTheTrackInError) {
    test::HttpTestServer server;
    server.answer("/en.srt", Answer::status(404));
    auto model = SubtitleViewModel::create(test::track("English", server.url("/en.srt")));
    bool completed = false;
    model->load(std::make_shared<ZuvoSubtitlesDownloader>(),
                std::make_shared<SRTSubtitlesParser>(SRTSubtitlesParser::withStandardTimecode()),
                [&](SubtitleViewModel&) { completed = true; });
    ASSERT_TRUE(loop->runUntil([&] { return completed; }, 10));
    ASSERT_TRUE(model->state().is<SubtitleViewModel::State::Error>());
    EXPECT_EQ(model->state().get<SubtitleViewModel::State::Error>()->error, SubtitleViewModel::SubtitleError::download);
}

}  // namespace
}  // namespace zuvo
