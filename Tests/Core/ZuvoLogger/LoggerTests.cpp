/*
 * Follows log calls from a Logger to the lines that destinations receive. Calls are queued for one
 * global ZuvoLogger, whose own thread builds the message and hands the formatted line over, so
 * tests call drain() before they read what was captured. The list of destinations is global as
 * well, and the fixture takes off what a test added. Further tests hold the logger's thread to
 * fill its queue, log from several threads at once, and end a child process with a fatal call.
 */
#include "CapturingDestination.h"
#include "Core/ZuvoLogger/Logger.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <regex>
#include <thread>

namespace zuvo {
namespace {

using test::CapturingDestination;

// Remembers the destinations a test adds, so that they leave the global list even when a failed
// ASSERT ends the test early.
class LoggerTests : public ::testing::Test {
protected:
    std::shared_ptr<CapturingDestination> add(const std::string& format, LogLevel limit) {
        auto destination = std::make_shared<CapturingDestination>(format, limit);
        Logger::addDestination(destination);
        added_.push_back(destination);
        return destination;
    }
    void TearDown() override {
        for (auto& d : added_) Logger::removeDestination(d);
        // Waits for calls still queued, so that they are not processed while the next test runs.
        ZuvoLogger::global().drain();
    }
    std::vector<LogDestinationPtr> added_;
};

// Unlike fatal, assert_ writes its line and returns, so the call after it is reached. The last
// call, at LogLevel::none, passes every limit used below, even a limit of none.
void logEveryLevel(const Logger& log) {
    log.trace("t");
    log.debug("d");
    log.info("i");
    log.warning("w");
    log.error("e");
    log.assert_("a");
    log.other(LogLevel::none, "n");
}

TEST_F(LoggerTests, DestinationsTakeTheLevelsTheirLimitAdmits) {
    struct Case {
        LogLevel limit;
        std::vector<std::string> expected;
    };
    // "%s" prints just the letter of the level, and none has no letter, so its line is empty. A
    // limit of warning thus gives "W", "E", "A" and "".
    const Case cases[] = {
        {LogLevel::info, {"I", "W", "E", "A", ""}},
        {LogLevel::trace, {"T", "D", "I", "W", "E", "A", ""}},
        {LogLevel::warning, {"W", "E", "A", ""}},
        {LogLevel::none, {""}},
    };
    for (const auto& c : cases) {
        auto destination = add("%s", c.limit);
        logEveryLevel(Logger("M"));
        ZuvoLogger::global().drain();
        EXPECT_EQ(destination->lines(), c.expected) << static_cast<int>(c.limit);
        // Keeps this row's destination from taking the next row's lines. Teardown removes it once
        // more, so removal has to cope with a destination that is no longer listed.
        Logger::removeDestination(destination);
    }
}

TEST_F(LoggerTests, LineCarriesTimeLevelModuleAndMessageWithItsArguments) {
    auto destination = add("%Dn [%s] %p: %m", LogLevel::trace);
    Logger("ZuvoProvider").warning("ZuvoProvider.loading.data.empty");
    Logger("ZuvoProvider").warning("ZuvoProvider.parse.failed", {"Response", "bad \"key\"\n"});
    ZuvoLogger::global().drain();
    auto lines = destination->lines();
    ASSERT_EQ(lines.size(), 2u);
    // HH:mm:ss.SSS
    EXPECT_TRUE(std::regex_match(lines[0].substr(0, 12), std::regex(R"(\d\d:\d\d:\d\d\.\d\d\d)"))) << lines[0];
    // The time takes 12 characters, so the rest starts at index 12. A message without arguments
    // still ends in "[]"; arguments are quoted, with quotes and line breaks inside them escaped.
    EXPECT_EQ(lines[0].substr(12), " [W] ZuvoProvider: ZuvoProvider.loading.data.empty []");
    EXPECT_EQ(lines[1].substr(12), R"( [W] ZuvoProvider: ZuvoProvider.parse.failed ["Response", "bad \"key\"\n"])");
}

int logFromANamedFunction() {
    // The log call has to stay on the line right after this one, because its number is worked out
    // as __LINE__ + 1.
    int line = __LINE__ + 1;
    Logger("M").info("x");
    return line;
}

TEST_F(LoggerTests, SourceLocationOfTheCallIsFilledIn) {
    auto destination = add("%F:%l %M", LogLevel::trace);
    int line = logFromANamedFunction();
    ZuvoLogger::global().drain();
    EXPECT_EQ(destination->lines(), std::vector<std::string>{"LoggerTests.cpp:" + std::to_string(line) + " logFromANamedFunction"});
}

TEST_F(LoggerTests, MessageAndArgumentsAreBuiltOnceOffTheCallersThreadAndOnlyWhenTaken) {
    auto destination = add("%m|%m", LogLevel::info);
    auto callerThread = std::this_thread::get_id();
    std::atomic<int> builds{0};
    std::atomic<bool> builtOnCaller{false};
    Logger log("M");
    // The closures capture locals by reference but run later on the logger's thread, so drain()
    // has to come before those locals go out of scope.
    log.info([&] {
        ++builds;
        builtOnCaller = std::this_thread::get_id() == callerThread;
        return std::string("key");
    }, [&] {
        ++builds;
        return std::vector<std::string>{"arg"};
    });
    log.debug([&] {
        ++builds;
        return std::string("never");
    });
    ZuvoLogger::global().drain();
    // One build for the key and one for the arguments, although "%m" stands twice in the format.
    // The debug closure adds none, because the destination's limit is info.
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(builtOnCaller);
    EXPECT_EQ(destination->lines(), std::vector<std::string>{R"(key ["arg"]|key ["arg"])"});
}

TEST_F(LoggerTests, RemovingADestinationAddedTwiceRemovesBothEntries) {
    auto twice = std::make_shared<CapturingDestination>("%m", LogLevel::trace);
    auto kept = add("%m", LogLevel::trace);
    Logger::addDestination(twice);
    Logger::addDestination(twice);
    Logger("M").info("first");
    // Removal affects later calls only: "first" still arrives, even if it is waiting in the queue
    // at this point.
    Logger::removeDestination(twice);
    Logger("M").info("second");
    ZuvoLogger::global().drain();
    EXPECT_EQ(twice->lines(), (std::vector<std::string>{"first []", "first []"}));
    EXPECT_EQ(kept->lines(), (std::vector<std::string>{"first []", "second []"}));
}

TEST_F(LoggerTests, LinesKeepTheOrderOfTheCallsAcrossThreads) {
    auto destination = add("%m", LogLevel::trace);
    Logger log("M");
    for (int i = 0; i < 200; ++i) log.info(std::to_string(i));
    std::thread other([&] { log.info("other"); });
    // Joining before the drain puts this call behind the 200 above, so its line must be the last.
    other.join();
    ZuvoLogger::global().drain();
    auto lines = destination->lines();
    ASSERT_EQ(lines.size(), 201u);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(lines[i], std::to_string(i) + " []");
    EXPECT_EQ(lines[200], "other []");
}

// Holds the logger's thread inside its first line until released.
class GateDestination final : public LogDestination {
public:
    using LogDestination::LogDestination;
    // Reports that a line has arrived, then waits, with the mutex released, until open() is
    // called. open_ is never set back, so later lines pass straight through.
    void process(const std::string& line, LogLevel) override {
        std::unique_lock lock(mutex_);
        entered_ = true;
        changed_.notify_all();
        changed_.wait(lock, [&] { return open_; });
        lines_.push_back(line);
    }
    // The wait tests entered_ itself, so it also returns when the line arrived before this call.
    void waitUntilEntered() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return entered_; });
    }
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    std::vector<std::string> lines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool entered_ = false;
    bool open_ = false;
    std::vector<std::string> lines_;
};

