#pragma once
// Moving a damaged store file out of the way without losing it: the file is
// renamed to "<name>.corrupt-<n>" with the first n >= 1 that is free (never
// replacing an existing file), and its "-wal" and "-shm" companions follow it
// as "<name>.corrupt-<n>-wal" and "-shm". Nothing is ever deleted.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

struct MovedAside {
  std::filesystem::path path;  // where the file now is
};

// Returns the new path, or nullopt with the reason in error when the file
// could not be renamed (it is then left where it was).
std::optional<MovedAside> MoveStoreAside(const std::filesystem::path& file, std::string& error);

}  // namespace engine
