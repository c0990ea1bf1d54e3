#pragma once
// The segment sequences one level is built from, placed in list order. A
// fixed sequence places each element once; a random one draws
// numberOfSegments elements by weight.
//
// OnValidate applies the authored rules (at least one draw per random
// sequence, no missing element list, each element's random flag mirrors its
// sequence) and then reports content the generator cannot use, one error line
// per broken rule naming the file and field: a fixed element without a
// segment template, a template root without a LevelSegment, a segment
// without its entrance or exit, and a level whose segments carry no
// StartSegment. The generator skips such elements at run time.

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Resources.h"

namespace vorn {

class LevelData : public engine::Asset {
 public:
  static constexpr std::string_view kTypeName = "LevelData";
  std::string_view AssetTypeName() const override { return kTypeName; }

  struct SequenceElementData {
    // The root of a segment template; it carries a LevelSegment.
    const engine::Ref<engine::Object>& LevelSegment() const { return levelSegment; }
    void SetLevelSegment(engine::Ref<engine::Object> segment) { levelSegment = std::move(segment); }
    float PercentageChance() const { return percentageChance; }
    void SetRandom(bool value) { random = value; }

    engine::Ref<engine::Object> levelSegment;
    // Weight in a random sequence; 0 or less is never drawn.
    float percentageChance = 0.0f;
    // Mirrors the owning sequence's flag for display; generation ignores it.
    bool random = false;
  };

  struct Sequence {
    bool Random() const { return random; }
    int NumberOfSegments() const { return numberOfSegments; }
    const std::vector<SequenceElementData>& LevelSegments() const { return levelSegments; }

    void Validate();

    bool random = false;
    // Draws of a random sequence; 1 to kMaxSegments. Fixed sequences ignore it.
    int numberOfSegments = 1;
    std::vector<SequenceElementData> levelSegments;
  };

  // The most segments one level places, over all its sequences. A straight
  // chain of that many 12-unit segments ends about 3,000 units out, where a
  // float still resolves a quarter of a millimetre (physics and the land ids'
  // rounding stay exact), and it builds within one loading screen on a phone.
  // The shipped levels place at most 10; the content check reports more than
  // this, and generation stops there.
  static constexpr int kMaxSegments = 256;

  const std::vector<Sequence>& Sequences() const { return sequences; }
  // Segments the sequences place (draws of random ones, elements of fixed
  // ones), counted in 64 bits so that no authored count overflows.
  long long PlannedSegments() const;

  void OnValidate() override;

  std::vector<Sequence> sequences;

 private:
  void ReportBrokenContent() const;
  void ReportTooManySegments() const;
  // The file name used in error lines ("content/levels/a.json", or the
  // asset's type when it was not loaded from a file).
  std::string Where() const;
};

}  // namespace vorn
