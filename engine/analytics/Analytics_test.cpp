/*
 * Checks where design events end up: in the default file, in a replacement sink, or nowhere when
 * the file cannot be opened. The first two tests go through the runtime's Analytics module, while
 * the last drives a JsonLinesSink directly.
 */
#include "engine/analytics/Analytics.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/analytics/JsonLinesSink.h"
#include "engine/analytics/RecordingSink.h"
#include "engine/persist/Persistence.h"
#include "engine/persist/TempFolder.h"
#include "engine/testing/TestRuntime.h"

namespace engine {
namespace {

TEST(AnalyticsTest, DefaultSinkAppendsOneJsonLinePerEventInTheDataFolder) {
  TempFolder folder;
  testing::TestRuntime t;
  // Must precede the first recorded event, because the default sink takes its path from
  // Persistence when first needed and is then kept.
  t->AddModule<Persistence>(folder.Path());
  Analytics& analytics = Analytics::Of(t.rt());
  analytics.RecordDesignEvent("Level:started:3", 0);
  // Sixty frames move the simulated clock on by one second, hence start + 1 in the second line.
  t.Frames(60);
  analytics.RecordDesignEvent("quote\"and\\slash", 1.5f);
  std::ifstream in(folder.Path() / Analytics::kFileName);
  std::string first, second, rest;
  std::getline(in, first);
  std::getline(in, second);
  EXPECT_FALSE(std::getline(in, rest));
  const int64_t start = static_cast<int64_t>(t->GetTime().simulatedUnixStart);
  EXPECT_EQ(first,
            "{\"name\":\"Level:started:3\",\"value\":0,\"time\":" + std::to_string(start) + "}");
  EXPECT_EQ(second, "{\"name\":\"quote\\\"and\\\\slash\",\"value\":1.5,\"time\":" +
                        std::to_string(start + 1) + "}");
}

TEST(AnalyticsTest, RecordingSinkReplacesTheFile) {
  TempFolder folder;
  testing::TestRuntime t;
  t->AddModule<Persistence>(folder.Path());
  auto sink = std::make_shared<RecordingSink>();
  // Set before anything is recorded, so the file sink is never built and no file appears.
  Analytics::Of(t.rt()).SetSink(sink);
  Analytics::Of(t.rt()).RecordDesignEvent("Session:started");
  EXPECT_EQ(sink->Names(), std::vector<std::string>{"Session:started"});
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / Analytics::kFileName));
}

TEST(AnalyticsTest, UnwritableFileIsReportedOnceAndEventsAreDropped) {
  JsonLinesSink sink("/nonexistent-folder-for-vorn/analytics.jsonl");
  Log::Clear();
  sink.Record({"a", 0, 1});
  sink.Record({"b", 0, 2});
  // Two failed records, yet one error: the sink does not report again for each event.
  EXPECT_EQ(Log::Errors().size(), 1u);
}

}  // namespace
}  // namespace engine
