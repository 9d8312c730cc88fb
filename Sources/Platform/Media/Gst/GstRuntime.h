#pragma once

#include <cstdint>

#include "Core/Dispatch/SerialQueue.h"

#include <functional>
#include <string>

typedef struct _GstElement GstElement;

namespace zuvo::media::gst {

/// Initialises GStreamer once.
void ensureInitialized();

/// True when this machine has an audio output that GStreamer can open (a sound server or an
/// ALSA device). Probed once.
bool hasAudioDevice();

/// The audio sink for a new pipeline: the system's default where there is a device, otherwise a
/// silent sink that still keeps the clock (`fakesink sync=true`).
GstElement* makeAudioSink();
/// The audio buffers that reached the sinks of this process's pipelines so far (sound that
/// played, for diagnostics and tests).
std::uint64_t audioBuffersRendered();

/// The queue that changes pipeline states and sends seeks, so that no blocking GStreamer call
/// runs on the main queue. The one exception is a released player's stop (a few milliseconds),
/// which must not wait behind other work.
dispatch::SerialQueue& controlQueue();

/// The queue that stops retired pipelines, beside the control queue: a stop waits for no other
/// pipeline's work, nor the other way round.
dispatch::SerialQueue& teardownQueue();

}  // namespace zuvo::media::gst
