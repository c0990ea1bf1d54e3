/*
 * Ties the byte codes of the stream to C++ types in both directions. PrimitiveTypeOf goes from a
 * C++ type to its code at compile time, as the writer needs; WithPrimitiveType goes from a code
 * read at run time to a C++ type, as the reader needs. The two list the same eleven types and must
 * stay in step, or one side would produce values the other can't handle.
 */
#pragma once
// Record and type codes of the binary object-graph format, and the mapping
// between primitive type codes and C++ types, shared by the reader and the
// writer.

#include <cstdint>
#include <type_traits>

#include "engine/persist/ObjectGraph.h"

namespace engine::object_graph {

// The values are the bytes stored in the stream, so renumbering one would make existing streams
// unreadable. Codes not listed, such as 18, end in the reader's default branches and fail.
enum class RecordType : uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
  MethodCall = 21,
  MethodReturn = 22,
};

// PrimitiveArray must stay the highest value: the reader accepts codes up to it and casts them.
enum class BinaryType : uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

// Carries a type as an empty argument, so that a generic lambda can recover it with
// decltype(tag)::type.
template <class T>
struct TypeTag {
  using type = T;
};

// The fixed-size primitive types this engine reads and writes.
template <class T>
constexpr PrimitiveType PrimitiveTypeOf() {
  if constexpr (std::is_same_v<T, bool>) return PrimitiveType::Boolean;
  if constexpr (std::is_same_v<T, uint8_t>) return PrimitiveType::Byte;
  if constexpr (std::is_same_v<T, int8_t>) return PrimitiveType::SByte;
  if constexpr (std::is_same_v<T, int16_t>) return PrimitiveType::Int16;
  if constexpr (std::is_same_v<T, uint16_t>) return PrimitiveType::UInt16;
  if constexpr (std::is_same_v<T, int32_t>) return PrimitiveType::Int32;
  if constexpr (std::is_same_v<T, uint32_t>) return PrimitiveType::UInt32;
  if constexpr (std::is_same_v<T, int64_t>) return PrimitiveType::Int64;
  if constexpr (std::is_same_v<T, uint64_t>) return PrimitiveType::UInt64;
  if constexpr (std::is_same_v<T, float>) return PrimitiveType::Single;
  if constexpr (std::is_same_v<T, double>) return PrimitiveType::Double;
}

// bool is pinned to one byte because the language leaves sizeof(bool) to the platform.
template <class T>
constexpr size_t kWireSize = std::is_same_v<T, bool> ? 1 : sizeof(T);

// Calls f(TypeTag<T>{}) for the C++ type of `type`; false when the type is
// not one of the fixed-size types above.
template <class F>
bool WithPrimitiveType(PrimitiveType type, F&& f) {
  // The result says only whether the code was known; callers note the success of f in a captured
  // flag.
  switch (type) {
    case PrimitiveType::Boolean:
      f(TypeTag<bool>{});
      return true;
    case PrimitiveType::Byte:
      f(TypeTag<uint8_t>{});
      return true;
    case PrimitiveType::SByte:
      f(TypeTag<int8_t>{});
      return true;
    case PrimitiveType::Int16:
      f(TypeTag<int16_t>{});
      return true;
    case PrimitiveType::UInt16:
      f(TypeTag<uint16_t>{});
      return true;
    case PrimitiveType::Int32:
      f(TypeTag<int32_t>{});
      return true;
    case PrimitiveType::UInt32:
      f(TypeTag<uint32_t>{});
      return true;
    case PrimitiveType::Int64:
      f(TypeTag<int64_t>{});
      return true;
    case PrimitiveType::UInt64:
      f(TypeTag<uint64_t>{});
      return true;
    case PrimitiveType::Single:
      f(TypeTag<float>{});
      return true;
    case PrimitiveType::Double:
      f(TypeTag<double>{});
      return true;
    default:
      return false;
  }
}

}  // namespace engine::object_graph
