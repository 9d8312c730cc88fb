#pragma once
#include "Platform/UI/View.h"
#include "Public/Player.h"
#include "Skin2.h"
