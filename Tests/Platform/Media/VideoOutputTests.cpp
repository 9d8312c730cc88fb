/*
 * Checks how a video output hands frames to its sinks when sinks come, go or are destroyed around
 * a delivery. One test parks a streaming thread inside a sink, drops the player and its layer on
 * the main thread, and compares the ids of the threads that destroyed them. The other stays on one
 * thread and records the first pixel of each frame its two sinks are given.
 */
#include "MediaTestSupport.h"
#include "Platform/Media/Player.h"
#include "Platform/Media/PlayerLayer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace zuvo::media::test {
namespace {

using namespace std::chrono_literals;

// Makes a 4 by 4 picture of one colour. The shifts put the high byte first whatever the machine's
// byte order, so 0xff0000ff is stored as ff 00 00 ff.
VideoFrame solidFrame(std::uint32_t rgba) {
    auto pixels = std::shared_ptr<std::uint8_t[]>(new std::uint8_t[4 * 4 * 4]);
    for (int i = 0; i < 16; ++i) {
        std::uint8_t bytes[4] = {std::uint8_t(rgba >> 24), std::uint8_t(rgba >> 16), std::uint8_t(rgba >> 8), std::uint8_t(rgba)};
        std::memcpy(pixels.get() + 4 * i, bytes, 4);
    }
    VideoFrame frame;
    frame.width = frame.height = 4;
    frame.stride = 16;
    // This shares ownership with the array pointer, so the array form of delete still runs when
    // the last frame using these pixels goes.
    frame.pixels = std::shared_ptr<const std::uint8_t>(pixels, pixels.get());
    return frame;
}

/// A sink that, once armed, holds the next delivery until it is let go (or half a second passed).
class HoldingSink : public FrameSink {
public:
    void setFrame(const VideoFrame&) override {
        std::unique_lock lock(mutex_);
        if (!armed_) return;
        // Disarming before the wait means one arm() holds one delivery, and later ones return at
        // once.
        armed_ = false;
        holding_ = true;
        changed_.notify_all();
        // The time-out matters: when layer.reset() waits for this delivery, letGo() comes only
        // after it, so running out of time is what ends the hold.
        changed_.wait_for(lock, 500ms, [this] { return letGo_; });
        holding_ = false;
    }
    void arm() {
        std::lock_guard lock(mutex_);
        armed_ = true;
    }
    bool waitUntilHolding() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 2s, [this] { return holding_; });
    }
    void letGo() {
        std::lock_guard lock(mutex_);
        letGo_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool armed_ = false, holding_ = false, letGo_ = false;
};

class ProbedPlayer : public Player {
public:
    static std::shared_ptr<ProbedPlayer> create() { return std::shared_ptr<ProbedPlayer>(new ProbedPlayer()); }
    // Runs on whichever thread drops the last reference, which is how the test learns where the
    // player was destroyed.
    ~ProbedPlayer() override { onDestroy(); }
    std::function<void()> onDestroy = [] {};

private:
    ProbedPlayer() = default;
};

class VideoOutputTests : public SimulatedMediaTest {};

TEST_F(VideoOutputTests, ALayerLetGoWhileItsFrameIsDeliveredIsDestroyedWithItsPlayerOnTheMainThread) {
    // A default id matches no running thread, so the checks at the end also fail if either object
    // is never destroyed.
    std::thread::id playerGone, layerGone;
    auto player = ProbedPlayer::create();
    player->onDestroy = [&] { playerGone = std::this_thread::get_id(); };
    auto output = player->videoOutput();
    HoldingSink holder;
    output->attach(holder);  // before the layer: a delivery reaches it first
    // The custom deleter notes the thread that destroys the layer before it deletes it.
    auto layer = std::shared_ptr<PlayerLayer>(new PlayerLayer(), [&](PlayerLayer* l) {
        layerGone = std::this_thread::get_id();
        delete l;
    });
    layer->setPlayer(player);

    holder.arm();
    // The lambda holds its own reference to the output, so the delivery does not depend on the
    // player staying alive.
    std::thread streaming([output] { output->deliver(solidFrame(0xff0000ff)); });
    ASSERT_TRUE(holder.waitUntilHolding());
    player.reset();  // the layer holds the last reference
    layer.reset();   // waits for the delivery in progress, then the layer goes here
    holder.letGo();
    streaming.join();
    // attach() was given this local by reference, so it is taken out while it still exists.
    output->detach(&holder);

    EXPECT_EQ(layerGone, std::this_thread::get_id()) << "the layer was destroyed on the streaming thread";
    EXPECT_EQ(playerGone, std::this_thread::get_id()) << "the player was destroyed on the streaming thread";
}

TEST_F(VideoOutputTests, AnAttachedSinkGetsTheLatestFrameAndMayDetachFromWithinADelivery) {
    VideoOutput output;
    // No sink is attached yet; the frame has to be kept for whoever attaches next.
    output.deliver(solidFrame(0x00ff00ff));
    struct Recorder : FrameSink {
        VideoOutput* output = nullptr;
        bool detachOnNext = false;
        std::vector<std::uint32_t> seen;
        void setFrame(const VideoFrame& frame) override {
            seen.push_back(frame.rgbaAt(0, 0));
            if (detachOnNext) output->detach(this);
        }
    } first, second;
    first.output = second.output = &output;
    output.attach(first);
    output.attach(first);  // once only
    EXPECT_EQ(first.seen, (std::vector<std::uint32_t>{0x00ff00ff})) << "the picture of a paused player at once";
    output.attach(second);
    // The first sink removes itself while the red frame is being delivered. The second must still
    // get that frame, and then the blue one alone.
    first.detachOnNext = true;
    output.deliver(solidFrame(0xff0000ff));
    output.deliver(solidFrame(0x0000ffff));
    EXPECT_EQ(first.seen, (std::vector<std::uint32_t>{0x00ff00ff, 0xff0000ff}));
    EXPECT_EQ(second.seen, (std::vector<std::uint32_t>{0x00ff00ff, 0xff0000ff, 0x0000ffff}));
    output.detach(&second);
    EXPECT_FALSE(output.hasSinks());
    // All three deliveries count, including the one made before there was a sink.
    EXPECT_EQ(output.frameCount(), 3u);
}

}  // namespace
}  // namespace zuvo::media::test
