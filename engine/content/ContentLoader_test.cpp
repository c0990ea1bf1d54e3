/*
 * Exercises content loading from start to finish: JSON text or test data files become objects and
 * assets, and the tests inspect the resulting fields, references, listeners and log lines. A small
 * set of reflected types stands in for game types, and one registry describes them to the loader,
 * the provider and the content check. The fixture wires a provider to a resource cache, so
 * templates that name other templates resolve through the same path as direct loads. Two
 * process-wide records, the log and a journal of listener calls, carry the evidence and must be
 * emptied before each test. Later tests copy loaded trees in a runtime, or run the content check
 * over whole folders.
 */
#include "engine/content/ContentLoader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/content/BuildList.h"
#include "engine/content/ContentCheck.h"
#include "engine/content/ContentProvider.h"
#include "engine/log/Log.h"
#include "engine/persist/TempFolder.h"
#include "engine/testing/SourceTree.h"
#include "engine/testing/TestRuntime.h"

namespace engine {
namespace {

// The enumerators are registered under these names and in this order, and the unknown-value error
// lists them the same way: "(one of Money, Oxygen)".
enum class PickKind { Money, Oxygen };

// Used as the element of a list field, so errors inside it carry both an index and a member name.
// An entry authored as {} is valid and keeps hp at 1.
struct Stat {
  int hp = 1;
  std::string label;
};

// An asset whose validation has a visible effect: lives defaults to 3 and can never leave
// OnValidate below 1.
class TestSettings : public Asset {
 public:
  std::string_view AssetTypeName() const override { return "TestSettings"; }
  void OnValidate() override { lives = std::max(lives, 1); }
  int lives = 3;
  std::string title;
};

// Calls made by authored and code listeners, in order.
std::vector<std::string> gJournal;

// Carries fields of many reflected kinds plus methods with no argument, a value argument and
// component arguments, so one type can drive nearly every loader path. Its methods write to the
// journal under the component's name, which lets a test tell which instance was called.
class Probe : public Component {
  ENGINE_COMPONENT(Probe)
 public:
  float speed = 0;
  Vec3 axis{0};
  // Money is the default, so reading Oxygen after a load proves that the authored value arrived.
  PickKind kind = PickKind::Money;
  Color tint;
  Quat turn{1, 0, 0, 0};
  Curve fade;
  std::vector<Stat> stats;
  Ref<Object> target;
  // Authored as an object path like target, but resolved to the Probe on that object; an object
  // without one is an error.
  Ref<Probe> spark;
  Ref<Object> self;
  // Used for a reference that leaves the object's own tree, which copying must leave pointing at
  // the same object.
  Ref<Object> other;
  std::shared_ptr<TestSettings> settings;
  Event<> onHit;
  // Neither this nor added is registered as a field, so JSON cannot set them. They change through
  // listener calls, or when a test writes them directly.
  bool toggled = false;
  int added = 0;

