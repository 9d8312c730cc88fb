/*
 * Follows log calls from Logger through the shared ZuvoLogger to the destinations. Calls are
 * queued and their lines are built on another thread, so tests call drain before they look at
 * captured lines. Destinations are registered for the whole process, which is why the fixture
 * remembers those it adds and removes them after each test.
 */
#include "CapturingDestination.h"
#include "Core/ZuvoLogger/Logger.h"

#include <gtest/gtest.h>

#include <atomic>
#include <regex>
#include <thread>

namespace zuvo {
namespace {

using test::CapturingDestination;

class LoggerTests : public ::testing::Test {
protected:
    std::shared_ptr<CapturingDestination> add(const std::string& format, LogLevel limit) {
        auto destination = std::make_shared<CapturingDestination>(format, limit);
        Logger::addDestination(destination);
        added_.push_back(destination);
        return destination;
    }
    void TearDown() override {
        // A test may have removed its destination already, so removing one that is no longer
        // registered must do no harm.
        for (auto& d : added_) Logger::removeDestination(d);
        // Waits until everything this test queued is handled, so that none of it runs into the
        // next test.
        ZuvoLogger::global().drain();
    }
    std::vector<LogDestinationPtr> added_;
};

// Logs once at each level in rising severity, then once with none. The fatal level is left out
// because it ends the program.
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
    // A limit admits its own level and the more severe ones: warning lets through W, E and A. A
    // message of level none passes every limit listed here, even none itself, and its letter is
    // empty.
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
        Logger::removeDestination(destination);
    }
}

TEST_F(LoggerTests, LineCarriesTimeLevelModuleAndMessageWithItsArguments) {
    auto destination = add("%Dn [%s] %p: %m", LogLevel::trace);
    Logger("ZuvoProvider").warning("ZuvoProvider.loading.data.empty");
    // Arguments are printed in quotes with escapes, so the line break inside the second one
    // appears as a backslash and n, and the record stays on one line.
    Logger("ZuvoProvider").warning("ZuvoProvider.parse.failed", {"Response", "bad \"key\"\n"});
    ZuvoLogger::global().drain();
    auto lines = destination->lines();
    ASSERT_EQ(lines.size(), 2u);
    // HH:mm:ss.SSS
    EXPECT_TRUE(std::regex_match(lines[0].substr(0, 12), std::regex(R"(\d\d:\d\d:\d\d\.\d\d\d)"))) << lines[0];
    // The time varies, so its 12 characters are checked for shape only and the rest is compared
    // exactly. A call without arguments still ends with an empty list.
    EXPECT_EQ(lines[0].substr(12), " [W] ZuvoProvider: ZuvoProvider.loading.data.empty []");
    EXPECT_EQ(lines[1].substr(12), R"( [W] ZuvoProvider: ZuvoProvider.parse.failed ["Response", "bad \"key\"\n"])");
}

int logFromANamedFunction() {
    // Names the line of the log call directly below, so nothing may be inserted between these two
    // statements.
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
    // The closures run on the logger's thread and hold references to these locals, hence the
    // atomics. The drain below must come before the locals go out of scope.
    std::atomic<int> builds{0};
    std::atomic<bool> builtOnCaller{false};
    Logger log("M");
    // The format uses the message twice, yet each closure runs once, which gives two builds in
    // total.
    log.info([&] {
        ++builds;
        builtOnCaller = std::this_thread::get_id() == callerThread;
        return std::string("key");
    }, [&] {
        ++builds;
        return std::vector<std::string>{"arg"};
    });
    // Debug lies below the destination's info limit, so this closure must not run; if it did, the
    // count would be 3.
    log.debug([&] {
        ++builds;
        return std::string("never");
    });
    ZuvoLogger::global().drain();
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(builtOnCaller);
    EXPECT_EQ(destination->lines(), std::vector<std::string>{R"(key ["arg"]|key ["arg"])"});
}

TEST_F(LoggerTests, RemovingADestinationAddedTwiceRemovesBothEntries) {
    auto twice = std::make_shared<CapturingDestination>("%m", LogLevel::trace);
    auto kept = add("%m", LogLevel::trace);
    Logger::addDestination(twice);
    // The second registration adds another entry, so "first" arrives twice.
    Logger::addDestination(twice);
    Logger("M").info("first");
    // One call drops both entries. The line logged before it is still delivered, although nothing
    // has been drained yet.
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
    // The thread starts after the loop has made its 200 calls, so its line must come last, at
    // index 200.
    std::thread other([&] { log.info("other"); });
    other.join();
    ZuvoLogger::global().drain();
    auto lines = destination->lines();
    ASSERT_EQ(lines.size(), 201u);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(lines[i], std::to_string(i) + " []");
    EXPECT_EQ(lines[200], "other []");
}

TEST(LoggerDeathTests, FatalWritesItsLineThenEndsTheProgram) {
    // Re-run the test binary for the child: a forked child would have no logger thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Both texts are matched in the child's error output in this order, so the queued line has to
    // be written before the process ends. The brackets are escaped because the pattern is a
    // regular expression.
    EXPECT_DEATH(
        {
            Logger::addDestination(std::make_shared<ConsoleLogDestination>("%L %m", LogLevel::trace));
            Logger("M").fatal("Broken.invariant");
        },
        "FATAL Broken.invariant \\[\\]\nFatal error: Broken.invariant");
}

}  // namespace
}  // namespace zuvo
