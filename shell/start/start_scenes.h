#pragma once
// The two scenes before the menu:
//   "Consent"       the consent dialog ("Consent Dialog" with "Yes Button",
//                   "No Button", "Privacy Policy Button", "Terms Button")
//   "SplashScreen"  the title, "Version Text", and the first-run language
//                   screen "Language Select Screen" (one "<Language> Button"
//                   per offered language)
// Both on a 1280 × 720 reference canvas. The game starts at "Consent".
inline constexpr const char* kConsentSceneName = "Consent";
inline constexpr const char* kSplashSceneName = "SplashScreen";

// Registers both scenes (and the screen fader on first load).
void RegisterStartScenes();
