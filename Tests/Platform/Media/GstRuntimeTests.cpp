/*
 * Plays an HLS stream from the test server and reads the User-Agent of each recorded request and
 * the set of loaded libraries to check that the downloads run on libsoup 2.
 */
#include "GstMediaTest.h"
#include "Platform/Media/Player.h"

#include <gmock/gmock.h>

#include <dlfcn.h>

namespace zuvo::media::test {
namespace {

using ::testing::HasSubstr;

class GstRuntimeTests : public GstMediaTest {};

TEST_F(GstRuntimeTests, HttpDownloadsGoThroughLibsoup2) {
    auto player = Player::create(media("hls/v0/index.m3u8"));
    player->play();
    ASSERT_TRUE(waitFor([&] { return player->currentTime().seconds() > 0.5; }));
    auto requests = server->requests();
    ASSERT_GE(requests.size(), 2u) << "the playlist and a segment";
    for (const auto& request : requests) {
        EXPECT_THAT(request.header("User-Agent").value_or(""), HasSubstr("libsoup/2.")) << request.path;
    }
    // RTLD_NOLOAD makes dlopen return a handle only for a library already in the process, so this
    // check cannot load libsoup 3 itself.
    EXPECT_EQ(dlopen("libsoup-3.0.so.0", RTLD_NOW | RTLD_NOLOAD), nullptr) << "libsoup 3 was loaded as well";
}

}  // namespace
}  // namespace zuvo::media::test
