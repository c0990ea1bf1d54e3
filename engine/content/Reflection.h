#pragma once
// Reflection of authored types: one description per component, asset and
// plain record type, used by the JSON loader, the authored-listener binder and
// the content check alike.
//
// The registry is an ordinary object owned by whoever loads content; types are
// registered by explicit calls, one function per module, beside the types:
//
//   void RegisterWorldTypes(engine::TypeRegistry& reg) {
//     reg.Enum<PickupKind>("PickupKind", {{"Money", PickupKind::Money},
//                                         {"Oxygen", PickupKind::Oxygen}});
//     reg.Record<Stats>("Stats").Field("hp", &Stats::hp).Field("armor", &Stats::armor);
//     reg.Component<Rotator>()                       // name from ENGINE_COMPONENT
//         .Field("speed", &Rotator::speed)
//         .Field("axis", &Rotator::axis)
//         .Method("Toggle", &Rotator::Toggle)         // void Toggle()
//         .Method("SetSpeed", &Rotator::SetSpeed);    // void SetSpeed(float)
//     reg.Asset<GameSettings>("GameSettings").Field("lives", &GameSettings::lives);
//     // Derived types name their registered base once and inherit its fields
//     // and methods (the base may be registered before or after):
//     reg.Component<Character>().Field("speed", &Character::speed);
//     reg.Component<PlayerCharacter>().Base<Character>().Field("jump", &PlayerCharacter::jump);
//   }
//
// Field kinds are deduced from the member's C++ type:
//   bool, int, float, std::string, enums (registered with Enum<>), Vec2, Vec3,
//   Vec4, Color, Quat (authored as Euler degrees), Curve, std::vector<any of
//   these>, nested plain records (registered with Record<>), Ref<Object> (an
//   object in the same tree, or a template root), Ref<SomeComponent> (a
//   component in the same tree), std::shared_ptr<SomeAsset> (an asset by path)
//   and Event<...> (authored listeners).
// Methods take zero or one argument: bool, int, float, std::string (by value
// or const&), std::string_view, Object* or Ref<Object>, or a component as
// SomeComponent* or Ref<SomeComponent> (authored as the path of the object
// that carries it, found there by type when the listener runs); a return
// value is ignored. They are what authored listeners call.
//
// Validation is the types' own OnValidate (components and assets), run by the
// loader after every load.

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/math/Curve.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Object.h"
#include "engine/scene/Resources.h"

namespace engine {

enum class FieldKind {
  Bool,
  Int,
  Float,
  String,
  Enum,
  Vec2,
  Vec3,
  Vec4,
  Color,
  Quat,
  Curve,
  List,
  Record,
  ObjectRef,     // Ref<Object>: a path in the same tree, or {"template": path}
  ComponentRef,  // Ref<SomeComponent>: a path in the same tree
  AssetRef,      // std::shared_ptr<SomeAsset>: a path under the content root
  Event,
};

std::string_view FieldKindName(FieldKind kind);

// How a value of one C++ type is read and written through a type-erased
// pointer to it. Owned by the registry, one per C++ type.
struct ValueType {
  FieldKind kind = FieldKind::Int;
  // The C++ type of an enum, record, referenced component or asset.
  std::type_index type = typeid(void);
  // Readable name of the C++ type (component/asset/record/enum name when it
  // is registered, otherwise a compiler name) for error lines.
  std::string cppName;

