#pragma once
#include <vector>
#include "Core/Base/Other.h"
#include "Platform/Net/Session.h"
