#include "Packages/Skin/Skin.h"
#include "Core/Base/Base.h"
#include "Internal/Session.h"
#include "Missing.h"
