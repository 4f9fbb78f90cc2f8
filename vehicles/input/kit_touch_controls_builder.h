#pragma once
// The race kit's mobile controls for a race scene, made in code: the shared
// InputManager (keyboard, game controller, touch buttons) and a canvas
// "Kit Mobile Controls" (1920 × 1080 reference) with the MobileControlManager
// and its two panels of UIButtons: the touch panel (steer left and right
// bottom left; accelerate, brake, handbrake and nitro bottom right) and the
// tilt panel (the same without the steer buttons); respawn and pause top
// right on both. The player's PlayerControl wires them at its start and
// hides both panels on a device without a touch screen.
namespace engine {
class Scene;
}
class MobileControlManager;

MobileControlManager* BuildKitMobileControls(engine::Scene& scene);
