/*
 * Exercises the string lists through their public calls: sorting and searching, the policy for
 * duplicates, name and value access, splitting and joining of text, object ownership, change
 * events, and storage in files and streams. Items flattens a list into narrow strings so that one
 * expectation can compare the whole list with a V. TempPath supplies a file that lives as long as
 * its variable and moves raw bytes, so what is on disk can be checked apart from the list's own
 * decoding. Many tests keep changing the same list, so the order of their statements matters.
 */
#include <unistd.h>

#include <cstdio>

#include "TestSupport.h"
#include "TextFixtures.h"
#include "Encoding.h"
#include "uZRLStringList.h"

namespace {

std::vector<std::string> Items(const TStrings& l) {
  std::vector<std::string> r;
  for (int i = 0; i < l.Count(); ++i) r.push_back(S8(l.Get(i)));
  return r;
}

using V = std::vector<std::string>;

TEST(StringList, SortedUsesCzechCollationIgnoringCase) {
  TZRLStringList l;
  l.SetSorted(true);
  for (const char16_t* s : {u"chata", u"hrad", u"Cibule", u"čaj", u"Zebra", u"žába", u"ábel", u"azor"}) l.Add(s);
  // "ch" sorts after "h" in Czech; "č" after "c"; accents are secondary.
  EXPECT_EQ(Items(l), (V{"ábel", "azor", "Cibule", "čaj", "hrad", "chata", "Zebra", "žába"}));
  int i = -1;
  EXPECT_TRUE(l.Find(u"HRAD", i));
  EXPECT_EQ(i, 4);
  // A failed search still writes the index: "dub" belongs after "čaj" at 3 and before "hrad" at 4.
  EXPECT_FALSE(l.Find(u"dub", i));
  EXPECT_EQ(i, 4);  // insertion point
  EXPECT_EQ(l.IndexOf(u"ZEBRA"), 6);
  EXPECT_EQ(l.IndexOf(u"nic"), -1);
}

TEST(StringList, DuplicatesPolicies) {
  // The arguments are the duplicates policy, the sorted flag and the case-sensitive flag.
  TStringList ign(dupIgnore, true, false);
  EXPECT_EQ(ign.Add(u"b"), 0);
  // "a" goes in front of "b" and also gets 0. That moves "b" to 1, which is the index the ignored
  // "B" answers with.
  EXPECT_EQ(ign.Add(u"a"), 0);
  EXPECT_EQ(ign.Add(u"B"), 1);  // equal ignoring case: the existing index
  EXPECT_EQ(ign.Count(), 2);

  TStringList acc(dupAccept, true, false);
  for (auto s : {u"b", u"a", u"B", u"b"}) acc.Add(s);
  EXPECT_EQ(acc.Count(), 4);
  int i;
  // "a" is at 0 and the three equal items fill 1 to 3, so the search has to settle on 1.
  EXPECT_TRUE(acc.Find(u"b", i));
  EXPECT_EQ(i, 1);  // the first of the equal items

  TStringList err(dupError, true, false);
  err.Add(u"x");
  EXPECT_RAISES(err.Add(u"X"), EStringListError, u"String list does not allow duplicates");
  // The policy only applies to sorted lists.
  TStringList unsorted(dupError, false, false);
  unsorted.Add(u"x");
  unsorted.Add(u"x");
  EXPECT_EQ(unsorted.Count(), 2);
}

TEST(StringList, CaseSensitivity) {
  TStringList l;
  l.Add(u"Alpha");
  EXPECT_EQ(l.IndexOf(u"ALPHA"), 0);
  l.SetCaseSensitive(true);
  EXPECT_EQ(l.IndexOf(u"ALPHA"), -1);

  TStringList s(dupError, true, true);
  s.Add(u"a");
  s.Add(u"A");  // distinct when case-sensitive
  EXPECT_EQ(s.Count(), 2);
  // With case ignored, "a" and "A" are equal items of one list. Add then answers with the index of
  // an item already there, and comparing with IndexOf avoids fixing which of the two it is.
  s.SetDuplicates(dupIgnore);
  s.SetCaseSensitive(false);
  EXPECT_EQ(s.Add(u"a"), s.IndexOf(u"A"));
}

TEST(StringList, SortedListRefusesPositionalChanges) {
  TStringList l(dupAccept, true, false);
  l.Add(u"a");
  EXPECT_RAISES(l.Insert(0, u"b"), EStringListError, u"Operation not allowed on sorted list");
  EXPECT_RAISES(l.Put(0, u"b"), EStringListError, u"Operation not allowed on sorted list");
  // The list holds one item, so 1 is the first index past its end. The message carries the index
  // that was asked for.
  EXPECT_RAISES(l.Get(1), EStringListError, u"List index out of bounds (1)");
  EXPECT_RAISES(l.Delete(-1), EStringListError, u"List index out of bounds (-1)");
}

TEST(StringList, NamesAndValues) {
  TStringList l;
  // The first "=" splits an item, so the value of "Mesto" keeps its second one. "plain" has no
  // separator and therefore neither name nor value, while "=empty" has a value under an empty
  // name.
  l.SetText(u"Jmeno=Petr\r\nplain\r\nMesto=Brno=Centrum\r\n=empty");
  EXPECT_EQ(S8(l.Names(0)), "Jmeno");
  EXPECT_EQ(S8(l.Names(1)), "");
  EXPECT_EQ(S8(l.Values(u"JMENO")), "Petr");  // names compare as the list does
  EXPECT_EQ(S8(l.Values(u"Mesto")), "Brno=Centrum");
  EXPECT_EQ(S8(l.ValueFromIndex(1)), "");
  EXPECT_EQ(S8(l.ValueFromIndex(3)), "empty");
  EXPECT_EQ(l.IndexOfName(u"plain"), -1);
  l.SetValues(u"Mesto", u"Praha");
  EXPECT_EQ(S8(l.Get(2)), "Mesto=Praha");
  // An unknown name is appended as a new item, here the fifth.
  l.SetValues(u"Novy", u"1");
  EXPECT_EQ(S8(l.Get(4)), "Novy=1");
  l.SetValues(u"Jmeno", u"");  // an empty value deletes
  EXPECT_EQ(l.IndexOfName(u"Jmeno"), -1);
  // The separator is used both for reading a name and for writing an item back, as the "a:c" below
  // shows.
  l.SetNameValueSeparator(u':');
  l.Clear();
  l.Add(u"a:b");
  EXPECT_EQ(S8(l.Values(u"a")), "b");
  l.SetValueFromIndex(0, u"c");
  EXPECT_EQ(S8(l.Get(0)), "a:c");
}

TEST(StringList, TextSplitsAtAnyLineBreak) {
  TStringList l;
  // CR LF counts as one break. The two pairs after "d" therefore give one empty item, and the last
  // pair ends "e" without starting another item.
  l.SetText(u"a\r\nb\nc\rd\r\n\r\ne\r\n");
  EXPECT_EQ(Items(l), (V{"a", "b", "c", "d", "", "e"}));
  EXPECT_EQ(S8(l.Text()), "a\r\nb\r\nc\r\nd\r\n\r\ne\r\n");
  l.SetTrailingLineBreak(false);
  EXPECT_EQ(S8(l.Text()), "a\r\nb\r\nc\r\nd\r\n\r\ne");
  l.SetLineBreak(u"|");
  // The last "|" ends the empty third item, so there are three items and not four.
  l.SetText(u"x|y||");
  EXPECT_EQ(Items(l), (V{"x", "y", ""}));
  l.SetText(u"");
  EXPECT_EQ(l.Count(), 0);
}

TEST(StringList, CommaAndDelimitedText) {
  struct Case {
    const char16_t* in;
    V items;
  };
  // Unlike a final line break in SetText, a final comma does add an empty item. A doubled quote
  // inside quotes stands for one quote, and a quote left open runs to the end of the text.
  const Case cases[] = {
      {u"a,b,c", {"a", "b", "c"}},
      {u"a b,c", {"a", "b", "c"}},  // blanks separate when not strict
      {u"\"a b\",\"say \"\"hi\"\"\"", {"a b", "say \"hi\""}},
      {u"a,,b,", {"a", "", "b", ""}},
      {u"  a  ,  b  ", {"a", "b"}},
      {u"", {}},
      {u"\"open", {"open"}},
  };
  for (const auto& c : cases) {
    TStringList l;
    l.SetCommaText(c.in);
    EXPECT_EQ(Items(l), c.items) << S8(c.in);
  }
  TStringList l;
  l.Add(u"a b");
  l.Add(u"plain");
  l.Add(u"");
  l.Add(u"q\"x");
  EXPECT_EQ(S8(l.CommaText()), "\"a b\",plain,,\"q\"\"x\"");
  l.Clear();
  // A lone empty item is written as a pair of quotes, because an empty text would be read back as
  // a list with no items.
  l.Add(u"");
  EXPECT_EQ(S8(l.CommaText()), "\"\"");

  TStringList d;
  d.SetDelimiter(u';');
  // In strict mode blanks belong to the item. They survive reading, and writing does not put
  // quotes round them.
  d.SetStrictDelimiter(true);
  d.SetDelimitedText(u" a b ;c");
  EXPECT_EQ(Items(d), (V{" a b ", "c"}));
  EXPECT_EQ(S8(d.DelimitedText()), " a b ;c");
  d.SetQuoteChar(u'\'');
  d.Clear();
  // The item contains the delimiter, so it is quoted, with the quote character set above.
  d.Add(u"x;y");
  EXPECT_EQ(S8(d.DelimitedText()), "'x;y'");
  // CommaText does not disturb the list's own delimiter settings.
  EXPECT_EQ(S8(d.CommaText()), "x;y");
  EXPECT_EQ(d.Delimiter(), u';');
}

TEST(StringList, OwnedObjectsAndEvents) {
  int alive = 0;
  {
    // This list owns its objects. TCounted reports through alive how many of them exist, so a
    // missed or a premature delete shows in the number.
    TStringList l(true);
    l.AddObject(u"a", new TCounted(alive));
    l.AddObject(u"b", new TCounted(alive));
    l.AddObject(u"c", new TCounted(alive));
    l.Move(0, 2);  // moving keeps the object
    EXPECT_EQ(alive, 3);
    EXPECT_EQ(Items(l), (V{"b", "c", "a"}));
    l.Delete(0);
    EXPECT_EQ(alive, 2);
  }
  // Leaving the block destroys the list and with it the two objects that remained.
  EXPECT_EQ(alive, 0);

  TStringList l;
  int changes = 0, changing = 0;
  l.OnChange = [&](TObject* sender) {
    EXPECT_EQ(sender, &l);
    ++changes;
  };
  l.OnChanging = [&](TObject*) { ++changing; };
  l.Add(u"x");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(changing, 1);
  l.BeginUpdate();
  l.Add(u"y");
  l.Add(u"z");
  // The brackets nest: the inner EndUpdate leaves the count at 1, and the outer one reports the
  // change.
  l.BeginUpdate();
  l.EndUpdate();
  EXPECT_EQ(changes, 1);
  l.EndUpdate();
  EXPECT_EQ(changes, 2);  // one notification for the whole bracket
  // Replacing the whole contents counts as one change, although two items are added.
  l.SetCommaText(u"p,q");
  EXPECT_EQ(changes, 3);
}

TEST(StringList, AssignCopiesItemsAndSortSettings) {
  TStringList src(dupError, true, true);
  src.Add(u"b");
  src.Add(u"a");
  // The delimiter is set to a value other than the comma so that its copying can be seen.
  src.SetDelimiter(u';');
  TStringList dst;
  dst.Add(u"old");
  dst.Assign(src);
  EXPECT_EQ(Items(dst), (V{"a", "b"}));
  EXPECT_TRUE(dst.Sorted());
  EXPECT_TRUE(dst.CaseSensitive());
  EXPECT_EQ(dst.Duplicates(), dupError);
  EXPECT_EQ(dst.Delimiter(), u';');
}

TEST(StringList, CustomSortAndExchange) {
  TStringList l;
  l.SetCommaText(u"ccc,a,bb");
  // The result is negative, zero or positive, as for "a" against "ccc": 1 - 3 = -2. The sizes are
  // cast first because unsigned subtraction would wrap round instead of going below zero.
  l.CustomSort([](TStringList& s, int a, int b) {
    return static_cast<int>(s.GetRef(a).size()) - static_cast<int>(s.GetRef(b).size());
  });
  EXPECT_EQ(Items(l), (V{"a", "bb", "ccc"}));
  l.Exchange(0, 2);
  EXPECT_EQ(Items(l), (V{"ccc", "bb", "a"}));
}

class TempPath {
 public:
  TempPath() {
    char buf[] = "/tmp/olvar_sl_XXXXXX";
    // mkstemp replaces the X characters in place, so buf has to be a writable array. It also
    // creates and opens the file, and the descriptor is closed at once because the name is enough
    // here.
    int fd = mkstemp(buf);
    close(fd);
    FPath = buf;
  }
  ~TempPath() { std::remove(FPath.c_str()); }
  UnicodeString U() const { return U16(FPath); }
  TBytes Read() const {
    TMemoryStream m;
    m.LoadFromFile(U());
    return m.Bytes();
  }
  void Write(const TBytes& b) const {
    TMemoryStream m(b);
    m.SaveToFile(U());
  }