  // Enum: stores an enumerator value.
  void (*setEnum)(void* field, long long value) = nullptr;
  // List: element type and storage.
  const ValueType* element = nullptr;
  size_t (*listSize)(const void* list) = nullptr;
  void (*listResize)(void* list, size_t n) = nullptr;
  void* (*listAt)(void* list, size_t i) = nullptr;
  // ObjectRef / ComponentRef: points the Ref at the object (or at the first
  // component of the Ref's type on it); false when there is none.
  bool (*assignObject)(void* field, Object* target) = nullptr;
  // AssetRef: false when the asset is not of the field's type.
  bool (*assignAsset)(void* field, const std::shared_ptr<Asset>& asset) = nullptr;
  // Event: its authored listener list.
  AuthoredListeners* (*event)(void* field) = nullptr;
};

enum class TypeRole { Component, Asset, Record };

struct FieldInfo {
  std::string name;
  const ValueType* type = nullptr;
  // The member inside an instance of the registering type.
  std::function<void*(void* owner)> address;
};

enum class ArgKind { None, Bool, Int, Float, String, Object, Component };

struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  // Component: the argument's C++ type, and whether an object carries one.
  std::type_index argType = typeid(void);
  bool (*argFoundOn)(Object& object) = nullptr;
  // Calls the method on an instance of the registering type.
  std::function<void(void* self, const ListenerArgument& arg)> call;
};

struct BaseLink {
  std::type_index type;
  void* (*upcast)(void* derived);
};

struct TypeInfo {
  std::string name;
  TypeRole role = TypeRole::Record;
  std::type_index type = typeid(void);
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  std::vector<BaseLink> bases;
  // Component: a new instance; the instance of this type on an object (the
  // first component that is one, derived types included), as a pointer to
  // this type; and the same pointer from a Component*.
  std::function<std::unique_ptr<Component>()> createComponent;
  std::function<void*(Object&)> findOn;
  std::function<void*(Component*)> fromComponent;
  // Asset: a new instance, and a pointer to this type from an Asset*.
  std::function<std::shared_ptr<Asset>()> createAsset;
  std::function<void*(Asset*)> fromAsset;
};

struct EnumInfo {
  std::string name;
  std::vector<std::pair<std::string, long long>> values;
};

// A field or method found on a type or one of its bases, with the pointer
// conversion from the looked-up type to the type that registered it.
struct FoundField {
  const FieldInfo* field = nullptr;
  std::vector<void* (*)(void*)> upcasts;
  void* Address(void* owner) const;
};
struct FoundMethod {
  const MethodInfo* method = nullptr;
  std::vector<void* (*)(void*)> upcasts;
  void Call(void* self, const ListenerArgument& arg) const;
};

class TypeRegistry;

// The fluent description of one type.
template <class T>
class TypeBuilder {
 public:
  TypeBuilder(TypeRegistry& reg, TypeInfo& info) : reg_(&reg), info_(&info) {}

  template <class M, class Owner>
  TypeBuilder& Field(std::string name, M Owner::*member);

  // A method of the type (or of one of its bases) for authored listeners.
  template <class R, class B>
  TypeBuilder& Method(std::string name, R (B::*fn)());
  template <class R, class A, class B>
  TypeBuilder& Method(std::string name, R (B::*fn)(A));

  // Inherit the fields and methods registered for B.
  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>, "Base<B>() needs B to be a base of the type");
    info_->bases.push_back(
        {typeid(B), [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); }});
    return *this;
  }

  const TypeInfo& Info() const { return *info_; }

 private:
  TypeRegistry* reg_;
  TypeInfo* info_;
};

class TypeRegistry {
 public:
  TypeRegistry() = default;
  TypeRegistry(const TypeRegistry&) = delete;
  TypeRegistry& operator=(const TypeRegistry&) = delete;

  template <class T>
  TypeBuilder<T> Component(std::string name = std::string(T::kTypeName)) {
    static_assert(std::is_base_of_v<engine::Component, T>, "Component<T> needs a component");
    TypeInfo& info = Add(typeid(T), std::move(name), TypeRole::Component);
    if constexpr (!std::is_abstract_v<T>) {
      info.createComponent = [] { return std::unique_ptr<engine::Component>(new T()); };
    }
    info.findOn = [](Object& o) -> void* { return o.GetComponent<T>(); };
    info.fromComponent = [](engine::Component* c) -> void* { return dynamic_cast<T*>(c); };
    return {*this, info};
  }