  void Note(const std::string& s) { gJournal.push_back(std::string(Name()) + ":" + s); }
  void Add(int n) {
    added += n;
    gJournal.push_back(std::string(Name()) + ":add " + std::to_string(n));
  }
  void Toggle() {
    toggled = !toggled;
    gJournal.push_back(std::string(Name()) + ":toggle");
  }
  // Greet takes a raw pointer and Follow a Ref, the two forms a component argument may have. Both
  // end in Meet, so their journal entries differ in the verb alone.
  void Greet(Probe* other) { Meet("greet", other); }
  void Follow(const Ref<Probe>& other) { Meet("follow", other.Get()); }
  // Records the other component's object name and its added count, for example "Host:greet
  // Guest/7". The count reveals whether the original or a copy was passed, since both share a
  // name. A null pointer is written as "none".
  void Meet(const char* what, const Probe* other) {
    gJournal.push_back(std::string(Name()) + ":" + what + " " +
                       (other ? other->GetObject().Name() + "/" + std::to_string(other->added)
                              : std::string("none")));
  }
  // Has a silent and a reported correction: -5 becomes 0 without a message, while 500 logs an
  // error and becomes 100. The logged error is what makes the loader add a line saying where the
  // component was authored.
  void OnValidate() override {
    speed = std::max(speed, 0.0f);
    if (speed > 100) {
      Log::Error("Probe speed above 100");
      speed = 100;
    }
  }
};

// Builds a new registry on each call, so tests share no type descriptions. Field kinds are deduced
// from the member types; the strings given here are the names JSON must use.
std::shared_ptr<TypeRegistry> MakeRegistry() {
  auto reg = std::make_shared<TypeRegistry>();
  reg->Enum<PickKind>("PickKind", {{"Money", PickKind::Money}, {"Oxygen", PickKind::Oxygen}});
  reg->Record<Stat>("Stat").Field("hp", &Stat::hp).Field("label", &Stat::label);
  reg->Asset<TestSettings>("TestSettings")
      .Field("lives", &TestSettings::lives)
      .Field("title", &TestSettings::title);
  // No name is passed, so the component is registered under its kTypeName, which the JSON in these
  // tests spells "Probe".
  reg->Component<Probe>()
      .Field("speed", &Probe::speed)
      .Field("axis", &Probe::axis)
      .Field("kind", &Probe::kind)
      .Field("tint", &Probe::tint)
      .Field("turn", &Probe::turn)
      .Field("fade", &Probe::fade)
      .Field("stats", &Probe::stats)
      .Field("target", &Probe::target)
      .Field("spark", &Probe::spark)
      .Field("self", &Probe::self)
      .Field("other", &Probe::other)
      .Field("settings", &Probe::settings)
      .Field("onHit", &Probe::onHit)
      .Method("Note", &Probe::Note)
      .Method("Add", &Probe::Add)
      .Method("Toggle", &Probe::Toggle)
      .Method("Greet", &Probe::Greet)
      .Method("Follow", &Probe::Follow);
  return reg;
}

// Starts from the source tree, so finding the test data does not depend on the folder the tests
// are run from.
std::string TestData(const std::string& name) {
  return engine::testing::SourceDir() + "/engine/content/testdata/" + name;
}

// Supplies a fresh registry, cache and provider to each test, so a template altered or cached by
// one test cannot reach another.
class ContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The log and the journal outlive the fixture, so entries left by an earlier test would
    // otherwise satisfy or break the checks here. Echo is turned off because many tests provoke
    // errors on purpose.
    Log::Clear();
    Log::SetEcho(false);
    gJournal.clear();
    // Needed before any load: the loader fetches nested templates and assets through resources,
    // which in turn asks this provider.
    resources.SetProvider(provider);
  }
  // Echo is a global setting, so it is switched back on for whatever runs after this test.
  void TearDown() override { Log::SetEcho(true); }

  // Declaration order matters from here on. The provider's constructor takes reg and resources,
  // and loader is a reference into the provider, so each must be declared after what it uses.
  // Destruction runs in reverse, which keeps resources alive longer than the provider that refers
  // to it.
  std::shared_ptr<TypeRegistry> reg = MakeRegistry();
  Resources resources;
  std::shared_ptr<ContentProvider> provider =
      std::make_shared<ContentProvider>(reg, TestData("good"), resources);
  ContentLoader& loader = provider->Loader();
};

// One input, the error text it must produce, and whether a root object still results.
struct BadCase {
  const char* json;
  const char* error;
  bool yieldsTree;
};