 private:
  std::string FPath;
};

TEST(StringList, FilesWithByteOrderMarks) {
  TempPath f;
  TStringList l;
  l.Add(u"Žluťoučký");
  l.Add(u"kůň");

  l.SaveToFile(f.U(), seUTF8);
  // The raw bytes show the mark, which the list takes off when it loads.
  TBytes b = f.Read();
  ASSERT_GE(b.size(), 3u);
  EXPECT_EQ(b[0], 0xEF);
  EXPECT_EQ(b[1], 0xBB);
  EXPECT_EQ(b[2], 0xBF);

  TStringList r;
  r.LoadFromFile(f.U());
  EXPECT_EQ(r.Encoding(), seUTF8);
  EXPECT_TRUE(r.Equals(l));

  l.SaveToFile(f.U(), seUnicode);
  b = f.Read();
  EXPECT_EQ(b[0], 0xFF);
  EXPECT_EQ(b[1], 0xFE);
  r.LoadFromFile(f.U());
  EXPECT_EQ(r.Encoding(), seUnicode);
  EXPECT_TRUE(r.Equals(l));

  l.SaveToFile(f.U(), seBigEndianUnicode);
  r.LoadFromFile(f.U());
  EXPECT_EQ(r.Encoding(), seBigEndianUnicode);
  EXPECT_TRUE(r.Equals(l));

  // Without a mark the text is read in the ANSI code page 1250.
  f.Write(TBytes{0x9E, 'l', 'u', 0x9D, 'o', 'u', 0xE8, 'k', 0xFD, '\r', '\n'});
  r.LoadFromFile(f.U());
  EXPECT_EQ(r.Encoding(), seDefault);
  EXPECT_EQ(Items(r), (V{"žluťoučký"}));
  // With no encoding given, saving uses the one found at loading, so the same bytes come back,
  // without a mark.
  r.SaveToFile(f.U());
  EXPECT_EQ(f.Read(), (TBytes{0x9E, 'l', 'u', 0x9D, 'o', 'u', 0xE8, 'k', 0xFD, '\r', '\n'}));

  // A stream keeps its position semantics: loading reads from where it is.
  TMemoryStream m;
  // With the mark off, the size is exactly that of the encoded text with its two line breaks.
  l.SetWriteBOM(false);
  l.SaveToStream(m, seUTF8);
  EXPECT_EQ(m.Size(), static_cast<int64_t>(std::string("Žluťoučký\r\nkůň\r\n").size()));
  m.SetPosition(0);
  r.LoadFromStream(m, seUTF8);
  EXPECT_TRUE(r.Equals(l));
}

TEST(StringList, AnyCodePageThroughAnEncodingObject) {
  TStringList l;
  l.Add(u"Příliš");
  TMemoryStream m;
  l.SaveToStream(m, TEncoding::Shared(852));
  EXPECT_EQ(m.Bytes(), TEncoding::Shared(852).GetBytes(u"Příliš\r\n"));
  // Saving leaves the position behind the written bytes, so the stream is rewound before it is
  // read.
  m.SetPosition(0);
  TStringList r;
  r.LoadFromStream(m, TEncoding::Shared(852));
  EXPECT_TRUE(r.Equals(l));
  // The UTF-8 object writes and skips its own mark.
  TMemoryStream u;
  l.SaveToStream(u, TEncoding::UTF8());
  EXPECT_EQ(u.Bytes()[0], 0xEF);
  u.SetPosition(0);
  r.LoadFromStream(u, TEncoding::UTF8());
  EXPECT_TRUE(r.Equals(l));
  EXPECT_EQ(r.Encoding(), seUTF8);
}

TEST(StringList, SaveFailureKeepsNothingHalfWritten) {
  TStringList l;
  l.Add(u"x");
  // The directory does not exist, so neither creating nor opening the file can succeed.
  EXPECT_THROW(l.SaveToFile(u"/nonexistent-dir/x.txt"), EFCreateError);
  EXPECT_THROW(l.LoadFromFile(u"/nonexistent-dir/x.txt"), EFOpenError);
}

TEST(ZRLStringList, FindComparer) {
  auto byLength = MakeStringComparer([](const UnicodeString& a, const UnicodeString& b) {
    return static_cast<int>(a.size()) - static_cast<int>(b.size());
  });
  TZRLStringList l;
  int i = -1;
  // In an empty list nothing is found and the insertion point is 0.
  EXPECT_FALSE(l.FindComparer(u"x", i, byLength));
  EXPECT_EQ(i, 0);

  auto ordinal = MakeStringComparer([](const UnicodeString& a, const UnicodeString& b) { return CompareStr(a, b); });
  // The items are given in the order of the comparer that searches them.
  l.SetCommaText(u"a,b,b,c");
  l.SetDuplicates(dupAccept);
  EXPECT_TRUE(l.FindComparer(u"b", i, ordinal));
  EXPECT_EQ(i, 1);
  // Without dupAccept the search may stop at either "b", so both indexes pass below.
  l.SetDuplicates(dupIgnore);
  EXPECT_TRUE(l.FindComparer(u"b", i, ordinal));
  EXPECT_TRUE(i == 1 || i == 2);
  EXPECT_FALSE(l.FindComparer(u"bb", i, ordinal));
  EXPECT_EQ(i, 3);
  // The comparer decides, not the list's case setting.
  EXPECT_FALSE(l.FindComparer(u"B", i, ordinal));
  l.Clear();
  l.SetCommaText(u"x,yy,zzz");
  // "qq" is found at "yy" because this comparer looks at the length alone.
  EXPECT_TRUE(l.FindComparer(u"qq", i, byLength));
  EXPECT_EQ(i, 1);
}

}  // namespace
