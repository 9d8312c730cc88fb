#pragma once

#if defined(__SANITIZE_THREAD__)
#define ZUVO_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ZUVO_THREAD_SANITIZER 1
#endif
#endif

// GLib locks with futexes of its own, which ThreadSanitizer cannot see: every GStreamer element
// would report races inside GStreamer. The layer's own threading is covered by the tests on the
// simulated backend and the resource loader's thread tests.
#ifdef ZUVO_THREAD_SANITIZER
#define ZUVO_SKIP_GSTREAMER_UNDER_TSAN() GTEST_SKIP() << "GStreamer cannot run under ThreadSanitizer"
#else
#define ZUVO_SKIP_GSTREAMER_UNDER_TSAN() (void)0
#endif
