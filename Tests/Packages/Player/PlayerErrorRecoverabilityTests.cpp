// Whether an error state may pass, for the chains the kit builds for real faults (the rows of
// the player's fault tests): the class is the innermost failure's, whatever wraps it.
#include "Packages/Player/PlayerError.h"
#include "Packages/M3U8Handler/Model/M3U8Error.h"
#include "Packages/Tech/ZuvoHlsTech/Loader/HlsError.h"
#include "Packages/Tech/ZuvoTech/TechError.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Net/NetError.h"

#include <gtest/gtest.h>

namespace zuvo {
namespace {

using media::MediaError;
using net::NetError;

// One row: a built error chain and the class expected from its innermost failure. The name also
// ends the generated test name, so it must be unique and hold just letters and digits.
struct ClassedError {
    const char* name;
    PlayerError error;
    Recoverability expected;
};

void PrintTo(const ClassedError& c, std::ostream* os) { *os << c.name; }

class PlayerErrorRecoverability : public ::testing::TestWithParam<ClassedError> {};

// Runs once per row and checks two answers that must agree: the class itself and the yes-or-no
// form derived from it.
TEST_P(PlayerErrorRecoverability, IsTheInnermostFailuresClass) {
    // The full description is added to a failure message because it shows the whole chain, and so
    // which inner error was classified.
    EXPECT_EQ(GetParam().error.recoverability(), GetParam().expected) << GetParam().error.fullDescription();
    // Transient and connectivity both count as recoverable, and fatal is the one class that
    // doesn't. A further class would be expected to be recoverable too.
    EXPECT_EQ(GetParam().error.isRecoverable(), GetParam().expected != Recoverability::fatal);
}

// Wraps an error the way an engine failure reaches the player: PlayerError.other around
// TechError.assetStatus around the given error. Neither wrapper should affect the class, so a
// row's result has to come from the argument.
template <class E>
PlayerError engine(E error) {
    return PlayerError::other(makeError(TechError::assetStatus(makeError(std::move(error)))));
}
// Adds an HlsError.network layer, which puts the NetError four levels down. With
// cannotConnectToHost the lookup must pass through other, assetStatus and network before it finds
// connectivity.
PlayerError hlsOverNet(NetError::Code code) { return engine(HlsError::network(makeError(NetError(code)))); }
// The status is optional because the http code can't be classed without it: 500 is transient, 403
// is fatal, and http with no status is fatal as well.
PlayerError media(MediaError::Code code, std::optional<int> status = std::nullopt) {
    // Every code gets the same message, so two rows can differ in class through their code and
    // status alone.
    return engine(MediaError(code, "fault", status));
}

// Neighbouring rows mark the borders between classes. HTTP 404 is fatal while 500 is transient,
// and a missing status falls to fatal. A lost connection is transient, but a host that refuses or
// can't be found is a connectivity fault. A wrapper with a null cause has no inner failure to ask
// and is expected to be fatal. The provider rows repeat the timeout and refusal cases without the
// engine layers, to show that the class doesn't depend on the wrapper.
INSTANTIATE_TEST_SUITE_P(
    Faults, PlayerErrorRecoverability,
    ::testing::Values(
        // The master playlist.
        ClassedError{"MasterNotFound", engine(HlsError::http(404, "not found")), Recoverability::fatal},
        ClassedError{"MasterServerError", engine(HlsError::http(500, "internal server error")), Recoverability::transient},
        ClassedError{"MasterStatusUnknown", engine(HlsError::http(std::nullopt, std::nullopt)), Recoverability::fatal},
        ClassedError{"MasterBinaryGarbage", engine(HlsError::emptyResponseData()), Recoverability::fatal},
        ClassedError{"MasterTextGarbage", engine(HlsError::parsingFailed(makeError(M3U8Error::emptyMasterplaylist()))),
                     Recoverability::fatal},
        ClassedError{"MasterSlow", engine(HlsError::timeout()), Recoverability::transient},
        ClassedError{"MasterCutOrReset", hlsOverNet(NetError::Code::networkConnectionLost), Recoverability::transient},
        ClassedError{"MasterRefused", hlsOverNet(NetError::Code::cannotConnectToHost), Recoverability::connectivity},
        ClassedError{"MasterHostUnknown", hlsOverNet(NetError::Code::cannotFindHost), Recoverability::connectivity},
        ClassedError{"MasterRedirectLoop", hlsOverNet(NetError::Code::httpTooManyRedirects), Recoverability::fatal},
        ClassedError{"MasterRunaway", hlsOverNet(NetError::Code::dataLengthExceedsMaximum), Recoverability::fatal},
        ClassedError{"MasterCancelled", hlsOverNet(NetError::Code::cancelled), Recoverability::fatal},
        ClassedError{"NetworkWithoutCause", engine(HlsError::network(nullptr)), Recoverability::fatal},
        // Segments and the server while playing.
        ClassedError{"SegmentNotFound", media(MediaError::Code::notFound, 404), Recoverability::fatal},
        ClassedError{"SegmentServerError", media(MediaError::Code::http, 500), Recoverability::transient},
        ClassedError{"SegmentForbidden", media(MediaError::Code::http, 403), Recoverability::fatal},
        ClassedError{"SegmentHttpWithoutStatus", media(MediaError::Code::http), Recoverability::fatal},
        ClassedError{"SegmentCutOrServerGone", media(MediaError::Code::network), Recoverability::transient},
        ClassedError{"SegmentSilent", media(MediaError::Code::timedOut), Recoverability::transient},
        ClassedError{"UndecodableMedia", media(MediaError::Code::decode), Recoverability::fatal},
        ClassedError{"NotMedia", media(MediaError::Code::unsupported), Recoverability::fatal},
        // The engine's own ends, the factory's and the provider's.
        ClassedError{"AllQualitiesFailed", PlayerError::other(makeError(TechError::allQualitiesEndedWithError())),
                     Recoverability::fatal},
        ClassedError{"NoCarriedError", PlayerError::other(nullptr), Recoverability::fatal},
        ClassedError{"Loop", PlayerError::loop(), Recoverability::fatal},
        ClassedError{"UnsupportedUrl", PlayerError::unsupported("http://h/a.mpd"), Recoverability::fatal},
        ClassedError{"ProviderTimedOut",
                     PlayerError::provider(ProviderError::native(makeError(NetError(NetError::Code::timedOut)))),
                     Recoverability::transient},
        ClassedError{"ProviderRefused",
                     PlayerError::provider(ProviderError::native(makeError(NetError(NetError::Code::cannotConnectToHost)))),
                     Recoverability::connectivity},
        ClassedError{"ProviderBodyMissing", PlayerError::provider(ProviderError::data()), Recoverability::fatal}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zuvo
