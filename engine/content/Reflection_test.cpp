/*
 * Registers small component, record and enum types in a local TypeRegistry and checks what can be
 * looked up and reached through it. The first test registers everything, then reads a field and
 * calls a method inherited from Base through type-erased lookups. The second leaves the record and
 * enum out and checks the count Verify returns.
 */
#include "engine/content/Reflection.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

enum class Kind { Money, Oxygen };

struct Stats {
  int hp = 1;
};

class Base : public Component {
  ENGINE_COMPONENT(Base)
 public:
  float speed = 1;
  int hits = 0;
  void Hit(int n) { hits += n; }
};

class Derived : public Base {
  ENGINE_COMPONENT(Derived)
 public:
  Kind kind = Kind::Money;
  std::vector<Stats> stats;
  Ref<Base> other;
  Event<> onThing;
};

TEST(Reflection, DerivedTypesInheritFieldsAndMethodsOfARegisteredBase) {
  TypeRegistry reg;
  // Derived first: bases are resolved when looked up, not when registered.
  reg.Component<Derived>()
      .Base<Base>()
      .Field("kind", &Derived::kind)
      .Field("stats", &Derived::stats)
      .Field("other", &Derived::other)
      .Field("onThing", &Derived::onThing);
  reg.Component<Base>().Field("speed", &Base::speed).Method("Hit", &Base::Hit);
  reg.Record<Stats>("Stats").Field("hp", &Stats::hp);
  reg.Enum<Kind>("Kind", {{"Money", Kind::Money}, {"Oxygen", Kind::Oxygen}});
  EXPECT_EQ(reg.Verify(), 0);

  const TypeInfo* d = reg.FindByName("Derived");
  ASSERT_NE(d, nullptr);
  Derived obj;
  FoundField speed = reg.FindField(*d, "speed");
  ASSERT_NE(speed.field, nullptr);
  *static_cast<float*>(speed.Address(d->fromComponent(&obj))) = 7;
  EXPECT_EQ(obj.speed, 7);
  FoundMethod hit = reg.FindMethod(*d, "Hit");
  ASSERT_NE(hit.method, nullptr);
  EXPECT_EQ(hit.method->arg, ArgKind::Int);
  hit.Call(d->fromComponent(&obj), ListenerArgument(3));
  EXPECT_EQ(obj.hits, 3);
  // Four fields registered on Derived plus the inherited speed; hits is never registered, so it
  // isn't counted.
  EXPECT_EQ(reg.AllFields(*d).size(), 5u);
  EXPECT_EQ(reg.FindField(*d, "other").field->type->kind, FieldKind::ComponentRef);
  EXPECT_EQ(reg.FindField(*d, "stats").field->type->element->cppName, "Stats");
}

TEST(Reflection, VerifyReportsUnregisteredRecordsAndEnums) {
  TypeRegistry reg;
  reg.Component<Derived>().Field("kind", &Derived::kind).Field("stats", &Derived::stats);
  // Kind and Stats are the two unregistered types.
  EXPECT_EQ(reg.Verify(), 2);
}

}  // namespace
}  // namespace engine