TEST_F(ContentTest, BadInputIsOneErrorLineNamingFileAndLocationAndTheRestLoads) {
  // Only the first two cases yield no tree: text that does not parse, and a top level that is not
  // an object. In the others the fault lies inside a node, so the root survives. Pointer indices
  // count from zero: in "stats": [{}, {"hp": 1.5}] the bad value is at stats/1/hp.
  const BadCase cases[] = {
      {R"({"name": "X",)", "t.json: malformed JSON: parse error at line 1", false},
      {R"([1, 2])", "t.json: expected a template (an object node)", false},
      {R"({"components": [{"type": "Nope"}]})",
       "t.json: /components/0/type: unknown component type 'Nope'", true},
      {R"({"components": [{"type": "Probe", "fields": {"sped": 1}}]})",
       "t.json: /components/0/fields/sped: unknown field of Probe", true},
      {R"({"components": [{"type": "Probe", "fields": {"speed": "fast"}}]})",
       "t.json: /components/0/fields/speed: expected a number, got a string", true},
      {R"({"components": [{"type": "Probe", "fields": {"stats": [{}, {"hp": 1.5}]}}]})",
       "t.json: /components/0/fields/stats/1/hp: expected a whole number in the int range", true},
      {R"({"components": [{"type": "Probe", "fields": {"kind": "Gold"}}]})",
       "t.json: /components/0/fields/kind: unknown PickKind 'Gold' (one of Money, Oxygen)", true},
      {R"({"components": [{"type": "Probe", "fields": {"axis": [1, 2]}}]})",
       "t.json: /components/0/fields/axis: expected an array of 3 numbers, got an array", true},
      {R"({"components": [{"type": "Probe", "fields": {"tint": "#12"}}]})",
       "t.json: /components/0/fields/tint: expected [r, g, b], [r, g, b, a] or \"#rrggbb\"", true},
      {R"({"components": [{"type": "Probe", "fields": {"target": "Nope/Deeper"}}]})",
       "t.json: /components/0/fields/target: no object at path 'Nope/Deeper'", true},
      {R"({"children": [{"name": "Bare"}],
           "components": [{"type": "Probe", "fields": {"spark": "Bare"}}]})",
       "t.json: /components/0/fields/spark: object 'Bare' has no Probe", true},
      {R"({"components": [{"type": "Probe", "fields": {"settings": "templates/coin.json"}}]})",
       "t.json: /components/0/fields/settings: no asset at 'templates/coin.json'", true},
      {R"({"children": [{"name": "A"}, {"template": "templates/none.json"}]})",
       "t.json: /children/1/template: no template at 'templates/none.json'", true},
      {R"({"components": [{"type": "Probe", "fields": {"onHit": [
           {"target": "", "component": "Probe", "method": "Fly"}]}}]})",
       "t.json: /components/0/fields/onHit/0/method: no method 'Fly' on Probe", true},
      {R"({"components": [{"type": "Probe", "fields": {"onHit": [
           {"target": "", "component": "Probe", "method": "Add", "argument": "x"}]}}]})",
       "t.json: /components/0/fields/onHit/0/argument: expected an integer, got a string", true},
      {R"({"components": [{"type": "Probe", "fields": {"onHit": [
           {"target": "Gone", "component": "Probe", "method": "Toggle"}]}}]})",
       "t.json: /components/0/fields/onHit/0/target: no object at path 'Gone'", true},
      {R"({"children": [{"name": "Bare"}], "components": [{"type": "Probe", "fields": {"onHit": [
           {"target": "", "component": "Probe", "method": "Greet", "argument": "Bare"}]}}]})",
       "t.json: /components/0/fields/onHit/0/argument: object 'Bare' has no Probe", true},
      {R"({"components": [{"type": "Probe", "fields": {"onHit": [
           {"target": "", "component": "Probe", "method": "Follow", "argument": 3}]}}]})",
       "t.json: /components/0/fields/onHit/0/argument: expected an object path, got a number",
       true},
      {R"({"layer": 40})", "t.json: /layer: expected a layer number 0..31", true},
      {R"({"nmae": "X"})", "t.json: /nmae: unknown key", true},
  };
  for (const BadCase& c : cases) {
    // Prints the JSON with any failure, as the cases share the same assertions.
    SCOPED_TRACE(c.json);
    // Without this, a message from an earlier case could satisfy the check for a later one.
    Log::Clear();
    std::unique_ptr<Object> root = loader.TemplateFromText("t.json", c.json);
    EXPECT_EQ(root != nullptr, c.yieldsTree);
    EXPECT_TRUE(Log::Contains(c.error)) << ::testing::PrintToString(Log::Errors());
  }
}

