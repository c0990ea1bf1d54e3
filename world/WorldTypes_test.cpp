#include "world/WorldTypes.h"

#include <gtest/gtest.h>

#include "engine/content/Reflection.h"
#include "world/TransformTweener.h"
#include "world/Translator.h"

namespace vorn {
namespace {

TEST(WorldTypes, RegistersEveryHelperWithItsAuthoredFields) {
  engine::TypeRegistry reg;
  RegisterWorldTypes(reg);
  for (const char* name : {"TransformTweener",
                           "Translator",
                           "Rotator",
                           "TransformLock",
                           "RandomTransform",
                           "SelectRandomChild",
                           "RandomDestroy",
                           "DestroyIfNotOnAspectRatio",
                           "ObjectSpawner",
                           "TransformTweener.TransformData",
                           "RandomTransform.TransformData",
                           "RandomAnimatorController",
                           "ApplyImpulseWhenEnabled",
                           "RuntimeColliderDisabler",
                           "DestroyAllChildColliders",
                           "ParticleEffectController",
                           "TetherController",
                           "TetherController.TetherSettings",
                           "Tuggable",
                           "TetherManager"}) {
    EXPECT_NE(reg.FindByName(name), nullptr) << name;
  }
  const engine::TypeInfo* tweener = reg.FindByName("TransformTweener");
  ASSERT_NE(tweener, nullptr);
  EXPECT_NE(reg.FindField(*tweener, "tweenCurve").field, nullptr);
  EXPECT_NE(reg.FindField(*reg.FindByName("Translator"), "endPosition").field, nullptr);
  const engine::EnumInfo* playback = reg.FindEnum(typeid(TransformTweener::TweenPlaybackType));
  ASSERT_NE(playback, nullptr);
  EXPECT_EQ(playback->values.at(2).first, "PingPong");
  EXPECT_NE(reg.FindEnum(typeid(Translator::TranslationParamType)), nullptr);
  EXPECT_NE(reg.FindField(*reg.FindByName("ApplyImpulseWhenEnabled"), "impulse").field, nullptr);
  EXPECT_NE(reg.FindField(*reg.FindByName("RandomAnimatorController"), "controllerVariants").field,
            nullptr);
}

}  // namespace
}  // namespace vorn
