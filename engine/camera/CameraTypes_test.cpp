/*
 * Loads one template from text through the registry and loader, then checks that authored values,
 * defaults, validation and blend rules all reach the components.
 */
#include "engine/camera/CameraTypes.h"

#include <gtest/gtest.h>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Reflection.h"
#include "engine/log/Log.h"
#include "engine/render/Material.h"

namespace engine {
namespace {

TEST(CameraTypes, BrainAndVirtualCamerasLoadFromContent) {
  TypeRegistry reg;
  RegisterRenderTypes(reg);
  RegisterCameraTypes(reg);
  // Verify comes after both registrations because VirtualCamera has a Lens field, whose type the
  // render registration supplies.
  EXPECT_EQ(reg.Verify(), 0);

  Resources resources;
  ContentLoader loader(reg, resources, "content");
  // The rule names its cameras by the names of the child objects, "Wide" and "Close".
  auto root = loader.TemplateFromText("templates/rig.json", R"({"name": "Rig", "components": [
      {"type": "CameraBrain", "fields": {
          "defaultBlend": {"style": "Linear", "time": 0.5},
          "ignoreTimeScale": true,
          "customBlends": [{"fromCamera": "Wide", "toCamera": "Close",
                            "blend": {"style": "Cut"}}]}}],
    "children": [
      {"name": "Wide", "components": [{"type": "VirtualCamera", "fields": {
          "priority": 20, "lens": {"fieldOfView": 500}}}]},
      {"name": "Close", "components": [{"type": "VirtualCamera", "fields": {
          "lens": {"nearClipPlane": 1}}}]}
  ]})");
  // The checks below dereference the root, so a failed load has to stop the test here.
  ASSERT_TRUE(root);
  EXPECT_EQ(loader.ErrorCount(), 0);
  auto* brain = root->GetComponent<CameraBrain>();
  ASSERT_NE(brain, nullptr);
  EXPECT_EQ(brain->defaultBlend.style, CameraBlend::Style::Linear);
  EXPECT_EQ(brain->defaultBlend.time, 0.5f);
  EXPECT_TRUE(brain->ignoreTimeScale);
  ASSERT_EQ(brain->customBlends.size(), 1u);
  EXPECT_EQ(brain->customBlends[0].blend.time, CameraBlend{}.time) << "unset keys keep defaults";

  auto* wide = root->Child(0).GetComponent<VirtualCamera>();
  auto* close = root->Child(1).GetComponent<VirtualCamera>();
  EXPECT_EQ(wide->priority, 20);
  // 500 is above the upper limit of 179 and is clamped to it.
  EXPECT_EQ(wide->lens.fieldOfView, 179) << "OnValidate ran after the load";
  EXPECT_EQ(close->priority, VirtualCamera{}.priority);
  EXPECT_EQ(close->lens.nearClipPlane, 1);
  // Wide to Close matches the authored pair, which is a cut by its style even though its time kept
  // the default. The opposite direction matches no rule and gets the default blend.
  EXPECT_TRUE(brain->BlendBetween(wide, *close).IsCut());
  EXPECT_EQ(brain->BlendBetween(close, *wide).style, CameraBlend::Style::Linear);
}

}  // namespace
}  // namespace engine
