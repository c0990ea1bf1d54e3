/*
 * Matches taps against several codes at once, each with its own progress index and timer. An index
 * of -1 means that no key has been read. Update reads this frame's tap first and ages the codes
 * second, so the frame of a tap already counts towards the pause after it.
 */
#include "core/DevCodeManager.h"

#include "engine/scene/Runtime.h"

namespace vorn {

void DevCodeManager::Awake() {
  // The engine's primary pointer already is the first touch or the left
  // button, so taps and clicks arrive alike.
  for (DevCodeData& code : devCodes)
    code.indexOfLastKeyRead = -1;
}

void DevCodeManager::OnValidate() {
  if (maxTimeInterval < 0) maxTimeInterval = 0;
}

DevCode::CodeKeys DevCodeManager::KeyAt(float pointerY, int screenHeight) {
  return pointerY >= static_cast<float>(screenHeight) / 2.0f ? DevCode::CodeKeys::Up
                                                             : DevCode::CodeKeys::Down;
}

void DevCodeManager::ReadKey(DevCode::CodeKeys key) {
  for (DevCodeData& code : devCodes) {
    if (!code.devCode || code.devCode->Keys().empty()) continue;
    const std::vector<DevCode::CodeKeys>& keys = code.devCode->Keys();
    // An index of -1 wraps to the largest size_t, and the added 1 brings it round to 0, the first
    // key.
    size_t next = static_cast<size_t>(code.indexOfLastKeyRead) + 1;
    if (next >= keys.size() || keys[next] != key) continue;
    code.indexOfLastKeyRead = static_cast<int>(next);
    code.timeSinceLastKeyRead = 0;
    if (next == keys.size() - 1) {
      code.onCodeRegistered.Invoke();
      code.indexOfLastKeyRead = -1;
    }
  }
}

void DevCodeManager::Update() {
  const engine::Input& input = GetRuntime().GetInput();
  if (input.PointerDown()) ReadKey(KeyAt(input.PointerPosition().y, input.ScreenHeight()));
  float dt = GetRuntime().GetTime().deltaTime;
  for (DevCodeData& code : devCodes) {
    if (code.indexOfLastKeyRead < 0) continue;
    code.timeSinceLastKeyRead += dt;
    // With 0.25 s frames and a limit of 0.5 s, progress is dropped on the third frame, the tap's
    // own included.
    if (code.timeSinceLastKeyRead > maxTimeInterval) {
      code.indexOfLastKeyRead = -1;
      code.timeSinceLastKeyRead = 0;
    }
  }
}

}  // namespace vorn
