/*
 * Tests the container reader against the writer and against lists built by hand. A container is a
 * checksum word, a key word and an item list scrambled with a table built from the key word; each
 * item is a name, a zero byte, a 32-bit size and a bzip2 payload of that size. Wrap and PlainItem
 * assemble containers byte by byte, so the tests can feed in lists the writer would refuse. The
 * cases check that a changed byte leaves no items and that a bad item list stops the read but
 * keeps the items before it. They also check that on-demand loading puts off each item's
 * decompression until its first lookup.
 */
#include "ByteReader.h"
#include "OrbBZip2.h"
#include "OrbContainerWriter.h"
#include "OrbEncryptionFile.h"
#include "OrbScramble.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Copies a string's bytes, embedded zeros included, for comparison with item data.
Bytes B(const std::string& s) {
  return Bytes(s.begin(), s.end());
}

// Wraps an item list, given in plain, into a container exactly as the writer does: scramble with
// the key's table, then the checksum. Lets the tests build lists the writer would never make.
Bytes Wrap(const Bytes& plainList, uint32_t keyWord = DefaultContainerKeyWord) {
  // The table is built from the key word XORed with KeyMask; EXPECT_TRUE flags a key word whose
  // table cannot be built.
  TDescrambleTable table;
  EXPECT_TRUE(BuildDescrambleTable(keyWord ^ KeyMask, table));
  Bytes out;
  // A zero placeholder for the checksum, overwritten at the end because the sum covers everything
  // after these four bytes, key word and scrambled list alike.
  AppendLE32(out, 0);
  AppendLE32(out, keyWord);
  Bytes list = plainList;
  // Scrambles a copy, so the caller's plain list is left as given.
  Scramble(list.data(), list.size(), table);
  out.insert(out.end(), list.begin(), list.end());
  const uint32_t sum = ContainerChecksum(out.data() + 4, out.size() - 4);
  StoreLE32(out.data(), sum);
  return out;
}

