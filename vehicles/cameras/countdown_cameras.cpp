/*
 * Steps through the countdown cameras one call at a time, with cameraIndex as the only progress
 * kept; nothing here resets it, so the sequence runs once.
 */
#include "vehicles/cameras/countdown_cameras.h"

namespace {
void Show(engine::Camera* cam, bool on) {
  cam->SetEnabled(on);
  cam->gameObject()->SetActive(on);
}
}  // namespace

void CountdownCameras::Recentre() {
  if (!player) player = engine::GameObject::FindWithTag("Player");
  if (engine::GameObject* p = player.Get())
    transform()->SetPositionAndRotation(p->transform()->position(), p->transform()->rotation());
}

engine::Camera* CountdownCameras::SwitchToNextCamera() {
  Recentre();
  // Checked before anything is switched off, so the last camera keeps showing.
  if (cameraIndex < 0 || cameraIndex >= static_cast<int>(_cameras.size())) return nullptr;
  DisableAllCountdownCameras();
  engine::Camera* next = _cameras[static_cast<size_t>(cameraIndex)].Get();
  // Moves on even when the slot is empty, so a null result does not always mean the end of the
  // list.
  ++cameraIndex;
  if (next) Show(next, true);
  return next;
}

void CountdownCameras::DisableAllCountdownCameras() {
  for (const auto& ref : _cameras)
    if (engine::Camera* cam = ref.Get()) Show(cam, false);
}
