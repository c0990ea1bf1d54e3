#pragma once
// Whole-file writes that a crash cannot tear: the bytes go to a temporary file
// beside the target, reach the disk, then replace the target in one rename.
// After a crash the target holds the old bytes or the new ones, never a mix.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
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
  static Result<std::vector<uint8_t>> ReadFile(const std::filesystem::path& path,
                                               size_t maxBytes = kDefaultMaxRead);
};

}  // namespace engine
