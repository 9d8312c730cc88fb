#pragma once

#include <cstdint>
#include <string_view>

namespace zuvo {

/// The audio output was taken from the application (a call, another player, the sound server
/// corking the stream) or given back. Posted by the audio session, from any thread.
namespace AudioSessionInterruption {
inline constexpr std::string_view notification = "AudioSessionInterruptionNotification";
/// `std::uint64_t`: `typeBegan` or `typeEnded`.
inline constexpr std::string_view typeKey = "type";
inline constexpr std::uint64_t typeEnded = 0;
inline constexpr std::uint64_t typeBegan = 1;
/// `std::uint64_t` bit set, with an ended interruption only; missing means no options.
inline constexpr std::string_view optionsKey = "options";
/// The interruption's owner suggests that playback may resume now.
inline constexpr std::uint64_t optionShouldResume = 1;
}  // namespace AudioSessionInterruption

/// The application's activity, posted by the host on its main thread.
namespace ApplicationNotification {
/// The window loses the focus (a dialog, the task switcher); the application still shows.
inline constexpr std::string_view willResignActive = "ApplicationWillResignActiveNotification";
inline constexpr std::string_view didBecomeActive = "ApplicationDidBecomeActiveNotification";
/// The application no longer shows; it keeps running.
inline constexpr std::string_view didEnterBackground = "ApplicationDidEnterBackgroundNotification";
inline constexpr std::string_view willEnterForeground = "ApplicationWillEnterForegroundNotification";
}  // namespace ApplicationNotification

}  // namespace zuvo