  template <class T>
  TypeBuilder<T> Asset(std::string name) {
    static_assert(std::is_base_of_v<engine::Asset, T>, "Asset<T> needs an engine::Asset");
    TypeInfo& info = Add(typeid(T), std::move(name), TypeRole::Asset);
    if constexpr (!std::is_abstract_v<T>) {
      info.createAsset = [] { return std::shared_ptr<engine::Asset>(std::make_shared<T>()); };
    }
    info.fromAsset = [](engine::Asset* a) -> void* { return dynamic_cast<T*>(a); };
    return {*this, info};
  }

  template <class T>
  TypeBuilder<T> Record(std::string name) {
    static_assert(std::is_class_v<T> && std::is_default_constructible_v<T>,
                  "Record<T> needs a default-constructible struct");
    return {*this, Add(typeid(T), std::move(name), TypeRole::Record)};
  }

  template <class E>
  void Enum(std::string name, std::initializer_list<std::pair<const char*, E>> values) {
    static_assert(std::is_enum_v<E>, "Enum<E> needs an enum");
    EnumInfo info{std::move(name), {}};
    for (const auto& [n, v] : values)
      info.values.emplace_back(n, static_cast<long long>(v));
    AddEnum(typeid(E), std::move(info));
  }

  // Lookups (by authored name or by C++ type); null when not registered.
  const TypeInfo* FindByName(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  const EnumInfo* FindEnum(std::type_index type) const;
  template <class T>
  const TypeInfo* Find() const {
    return Find(typeid(T));
  }
  // A field or method of the type or of one of its registered bases.
  FoundField FindField(const TypeInfo& type, std::string_view name) const;
  FoundMethod FindMethod(const TypeInfo& type, std::string_view name) const;
  // Every field of the type, bases first.
  std::vector<FoundField> AllFields(const TypeInfo& type) const;
  const std::vector<std::unique_ptr<TypeInfo>>& Types() const { return types_; }

  // Reports (as error lines) fields whose record or enum type, and bases that
  // were never registered, and names registered twice. Returns the count.
  int Verify() const;

  // The value description of a C++ member type (made once per type).
  template <class M>
  const ValueType* ValueTypeOf();

 private:
  TypeInfo& Add(std::type_index type, std::string name, TypeRole role);
  void AddEnum(std::type_index type, EnumInfo info);
  const ValueType* Intern(std::type_index type, std::unique_ptr<ValueType> vt);
  const ValueType* Existing(std::type_index type) const;

  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::map<std::string, TypeInfo*, std::less<>> byName_;
  std::map<std::type_index, TypeInfo*> byType_;
  std::map<std::type_index, EnumInfo> enums_;
  std::map<std::type_index, std::unique_ptr<ValueType>> values_;
  std::vector<std::string> duplicates_;
};

// --- implementation of the templates ------------------------------------------

namespace reflection_detail {

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {
  using Element = E;
};
template <class T>
struct IsRef : std::false_type {};
template <class U>
struct IsRef<Ref<U>> : std::true_type {
  using Target = U;
};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class U>
struct IsSharedPtr<std::shared_ptr<U>> : std::true_type {
  using Target = U;
};
template <class T>
struct IsEvent : std::false_type {};
template <class... A>
struct IsEvent<Event<A...>> : std::true_type {};

// A component argument: SomeComponent* or Ref<SomeComponent>.
template <class T>
struct ComponentArg : std::false_type {};
template <class U>
struct ComponentArg<U*> : std::bool_constant<std::is_base_of_v<Component, U>> {
  using Target = U;
};
template <class U>
struct ComponentArg<Ref<U>> : std::bool_constant<std::is_base_of_v<Component, U>> {
  using Target = U;
};

template <class A>
constexpr ArgKind ArgKindOf() {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, bool>)
    return ArgKind::Bool;
  else if constexpr (std::is_same_v<D, int>)
    return ArgKind::Int;
  else if constexpr (std::is_same_v<D, float>)
    return ArgKind::Float;
  else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>)
    return ArgKind::String;
  else if constexpr (std::is_same_v<D, Object*> || std::is_same_v<D, Ref<Object>>)
    return ArgKind::Object;
  else if constexpr (ComponentArg<D>::value)
    return ArgKind::Component;
  else
    static_assert(sizeof(A) == 0,
                  "authored methods take bool, int, float, a string, Object* or Ref<Object>, "
                  "or a component pointer or Ref");
}

