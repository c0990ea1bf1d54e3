/*
 * Decodes a byte stream into an ObjectGraph, or stops at the first error with a message and
 * position. Parser makes one forward pass: Header, then Body, which hands object records to
 * ValueRecord, and that recurses through ClassObject and ObjectArray for nested values. Finished
 * objects are filed by id, and references stay plain ids until Resolve runs after the last record,
 * since they may point forward. Methods return false on failure after storing the message through
 * Fail, so callers just pass false up.
 */
#include "engine/persist/ObjectGraphReader.h"

#include <bit>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/persist/ObjectGraphFormat.h"

namespace engine {
namespace {

using namespace object_graph;

// Member names and types of a class, shared by the records that repeat it
// through ClassWithId.
struct ClassMeta {
  std::string name;
  std::string library;
  std::vector<std::string> memberNames;
  // types and primitives are filled only when this is true; they then run parallel to memberNames,
  // one entry per member.
  bool typed = false;
  std::vector<BinaryType> types;
  std::vector<PrimitiveType> primitives;  // for Primitive and PrimitiveArray members
};

std::string RecordName(uint8_t type) {
  return "record type " + std::to_string(type);
}

// Holds the state of a single read: Run moves the graph out, so a parser can't be run twice.
class Parser {
 public:
  Parser(std::span<const uint8_t> bytes, const ObjectGraphLimits& limits)
      : in_(bytes), limits_(limits) {}

  Result<ObjectGraph> Run() {
    if (!Header() || !Body() || !Resolve()) return Result<ObjectGraph>::Fail(error_);
    return std::move(graph_);
  }

 private:
  // Input ------------------------------------------------------------------

  size_t Remaining() const { return in_.size() - pos_; }

  // Keeps the first message, so a caller that fails as a consequence can't replace the cause. The
  // position is where reading stood, which for errors found in Resolve is the end of the input.
  bool Fail(const std::string& message) {
    if (error_.empty()) error_ = message + " (at byte " + std::to_string(pos_) + ")";
    return false;
  }

  // Comparing n with what is left, rather than pos_ + n with the size, avoids overflow for a large
  // n. Reads pass this check before moving pos_, so pos_ stays within in_ and Remaining() can't
  // wrap below zero.
  bool Need(size_t n, const char* what) {
    if (n <= Remaining()) return true;
    return Fail(std::string("truncated stream: ") + what + " needs " + std::to_string(n) +
                " bytes, " + std::to_string(Remaining()) + " left");
  }

  bool U8(uint8_t& v, const char* what) {
    if (!Need(1, what)) return false;
    v = in_[pos_++];
    return true;
  }

  // Does no bounds check: callers must have called Need for sizeof(U) bytes. For uint16_t the
  // bytes 2C 01 give 0x2C | 0x01 << 8 = 300, whatever the host's byte order.
  template <class U>
  U TakeLittleEndian() {
    U v = 0;
    for (size_t i = 0; i < sizeof(U); ++i)
      v |= static_cast<U>(in_[pos_ + i]) << (8 * i);
    pos_ += sizeof(U);
    return v;
  }

  bool I32(int32_t& v, const char* what) {
    if (!Need(4, what)) return false;
    v = static_cast<int32_t>(TakeLittleEndian<uint32_t>());
    return true;
  }

  // Integers are assembled unsigned and then cast, so FE FF becomes 0xFFFE and, as int16_t, -2.
  // For bool, a nonzero byte of whatever value counts as true.
  template <class T>
  bool Primitive(T& v) {
    if (!Need(kWireSize<T>, "primitive value")) return false;
    if constexpr (std::is_same_v<T, bool>) {
      v = in_[pos_++] != 0;
    } else if constexpr (std::is_same_v<T, float>) {
      v = std::bit_cast<float>(TakeLittleEndian<uint32_t>());
    } else if constexpr (std::is_same_v<T, double>) {
      v = std::bit_cast<double>(TakeLittleEndian<uint64_t>());
    } else {
      v = static_cast<T>(TakeLittleEndian<std::make_unsigned_t<T>>());
    }
    return true;
  }

