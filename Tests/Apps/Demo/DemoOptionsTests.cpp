/*
 * Checks the demo's argument parser in two ways. A table of argument lists pairs each with the
 * exact error it must give, or an empty string when it must parse, and one parameterized test runs
 * over the whole table. A separate test then parses a single valid command line and checks the
 * value stored in each field.
 */
#include <gtest/gtest.h>

#include "DemoOptions.h"

namespace zuvo::demo {
namespace {

struct OptionsCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* error;  // empty when the arguments parse
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in
// failure messages.
void PrintTo(const OptionsCase& c, std::ostream* os) { *os << c.name; }

class DemoOptionsParsing : public testing::TestWithParam<OptionsCase> {};

TEST_P(DemoOptionsParsing, AcceptsOrNamesTheFault) {
    const auto parsed = parseDemoOptions(GetParam().arguments);
    // Options must be present exactly when no error is expected. For "--size 10x10" the right side
    // is false, so options must be empty and the message must match in full; for a valid list both
    // the options and an empty error are required.
    EXPECT_EQ(parsed.options.has_value(), std::string(GetParam().error).empty());
    EXPECT_EQ(parsed.error, GetParam().error);
}

// The last argument names each test after its case, so names must stay unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, DemoOptionsParsing,
    testing::Values(
        OptionsCase{"NoArgumentsPlayTheEmbeddedSample", {}, ""},
        OptionsCase{"AUrlAndItsLoop", {"http://h/a.mp4", "--loop"}, ""},
        OptionsCase{"HashWithAnotherService", {"--hash", "abc", "--service", "http://127.0.0.1:8000/play/opt/"}, ""},
        OptionsCase{"HeadlessWithLimits", {"--headless", "--duration", "4.5", "--frames", "30", "--out", "d"}, ""},
        OptionsCase{"SizeAndPosition", {"--size", "1280x720", "--position", "12.5", "--locale", "rus"}, ""},
        OptionsCase{"MissingValue", {"--hash"}, "--hash needs a value"},
        OptionsCase{"NegativeDuration", {"--duration", "-1"}, "bad value for --duration: -1"},
        OptionsCase{"TinySize", {"--size", "10x10"}, "bad value for --size: 10x10"},
        OptionsCase{"UnknownLocale", {"--locale", "deu"}, "bad value for --locale: deu"},
        OptionsCase{"UnknownOption", {"--fast"}, "unknown option --fast"},
        OptionsCase{"TwoUrls", {"a.m3u8", "b.m3u8"}, "only one URL can be played"},
        OptionsCase{"UrlAndHash", {"a.m3u8", "--hash", "x"}, "give either a URL or --hash, not both"},
        OptionsCase{"ServiceWithoutHash", {"--service", "http://h/"}, "--service needs --hash"},
        OptionsCase{"LoopWithoutUrl", {"--loop"}, "--loop needs a URL of an MP4 file"}),
    [](const testing::TestParamInfo<OptionsCase>& info) { return std::string(info.param.name); });

// The parameterized cases register under the "Cases/" prefix, so this plain test can share the
// suite name without clashing with their fixture.
TEST(DemoOptionsParsing, ValuesLandInTheirFields) {
    const auto parsed = parseDemoOptions({"http://h/v.mp4", "--loop", "--size", "640x360", "--duration", "3",
                                          "--device", "iPadSM", "--snapshot-every", "0.5"});
    ASSERT_TRUE(parsed.options);
    EXPECT_EQ(parsed.options->url, "http://h/v.mp4");
    EXPECT_TRUE(parsed.options->loop);
    EXPECT_EQ(parsed.options->width, 640);
    EXPECT_EQ(parsed.options->height, 360);
    EXPECT_EQ(parsed.options->duration, 3.0);
    EXPECT_EQ(parsed.options->device, "iPadSM");
    EXPECT_EQ(parsed.options->snapshotInterval, 0.5);
    EXPECT_FALSE(parsed.options->headless);
}

}  // namespace
}  // namespace zuvo::demo