TEST_F(ContentTest, ABadFieldKeepsItsDefaultAndTheOtherFieldsLoad) {
  auto root = loader.TemplateFromText("t.json", R"({"components": [{"type": "Probe",
      "fields": {"speed": "fast", "axis": [1, 2, 3]}}, {"type": "Nope"}, {"type": "Probe"}]})");
  ASSERT_NE(root, nullptr);
  auto probes = root->GetComponents<Probe>();
  // Three components are authored but "Nope" is skipped, which leaves two. The unknown type must
  // not stop the one after it from loading.
  ASSERT_EQ(probes.size(), 2u);
  EXPECT_EQ(probes[0]->speed, 0);
  EXPECT_EQ(probes[0]->axis, Vec3(1, 2, 3));
}

TEST_F(ContentTest, EveryFieldKindLoadsFromATemplate) {
  Object* coin = resources.LoadTemplate("templates/coin.json");
  ASSERT_NE(coin, nullptr) << ::testing::PrintToString(Log::Errors());
  // A field that fails to load keeps its default and logs an error, so an empty log rules out
  // silent losses that the checks below might miss.
  EXPECT_TRUE(Log::Errors().empty()) << ::testing::PrintToString(Log::Errors());
  Probe* p = coin->GetComponent<Probe>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->speed, 2);
  EXPECT_EQ(p->kind, PickKind::Oxygen);
  // Colour channels are stored as fractions, so a byte of 128 becomes 128 / 255, about 0.502. The
  // comparison needs a tolerance because of float rounding.
  EXPECT_NEAR(p->tint.g, 128 / 255.0f, 1e-6);
  EXPECT_NEAR(p->tint.a, 128 / 255.0f, 1e-6);
  // Rotations are authored as Euler degrees but stored as a quaternion, so the test measures the
  // angle between the two rotations instead of comparing components, which may differ in sign or
  // rounding.
  EXPECT_NEAR(math::Angle(p->turn, math::Euler(0, 90, 0)), 0, 1e-3);
  EXPECT_EQ(p->fade.Keys().size(), 2u);
  EXPECT_FLOAT_EQ(p->fade.Evaluate(0), 1);
  ASSERT_EQ(p->stats.size(), 2u);
  EXPECT_EQ(p->stats[1].hp, 4);
  EXPECT_EQ(p->stats[1].label, "b");
  // Compares addresses: the path must resolve to the very child in this tree, not to an equal
  // object elsewhere.
  EXPECT_EQ(p->target.Get(), &coin->Child(0));
  EXPECT_EQ(p->spark.Get(), coin->Child(0).GetComponent<Probe>());
  EXPECT_EQ(p->self.Get(), coin);  // a template may refer to itself
  ASSERT_NE(p->settings, nullptr);
  EXPECT_EQ(p->settings->title, "Vorn");
  EXPECT_EQ(p->onHit.AuthoredListenerList().size(), 3u);
}

TEST_F(ContentTest, AuthoredListenersRunBeforeCodeListenersInAuthoredOrder) {
  Object* coin = resources.LoadTemplate("templates/coin.json");
  ASSERT_NE(coin, nullptr);
  Probe* p = coin->GetComponent<Probe>();
  // Added after loading and before Invoke, and expected last in the journal. This alters the
  // cached template itself, which is harmless here because the cache belongs to this test's
  // fixture.
  p->onHit.AddListener([] { gJournal.push_back("code"); });
  p->onHit.Invoke();
  EXPECT_THAT(gJournal, ::testing::ElementsAre("Coin:first", "Spark:add 2", "Coin:toggle", "code"));
}