  // decoded_ never exceeds the limit, so the subtraction can't wrap, and a refused request leaves
  // the total unchanged.
  bool Charge(size_t bytes) {
    if (bytes <= limits_.maxDecodedBytes - decoded_) {
      decoded_ += bytes;
      return true;
    }
    return Fail("decoded data larger than the limit of " + std::to_string(limits_.maxDecodedBytes) +
                " bytes");
  }

  // Length-prefixed: the length in 7-bit groups, low group first.
  bool String(std::string& out, const char* what) {
    // The length bytes AC 02 give 0x2C + (2 << 7) = 300.
    uint32_t length = 0;
    for (int i = 0;; ++i) {
      uint8_t group;
      if (!U8(group, what)) return false;
      // The fifth group may hold only three bits: 28 + 3 = 31, which keeps the length within a
      // signed 32-bit count. The mask also rejects a continuation bit there, so the loop ends
      // after five bytes at most.
      if (i == 4 && (group & 0xf8)) return Fail(std::string(what) + ": bad string length");
      length |= static_cast<uint32_t>(group & 0x7f) << (7 * i);
      if (!(group & 0x80)) break;
    }
    if (length > limits_.maxStringLength) {
      return Fail(std::string(what) + ": string of " + std::to_string(length) +
                  " bytes is longer than the limit of " + std::to_string(limits_.maxStringLength));
    }
    // Both checks come before the copy, so a stream that claims more text than it holds allocates
    // nothing for it.
    if (!Need(length, what) || !Charge(length)) return false;
    out.assign(reinterpret_cast<const char*>(in_.data() + pos_), length);
    pos_ += length;
    return true;
  }

  bool Record(uint8_t& type) {
    // Bounds the work for long runs of tiny records. The stream header and MessageEnd count too;
    // typed primitive members don't, as they have no record byte.
    if (++records_ > limits_.maxRecords) {
      return Fail("more than " + std::to_string(limits_.maxRecords) + " records");
    }
    return U8(type, "record type");
  }

  bool Count(int32_t& n, size_t limit, const char* what) {
    if (!I32(n, what)) return false;
    if (n < 0) return Fail(std::string("negative ") + what + " " + std::to_string(n));
    if (static_cast<size_t>(n) > limit) {
      return Fail(std::string(what) + " " + std::to_string(n) + " is over the limit of " +
                  std::to_string(limit));
    }
    return true;
  }

  // Strings, classes, arrays and libraries share one id space. This uniqueness lets the emplace
  // calls assume a free key, and means that an id is found in at most one of the object maps.
  bool NewId(int32_t id) {
    if (ids_.insert(id).second) return true;
    return Fail("object id " + std::to_string(id) + " appears twice");
  }

  // Records ----------------------------------------------------------------

  bool Header() {
    uint8_t type;
    if (!Record(type)) return false;
    if (type != static_cast<uint8_t>(RecordType::SerializedStreamHeader)) {
      return Fail("not an object-graph stream: starts with " + RecordName(type));
    }
    // headerId is read only to step past it. The root id can't be checked yet, as its object comes
    // later; Resolve does that.
    int32_t headerId, major, minor;
    if (!I32(graph_.rootId, "root id") || !I32(headerId, "header id") ||
        !I32(major, "major version") || !I32(minor, "minor version")) {
      return false;
    }
    if (major != 1 || minor != 0) {
      return Fail("unsupported format version " + std::to_string(major) + "." +
                  std::to_string(minor));
    }
    return true;
  }

