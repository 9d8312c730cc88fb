#pragma once

// The kit's public interface in one include.

#include "Platform/Dispatch/MainQueue.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Dispatch/SerialQueue.h"
#include "Platform/Dispatch/RepeatingTimer.h"