TEST_F(ContentTest, AComponentArgumentIsTheComponentOnTheAuthoredObjectAndFollowsCopies) {
  auto root = loader.TemplateFromText("t.json", R"({"name": "Host", "components": [
      {"type": "Probe", "fields": {"onHit": [
        {"target": "", "component": "Probe", "method": "Greet", "argument": "Guest"},
        {"target": "", "component": "Probe", "method": "Follow", "argument": "Guest"},
        {"target": "", "component": "Probe", "method": "Greet", "argument": "Bare"}]}}],
      "children": [{"name": "Bare"}, {"name": "Guest", "components": [{"type": "Probe"}]}]})");
  ASSERT_NE(root, nullptr);
  // The path without a Probe is reported and its call gets none.
  EXPECT_EQ(loader.ErrorCount(), 1);
  // Inside namespace engine, plain testing means engine::testing, which is why GoogleTest names in
  // this file are written with a leading ::.
  testing::TestRuntime t;
  Object& copy = t->Instantiate(*root);
  // Marks the copy's Guest alone; the original's count stays 0. The journal can then show
  // "Guest/7" only if the copied listener looks up its argument in the copied tree.
  copy.Child(1).GetComponent<Probe>()->added = 7;
  copy.GetComponent<Probe>()->onHit.Invoke();
  EXPECT_THAT(gJournal, ::testing::ElementsAre("Host:greet Guest/7", "Host:follow Guest/7",
                                               "Host:greet none"));
}

TEST_F(ContentTest, ValidationRunsAtLoad) {
  Log::Clear();
  auto low = loader.TemplateFromText(
      "t.json", R"({"components": [{"type": "Probe", "fields": {"speed": -5}}]})");
  ASSERT_NE(low, nullptr);
  EXPECT_EQ(low->GetComponent<Probe>()->speed, 0);
  // The offending component is second, so the expected pointer /components/1 also proves that the
  // index is right.
  auto high = loader.TemplateFromText(
      "t.json",
      R"({"components": [{"type": "Probe"}, {"type": "Probe", "fields": {"speed": 500}}]})");
  EXPECT_EQ(high->GetComponents<Probe>()[1]->speed, 100);
  // The component's own message names neither file nor location, so the loader follows it with
  // this line.
  EXPECT_TRUE(
      Log::Contains("t.json: /components/1: validation of Probe reported the problem above"));
  auto settings = resources.Load<TestSettings>("settings/game.json");
  ASSERT_NE(settings, nullptr);
  // The default is 3, so 1 cannot be an untouched field; it is the lowest value that OnValidate
  // allows.
  EXPECT_EQ(settings->lives, 1);
}

TEST_F(ContentTest, NestedTemplateOverridesChangeOnlyTheirInstance) {
  Object* pair = resources.LoadTemplate("templates/pair.json");
  ASSERT_NE(pair, nullptr);
  EXPECT_TRUE(Log::Errors().empty()) << ::testing::PrintToString(Log::Errors());
  ASSERT_EQ(pair->ChildCount(), 2);
  Object& left = pair->Child(0);
  Object& right = pair->Child(1);
  EXPECT_EQ(left.Name(), "Left");
  Probe* l = left.GetComponent<Probe>();
  EXPECT_EQ(l->speed, 5);
  // The template has two entries and this instance one, so overriding a list replaces it rather
  // than merging or appending.
  ASSERT_EQ(l->stats.size(), 1u);
  EXPECT_EQ(l->stats[0].hp, 9);
  EXPECT_EQ(l->target.Get(), &left.Child(0));  // internal reference points into the instance
  // The right instance's speed override targets its child, so its root keeps the template's 2
  // while the child gets 7.
  EXPECT_EQ(right.GetComponent<Probe>()->speed, 2);
  EXPECT_EQ(right.Child(0).GetComponent<Probe>()->speed, 7);
  EXPECT_FALSE(right.Child(0).ActiveSelf());
  // Fetches the shared template again to show that the overrides were applied to copies: speed is
  // still 2 and the child still active.
  Object* coin = resources.LoadTemplate("templates/coin.json");
  EXPECT_EQ(coin->GetComponent<Probe>()->speed, 2);
  EXPECT_TRUE(coin->Child(0).ActiveSelf());
}

