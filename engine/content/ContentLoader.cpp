/*
 * Turns JSON text into object trees, scenes and assets, with the type registry saying where each
 * named field lives and how it is written. Impl works in passes: ReadNode and the Read methods
 * under it build the tree and fill in plain values, while paths to objects are queued in a
 * FileContext; ResolvePending looks those up in the finished tree, and validation comes last.
 * Nested templates and assets are fetched through Resources, which can lead back into this loader,
 * so Impl keeps what is in progress across such calls. Problems become error lines, and reading
 * goes on where it can.
 */
#include "engine/content/ContentLoader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/content/ContentFiles.h"
#include "engine/log/Log.h"
#include "engine/scene/Runtime.h"

namespace engine {

namespace {

using Json = nlohmann::json;

std::string Child(const std::string& where, std::string_view key) {
  return JsonPointerChild(where, key);
}
// An index is digits alone, so it needs none of the escaping a key gets.
std::string Child(const std::string& where, size_t index) {
  return where + "/" + std::to_string(index);
}

// A member function call bound by type: finds the component on the target
// when raised, so a copied listener calls into the copy.
class BoundMethod : public AuthoredCall {
 public:
  BoundMethod(std::function<void*(Object&)> find, MethodInfo method,
              std::vector<void* (*)(void*)> upcasts)
      : find_(std::move(find)), method_(std::move(method)), upcasts_(std::move(upcasts)) {}
  void Call(Object& target, const ListenerArgument& argument) const override {
    void* self = find_(target);
    if (!self) return;
    // find_ yields a pointer to the named component type. The method may be declared on a base of
    // it, so the casts are applied in order to reach the address the method expects.
    for (auto up : upcasts_)
      self = up(self);
    method_.call(self, argument);
  }

 private:
  std::function<void*(Object&)> find_;
  MethodInfo method_;
  std::vector<void* (*)(void*)> upcasts_;
};

// An object path met while the tree is still being built. `field` is a raw address inside a
// component or template tree, so its storage must stay put until ResolvePending has written to it.
struct PendingRef {
  void* field;
  const ValueType* type;
  std::string path;
  std::string where;
};

// A listener already added to its event but without its target. It is remembered by event and
// index, since the event hands out its listeners by value.
struct PendingListener {
  AuthoredListeners* event = nullptr;
  size_t index = 0;
  std::string path;
  std::string componentType;
  std::function<void*(Object&)> find;
  bool argIsObject = false;
  std::string argPath;
  // A component argument: the object at argPath must carry one.
  bool (*argFoundOn)(Object&) = nullptr;
  std::type_index argType = typeid(void);
  std::string where;
};

// What one file being loaded needs while its tree is built.
struct FileContext {
  std::string path;  // under the content root
  std::string file;  // as shown in error lines
  // Set for templates and scenes. An asset leaves it false, and object paths and listeners in it
  // are then refused instead of queued.
  bool hasTree = false;
  // Where paths start. While it is null, FindPath matches the first segment against sceneRoots
  // instead.
  Object* templateRoot = nullptr;
  std::vector<Object*> sceneRoots;
  std::vector<PendingRef> refs;
  std::vector<PendingListener> listeners;
  // The component address and field name of each override read so far, to catch a field set by two
  // of them.
  std::set<std::pair<const void*, std::string>> overridden;
  // The JSON pointer of each component written out in this file. Components that came in with a
  // cloned template are absent, and Validate falls back to the object's name for them.
  std::map<const Component*, std::string> componentAt;
};

// Whether an error line was written since the log held `mark` lines.
bool ErrorSince(size_t mark) {
  const auto& lines = Log::Lines();
  for (size_t i = mark; i < lines.size(); ++i) {
    if (lines[i].level == LogLevel::Error) return true;
  }
  return false;
}

// Takes whole numbers in either notation: 3 and 3.0 both give 3, while 3.5 is refused. `out` is
// written only on success.
bool IsInteger(const Json& j, long long& out) {
  if (j.is_number_integer()) {
    // A value above the signed maximum would turn negative in the conversion, so it is refused
    // first.
    if (j.is_number_unsigned() &&
        j.get<unsigned long long>() >
            static_cast<unsigned long long>(std::numeric_limits<long long>::max()))
      return false;
    out = j.get<long long>();
    return true;
  }
  if (j.is_number_float()) {
    double d = j.get<double>();
    // The limit lies just under 2^53, below which a double holds each whole number exactly.
    if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 9.0e15) {
      out = static_cast<long long>(d);
      return true;
    }
  }
  return false;
}

// A number that fits a float; false for anything else. A double beyond the
// float range must not be cast: that is undefined, and would give infinity.
bool ToFloat(const Json& j, float& out) {
  if (!j.is_number()) return false;
  double d = j.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(d);
  return true;
}

enum class FloatsRead { Ok, WrongShape, OutOfRange };

// Elements before a bad one have already been written to `out` when this fails. A caller that must
// keep its old value passes a scratch array, as ReadVector does.
FloatsRead ReadFloatArray(const Json& j, float* out, size_t n) {
  if (!j.is_array() || j.size() != n) return FloatsRead::WrongShape;
  for (size_t i = 0; i < n; ++i) {
    if (!j[i].is_number()) return FloatsRead::WrongShape;
    if (!ToFloat(j[i], out[i])) return FloatsRead::OutOfRange;
  }
  return FloatsRead::Ok;
}

bool ReadFloats(const Json& j, float* out, size_t n) {
  return ReadFloatArray(j, out, n) == FloatsRead::Ok;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Takes 3 or 4 numbers or a hex string; alpha stays 1 when left out. "#ff8000" gives 255/255,
// 128/255 and 0/255, about (1, 0.5, 0, 1). `out` is untouched on failure.
bool ReadColor(const Json& j, Color& out) {
  float v[4] = {1, 1, 1, 1};
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    if (!ReadFloats(j, v, j.size())) return false;
    out = Color(v[0], v[1], v[2], v[3]);
    return true;
  }
  if (!j.is_string()) return false;
  const std::string& s = j.get_ref<const std::string&>();
  if (s.size() != 7 && s.size() != 9) return false;
  if (s[0] != '#') return false;
  // i steps over digit pairs and k over channels. The length is 7 or 9 here, so s[i + 1] always
  // exists, and a ninth-character string fills v[3] with its alpha.
  for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
    int hi = HexDigit(s[i]);
    int lo = HexDigit(s[i + 1]);
    if (hi < 0 || lo < 0) return false;
    v[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = Color(v[0], v[1], v[2], v[3]);
  return true;
}

// The array form has 2 or 4 numbers, and [time, value] gets zero tangents. The object form needs
// "time" and "value", leaves absent tangents as the Keyframe had them and refuses unknown keys.
bool ReadKey(const Json& j, Keyframe& k) {
  if (j.is_array()) {
    float v[4] = {0, 0, 0, 0};
    if (j.size() != 2 && j.size() != 4) return false;
    if (!ReadFloats(j, v, j.size())) return false;
    k = {v[0], v[1], v[2], v[3]};
    return true;
  }
  if (!j.is_object()) return false;
  float* slots[4] = {&k.time, &k.value, &k.inTangent, &k.outTangent};
  const char* names[4] = {"time", "value", "inTangent", "outTangent"};
  for (auto it = j.begin(); it != j.end(); ++it) {
    int slot = -1;
    for (int i = 0; i < 4; ++i) {
      if (it.key() == names[i]) slot = i;
    }
    if (slot < 0 || !ToFloat(*it, *slots[slot])) return false;
  }
  return j.contains("time") && j.contains("value");
}

std::string Describe(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::object:
      return "an object";
    default:
      return "a number";
  }
}

// Far deeper than any authored tree, far shallower than the stack allows.
constexpr int kMaxNodeDepth = 128;

}  // namespace

