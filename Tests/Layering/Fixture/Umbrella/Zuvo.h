#pragma once
// A host header with both faults the check looks for: a header twice and an engine.
#include "Public/ZuvoPlayer/ZuvoPlayer.h"
#include "Packages/Tech/ZuvoMP4Tech/ZuvoMP4Tech.h"
#include "Public/ZuvoPlayer/ZuvoPlayer.h"