TEST_F(ContentTest, OverridingAFieldTwiceOrAMissingComponentIsAnError) {
  auto root = loader.TemplateFromText("t.json", R"({"children": [
      {"template": "templates/coin.json", "overrides": [
        {"component": "Probe", "fields": {"speed": 1}},
        {"component": "Probe", "fields": {"speed": 3}},
        {"path": "Nope", "active": false},
        {"path": "Spark", "component": "Nope", "fields": {}}]}]})");
  ASSERT_NE(root, nullptr);
  // The pointer names the second of the two overrides, index 1, because the first was legitimate
  // when it was read.
  EXPECT_TRUE(
      Log::Contains("t.json: /children/0/overrides/1/fields/speed: field overridden twice"));
  EXPECT_TRUE(Log::Contains("t.json: /children/0/overrides/2/path: no object at path 'Nope'"));
  // Coin.json has a child at "Spark", so this override gets past its path and fails on the
  // component type.
  EXPECT_TRUE(Log::Contains("t.json: /children/0/overrides/3/component: unknown component type"));
}

TEST_F(ContentTest, SceneRoundTripRemapsInternalReferencesAndKeepsExternalOnes) {
  testing::TestRuntime t;
  // Installs content into the runtime's own resources together with the build list, which is where
  // the scene count and the scene indices below come from. The fixture's cache plays no part in
  // loading this scene.
  InstallContent(t.rt(), reg, TestData("good"));
  ASSERT_EQ(t->SceneCount(), 2);
  t->LoadSceneNow(1);
  EXPECT_EQ(t->ActiveSceneName(), "game");
  EXPECT_TRUE(Log::Errors().empty()) << ::testing::PrintToString(Log::Errors());
  Object* world = t->FindByName("World");
  Object* coin = t->FindByName("Coin");
  ASSERT_NE(world, nullptr);
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(world->Tag(), "Respawn");
  EXPECT_EQ(world->Layer(), 2);
  EXPECT_NEAR(coin->GetTransform().Position().y, 1, 1e-6);
  Probe* p = coin->GetComponent<Probe>();
  EXPECT_EQ(p->other.Get(), world);
  EXPECT_EQ(p->target.Get(), &coin->Child(0));

  // Two copies are made so that a reference leaking from one copy into the other, or back to the
  // source, would be noticed.
  Object& a = t->Instantiate(*coin);
  Object& b = t->Instantiate(*coin);
  for (Object* copy : {&a, &b}) {
    Probe* c = copy->GetComponent<Probe>();
    EXPECT_EQ(c->target.Get(), &copy->Child(0));
    EXPECT_EQ(c->spark.Get(), copy->Child(0).GetComponent<Probe>());
    EXPECT_EQ(c->other.Get(), world);  // outside the copied tree: kept
    // The template's reference to itself became the instance's, then the copy's.
    EXPECT_EQ(c->self.Get(), copy);
  }
  // A copied authored listener calls into its own copy.
  b.GetComponent<Probe>()->onHit.Invoke();
  // Add(2) must reach the Spark under b and nothing else; the sibling copy and the source object
  // stay at 0.
  EXPECT_EQ(b.Child(0).GetComponent<Probe>()->added, 2);
  EXPECT_TRUE(b.GetComponent<Probe>()->toggled);
  EXPECT_EQ(a.Child(0).GetComponent<Probe>()->added, 0);
  EXPECT_EQ(coin->Child(0).GetComponent<Probe>()->added, 0);
  // Code-added listeners are not copied.
  p->onHit.AddListener([] { gJournal.push_back("code"); });
  Object& c = t->Instantiate(*coin);
  // ListenerCount leaves authored listeners out: the copy reports 0 there while its authored list
  // still holds 3.
  EXPECT_EQ(c.GetComponent<Probe>()->onHit.ListenerCount(), 0u);
  EXPECT_EQ(c.GetComponent<Probe>()->onHit.AuthoredListenerList().size(), 3u);
}

