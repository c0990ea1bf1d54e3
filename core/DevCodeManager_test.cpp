#include "core/DevCodeManager.h"

#include <gtest/gtest.h>

#include "engine/testing/TestRuntime.h"

namespace vorn {
namespace {

using Key = DevCode::CodeKeys;

struct Counter {
  int hits = 0;
  void Hit() { ++hits; }
};

class DevCodeTest : public ::testing::Test {
 protected:
  DevCodeManager& Make(float maxTimeInterval, std::vector<std::vector<Key>> codes) {
    auto& m = t->CreateObject("Dev").AddComponent<DevCodeManager>();
    m.maxTimeInterval = maxTimeInterval;
    counters.resize(codes.size());
    for (size_t i = 0; i < codes.size(); ++i) {
      DevCodeManager::DevCodeData data;
      data.devCode = std::make_shared<DevCode>();
      data.devCode->keys = codes[i];
      data.indexOfLastKeyRead = 5;  // reset on creation
      m.devCodes.push_back(std::move(data));
    }
    for (size_t i = 0; i < codes.size(); ++i) {
      m.devCodes[i].onCodeRegistered.AddListener({&counters[i], &Counter::Hit});
    }
    m.Awake();
    return m;
  }
  void Tap(Key k) {
    t.Tap({10, k == Key::Up ? 900.0f : 100.0f});
    t.Frames(2);  // the down frame, then the up frame
  }

  engine::testing::TestRuntime t{0.1f};
  std::vector<Counter> counters;
};

TEST_F(DevCodeTest, CompleteSequenceRaisesOnceAndStartsOverWrongTapsAreIgnored) {
  DevCodeManager& m = Make(1.0f, {{Key::Up, Key::Down, Key::Up}});
  EXPECT_EQ(m.devCodes[0].indexOfLastKeyRead, -1);
  for (Key k : {Key::Up, Key::Down, Key::Up})
    Tap(k);
  EXPECT_EQ(counters[0].hits, 1);
  EXPECT_EQ(m.devCodes[0].indexOfLastKeyRead, -1);
  // A wrong tap between the second and third keys neither advances nor resets.
  for (Key k : {Key::Up, Key::Down, Key::Down, Key::Up})
    Tap(k);
  EXPECT_EQ(counters[0].hits, 2);
}

TEST_F(DevCodeTest, PauseLongerThanTheIntervalStartsOver) {
  DevCodeManager& m = Make(0.5f, {{Key::Up, Key::Down}, {Key::Down}});
  Tap(Key::Up);
  t.Frames(4);  // 0.4 s after the tap's two frames: over 0.5 s
  EXPECT_EQ(m.devCodes[0].indexOfLastKeyRead, -1);
  Tap(Key::Down);  // late: counts only as a first key, which it is not
  EXPECT_EQ(counters[0].hits, 0);
  EXPECT_EQ(counters[1].hits, 1);  // a one-key code completes on every tap in its half
  Tap(Key::Down);
  EXPECT_EQ(counters[1].hits, 2);
}

TEST_F(DevCodeTest, ZeroIntervalLetsOnlyOneKeyCodesComplete) {
  DevCodeManager& m = Make(-1.0f, {{Key::Up, Key::Up}, {Key::Up}});
  m.OnValidate();
  EXPECT_EQ(m.maxTimeInterval, 0.0f);
  for (int i = 0; i < 4; ++i)
    Tap(Key::Up);
  EXPECT_EQ(counters[0].hits, 0);
  EXPECT_EQ(counters[1].hits, 4);
}

TEST(DevCodeKeyTest, HalfTheScreenHeightIsTheExactHalfAndTheMiddleLineIsUp) {
  struct Case {
    float y;
    int height;
    Key key;
  };
  for (Case c : {Case{480, 960, Key::Up}, Case{479.9f, 960, Key::Down}, Case{480, 961, Key::Down},
                 Case{480.5f, 961, Key::Up}, Case{481, 961, Key::Up}, Case{0, 960, Key::Down}}) {
    EXPECT_EQ(DevCodeManager::KeyAt(c.y, c.height), c.key) << c.y << " of " << c.height;
  }
}

TEST(DevCodeAssetTest, EmptyCodeGetsOneUpKey) {
  DevCode code;
  code.OnValidate();
  EXPECT_EQ(code.Keys(), std::vector<Key>{Key::Up});
}

}  // namespace
}  // namespace vorn
