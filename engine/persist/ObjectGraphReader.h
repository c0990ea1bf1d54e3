#pragma once
// Reads streams of the binary object-graph format. Every length, count, id
// and record type is checked against the bytes left and the limits below, so
// a corrupt or hostile save yields an error value: never a crash, a hang or
// an allocation out of proportion to the limits.

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/persist/ObjectGraph.h"
#include "engine/persist/Result.h"

namespace engine {

struct ObjectGraphLimits {
  size_t maxStringLength = size_t{1} << 16;
  size_t maxArrayLength = size_t{1} << 20;
  size_t maxMembers = 1024;
  size_t maxRecords = size_t{1} << 20;
  size_t maxDepth = 32;  // records nested inside member values
  // Memory the decoded graph may take, roughly (strings, elements, members).
  size_t maxDecodedBytes = size_t{64} << 20;
};

class ObjectGraphReader {
 public:
  static Result<ObjectGraph> Read(std::span<const uint8_t> bytes,
                                  const ObjectGraphLimits& limits = {});
  // The root object, which must be a class record.
  static Result<ClassRecord> ReadRoot(std::span<const uint8_t> bytes,
                                      const ObjectGraphLimits& limits = {});
};

}  // namespace engine