  bool Body() {
    for (;;) {
      uint8_t type;
      if (!Record(type)) return false;
      switch (static_cast<RecordType>(type)) {
        case RecordType::MessageEnd:
          if (Remaining() != 0) {
            return Fail(std::to_string(Remaining()) + " bytes after the end of the message");
          }
          return true;
        case RecordType::BinaryLibrary:
          if (!Library()) return false;
          break;
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
        case RecordType::BinaryObjectString:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
        case RecordType::BinaryArray:
        case RecordType::MethodCall:
        case RecordType::MethodReturn: {
          // The value can be dropped because objects, strings and arrays file themselves in the
          // maps by id while being read.
          Value ignored;
          if (!ValueRecord(type, ignored, 0)) return false;
          break;
        }
        default:
          return Fail("unexpected " + RecordName(type) + " between objects");
      }
    }
  }

  bool Library() {
    int32_t id;
    std::string name;
    if (!I32(id, "library id") || !String(name, "library name") || !NewId(id)) return false;
    libraries_.emplace(id, std::move(name));
    return true;
  }

  // A record where a value is expected: a member of a non-primitive type, an
  // element of an object array, or an object at the top level.
  bool ValueRecord(uint8_t type, Value& out, size_t depth) {
    // A library may be declared right before the value that uses it, so declarations are taken in
    // until another record type turns up.
    while (type == static_cast<uint8_t>(RecordType::BinaryLibrary)) {
      if (!Library() || !Record(type)) return false;
    }
    switch (static_cast<RecordType>(type)) {
      case RecordType::BinaryObjectString: {
        int32_t id;
        std::string text;
        if (!I32(id, "string id") || !String(text, "string") || !NewId(id)) return false;
        // Copied, not moved: the map keeps the text for later references while the value gets its
        // own.
        strings_.emplace(id, text);
        out = std::move(text);
        return true;
      }
      case RecordType::MemberPrimitiveTyped: {
        uint8_t primitive;
        return U8(primitive, "primitive type") &&
               PrimitiveValue(static_cast<PrimitiveType>(primitive), out);
      }
      case RecordType::MemberReference: {
        int32_t id;
        if (!I32(id, "reference id")) return false;
        out = ObjectRef{id};
        return true;
      }
      case RecordType::ObjectNull:
        out = std::monostate{};
        return true;
      case RecordType::ClassWithId:
      case RecordType::SystemClassWithMembers:
      case RecordType::ClassWithMembers:
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithMembersAndTypes:
        return ClassObject(static_cast<RecordType>(type), out, depth);
      case RecordType::ArraySinglePrimitive:
        return PrimitiveArray(out);
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString:
        return ObjectArray(static_cast<RecordType>(type), out, depth);
      case RecordType::BinaryArray:
        return Fail("unsupported record type BinaryArray (multi-dimensional arrays)");
      case RecordType::MethodCall:
      case RecordType::MethodReturn:
        return Fail("unsupported remoting " + RecordName(type));
      default:
        return Fail("unexpected " + RecordName(type) + " where a value belongs");
    }
  }

  bool PrimitiveValue(PrimitiveType primitive, Value& out) {
    // There are two ways to fail. known is false for a code with no type here, and no message
    // exists yet; ok is false when Primitive failed and has already set one.
    bool ok = false;
    bool known = WithPrimitiveType(primitive, [&](auto tag) {
      typename decltype(tag)::type v{};
      ok = Primitive(v);
      out = v;
    });
    if (!known) {
      return Fail("unsupported primitive type " + std::to_string(static_cast<int>(primitive)));
    }
    return ok;
  }

