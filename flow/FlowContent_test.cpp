// The shipped core content: the settings asset, the accessor template, the
// dev code and the preload and game scenes, loaded through the content
// loader and played from preload to play.

#include <gtest/gtest.h>

#include "core/AssetAccessor.h"
#include "core/DevCodeManager.h"
#include "core/GameEvents.h"
#include "core/SaveDataManager.h"
#include "core/TestWorld.h"
#include "engine/analytics/Analytics.h"
#include "engine/analytics/RecordingSink.h"
#include "engine/content/BuildList.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/ContentProvider.h"
#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "engine/testing/SourceTree.h"
#include "flow/GameLostState.h"
#include "flow/GameState.h"
#include "flow/GameWonState.h"
#include "flow/LevelManager.h"
#include "flow/MainMenuState.h"
#include "level/LevelGenerator.h"
#include "testing/ShippedContent.h"
#include "ui/UIManager.h"

namespace vorn {
namespace {

struct CoreContentTest : ::testing::Test, testing::TestWorld {
  CoreContentTest() {
    engine::Analytics::Of(t.rt()).SetSink(analytics);
    testing::InstallShippedContent(t.rt());
  }
  std::shared_ptr<engine::RecordingSink> analytics = std::make_shared<engine::RecordingSink>();
};

TEST_F(CoreContentTest, FindingTheSettingsReadsEachContentFileAtMostOnce) {
  // The settings pull in the levels and what they place; the checks of those
  // ask for the settings while they load, which must not start another search.
  ASSERT_NE(AssetAccessor::Settings(), nullptr);
  auto* provider = dynamic_cast<engine::ContentProvider*>(t->GetResources().Provider());
  ASSERT_NE(provider, nullptr);
  EXPECT_LE(provider->FilesRead(),
            static_cast<int>(engine::ListContentFiles(engine::testing::ContentRoot()).size()));
  EXPECT_TRUE(engine::Log::Errors().empty());
}

TEST_F(CoreContentTest, SettingsAreCompleteAndValid) {
  GameSettings* s = AssetAccessor::Settings();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(engine::Log::Errors().empty());
  EXPECT_GT(s->Levels().CycleLength(), 0);
  for (const auto& level : s->Levels().FixedLevels()) {
    EXPECT_NE(level.LevelData(), nullptr);
    EXPECT_NE(level.WaterMaterial(), nullptr);
  }
  for (const engine::Curve* curve :
       {&s->PrinterHeadPositionCurve(), &s->LandChunkYPositionCurve(), &s->LandChunkScaleCurve(),
        &s->ResourceYPositionCurve(), &s->ResourceScaleCurve()}) {
    ASSERT_FALSE(curve->Empty());
    EXPECT_EQ(curve->Keys().front().time, 0.0f);
    EXPECT_EQ(curve->Keys().back().time, 1.0f);
  }
  EXPECT_GT(s->StartingNumberOfBlocksInBackpack(), 0);
  EXPECT_GT(s->PickupRadius(), 0);
  EXPECT_GT(s->MinimumLoadingScreenTime(), 0);
  EXPECT_FALSE(s->OnDrown().empty());
  EXPECT_FALSE(s->OnSuffocate().empty());
  EXPECT_FALSE(s->LevelOverrideEnabled());
  EXPECT_EQ(s->GetPlayerLevelForXP(0), 1);
}

TEST_F(CoreContentTest, PreloadLeadsToTheGameSceneWithEachSceneSingleOnceAndPlayBegins) {
  t->LoadSceneNow(0);
  t.Frame();
  ASSERT_EQ(t->ActiveSceneIndex(), 1);
  EXPECT_NE(GameEvents::SceneInstance(), nullptr);
  EXPECT_NE(SaveDataManager::SceneInstance(), nullptr);
  EXPECT_NE(GameState::SceneInstance(), nullptr);
  EXPECT_NE(GameLostState::SceneInstance(), nullptr);
  EXPECT_NE(GameWonState::SceneInstance(), nullptr);
  EXPECT_NE(LevelGenerator::SceneInstance(), nullptr);
  EXPECT_EQ(t->FindObjectsOfType<LevelManager>().size(), 1u);
  MainMenuState* menu = MainMenuState::SceneInstance();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(t.RunUntil([&] { return menu->Enabled(); }, 600));
  EXPECT_EQ(analytics->Names(), std::vector<std::string>{"Level:started:1"});

  // The screens report the main menu; a touch reaches play once the game
  // screen is in place (the camera report comes from the camera manager).
  menu->uiManager->onTransitionComplete.Invoke(UIManager::ScreenType::MainMenu);
  t.Press({270, 200});
  t.Frame();
  t.Release();
  EXPECT_TRUE(menu->firstTouchReceived);
  menu->OnUITransitionComplete(UIManager::ScreenType::Game);
  menu->cameraTransitionToGameScreenComplete = true;
  t.Frame();
  EXPECT_TRUE(GameState::SceneInstance()->Enabled());
  EXPECT_TRUE(engine::Log::Errors().empty());
}

TEST_F(CoreContentTest, ShippedDevCodeWipesTheSaveData) {
  t->LoadSceneNow(0);
  t.Frame();
  SaveDataManager* save = SaveDataManager::SceneInstance();
  save->SetCurrentMoney(40);
  save->SetCurrentLevel(3);
  auto* dev = t->FindObjectOfType<DevCodeManager>();
  ASSERT_NE(dev, nullptr);
  ASSERT_EQ(dev->devCodes.size(), 1u);
  for (DevCode::CodeKeys key : dev->devCodes[0].devCode->Keys()) {
    t.Tap({100, key == DevCode::CodeKeys::Up ? 900.0f : 50.0f});
    t.Frames(2);
  }
  EXPECT_EQ(save->CurrentMoney(), 0);
  EXPECT_EQ(save->CurrentLevel(), 3);
}

}  // namespace
}  // namespace vorn
