// Script files loaded into memory converted from their code page, as the
// parser reads a source it is given by name.
#include <gtest/gtest.h>

#include <fstream>

#include "FileSupport.h"
#include "StringList.h"
#include "iZRLEncodings.h"
#include "uHelperTZRLMemoryStream.h"
#include "uISParser.h"
#include "uZRLMemoryStream.h"

namespace {

void WriteBytes(const std::string& AFile, const TBytes& ABytes) {
  std::ofstream out(AFile, std::ios::binary);
  out.write(reinterpret_cast<const char*>(ABytes.data()), static_cast<std::streamsize>(ABytes.size()));
}

UnicodeString Text(TZRLMemoryStream& AStream) {
  return UnicodeString(reinterpret_cast<const Char*>(AStream.Memory()), static_cast<size_t>(AStream.GetSize()) / 2);
}

TEST(ScriptFiles, AreReadInTheGivenCodePage) {
  TTempFolder dir("paspar");
  const std::string file = dir.Path() + "script.pas";
  WriteBytes(file, ZRLEncoding::Convert(u"Příliš žluťoučký", 1250));
  TZRLMemoryStream ms;
  LoadFromFileConverted(ms, U16(file), 1250);
  EXPECT_EQ(U8(Text(ms)), "Příliš žluťoučký");

  // The caller's code page wins: a UTF-8 mark is three more characters.
  WriteBytes(file, {0xEF, 0xBB, 0xBF, 'v', 'a', 'r'});
  TZRLMemoryStream marked;
  LoadFromFileConverted(marked, U16(file), 1250);
  EXPECT_EQ(U8(Text(marked)), "ď»żvar");

  // From the stream's position to its end, written at the target's position.
  TZRLMemoryStream source(TBytes{'a', 'b', 'c', 'd'});
  source.SetPosition(2);
  TZRLMemoryStream target;
  target.WriteBuffer(u"x", 2);
  LoadFromStreamConverted(target, source, *ZRLEncoding::NewEncoding(1250));
  EXPECT_EQ(U8(Text(target)), "xcd");

  TZRLMemoryStream none;
  EXPECT_THROW(LoadFromFileConverted(none, U16(dir.Path() + "missing.pas"), 1250), EFOpenError);
  try {
    LoadFromFileConverted(none, U16(file), 99999);
    FAIL() << "code page 99999 was made";
  } catch (const EZRLEncoding& e) {
    EXPECT_EQ(U8(e.Message()).rfind("Není možné vytvořit třídu pro kódovou stránku 99999. [", 0), 0u)
        << U8(e.Message());
  }
}

TEST(ScriptFiles, ASourceGivenByNameIsReadInTheDefaultCodePage) {
  TTempFolder dir("paspar");
  const std::string file = dir.Path() + "unit.pas";
  WriteBytes(file, ZRLEncoding::Convert(u"const Pozdrav = 'Ahoj';\nvar Žluťoučký: Integer;", ZvAnsiCodePage));
  TQxPasPar reader;
  reader.RunFile(U16(file));
  ASSERT_EQ(reader.RootEntity()->ChildCount(), 2);
  EXPECT_EQ(U8(reader.RootEntity()->Child(0)->ValueEnt), "'Ahoj'");
  EXPECT_EQ(U8(reader.RootEntity()->Child(1)->NameEnt()), "Žluťoučký");
}

}  // namespace
