/*
 * Checks the full text of a player error against a table of error chains. Each row builds a
 * PlayerError, and the single parameterized test compares its fullDescription with the expected
 * string. The rows cover causes nested one or two levels deep, errors that end without a cause, a
 * null cause and a URL in the message.
 */
#include "Packages/Player/PlayerError.h"
#include "Packages/Tech/ZuvoTech/TechError.h"

#include <gtest/gtest.h>

namespace zuvo {
namespace {

struct DescribedError {
    const char* name;
    PlayerError error;
    std::string expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of the raw
// bytes of the struct.
void PrintTo(const DescribedError& c, std::ostream* os) { *os << c.name; }

class PlayerErrorDescriptions : public ::testing::TestWithParam<DescribedError> {};

// What a host shows for an error state: every carried cause by name, outermost first, then the
// readable text of the innermost one.
TEST_P(PlayerErrorDescriptions, NameEveryCauseThenTheInnermostText) {
    EXPECT_EQ(GetParam().error.fullDescription(), GetParam().expected);
}

// The innermost cause shared by the two wrapped rows. Its domain and code become "NetError.7", and
// its message ends the whole description.
const auto refused = makeError(GenericError("NetError", 7, "Could not connect to the server."));

// The row name becomes part of the test name, so it must be unique in this table and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    PlayerError, PlayerErrorDescriptions,
    ::testing::Values(
        DescribedError{"EngineOverPlatform", PlayerError::other(makeError(TechError::assetStatus(refused))),
                       "PlayerError.other: TechError.assetStatus: NetError.7: Could not connect to the server."},
        DescribedError{"ProviderOverNetwork", PlayerError::provider(ProviderError::native(refused)),
                       "PlayerError.provider: ProviderError.native: NetError.7: Could not connect to the server."},
        DescribedError{"ProviderWithoutCause", PlayerError::provider(ProviderError::data()),
                       "PlayerError.provider: ProviderError.data: The content service answered without a body."},
        DescribedError{"EngineWithoutCause", PlayerError::other(makeError(TechError::allQualitiesEndedWithError())),
                       "PlayerError.other: TechError.allQualitiesEndedWithError: The operation couldn't be completed. "
                       "(TechError.allQualitiesEndedWithError)"},
        DescribedError{"NoCarriedError", PlayerError::other(nullptr), "PlayerError.other: Playback failed."},
        DescribedError{"UnsupportedUrl", PlayerError::unsupported("http://h/a.mpd"),
                       "PlayerError.unsupported: No engine plays http://h/a.mpd."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zuvo
