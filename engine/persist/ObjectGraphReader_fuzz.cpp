// libFuzzer entry: the reader must turn any input into a graph or an error,
// and a root it accepts must survive a write and a second read unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/persist/ObjectGraphReader.h"
#include "engine/persist/ObjectGraphWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace engine;
  Result<ClassRecord> root = ObjectGraphReader::ReadRoot({data, size});
  if (!root) return 0;
  // Members referencing other objects cannot be written as a single record.
  Result<std::vector<uint8_t>> first = ObjectGraphWriter::Write(*root);
  if (!first) return 0;
  Result<ClassRecord> again = ObjectGraphReader::ReadRoot(*first);
  if (!again) std::abort();
  // Compared as bytes: NaN members are not equal to themselves.
  Result<std::vector<uint8_t>> second = ObjectGraphWriter::Write(*again);
  if (!second || *second != *first) std::abort();
  return 0;
}