inline Object* ArgObject(const ListenerArgument& arg) {
  return std::holds_alternative<Ref<Object>>(arg) ? std::get<Ref<Object>>(arg).Get() : nullptr;
}

template <class A>
decltype(auto) ArgValue(const ListenerArgument& arg) {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, bool>)
    return std::holds_alternative<bool>(arg) && std::get<bool>(arg);
  else if constexpr (std::is_same_v<D, int>)
    return std::holds_alternative<int>(arg) ? std::get<int>(arg) : 0;
  else if constexpr (std::is_same_v<D, float>)
    return std::holds_alternative<float>(arg) ? std::get<float>(arg) : 0.0f;
  else if constexpr (std::is_same_v<D, std::string>)
    return std::holds_alternative<std::string>(arg) ? std::get<std::string>(arg) : std::string();
  else if constexpr (std::is_same_v<D, std::string_view>)
    return std::holds_alternative<std::string>(arg) ? std::string_view(std::get<std::string>(arg))
                                                    : std::string_view();
  else if constexpr (std::is_same_v<D, Object*>)
    return ArgObject(arg);
  else if constexpr (std::is_same_v<D, Ref<Object>>)
    return Ref<Object>(ArgObject(arg));
  else {
    // Looked up on each call, so a copied listener finds the copy's component.
    using U = typename ComponentArg<D>::Target;
    Object* o = ArgObject(arg);
    return D(o ? o->template GetComponent<U>() : nullptr);
  }
}

}  // namespace reflection_detail

template <class M>
const ValueType* TypeRegistry::ValueTypeOf() {
  using namespace reflection_detail;
  if (const ValueType* vt = Existing(typeid(M))) return vt;
  auto vt = std::make_unique<ValueType>();
  vt->type = typeid(M);
  vt->cppName = typeid(M).name();
  if constexpr (std::is_same_v<M, bool>) {
    vt->kind = FieldKind::Bool;
  } else if constexpr (std::is_same_v<M, int>) {
    vt->kind = FieldKind::Int;
  } else if constexpr (std::is_same_v<M, float>) {
    vt->kind = FieldKind::Float;
  } else if constexpr (std::is_same_v<M, std::string>) {
    vt->kind = FieldKind::String;
  } else if constexpr (std::is_enum_v<M>) {
    vt->kind = FieldKind::Enum;
    vt->setEnum = [](void* f, long long v) { *static_cast<M*>(f) = static_cast<M>(v); };
  } else if constexpr (std::is_same_v<M, Vec2>) {
    vt->kind = FieldKind::Vec2;
  } else if constexpr (std::is_same_v<M, Vec3>) {
    vt->kind = FieldKind::Vec3;
  } else if constexpr (std::is_same_v<M, Vec4>) {
    vt->kind = FieldKind::Vec4;
  } else if constexpr (std::is_same_v<M, Color>) {
    vt->kind = FieldKind::Color;
  } else if constexpr (std::is_same_v<M, Quat>) {
    vt->kind = FieldKind::Quat;
  } else if constexpr (std::is_same_v<M, engine::Curve>) {
    vt->kind = FieldKind::Curve;
  } else if constexpr (IsVector<M>::value) {
    using E = typename IsVector<M>::Element;
    vt->kind = FieldKind::List;
    vt->element = ValueTypeOf<E>();
    vt->listSize = [](const void* l) { return static_cast<const M*>(l)->size(); };
    vt->listResize = [](void* l, size_t n) { static_cast<M*>(l)->resize(n); };
    vt->listAt = [](void* l, size_t i) -> void* { return &(*static_cast<M*>(l))[i]; };
  } else if constexpr (IsRef<M>::value) {
    using U = typename IsRef<M>::Target;
    if constexpr (std::is_same_v<U, Object>) {
      vt->kind = FieldKind::ObjectRef;
      vt->assignObject = [](void* f, Object* o) {
        *static_cast<M*>(f) = Ref<Object>(o);
        return o != nullptr;
      };
    } else {
      static_assert(std::is_base_of_v<engine::Component, U>,
                    "Ref fields refer to Object or to a component type");
      vt->kind = FieldKind::ComponentRef;
      vt->type = typeid(U);
      vt->assignObject = [](void* f, Object* o) {
        U* c = o ? o->GetComponent<U>() : nullptr;
        *static_cast<M*>(f) = Ref<U>(c);
        return c != nullptr;
      };
    }
  } else if constexpr (IsSharedPtr<M>::value) {
    using U = typename IsSharedPtr<M>::Target;
    static_assert(std::is_base_of_v<engine::Asset, U>, "shared_ptr fields refer to assets");
    vt->kind = FieldKind::AssetRef;
    vt->type = typeid(U);
    vt->assignAsset = [](void* f, const std::shared_ptr<engine::Asset>& a) {
      auto typed = std::dynamic_pointer_cast<U>(a);
      *static_cast<M*>(f) = typed;
      return typed != nullptr;
    };
  } else if constexpr (IsEvent<M>::value) {
    vt->kind = FieldKind::Event;
    vt->event = [](void* f) -> AuthoredListeners* { return static_cast<M*>(f); };
  } else {
    static_assert(std::is_class_v<M> && std::is_default_constructible_v<M>,
                  "unsupported field type: register it as a Record<> or use a supported kind");
    vt->kind = FieldKind::Record;
  }
  return Intern(typeid(M), std::move(vt));
}

