/*
 * Runs the bot frame by frame over a number of levels and prints what came of it. BeforeFrame
 * drives the rest: it lets the bot act, resets the level's clocks when the bot reports a level
 * start, and passes a win to OnWon and other endings to End. A win asks the bot for the next level
 * or, once enough are won, ends the run. End sets done_ and tells the runtime to quit, after which
 * BeforeFrame and Finish do nothing.
 */
#include "app/autoplay/AutoplaySession.h"

#include <algorithm>
#include <string>
#include <vector>

#include "character/Character.h"
#include "core/SaveDataManager.h"
#include "engine/app/ProcessMemory.h"
#include "engine/scene/Runtime.h"

namespace vorn {
namespace {

// The result is cut at 511 characters, so a very long cause loses its tail. The arguments go
// through C varargs, so strings have to be handed over as c_str().
std::string Format(const char* format, auto... args) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, format, args...);
  return buffer;
}

// Land ids as the log lines print them: space-separated, "none" for none.
std::string PlotIds(const std::vector<int32_t>& ids) {
  std::string text;
  for (int32_t id : ids)
    text += (text.empty() ? "" : " ") + std::to_string(id);
  return text.empty() ? "none" : text;
}

}  // namespace

void AutoplaySession::BeforeFrame(engine::Runtime& rt) {
  if (done_) return;
  const auto before = std::chrono::steady_clock::now();
  const AutoplayBot::Outcome outcome = bot_.Frame(rt, rt.GetInput());
  // Only the bot's own call is timed. The frame that starts a level is added here and then wiped
  // by OnLevelStart, so a level's cost begins with the frame after it.
  botTime_ += std::chrono::steady_clock::now() - before;
  ++botFrames_;
  if (bot_.TakeLevelStart()) OnLevelStart(rt);
  // Before the first level start there is no clock to judge by, so outcomes are ignored. inLevel_
  // stays true from then on, also between levels.
  if (!inLevel_) return;
  if (const auto pause = bot_.TakePauseResumed()) {
    std::fprintf(out_, "autoplay: level %d paused and resumed %.1f s into play (frame %lld)\n",
                 level_, pause->playSeconds, static_cast<long long>(pause->screenFrame));
  }
  switch (outcome) {
    case AutoplayBot::Outcome::Won:
      OnWon(rt);
      return;
    case AutoplayBot::Outcome::Lost:
      End(rt, Format("autoplay: level %d lost after %s: %s", level_, Elapsed(rt).c_str(),
                     bot_.Cause().c_str()));
      return;
    case AutoplayBot::Outcome::Stalled:
      End(rt, Format("autoplay: level %d stalled after %s: %s", level_, Elapsed(rt).c_str(),
                     bot_.Cause().c_str()));
      return;
    case AutoplayBot::Outcome::Playing:
      break;
  }
  if (rt.GetTime().time - startTime_ > kLevelCapSeconds) {
    End(rt, Format("autoplay: level %d not won within %.0f minutes of game time, last toward %s",
                   level_, kLevelCapSeconds / 60, bot_.Cause().c_str()));
  }
}

void AutoplaySession::OnLevelStart(const engine::Runtime& rt) {
  const SaveDataManager* save = rt.FindObjectOfType<SaveDataManager>();
  level_ = save ? save->CurrentLevel() : 0;
  inLevel_ = true;
  awaitingNext_ = false;
  startFrame_ = rt.GetTime().frameCount;
  startTime_ = rt.GetTime().time;
  botTime_ = {};
  botFrames_ = 0;
  std::fprintf(out_,
               "autoplay: level %d starts with %zu objects, %zu components, %.1f MB resident\n",
               level_, rt.ObjectCount(), rt.ComponentCount(),
               static_cast<double>(engine::ResidentMemoryBytes()) / (1024.0 * 1024.0));
  std::fflush(out_);
}

void AutoplaySession::OnWon(engine::Runtime& rt) {
  // The bot can report Won for many frames on the same won screen; without this check each would
  // count as another level. OnLevelStart clears the flag.
  if (awaitingNext_) return;  // the next-level control is being pressed
  ++won_;
  std::fprintf(out_, "autoplay: level %d won in %s\n", level_, Elapsed(rt).c_str());
  std::fprintf(out_, "autoplay: level %d plots paid: %s\n", level_,
               PlotIds(bot_.UnlockedPlots()).c_str());
  std::fprintf(out_, "autoplay: level %d idle for %.1f s\n", level_, bot_.IdleSeconds());
  // The max below keeps a level without a counted frame from dividing by zero. 6000 us over 120
  // frames print as 50.0 us per frame and 6 ms in all.
  const double botUs = std::chrono::duration<double, std::micro>(botTime_).count();
  std::fprintf(out_, "autoplay: level %d bot cost %.1f us per frame (%.0f ms in all)\n", level_,
               botUs / static_cast<double>(std::max<int64_t>(botFrames_, 1)), botUs / 1000.0);
  if (won_ < levels_) {
    awaitingNext_ = true;
    bot_.RequestNextLevel();
    std::fflush(out_);
    return;
  }
  const Character* character = rt.FindObjectOfType<Character>();
  const SaveDataManager* save = rt.FindObjectOfType<SaveDataManager>();
  const std::string plots = PlotIds(save ? save->UnlockedLand() : std::vector<int32_t>{});
  End(rt, Format("autoplay: ended with money %d, wood %d, rock %d; plots unlocked: %s",
                 character ? character->Money() : 0, character ? character->CurrentWoodAmount() : 0,
                 character ? character->CurrentRockAmount() : 0, plots.c_str()));
}

void AutoplaySession::End(engine::Runtime& rt, const std::string& line) {
  std::fprintf(out_, "%s\n", line.c_str());
  std::fflush(out_);
  done_ = true;
  rt.Quit();
}

void AutoplaySession::Finish(const engine::Runtime& rt) {
  if (done_) return;
  // If no level has started, level_ and the start marks are still 0, so the line names level 0 and
  // counts from zero.
  std::fprintf(out_, "autoplay: level %d unfinished when the run ended after %s, toward %s\n",
               level_, Elapsed(rt).c_str(), bot_.Cause().c_str());
  std::fflush(out_);
}

std::string AutoplaySession::Elapsed(const engine::Runtime& rt) const {
  const int64_t frames = rt.GetTime().frameCount - startFrame_;
  return Format("%.1f s (%lld frames)", rt.GetTime().time - startTime_,
                static_cast<long long>(frames));
}

}  // namespace vorn