  bool ClassObject(RecordType type, Value& out, size_t depth) {
    // Top-level objects have depth 0 and each nesting adds one, so a limit of 32 allows 33 levels.
    // This bounds the recursion and with it the stack used.
    if (depth > limits_.maxDepth) {
      return Fail("objects nested deeper than " + std::to_string(limits_.maxDepth));
    }
    int32_t id;
    std::shared_ptr<const ClassMeta> meta;
    if (type == RecordType::ClassWithId) {
      int32_t metadataId;
      if (!I32(id, "object id") || !I32(metadataId, "metadata id")) return false;
      // metadataId is the object id of an earlier class record that spelled out its members.
      // Objects read through ClassWithId are not filed in metas_, so their ids can't be used here.
      auto it = metas_.find(metadataId);
      if (it == metas_.end()) {
        return Fail("class metadata " + std::to_string(metadataId) + " not defined before use");
      }
      meta = it->second;
    } else {
      auto fresh = std::make_shared<ClassMeta>();
      if (!ClassInfo(*fresh, id)) return false;
      fresh->typed = type == RecordType::SystemClassWithMembersAndTypes ||
                     type == RecordType::ClassWithMembersAndTypes;
      if (fresh->typed && !MemberTypes(*fresh)) return false;
      if (type == RecordType::ClassWithMembers || type == RecordType::ClassWithMembersAndTypes) {
        int32_t libraryId;
        if (!I32(libraryId, "library id")) return false;
        auto lib = libraries_.find(libraryId);
        if (lib == libraries_.end()) {
          return Fail("library " + std::to_string(libraryId) + " not defined before use");
        }
        fresh->library = lib->second;
      }
      meta = std::move(fresh);
    }
    if (!NewId(id)) return false;
    // Filed before the members are read, so that a nested object of the same class, such as the
    // next node of a list, can already refer to it.
    if (type != RecordType::ClassWithId) metas_.emplace(id, meta);

    ClassRecord record{meta->name, meta->library, {}};
    size_t count = meta->memberNames.size();
    // Charged per object although the metadata is shared: a ClassWithId record takes 9 bytes
    // before its members, yet its object gets its own copy of the class, library and member names.
    if (!Charge(sizeof(ClassRecord) + meta->name.size() + meta->library.size() +
                count * sizeof(Member))) {
      return false;
    }
    record.members.reserve(count);
    for (size_t i = 0; i < count; ++i) {
      const std::string& name = meta->memberNames[i];
      if (!Charge(name.size())) return false;
      Value value;
      if (!MemberValue(*meta, i, value, depth)) return false;
      record.members.push_back({name, std::move(value)});
    }
    graph_.classes.emplace(id, std::move(record));
    // The holder gets just the id, so objects can refer to each other in cycles without owning one
    // another.
    out = ObjectRef{id};
    return true;
  }

  bool ClassInfo(ClassMeta& meta, int32_t& id) {
    int32_t count;
    if (!I32(id, "object id") || !String(meta.name, "class name") ||
        !Count(count, limits_.maxMembers, "member count")) {
      return false;
    }
    // Every name takes at least its length byte.
    if (!Need(static_cast<size_t>(count), "member names")) return false;
    meta.memberNames.resize(static_cast<size_t>(count));
    for (std::string& name : meta.memberNames) {
      if (!String(name, "member name")) return false;
    }
    return true;
  }

  // Reads two columns: first one type byte per member, then the extra data of the members that
  // have some. For an Int32, a String and a Class member that is three type bytes, then a
  // primitive code, nothing, and a class name with a library id.
  bool MemberTypes(ClassMeta& meta) {
    size_t count = meta.memberNames.size();
    if (!Need(count, "member types")) return false;
    meta.types.resize(count);
    meta.primitives.resize(count, PrimitiveType::Null);
    for (BinaryType& type : meta.types) {
      // Read without its own check, as Need(count) above covers this loop.
      uint8_t code = in_[pos_++];
      if (code > static_cast<uint8_t>(BinaryType::PrimitiveArray)) {
        return Fail("unknown member type " + std::to_string(code));
      }
      type = static_cast<BinaryType>(code);
    }
    for (size_t i = 0; i < count; ++i) {
      switch (meta.types[i]) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray: {
          uint8_t primitive;
          if (!U8(primitive, "member primitive type")) return false;
          meta.primitives[i] = static_cast<PrimitiveType>(primitive);
          break;
        }
        // Declared class names are read only to move past them to the next member's data.
        case BinaryType::SystemClass: {
          std::string className;
          if (!String(className, "member class name")) return false;
          break;
        }
        case BinaryType::Class: {
          std::string className;
          int32_t libraryId;
          if (!String(className, "member class name") || !I32(libraryId, "member library id")) {
            return false;
          }
          break;
        }
        default:
          break;
      }
    }
    return true;
  }

