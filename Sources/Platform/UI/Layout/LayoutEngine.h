#pragma once

namespace zuvo::ui {
class View;
}

namespace zuvo::ui::layout {

/// Solves the active constraints of the tree under `root` and sets the frames of the views
/// that do not translate their frames into constraints. Contradicting required constraints
/// are reported as layout issues and left out.
void solve(View& root);

}  // namespace zuvo::ui::layout