TEST_F(ContentTest, PackagedResourcesAreFoundByFolderAndOnlyTheirFilesAreRead) {
  resources.AddTemplate("code/Resources/made", Object::Create("Made"));
  // The folder must be named exactly "Resources". This path merely contains the word, so the
  // listing below omits it.
  resources.AddTemplate("codeResources/other", Object::Create("Other"));
  EXPECT_EQ(resources.ListPackaged(),
            (std::vector<std::string>{"Resources/pack.json", "code/Resources/made",
                                      "extra/Resources/lives.json"}));
  // Listing opens pack.json and lives.json once each to tell what they are. The template added in
  // code has no file, so it adds nothing to the count.
  EXPECT_EQ(provider->FilesRead(), 2);
  ASSERT_NE(resources.LoadTemplate("Resources/pack.json"), nullptr);
  ASSERT_NE(resources.Load<TestSettings>("extra/Resources/lives.json"), nullptr);
  // Loading reads each of the two files again after the listing, so the count goes from 2 to 4.
  EXPECT_EQ(provider->FilesRead(), 4);
  EXPECT_TRUE(Log::Errors().empty()) << ::testing::PrintToString(Log::Errors());
}

TEST_F(ContentTest, ContentCheckPassesOnGoodContentAndReportsEveryProblemInBroken) {
  EXPECT_EQ(CheckContent(TestData("good"), *reg), 0) << ::testing::PrintToString(Log::Errors());
  Log::Clear();
  int problems = CheckContent(TestData("broken"), *reg);
  // A lower bound, since the four messages below need not be the only problems in the folder. The
  // exact relation is checked next: the returned number equals the number of error lines.
  EXPECT_GE(problems, 4);
  std::vector<std::string> errors = Log::Errors();
  EXPECT_EQ(problems, static_cast<int>(errors.size()));
  // The cycle is reported at the reference that closes it, in cycle_b.json, with the whole chain
  // spelled out from cycle_a.json back to itself.
  for (const char* expected : {
           "broken/scenes/missing.json: missing file",
           "broken/templates/cycle_b.json: /children/0/template: cycle of nested templates: "
           "templates/cycle_a.json -> templates/cycle_b.json -> templates/cycle_a.json",
           "broken/templates/bad.json: /components/0/fields/sped: unknown field of Probe",
           "broken/templates/malformed.json: malformed JSON: parse error at line 2",
       }) {
    EXPECT_TRUE(Log::Contains(expected)) << expected << "\n" << ::testing::PrintToString(errors);
  }
}

// A rule sees every loaded tree, names authored values where they were
// written (a template's own field, or the override that set it on a copy),
// and its warnings are not problems; a line it writes twice counts once.
TEST_F(ContentTest, ContentRulesRunAfterLoadingAndNameWhereEachValueWasAuthored) {
  const std::string good = TestData("good");
  // Sets, because several loaded components can trace back to the same authored place; only the
  // presence of a location matters.
  std::set<std::string> speeds;
  std::set<std::string> objects;
  // Captures by reference, so the sets filled while CheckContent runs are ready for the checks
  // after it returns.
  auto rule = [&](CheckedContent& content) {
    content.ForEach<Probe>([&](Probe& probe) {
      speeds.insert(content.Where(probe, "speed"));
      objects.insert(content.Where(probe.GetObject()));
    });
    content.Error(content.File("templates/coin.json"), "coins are banned");
    content.Error(content.File("templates/coin.json"), "coins are banned");
    content.Warning(content.File("templates/pair.json"), "pairs are odd");
  };
  EXPECT_EQ(CheckContent(good, *reg, 1, {rule}), 1) << ::testing::PrintToString(Log::Errors());
  // Compares the whole list, so the repeated error must appear once and the warning must not be
  // among the errors.
  EXPECT_EQ(Log::Errors(),
            std::vector<std::string>{good + "/templates/coin.json: coins are banned"});
  EXPECT_TRUE(Log::Contains(good + "/templates/pair.json: pairs are odd", LogLevel::Warning));
  for (const char* where : {
           "/templates/coin.json: /components/0/fields/speed",
           "/templates/coin.json: /children/0/components/0/fields/speed",
           "/templates/pair.json: /children/0/overrides/0/fields/speed",
           "/templates/pair.json: /children/1/overrides/0/fields/speed",
           "/scenes/game.json: /objects/0/components/0/fields/speed",
       }) {
    EXPECT_TRUE(speeds.count(good + where)) << where << "\n" << ::testing::PrintToString(speeds);
  }
  // A copy's root is the instance node; its children are the template's.
  EXPECT_TRUE(objects.count(good + "/templates/pair.json: /children/0"));
  EXPECT_TRUE(objects.count(good + "/scenes/game.json: /objects/1"));
  EXPECT_TRUE(objects.count(good + "/templates/coin.json: /children/0"));
}