  bool MemberValue(const ClassMeta& meta, size_t i, Value& out, size_t depth) {
    // Typed primitives are bare values: a declared Int32 takes 4 bytes. In an untyped class the
    // same value arrives as a MemberPrimitiveTyped record of 6 bytes, with the record byte and the
    // primitive code in front.
    if (meta.typed && meta.types[i] == BinaryType::Primitive) {
      return PrimitiveValue(meta.primitives[i], out);
    }
    uint8_t type;
    if (!Record(type)) return false;
    if (meta.typed && meta.types[i] == BinaryType::String && !IsStringValue(type)) {
      return Fail("string member '" + meta.memberNames[i] + "' holds " + RecordName(type));
    }
    return ValueRecord(type, out, depth + 1);
  }

  static bool IsStringValue(uint8_t type) {
    return type == static_cast<uint8_t>(RecordType::BinaryObjectString) ||
           type == static_cast<uint8_t>(RecordType::MemberReference) ||
           type == static_cast<uint8_t>(RecordType::ObjectNull);
  }

  bool PrimitiveArray(Value& out) {
    int32_t id, length;
    uint8_t code;
    if (!I32(id, "array id") || !Count(length, limits_.maxArrayLength, "array length") ||
        !U8(code, "array element type") || !NewId(id)) {
      return false;
    }
    bool ok = false;
    bool known = WithPrimitiveType(static_cast<PrimitiveType>(code), [&](auto tag) {
      using T = typename decltype(tag)::type;
      size_t n = static_cast<size_t>(length);
      // Checked before allocating: the input must hold every element.
      if (!Need(n * kWireSize<T>, "array elements") || !Charge(n * sizeof(T))) return;
      std::vector<T> elements(n);
      for (size_t i = 0; i < n; ++i) {
        // Read through a local because std::vector<bool> has no bool& to hand out. The result of
        // Primitive can be ignored, as Need has already covered the elements.
        T v{};
        Primitive(v);
        elements[i] = v;
      }
      primitiveArrays_.emplace(id, ArrayValue(std::move(elements)));
      ok = true;
    });
    if (!known) return Fail("unsupported array element type " + std::to_string(code));
    if (!ok) return false;
    out = ObjectRef{id};
    return true;
  }

  bool ObjectArray(RecordType kind, Value& out, size_t depth) {
    if (depth > limits_.maxDepth) {
      return Fail("objects nested deeper than " + std::to_string(limits_.maxDepth));
    }
    int32_t id, length;
    if (!I32(id, "array id") || !Count(length, limits_.maxArrayLength, "array length") ||
        !NewId(id)) {
      return false;
    }
    size_t n = static_cast<size_t>(length);
    // The length can't be held against the bytes left, since a null run of 5 bytes can fill a
    // million elements; the memory budget bounds the reserve instead.
    if (!Charge(n * sizeof(Value))) return false;
    std::vector<Value> elements;
    elements.reserve(n);
    while (elements.size() < n) {
      uint8_t type;
      if (!Record(type)) return false;
      if (type == static_cast<uint8_t>(RecordType::ObjectNullMultiple256) ||
          type == static_cast<uint8_t>(RecordType::ObjectNullMultiple)) {
        int32_t nulls;
        if (type == static_cast<uint8_t>(RecordType::ObjectNullMultiple)) {
          if (!I32(nulls, "null count")) return false;
        } else {
          uint8_t small;
          if (!U8(small, "null count")) return false;
          nulls = small;
        }
        // Zero is refused along with negative counts. With n = 5 and two elements read, a run of 3
        // fits and a run of 4 fails. The subtraction can't wrap because the loop runs only while
        // size() < n.
        if (nulls < 1 || static_cast<size_t>(nulls) > n - elements.size()) {
          return Fail("null run of " + std::to_string(nulls) + " does not fit the array");
        }
        elements.resize(elements.size() + static_cast<size_t>(nulls));
        continue;
      }
      if (kind == RecordType::ArraySingleString && !IsStringValue(type)) {
        return Fail("string array holds " + RecordName(type));
      }
      Value value;
      if (!ValueRecord(type, value, depth + 1)) return false;
      elements.push_back(std::move(value));
    }
    graph_.objectArrays.emplace(id, std::move(elements));
    out = ObjectRef{id};
    return true;
  }

