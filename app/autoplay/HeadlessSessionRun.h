#pragma once
// For tests: the bot plays the loaded scene headless, at fixed 60 frames a
// second, until its session ends; what the session printed comes back as text.

#include <cstdio>
#include <string>

#include "app/autoplay/AutoplaySession.h"
#include "engine/app/App.h"
#include "engine/scene/Runtime.h"

namespace vorn {

struct HeadlessSessionRun {
  int exitCode = 1;
  std::string lines;
};

inline HeadlessSessionRun PlayOneLevelHeadless(engine::Runtime& rt, bool pauseOnce = false) {
  HeadlessSessionRun run;
  std::FILE* out = std::tmpfile();  // NOLINT(cppcoreguidelines-owning-memory): closed below
  if (!out) {
    run.lines = "no temporary file for the session's lines";
    return run;
  }
  AutoplaySession session(1, out);
  session.SetPauseOnce(pauseOnce);
  engine::AppConfig config;
  config.headless = true;
  config.headlessDefaultFrames = -1;
  config.fixedFrameTime = 1.0f / 60.0f;
  config.beforeFrame = [&session](engine::Runtime& frameRt) { session.BeforeFrame(frameRt); };
  engine::App::Run(rt, config);
  session.Finish(rt);

  std::rewind(out);
  for (int c = std::fgetc(out); c != EOF; c = std::fgetc(out))
    run.lines += static_cast<char>(c);
  std::fclose(out);  // NOLINT(cppcoreguidelines-owning-memory)
  run.exitCode = session.ExitCode();
  return run;
}

}  // namespace vorn
