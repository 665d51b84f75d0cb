/*
 * Checks a memory stream with 32-bit sizes that grows in fixed steps, and its saving to and
 * loading from files. Size, capacity and position are separate: the position may lie beyond the
 * end or even before the start, and the next read or write decides what happens. Reads and writes
 * that cannot be done return 0, while impossible sizes and seeks raise an error and change
 * nothing.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include "TestSupport.h"
#include "uZRLMemoryStream.h"

TEST(TZRLMemoryStream, GrowsInStepsOf8KiB) {
  TZRLMemoryStream m;
  uint8_t one = 1;
  EXPECT_EQ(m.Write(&one, 1), 1);
  EXPECT_EQ(m.Size(), 1);
  EXPECT_EQ(m.Capacity(), 8192);
  // 1 + 8192 is one byte more than the first step holds, so the capacity goes to two steps.
  std::vector<uint8_t> more(8192, 2);
  m.WriteBuffer(more.data(), 8192);
  EXPECT_EQ(m.Size(), 8193);
  EXPECT_EQ(m.Capacity(), 16384);
}

TEST(TZRLMemoryStream, SetSizeCapacityAndPosition) {
  TZRLMemoryStream m;
  m.SetSize(100);
  EXPECT_EQ(m.Capacity(), 8192);
  m.SetSize(8192);
  EXPECT_EQ(m.Capacity(), 8192);
  // Size 0 gives the memory back, so a pointer taken from Memory earlier must not be used after
  // it.
  m.SetSize(0);
  EXPECT_EQ(m.Capacity(), 0);
  EXPECT_EQ(m.Memory(), nullptr);

  TZRLMemoryStream p(TBytes{1, 2, 3, 4, 5});
  p.SetPosition(5);
  // Shrinking below the position pulls it back to the new end, from 5 to 3.
  p.SetSize(3);
  EXPECT_EQ(p.Position(), 3);
  // Growing exposes zero bytes, not old memory.
  p.SetSize(6);
  EXPECT_EQ(p.ToBytes(), TBytes({1, 2, 3, 0, 0, 0}));
  // Widened to 64 bits before adding, as INT32_MAX + 1 would overflow an int.
  EXPECT_THROW(p.SetSize(int64_t{INT32_MAX} + 1), EStreamError);
  EXPECT_THROW(p.SetSize(-1), EStreamError);
  EXPECT_EQ(p.Size(), 6);
}

TEST(TZRLMemoryStream, ReadAndWriteAroundTheEnd) {
  TZRLMemoryStream m(TBytes{1, 2, 3, 4, 5});
  uint8_t buf[4] = {};
  // Moving beyond the end is allowed and does not change the size. The write then fills offsets 5
  // to 9 with zeros and ends at 12.
  m.Seek(10, soBeginning);
  EXPECT_EQ(m.Read(buf, 4), 0);
  const uint8_t two[2] = {7, 8};
  EXPECT_EQ(m.Write(two, 2), 2);
  EXPECT_EQ(m.Size(), 12);
  EXPECT_EQ(m.ToBytes(), TBytes({1, 2, 3, 4, 5, 0, 0, 0, 0, 0, 7, 8}));
  // A position before the start is accepted as well, but nothing can be read or written there.
  m.Seek(-3, soBeginning);
  EXPECT_EQ(m.Read(buf, 4), 0);
  EXPECT_EQ(m.Write(two, 2), 0);
  EXPECT_EQ(m.Write(two, -1), 0);
  m.SetPosition(INT32_MAX - 1);
  EXPECT_EQ(m.Write(two, 2), 0);  // would end beyond the 32-bit range
  EXPECT_EQ(m.Size(), 12);
  EXPECT_THROW(m.Seek(int64_t{INT32_MAX} + 1, soBeginning), EStreamError);
  EXPECT_EQ(m.Position(), INT32_MAX - 1);
  m.SetPosition(10);
  // Two bytes are left from position 10 to the end at 12, so a request for four returns 2.
  EXPECT_EQ(m.Read(buf, 4), 2);
  EXPECT_EQ(buf[0], 7);
}

TEST(TZRLMemoryStream, BytesAndStreams) {
  TZRLMemoryStream empty(TBytes{});
  EXPECT_TRUE(empty.ToBytes().empty());
  TMemoryStream out;
  empty.SaveToStream(out);
  EXPECT_EQ(out.Size(), 0);

  TZRLMemoryStream m(TBytes{1, 2, 3});
  EXPECT_EQ(m.Position(), 0);
  m.SetPosition(2);
  // Gives the whole content whatever the position is, and does not move it.
  EXPECT_EQ(m.ToBytes(), TBytes({1, 2, 3}));
  EXPECT_EQ(m.Position(), 2);

  TMemoryStream src(TBytes{9, 8});
  m.LoadFromStream(src);
  EXPECT_EQ(m.ToBytes(), TBytes({9, 8}));
  EXPECT_EQ(m.Position(), 2);
}

TEST(TZRLMemoryStream, FilesAreReplacedWhole) {
  // Must be a writable array, since mkdtemp puts the generated name into it.
  char dir[] = "/tmp/olvar-ms-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const UnicodeString name = U16(std::string(dir) + "/data.bin");
  TZRLMemoryStream::SaveBytesToFile(name, TBytes{1, 2, 3});
  TZRLMemoryStream::SaveBytesToFile(name, TBytes{4, 5});
  EXPECT_EQ(TZRLMemoryStream::LoadFileToBytes(name), TBytes({4, 5}));
  // A failed save leaves the existing file as it was.
  chmod(dir, 0500);
  // Root is not bound by directory permissions, so the save would not fail for it.
  if (geteuid() != 0) {
    // The directory's mode would not stop writing into the existing file, so this error shows that
    // a save has to create a new entry there.
    EXPECT_THROW(TZRLMemoryStream::SaveBytesToFile(name, TBytes{6}), EFCreateError);
    EXPECT_EQ(TZRLMemoryStream::LoadFileToBytes(name), TBytes({4, 5}));
  }
  // Without write permission on the directory, the file in it could not be removed.
  chmod(dir, 0700);
  EXPECT_THROW(TZRLMemoryStream::LoadFileToBytes(U16(std::string(dir) + "/missing")), EFOpenError);
  unlink((std::string(dir) + "/data.bin").c_str());
  rmdir(dir);
}
