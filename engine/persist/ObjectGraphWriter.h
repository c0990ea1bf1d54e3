#pragma once
// Writes one class record as a stream of the binary object-graph format:
// header, library, the class with its member types and values, the arrays
// its members reference, end of message. Conforming readers parse it.

#include <cstdint>
#include <vector>

#include "engine/persist/ObjectGraph.h"
#include "engine/persist/Result.h"

namespace engine {

class ObjectGraphWriter {
 public:
  // Fails for members that reference other objects (ObjectRef): a single
  // record has nothing to point at.
  static Result<std::vector<uint8_t>> Write(const ClassRecord& root);
};

}  // namespace engine
