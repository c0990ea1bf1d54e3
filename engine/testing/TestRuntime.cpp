/*
 * Drives a runtime on the simulated clock, one fixed-length frame at a time, with scenes that come
 * from builder functions.
 */
#include "engine/testing/TestRuntime.h"

namespace engine::testing {

TestRuntime::TestRuntime(float frameTime)
    : runtime_(std::make_unique<Runtime>()), frameTime_(frameTime) {
  runtime_->GetTime().simulatedClock = true;
  Log::SetEchoLevel(LogLevel::Warning);
  Log::Clear();
}

TestRuntime::~TestRuntime() = default;

bool TestRuntime::RunUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Frame();
  }
  // The last frame may have met the condition, so it is asked once more; with maxFrames at 0 this
  // is the one check made.
  return done();
}

void TestRuntime::SetScenes(std::vector<std::function<void(Object& sceneRoot)>> builders) {
  std::vector<SceneEntry> list;
  list.reserve(builders.size());
  int index = 0;
  for (auto& b : builders) {
    // The builder moves into the entry because the scene is built later, after this call has
    // returned.
    list.push_back({"Scene" + std::to_string(index++), [b = std::move(b)](Runtime&) {
                      std::vector<std::unique_ptr<Object>> roots;
                      auto root = Object::Create("SceneRoot");
                      b(*root);
                      roots.push_back(std::move(root));
                      return roots;
                    }});
  }
  runtime_->SetBuildList(std::move(list));
}

}  // namespace engine::testing