TEST_F(ContentTest, ContentCheckReportsEveryImageAndSoundPathThatNamesNoFile) {
  TempFolder temp;
  const std::filesystem::path& root = temp.Path();
  // Creates the parent folders first, because opening an output file does not. The stream is a
  // temporary that closes at the end of its statement, so the text is on disk before the check
  // runs.
  auto write = [&](const std::string& path, const std::string& text) {
    std::filesystem::create_directories((root / path).parent_path());
    std::ofstream(root / path) << text;
  };
  write("build.json", R"({"scenes": []})");
  // The content is not a real image or sound; what the check is tested on is whether a file exists
  // at the path.
  write("sprites/here.png", "png");
  write("audio/here.ogg", "ogg");
  // The paths sit in ordinary tag strings, so they are recognised by their extension, and ".PNG"
  // and ".OGG" show that case does not matter.
  write("templates/icons.json", R"({"name": "Icons", "components": [{"type": "Probe", "fields": {
      "target": null}}], "children": [{"name": "a", "tag": "sprites/here.png"},
      {"name": "b", "tag": "sprites/gone.png"}, {"name": "c", "tag": "../outside.PNG"},
      {"name": "d", "tag": "audio/here.ogg"}, {"name": "e", "tag": "audio/gone.OGG"}]})");
  // Here the key gives the path away: buttonSprite is reported although its value has no
  // extension. An empty value, as in lineTexture, names no file and must not be reported.
  write("settings/skin.json", R"({"type": "TestSettings", "fields": {"title": "sprites/here.png"},
      "extra": {"buttonSprite": "sprites/button", "lineTexture": "", "textureMode": 1}})");
  // The count is not checked, as this content may raise other errors as well; the test looks for
  // particular lines instead.
  CheckContent(root.string(), *reg);
  const std::string file = root.string() + "/templates/icons.json: ";
  EXPECT_TRUE(Log::Contains(file + "/children/1/tag: no image at 'sprites/gone.png'"));
  EXPECT_TRUE(Log::Contains(file + "/children/2/tag: no image at '../outside.PNG' (not a path "
                                   "inside the content folder)"));
  EXPECT_TRUE(Log::Contains(
      root.string() + "/settings/skin.json: /extra/buttonSprite: no image at 'sprites/button'"));
  EXPECT_TRUE(Log::Contains(file + "/children/4/tag: no sound at 'audio/gone.OGG'"));
  // Guards against false alarms: files that exist, and the empty texture path, must not appear in
  // any error line.
  for (const std::string& line : Log::Errors()) {
    EXPECT_EQ(line.find("here.png"), std::string::npos) << line;
    EXPECT_EQ(line.find("here.ogg"), std::string::npos) << line;
    EXPECT_EQ(line.find("lineTexture"), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace engine
