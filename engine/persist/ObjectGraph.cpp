/*
 * Scans members in order: the first of duplicate names wins, an unknown name gives null.
 */
#include "engine/persist/ObjectGraph.h"

namespace engine {

const Value* ClassRecord::Find(std::string_view name) const {
  for (const Member& member : members) {
    if (member.name == name) return &member.value;
  }
  return nullptr;
}

}  // namespace engine
