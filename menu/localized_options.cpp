/*
 * Rewrites a dropdown's options from the string tables. OnEnable subscribes to the service's
 * language and active events and both lead to Apply, until OnDisable removes them.
 */
#include "menu/localized_options.h"

#include "engine/locale/localization.h"
#include "engine/ui/dropdown.h"

void LocalizedOptions::Apply() {
  engine::Dropdown* dropdown = GetComponent<engine::Dropdown>();
  if (!dropdown) return;
  const engine::Localization& l = engine::Localization::Instance();
  // Read before the options are cleared and put back without notifying, so a new language does not
  // look like a choice by the player.
  const int value = dropdown->value();
  std::vector<std::string> texts;
  for (const Option& o : options) texts.push_back(l.Get(o.key, o.fallback));
  dropdown->ClearOptions();
  dropdown->AddOptions(texts);
  dropdown->SetValueWithoutNotify(value);
  dropdown->RefreshShownValue();
}

void LocalizedOptions::OnEnable() {
  engine::Localization& l = engine::Localization::Instance();
  const engine::Ref<LocalizedOptions> self(this);
  languageListener_ =
      l.onLanguageChanged.AddListener([self](const std::string&, const std::string&) {
        if (LocalizedOptions* o = self.Get()) o->Apply();
      });
  activeListener_ = l.onActiveChanged.AddListener([self](bool) {
    if (LocalizedOptions* o = self.Get()) o->Apply();
  });
  // Catches up with changes made while this was disabled and no listener was attached.
  Apply();
}

void LocalizedOptions::OnDisable() {
  engine::Localization& l = engine::Localization::Instance();
  l.onLanguageChanged.RemoveListener(languageListener_);
  l.onActiveChanged.RemoveListener(activeListener_);
}
