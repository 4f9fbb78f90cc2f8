/*
 * Looks up the active vehicle camera on every drag event, so a camera change takes effect
 * mid-drag; without one, the movement is dropped.
 */
#include "vehicles/input/vexa_ui_drag.h"

#include "vehicles/cameras/vexa_camera.h"

void Vexa_UIDrag::OnBeginDrag(const engine::PointerEventData&) { isDragging = true; }

void Vexa_UIDrag::OnDrag(const engine::PointerEventData& e) {
  isDragging = true;
  if (Vexa_Camera* camera = Vexa_Camera::activePlayerCamera.Get()) camera->OnDrag(e.delta);
}

void Vexa_UIDrag::OnEndDrag(const engine::PointerEventData&) { isDragging = false; }
