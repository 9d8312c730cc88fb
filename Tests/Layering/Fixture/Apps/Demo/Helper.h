#pragma once
#include "Core/Base/Base.h"
