#pragma once
// The application's identity, opening web pages, and the quit request.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Application {
 public:
  // The build's version text ("0.1.0"), from the build system.
  static std::string_view version();
  static std::string_view identifier();   // "org.racer.game"
  static std::string_view productName();  // "racer"

  // Opens url in the system's browser when CheckOpenableUrl (url_policy.h)
  // allows it; anything else is refused with a warning and false. Opening
  // goes through the opener (see SetUrlOpener); true when it started.
  static bool OpenURL(std::string_view url);

  // Receives an allowed URL and opens it; returns whether that started.
  using UrlOpener = std::function<bool(const std::string& url)>;
  // Replaces the opener (tests record URLs instead of starting a browser).
  // An empty function restores the system opener: "xdg-open <url>" started
  // with an argument vector, or, in headless runs (RACER_HEADLESS=1), only a
  // log line.
  static void SetUrlOpener(UrlOpener opener);
  static bool OpenWithSystemOpener(const std::string& url);

  // Asks the frame loop to stop after the current frame.
  static void Quit();
  static bool quitRequested();
  static void ClearQuitRequest();
};

}  // namespace engine
