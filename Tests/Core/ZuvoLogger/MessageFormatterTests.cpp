#include "LocalDate.h"
#include "Core/ZuvoLogger/MessageFormatter.h"

#include <gtest/gtest.h>

#include <ctime>

namespace zuvo {
namespace {

// The 42 milliseconds are added separately because the date helper stops at seconds; they print as
// 042.
MessageFormatter record(LogLevel level, const std::string& module) {
    auto date = test::localDate(2024, 1, 31, 23, 59, 5) + std::chrono::milliseconds(42);
    return MessageFormatter{level, std::make_shared<const std::string>(module), "/src/Tech/ZuvoHlsTech.cpp", 120,
                            "handleLoaderSuccess", date};
}

TEST(MessageFormatterTests, EveryTokenIsReplaced) {
    struct Case {
        std::string format;
        std::string expected;
    };
    // Unknown tokens stay as written, and a doubled percent sign is no escape: in "100%%s" the
    // first sign stays and "%s" becomes W.
    const Case cases[] = {
        {"%Dd", "59:05.042"},
        {"%Dn", "23:59:05.042"},
        {"%Da", "2024-01-31 23:59:05.042"},
        {"%Df", "01-31 23:59:05"},
        {"[%s] %L %e", "[W] WARNING \u26A0\uFE0F"},
        {"%F:%l %M", "ZuvoHlsTech.cpp:120 handleLoaderSuccess"},
        {"%p: %m", "ZuvoHlsTech: msg"},
        {"%m and %m", "msg and msg"},
        {"%x %q 100%", "%x %q 100%"},
        {"100%%s", "100%W"},
        {"%D%s %Dz", "%DW %Dz"},
    };
    auto r = record(LogLevel::warning, "ZuvoHlsTech");
    for (const auto& c : cases) EXPECT_EQ(r.format(c.format, "msg"), c.expected) << c.format;
}

TEST(MessageFormatterTests, TokensInsideTheMessageAreReplacedOnlyByLaterTokens) {
    auto r = record(LogLevel::error, "Mod");
    // "%p" comes after "%m" in the token order, "%s" before it.
    EXPECT_EQ(r.format("%m", "at %p with %s"), "at Mod with %s");
    // A module name holding "%p" is not searched again for "%p".
    auto odd = record(LogLevel::error, "%p");
    EXPECT_EQ(odd.format("%p", "x"), "%p");
}

// A message handed over is made into the line in its own buffer where it can be; the line is
// the one a lent message gives.
TEST(MessageFormatterTests, AMessageHandedOverGivesTheLineOfAMessageLent) {
    const std::string patterns[] = {"%p: %m", "%m", "[%s] %m %Dn", "%D%m%D", "%Dd%m%Dz", "%m and %m", "100%%m", "%",
                                    "no message", "%m%"};
    const std::string messages[] = {"msg", "", "with %p and %s", std::string(5000, 'q')};
    auto r = record(LogLevel::warning, "Mod");
    for (const auto& pattern : patterns) {
        for (const auto& message : messages) {
            EXPECT_EQ(r.format(pattern, std::string(message)), r.format(pattern, message)) << pattern << " " << message;
        }
    }
}

TEST(MessageFormatterTests, NoneLevelHasEmptyLetterNameAndSymbol) {
    // The angle brackets make anything left between them visible.
    EXPECT_EQ(record(LogLevel::none, "M").format("<%s%L%e>", ""), "<>");
}

TEST(MessageFormatterTests, LastPathComponentOfTheSourcePath) {
    EXPECT_EQ(lastPathComponent("/a/b/File.cpp"), "File.cpp");
    EXPECT_EQ(lastPathComponent("File.cpp"), "File.cpp");
    // A path containing a space comes back whole instead of being cut to its last component.
    EXPECT_EQ(lastPathComponent("/a b/File.cpp"), "/a b/File.cpp");
}

}  // namespace
}  // namespace zuvo
