/*
 * Fixes when two TechState values count as equal, which of them are errors, and how TechError
 * describes itself. Equality is looser than the stored data: loading and ready ignore theirs,
 * seeking compares whole milliseconds, and two asset errors match whatever caused them.
 */
#include "Packages/Tech/ZuvoTech/CommonTechQuality.h"
#include "Packages/Tech/ZuvoTech/TechState.h"
#include "Platform/Media/MediaError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <limits>

namespace zuvo {
namespace {

// Wraps a network error with the given message, so two results can differ in their cause alone.
TechState assetError(const std::string& message) {
    return TechState::error(TechError::assetStatus(media::MediaError::make(media::MediaError::Code::network, message)));
}

TEST(TechStateTests, EqualityFollowsTheCasesRules) {
    auto q1 = CommonTechQuality::create(), q2 = CommonTechQuality::create();
    struct Case {
        const char* name;
        TechState a, b;
        bool equal;
    };
    // NaN and 1e300 have no usable millisecond count, so such a seeking state is not even equal to
    // itself. Code that skips repeated states by comparing them will not skip these.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // For seeking, 10.0004 and 10.0 both cut to 10000 ms, while 10.001 is one further. Both
    // -0.0009 and 0.0009 cut to 0; rounding down would have put the first at -1 and made them
    // differ.
    const Case cases[] = {
        {"loading ignores the quality", TechState::loading(q1), TechState::loading(q2), true},
        {"ready ignores the duration", TechState::ready(std::nullopt), TechState::ready(30), true},
        {"seeking within the same millisecond", TechState::seeking(10.0004), TechState::seeking(10.0), true},
        {"seeking one millisecond apart", TechState::seeking(10.001), TechState::seeking(10.0), false},
        {"seeking truncates toward zero", TechState::seeking(-0.0009), TechState::seeking(0.0009), true},
        {"seeking a non-number", TechState::seeking(nan), TechState::seeking(nan), false},
        {"seeking too far to count", TechState::seeking(1e300), TechState::seeking(1e300), false},
        {"any two asset errors", assetError("a"), assetError("b"), true},
        {"different error cases", TechState::error(TechError::playlistEmpty()), TechState::error(TechError::loopDuration()), false},
        {"the same error case", TechState::error(TechError::loopDuration()), TechState::error(TechError::loopDuration()), true},
        {"payload-free cases", TechState::playing(), TechState::playing(), true},
        {"different cases", TechState::paused(), TechState::playing(), false},
        {"idle and uninitialized", TechState::idle(), TechState::uninitialized(), false},
        {"ready and loading", TechState::ready(30), TechState::loading(q1), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.name;
        // Swapping the operands makes sure that the result does not depend on which state stands
        // on the left.
        EXPECT_EQ(c.b == c.a, c.equal) << c.name << " (swapped)";
    }
}

TEST(TechStateTests, OnlyTheErrorCaseIsAnError) {
    EXPECT_TRUE(TechState::error(TechError::qualityNotExists()).isError());
    for (auto s : {TechState::idle(), TechState::completed(), TechState::buffering(), TechState::seeking(1)}) {
        EXPECT_FALSE(s.isError()) << s.description();
    }
}

TEST(TechStateTests, TechErrorsHaveOneTextPerCaseAndKeepTheirCause) {
    auto cause = media::MediaError::httpStatus(404, "http://127.0.0.1/a.m3u8");
    auto status = TechError::assetStatus(cause);
    // The text names the case and leaves out the cause, which has to be read through get, as the
    // next check does.
    EXPECT_EQ(status.description(), "TechError.assetStatus");
    EXPECT_EQ(status.get<TechError::AssetStatus>()->error, cause);
    std::set<std::string> texts;
    // A set drops duplicates, so five entries for five cases mean that no two share a text.
    for (auto e : {status, TechError::playlistEmpty(), TechError::qualityNotExists(),
                   TechError::allQualitiesEndedWithError(), TechError::loopDuration()}) {
        texts.insert(e.description());
    }
    EXPECT_EQ(texts.size(), 5u);
}

}  // namespace
}  // namespace zuvo
