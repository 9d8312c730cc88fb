#pragma once

// The mapper contract lives with the quality plugin that takes it in its settings.
#include "Packages/Plugins/ZuvoQualityPlugin/QualityTitleMapper.h"