template <class T>
template <class M, class Owner>
TypeBuilder<T>& TypeBuilder<T>::Field(std::string name, M Owner::*member) {
  static_assert(std::is_base_of_v<Owner, T> || std::is_same_v<Owner, T>,
                "Field() takes a member of the registered type");
  FieldInfo f;
  f.name = std::move(name);
  f.type = reg_->template ValueTypeOf<M>();
  f.address = [member](void* owner) -> void* {
    return &(static_cast<Owner*>(static_cast<T*>(owner))->*member);
  };
  info_->fields.push_back(std::move(f));
  return *this;
}

template <class T>
template <class R, class B>
TypeBuilder<T>& TypeBuilder<T>::Method(std::string name, R (B::*fn)()) {
  static_assert(std::is_base_of_v<B, T>, "Method() takes a method of the registered type");
  MethodInfo m;
  m.name = std::move(name);
  m.call = [fn](void* self, const ListenerArgument&) {
    (static_cast<B*>(static_cast<T*>(self))->*fn)();
  };
  info_->methods.push_back(std::move(m));
  return *this;
}

template <class T>
template <class R, class A, class B>
TypeBuilder<T>& TypeBuilder<T>::Method(std::string name, R (B::*fn)(A)) {
  static_assert(std::is_base_of_v<B, T>, "Method() takes a method of the registered type");
  using D = std::remove_cvref_t<A>;
  MethodInfo m;
  m.name = std::move(name);
  m.arg = reflection_detail::ArgKindOf<A>();
  if constexpr (reflection_detail::ComponentArg<D>::value) {
    using U = typename reflection_detail::ComponentArg<D>::Target;
    m.argType = typeid(U);
    m.argFoundOn = [](Object& o) { return o.GetComponent<U>() != nullptr; };
  }
  m.call = [fn](void* self, const ListenerArgument& arg) {
    (static_cast<B*>(static_cast<T*>(self))->*fn)(reflection_detail::ArgValue<A>(arg));
  };
  info_->methods.push_back(std::move(m));
  return *this;
}

}  // namespace engine
