/*
 * Settles consent before the game proper begins. Start either shows the dialog or goes straight
 * on; Yes, No and the stored answer all end in Continue, which starts ads and analytics and then
 * loads the next scene.
 */
#include "shell/start/consent_script.h"

#include "engine/app/application.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/event_system.h"
#include "shell/ads/zenn_ads_manager.h"
#include "shell/services/analytics_events.h"

void ConsentScript::Start() {
  engine::Transform* self = gameObject()->transform();
  dialog = self->childCount() > 0 ? self->GetChild(0)->gameObject() : nullptr;
  // Despite its name the key holds 1 once the player has said yes.
  if (engine::PlayerPrefs::GetInt("IsFirsttime", 0) == 0) {
    if (dialog) {
      dialog->SetActive(true);
      // Keyboard and pad players answer with Enter / A at once; the arrows
      // reach No and the two links.
      if (engine::Transform* yes = dialog->transform()->Find("Yes Button"))
        engine::EventSystem::SetSelectedGameObject(yes->gameObject());
    }
  } else {
    Continue(true);
  }
}

void ConsentScript::Yes() {
  // Continue sets this flag, so a second press of either button cannot start the services or load
  // the scene twice.
  if (answered_) return;
  engine::PlayerPrefs::SetInt("IsFirsttime", 1);
  Continue(true);
}

void ConsentScript::No() {
  if (answered_) return;
  Continue(false);
}

void ConsentScript::Continue(bool consent) {
  answered_ = true;
  Zenn_AdsManager::Start(consent);
  AnalyticsEvents::Start(consent);
  if (dialog) dialog->SetActive(false);
  engine::SceneManager::LoadScene(SplashScreen);
}

void ConsentScript::openPrivacyPolicy() { engine::Application::OpenURL(PrivacyPolicyLink); }

void ConsentScript::openTermPolicy() { engine::Application::OpenURL(TermConditionsLink); }
