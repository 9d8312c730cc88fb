/*
 * Stands in for a real player by splitting its two directions. Values flow from the test through
 * the public subjects to whoever observes the `Player` getters, while calls from the code under
 * test end up as text in `commands`. The two sides are not connected: after `play()` or
 * `changeVolume(0.5f)` the subjects still hold their old values until the test sends new ones.
 */
#pragma once

#include "Packages/Player/Player.h"
#include "Core/ZuvoFoundation/Combine/ValueSubject.h"

#include <string>
#include <vector>

namespace zuvo::test {

/// A `Player` for plugin tests: the test sends values into its public subjects and reads the
/// commands it received, in order ("play", "seek 12.5", "rate 1.5", "volume 0.5", "select <id>").
class FakePlayer final : public Player {
public:
    ValueSubject<PlayerState> _state{PlayerState::uninitialized()};
    ValueSubject<float> _volume{0.0f};
    ValueSubject<double> _currentTime{0.0};
    ValueSubject<PlayerContentPtr> _content{nullptr};
    ValueSubject<double> _duration{0.0};
    ValueSubject<double> _cache{0.0};
    ValueSubject<PlayerQualityRecordPtr> _currentQuality{nullptr};
    ValueSubject<std::vector<PlayerQualityRecordPtr>> _qualities{{}};
    // Plain members such as this one and `tracks` are read at the time of the call, so changing
    // them notifies no observer.
    std::optional<PlayerLocale> playerLocale;
    std::vector<std::string> commands;

    Value<PlayerState> state() const override { return _state.wrappedValue(); }
    Value<float> volume() const override { return _volume.wrappedValue(); }
    Value<double> currentTime() const override { return _currentTime.wrappedValue(); }
    Value<PlayerContentPtr> content() const override { return _content.wrappedValue(); }
    Value<double> duration() const override { return _duration.wrappedValue(); }
    Value<double> cache() const override { return _cache.wrappedValue(); }
    Value<PlayerQualityRecordPtr> currentQuality() const override { return _currentQuality.wrappedValue(); }
    std::optional<PlayerLocale> locale() const override { return playerLocale; }
    Value<std::vector<PlayerQualityRecordPtr>> qualities() const override { return _qualities.wrappedValue(); }

    void select(const PlayerQualityRecordPtr& quality) override {
        // A null quality is accepted and recorded as "select none".
        commands.push_back("select " + (quality ? quality->id() : std::string("none")));
    }
    void play() override { commands.push_back("play"); }
    void pause() override { commands.push_back("pause"); }
    void stop() override { commands.push_back("stop"); }
    void seek(double time) override { commands.push_back("seek " + trimmed(time)); }
    void end() override { commands.push_back("end"); }
    void changeRate(PlayerPlaybackRate rate) override { commands.push_back("rate " + trimmed(rate.rawValue())); }
    void changeVolume(float volume) override { commands.push_back("volume " + trimmed(volume)); }
    std::vector<PlayerAudioTrack> audioTracks() const override { return tracks; }
    // Recorded as "audio <id>" without checking that `tracks` holds such an id.
    void selectAudioTrack(const std::string& id) override { commands.push_back("audio " + id); }

    std::vector<PlayerAudioTrack> tracks;

private:
    // `std::to_string` writes six decimals, so 12.5 starts as "12.500000" and loses its zeros to
    // become "12.5". The point stops the stripping, which keeps whole numbers intact: 100 goes
    // from "100.000000" to "100." and then "100". Differences beyond the sixth decimal are lost.
    static std::string trimmed(double number) {
        auto text = std::to_string(number);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
        return text;
    }
};

}  // namespace zuvo::test
