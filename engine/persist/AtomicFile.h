#pragma once
// Whole-file writes that a crash cannot tear: the bytes go to a temporary file
// beside the target, reach the disk, then replace the target in one rename.
// After a crash the target holds the old bytes or the new ones, never a mix.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "engine/persist/Result.h"

namespace engine {

class AtomicFile {
 public:
  static constexpr size_t kDefaultMaxRead = size_t{64} << 20;

  // Errors carry errno in ErrorCode(). Nothing is logged: the caller knows
  // what the file is and says so.
  static Result<void> WriteAtomically(const std::filesystem::path& path,
                                      std::span<const uint8_t> bytes);
  // A missing file is an error with ErrorCode() == ENOENT. Files larger than
  // maxBytes are refused rather than read into memory.
  // Anything but a regular file (a FIFO, a device, a folder) is refused
  // without blocking, with ErrorCode() == EISDIR.
  static Result<std::vector<uint8_t>> ReadFile(const std::filesystem::path& path,
                                               size_t maxBytes = kDefaultMaxRead);
  // Removes the temporary files that writers killed mid-write left in
  // `folder` (only ours, by their name pattern); returns how many. Run it
  // before anything in the folder is written.
  static int SweepTemporaries(const std::filesystem::path& folder);

  // How writes reach the disk: ::fsync unless replaced (a benchmark that
  // plays against a slow disk puts a slower one here). Null restores fsync.
  using SyncFunction = int (*)(int fd);
  static void SetSyncFunction(SyncFunction sync);
};

}  // namespace engine