TEST_F(LoggerTests, AFullQueueDropsTheNewestCallsAndCountsThemWithoutMakingTheCallerWait) {
    auto gate = std::make_shared<GateDestination>("%m", LogLevel::trace);
    Logger::addDestination(gate);
    added_.push_back(gate);
    Logger log("M");
    log.info("held");
    // Once "held" is inside the gate, the logger's thread takes nothing more from the queue.
    // Without this wait it could still be emptying the queue while the loop below fills it.
    gate->waitUntilEntered();
    const std::uint64_t droppedBefore = ZuvoLogger::global().droppedMessages();
    const int calls = static_cast<int>(ZuvoLogger::kQueueCapacity) + 100;
    // With the logger's thread held, these calls return only because none of them waits.
    for (int i = 0; i < calls; ++i) log.info(std::to_string(i));
    // Taken as a difference because the counter is global and may already have counted earlier
    // drops.
    const std::uint64_t dropped = ZuvoLogger::global().droppedMessages() - droppedBefore;
    // Has to come before drain(), which would otherwise wait for a thread that is never released.
    gate->open();
    ZuvoLogger::global().drain();

    const auto lines = gate->lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "held []");
    EXPECT_GE(dropped, 100u);
    // A call is either delivered or counted as dropped. One line is subtracted for "held", which
    // was logged before the counted calls.
    ASSERT_EQ(lines.size() - 1 + dropped, static_cast<std::size_t>(calls));
    // The delivered numbers run 0, 1, 2 without a gap, so the dropped calls are the ones from the
    // end.
    for (std::size_t i = 1; i < lines.size(); ++i) ASSERT_EQ(lines[i], std::to_string(i - 1) + " []") << i;
}

