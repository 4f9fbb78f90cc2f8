/*
 * Makes a fresh temporary folder and sees that it is removed, on the normal path as well as on a
 * stopping signal. Create makes the folder and has Watch copy its path into static buffers before
 * installing the handler; the destructor deletes the folder, then Unwatch puts the earlier
 * handlers back.
 */
#include "app/temporary_store.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/prefs/player_prefs.h"

namespace {

// What the signal handler removes: fixed buffers, so the handler calls
// nothing but unlink, rmdir and _exit (all safe in a handler).
char gFolder[4096];
const char* const kFiles[] = {"prefs.db", "prefs.db-wal", "prefs.db-shm", "prefs.db-journal"};
// The extra 32 bytes hold the slash and the longest name: 4095 + 1 + 16 for "prefs.db-journal" + 1
// terminator = 4113 of 4128.
char gFiles[4][4096 + 32];
struct sigaction gPrevious[3];
const int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Exits with 128 plus the signal number, as shells report it: SIGINT (2) gives 130.
void RemoveOnSignal(int signal) {
  for (const char* file : gFiles)
    if (file[0]) ::unlink(file);
  // rmdir takes only an empty folder, so the files have to go first.
  if (gFolder[0]) ::rmdir(gFolder);
  ::_exit(128 + signal);
}

void Watch(const std::filesystem::path& folder) {
  const std::string dir = folder.string();
  if (dir.size() >= sizeof gFolder) return;
  std::strcpy(gFolder, dir.c_str());
  for (size_t i = 0; i < 4; ++i) {
    const std::string path = dir + "/" + kFiles[i];
    std::strcpy(gFiles[i], path.c_str());
  }
  struct sigaction action {};
  action.sa_handler = RemoveOnSignal;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &action, &gPrevious[i]);
}

void Unwatch() {
  for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &gPrevious[i], nullptr);
  gFolder[0] = '\0';
  for (char* file : gFiles) file[0] = '\0';
}

}  // namespace

bool TemporaryStore::Create(std::string& error) {
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) {
    error = "no temporary directory: " + ec.message();
    return false;
  }
  // mkdtemp overwrites the six X's in place, so afterwards this string is the real path.
  std::string pattern = (base / "racer-race-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    error = "cannot make a temporary folder in " + base.string() + ": " + std::strerror(errno);
    return false;
  }
  folder_ = pattern;
  Watch(folder_);
  return true;
}

TemporaryStore::~TemporaryStore() {
  if (folder_.empty()) return;
  // The store's file is closed before its folder goes.
  engine::PlayerPrefs::UseMemory();
  std::error_code ec;
  std::filesystem::remove_all(folder_, ec);
  Unwatch();
}
