#pragma once

// The kit's testing library: drive a `ZuvoPlayer` on a virtual clock over the simulated media
// backend, with no network and no media pipeline. Link `Zuvo::ZuvoTesting`.

#include "Core/Dispatch/VirtualRunLoop.h"
#include "Platform/Media/Simulated/SimulatedBackend.h"
#include "Platform/Media/Simulated/SimulatedPlayer.h"
#include "Zuvo/Testing/ZuvoTestEnvironment.h"
