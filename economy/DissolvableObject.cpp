#include "economy/DissolvableObject.h"

namespace vorn {

int DissolvableObject::RemoveChunkIfNeeded(Character&) {
  // Pieces come loose with the dissolve chunks (their own issue); until then
  // collecting detaches nothing and delivers nothing.
  return 0;
}

}  // namespace vorn
