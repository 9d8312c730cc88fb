#pragma once
#include "Internal/Session.h"
#include "Packages/Skin/Skin.h"
#include "Core/Base/Base.h"
