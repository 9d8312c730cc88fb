// Every case of the unions whose names reach logs and error texts names itself: the names are a
// table beside each variant, which the compiler checks for count only, so an entry out of order
// would name another case (and make unlike errors compare equal by their descriptions).
#include "Packages/M3U8Handler/Model/M3U8Error.h"
#include "Packages/Player/PlayerState.h"
#include "Packages/Tech/ZuvoHlsTech/Loader/HlsError.h"
#include "Packages/Tech/ZuvoTech/TechState.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zuvo {
namespace {

using Named = std::vector<std::pair<std::string, std::string>>;

// Takes pairs of the name a case reports and the name it should report, and checks both the match
// and that no name comes twice. The list is written by hand and its length isn't compared with the
// union, so a new case needs its own row in the tests below.
void expectNames(const char* type, const Named& cases) {
    // The set lives for one call, so names must be unique within a type but may recur across
    // types: "loading" is a case of both PlayerState and TechState.
    std::set<std::string> seen;
    for (const auto& [name, expected] : cases) {
        // EXPECT rather than ASSERT lets the loop go on, so one run shows every wrong entry. Two
        // swapped table entries then fail as a pair, which points to the swap.
        EXPECT_EQ(name, expected) << type;
        // insert returns false in second when the name is already in the set, which means an
        // earlier case of this type reported the same name.
        EXPECT_TRUE(seen.insert(name).second) << type << " names two cases " << name;
    }
}

// Shared by the content types that carry an address. The dereference relies on this fixed text
// parsing, and the names don't depend on what the address is.
const Url url = *Url::fromString("http://h/a");

TEST(UnionCaseNames, PlayerSide) {
    // A case that carries another error must still report its own name: provider holds a
    // ProviderError whose name is "data", yet "provider" is expected.
    expectNames("PlayerError", {{PlayerError::provider(ProviderError::data()).caseName(), "provider"},
                                {PlayerError::other(nullptr).caseName(), "other"},
                                {PlayerError::unsupported("x").caseName(), "unsupported"},
                                {PlayerError::unrecognized(ContentType::raw({})).caseName(), "unrecognized"},
                                {PlayerError::loop().caseName(), "loop"}});
    // A null cause is enough for native, since the name comes from the case and not from what it
    // carries.
    expectNames("ProviderError", {{ProviderError::native(nullptr).caseName(), "native"},
                                  {ProviderError::wrongUrl("h").caseName(), "wrongUrl"},
                                  {ProviderError::casting("T").caseName(), "casting"},
                                  {ProviderError::noPlayable().caseName(), "noPlayable"},
                                  {ProviderError::noMime().caseName(), "noMime"},
                                  {ProviderError::unsupported().caseName(), "unsupported"},
                                  {ProviderError::data().caseName(), "data"},
                                  {ProviderError::unknown().caseName(), "unknown"}});
    // The factory is called autoType because auto is a C++ keyword, but the reported name is plain
    // "auto". The flags passed to hls and mp4 differ and must leave the names unchanged.
    expectNames("ContentType", {{ContentType::autoType(url).caseName(), "auto"},
                                {ContentType::hls(url, false).caseName(), "hls"},
                                {ContentType::dash(url).caseName(), "dash"},
                                {ContentType::mp4(url, true).caseName(), "mp4"},
                                {ContentType::raw({}).caseName(), "raw"}});
    // The carried values are arbitrary. The error row shows why that matters: its inner error is
    // named "loop", and the state must still answer "error".
    expectNames("PlayerState", {{PlayerState::content(nullptr).caseName(), "content"},
                                {PlayerState::ready(0, std::nullopt).caseName(), "ready"},
                                {PlayerState::paused(false).caseName(), "paused"},
                                {PlayerState::seeking(1).caseName(), "seeking"},
                                {PlayerState::error(PlayerError::loop()).caseName(), "error"},
                                {PlayerState::idle().caseName(), "idle"},
                                {PlayerState::loading().caseName(), "loading"},
                                {PlayerState::buffering().caseName(), "buffering"},
                                {PlayerState::playing().caseName(), "playing"},
                                {PlayerState::completed().caseName(), "completed"},
                                {PlayerState::uninitialized().caseName(), "uninitialized"}});
}

// Covers the engine's errors, its states and the errors of its HLS loader, each checked as a
// separate set of names.
TEST(UnionCaseNames, EngineSide) {
    expectNames("TechError", {{TechError::assetStatus(nullptr).caseName(), "assetStatus"},
                              {TechError::playlistEmpty().caseName(), "playlistEmpty"},
                              {TechError::qualityNotExists().caseName(), "qualityNotExists"},
                              {TechError::allQualitiesEndedWithError().caseName(), "allQualitiesEndedWithError"},
                              {TechError::loopDuration().caseName(), "loopDuration"}});
    // Some names match those of PlayerState, but the two unions differ in what they carry: paused
    // takes a flag there and nothing here. Each has its own names to keep in order.
    expectNames("TechState", {{TechState::loading(nullptr).caseName(), "loading"},
                              {TechState::ready(std::nullopt).caseName(), "ready"},
                              {TechState::seeking(1).caseName(), "seeking"},
                              {TechState::error(TechError::loopDuration()).caseName(), "error"},
                              {TechState::uninitialized().caseName(), "uninitialized"},
                              {TechState::idle().caseName(), "idle"},
                              {TechState::buffering().caseName(), "buffering"},
                              {TechState::playing().caseName(), "playing"},
                              {TechState::paused().caseName(), "paused"},
                              {TechState::completed().caseName(), "completed"}});
    // The status given to http doesn't enter the name, so a 404 and a 500 are both called "http".
    // Code that has to tell them apart must look at the status, not at caseName.
    expectNames("HlsError", {{HlsError::assetMetadata().caseName(), "assetMetadata"},
                             {HlsError::http(404, std::nullopt).caseName(), "http"},
                             {HlsError::network(nullptr).caseName(), "network"},
                             {HlsError::unknown().caseName(), "unknown"},
                             {HlsError::parsingFailed().caseName(), "parsingFailed"},
                             {HlsError::unowned().caseName(), "unowned"},
                             {HlsError::emptyUrl().caseName(), "emptyUrl"},
                             {HlsError::incorrectUrl().caseName(), "incorrectUrl"},
                             {HlsError::incorrectManifestData().caseName(), "incorrectManifestData"},
                             {HlsError::emptyQualities().caseName(), "emptyQualities"},
                             {HlsError::assetNotLoaded().caseName(), "assetNotLoaded"},
                             {HlsError::assetNotPlayable().caseName(), "assetNotPlayable"},
                             {HlsError::emptyResponseData().caseName(), "emptyResponseData"},
                             {HlsError::timeout().caseName(), "timeout"}});
}

// These names also appear in the playlist summaries, where describeErrors writes "error " and the
// case name for each parse error. Renaming a case therefore changes those texts too.
TEST(UnionCaseNames, PlaylistParser) {
    // The first nine cases carry a text and the last two carry nothing. All nine get the same "l",
    // so the expected names can't come from the carried text.
    expectNames("M3U8Error", {{M3U8Error::streamInfError("l").caseName(), "streamInfError"},
                              {M3U8Error::iFrameStreamError("l").caseName(), "iFrameStreamError"},
                              {M3U8Error::mediaError("l").caseName(), "mediaError"},
                              {M3U8Error::versionError("l").caseName(), "versionError"},
                              {M3U8Error::targetDurationError("l").caseName(), "targetDurationError"},
                              {M3U8Error::mediaSequenceError("l").caseName(), "mediaSequenceError"},
                              {M3U8Error::segmentInfoError("l").caseName(), "segmentInfoError"},
                              {M3U8Error::byterangeError("l").caseName(), "byterangeError"},
                              {M3U8Error::discontinuityError("l").caseName(), "discontinuityError"},
                              {M3U8Error::emptyMasterplaylist().caseName(), "emptyMasterplaylist"},
                              {M3U8Error::emptyMediaplaylist().caseName(), "emptyMediaplaylist"}});
}

}  // namespace
}  // namespace zuvo
