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
    EXPECT_THAT(volumes, ElementsAre(1.0f, 0.25f, 1.0f));
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
}

TEST_F(AudioSessionTests, RefusalsAreReturnedAndLeaveTheSessionAsItWas) {
    auto session = AudioSession::shared();
    EXPECT_EQ(session->setActive(true), nullptr);
    EXPECT_TRUE(session->isActive());
    sim->simulatedAudioSession()->setActivationError(MediaError::make(MediaError::Code::platform, "busy"));
    auto error = session->setActive(false, AudioSession::SetActiveOptions::notifyOthersOnDeactivation);
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(session->isActive());
    EXPECT_EQ(session->setCategory(AudioSession::Category::playback), nullptr);
    EXPECT_EQ(session->category(), AudioSession::Category::playback);
    EXPECT_THAT(sim->simulatedAudioSession()->calls(),
                ElementsAre("setActive(true)", "setActive(false,notifyOthersOnDeactivation)", "setCategory(playback)"));
}

}  // namespace
}  // namespace zuvo::media::test
