/*
 * Drives one subtitle view model through its states with a scripted downloader, then checks the
 * lookup of a cue by time. A test calls load(), answers through finish() and runs the main queue
 * with runUntilIdle(); until that run the model still reads as loading. The completion handler
 * leaves its count and thread in the fixture for the checks. The last test needs no model: it
 * compares SubtitleCueIndex with a plain linear search over small cue lists.
 */
#include "Packages/Plugins/ZuvoSubtitlePlugin/Model/SubtitleViewModel.h"
#include "Packages/Plugins/ZuvoSubtitlePlugin/Parser/SRTSubtitlesParser.h"
#include "Support/VirtualTimeTest.h"

#include "SubtitleTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace zuvo {
namespace {

using State = SubtitleViewModel::State;

// The first cue ends at 2.0, exactly where the second starts, so a lookup at 2.0 shows which cue
// owns a shared boundary.
const std::string twoCues =
    "1\n00:00:01,000 --> 00:00:02,000\nfirst\n\n2\n00:00:02,000 --> 00:00:03,500\nsecond\n";

class SubtitleViewModelTests : public test::VirtualTimeTest {
protected:
    void load(SubtitleViewModel& model) {
        model.load(downloader, parser, [this](SubtitleViewModel& m) {
            ++completions;
            completedOnMain = dispatch::isMainThread();
            completedState = &m.state();
        });
    }