// The working part of the loader. Its members outlive a single file on purpose: loading one file
// can start loading another before the first is done, and cycles and depth can be seen only across
// that whole chain.
struct ContentLoader::Impl {
  ContentLoader& loader;
  // Templates being loaded, outermost first (nested instances of one of these
  // are a cycle), with their roots once created (references may point there).
  std::vector<std::string> templateStack;
  // An entry exists only while its template loads, and is null until the root object exists.
  std::map<std::string, Object*, std::less<>> templateRoots;
  // Registered before their fields are read, so an asset that refers back to itself, directly or
  // through another asset, gets the object under construction instead of starting a second load.
  std::map<std::string, std::shared_ptr<Asset>, std::less<>> assetsInProgress;
  // Object nodes being read, counted across the nested templates loaded
  // meanwhile (they load through this loader, inside the outer read).
  int nodeDepth = 0;

  explicit Impl(ContentLoader& l) : loader(l) {}
  const TypeRegistry& Reg() const { return loader.registry_; }

  // Adds to the loader's count as well as the log. An empty `where` stands for the file as a whole
  // and is left out of the line.
  void Error(FileContext& ctx, const std::string& where, const std::string& message) {
    ++loader.errors_;
    Log::Error(ctx.file + ": " + (where.empty() ? "" : where + ": ") + message);
  }

  std::string FileName(std::string_view path) const {
    if (loader.root_.empty()) return std::string(path);
    return loader.root_ + "/" + std::string(path);
  }

  bool Parse(FileContext& ctx, std::string_view text, Json& out) {
    // Every library error, not only syntax: a number beyond double range
    // (1e309) is an out_of_range error.
    try {
      out = Json::parse(text.begin(), text.end());
      return true;
    } catch (const Json::exception& e) {
      Error(ctx, "", "malformed JSON: " + JsonErrorMessage(e));
    }
    return false;
  }

