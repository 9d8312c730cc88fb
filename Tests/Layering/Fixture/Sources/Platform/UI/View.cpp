#include "Core/Base/Base.h"
#include "Platform/Net/Session.h"
  #  include "Packages/Skin/Skin.h"
// #include "Public/Player.h" is a comment
