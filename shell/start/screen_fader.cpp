/*
 * Animates the alpha of one black image through coroutines. Create builds the canvas, image and
 * component, and Awake publishes the component in Instance for others to find. The public fades
 * share running_, so starting one stops the one before, and two fades do not write the alpha at
 * once.
 */
#include "shell/start/screen_fader.h"

#include <algorithm>

#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

engine::Ref<ScreenFader> ScreenFader::Instance;

ScreenFader& ScreenFader::Create() {
  if (ScreenFader* existing = Instance.Get()) return *existing;
  engine::Scene& scene = engine::SceneManager::PersistentScene();
  engine::GameObject* root = scene.CreateGameObject("Screen Fader");
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->sortingOrder = 1000;
  root->AddComponent<engine::RectTransform>();
  engine::GameObject* imageObject = scene.CreateGameObject("Fader Image", root->transform());
  imageObject->AddComponent<engine::RectTransform>()->StretchToParent();
  auto* image = imageObject->AddComponent<engine::Image>();
  image->color = engine::Color(0, 0, 0, 1);
  auto* fader = root->AddComponent<ScreenFader>();
  fader->_image = image;
  // The image is opaque black, so it must stay disabled until a fade starts. Until then alpha()
  // gives 1 while showing() is false.
  image->SetEnabled(false);
  return *fader;
}

void ScreenFader::Awake() {
  if (!Instance.Get()) Instance = engine::Ref<ScreenFader>(this);
}

void ScreenFader::OnDestroy() {
  // Only the published fader clears Instance; destroying a spare one leaves it alone.
  if (Instance.Get() == this) Instance = {};
}

float ScreenFader::alpha() const { return _image ? _image->color.a : 0.0f; }

bool ScreenFader::showing() const { return _image && _image->enabled(); }

void ScreenFader::SetAlpha(float a) {
  if (_image) _image->color.a = std::clamp(a, 0.0f, 1.0f);
}

void ScreenFader::FadeIn(float duration, Action onEnd, bool disableFaderOnEnd) {
  StopCoroutine(running_);
  running_ = StartCoroutine(DoFade(0.0f, 1.0f, duration, std::move(onEnd), disableFaderOnEnd));
}

void ScreenFader::FadeOut(float duration, Action onEnd, bool disableFaderOnEnd) {
  StopCoroutine(running_);
  running_ = StartCoroutine(DoFade(1.0f, 0.0f, duration, std::move(onEnd), disableFaderOnEnd));
}

void ScreenFader::FadeInOut(float duration, float inBwDelay, Action inBwAction, Action onEnd) {
  StopCoroutine(running_);
  running_ =
      StartCoroutine(DoFadeInOut(duration, inBwDelay, std::move(inBwAction), std::move(onEnd)));
}

engine::Routine ScreenFader::DoFade(float from, float to, float duration, Action onEnd,
                                    bool disableFaderOnEnd) {
  if (_image) _image->SetEnabled(true);
  SetAlpha(from);
  float elapsed = 0.0f;
  while (elapsed < duration) {
    co_await engine::NextFrame();
    elapsed += engine::Time::unscaledDeltaTime;
    // The cap stops a long last frame from overshooting. FadeOut(1.0f) after 0.25 s gives 1 + (0 -
    // 1) * 0.25 = 0.75. A duration of 0 skips the loop, so nothing is divided by zero.
    SetAlpha(from + (to - from) * std::min(1.0f, elapsed / duration));
  }
  SetAlpha(to);
  if (disableFaderOnEnd && _image) _image->SetEnabled(false);
  // Called last, when the alpha and the image are already in their final state.
  if (onEnd) onEnd();
}

engine::Routine ScreenFader::DoFadeInOut(float duration, float inBwDelay, Action inBwAction,
                                         Action onEnd) {
  const float half = duration * 0.5f;
  if (_image) _image->SetEnabled(true);
  SetAlpha(0.0f);
  // The fade-in and the wait for the middle action run side by side, both
  // counted from the start.
  const float middleAt = inBwDelay + half;
  float elapsed = 0.0f;
  // With duration 1 and inBwDelay 0.25, black is reached at 0.5 s and held until 0.75 s, when the
  // middle action runs; the fade-out ends at about 1.25 s. A negative delay still waits for full
  // black.
  while (elapsed < std::max(half, middleAt)) {
    co_await engine::NextFrame();
    elapsed += engine::Time::unscaledDeltaTime;
    // Without the test a duration of 0 would divide by zero when a delay keeps the loop running.
    SetAlpha(half > 0.0f ? std::min(1.0f, elapsed / half) : 1.0f);
  }
  SetAlpha(1.0f);
  if (inBwAction) inBwAction();
  co_await DoFade(1.0f, 0.0f, half, {}, true);
  if (onEnd) onEnd();
}