    std::shared_ptr<test::ScriptedDownloader> downloader = std::make_shared<test::ScriptedDownloader>();
    std::shared_ptr<const SubtitlesParser> parser =
        std::make_shared<SRTSubtitlesParser>(SRTSubtitlesParser::withStandardTimecode());
    int completions = 0;
    bool completedOnMain = false;
    const State* completedState = nullptr;
};

TEST_F(SubtitleViewModelTests, AFinishedDownloadIsAppliedOnTheMainQueue) {
    auto model = SubtitleViewModel::create(test::track("English", "http://127.0.0.1:9/en.srt"));
    EXPECT_TRUE(model->state().is<State::Idle>());
    load(*model);
    EXPECT_TRUE(model->state().is<State::Loading>());
    ASSERT_EQ(downloader->urls, std::vector<std::string>{"http://127.0.0.1:9/en.srt"});

    // join() guarantees that finish() has returned before the checks below. The state is still
    // Loading because the main queue has not run, not because the answer is late.
    std::thread([&] { downloader->finish(test::ScriptedDownloader::text(twoCues)); }).join();
    EXPECT_TRUE(model->state().is<State::Loading>()) << "not applied off the main queue";
    EXPECT_EQ(completions, 0);
    runUntilIdle();
    ASSERT_TRUE(model->state().is<State::Records>());
    EXPECT_EQ(model->state().get<State::Records>()->records.size(), 2u);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(completedOnMain);
}

TEST_F(SubtitleViewModelTests, LoadingTwiceDownloadsOnce) {
    auto model = SubtitleViewModel::create(test::track("English", "http://127.0.0.1:9/en.srt"));
    load(*model);
    // The first load is unanswered at this point, so the single completion counted below belongs
    // to this second call.
    load(*model);
    EXPECT_EQ(completions, 1) << "the second call completes at once";
    EXPECT_EQ(downloader->urls.size(), 1u);
    downloader->finish(test::ScriptedDownloader::text(""));
    runUntilIdle();
    ASSERT_TRUE(model->state().is<State::Records>());
    EXPECT_TRUE(model->state().get<State::Records>()->records.empty()) << "no blocks is no error";
}

TEST_F(SubtitleViewModelTests, AnInvalidUrlFailsAtOnce) {
    auto model = SubtitleViewModel::create(test::track("Broken", ""));
    // An empty address is rejected inside load() itself, so the checks need no run of the queue
    // and the downloader is not asked.
    load(*model);
    EXPECT_EQ(completions, 1);
    ASSERT_TRUE(model->state().is<State::Error>());
    EXPECT_EQ(model->state().get<State::Error>()->error, SubtitleViewModel::SubtitleError::invalidUrlPath);
    EXPECT_TRUE(downloader->urls.empty());
}

TEST_F(SubtitleViewModelTests, AFailedDownloadIsRetriedOnTheNextLoad) {
    auto model = SubtitleViewModel::create(test::track("English", "http://127.0.0.1:9/en.srt"));
    load(*model);
    downloader->finish(test::ScriptedDownloader::failed());
    runUntilIdle();
    ASSERT_TRUE(model->state().is<State::Error>());
    EXPECT_EQ(model->state().get<State::Error>()->error, SubtitleViewModel::SubtitleError::download);
    EXPECT_EQ(model->subtitle(1.5), nullptr);

    // Unlike Loading, the Error state lets a new request out. Each of the two loads completes
    // once, which gives the final count of 2.
    load(*model);
    EXPECT_EQ(downloader->urls.size(), 2u);
    downloader->finish(test::ScriptedDownloader::text(twoCues));
    runUntilIdle();
    EXPECT_TRUE(model->state().is<State::Records>());
    EXPECT_EQ(completions, 2);
}

TEST_F(SubtitleViewModelTests, CueForTimeIncludesTheStartAndExcludesTheEnd) {
    auto model = SubtitleViewModel::create(test::track("English", "http://127.0.0.1:9/en.srt"));
    EXPECT_EQ(model->subtitle(1.5), nullptr) << "idle";
    load(*model);
    downloader->finish(test::ScriptedDownloader::text(twoCues));
    runUntilIdle();
    // The times sit a millisecond before each boundary and exactly on it. At 1.999 the first cue
    // still holds, at 2.0 the second has taken over, and 3.5 is already outside its range of 2.0
    // up to but not including 3.5.
    const std::pair<double, const char*> cases[] = {
        {0.999, nullptr}, {1.0, "first"}, {1.999, "first"}, {2.0, "second"}, {3.499, "second"}, {3.5, nullptr},
    };
    for (const auto& [time, text] : cases) {
        const SubtitleRecord* cue = model->subtitle(time);
        if (!text) {
            EXPECT_EQ(cue, nullptr) << time;
        } else {
            ASSERT_NE(cue, nullptr) << time;
            EXPECT_EQ(cue->text, text) << time;
        }
    }
}

TEST(SubtitleCueIndexTests, AgreesWithTheSearchInListOrder) {
    using Cues = std::vector<SubtitleRecord>;
    // At 3.5 in the overlapping list both a (1 to 4) and c (3 to 6) match, and index 0 is
    // expected. In the list with the later entry earlier in time, 5.5 also gives entry 0, while
    // 4.5 lies only in entry 1.
    const std::pair<const char*, Cues> lists[] = {
        {"sequential", {{"a", {1, 2}}, {"b", {2, 3}}, {"c", {5, 6}}}},
        {"empty_and_reversed_cues", {{"a", {1, 1}}, {"b", {1, 2}}, {"c", {4, 3}}, {"d", {4, 5}}}},
        {"overlapping", {{"a", {1, 4}}, {"b", {2, 3}}, {"c", {3, 6}}}},
        {"later_list_entry_earlier_in_time", {{"a", {5, 6}}, {"b", {1, 7}}}},
        {"none", {}},
    };
    for (const auto& [name, cues] : lists) {
        const SubtitleCueIndex index(cues);
        // A step of 0.25 has an exact binary form, so t lands on the whole-second boundaries
        // without rounding drift. The range starts before the first cue and runs past the last
        // end, 7.
        for (double t = 0; t <= 7.5; t += 0.25) {
            std::optional<std::size_t> expected;
            // The scan stops at the first match, which sets the rule the index must keep: list
            // order decides, not start time.
            for (std::size_t i = 0; i < cues.size() && !expected; ++i) {
                if (cues[i].timecode.start <= t && t < cues[i].timecode.end) expected = i;
            }
            EXPECT_EQ(index.find(cues, t), expected) << name << " at " << t;
        }
    }
    // The empty cue (1 to 1) and the reversed one (4 to 3) can match no time, and they do not stop
    // a list from counting as sequential. The overlapping list does not qualify, since b starts at
    // 2 while a runs until 4.
    EXPECT_TRUE(SubtitleCueIndex(lists[1].second).isSequential());
    EXPECT_FALSE(SubtitleCueIndex(lists[2].second).isSequential());
}

}  // namespace
}  // namespace zuvo
