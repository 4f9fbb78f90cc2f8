/*
 * Ties three controls to the localization service in both directions. A control's event runs a
 * handler that writes to the service, and the service's event runs a method that writes back to
 * the control. Those write-backs use the WithoutNotify setters, so a change does not echo round in
 * a loop. Control listeners are added in Start, service listeners in OnEnable and removed in
 * OnDisable.
 */
#include "menu/global_options.h"

#include "engine/core/log.h"
#include "engine/locale/localization.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/toggle.h"

using engine::Localization;

void GlobalOptions::Start() {
  Localization& l = Localization::Instance();
  if (engine::Toggle* t = activeToggle.Get()) t->SetIsOnWithoutNotify(l.active());
  // Comes before BuildDropdown, which reads followDevice to decide whether the dropdown can be
  // used.
  l.SetFollowDevice(false);
  if (engine::Toggle* t = languageAutoToggle.Get()) t->SetIsOnWithoutNotify(false);
  BuildDropdown();
  // The listeners are added after the controls have their first values, and they hold a reference
  // that is tested on each call, so an event arriving after the panel is gone is ignored.
  const engine::Ref<GlobalOptions> self(this);
  if (engine::Toggle* t = activeToggle.Get())
    listeners_->activeToggle = t->onValueChanged.AddListener([self](bool) {
      if (GlobalOptions* o = self.Get()) o->ActiveChangedHandler();
    });
  if (engine::Toggle* t = languageAutoToggle.Get())
    listeners_->autoToggle = t->onValueChanged.AddListener([self](bool) {
      if (GlobalOptions* o = self.Get()) o->LanguageAutoChangedHandler();
    });
  if (engine::Dropdown* d = languageDropdown.Get())
    listeners_->dropdown = d->onValueChanged.AddListener([self](int) {
      if (GlobalOptions* o = self.Get()) o->LanguageChangedHandler();
    });
}

void GlobalOptions::OnEnable() {
  Localization& l = Localization::Instance();
  const engine::Ref<GlobalOptions> self(this);
  // The returned ids are kept because OnDisable needs them to remove exactly these listeners.
  listeners_->language =
      l.onLanguageChanged.AddListener([self](const std::string& o, const std::string& n) {
        if (GlobalOptions* g = self.Get()) g->OnLanguageChanged(o, n);
      });
  listeners_->active = l.onActiveChanged.AddListener([self](bool a) {
    if (GlobalOptions* g = self.Get()) g->OnActiveChanged(a);
  });
  listeners_->languages = l.onLanguagesChanged.AddListener([self] {
    if (GlobalOptions* g = self.Get()) g->OnLanguagesChanged();
  });
}

// Only the service's listeners are removed. Those on the controls stay, since Start does not run
// again when the panel is enabled once more.
void GlobalOptions::OnDisable() {
  Localization& l = Localization::Instance();
  l.onLanguageChanged.RemoveListener(listeners_->language);
  l.onActiveChanged.RemoveListener(listeners_->active);
  l.onLanguagesChanged.RemoveListener(listeners_->languages);
}

void GlobalOptions::BuildDropdown() {
  engine::Dropdown* d = languageDropdown.Get();
  if (!d) return;
  Localization& l = Localization::Instance();
  d->interactable = !l.followDevice();
  d->ClearOptions();
  d->AddOptions(l.availableLanguages());
  // Stays -1 when the current language is not in the list, so no option is selected;
  // LanguageChangedHandler ignores a negative value.
  int selected = -1;
  for (size_t i = 0; i < d->options.size(); ++i)
    if (d->options[i].text == l.currentLanguage()) selected = static_cast<int>(i);
  d->SetValueWithoutNotify(selected);
}

void GlobalOptions::ActiveChangedHandler() {
  if (engine::Toggle* t = activeToggle.Get()) Localization::Instance().SetActive(t->isOn());
}

void GlobalOptions::LanguageAutoChangedHandler() {
  engine::Toggle* t = languageAutoToggle.Get();
  if (!t) return;
  Localization::Instance().SetFollowDevice(t->isOn());
  // The list is locked while the device decides the language, the same rule BuildDropdown applies.
  if (engine::Dropdown* d = languageDropdown.Get()) d->interactable = !t->isOn();
}

void GlobalOptions::LanguageChangedHandler() {
  engine::Dropdown* d = languageDropdown.Get();
  // Covers the "nothing selected" value of -1 and an index past the end of the options.
  if (!d || d->value() < 0 || d->value() >= static_cast<int>(d->options.size())) return;
  const std::string& text = d->options[static_cast<size_t>(d->value())].text;
  engine::Log::Info("language changed : " + text);
  Localization::Instance().SetCurrentLanguage(text);
}

void GlobalOptions::OnActiveChanged(bool active) {
  if (engine::Toggle* t = activeToggle.Get()) t->SetIsOnWithoutNotify(active);
}

void GlobalOptions::OnLanguageChanged(const std::string&, const std::string& newLanguage) {
  engine::Dropdown* d = languageDropdown.Get();
  if (!d) return;
  // An option already selected is left alone, and a language missing from the list keeps the old
  // selection.
  for (size_t i = 0; i < d->options.size(); ++i)
    if (d->options[i].text == newLanguage && d->value() != static_cast<int>(i))
      d->SetValueWithoutNotify(static_cast<int>(i));
}

void GlobalOptions::OnLanguagesChanged() { BuildDropdown(); }
