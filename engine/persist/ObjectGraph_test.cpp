// The writer and the reader of the binary object-graph format together: what
// one writes the other reads back, byte for byte as a conforming writer lays
// it out; and broken or hostile streams are error values.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numeric>

#include "engine/persist/ObjectGraphReader.h"
#include "engine/persist/ObjectGraphWriter.h"

namespace engine {
namespace {

// Checks the object-graph format from three sides: writer output against bytes assembled by hand,
// writer output read back, and the reader on streams the writer does not produce. LandData makes
// the record and LandDataStream the bytes expected for it. Bytes appends fields in call order and
// checks nothing, so it can build malformed input too. The error tests also look for a fragment of
// the message, so a stream refused for the wrong reason still fails.
constexpr const char* kLibrary = "Vorn, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
// The offsets in the malformed-stream test depend on the length of this name and of kLibrary: 29
// and 59 characters, each preceded by one length byte.
constexpr const char* kLandData = "vorn.SaveDataManager+LandData";

ClassRecord LandData(int32_t level, std::vector<int32_t> unlocked) {
  ClassRecord record{kLandData, kLibrary, {}};
  record.Add("Level", level).Add("UnlockedLand", ArrayValue(std::move(unlocked)));
  return record;
}

// Builds streams by hand.
struct Bytes {
  std::vector<uint8_t> b;
  Bytes& U8(uint8_t v) {
    b.push_back(v);
    return *this;
  }
  // Appends four bytes, lowest first: 300 becomes 2c 01 00 00. The conversion to unsigned makes
  // the shifts fill with zeros for negative values.
  Bytes& I32(int32_t v) {
    for (int i = 0; i < 4; ++i)
      b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    return *this;
  }
  // The length is stored in 7-bit groups whose high bit says that another byte follows, so this
  // form holds for up to 127 bytes.
  Bytes& Str(std::string_view s) {  // short strings only: one length byte
    b.push_back(static_cast<uint8_t>(s.size()));
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  // Seventeen bytes: the record tag, then root id, header id, major and minor version. Tests patch
  // the root id at offset 1 and the major version at offset 9.
  Bytes& Header(int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
  Bytes& Library(int32_t id = 2) { return U8(12).I32(id).Str(kLibrary); }
  // ClassWithMembersAndTypes with one Int32 member "Level".
  Bytes& LevelClass(int32_t id, int32_t level) {
    // After the class name come the member count, the member name, its type tag, the Int32 code,
    // the library id and last the value, which needs no tag because its type is already known.
    return U8(5).I32(id).Str(kLandData).I32(1).Str("Level").U8(0).U8(8).I32(2).I32(level);
  }
  Bytes& End() { return U8(11); }
};

// Ids are 1 for the class, 2 for the library and 3 for the array. The class holds only a reference
// to the array, which follows as a record of its own.
Bytes LandDataStream(int32_t level, const std::vector<int32_t>& unlocked) {
  Bytes s;
  s.Header().Library();
  s.U8(5).I32(1).Str(kLandData).I32(2).Str("Level").Str("UnlockedLand");
  s.U8(0).U8(7);  // Primitive, PrimitiveArray
  s.U8(8).U8(8);  // Int32, Int32
  s.I32(2);       // library id
  s.I32(level).U8(9).I32(3);
  s.U8(15).I32(3).I32(static_cast<int32_t>(unlocked.size())).U8(8);
  for (int32_t id : unlocked)
    s.I32(id);
  return s.End();
}

TEST(ObjectGraph, LandDataIsLaidOutAsAConformingWriterDoes) {
  Result<std::vector<uint8_t>> written = ObjectGraphWriter::Write(LandData(3, {0, 2}));
  ASSERT_TRUE(written.Ok()) << written.Error();
  // Header (root 1, header -1, version 1.0), then the library record.
  const std::vector<uint8_t> prefix = {0x00, 0x01, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff,
                                       0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0c,
                                       0x02, 0x00, 0x00, 0x00, 0x3b, 'V',  'o'};
  ASSERT_GE(written->size(), prefix.size());
  // The literal bytes also cover the Bytes helper: a mistake shared by Header and the writer would
  // pass the whole-stream comparison but not this one.
  EXPECT_TRUE(std::equal(prefix.begin(), prefix.end(), written->begin()));
  EXPECT_EQ(*written, LandDataStream(3, {0, 2}).b);
}

TEST(ObjectGraph, LandDataRoundTrips) {
  std::vector<int32_t> many(1000);
  std::iota(many.begin(), many.end(), 0);
  const std::vector<std::vector<int32_t>> cases = {{}, {7}, many, {-1, INT32_MIN, INT32_MAX, 0}};
  for (const std::vector<int32_t>& unlocked : cases) {
    SCOPED_TRACE(unlocked.size());
    ClassRecord original = LandData(-4, unlocked);
    Result<std::vector<uint8_t>> written = ObjectGraphWriter::Write(original);
    ASSERT_TRUE(written.Ok()) << written.Error();
    Result<ClassRecord> read = ObjectGraphReader::ReadRoot(*written);
    ASSERT_TRUE(read.Ok()) << read.Error();
    EXPECT_EQ(*read, original);
    ASSERT_NE(read->GetArray<int32_t>("UnlockedLand"), nullptr);
    EXPECT_EQ(*read->GetArray<int32_t>("UnlockedLand"), unlocked);
    EXPECT_EQ(*read->Get<int32_t>("Level"), -4);
  }
}

TEST(ObjectGraph, EveryMemberKindRoundTrips) {
  ClassRecord record{"Settings", "", {}};  // no library: a system class record
  // The values sit where a wrong width or sign shows: 200 would come back as -56 from a signed
  // byte, 60000 as -5536 from a signed short. The 300-byte name needs the length bytes ac 02,
  // since 300 is 2 * 128 + 44.
  record.Add("flag", true)
      .Add("byte", uint8_t{200})
      .Add("sbyte", int8_t{-100})
      .Add("short", int16_t{-30000})
      .Add("ushort", uint16_t{60000})
      .Add("int", int32_t{-2})
      .Add("uint", uint32_t{4000000000u})
      .Add("long", int64_t{-1} << 40)
      .Add("ulong", ~uint64_t{0})
      .Add("float", 1.5f)
      .Add("double", -0.25)
      .Add("name", std::string("\xc3\xa9t\xc3\xa9"))
      .Add("long name", std::string(300, 'x'))  // two length bytes
      .Add("nothing", std::monostate{})
      .Add("doubles", ArrayValue(std::vector<double>{1.0, -2.5}))
      .Add("flags", ArrayValue(std::vector<bool>{true, false, true}))
      .Add("bytes", ArrayValue(std::vector<uint8_t>{}));
  Result<std::vector<uint8_t>> written = ObjectGraphWriter::Write(record);
  ASSERT_TRUE(written.Ok()) << written.Error();
  Result<ClassRecord> read = ObjectGraphReader::ReadRoot(*written);
  ASSERT_TRUE(read.Ok()) << read.Error();
  EXPECT_EQ(*read, record);

  record.Add("other", ObjectRef{5});
  EXPECT_FALSE(ObjectGraphWriter::Write(record).Ok());
}

// Records our writer never makes but conforming writers do: repeated class
// metadata, untyped members, shared strings, object arrays with null runs.
TEST(ObjectGraph, ReadsTheRestOfTheFormat) {
  Bytes s;
  s.Header().Library();
  // Root: a typed class with a string, a nested object and an object array.
  s.U8(5).I32(1).Str("Root").I32(3).Str("title").Str("child").Str("list");
  s.U8(1).U8(4).U8(5);    // String, Class, ObjectArray
  s.Str("Child").I32(2);  // class info for "child"
  s.I32(2);
  s.U8(6).I32(10).Str("hello");  // title, inline
  s.U8(9).I32(20);               // child, referenced
  s.U8(9).I32(30);               // list, referenced
  // The child: untyped members, values as records.
  s.U8(3).I32(20).Str("Child").I32(2).Str("a").Str("b").I32(2);
  s.U8(8).U8(9).I32(0).I32(0);  // a: MemberPrimitiveTyped Int64 = 0
  s.U8(9).I32(10);              // b: the same string as the title
  // An object array: a repeat of the child's metadata, five nulls, a string.
  s.U8(16).I32(30).I32(8);
  // Metadata id 20 supplies the child's member names and leaves only values here: a is 7, b is
  // null. The new id 40 keeps this object apart from the child.
  s.U8(1).I32(40).I32(20).U8(8).U8(9).I32(7).I32(0).U8(10);
  // The eight slots are the object above, a run of five nulls with a one-byte count, a run of one
  // null with a four-byte count, and a reference: 1 + 5 + 1 + 1.
  s.U8(13).U8(5);
  s.U8(14).I32(1);
  s.U8(9).I32(10);
  s.End();

  Result<ObjectGraph> graph = ObjectGraphReader::Read(s.b);
  ASSERT_TRUE(graph.Ok()) << graph.Error();
  const ClassRecord* root = graph->Root();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->libraryName, kLibrary);
  EXPECT_EQ(*root->Get<std::string>("title"), "hello");
  const ClassRecord* child = graph->FindClass(*root->Get<ObjectRef>("child"));
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(*child->Get<int64_t>("a"), 0);
  // A referenced string arrives as its value, unlike a referenced class, which stays an ObjectRef
  // to look up.
  EXPECT_EQ(*child->Get<std::string>("b"), "hello");

  const std::vector<Value>* list = graph->FindObjectArray(*root->Get<ObjectRef>("list"));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->size(), 8u);
  const ClassRecord* repeat = graph->FindClass(std::get<ObjectRef>((*list)[0]));
  ASSERT_NE(repeat, nullptr);
  EXPECT_EQ(repeat->className, "Child");
  EXPECT_EQ(*repeat->Get<int64_t>("a"), 7);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(repeat->members[1].value));
  for (size_t i = 1; i < 7; ++i)
    EXPECT_TRUE(std::holds_alternative<std::monostate>((*list)[i]));
  EXPECT_EQ(std::get<std::string>((*list)[7]), "hello");
}

TEST(ObjectGraph, EveryTruncationIsAnError) {
  const std::vector<uint8_t> whole = LandDataStream(3, {1, 2, 3}).b;
  ASSERT_TRUE(ObjectGraphReader::Read(whole).Ok());
  for (size_t size = 0; size < whole.size(); ++size) {
    Result<ObjectGraph> read = ObjectGraphReader::Read(std::span(whole).first(size));
    ASSERT_FALSE(read.Ok()) << "cut at " << size;
    EXPECT_NE(read.Error().find("truncated"), std::string::npos) << read.Error();
  }
}

TEST(ObjectGraph, MalformedStreamsAreErrors) {
  // Takes the stream by value, so land stays intact for the next case, and overwrites in place
  // without changing the length. Later offsets stay valid, but the patch has to fit between at and
  // the end.
  auto withBytes = [](std::vector<uint8_t> bytes, size_t at, std::vector<uint8_t> patch) {
    std::copy(patch.begin(), patch.end(), bytes.begin() + at);
    return bytes;
  };
  const std::vector<uint8_t> land = LandDataStream(3, {1, 2}).b;
  // Offsets in the LandData stream.
  const size_t library = 17, classRecord = library + 5 + 60;
  // Tag and id (5) and class name (1 + 29) put the member count at 117; the count (4) and the two
  // names (6 and 13) put the type tags at 140.
  const size_t memberCount = classRecord + 5 + 30, types = memberCount + 4 + 6 + 13;
  // Past two type tags, two primitive codes, the library id, Level and the five-byte reference,
  // the array starts at 157. Its id is at array + 1, its length at array + 5 and its element code
  // at array + 9.
  const size_t array = types + 2 + 2 + 4 + 4 + 5;

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* error;
    ObjectGraphLimits limits = {};
  };
  // Among the string lengths, c8 01 means 72 + 128 = 200, more than the bytes left, and ff ff 07
  // means 131071. In five ff bytes the last still announces a sixth.
  std::vector<Case> cases = {
      {"empty", {}, "truncated"},
      {"not a stream", withBytes(land, 0, {7}), "not an object-graph stream"},
      {"version 2.0", withBytes(land, 9, {2}), "unsupported format version"},
      {"trailing byte", Bytes{land}.U8(0).b, "bytes after the end"},
      {"no end", std::vector<uint8_t>(land.begin(), land.end() - 1), "truncated"},
      {"unknown record", withBytes(land, library, {0x63}), "unexpected record type 99"},
      {"stray reference at top", withBytes(land, library, {9}), "unexpected record type 9"},
      {"string past the end", withBytes(land, library + 5, {0xc8, 0x01}), "truncated"},
      {"string over the limit", withBytes(land, library + 5, {0xff, 0xff, 0x07}),
       "longer than the limit"},
      {"string length of 6 bytes", withBytes(land, library + 5, {0xff, 0xff, 0xff, 0xff, 0xff}),
       "bad string length"},
      {"huge member count", withBytes(land, memberCount, {0xff, 0xff, 0xff, 0x7f}),
       "over the limit"},
      {"negative member count", withBytes(land, memberCount, {0xff, 0xff, 0xff, 0xff}),
       "negative member count"},
      {"member count past the end", withBytes(land, memberCount, {0x00, 0x02, 0x00, 0x00}),
       "truncated"},
      {"unknown member type", withBytes(land, types, {9}), "unknown member type 9"},
      {"unsupported primitive", withBytes(land, types + 2, {3}), "unsupported primitive type 3"},
      {"unknown library", withBytes(land, types + 4, {5}), "library 5 not defined"},
      {"dangling reference", withBytes(land, types + 4 + 4 + 4 + 1, {7}),
       "reference to unknown object 7"},
      {"huge array", withBytes(land, array + 5, {0xff, 0xff, 0xff, 0x7f}), "over the limit"},
      {"negative array length", withBytes(land, array + 5, {0xfe, 0xff, 0xff, 0xff}),
       "negative array length"},
      {"array longer than the input", withBytes(land, array + 5, {0x00, 0x00, 0x01, 0x00}),
       "truncated"},
      {"array of strings as primitives", withBytes(land, array + 9, {18}),
       "unsupported array element type 18"},
      {"id used twice", withBytes(land, array + 1, {1}), "appears twice"},
      {"root is not a class", withBytes(land, 1, {3}), "root object 3 is not a class"},
      {"multi-dimensional array", withBytes(land, array, {7}),
       "unsupported record type BinaryArray"},
      {"too many records", land, "more than 3 records", {.maxRecords = 3}},
      {"too much decoded data", land, "decoded data larger", {.maxDecodedBytes = 64}},
      {"metadata never defined", Bytes().Header().U8(1).I32(1).I32(9).End().b,
       "metadata 9 not defined"},
      {"string member holding an int",
       Bytes().Header().U8(4).I32(1).Str("C").I32(1).Str("s").U8(1).U8(8).U8(8).I32(0).End().b,
       "string member 's'"},
      {"null run longer than the array",
       Bytes().Header().Library().LevelClass(1, 0).U8(16).I32(5).I32(2).U8(13).U8(3).End().b,
       "does not fit the array"},
  };
  // Object arrays nested in each other, deeper than allowed.
  Bytes deep;
  deep.Header().Library().LevelClass(1, 0);
  // Each array has one slot, filled by the next array. The stream stops after 40 levels with no
  // end record, so the depth check has to act before the input runs out.
  for (int i = 0; i < 40; ++i)
    deep.U8(16).I32(10 + i).I32(1);
  cases.push_back({"nesting", deep.b, "nested deeper than 32"});

  for (const Case& c : cases) {
    Result<ObjectGraph> read = ObjectGraphReader::Read(c.bytes, c.limits);
    ASSERT_FALSE(read.Ok()) << c.name;
    EXPECT_NE(read.Error().find(c.error), std::string::npos)
        << c.name << ": got \"" << read.Error() << "\"";
  }
}

}  // namespace
}  // namespace engine