  // References ---------------------------------------------------------------

  // Strings and primitive arrays are copied into the values that reference
  // them; other references must name an object of the stream.
  bool ResolveValue(Value& value) {
    const ObjectRef* ref = std::get_if<ObjectRef>(&value);
    if (!ref) return true;
    // Copied out because assigning to value below destroys the ObjectRef that ref points to.
    int32_t id = ref->id;
    if (auto s = strings_.find(id); s != strings_.end()) {
      // Charged per reference, as each one makes a copy: a 65536-byte string and 1023 references
      // to it come to 1024 * 65536 = 64 MiB, the whole default budget.
      if (!Charge(s->second.size())) return false;
      value = s->second;
      return true;
    }
    if (auto a = primitiveArrays_.find(id); a != primitiveArrays_.end()) {
      size_t bytes = std::visit(
          [](const auto& v) {
            return v.size() * sizeof(typename std::decay_t<decltype(v)>::value_type);
          },
          a->second);
      if (!Charge(bytes)) return false;
      value = a->second;
      return true;
    }
    if (graph_.classes.count(id) || graph_.objectArrays.count(id)) return true;
    return Fail("reference to unknown object " + std::to_string(id));
  }

  // One pass is enough: the strings and primitive arrays copied in contain no references, and
  // links to classes and object arrays stay as ids. Values change in place while the maps keep
  // their entries, so the iteration stays valid.
  bool Resolve() {
    for (auto& [id, record] : graph_.classes) {
      for (Member& member : record.members) {
        if (!ResolveValue(member.value)) return false;
      }
    }
    for (auto& [id, elements] : graph_.objectArrays) {
      for (Value& element : elements) {
        if (!ResolveValue(element)) return false;
      }
    }
    // ReadRoot looks the root up with at(), which throws for a missing key, and depends on this
    // test.
    if (!graph_.Root()) {
      return Fail("root object " + std::to_string(graph_.rootId) + " is not a class record");
    }
    return true;
  }

  // A view, not a copy: the caller's bytes must outlive the parser.
  std::span<const uint8_t> in_;
  size_t pos_ = 0;
  // Held by reference, which works because the argument of Read lives until Run has returned.
  const ObjectGraphLimits& limits_;
  std::string error_;
  size_t records_ = 0;
  size_t decoded_ = 0;
  ObjectGraph graph_;
  std::unordered_set<int32_t> ids_;
  std::unordered_map<int32_t, std::string> libraries_;
  std::unordered_map<int32_t, std::shared_ptr<const ClassMeta>> metas_;
  std::unordered_map<int32_t, std::string> strings_;
  std::unordered_map<int32_t, ArrayValue> primitiveArrays_;
};

}  // namespace

Result<ObjectGraph> ObjectGraphReader::Read(std::span<const uint8_t> bytes,
                                            const ObjectGraphLimits& limits) {
  return Parser(bytes, limits).Run();
}

Result<ClassRecord> ObjectGraphReader::ReadRoot(std::span<const uint8_t> bytes,
                                                const ObjectGraphLimits& limits) {
  Result<ObjectGraph> graph = Read(bytes, limits);
  if (!graph) return Result<ClassRecord>::Fail(graph.Error());
  // Moves the root out and drops the other objects, so an ObjectRef left in its members has
  // nothing to lead to in the result. Strings and primitive arrays are unaffected, having been
  // copied in by Resolve.
  return std::move(graph.Value().classes.at(graph.Value().rootId));
}

}  // namespace engine