  // Keys a JSON object may have; anything else is reported (catches typos).
  void CheckKeys(FileContext& ctx, const Json& j, const std::string& where,
                 std::initializer_list<std::string_view> allowed) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool ok = false;
      for (std::string_view a : allowed)
        ok = ok || it.key() == a;
      if (!ok) Error(ctx, Child(where, it.key()), "unknown key");
    }
  }

  // --- values ------------------------------------------------------------------

  void ReadFields(FileContext& ctx, const Json& j, void* owner, const TypeInfo& type,
                  const std::string& where) {
    if (!j.is_object()) {
      Error(ctx, where, "expected an object of field values, got " + Describe(j));
      return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
      std::string at = Child(where, it.key());
      FoundField f = Reg().FindField(type, it.key());
      if (!f.field) {
        // The key is skipped and the rest are still read, so one load reports each misspelt field
        // rather than just the first.
        Error(ctx, at, "unknown field of " + type.name);
        continue;
      }
      ReadValue(ctx, *it, f.Address(owner), *f.field->type, at);
    }
  }

  void ReadValue(FileContext& ctx, const Json& j, void* field, const ValueType& vt,
                 const std::string& where) {
    auto expect = [&](const std::string& what) {
      Error(ctx, where, "expected " + what + ", got " + Describe(j));
    };
    long long n = 0;
    switch (vt.kind) {
      case FieldKind::Bool:
        if (!j.is_boolean()) return expect("true or false");
        *static_cast<bool*>(field) = j.get<bool>();
        return;
      case FieldKind::Int:
        if (!j.is_number()) return expect("a number");
        // IsInteger runs first because it is what sets n. 2147483647 and 5.0 pass; 2147483648 and
        // 5.5 do not.
        if (!IsInteger(j, n) || n < std::numeric_limits<int>::min() ||
            n > std::numeric_limits<int>::max())
          return Error(ctx, where, "expected a whole number in the int range");
        *static_cast<int*>(field) = static_cast<int>(n);
        return;
      case FieldKind::Float: {
        float v = 0;
        if (!j.is_number()) return expect("a number");
        if (!ToFloat(j, v)) return Error(ctx, where, "number out of range");
        *static_cast<float*>(field) = v;
        return;
      }
      case FieldKind::String:
        if (!j.is_string()) return expect("a string");
        *static_cast<std::string*>(field) = j.get<std::string>();
        return;
      case FieldKind::Enum:
        return ReadEnum(ctx, j, field, vt, where);
      case FieldKind::Vec2:
        ReadVector(ctx, j, &(*static_cast<Vec2*>(field))[0], 2, where, "an array of 2 numbers");
        return;
      case FieldKind::Vec3:
        ReadVector(ctx, j, &(*static_cast<Vec3*>(field))[0], 3, where, "an array of 3 numbers");
        return;
      case FieldKind::Vec4:
        ReadVector(ctx, j, &(*static_cast<Vec4*>(field))[0], 4, where, "an array of 4 numbers");
        return;
      case FieldKind::Color:
        if (!ReadColor(j, *static_cast<Color*>(field)))
          expect("[r, g, b], [r, g, b, a] or \"#rrggbb\"");
        return;
      case FieldKind::Quat: {
        // Rotations are authored as Euler degrees and stored as a quaternion; the field keeps its
        // value if the numbers are bad.
        Vec3 e{0};
        if (ReadVector(ctx, j, &e[0], 3, where, "Euler degrees [x, y, z]"))
          *static_cast<Quat*>(field) = math::Euler(e);
        return;
      }
      case FieldKind::Curve:
        return ReadCurve(ctx, j, *static_cast<Curve*>(field), where);
      case FieldKind::List:
        return ReadList(ctx, j, field, vt, where);
      case FieldKind::Record: {
        const TypeInfo* rec = Reg().Find(vt.type);
        if (!rec) return Error(ctx, where, "record type " + vt.cppName + " is not registered");
        // A record's fields are read in place at the record's own address, so records may nest and
        // may hold references of their own.
        return ReadFields(ctx, j, field, *rec, where);
      }
      case FieldKind::ObjectRef:
      case FieldKind::ComponentRef:
        return ReadObjectRef(ctx, j, field, vt, where);
      case FieldKind::AssetRef:
        return ReadAssetRef(ctx, j, field, vt, where);
      case FieldKind::Event:
        return ReadEvent(ctx, j, *vt.event(field), where);
    }
  }

  // n floats into `out` (left as it was on error); a number beyond float
  // range is reported as such, like a float field.
  bool ReadVector(FileContext& ctx, const Json& j, float* out, size_t n, const std::string& where,
                  const char* expected) {
    // Read into a scratch array first, since ReadFloatArray may fail after some elements: [1, "x",
    // 3] must not leave a vector half changed.
    float read[4] = {0, 0, 0, 0};
    switch (ReadFloatArray(j, read, n)) {
      case FloatsRead::Ok:
        std::copy(read, read + n, out);
        return true;
      case FloatsRead::OutOfRange:
        Error(ctx, where, "number out of range");
        return false;
      case FloatsRead::WrongShape:
        Error(ctx, where, std::string("expected ") + expected + ", got " + Describe(j));
        return false;
    }
    return false;
  }

  void ReadEnum(FileContext& ctx, const Json& j, void* field, const ValueType& vt,
                const std::string& where) {
    const EnumInfo* e = Reg().FindEnum(vt.type);
    if (!e) return Error(ctx, where, "enum type " + vt.cppName + " is not registered");
    if (!j.is_string())
      return Error(ctx, where, "expected a " + e->name + " name, got " + Describe(j));
    const std::string& name = j.get_ref<const std::string&>();
    std::string names;
    for (const auto& [n, v] : e->values) {
      if (n == name) return vt.setEnum(field, v);
      // The names passed over are gathered on the way, so when none matches the list is complete
      // for the message.
      names += (names.empty() ? "" : ", ") + n;
    }
    Error(ctx, where, "unknown " + e->name + " '" + name + "' (one of " + names + ")");
  }

  void ReadCurve(FileContext& ctx, const Json& j, Curve& curve, const std::string& where) {
    if (!j.is_array()) {
      return Error(ctx, where, "expected an array of keys, got " + Describe(j));
    }
    // Collected aside and handed over at the end, so one bad key leaves the whole curve as it was.
    std::vector<Keyframe> keys;
    for (size_t i = 0; i < j.size(); ++i) {
      Keyframe k;
      if (!ReadKey(j[i], k)) {
        return Error(ctx, Child(where, i),
                     "expected a key [time, value], [time, value, inTangent, outTangent] or "
                     "{\"time\", \"value\", \"inTangent\", \"outTangent\"}");
      }
      keys.push_back(k);
    }
    curve.SetKeys(std::move(keys));
  }

  void ReadList(FileContext& ctx, const Json& j, void* field, const ValueType& vt,
                const std::string& where) {
    if (!j.is_array()) return Error(ctx, where, "expected an array, got " + Describe(j));
    // Emptied before it is sized, so that elements of a list being replaced by an override do not
    // survive: a record in the new list would otherwise keep old values in fields it does not
    // name. The size is set once, before any element is read, because queued references hold
    // addresses of elements.
    vt.listResize(field, 0);
    vt.listResize(field, j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      ReadValue(ctx, j[i], vt.listAt(field, i), *vt.element, Child(where, i));
    }
  }

  void ReadObjectRef(FileContext& ctx, const Json& j, void* field, const ValueType& vt,
                     const std::string& where) {
    if (j.is_null()) {
      vt.assignObject(field, nullptr);
      return;
    }
    if (vt.kind == FieldKind::ObjectRef && j.is_object()) {
      CheckKeys(ctx, j, where, {"template"});
      if (!j.contains("template") || !j["template"].is_string())
        return Error(ctx, where, "expected {\"template\": path}");
      std::string path = j["template"].get<std::string>();
      // A template reference is settled at once, unlike a path, because it points to a tree of its
      // own and not into the one being built.
      Object* t = TemplateRoot(ctx, path, Child(where, "template"));
      if (t) vt.assignObject(field, t);
      return;
    }
    if (!j.is_string()) {
      return Error(ctx, where,
                   vt.kind == FieldKind::ObjectRef
                       ? "expected an object path, {\"template\": path} or null, got " + Describe(j)
                       : "expected an object path or null, got " + Describe(j));
    }
    if (!ctx.hasTree) return Error(ctx, where, "an asset has no objects to refer to by path");
    // Cleared before queueing. On a cloned template the field may already point somewhere, and a
    // path that is later not found should leave null rather than that earlier object.
    vt.assignObject(field, nullptr);
    ctx.refs.push_back({field, &vt, j.get<std::string>(), where});
  }

  void ReadAssetRef(FileContext& ctx, const Json& j, void* field, const ValueType& vt,
                    const std::string& where) {
    if (j.is_null()) {
      vt.assignAsset(field, nullptr);
      return;
    }
    if (!j.is_string())
      return Error(ctx, where, "expected an asset path or null, got " + Describe(j));
    std::string path = j.get<std::string>();
    std::shared_ptr<Asset> a = FindAsset(path);
    if (!a) return Error(ctx, where, "no asset at '" + path + "'");
    // The asset loaded but is of another type than the field takes, so the message names both
    // types.
    if (!vt.assignAsset(field, a)) {
      Error(ctx, where,
            "'" + path + "' is a " + std::string(a->AssetTypeName()) + ", not a " + vt.cppName);
    }
  }

  void ReadEvent(FileContext& ctx, const Json& j, AuthoredListeners& ev, const std::string& where) {
    if (!j.is_array())
      return Error(ctx, where, "expected an array of listeners, got " + Describe(j));
    // The authored list replaces the one that was there, so an override of an event drops the
    // listeners cloned from the template instead of adding to them.
    ev.ClearAuthoredListeners();
    for (size_t i = 0; i < j.size(); ++i)
      ReadListener(ctx, j[i], ev, Child(where, i));
  }

  void ReadListener(FileContext& ctx, const Json& j, AuthoredListeners& ev,
                    const std::string& where) {
    if (!j.is_object()) return Error(ctx, where, "expected a listener object, got " + Describe(j));
    CheckKeys(ctx, j, where, {"target", "component", "method", "argument"});
    for (const char* key : {"target", "component", "method"}) {
      if (!j.contains(key) || !j[key].is_string())
        return Error(ctx, Child(where, key), "expected a string");
    }
    // Comes after the shape checks, so a malformed listener is described as such even in an asset.
    if (!ctx.hasTree) return Error(ctx, where, "an asset has no objects to call");
    std::string typeName = j["component"].get<std::string>();
    std::string methodName = j["method"].get<std::string>();
    const TypeInfo* type = Reg().FindByName(typeName);
    if (!type || type->role != TypeRole::Component)
      return Error(ctx, Child(where, "component"), "unknown component type '" + typeName + "'");
    FoundMethod m = Reg().FindMethod(*type, methodName);
    if (!m.method)
      return Error(ctx, Child(where, "method"), "no method '" + methodName + "' on " + typeName);
    AuthoredListener l;
    l.component = typeName;
    l.method = methodName;
    PendingListener p;
    p.event = &ev;
    p.path = j["target"].get<std::string>();
    p.componentType = typeName;
    p.find = type->findOn;
    p.where = where;
    // Read before anything is added, so a listener with a wrong argument is left out entirely
    // instead of calling with a default value.
    if (!ReadArgument(ctx, j, m.method->arg, l.argument, p, Child(where, "argument"))) return;
    p.argFoundOn = m.method->argFoundOn;
    p.argType = m.method->argType;
    l.call = std::make_shared<BoundMethod>(type->findOn, *m.method, m.upcasts);
    // Taken before the add, so it is the position the new listener is about to get.
    p.index = ev.AuthoredListenerList().size();
    ev.AddAuthoredListener(std::move(l));
    ctx.listeners.push_back(std::move(p));
  }

  // Checks the argument against what the method takes and stores it in `out`. For an object or
  // component it stores an empty Ref and leaves the path in `p`, because the object may not have
  // been read yet. A false return has already been reported.
  bool ReadArgument(FileContext& ctx, const Json& listener, ArgKind kind, ListenerArgument& out,
                    PendingListener& p, const std::string& where) {
    bool has = listener.contains("argument");
    if (kind == ArgKind::None) {
      if (has) Error(ctx, where, "the method takes no argument");
      // An argument that the method does not take is an error too, and drops the listener.
      return !has;
    }
    if (!has) {
      Error(ctx, where, "the method takes an argument");
      return false;
    }
    const Json& a = listener["argument"];
    long long n = 0;
    switch (kind) {
      case ArgKind::Bool:
        if (!a.is_boolean()) break;
        out.emplace<bool>(a.get<bool>());
        return true;
      case ArgKind::Int:
        if (!IsInteger(a, n) || n < std::numeric_limits<int>::min() ||
            n > std::numeric_limits<int>::max())
          break;
        out.emplace<int>(static_cast<int>(n));
        return true;
      case ArgKind::Float: {
        float v = 0;
        if (!ToFloat(a, v)) break;
        out.emplace<float>(v);
        return true;
      }
      case ArgKind::String:
        if (!a.is_string()) break;
        out.emplace<std::string>(a.get<std::string>());
        return true;
      case ArgKind::Object:
      case ArgKind::Component:
        if (!a.is_string()) break;
        out.emplace<Ref<Object>>();
        p.argIsObject = true;
        p.argPath = a.get<std::string>();
        return true;
      case ArgKind::None:
        break;
    }
    // Indexed by the ArgKind value, so the entries must keep the order of the enumerators, and a
    // new kind needs its words here.
    static const char* kinds[] = {"nothing",  "true or false",  "an integer",    "a number",
                                  "a string", "an object path", "an object path"};
    Error(ctx, where,
          std::string("expected ") + kinds[static_cast<int>(kind)] + ", got " + Describe(a));
    return false;
  }

  // --- references ----------------------------------------------------------------

  Object* TemplateRoot(FileContext& ctx, const std::string& path, const std::string& where) {
    // A template still loading is found here and not asked of the resources again, which would
    // start another load of it.
    auto it = templateRoots.find(path);
    if (it != templateRoots.end()) {
      // Still null when the template's root is itself an instance of another template:
      // ReadInstance does not fill the slot, and Template sets it only after ReadNode returns.
      if (!it->second)
        Error(ctx, where, "template '" + path + "' refers to itself before it exists");
      return it->second;
    }
    Object* t = loader.resources_.LoadTemplate(path);
    if (!t) Error(ctx, where, "no template at '" + path + "'");
    return t;
  }

  // Must look at the assets in progress first; going straight to the resources would read a
  // self-referring asset again from within its own load.
  std::shared_ptr<Asset> FindAsset(const std::string& path) {
    auto it = assetsInProgress.find(path);
    if (it != assetsInProgress.end()) return it->second;
    return loader.resources_.LoadAsset(path);
  }

  // Walks "a/b/c" one name at a time and returns null when a step fails. In a template "" and "."
  // mean the root and "a" is its child; in a scene "a" is a root object. Among siblings with the
  // same name the first wins. Empty segments are refused, so "a//b" and "a/" find nothing.
  Object* FindPath(const FileContext& ctx, std::string_view path) const {
    if (path == ".") path = "";
    Object* at = ctx.templateRoot;
    bool first = ctx.templateRoot == nullptr;
    while (true) {
      size_t slash = path.find('/');
      std::string_view part = path.substr(0, slash);
      if (part.empty() && !first) {
        if (slash == std::string_view::npos) return at;
        return nullptr;  // an empty segment
      }
      Object* next = nullptr;
      if (first) {
        for (Object* r : ctx.sceneRoots) {
          if (r->Name() == part) {
            next = r;
            break;
          }
        }
      } else {
        for (const auto& ch : at->Children()) {
          if (ch->Name() == part) {
            next = ch.get();
            break;
          }
        }
      }
      if (!next) return nullptr;
      at = next;
      first = false;
      if (slash == std::string_view::npos) return at;
      path = path.substr(slash + 1);
      // Without this, a trailing slash would reach the empty-part case on the next turn and return
      // the object.
      if (path.empty()) return nullptr;
    }
  }

  // Runs once the whole tree stands, so a path may point forward to an object written later in the
  // file. A path that fails is reported and the others are still resolved.
  void ResolvePending(FileContext& ctx) {
    for (const PendingRef& r : ctx.refs) {
      Object* o = FindPath(ctx, r.path);
      if (!o) {
        Error(ctx, r.where, "no object at path '" + r.path + "'");
        continue;
      }
      if (!r.type->assignObject(r.field, o)) {
        Error(ctx, r.where, "object '" + r.path + "' has no " + r.type->cppName);
      }
    }
    for (const PendingListener& p : ctx.listeners)
      ResolveListener(ctx, p);
    ctx.refs.clear();
    ctx.listeners.clear();
  }

  void ResolveListener(FileContext& ctx, const PendingListener& p) {
    // Copy the list out and back: listeners are only reachable by value.
    std::vector<AuthoredListener> list = p.event->AuthoredListenerList();
    if (p.index >= list.size()) return;
    AuthoredListener& l = list[p.index];
    Object* target = FindPath(ctx, p.path);
    if (!target) {
      Error(ctx, Child(p.where, "target"), "no object at path '" + p.path + "'");
    } else if (!p.find(*target)) {
      Error(ctx, Child(p.where, "target"), "object '" + p.path + "' has no " + p.componentType);
    } else {
      // When the target is missing the listener keeps its place with an empty target, so the
      // indices of the listeners still queued for this event stay right.
      l.target = Ref<Object>(target);
    }
    // Done even if the target failed, so both mistakes show up in the same run.
    if (p.argIsObject) ResolveArgument(ctx, p, l);
    // The list is put back whole and in the same order, which the other queued indices depend on.
    p.event->ClearAuthoredListeners();
    for (AuthoredListener& each : list)
      p.event->AddAuthoredListener(std::move(each));
  }

  // The argument stays the object: a component argument is looked up on it at
  // each call, so copies of the tree call with their own component.
  void ResolveArgument(FileContext& ctx, const PendingListener& p, AuthoredListener& l) {
    Object* arg = FindPath(ctx, p.argPath);
    if (!arg) {
      Error(ctx, Child(p.where, "argument"), "no object at path '" + p.argPath + "'");
    } else if (p.argFoundOn && !p.argFoundOn(*arg)) {
      // The registry's name is preferred in the message; the language's own type name serves when
      // the type is not registered.
      const TypeInfo* type = Reg().Find(p.argType);
      Error(ctx, Child(p.where, "argument"),
            "object '" + p.argPath + "' has no " + (type ? type->name : p.argType.name()));
      arg = nullptr;
    }
    // After a failure this stores a null reference, so the argument still has the kind the method
    // expects.
    l.argument.emplace<Ref<Object>>(arg);
  }

  // --- objects -------------------------------------------------------------------

  void ReadTransform(FileContext& ctx, const Json& j, Object& o, const std::string& where) {
    if (!j.is_object()) return Error(ctx, where, "expected an object, got " + Describe(j));
    CheckKeys(ctx, j, where, {"position", "rotation", "scale"});
    // Shared by the three reads below without mixing them up: each setter runs only after
    // ReadVector has filled v. A key that is absent or bad leaves that part of the transform
    // alone, so an override can change the position and keep the cloned scale.
    Vec3 v{0};
    const char* kNumbers = "an array of 3 numbers";
    if (j.contains("position") &&
        ReadVector(ctx, j["position"], &v[0], 3, Child(where, "position"), kNumbers))
      o.GetTransform().SetLocalPosition(v);
    if (j.contains("rotation") && ReadVector(ctx, j["rotation"], &v[0], 3, Child(where, "rotation"),
                                             "Euler degrees [x, y, z]"))
      o.GetTransform().SetLocalEulerAngles(v);
    if (j.contains("scale") &&
        ReadVector(ctx, j["scale"], &v[0], 3, Child(where, "scale"), kNumbers))
      o.GetTransform().SetLocalScale(v);
  }

  // name, tag, layer, active, transform: on a node, an instance or an override.
  void ReadObjectProperties(FileContext& ctx, const Json& j, Object& o, const std::string& where) {
    // Touches only what is present, which lets new nodes, instances and overrides share this
    // method: a key left out keeps the default on a new object and the cloned value on an
    // instance.
    if (j.contains("name")) {
      if (j["name"].is_string())
        o.SetName(j["name"].get<std::string>());
      else
        Error(ctx, Child(where, "name"), "expected a string, got " + Describe(j["name"]));
    }
    if (j.contains("tag")) {
      if (j["tag"].is_string())
        o.SetTag(j["tag"].get<std::string>());
      else
        Error(ctx, Child(where, "tag"), "expected a string, got " + Describe(j["tag"]));
    }
    if (j.contains("layer")) {
      long long n = -1;
      // Fractions and text fail in IsInteger, and 32 fails the range; the object then keeps the
      // layer it had.
      if (IsInteger(j["layer"], n) && n >= 0 && n <= 31)
        o.SetLayer(static_cast<int>(n));
      else
        Error(ctx, Child(where, "layer"), "expected a layer number 0..31");
    }
    if (j.contains("active")) {
      if (j["active"].is_boolean())
        o.SetActive(j["active"].get<bool>());
      else
        Error(ctx, Child(where, "active"), "expected true or false, got " + Describe(j["active"]));
    }
    if (j.contains("transform")) ReadTransform(ctx, j["transform"], o, Child(where, "transform"));
  }

  void ReadComponents(FileContext& ctx, const Json& j, Object& o, const std::string& where) {
    if (!j.is_array()) return Error(ctx, where, "expected an array, got " + Describe(j));
    for (size_t i = 0; i < j.size(); ++i)
      ReadComponent(ctx, j[i], o, Child(where, i));
  }

  void ReadComponent(FileContext& ctx, const Json& j, Object& o, const std::string& where) {
    if (!j.is_object()) return Error(ctx, where, "expected a component object, got " + Describe(j));
    CheckKeys(ctx, j, where, {"type", "enabled", "fields"});
    if (!j.contains("type") || !j["type"].is_string())
      return Error(ctx, Child(where, "type"), "expected a component type name");
    std::string name = j["type"].get<std::string>();
    const TypeInfo* type = Reg().FindByName(name);
    if (!type || type->role != TypeRole::Component || !type->createComponent)
      return Error(ctx, Child(where, "type"), "unknown component type '" + name + "'");
    std::unique_ptr<Component> c = type->createComponent();
    if (j.contains("enabled")) {
      if (j["enabled"].is_boolean())
        c->SetEnabled(j["enabled"].get<bool>());
      else
        Error(ctx, Child(where, "enabled"), "expected true or false");
    }
    // Ownership passes to the object here. The fields are filled in afterwards, through the
    // attached component, because queued references and the origins keep its address.
    Component& attached = o.AttachComponent(std::move(c));
    ctx.componentAt[&attached] = where;
    if (loader.origins_) loader.origins_->Record(attached, ctx.file, where);
    if (j.contains("fields"))
      ReadFields(ctx, j["fields"], type->fromComponent(&attached), *type, Child(where, "fields"));
  }

  void ReadChildren(FileContext& ctx, const Json& j, Object& parent, const std::string& where) {
    if (!j.is_array()) return Error(ctx, where, "expected an array, got " + Describe(j));
    for (size_t i = 0; i < j.size(); ++i) {
      std::unique_ptr<Object> child = ReadNode(ctx, j[i], Child(where, i), nullptr);
      // A child that could not be read has already been reported; it is dropped and its siblings
      // still load.
      if (child) parent.AdoptChild(std::move(child));
    }
  }

  // An object node or a nested template instance. `root` receives the object
  // as soon as it exists (a template's root, for references into it).
  std::unique_ptr<Object> ReadNode(FileContext& ctx, const Json& j, const std::string& where,
                                   Object** root) {
    if (!j.is_object()) {
      Error(ctx, where, "expected an object node, got " + Describe(j));
      return nullptr;
    }
    // Each level of children is a level of recursion here (and nested
    // templates load inside it): deep enough content would overflow the stack.
    if (nodeDepth >= kMaxNodeDepth) {
      // The count starts at 0, so level 128 is read at a count of 127, and level 129 arrives with
      // 128 and is dropped together with everything below it.
      Error(ctx, where,
            "objects nested deeper than " + std::to_string(kMaxNodeDepth) + " levels; skipped");
      return nullptr;
    }
    ++nodeDepth;
    std::unique_ptr<Object> node = ReadNodeBody(ctx, j, where, root);
    --nodeDepth;
    return node;
  }

  std::unique_ptr<Object> ReadNodeBody(FileContext& ctx, const Json& j, const std::string& where,
                                       Object** root) {
    if (j.contains("template")) return ReadInstance(ctx, j, where);
    CheckKeys(ctx, j, where,
              {"name", "tag", "layer", "active", "transform", "components", "children"});
    auto o = Object::Create("Object");
    // Published before the components are read, so a field that refers to the template being
    // loaded finds its root already there.
    if (root) *root = o.get();
    if (loader.origins_) loader.origins_->Record(*o, ctx.file, where);
    ReadObjectProperties(ctx, j, *o, where);
    if (j.contains("components"))
      ReadComponents(ctx, j["components"], *o, Child(where, "components"));
    if (j.contains("children")) ReadChildren(ctx, j["children"], *o, Child(where, "children"));
    return o;
  }

  std::unique_ptr<Object> ReadInstance(FileContext& ctx, const Json& j, const std::string& where) {
    CheckKeys(ctx, j, where,
              {"template", "name", "tag", "layer", "active", "transform", "overrides", "components",
               "children"});
    if (!j["template"].is_string()) {
      Error(ctx, Child(where, "template"), "expected a template path");
      return nullptr;
    }
    std::string path = j["template"].get<std::string>();
    if (std::find(templateStack.begin(), templateStack.end(), path) != templateStack.end()) {
      std::string chain;
      bool on = false;
      for (const std::string& p : templateStack) {
        on = on || p == path;
        // The chain starts at the repeated template and not at the outermost one: with a, b and c
        // loading, a reference to b reads "b -> c -> b".
        if (on) chain += p + " -> ";
      }
      Error(ctx, Child(where, "template"), "cycle of nested templates: " + chain + path);
      return nullptr;
    }
    // May run this loader again for the nested file, with templateStack and nodeDepth carried
    // along. What comes back belongs to the resources and is shared, so changes are made to a
    // clone.
    Object* source = loader.resources_.LoadTemplate(path);
    if (!source) {
      Error(ctx, Child(where, "template"), "no template at '" + path + "'");
      return nullptr;
    }
    std::unique_ptr<Object> o = Runtime::CloneTree(*source);
    if (loader.origins_) {
      // The cloned objects first take over the places of their sources; the root is then recorded
      // at the node in this file, which must come second.
      loader.origins_->RecordCopy(*source, *o);
      loader.origins_->Record(*o, ctx.file, where);
    }
    ReadObjectProperties(ctx, j, *o, where);
    // Overrides come before the node's own components and children, so their paths and component
    // lookups work on what the template supplied, apart from the root's properties just read.
    if (j.contains("overrides")) ReadOverrides(ctx, j["overrides"], *o, Child(where, "overrides"));
    if (j.contains("components"))
      ReadComponents(ctx, j["components"], *o, Child(where, "components"));
    if (j.contains("children")) ReadChildren(ctx, j["children"], *o, Child(where, "children"));
    return o;
  }

  void ReadOverrides(FileContext& ctx, const Json& j, Object& instance, const std::string& where) {
    if (!j.is_array())
      return Error(ctx, where, "expected an array of overrides, got " + Describe(j));
    FileContext inner;  // paths of overrides are relative to the instance
    // This context serves just to look up the target. Fields are still read with `ctx`, so an
    // object path written inside an override is resolved from the root of the file being loaded,
    // not from the instance.
    inner.templateRoot = &instance;
    for (size_t i = 0; i < j.size(); ++i) {
      const Json& e = j[i];
      std::string at = Child(where, i);
      if (!e.is_object()) {
        Error(ctx, at, "expected an override object, got " + Describe(e));
        continue;
      }
      CheckKeys(ctx, e, at,
                {"path", "component", "fields", "name", "tag", "layer", "active", "transform"});
      // Without a path the override applies to the instance's root, since FindPath gives the root
      // for "".
      std::string path =
          e.contains("path") && e["path"].is_string() ? e["path"].get<std::string>() : "";
      if (e.contains("path") && !e["path"].is_string()) {
        Error(ctx, Child(at, "path"), "expected an object path");
        continue;
      }
      Object* target = FindPath(inner, path);
      if (!target) {
        Error(ctx, Child(at, "path"), "no object at path '" + path + "' in the instance");
        continue;
      }
      ReadObjectProperties(ctx, e, *target, at);
      // An override may change object properties alone, such as the name or the active flag.
      if (!e.contains("fields")) continue;
      ReadOverrideFields(ctx, e, *target, at);
    }
  }

  void ReadOverrideFields(FileContext& ctx, const Json& e, Object& target, const std::string& at) {
    if (!e.contains("component") || !e["component"].is_string())
      return Error(ctx, Child(at, "component"), "expected the component type of the fields");
    std::string name = e["component"].get<std::string>();
    const TypeInfo* type = Reg().FindByName(name);
    if (!type || type->role != TypeRole::Component)
      return Error(ctx, Child(at, "component"), "unknown component type '" + name + "'");
    void* owner = type->findOn(target);
    if (!owner) return Error(ctx, Child(at, "component"), "the object has no component " + name);
    const Json& fields = e["fields"];
    if (fields.is_object()) {
      for (auto it = fields.begin(); it != fields.end(); ++it) {
        // A second override of a field is reported but still applied below, so the later value
        // stands.
        if (!ctx.overridden.insert({owner, it.key()}).second)
          Error(ctx, Child(Child(at, "fields"), it.key()), "field overridden twice");
      }
      RecordOverrides(ctx, fields, target, *type, owner, Child(at, "fields"));
    }
    ReadFields(ctx, fields, owner, *type, Child(at, "fields"));
  }

  void RecordOverrides(FileContext& ctx, const Json& fields, Object& target, const TypeInfo& type,
                       void* owner, const std::string& at) {
    if (!loader.origins_) return;
    // `owner` is the registered type's pointer, while origins are kept per Component, so the
    // component is found again by converting each one and comparing addresses.
    for (const auto& c : target.Components()) {
      if (type.fromComponent(c.get()) != owner) continue;
      for (auto it = fields.begin(); it != fields.end(); ++it)
        loader.origins_->RecordField(*c, it.key(), ctx.file, Child(at, it.key()));
      return;
    }
  }

  // OnValidate on every component; a problem it reports is followed by a line
  // naming the file and the component's place in it.
  void Validate(FileContext& ctx, Object& root) {
    root.ForEachInTree([&](Object& o) {
      for (const auto& c : o.Components()) {
        // OnValidate reports through the log and returns nothing, so a new error line after this
        // mark is the sign that it found a problem. The mark is taken per component to tie the
        // problem to the right one.
        size_t mark = Log::Lines().size();
        try {
          c->OnValidate();
        } catch (const std::exception& e) {
          // A throwing OnValidate becomes an error line, so the components after it are still
          // validated.
          Log::Error(std::string(c->TypeName()) + ".OnValidate failed: " + e.what());
        }
        if (!ErrorSince(mark)) continue;
        auto it = ctx.componentAt.find(c.get());
        std::string where = it != ctx.componentAt.end() ? it->second : "object '" + o.Name() + "'";
        Error(ctx, where,
              "validation of " + std::string(c->TypeName()) + " reported the problem above");
      }
    });
  }

  // --- files ---------------------------------------------------------------------

  FileContext Context(std::string_view path) const {
    FileContext ctx;
    ctx.path = std::string(path);
    ctx.file = FileName(path);
    return ctx;
  }

  std::unique_ptr<Object> Template(std::string_view path, std::string_view text) {
    FileContext ctx = Context(path);
    ctx.hasTree = true;
    Json j;
    if (!Parse(ctx, text, j)) return nullptr;
    // "objects" would make it a scene and "type" an asset, so either one is refused here even
    // though it is an object.
    if (!j.is_object() || j.contains("objects") || j.contains("type")) {
      Error(ctx, "", "expected a template (an object node)");
      return nullptr;
    }
    std::string key(path);
    templateStack.push_back(key);
    // Put in place before reading so that the loading template can be recognised. The address of
    // the entry is passed on, which works because a std::map does not move its entries while
    // nested templates add and erase theirs.
    templateRoots[key] = nullptr;
    std::unique_ptr<Object> root = ReadNode(ctx, j, "", &templateRoots[key]);
    if (root) {
      // Needed for a root that is an instance, where ReadNode leaves the slot null.
      templateRoots[key] = root.get();
      ctx.templateRoot = root.get();
      // Before Validate, so that OnValidate sees references already filled in.
      ResolvePending(ctx);
      Validate(ctx, *root);
    }
    // Nothing returns between the push and here, so a failed read also takes its template off the
    // stack and out of the map.
    templateStack.pop_back();
    templateRoots.erase(key);
    return root;
  }

  std::vector<std::unique_ptr<Object>> Scene(std::string_view path, std::string_view text) {
    std::vector<std::unique_ptr<Object>> roots;
    FileContext ctx = Context(path);
    ctx.hasTree = true;
    Json j;
    if (!Parse(ctx, text, j)) return roots;
    if (!j.is_object() || !j.contains("objects")) {
      Error(ctx, "", "expected a scene ({\"objects\": [...]})");
      return roots;
    }
    // Stray keys are reported, but the scene's objects are still loaded.
    CheckKeys(ctx, j, "", {"objects"});
    const Json& objs = j["objects"];
    if (!objs.is_array()) {
      Error(ctx, "/objects", "expected an array, got " + Describe(objs));
      return roots;
    }
    for (size_t i = 0; i < objs.size(); ++i) {
      std::unique_ptr<Object> o = ReadNode(ctx, objs[i], Child("/objects", i), nullptr);
      if (!o) continue;
      // FindPath needs the root as a plain pointer; ownership goes to `roots` on the next line,
      // and moving the unique_ptr does not move the object.
      ctx.sceneRoots.push_back(o.get());
      roots.push_back(std::move(o));
    }
    // Waits for the last root, so objects in different roots can refer to each other in either
    // direction.
    ResolvePending(ctx);
    for (auto& r : roots)
      Validate(ctx, *r);
    return roots;
  }

  std::shared_ptr<Asset> AssetText(std::string_view path, std::string_view text) {
    FileContext ctx = Context(path);
    Json j;
    if (!Parse(ctx, text, j)) return nullptr;
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
      Error(ctx, "", "expected an asset ({\"type\": name, \"fields\": {...}})");
      return nullptr;
    }
    CheckKeys(ctx, j, "", {"type", "fields"});
    std::string name = j["type"].get<std::string>();
    const TypeInfo* type = Reg().FindByName(name);
    if (!type || type->role != TypeRole::Asset || !type->createAsset) {
      Error(ctx, "/type", "unknown asset type '" + name + "'");
      return nullptr;
    }
    std::shared_ptr<Asset> asset = type->createAsset();
    // Path and file are set before the fields and the validation, which names the asset by its
    // path when OnValidate throws.
    asset->SetPath(std::string(path));
    asset->SetFile(ctx.file);
    std::string key(path);
    // From here until the erase, FindAsset returns this object for the path, possibly with fields
    // still unread.
    assetsInProgress[key] = asset;
    if (j.contains("fields"))
      ReadFields(ctx, j["fields"], type->fromAsset(asset.get()), *type, "/fields");
    assetsInProgress.erase(key);
    size_t mark = Log::Lines().size();
    ValidateAsset(*asset);
    // The asset is returned even so: validation problems are reported but do not turn the load
    // into a failure.
    if (ErrorSince(mark)) Error(ctx, "", "validation of " + name + " reported the problem above");
    return asset;
  }
};

