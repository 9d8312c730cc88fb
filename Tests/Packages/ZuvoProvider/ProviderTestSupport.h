/*
 * Builds service answers as JSON text and captures what the provider logs while a test runs. The
 * fixture adds its own destination before a test and takes it away afterwards, so each test begins
 * with an empty list of lines.
 */
#pragma once

#include "Core/ZuvoLogger/CapturingDestination.h"
#include "Core/ZuvoLogger/Logger.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zuvo::test {

/// A content-service answer with one playback record for `streamUrl`.
inline std::string contentJson(const std::string& streamUrl, const std::string& stat = "[]",
                               const std::string& subtitle = "[]") {
    // `stat` and `subtitle` are pasted in as raw JSON arrays and the URL is not escaped, so
    // callers must pass text that already fits there.
    return R"({"playback": [{"streamType": "vod", "streamUrl": ")" + streamUrl +
           R"(", "isLive": false, "isVideo": true, "isAudio": false}], "stat": )" + stat +
           R"(, "subtitle": )" + subtitle + "}";
}

inline std::vector<std::uint8_t> bytes(const std::string& text) { return {text.begin(), text.end()}; }

/// Captures the provider's log lines as "LEVEL|module|message [args]".
class ProviderLogTest : public ::testing::Test {
protected:
    void SetUp() override { Logger::addDestination(destination); }
    void TearDown() override { Logger::removeDestination(destination); }

    std::vector<std::string> logLines() {
        // Drained before reading, so that the lines include what was logged up to this call.
        ZuvoLogger::global().drain();
        return destination->lines();
    }

    std::shared_ptr<CapturingDestination> destination =
        std::make_shared<CapturingDestination>("%s|%p|%m", LogLevel::trace);
};

}  // namespace zuvo::test