TEST_F(LoggerTests, ConcurrentCallersLoseNoLineAndKeepEachOnesOrder) {
    auto destination = add("%m", LogLevel::trace);
    constexpr int kThreads = 4, kCalls = 500;  // fewer than the queue holds
    std::vector<std::thread> callers;
    for (int t = 0; t < kThreads; ++t) {
        callers.emplace_back([t] {
            Logger log("M");
            for (int i = 0; i < kCalls; ++i) log.info(std::to_string(t), {std::to_string(i)});
        });
    }
    for (auto& caller : callers) caller.join();
    ZuvoLogger::global().drain();

    // Holds the number expected next from each thread. Lines of different threads may mix, but
    // those of one thread must count up from 0. Thread numbers have one digit, so the first
    // character tells whose line it is.
    std::vector<int> next(kThreads, 0);
    const auto lines = destination->lines();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kCalls));
    for (const auto& line : lines) {
        const int t = line[0] - '0';
        ASSERT_EQ(line, std::to_string(t) + " [\"" + std::to_string(next[t]) + "\"]");
        ++next[t];
    }
}

TEST_F(LoggerTests, ListedArgumentsOfAnyCountReachTheLine) {
    auto destination = add("%m", LogLevel::trace);
    Logger log("M");
    log.info("none", {});
    log.info("two", {"a", std::string(40, 'b')});
    log.info("three", {"a", "b", "c"});
    ZuvoLogger::global().drain();
    EXPECT_EQ(destination->lines(), (std::vector<std::string>{
        "none []", "two [\"a\", \"" + std::string(40, 'b') + "\"]", "three [\"a\", \"b\", \"c\"]"}));
}

// The message and its arguments are let go once the last destination that takes the line has
// its text: the ones before it, and one after it that does not take the line, change nothing.
TEST_F(LoggerTests, EveryDestinationTakingALineGetsItWholeWhereverItStandsInTheList) {
    // The limits rise from trace to info to warning, so "big", logged at info, misses the third
    // destination, while "small" reaches all three.
    auto first = add("%m", LogLevel::trace);
    auto second = add("<%p %m>", LogLevel::info);
    auto third = add("%s %m", LogLevel::warning);
    const std::string large = std::string(100000, 'x') + "\n\x01\"" + std::string(100000, 'y');
    const std::string quoted = "[\"" + std::string(100000, 'x') + "\\n\\u{1}\\\"" + std::string(100000, 'y') + "\"]";
    Logger log("M");
    log.info("big", {large});
    // The "%" in the argument has to come out as it is, not be read as part of a format.
    log.warning("small", {"a%b"});
    ZuvoLogger::global().drain();
    EXPECT_EQ(first->lines(), (std::vector<std::string>{"big " + quoted, "small [\"a%b\"]"}));
    EXPECT_EQ(second->lines(), (std::vector<std::string>{"<M big " + quoted + ">", "<M small [\"a%b\"]>"}));
    EXPECT_EQ(third->lines(), std::vector<std::string>{"W small [\"a%b\"]"});
}

TEST(LoggerDeathTests, FatalWritesItsLineThenEndsTheProgram) {
    // Re-run the test binary for the child: a forked child would have no logger thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement runs in the child process only, so its destination is never added here and
    // needs no removal. The pattern wants the formatted line before the "Fatal error" text, so the
    // line has to be written out before the process ends.
    EXPECT_DEATH(
        {
            Logger::addDestination(std::make_shared<ConsoleLogDestination>("%L %m", LogLevel::trace));
            Logger("M").fatal("Broken.invariant");
        },
        "FATAL Broken.invariant \\[\\]\nFatal error: Broken.invariant");
}

}  // namespace
}  // namespace zuvo
