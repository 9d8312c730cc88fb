#include "Public/Player.h"
#include "Zuvo/Zuvo.h"
#include "Helper.h"
#include "Packages/Skin/Skin.h"
#include <Zuvo/Zuvo.h>