// One plain item: name, 0, size, payload.
Bytes PlainItem(const std::string& name, const Bytes& payload, int64_t sizeField = -1) {
  // When sizeField is 0 or more it is written instead of the payload's length, so a test can claim
  // a size the payload does not have. The value is cut to 32 bits, so 0xFFFFFFF0 stays a field
  // with its top bit set.
  Bytes out(name.begin(), name.end());
  out.push_back(0);
  AppendLE32(out, static_cast<uint32_t>(sizeField >= 0 ? sizeField
                                                       : static_cast<int64_t>(payload.size())));
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

Bytes Packed(const Bytes& data) {
  return BZCompress(data.data(), data.size());
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

Bytes ItemData(const TOrbMemFile* item) {
  return Bytes(item->Data(), item->Data() + item->Size());
}

// A fixed seed keeps the large item, and so the writer's output, the same on every run. The list
// covers an empty name, an empty payload, a name with high bytes, a 300000-byte item and zero
// bytes inside data.
std::vector<TOrbContainerItem> SampleItems() {
  Bytes big(300000);
  std::mt19937 rng(3);
  for (auto& b : big) b = static_cast<uint8_t>(rng() % 7);  // compressible, not trivially
  return {
      {"gulim", B("glyph data of one family")},
      {"", B("an item with an empty name")},
      {"empty", {}},
      {"\xEC\x8A\xA4\xED\x82\xA8.bmp", big},
      {"x", B(std::string(1, '\0') + "zero bytes inside" + std::string(3, '\0'))},
  };
}

TEST(OrbEncryptionFile, WriterAndReaderRoundTrip) {
  const auto items = SampleItems();
  const Bytes file = WriteContainer(items, DefaultContainerKeyWord);
  EXPECT_EQ(file, WriteContainer(items, DefaultContainerKeyWord)) << "same inputs, same bytes";

  TOrbEncryptionFile reader;
  reader.LoadFromMemory(file.data(), file.size());
  ASSERT_EQ(reader.Count(), static_cast<int>(items.size()));
  for (int i = 0; i < reader.Count(); ++i) {
    EXPECT_EQ(reader.Items(i)->Name(), items[static_cast<size_t>(i)].Name);
    EXPECT_EQ(ItemData(reader.Items(i)), items[static_cast<size_t>(i)].Data);
    // Even the empty item's data pointer is non-null.
    EXPECT_NE(reader.Items(i)->Data(), nullptr);
  }
  // Indices outside 0..Count()-1 give null rather than throwing.
  EXPECT_EQ(reader.Items(-1), nullptr);
  EXPECT_EQ(reader.Items(reader.Count()), nullptr);

  // Another key word gives other bytes and still reads back.
  const Bytes other = WriteContainer(items, 0x01020304u);
  EXPECT_NE(other, file);
  reader.LoadFromMemory(other.data(), other.size());
  EXPECT_EQ(reader.Count(), static_cast<int>(items.size()));
}

TEST(OrbEncryptionFile, WriterRefusesWhatTheReaderCouldNotRead) {
  // XOR with KeyMask cancels out, so the table key is 0x10002349, which the scramble tests show
  // BuildDescrambleTable rejects. A name with a zero inside would end early when read back.
  EXPECT_THROW(WriteContainer({}, 0x10002349u ^ KeyMask), std::invalid_argument);
  EXPECT_THROW(WriteContainer({{std::string("a\0b", 3), {}}}, DefaultContainerKeyWord),
               std::invalid_argument);
}

TEST(OrbEncryptionFile, AnyChangedByteLeavesNoItems) {
  const Bytes file =
      WriteContainer({{"a", B("first")}, {"b", B("second item")}}, DefaultContainerKeyWord);
  TOrbEncryptionFile reader;
  // Every byte of the file is flipped with three patterns. A flip in the checksum breaks the match
  // directly, and a flip anywhere else changes what the checksum covers. The reader must report no
  // items rather than throw.
  for (size_t i = 0; i < file.size(); ++i) {
    for (uint8_t flip : {0x01, 0x80, 0xFF}) {
      Bytes changed = file;
      changed[i] ^= flip;
      ASSERT_NO_THROW(reader.LoadFromMemory(changed.data(), changed.size()));
      EXPECT_EQ(reader.Count(), 0) << "byte " << i << " ^ " << int(flip);
    }
  }
}

TEST(OrbEncryptionFile, ContainersWithoutItems) {
  TOrbEncryptionFile reader;
  const Bytes good = WriteContainer({{"a", B("x")}}, DefaultContainerKeyWord);
  struct Case {
    const char* name;
    Bytes file;
  } cases[] = {
      {"empty file", {}},
      {"shorter than 8 bytes", Bytes(good.begin(), good.begin() + 7)},
      {"8 bytes, checksum right, no items", Wrap({})},
      {"checksum right, key word whose table never completes",
       [] {
         Bytes f = Wrap(PlainItem("a", Packed(B("x"))));
         // The bad key is written over the good one low byte first, then the checksum is worked
         // out again, so only the table build can fail.
         const uint32_t badKey = 0x10002349u ^ KeyMask;
         for (int i = 0; i < 4; ++i)
           f[4 + static_cast<size_t>(i)] = static_cast<uint8_t>(badKey >> (8 * i));
         const uint32_t sum = ContainerChecksum(f.data() + 4, f.size() - 4);
         for (int i = 0; i < 4; ++i)
           f[static_cast<size_t>(i)] = static_cast<uint8_t>(sum >> (8 * i));
         return f;
       }()},
      {"checksum wrong",
       [&] {
         Bytes f = good;
         f[0] ^= 1;
         return f;
       }()},
  };
  for (const Case& c : cases) {
    // Loading a good file first shows that a failed load clears the earlier items rather than
    // leaving them.
    reader.LoadFromMemory(good.data(), good.size());
    ASSERT_EQ(reader.Count(), 1);
    reader.LoadFromMemory(c.file.data(), c.file.size());
    EXPECT_EQ(reader.Count(), 0) << c.name;
  }
}

TEST(OrbEncryptionFile, MalformedItemListStopsAndKeepsTheItemsBefore) {
  const Bytes first = PlainItem("first", Packed(B("kept")));
  const Bytes packed = Packed(B("second item's data, long enough to give a stream of some length"));
  // Half of a real stream: its start is intact but the data runs out.
  const Bytes truncated(packed.begin(), packed.begin() + static_cast<ptrdiff_t>(packed.size() / 2));
  struct Case {
    const char* name;
    Bytes tail;
  } cases[] = {
      {"name without its 0", B("name")},
      {"size field cut short", Concat({B("name"), Bytes{0, 5, 0}})},
      {"negative size", PlainItem("name", packed, 0xFFFFFFF0)},
      {"size past the end", PlainItem("name", packed, static_cast<int64_t>(packed.size()) + 1)},
      {"size far past the end", PlainItem("name", packed, 0x7FFFFFFF)},
      {"payload ends before its stream", PlainItem("name", truncated)},
      {"empty payload", PlainItem("name", {})},
  };
  TOrbEncryptionFile reader;
  for (const Case& c : cases) {
    // Every tail follows one valid item. The read must stop at the tail without throwing and keep
    // that item.
    const Bytes file = Wrap(Concat({first, c.tail}));
    ASSERT_NO_THROW(reader.LoadFromMemory(file.data(), file.size())) << c.name;
    ASSERT_EQ(reader.Count(), 1) << c.name;
    EXPECT_EQ(reader.Items(0)->Name(), "first");
    EXPECT_EQ(ItemData(reader.Items(0)), B("kept"));
  }
}

TEST(OrbEncryptionFile, BytesAfterTheStreamInsideAPayloadAreIgnored) {
  Bytes payload = Packed(B("data"));
  // The size field covers the trailing bytes too, so the next item starts after them while the
  // decoder stops at the stream's end.
  payload.insert(payload.end(), {'t', 'r', 'a', 'i', 'l'});
  const Bytes file = Wrap(Concat({PlainItem("a", payload), PlainItem("b", Packed(B("next")))}));
  TOrbEncryptionFile reader;
  reader.LoadFromMemory(file.data(), file.size());
  ASSERT_EQ(reader.Count(), 2);
  EXPECT_EQ(ItemData(reader.Items(0)), B("data"));
  EXPECT_EQ(ItemData(reader.Items(1)), B("next"));
}

TEST(OrbEncryptionFile, BadStreamRaisesAndKeepsTheItemsBefore) {
  Bytes corrupt = Packed(B("some data that compresses into a proper block"));
  // One byte flipped mid-stream damages a block. Unlike the cut stream in the malformed-list test,
  // this raises.
  corrupt[corrupt.size() / 2] ^= 0x55;
  struct Case {
    const char* name;
    Bytes payload;
    const char* message;
  } cases[] = {
      {"not a bzip2 stream", B("not bzip2 at all"), "error -5"},
      {"damaged block", corrupt, "error -4"},
  };
  for (const Case& c : cases) {
    const Bytes file =
        Wrap(Concat({PlainItem("first", Packed(B("kept"))), PlainItem("bad", c.payload)}));
    TOrbEncryptionFile reader;
    // The load raises on the bad item, yet it has already kept the first one, which is checked
    // after the catch.
    try {
      reader.LoadFromMemory(file.data(), file.size());
      ADD_FAILURE() << c.name << ": no exception";
    } catch (const EBZDecompressionError& e) {
      EXPECT_STREQ(e.what(), c.message) << c.name;
    }
    ASSERT_EQ(reader.Count(), 1) << c.name;
    EXPECT_EQ(ItemData(reader.Items(0)), B("kept"));
  }
  // The message is "Compression Error " followed by the code.
  EXPECT_STREQ(EBZip2Error(-9).what(), "Compression Error -9");
}

TEST(OrbEncryptionFile, ItemLargerThanTheLimitStopsTheRead) {
  // All one byte, so Packed makes it small: the payload fits the list easily and only the
  // decompressed size passes the limit. That stops the read without raising.
  const Bytes huge(TOrbEncryptionFile::MaxItemSize + 1, 'z');
  const Bytes file =
      Wrap(Concat({PlainItem("first", Packed(B("kept"))), PlainItem("bomb", Packed(huge))}));
  TOrbEncryptionFile reader;
  reader.LoadFromMemory(file.data(), file.size());
  EXPECT_EQ(reader.Count(), 1);
}

// On demand the load reads the item list only; each item is decompressed when first asked for,
// so a bad item spoils itself alone: the items after it are still there, and what is wrong with
// it is said each time it is asked for.
TEST(OrbEncryptionFile, OnDemandDecompressesEachItemWhenAskedFor) {
  Bytes corrupt = Packed(B("some data that compresses into a proper block"));
  corrupt[corrupt.size() / 2] ^= 0x55;
  Bytes cut = Packed(B("a stream that ends too soon"));
  cut.resize(cut.size() - 4);
  const Bytes huge(TOrbEncryptionFile::MaxItemSize + 1, 'z');
  const Bytes file = Wrap(
      Concat({PlainItem("first", Packed(B("one"))), PlainItem("garbage", B("not bzip2 at all")),
              PlainItem("damaged", corrupt), PlainItem("cut", cut), PlainItem("bomb", Packed(huge)),
              PlainItem("last", Packed({}))}));
  TOrbEncryptionFile reader;
  // OnDemand reads the list only, so all six items count, the bad ones included.
  reader.LoadFromMemory(file.data(), file.size(), TOrbEncryptionFile::TDecompress::OnDemand);
  ASSERT_EQ(reader.Count(), 6);
  EXPECT_EQ(reader.Items(5)->Name(), "last");
  EXPECT_EQ(reader.Items(5)->Size(), 0);
  // Two rounds show that a failed item is not remembered as good: the stream errors raise each
  // time, and the cut and oversized items give null each time.
  for (int again = 0; again < 2; ++again) {
    EXPECT_THROW(reader.Items(1), EBZDecompressionError);
    EXPECT_THROW(reader.Items(2), EBZDecompressionError);
    EXPECT_EQ(reader.Items(3), nullptr);
    EXPECT_EQ(reader.Items(4), nullptr);
  }
  EXPECT_EQ(reader.Items(0)->Name(), "first");
  EXPECT_EQ(ItemData(reader.Items(0)), B("one"));
  // A released item is decompressed again when asked for once more.
  reader.Release(0);
  EXPECT_EQ(ItemData(reader.Items(0)), B("one"));

  // The same checks of the whole file as a load that decompresses at once: a changed byte
  // leaves no items.
  Bytes changed = file;
  // The whole-file checksum is still checked at load, so one changed byte empties the list even on
  // demand.
  changed[changed.size() / 3] ^= 1;
  reader.LoadFromMemory(changed.data(), changed.size(), TOrbEncryptionFile::TDecompress::OnDemand);
  EXPECT_EQ(reader.Count(), 0);

  // From a file, beside a load at once: the same items.
  const TTempDir dir("tav_container_test");
  const std::string path = dir.File("Tavinel.dat");
  const auto items = SampleItems();
  WriteContainerFile(path, items, DefaultContainerKeyWord);
  reader.LoadFromFile(path, TOrbEncryptionFile::TDecompress::OnDemand);
  ASSERT_EQ(reader.Count(), static_cast<int>(items.size()));
  // Items are asked for from last to first, so each one is decompressed without the ones before it
  // having been read.
  for (int i = reader.Count() - 1; i >= 0; --i) {
    EXPECT_EQ(reader.Items(i)->Name(), items[static_cast<size_t>(i)].Name);
    EXPECT_EQ(ItemData(reader.Items(i)), items[static_cast<size_t>(i)].Data);
  }
}

TEST(OrbEncryptionFile, LoadFromFile) {
  const TTempDir dir("tav_container_test");
  const std::string path = dir.File("Tavinel.dat");
  WriteContainerFile(path, SampleItems(), DefaultContainerKeyWord);

  TOrbEncryptionFile reader;
  reader.LoadFromFile(path);
  EXPECT_EQ(reader.Count(), 5);
  // Item 3 is the 300000-byte sample, read back at full size.
  EXPECT_EQ(reader.Items(3)->Size(), 300000);

  WriteContainerFile(path, {{"only", B("one")}}, DefaultContainerKeyWord);
  reader.LoadFromFile(path);  // a second container replaces the items of the first
  ASSERT_EQ(reader.Count(), 1);
  EXPECT_EQ(reader.Items(0)->Name(), "only");

  // A missing file and a folder both leave no items; an exception here would fail the test.
  reader.LoadFromFile(dir.File("missing.dat"));
  EXPECT_EQ(reader.Count(), 0);
  reader.LoadFromFile(dir.Path().string());  // a folder is no container either
  EXPECT_EQ(reader.Count(), 0);
}

}  // namespace
