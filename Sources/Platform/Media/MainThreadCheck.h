#pragma once

#include "Core/Dispatch/MainQueue.h"

#include <cassert>

/// The media layer's objects live on the main queue; debug builds check it at their entry points.
#define ZUVO_MEDIA_ASSERT_MAIN_THREAD() \
    assert(::zuvo::dispatch::isMainThread() && "media objects are used on the main queue only")
