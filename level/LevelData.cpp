/*
 * Corrects a level's authored sequences and logs what the generator could not use. OnValidate runs
 * three steps whose order matters: the segment total is checked on the raw numbers, then each
 * sequence is corrected, then the corrected elements are inspected. The reports only log; they
 * remove nothing from the level.
 */
#include "level/LevelData.h"

#include <algorithm>
#include <string>

#include "engine/log/Log.h"
#include "level/LevelSegment.h"
#include "level/StartSegment.h"

namespace vorn {

void LevelData::Sequence::Validate() {
  // A count of 0 becomes 1 and one of 1000 becomes 256. The cap is per sequence, so several
  // sequences together can still exceed the level's limit.
  numberOfSegments = std::clamp(numberOfSegments, 1, kMaxSegments);
  // The added element has no template, so in a fixed sequence ReportBrokenContent logs it; in a
  // random one its weight of 0 keeps it silent.
  if (levelSegments.empty()) levelSegments.emplace_back();
  for (SequenceElementData& element : levelSegments) {
    if (element.levelSegment) element.SetRandom(random);
  }
}

long long LevelData::PlannedSegments() const {
  long long total = 0;
  for (const Sequence& sequence : sequences) {
    // A random sequence of 40 draws and a fixed one of 200 elements give 240. Draw counts below 1
    // count as 1, the value Validate raises them to.
    total += sequence.random ? std::max(sequence.numberOfSegments, 1)
                             : static_cast<long long>(sequence.levelSegments.size());
  }
  return total;
}

void LevelData::OnValidate() {
  // Before validation caps the draws: the check must see what was authored.
  ReportTooManySegments();
  for (Sequence& sequence : sequences)
    sequence.Validate();
  ReportBrokenContent();
}

std::string LevelData::Where() const {
  return File().empty() ? std::string(kTypeName) : File();
}

void LevelData::ReportTooManySegments() const {
  const long long planned = PlannedSegments();
  if (planned <= kMaxSegments) return;
  engine::Log::Error(Where() + ": /fields/sequences: the level places " + std::to_string(planned) +
                     " segments; a level holds at most " + std::to_string(kMaxSegments));
}

void LevelData::ReportBrokenContent() const {
  bool hasStart = false;
  for (size_t s = 0; s < sequences.size(); ++s) {
    const Sequence& sequence = sequences[s];
    for (size_t e = 0; e < sequence.levelSegments.size(); ++e) {
      const SequenceElementData& element = sequence.levelSegments[e];
      const std::string field = Where() + ": /fields/sequences/" + std::to_string(s) +
                                "/levelSegments/" + std::to_string(e) + "/levelSegment: ";
      const engine::Object* root = element.levelSegment.Get();
      if (!root) {
        // An empty element that can never be drawn does no harm.
        if (!sequence.random || element.percentageChance > 0)
          engine::Log::Error(field + "the element has no segment template");
        continue;
      }
      const vorn::LevelSegment* segment = root->GetComponent<vorn::LevelSegment>();
      if (!segment) {
        engine::Log::Error(field + "the template root '" + root->Name() + "' has no LevelSegment");
        continue;
      }
      // Entrance and exit are tested separately, so a segment lacking both gets two lines.
      if (!segment->Entrance())
        engine::Log::Error(field + "the segment '" + root->Name() + "' has no entrance");
      if (!segment->Exit())
        engine::Log::Error(field + "the segment '" + root->Name() + "' has no exit");
      // Reached only by roots with a LevelSegment, so a StartSegment on any other root does not
      // satisfy the level.
      hasStart = hasStart || root->GetComponent<StartSegment>() != nullptr;
    }
  }
  if (!hasStart)
    engine::Log::Error(Where() +
                       ": /fields/sequences: no segment of the level carries a StartSegment");
}

}  // namespace vorn
