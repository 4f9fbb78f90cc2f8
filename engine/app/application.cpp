/*
 * Answers who the application is, opens web pages and holds the quit flag. A URL passes the policy
 * check first, then goes to the installed opener or, without one, to the system's. The opener and
 * the quit flag are shared by the whole process.
 */
#include "engine/app/application.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "engine/app/process_spawner.h"
#include "engine/app/url_policy.h"
#include "engine/core/engine_context.h"
#include "engine/core/log.h"

#ifndef RACER_VERSION
#error "RACER_VERSION must be defined by the build"
#endif

namespace engine {
namespace {

std::atomic<bool> gQuitRequested{false};

Application::UrlOpener& Opener() {
  static Application::UrlOpener opener;
  return opener;
}

// Unset, empty and "0" mean a normal run. Other text switches headless on, even "false".
bool Headless() {
  const char* value = std::getenv("RACER_HEADLESS");
  return value != nullptr && std::strcmp(value, "") != 0 && std::strcmp(value, "0") != 0;
}

}  // namespace

std::string_view Application::version() { return RACER_VERSION; }
std::string_view Application::identifier() { return "org.racer.game"; }
std::string_view Application::productName() { return "racer"; }

bool Application::OpenURL(std::string_view url) {
  const UrlCheck check = CheckOpenableUrl(url);
  if (!check.allowed) {
    Log::Warning("Refusing to open URL \"" + PrintableForLog(url) + "\": " + check.reason);
    return false;
  }
  const std::string text(url);
  Log::Info("Opening URL " + text);
  const UrlOpener& opener = Opener();
  return opener ? opener(text) : OpenWithSystemOpener(text);
}

bool Application::OpenWithSystemOpener(const std::string& url) {
  if (Headless()) {
    Log::Info("Headless run: not starting a browser for " + url);
    // Reports success although nothing was started, so callers behave as in a normal run.
    return true;
  }
  std::string error;
  if (!SpawnDetached({"xdg-open", url}, error)) {
    Log::Warning("Could not start xdg-open for " + url + ": " + error);
    return false;
  }
  return true;
}

void Application::SetUrlOpener(UrlOpener opener) { Opener() = std::move(opener); }

void Application::Quit() {
  gQuitRequested = true;
  // A context that starts or ends forgets the request.
  static const bool registered = [] {
    // The static initialiser runs once, on the first Quit, however often Quit is called. Before
    // that there is no request to forget.
    EngineContext::RegisterService(&gQuitRequested, [] { gQuitRequested = false; });
    return true;
  }();
  (void)registered;
}
bool Application::quitRequested() { return gQuitRequested; }
void Application::ClearQuitRequest() { gQuitRequested = false; }

}  // namespace engine
