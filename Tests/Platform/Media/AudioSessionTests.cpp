/*
 * Checks the audio session against a simulated one: the output volume that the slider drives,
 * refused activations, and interruptions posted as notifications. Volume changes reach their
 * observer inside the call, whereas interruptions arrive on the main queue and need runUntilIdle
 * before they can be checked.
 */
#include "Core/Notifications/NotificationCenter.h"
#include "Core/Notifications/NotificationNames.h"
#include "MediaTestSupport.h"
#include "Platform/Media/AudioSession.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/VolumeView.h"

#include <gmock/gmock.h>

namespace zuvo::media::test {
namespace {

using ::testing::ElementsAre;

class AudioSessionTests : public SimulatedMediaTest {};

TEST_F(AudioSessionTests, TheVolumeSliderSetsTheObservedOutputVolume) {
    auto session = AudioSession::shared();
    std::vector<float> volumes;
    auto s = session->outputVolume().sink([&](float v) { volumes.push_back(v); });
    auto slider = VolumeView::create()->slider();
    slider->setValue(0.25f);
    slider->setValue(7.0f);
    // The first entry is the current volume, delivered on subscribing. After 0.25 the out-of-range
    // 7 arrives as 1, so observers see the clamped value.
    EXPECT_THAT(volumes, ElementsAre(1.0f, 0.25f, 1.0f));
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
}

TEST_F(AudioSessionTests, RefusalsAreReturnedAndLeaveTheSessionAsItWas) {
    auto session = AudioSession::shared();
    EXPECT_EQ(session->setActive(true), nullptr);
    EXPECT_TRUE(session->isActive());
    // Refuses activation changes only; setCategory further down still succeeds. A null result
    // means success.
    sim->simulatedAudioSession()->setActivationError(MediaError::make(MediaError::Code::platform, "busy"));
    auto error = session->setActive(false, AudioSession::SetActiveOptions::notifyOthersOnDeactivation);
    ASSERT_NE(error, nullptr);
    // The refused deactivation leaves the session active, as it was before the call.
    EXPECT_TRUE(session->isActive());
    EXPECT_EQ(session->setCategory(AudioSession::Category::playback), nullptr);
    EXPECT_EQ(session->category(), AudioSession::Category::playback);
    // The refused call is in the log as well, so it did reach the simulated session.
    EXPECT_THAT(sim->simulatedAudioSession()->calls(),
                ElementsAre("setActive(true)", "setActive(false,notifyOthersOnDeactivation)", "setCategory(playback)"));
}

TEST_F(AudioSessionTests, InterruptionsArePostedOnTheDefaultCenterWithTheirTypeAndOptions) {
    namespace I = AudioSessionInterruption;
    auto session = AudioSession::shared();
    std::vector<Notification> posted;
    auto s = NotificationCenter::defaultCenter()->publisher(I::notification).sink([&](const Notification& n) {
        posted.push_back(n);
    });
    session->reportInterruptionBegan();
    session->reportInterruptionEnded(true);
    session->reportInterruptionEnded(false);
    EXPECT_TRUE(posted.empty()) << "observers receive on the main queue, not inside the report";
    runUntilIdle();
    struct Expected {
        std::uint64_t type;
        std::optional<std::uint64_t> options;
    };
    // A beginning carries no options at all, while an ending without resumption carries options of
    // 0. Observers can tell an absent value from an empty one.
    const Expected expected[] = {{I::typeBegan, std::nullopt}, {I::typeEnded, I::optionShouldResume}, {I::typeEnded, 0}};
    // Stops on a wrong count, since the loop below indexes expected by the position in posted.
    ASSERT_EQ(posted.size(), std::size(expected));
    for (std::size_t i = 0; i < posted.size(); ++i) {
        EXPECT_EQ(posted[i].object, session) << i;
        EXPECT_EQ(posted[i].unsignedValue(I::typeKey), expected[i].type) << i;
        EXPECT_EQ(posted[i].unsignedValue(I::optionsKey), expected[i].options) << i;
    }
}

TEST_F(AudioSessionTests, AGivenCenterReceivesTheInterruptionsInstead) {
    auto center = NotificationCenter::create();
    auto session = AudioSession::shared();
    // The given center replaces the default one rather than being added to it, hence the zero
    // count at the default below.
    session->setNotificationCenter(center);
    int atDefault = 0, atGiven = 0;
    auto a = NotificationCenter::defaultCenter()->publisher(AudioSessionInterruption::notification).sink([&](auto) { ++atDefault; });
    auto b = center->publisher(AudioSessionInterruption::notification).sink([&](auto) { ++atGiven; });
    session->reportInterruptionBegan();
    runUntilIdle();
    EXPECT_EQ(atGiven, 1);
    EXPECT_EQ(atDefault, 0);
}

}  // namespace
}  // namespace zuvo::media::test
