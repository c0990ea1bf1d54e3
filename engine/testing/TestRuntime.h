#pragma once
// A runtime for tests: simulated clock, a fixed frame time, scenes built in
// code, pointer input injected, log lines captured.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/scene/Runtime.h"

namespace engine::testing {

class TestRuntime {
 public:
  explicit TestRuntime(float frameTime = 1.0f / 60.0f);
  ~TestRuntime();

  Runtime& rt() { return *runtime_; }
  Runtime* operator->() { return runtime_.get(); }

  void Frame() { runtime_->Step(frameTime_); }
  void Frames(int n) { runtime_->StepFrames(n, frameTime_); }
  void SetFrameTime(float t) { frameTime_ = t; }
  float FrameTime() const { return frameTime_; }
  // Runs frames until `done` holds or `maxFrames` have run; true if it held.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 10000);

  // Scenes built in code, in build-list order.
  void SetScenes(std::vector<std::function<void(Object& sceneRoot)>> builders);

  // Pointer input, applied at the start of the next frame.
  void Press(Vec2 position) { runtime_->GetInput().SetPointer(true, position); }
  void Release() {
    Input& in = runtime_->GetInput();
    in.SetPointer(false, in.PointerPosition());
  }
  void Tap(Vec2 position) { runtime_->GetInput().Tap(position); }

 private:
  std::unique_ptr<Runtime> runtime_;
  float frameTime_;
};

// Records the callbacks a test component receives, as "Name.Callback" lines.
struct CallLog {
  std::vector<std::string> lines;
  void Add(std::string line) { lines.push_back(std::move(line)); }
  void Clear() { lines.clear(); }
};

}  // namespace engine::testing
