#pragma once
// Which voice a new sound gets. There are only a few voices (a phone mixes
// a few dozen at most), so a burst must give way by priority: a free voice
// first; else the lowest-priority voice at or below the new sound's
// priority, the oldest among equals. A sound that outranks nothing playing
// is dropped, so fifty chunks never cut the level-won jingle.
// Pure bookkeeping: the audio system tells it which voices are still
// sounding.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

class VoicePool {
 public:
  explicit VoicePool(size_t voices) : voices_(voices) {}

  size_t Size() const { return voices_.size(); }
  // `sounding(i)` says whether voice i still plays.
  template <class Sounding>
  std::optional<size_t> Claim(int priority, Sounding&& sounding) {
    std::optional<size_t> victim;
    for (size_t i = 0; i < voices_.size(); ++i) {
      if (!sounding(i)) return Take(i, priority);
      const Voice& v = voices_[i];
      if (v.priority > priority) continue;
      if (!victim || Before(v, voices_[*victim])) victim = i;
    }
    if (!victim) return std::nullopt;
    return Take(*victim, priority);
  }
  int PriorityOf(size_t voice) const { return voices_[voice].priority; }

 private:
  struct Voice {
    int priority = 0;
    uint64_t started = 0;
  };
  // The better victim: lower priority, then older.
  static bool Before(const Voice& a, const Voice& b) {
    return a.priority != b.priority ? a.priority < b.priority : a.started < b.started;
  }
  size_t Take(size_t i, int priority) {
    voices_[i] = {priority, ++clock_};
    return i;
  }

  std::vector<Voice> voices_;
  uint64_t clock_ = 0;
};

}  // namespace engine
