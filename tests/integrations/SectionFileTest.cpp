/*
 * Checks a store of "[section]" blocks that is loaded from text or from a file, edited by name and
 * written back. Most tests feed it through SetAsText and compare AsText, where lines end in CR LF
 * and a blank line closes each section. The tests at the end work in a temporary folder: the
 * constructor reads the file, edits stay in memory, and only UpdateFile writes them. Both failure
 * tests load their object first and break the file access afterwards, to see that neither the old
 * file nor the sections in memory are lost.
 */
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include <gtest/gtest.h>

#include "DescriptorLimit.h"
#include "FileSupport.h"
#include "iZRLEncodings.h"
#include "uZvSectionFile.h"

namespace {

void WriteBytes(const std::string& AFile, const std::string& ABytes) {
  // The stream is a temporary that closes at the end of the statement, so the bytes can be read
  // back at once. Binary mode keeps line ends as given.
  std::ofstream(AFile, std::ios::binary) << ABytes;
}

// A missing section gives the same empty text as one without lines; use SectionExists or
// SectionCount where the difference matters.
UnicodeString Lines(const TZvSectionFile& AFile, const UnicodeString& ASection) {
  TStringList l;
  AFile.ReadSection(ASection, l);
  return l.Text();
}

TEST(SectionFileTest, TheTextOfASaveReadsBackTheSameEveryCycle) {
  TZvSectionFile f(u"", false, nullptr);
  f.SetAsText(u"[a]\r\nx=1");
  EXPECT_EQ(f.AsText(), u"[a]\r\nx=1\r\n\r\n");
  // Two sections, a blank line inside one: load and save is stable.
  f.SetAsText(u"[a]\r\nx=1\r\n\r\ny=2\r\n\r\n[b]\r\nz=3\r\n\r\n");
  UnicodeString first = f.AsText();
  // The closing blank line must be taken as a separator when read. If it were kept as a line of
  // the section, every cycle would add one more.
  for (int i = 0; i < 3; ++i) f.SetAsText(f.AsText());
  EXPECT_EQ(f.AsText(), first);
  EXPECT_EQ(Lines(f, u"a"), u"x=1\r\n\r\ny=2\r\n");
}

TEST(SectionFileTest, LineEndsOfEveryKindAreRead) {
  TZvSectionFile f(u"");
  for (const char16_t* text : {u"[a]\nx=1\ny=2\n", u"[a]\rx=1\ry=2\r", u"[a]\r\nx=1\r\ny=2\r\n"}) {
    f.SetAsText(text);
    EXPECT_EQ(f.AsText(), u"[a]\r\nx=1\r\ny=2\r\n\r\n") << U8(text);
  }
}

TEST(SectionFileTest, CompactModeDropsCommentsAndBlankLines) {
  TZvSectionFile f(u"", true);
  f.SetAsText(u"[a]\r\n;c\r\n\r\nx=1\r\n  \r\n[only comments]\r\n;c\r\n");
  EXPECT_EQ(Lines(f, u"a"), u"x=1\r\n  \r\n");  // blanks that are not empty stay
  // A section counts as existing only if it has a line, and compact mode has dropped the only one
  // here.
  EXPECT_FALSE(f.SectionExists(u"only comments"));
  // Outside compact mode the same comment is a line of the section.
  TZvSectionFile g(u"");
  g.SetAsText(u"[a]\r\n;c\r\n");
  EXPECT_TRUE(g.SectionExists(u"a"));
  EXPECT_EQ(g.ReadValue(u"a", u";c", u"d"), u"d");  // a line without "=" is no key
}

TEST(SectionFileTest, HeadersParseVerbatimAndDuplicatesStay) {
  TZvSectionFile f(u"");
  f.SetAsText(u"lost=1\r\n;[x]\r\n[s]\r\nk=1\r\n[]\r\ne=0\r\n[S]\r\nk=2\r\n[ t ]\r\n[empty]\r\n[\r\n");
  // The five are "s", the unnamed one, "S", " t " and "empty". The line ";[x]" does not start with
  // a bracket and is no header.
  ASSERT_EQ(f.SectionCount(), 5);
  EXPECT_EQ(f.SectionName(0), u"s");
  EXPECT_EQ(f.SectionName(1), u"");
  EXPECT_EQ(f.SectionName(3), u" t ");
  EXPECT_EQ(f.ReadValue(u"", u"e", u""), u"0");
  EXPECT_EQ(f.ReadValue(u"lost", u"lost", u"none"), u"none");  // before the first header
  EXPECT_EQ(Lines(f, u"empty"), u"[\r\n");                    // "[" alone is no header
  // Name operations reach the first "[s]"; the second is written back.
  EXPECT_EQ(f.ReadValue(u"S", u"k", u""), u"1");
  f.WriteValue(u"s", u"k", u"9");
  f.DeleteSection(u"s");
  // With the first "[s]" gone, the same name now reaches "[S]", since names ignore case.
  EXPECT_EQ(f.ReadValue(u"s", u"k", u""), u"2");
  EXPECT_EQ(f.AsText(), u"[]\r\ne=0\r\n\r\n[S]\r\nk=2\r\n\r\n[ t ]\r\n\r\n[empty]\r\n[\r\n\r\n");
  // The section is still counted and written out, but it has no lines.
  EXPECT_FALSE(f.SectionExists(u" t "));
  EXPECT_FALSE(f.SectionExists(u"missing"));
}

TEST(SectionFileTest, KeysAndValues) {
  TZvSectionFile f(u"");
  // A line is split at its first "=", and blanks around it belong to the key and the value. So
  // "k=a=b" gives "a=b", and "key = v" is found only as "key " with the value " v".
  f.SetAsText(u"[s]\r\nA=1\r\nk=a=b\r\nkey = v\r\nd=first\r\nd=second\r\n");
  struct Case {
    const char16_t* Key;
    const char16_t* Value;
  } cases[] = {{u"a", u"1"}, {u"k", u"a=b"}, {u"key ", u" v"}, {u"key", u"-"}, {u"d", u"first"}, {u"", u"-"}};
  for (const auto& c : cases) EXPECT_EQ(f.ReadValue(u"s", c.Key, u"-"), c.Value) << U8(c.Key);
  EXPECT_TRUE(f.ValueExists(u"S", u"KEY "));
  EXPECT_FALSE(f.ValueExists(u"x", u"a"));
  // The whole line is replaced, so the key takes the case used here: "A=1" becomes "a=2".
  f.WriteValue(u"s", u"a", u"2");
  // Only the first "d" is removed; "d=second" stays and is written out below.
  f.DeleteValue(u"s", u"d");
  f.DeleteValue(u"s", u"missing");
  f.DeleteValue(u"missing", u"a");
  f.WriteValue(u"s", u"new", u"n");
  f.WriteValue(u"t", u"x", u"y");
  EXPECT_EQ(f.AsText(), u"[s]\r\na=2\r\nk=a=b\r\nkey = v\r\nd=second\r\nnew=n\r\n\r\n[t]\r\nx=y\r\n\r\n");
}

TEST(SectionFileTest, SectionsAsLineLists) {
  TZvSectionFile f(u"");
  TStringList in;
  in.Add(u"one");
  in.Add(u"");
  f.WriteSection(u"b", in);
  in.Clear();
  in.Add(u"two");
  f.WriteSection(u"B", in);  // replaces, does not add
  TStringList out;
  // The old line shows that ReadSection empties the list even when there is no such section.
  out.Add(u"stale");
  f.ReadSection(u"missing", out);
  EXPECT_EQ(out.Count(), 0);
  EXPECT_EQ(Lines(f, u"b"), u"two\r\n");
  EXPECT_EQ(f.SectionCount(), 1);
  f.Clear();
  EXPECT_EQ(f.AsText(), u"");
}

TEST(SectionFileTest, FilesAreCreatedReadInTheirEncodingAndRenamed) {
  TTempFolder dir("sectionfile");
  UnicodeString name = U16(dir.Path() + "a.txt");
  {
    // A file that does not exist is no error, it gives an empty store.
    TZvSectionFile missing(name);
    EXPECT_EQ(missing.SectionCount(), 0);
    missing.WriteValue(u"s", u"k", u"ř");
    missing.UpdateFile();
  }
  // The framework's ANSI code page: no preamble, "ř" is one byte 0xF8.
  EXPECT_EQ(ReadFile(dir.Path() + "a.txt"), "[s]\r\nk=\xF8\r\n\r\n");
  EXPECT_EQ(TZvSectionFile(name).ReadValue(u"s", u"k", u""), u"ř");

  UnicodeString utf = U16(dir.Path() + "u.txt");
  WriteBytes(dir.Path() + "u.txt", "\xEF\xBB\xBF[s]\nk=\xC5\x99\n");
  TZvSectionFile u(utf, false, &TEncoding::UTF8());
  EXPECT_EQ(u.ReadValue(u"s", u"k", u""), u"ř");
  EXPECT_EQ(u.SectionName(0), u"s");  // the mark is not part of the header
  u.UpdateFile();
  // The mark is written again, and the single LF ends have become CR LF.
  EXPECT_EQ(ReadFile(dir.Path() + "u.txt"), "\xEF\xBB\xBF[s]\r\nk=\xC5\x99\r\n\r\n");

  u.RenameFile(name, false);
  EXPECT_EQ(u.ReadValue(u"s", u"k", u""), u"ř");  // kept in memory
  // The second argument asks for a reload from the new name; that file does not exist, so the
  // sections go.
  u.RenameFile(U16(dir.Path() + "none.txt"), true);
  EXPECT_EQ(u.SectionCount(), 0);
  EXPECT_EQ(u.FileName(), U16(dir.Path() + "none.txt"));
}

TEST(SectionFileTest, AFailedWriteLeavesTheOldFileWhole) {
  TTempFolder dir("sectionfile");
  std::string target = dir.Path() + "s.txt";
  WriteBytes(target, "[s]\r\nk=old\r\n\r\n");
  TZvSectionFile f(U16(target));
  EXPECT_EQ(f.ReadValue(u"s", u"k", u""), u"old");
  f.WriteValue(u"s", u"k", u"new");
  // No descriptor is left for the temporary file, so the write fails
  // before anything is replaced.
  bool refused = false;
  {
    TNoFreeDescriptor none;
    try {
      f.UpdateFile();
    } catch (const EFCreateError&) {
      refused = true;
    }
  }
  EXPECT_TRUE(refused);
  EXPECT_EQ(ReadFile(target), "[s]\r\nk=old\r\n\r\n");
  EXPECT_EQ(ListDir(dir.Path()).size(), 1u);  // no temporary file left
}

TEST(SectionFileTest, AnUnreadableFileRaisesAndKeepsTheSections) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads files of any mode";
  TTempFolder dir("sectionfile");
  std::string name = dir.Path() + "g.txt";
  WriteBytes(name, "[s]\r\nk=old\r\n\r\n");
  TZvSectionFile f(U16(name));
  // The unsaved value tells kept sections from reloaded ones: the file still says "old".
  f.WriteValue(u"s", u"k", u"new");
  // The mode changes only now, because the constructor above has to read the file.
  chmod(name.c_str(), 0);
  EXPECT_THROW(TZvSectionFile(U16(name)), EFOpenError);
  EXPECT_THROW(f.RenameFile(U16(name), true), EFOpenError);
  EXPECT_EQ(f.ReadValue(u"s", u"k", u""), u"new");
}

}  // namespace