ContentLoader::ContentLoader(const TypeRegistry& registry, Resources& resources,
                             std::string contentRoot)
    : registry_(registry),
      resources_(resources),
      root_(std::move(contentRoot)),
      impl_(std::make_unique<Impl>(*this)) {
  // Error lines and file names add their own slash. "content//" becomes "content", while a lone
  // "/" is kept.
  while (root_.size() > 1 && root_.back() == '/')
    root_.pop_back();
}

ContentLoader::~ContentLoader() = default;

bool ContentLoader::ReadFile(std::string_view path, std::string& text) {
  FileContext ctx = impl_->Context(path);
  // The path is checked before it is joined to the root, so one that leads outside is never
  // opened.
  if (!SafeContentPath(path)) {
    impl_->Error(ctx, "", "not a path inside the content folder");
    return false;
  }
  std::string error;
  if (ReadContentFile(std::filesystem::path(root_) / std::string(path), text, error)) return true;
  impl_->Error(ctx, "", error);
  return false;
}

std::unique_ptr<Object> ContentLoader::LoadTemplate(std::string_view path) {
  std::string text;
  if (!ReadFile(path, text)) return nullptr;
  return impl_->Template(path, text);
}

std::shared_ptr<Asset> ContentLoader::LoadAsset(std::string_view path) {
  std::string text;
  if (!ReadFile(path, text)) return nullptr;
  return impl_->AssetText(path, text);
}

