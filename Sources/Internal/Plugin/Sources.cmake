# The default skin's plugin.
list(APPEND ZUVO_INTERNAL_SOURCES
  Plugin/ZuvoPlayerSkinPlugin.cpp
  Plugin/ZuvoPlayerSkinPluginState.cpp)
list(APPEND ZUVO_INTERNAL_DEPS ZuvoUI Player ZuvoEventBus ZuvoDispatch ZuvoFoundation)
