#pragma once

#include <cstdint>

namespace zuvo::ui {

/// A counter that moves whenever anything visible in any view or layer tree changes
/// (geometry, colours, opacity, content, hierarchy). The renderer compares it with the
/// revision it last drew, so an unchanged scene is composited from its cache.
std::uint64_t sceneRevision();
void markSceneChanged();

/// A counter that moves when a layer asks for its content to be drawn again, while
/// geometry, hierarchy and opacity stay as they are: the renderer then redraws only the
/// areas of those layers.
std::uint64_t contentRevision();
void markContentChanged();

/// A counter that moves whenever the input of constraint solving changes (activations,
/// constants, intrinsic sizes, hierarchy, fixed frames). A layout root re-solves only
/// when it moved since its last solve.
std::uint64_t layoutRevision();
void markLayoutChanged();

}  // namespace zuvo::ui