std::vector<std::unique_ptr<Object>> ContentLoader::LoadScene(std::string_view path) {
  std::string text;
  if (!ReadFile(path, text)) return {};
  return impl_->Scene(path, text);
}

std::unique_ptr<Object> ContentLoader::TemplateFromText(std::string_view path,
                                                        std::string_view text) {
  // The path still matters when the text is given: it names the template in error lines and takes
  // part in the check for cycles.
  return impl_->Template(path, text);
}

std::shared_ptr<Asset> ContentLoader::AssetFromText(std::string_view path, std::string_view text) {
  return impl_->AssetText(path, text);
}

std::vector<std::unique_ptr<Object>> ContentLoader::SceneFromText(std::string_view path,
                                                                  std::string_view text) {
  return impl_->Scene(path, text);
}

void ValidateTree(Object& root) {
  root.ForEachInTree([](Object& o) {
    for (const auto& c : o.Components()) {
      // Caught per component, so one that throws does not keep the rest of the tree from being
      // validated. The line names the object, as no file position is known here.
      try {
        c->OnValidate();
      } catch (const std::exception& e) {
        Log::Error(o.Name() + ": " + std::string(c->TypeName()) +
                   ".OnValidate failed: " + e.what());
      }
    }
  });
}

void ValidateAsset(Asset& asset) {
  // An exception from OnValidate ends here as an error line; AssetText relies on that line to
  // notice the failure.
  try {
    asset.OnValidate();
  } catch (const std::exception& e) {
    Log::Error(asset.Path() + ": " + std::string(asset.AssetTypeName()) +
               ".OnValidate failed: " + e.what());
  }
}

}  // namespace engine
