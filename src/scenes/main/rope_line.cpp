/*
 * Each late update copies the built rope's points into the line renderer beside it, or switches
 * that renderer off while the rope is hidden or unbuilt.
 */
#include "scenes/main/rope_line.h"

#include "engine/game_object.h"
#include "engine/physics/rope.h"
#include "engine/render/line_renderer.h"

namespace scenes {

void RopeLine::Awake() {
  rope_ = gameObject().GetComponent<engine::Rope>();
  line_ = gameObject().GetComponent<engine::LineRenderer>();
}

void RopeLine::LateUpdate() {
  if (!rope_ || !line_) return;
  const bool shown = rope_->rendererEnabled && rope_->built();
  line_->SetEnabled(shown);
  if (shown) line_->points = rope_->points();
}

}  // namespace scenes
