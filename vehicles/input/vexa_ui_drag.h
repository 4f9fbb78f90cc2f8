#pragma once
// Vexa_UIDrag: the panel's drag area. Every drag on it goes to the active
// vehicle camera's OnDrag (orbiting the view), and `isDragging` says whether
// a drag is in progress.
#include "engine/scene/behaviour.h"
#include "engine/ui/pointer_events.h"

class Vexa_UIDrag final : public engine::Behaviour,
                          public engine::IBeginDragHandler,
                          public engine::IDragHandler,
                          public engine::IEndDragHandler {
  ENGINE_COMPONENT(Vexa_UIDrag)
 public:
  bool isDragging = false;

  void OnBeginDrag(const engine::PointerEventData& e) override;
  void OnDrag(const engine::PointerEventData& e) override;
  void OnEndDrag(const engine::PointerEventData& e) override;
  void OnDisable() override { isDragging = false; }
};
