/*
 * Checks the cues, errors and exit codes of the srt command for local files.
 */
#include "InspectRun.h"

#include <nlohmann/json.hpp>

namespace zuvo::inspect::test {
namespace {

using Json = nlohmann::json;

class SRTCommandTests : public InspectFileTest {
protected:
    SRTCommandTests() : InspectFileTest(".srt") {}
};

TEST_F(SRTCommandTests, PrintsTheCuesInTheParsersOrder) {
    // Cue 2 stands first in the file but is printed last, as cues are ordered by start time. The
    // lone byte 0xE9 is read as é, and the italic tags are dropped.
    const auto file = write("2\r\n00:00:03,000 --> 00:00:04,250\r\n<i>caf\xE9</i>\r\n\r\n"
                            "1\r\n00:00:01,500 --> 00:00:02,000\r\nOne\r\ntwo\r\n");
    ASSERT_EQ(run({"srt", file}), exitOk) << err.str();
    EXPECT_EQ(Json::parse(out.str()), Json::parse(R"([{"text": "One\ntwo", "start": 1.5, "end": 2.0},
                                                      {"text": "caf\u00e9", "start": 3.0, "end": 4.25}])"));
}

TEST_F(SRTCommandTests, FailuresAndUsage) {
    EXPECT_EQ(run({"srt", write("a\x81z")}), exitFailure);
    EXPECT_EQ(Json::parse(out.str()), Json::parse(R"({"error": "empty"})"));
    // Readable text without cues is a success with an empty array, unlike the "empty" error above.
    EXPECT_EQ(run({"srt", write("no cues")}), exitOk);
    EXPECT_EQ(Json::parse(out.str()), Json::array());
    EXPECT_EQ(run({"srt", "/nonexistent/file.srt"}), exitUsage);
    EXPECT_EQ(run({"srt"}), exitUsage);
}

}  // namespace
}  // namespace zuvo::inspect::test
