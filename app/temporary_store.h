#pragma once
// The throw-away preference store of a race run without --data-dir: a fresh
// folder "racer-race-XXXXXX" in the system's temporary directory, removed
// with everything in it when this object goes (every return path of the
// race command) and also when the process is stopped by SIGINT, SIGTERM or
// SIGHUP. One at a time per process.
#include <filesystem>
#include <string>

class TemporaryStore {
 public:
  TemporaryStore() = default;
  ~TemporaryStore();
  TemporaryStore(const TemporaryStore&) = delete;
  TemporaryStore& operator=(const TemporaryStore&) = delete;

  // Makes the folder; false with `error` set when it cannot.
  bool Create(std::string& error);
  // The folder; empty before Create.
  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
};
