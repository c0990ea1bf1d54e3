/*
 * Turns one ClassRecord into a complete stream, in the order the reader expects. Write emits the
 * header, an optional library record, the class with its names and types, the member values, then
 * the primitive arrays and MessageEnd. Output appends the encoded bytes, and TypeOf picks the type
 * codes from the alternative each Value holds. Ids count up from the root's 1, and a failure
 * returns an error and drops the bytes written so far.
 */
#include "engine/persist/ObjectGraphWriter.h"

#include <bit>
#include <limits>
#include <string_view>

#include "engine/persist/ObjectGraphFormat.h"

namespace engine {
namespace {

using namespace object_graph;

constexpr int32_t kRootId = 1;

class Output {
 public:
  void U8(uint8_t v) { bytes.push_back(v); }
  void Record(RecordType type) { U8(static_cast<uint8_t>(type)); }
  void I32(int32_t v) { Fixed(static_cast<uint32_t>(v)); }
  // Little-endian, whatever the host.
  template <class U>
  void Fixed(U v) {
    // U is meant to be unsigned, which the callers ensure by casting: I32(-1) gives FF FF FF FF.
    for (size_t i = 0; i < sizeof(U); ++i)
      bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  template <class T>
  void Primitive(T v) {
    if constexpr (std::is_same_v<T, bool>) {
      U8(v ? 1 : 0);
    } else if constexpr (std::is_same_v<T, float>) {
      Fixed(std::bit_cast<uint32_t>(v));
    } else if constexpr (std::is_same_v<T, double>) {
      Fixed(std::bit_cast<uint64_t>(v));
    } else {
      Fixed(static_cast<std::make_unsigned_t<T>>(v));
    }
  }
  // Length in 7-bit groups, low group first, high bit set while more follow.
  void String(std::string_view s) {
    // The cast relies on callers having checked FitsLength. A size of 200 gives C8 01: 0x48 with
    // the high bit set, then 1. The do loop still writes one 0 byte for an empty string.
    uint32_t length = static_cast<uint32_t>(s.size());
    do {
      uint8_t group = length & 0x7f;
      length >>= 7;
      U8(length ? group | 0x80 : group);
    } while (length);
    bytes.insert(bytes.end(), s.begin(), s.end());
  }

  std::vector<uint8_t> bytes;
};

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

struct MemberType {
  BinaryType binary;
  PrimitiveType primitive;  // for Primitive and PrimitiveArray
};

// A null has no type of its own, so it is declared as Object and its value follows as an
// ObjectNull record. The code paired with BinaryType::String stays unwritten, as Write emits the
// second field only for primitives and their arrays.
MemberType TypeOf(const Value& value) {
  return std::visit(
      [](const auto& v) -> MemberType {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate> || std::is_same_v<T, ObjectRef>) {
          return {BinaryType::Object, PrimitiveType::Null};
        } else if constexpr (std::is_same_v<T, std::string>) {
          return {BinaryType::String, PrimitiveType::String};
        } else if constexpr (std::is_same_v<T, ArrayValue>) {
          PrimitiveType element = std::visit(
              [](const auto& a) {
                return PrimitiveTypeOf<typename std::decay_t<decltype(a)>::value_type>();
              },
              v);
          return {BinaryType::PrimitiveArray, element};
        } else {
          return {BinaryType::Primitive, PrimitiveTypeOf<T>()};
        }
      },
      value);
}

// Array lengths and member counts are signed 32-bit in the stream, so 2147483647 is the largest
// that fits.
bool FitsLength(size_t size) {
  return size <= static_cast<size_t>(std::numeric_limits<int32_t>::max());
}

}  // namespace

Result<std::vector<uint8_t>> ObjectGraphWriter::Write(const ClassRecord& root) {
  using R = Result<std::vector<uint8_t>>;
  if (!FitsLength(root.className.size()) || !FitsLength(root.libraryName.size()) ||
      !FitsLength(root.members.size())) {
    return R::Fail("class record too large to write");
  }
  Output out;
  out.Record(RecordType::SerializedStreamHeader);
  out.I32(kRootId);
  out.I32(-1);  // header id
  out.I32(1);   // major version
  out.I32(0);   // minor version

  int32_t nextId = kRootId + 1;
  const bool system = root.libraryName.empty();
  int32_t libraryId = 0;
  // The reader looks the library up by id while reading the class, so this record has to come
  // first. With a library, then a string and an array member, the ids are 1 for the root, then 2,
  // 3 and 4.
  if (!system) {
    libraryId = nextId++;
    out.Record(RecordType::BinaryLibrary);
    out.I32(libraryId);
    out.String(root.libraryName);
  }

  out.Record(system ? RecordType::SystemClassWithMembersAndTypes
                    : RecordType::ClassWithMembersAndTypes);
  out.I32(kRootId);
  out.String(root.className);
  out.I32(static_cast<int32_t>(root.members.size()));
  for (const Member& m : root.members) {
    if (!FitsLength(m.name.size())) return R::Fail("member name too long: " + m.name.substr(0, 64));
    out.String(m.name);
  }
  for (const Member& m : root.members) {
    // Refused before the first value is written, because a ClassRecord holds only the id and not
    // the object behind it.
    if (std::holds_alternative<ObjectRef>(m.value)) {
      return R::Fail("member '" + m.name +
                     "' references another object; only single records are written");
    }
    out.U8(static_cast<uint8_t>(TypeOf(m.value).binary));
  }
  // A separate loop because the reader takes the type bytes of the whole class before the first
  // primitive code.
  for (const Member& m : root.members) {
    MemberType type = TypeOf(m.value);
    if (type.binary == BinaryType::Primitive || type.binary == BinaryType::PrimitiveArray) {
      out.U8(static_cast<uint8_t>(type.primitive));
    }
  }
  if (!system) out.I32(libraryId);

  // Values in member order; arrays are referenced here and follow the class.
  std::vector<std::pair<int32_t, const ArrayValue*>> arrays;
  for (const Member& m : root.members) {
    Result<void> written = std::visit(
        [&](const auto& v) -> Result<void> {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, std::monostate>) {
            out.Record(RecordType::ObjectNull);
          } else if constexpr (std::is_same_v<T, std::string>) {
            if (!FitsLength(v.size()))
              return Result<void>::Fail("string member '" + m.name + "' too long");
            out.Record(RecordType::BinaryObjectString);
            out.I32(nextId++);
            out.String(v);
          } else if constexpr (std::is_same_v<T, ArrayValue>) {
            // The pointer refers into root, which outlives this call. The id is noted before
            // nextId++ below, so the reference and the later array record share it.
            arrays.emplace_back(nextId, &v);
            out.Record(RecordType::MemberReference);
            out.I32(nextId++);
          } else if constexpr (std::is_same_v<T, ObjectRef>) {
            // The type loop has already returned for an ObjectRef; the branch keeps visit from
            // compiling out.Primitive for it.
            return Result<void>::Fail("unreachable");
          } else {
            // No record byte, as the declared type already tells the reader how many bytes to
            // take.
            out.Primitive(v);
          }
          return {};
        },
        m.value);
    if (!written) return R::Fail(written.Error());
  }

  // The arrays stand at the top level, after the class; the reader copies them into the referring
  // members once it has read the whole stream.
  for (const auto& entry : arrays) {
    const int32_t id = entry.first;
    const ArrayValue* array = entry.second;
    Result<void> written = std::visit(
        [&](const auto& elements) -> Result<void> {
          using T = typename std::decay_t<decltype(elements)>::value_type;
          if (!FitsLength(elements.size())) return Result<void>::Fail("array too long");
          out.Record(RecordType::ArraySinglePrimitive);
          out.I32(id);
          out.I32(static_cast<int32_t>(elements.size()));
          out.U8(static_cast<uint8_t>(PrimitiveTypeOf<T>()));
          out.bytes.reserve(out.bytes.size() + elements.size() * kWireSize<T>);
          for (T e : elements)
            out.Primitive(e);
          return {};
        },
        *array);
    if (!written) return R::Fail(written.Error());
  }
  out.Record(RecordType::MessageEnd);
  return std::move(out.bytes);
}

}  // namespace engine
