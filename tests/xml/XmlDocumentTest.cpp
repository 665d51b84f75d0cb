// The cursor document and the text form it reads and writes.
#include "TestSupport.h"
#include "uXML.h"
#include "uZRLXml.h"

namespace {

// Feeds small documents through the XML reader, the cursor and the writer, and compares the exact
// text or bytes that come out. Most tests build a tree through the cursor or parse one with Load,
// change or walk it, and look again through Saved or the typed reads. The cursor is state of the
// document object: CreateChildElement moves it into the new element while AddChildElementWithText
// leaves it in place, so the order of calls decides where the next node goes. Bad input ends in
// EDOMParseError, a code page that cannot be written in EAssertionFailed.
TBytes Utf8(const char* s) { return TBytes(s, s + std::strlen(s)); }

// A parse error passes straight through, so a test can put EXPECT_THROW around this helper itself.
IRef<IZvXMLDOMDocument> Load(const char* xml, bool skipWhiteSpace = true) {
  auto d = ZvCreateXMLDOMDocument();
  d->LoadFromBytes(Utf8(xml), skipWhiteSpace);
  return d;
}

// Not a neutral look at the document: SaveToBytes leaves the encoding name of cp behind, so
// GetEncoding may answer differently afterwards.
std::string Saved(const IRef<IZvXMLDOMDocument>& d, int cp = 65001) {
  TBytes b;
  d->SaveToBytes(b, cp);
  return std::string(b.begin(), b.end());
}

// The UTF-16LE bytes of an ASCII text.
TBytes Le(const std::string& s) {
  TBytes r;
  for (char c : s) {
    // Takes the char as an unsigned value without conversion: \xB5 becomes the bytes B5 00, which
    // is U+00B5. The name tests further down use this for characters beyond ASCII.
    r.push_back(static_cast<uint8_t>(c));
    r.push_back(0);
  }
  return r;
}

}  // namespace

TEST(XmlText, StatementSavedAsUtf16LeWithMarkAndDeclaration) {
  auto d = ZvCreateXMLDOMDocument();
  d->CreateEmpty(u"KVOR-VQ-BankStatement", u"");
  TBytes b;
  d->SaveToBytes(b, 1200);
  TBytes expected = {0xFF, 0xFE};
  TBytes body = Le("<?xml version=\"1.0\" encoding=\"UTF-16LE\"?>\r\n<KVOR-VQ-BankStatement/>\r\n");
  expected.insert(expected.end(), body.begin(), body.end());
  EXPECT_EQ(b, expected);
  EXPECT_EQ(S8(d->GetEncoding()), "UTF-16LE");  // SaveToBytes keeps the new name
}

// The text form is what the bytes encode, character for character: a large
// document with text to escape, line breaks and a surrogate pair.
TEST(XmlText, SavedTextIsTheTextOfTheUtf16Bytes) {
  auto d = Load("<r xmlns=\"urn:x\"><a b=\"&lt;1&gt;\">x &amp; y</a></r>");
  d->OpenRoot();
  UnicodeString text = u"line\nnext\r\"q\" \U0001F600";
  for (int i = 0; i < 5000; ++i) d->AddChildElementWithText(u"Row", text + IntToStr(i));
  TBytes b;
  d->SaveToBytes(b, 1200);
  const UnicodeString saved = d->SaveToText(1200);
  // Two bytes for the mark and two for each UTF-16 unit. The character outside the basic plane is
  // two units in the text and four bytes here, so the sum still holds.
  ASSERT_EQ(b.size(), 2 + saved.size() * 2);
  // Only the byte form carries the mark, so it is stepped over before comparing.
  EXPECT_EQ(TBytes(b.begin() + 2, b.end()), UnicodeToBytes(saved));
  EXPECT_EQ(S8(saved.substr(0, 39)), "<?xml version=\"1.0\" encoding=\"UTF-16LE\"");
  EXPECT_EQ(S8(d->SaveToText(65001).substr(0, 36)), "<?xml version=\"1.0\" encoding=\"UTF-8\"");
  // SaveToText leaves its encoding name on the document too; the last call, with 65001, decides.
  EXPECT_EQ(S8(d->GetEncoding()), "UTF-8");
}

// What XML 1.0 cannot carry, not even as a reference, is refused before a
// byte is written, naming the element or attribute; what it can is kept.
TEST(XmlText, CharactersXMLCannotCarryAreRefused) {
  struct TCase {
    UnicodeString Text;
    bool Attribute;
    const char16_t* Reason;  // empty: saved and read back alike
  };
  const TCase cases[] = {
      {u"a\u0001", false, u"Text prvku \"T\" obsahuje znak U+0001, kter\u00fd nelze zapsat do XML."},
      {u"\u001F", true, u"Atribut \"A\" obsahuje znak U+001F, kter\u00fd nelze zapsat do XML."},
      {UnicodeString(u"x") + static_cast<Char>(0xDC00), false,
       u"Text prvku \"T\" obsahuje znak U+DC00, kter\u00fd nelze zapsat do XML."},
      {UnicodeString(1, static_cast<Char>(0xD800)) + u"x", false,
       u"Text prvku \"T\" obsahuje znak U+D800, kter\u00fd nelze zapsat do XML."},
      {u"\uFFFF", true, u"Atribut \"A\" obsahuje znak U+FFFF, kter\u00fd nelze zapsat do XML."},
      {u"\t\u0020\uD7FF\uE000\uFFFD\U00010000\U0010FFFF", false, u""},
      {u"\u0085\U0001F600\uFFFD", true, u""},
  };
  for (const TCase& c : cases) {
    auto d = ZvCreateXMLDOMDocument();
    d->CreateEmpty(u"r", u"");
    d->OpenRoot();
    if (c.Attribute) d->SetAttributeValue(u"A", c.Text);
    else d->AddChildElementWithText(u"T", c.Text);
    TBytes b;
    // Looks at the first character of the reason: an empty literal holds only its terminating
    // zero, so those cases go on to the round trip.
    if (*c.Reason) {
      try {
        d->SaveToBytes(b, 65001);
        // ADD_FAILURE records the case and lets the loop go on, where FAIL would leave the test at
        // the first one.
        ADD_FAILURE() << S8(c.Reason);
      } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), c.Reason);
      }
      EXPECT_TRUE(b.empty());
      continue;
    }
    d->SaveToBytes(b, 65001);
    auto back = ZvCreateXMLDOMDocument();
    // Skipping white space does no harm here: the tab and the blank stand in a text that has other
    // characters too, and such a text is kept whole.
    back->LoadFromBytes(b, true);
    back->OpenRoot();
    if (c.Attribute) EXPECT_EQ(back->GetAttributeValue(u"A"), c.Text);
    else EXPECT_EQ(back->ReadAsString(u"T", u""), c.Text);
  }
}

// More names than the document keeps at hand, each used twice, in and out
// of the default namespace: every element keeps its own.
TEST(XmlText, ManyNamesKeepTheirOwnElements) {
  auto d = ZvCreateXMLDOMDocument();
  d->CreateEmpty(u"r", u"urn:a");
  d->SetAttributeValue(u"xmlns", u"urn:a");
  d->SetAttributeValue(u"xmlns:p", u"urn:p");
  std::string expected = "<r xmlns=\"urn:a\" xmlns:p=\"urn:p\">";
  // All 600 names pass once before the first comes back, so n0 is asked for again only after 599
  // others. An element mixed up with another would show in the text compared at the end.
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < 600; ++i) {
      const std::string n = "n" + std::to_string(i);
      d->AddChildElementWithText(U16(n), U16(std::to_string(round)));
      expected += "<" + n + ">" + std::to_string(round) + "</" + n + ">";
    }
  // Below a prefixed element: unprefixed names take its prefix, and an
  // element out of every namespace gets its empty declaration.
  d->CreateChildElement(u"p:q");
  d->AddChildElementWithText(u"n1", u"p");
  // CreateChildElement does not take over the parent's prefix as AddChildElementWithText did just
  // above. This n1 is in no namespace, and n2 below it stays there without a second declaration.
  d->CreateChildElement(u"n1");
  d->AddChildElementWithText(u"n2", u"none");
  expected += "<p:q><p:n1>p</p:n1><n1 xmlns=\"\"><n2>none</n2></n1></p:q></r>";
  // The declaration is cut off: "?>" and the line break are four characters, so the comparison
  // starts at the root tag.
  EXPECT_EQ(Saved(d).substr(Saved(d).find("?>") + 4), expected + "\r\n");
}

TEST(XmlText, UnsupportedCodePageFailsBeforeWriting) {
  auto d = ZvCreateXMLDOMDocument();
  d->CreateEmpty(u"r", u"");
  // Filled beforehand, so that the check after the failure can tell an untouched buffer from an
  // emptied one.
  TBytes b = {1, 2, 3};
  try {
    d->SaveToBytes(b, 1251);
    FAIL() << "no error";
  } catch (const EAssertionFailed& e) {
    EXPECT_EQ(S8(e.Message()).rfind("Not supported encoding code page by TZvXMLDOMDocument.", 0), 0u) << S8(e.Message());
  }
  EXPECT_EQ(b, (TBytes{1, 2, 3}));
  // The encoding name is untouched as well, so a refused save leaves no trace on the document.
  EXPECT_EQ(S8(d->GetEncoding()), "UTF-8");
  TMemoryStream s;
  EXPECT_THROW(d->SaveToStream(s, 1251), EAssertionFailed);
  EXPECT_EQ(s.Size(), 0);
  // The way from name to code page refuses what it does not support with the same exception,
  // instead of falling back to another encoding.
  EXPECT_THROW(d->GetXMLEncodingCodePage(u"ISO-8859-2"), EAssertionFailed);
}

TEST(XmlText, SaveToStreamRestoresTheEncodingName) {
  auto d = ZvCreateXMLDOMDocument();
  d->CreateEmpty(u"r", u"");
  TMemoryStream s;
  d->SaveToStream(s, 1200);
  // Unlike SaveToBytes, the stream form puts the old name back: the stream holds UTF-16 while the
  // document still says UTF-8.
  EXPECT_EQ(S8(d->GetEncoding()), "UTF-8");
  ASSERT_GE(s.Size(), 2);
  EXPECT_EQ(s.Memory()[0], 0xFF);
  EXPECT_EQ(s.Memory()[1], 0xFE);
}

TEST(XmlText, EmptyElementsAndEscapes) {
  auto d = ZvCreateXMLDOMDocument();
  d->CreateEmpty(u"r", u"");
  d->CreateChildElement(u"x");
  // The cursor stands inside x after its creation. Without this step back, t would become a child
  // of x and x would no longer be written as an empty tag.
  d->OpenParent();
  // The carriage return goes out as a reference because a parser turns a bare one into a line
  // feed, and the character would be lost.
  d->AddChildElementWithText(u"t", u"a<b>&\"c'\r");
  d->AddChildElementWithText(u"e", u"");  // an empty text node still gives both tags
  // The line feed is written as a carriage return and line feed, which a parser reads back as the
  // one line feed.
  d->AddChildElementWithText(u"n", u"1\n2");
  EXPECT_EQ(Saved(d),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
            "<r><x/><t>a&lt;b&gt;&amp;&quot;c&apos;&#xD;</t><e></e><n>1\r\n2</n></r>\r\n");
}

TEST(XmlText, AttributeValuesEscapedOnceAndReadBack) {
  auto d = ZvCreateXMLDOMDocument();
  d->CreateEmpty(u"r", u"");
  d->SetAttributeValue(u"a", u"x&y<\"'");
  // The value is plain text, not markup: its ampersand is escaped, which gives &amp;lt; in the
  // file and &lt; again after loading.
  d->SetAttributeValue(u"b", u"&lt;");
  // A value set in code reads back escaped, while the same value loaded from text reads back
  // plain, as the checks on again show.
  EXPECT_EQ(S8(d->GetAttributeValue(u"a")), "x&amp;y&lt;&quot;&apos;");
  std::string text = Saved(d);
  EXPECT_NE(text.find("<r a=\"x&amp;y&lt;&quot;&apos;\" b=\"&amp;lt;\"/>"), std::string::npos) << text;
  auto again = Load(text.c_str());
  EXPECT_EQ(S8(again->GetAttributeValue(u"a")), "x&y<\"'");
  EXPECT_EQ(S8(again->GetAttributeValue(u"b")), "&lt;");
  // The attribute lookup by name is exact, SetAttributeValue ignores case.
  again->SetAttributeValue(u"A", u"1");
  EXPECT_EQ(again->GetAttributeCount(), 2);
  EXPECT_EQ(S8(again->GetAttributeValue(u"a")), "1");
  EXPECT_EQ(S8(again->GetAttributeValue(u"A")), "");
}

TEST(XmlText, WhiteSpaceSkippedOrKept) {
  const char* xml = "<r> <c>t</c> </r>";
  EXPECT_EQ(Load(xml, true)->GetElementCount(), 1);
  auto kept = Load(xml, false);
  // Kept blanks are nodes of their own and take up an index: the blank is 0, c is 1 and the second
  // blank is 2. With blanks skipped, c would be 0.
  ASSERT_EQ(kept->GetElementCount(), 3);
  EXPECT_EQ(S8(kept->GetElement(0)), " ");
  EXPECT_EQ(S8(kept->GetElement(1)), "c");
  // Text with content keeps its blanks either way.
  EXPECT_EQ(S8(Load("<r><c> t </c></r>")->ReadAsString(u"c", u"")), " t ");
}

TEST(XmlText, RoundTripKeepsCommentsCdataAndInstructions) {
  // Written in the writer's own layout, with line breaks after the declaration, the top comment
  // and the root, so that output and input can be compared byte for byte.
  const char* xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
      "<!--top-->\r\n"
      "<r x=\"1\" y=\"2\"><![CDATA[<raw>]]><?pi data?><!--in--><s>\xC5\x99</s></r>\r\n";
  auto d = Load(xml);
  EXPECT_EQ(d->GetStandAlone(), TXMLStandAlone::Yes);
  TBytes b;
  d->SaveToBytes(b);
  EXPECT_EQ(std::string(b.begin(), b.end()), xml);
}

TEST(XmlText, SingleByteEncodingsBothWays) {
  auto d = ZvCreateXMLDOMDocument();
  d->CreateEmpty(u"r", u"");
  d->AddChildElementWithText(u"t", u"Příliš žluťoučký kůň");
  TBytes b;
  d->SaveToBytes(b, 1250);
  std::string s(b.begin(), b.end());
  EXPECT_NE(s.find("encoding=\"windows-1250\""), std::string::npos);
  // One byte for each letter: ř is F8 and í is ED. In UTF-8 each of them would take two bytes.
  EXPECT_NE(s.find("P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2"), std::string::npos) << s;
  auto back = ZvCreateXMLDOMDocument();
  back->LoadFromBytes(b, true);
  EXPECT_EQ(S8(back->ReadAsString(u"t", u"")), "Příliš žluťoučký kůň");
  EXPECT_EQ(S8(back->GetEncoding()), "windows-1250");
  // windows-1252 lacks most Czech letters: they are written as "?".
  d->SaveToBytes(b, 1252);
  back->LoadFromBytes(b, true);
  // š, ž, í and ý exist in windows-1252 and stay; ř, ť, č, ů and ň do not.
  EXPECT_EQ(S8(back->ReadAsString(u"t", u"")), "P?íliš žlu?ou?ký k??");
  // UTF-16LE input with its byte-order mark.
  d->SaveToBytes(b, 1200);
  back->LoadFromBytes(b, true);
  EXPECT_EQ(S8(back->ReadAsString(u"t", u"")), "Příliš žluťoučký kůň");
}

TEST(XmlText, ParseErrorCarriesReasonLineAndSource) {
  auto d = ZvCreateXMLDOMDocument();
  try {
    d->LoadFromBytes(Utf8("<r>\n  <a>x</b>\n</r>"), true);
    FAIL() << "no error";
  } catch (const EDOMParseError& e) {
    // The closing tag that does not match stands in the second line, so that line is named, not
    // the one where the root opens.
    EXPECT_EQ(e.Line(), 2);
    // Reason, line number and the source line itself, joined by line breaks; the source line keeps
    // its indentation.
    EXPECT_EQ(S8(e.Message()), S8(e.Reason()) + "\r\nLine: 2\r\n  <a>x</b>");
    EXPECT_EQ(S8(e.Reason()), "mismatched tag");
  }
  // The object is left without a document.
  EXPECT_THROW(d->GetElementName(), EInvalidOperation);
  // Empty input is an error and not an empty document, as there is no root element.
  EXPECT_THROW(Load(""), EDOMParseError);
  EXPECT_THROW(Load("<a:b/>"), EDOMParseError);  // undeclared prefix
}

// The first three inputs declare an entity and the last only refers to one that is not declared;
// each must end as a parse error. A document type alone is accepted, which ElementDataAndFileName
// relies on.
TEST(XmlText, RefusesEntityDeclarationsAndExternalEntities) {
  const char* attacks[] = {
      // billion laughs
      "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">"
      "<!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">"
      "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">]><lolz>&lol3;</lolz>",
      // external entity
      "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY xxe SYSTEM \"file:///etc/passwd\">]><r>&xxe;</r>",
      // parameter entity pulling an outside DTD
      "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY % p SYSTEM \"http://example.invalid/x.dtd\"> %p;]><r/>",
      // a reference to an entity only an outside DTD could declare
      "<?xml version=\"1.0\"?><!DOCTYPE r SYSTEM \"http://example.invalid/x.dtd\"><r>&undeclared;</r>",
  };
  for (const char* xml : attacks) {
    auto d = ZvCreateXMLDOMDocument();
    EXPECT_THROW(d->LoadFromBytes(Utf8(xml), true), EDOMParseError) << xml;
  }
  // Predefined entities and character references are expanded as usual.
  EXPECT_EQ(S8(Load("<r><t>&lt;&amp;&#x41;&#66;</t></r>")->ReadAsString(u"t", u"")), "<&AB");
}

// The default stands in only for an element that is not found. One that is found but cannot be
// converted gives zero or false: "12a" reads as 0 although the default is 5, while the absent
// element gives 5.
TEST(XmlCursor, TypedReads) {
  auto d = Load(
      "<r><i>12</i><bad>12a</bad><d>20240131</d><h>2024-01-31</h><x>20240230</x>"
      "<f>1.5</f><fc>2,25</fc><fb>x</fb><b>a</b><bn>ANO</bn><s></s></r>");
  EXPECT_EQ(d->ReadAsInteger(u"i", 5), 12);
  EXPECT_EQ(d->ReadAsInteger(u"bad", 5), 0);
  EXPECT_EQ(d->ReadAsInteger(u"missing", 5), 5);
  // Dates are day counts from 30 December 1899: 1 January 2024 is 45292, and thirty days more make
  // 45322.
  EXPECT_EQ(d->ReadAsDateTime(u"d", 1), 45322);
  // Only the form of eight digits is read. The hyphenated date gives 0, as does the 30 February
  // checked next.
  EXPECT_EQ(d->ReadAsDateTime(u"h", 1), 0);
  EXPECT_EQ(d->ReadAsDateTime(u"x", 1), 0);
  EXPECT_EQ(d->ReadAsDateTime(u"missing", 7), 7);
  EXPECT_DOUBLE_EQ(d->ReadAsFloat(u"f", 9), 1.5);
  // Comma and point are both accepted when reading, whatever sign WriteAsFloat puts out.
  EXPECT_DOUBLE_EQ(d->ReadAsFloat(u"fc", 9), 2.25);
  EXPECT_DOUBLE_EQ(d->ReadAsFloat(u"fb", 9), 0);
  EXPECT_DOUBLE_EQ(d->ReadAsFloat(u"s", 9), 0);
  EXPECT_TRUE(d->ReadAsBoolean(u"b", false));
  // The single letter a counts as true but the word ANO does not, and the default true has no say
  // because the element exists.
  EXPECT_FALSE(d->ReadAsBoolean(u"bn", true));
  EXPECT_TRUE(d->ReadAsBoolean(u"missing", true));
  EXPECT_EQ(S8(d->ReadAsString(u"S", u"def")), "");  // found, empty, any case
  EXPECT_EQ(S8(d->ReadAsString(u"missing", u"def")), "def");
}

TEST(XmlCursor, TypedWrites) {
  auto d = Load("<r><i>x</i><f/><d>y</d><d0>z</d0><s>old</s></r>");
  d->WriteAsInteger(u"i", -42);
  // A write replaces text that is already there. f has no text node, so nothing is stored and the
  // later read gives an empty string.
  d->WriteAsFloat(u"f", 2.5);  // an element without text stays empty
  d->WriteAsDate(u"d", 45322);
  // A zero date is written as empty text, not as the base date.
  d->WriteAsDate(u"d0", 0);
  d->WriteAsString(u"S", u"new");
  auto* impl = dynamic_cast<TZvXMLDOMDocument*>(d.get());
  EXPECT_FALSE(impl->WriteElement(u"missing", u"v"));
  // The result tells only that the element was found: it is true for f although v is not stored in
  // it.
  EXPECT_TRUE(impl->WriteElement(u"f", u"v"));
  EXPECT_EQ(d->ReadAsInteger(u"i", 0), -42);
  EXPECT_EQ(S8(d->ReadAsString(u"f", u"?")), "");
  EXPECT_EQ(S8(d->ReadAsString(u"d", u"")), "20240131");
  EXPECT_EQ(S8(d->ReadAsString(u"d0", u"?")), "");
  EXPECT_EQ(S8(d->ReadAsString(u"s", u"")), "new");
  auto f = Load("<r><f>0</f></r>");
  f->WriteAsFloat(u"f", 1234.5);
  // The process-wide settings use the decimal comma.
  EXPECT_EQ(S8(f->ReadAsString(u"f", u"")), "1234,5");
}

TEST(XmlCursor, Moving) {
  auto d = Load("<R><Aa>1</Aa><b/><c><b/></c></R>");
  EXPECT_EQ(S8(d->ReadAsString(u"aa", u"")), "1");  // no OpenRoot needed
  // A failed OpenParent does not lose the position: the cursor still stands on the root.
  EXPECT_FALSE(d->OpenParent());                      // at the root
  EXPECT_EQ(S8(d->GetElementName()), "R");
  EXPECT_EQ(d->GetElementType(), xeRootElement);
  ASSERT_TRUE(d->OpenElement(u"aa"));
  EXPECT_EQ(S8(d->GetElementName()), "Aa");
  EXPECT_EQ(d->GetElementType(), xeSubElement);
  d->OpenFirstChild();
  EXPECT_EQ(d->GetElementType(), xeText);
  EXPECT_TRUE(d->OpenParent());
  EXPECT_TRUE(d->NextElement());
  EXPECT_EQ(S8(d->GetElementName()), "b");
  d->OpenFirstChild();  // none: the cursor is unset, the root acts again
  EXPECT_EQ(S8(d->GetElementName()), "R");
  EXPECT_FALSE(d->OpenElement(3));
  // Indexes start at 0. Under R lie Aa, b and c, so 3 is past the end and 2 opens c.
  EXPECT_TRUE(d->OpenElement(2));
  EXPECT_FALSE(d->NextElement());
  // The failed NextElement left the cursor on c, so it can still step back to b.
  EXPECT_TRUE(d->PreviousElement());
  d->OpenRoot();
  // Depth-first with one counter: the second B is the one inside C.
  ASSERT_TRUE(d->FindElement(u"B", true, 2));
  // The number in brackets counts siblings of the same name from 1: c is the third child of R and
  // yet c[1]. The path uses the stored spelling, not the B that was searched for.
  EXPECT_EQ(S8(d->GetPath()), "\\R[1]\\c[1]\\b[1]");
  d->OpenRoot();
  // Without descent only the one b directly under R counts, so there is no second match and the
  // cursor stays where it was.
  EXPECT_FALSE(d->FindElement(u"b", false, 2));
  EXPECT_EQ(S8(d->GetElementName()), "R");
  EXPECT_TRUE(d->FindElement(u"b", false, 1));
}

TEST(XmlCursor, CloneSharesTheTreeNotTheCursor) {
  auto d = ZvCreateXMLDOMDocument();
  d->CreateEmpty(u"KVOR-VQ-BankStatement", u"");
  auto c = d->Clone();
  c->CreateChildElement(u"Stmt");
  c->AddChildElementWithText(u"Id", u"1");
  EXPECT_EQ(S8(d->GetElementName()), "KVOR-VQ-BankStatement");
  // Counted at the cursor of d, which never left the root. Stmt was made through the clone and
  // shows up here because both work on one tree.
  EXPECT_EQ(d->GetElementCount(), 1);
  // CreateEmpty gives d a new tree instead of clearing the shared one; otherwise the clone would
  // lose its Id.
  d->CreateEmpty(u"other", u"");  // the clone keeps the old tree
  EXPECT_EQ(S8(c->ReadAsString(u"Id", u"")), "1");
}

TEST(XmlCursor, ChildrenTextsAndComments) {
  auto d = ZvCreateXMLDOMDocument();
  d->CreateEmpty(u"r", u"");
  d->CreateChildElement(u"a");
  d->CreateChildTextNode(u"one");
  // Creating a text node moves the cursor into it, so an OpenParent has to follow before the next
  // sibling is added.
  EXPECT_EQ(d->GetElementType(), xeText);
  EXPECT_EQ(S8(d->GetElementText()), "one");
  d->OpenParent();
  d->CreateChildTextNode(u"two");  // replaces the only text
  d->OpenParent();
  d->AddComment(u"c1");
  d->AddComment(u"c2");
  d->AddCData(u"cd");
  EXPECT_EQ(S8(d->GetComment()), "c1c2");
  // Text and CDATA are joined in document order, and the comments between them are left out.
  EXPECT_EQ(S8(d->GetElementText()), "twocd");
  // This element is what makes the next text call fail. Before, with a single text as the only
  // child, the same call simply replaced it.
  d->CreateChildElement(u"b");
  d->OpenParent();
  EXPECT_THROW(d->CreateChildTextNode(u"x"), EXMLDocError);  // mixed content
  d->ClearChildElements();
  EXPECT_FALSE(d->HasSubElements());
  // No declaration in reach binds the prefix p, so the element cannot be given a namespace and is
  // refused.
  EXPECT_THROW(d->CreateChildElement(u"p:x"), EXMLDocError);
}

TEST(XmlCursor, NamespacesOfCreatedElements) {
  auto d = ZvCreateXMLDOMDocument();
  d->CreateEmpty(u"Document", u"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02");
  EXPECT_TRUE(d->IsInDefaultNamespace());
  // An unprefixed child under a default namespace belongs to it too, so the saved text does not
  // repeat the declaration.
  d->CreateChildElement(u"BkToCstmrStmt");
  d->AddChildElementWithText(u"Id", u"1");
  d->OpenRoot();
  // Must come before the element that uses it: this attribute makes the prefix known, and without
  // it xsi:x would be refused like p:x in the test above.
  d->SetAttributeValue(u"xmlns:xsi", u"http://www.w3.org/2001/XMLSchema-instance");
  d->CreateChildElement(u"xsi:x");
  EXPECT_FALSE(d->IsInDefaultNamespace());
  std::string s = Saved(d);
  EXPECT_NE(s.find("<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\" "
                   "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
                   "<BkToCstmrStmt><Id>1</Id></BkToCstmrStmt><xsi:x/></Document>"),
            std::string::npos)
      << s;
  // An unqualified child below a default namespace cancels it.
  auto p = Load("<a:r xmlns:a=\"u\"/>");
  p->CreateChildElement(u"c");
  // The root declares only a prefix and no default namespace, so c is in no namespace without any
  // empty declaration.
  EXPECT_NE(Saved(p).find("<a:r xmlns:a=\"u\"><c/></a:r>"), std::string::npos) << Saved(p);
  auto q = Load("<r xmlns=\"u\"><s xmlns=\"\"/></r>");
  q->OpenElement(0);
  // s is in no namespace, and its empty declaration makes that the default as well, so the two
  // agree.
  EXPECT_TRUE(q->IsInDefaultNamespace());
}

TEST(XmlCursor, CopyingDocuments) {
  auto src = Load("<s a=\"1\"><t>x</t><!--c--></s>");
  auto d = ZvCreateXMLDOMDocument();
  d->CreateEmpty(u"r", u"");
  d->CreateChildElement(u"in");
  // A copy of s goes below the cursor element, and the cursor moves to it.
  d->AppendDocument(src);
  EXPECT_EQ(S8(d->GetElementName()), "s");
  d->OpenRoot();
  // With false the copy is added below the root and the cursor stays there: r now has the children
  // in and s.
  d->LoadFromDocument(src, false);
  EXPECT_EQ(S8(d->GetElementName()), "r");
  EXPECT_EQ(d->GetElementCount(), 2);
  // The cursor of the source selects what is taken. With true, t alone becomes the whole document
  // and what d held before is gone.
  src->OpenElement(u"t");
  d->LoadFromDocument(src, true);
  EXPECT_EQ(Saved(d), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<t>x</t>\r\n");
  d->OpenRoot();
  // Copying does not use up the source: its tree is complete, and from its root the whole of s can
  // be taken again.
  src->OpenRoot();
  d->LoadFromDocument(src, true);
  // The preview has neither the declaration nor the line break at the end that the saved form has.
  EXPECT_EQ(S8(d->GetPreviewString()), "<s a=\"1\"><t>x</t><!--c--></s>");
}

TEST(XmlCursor, ElementDataAndFileName) {
  auto d = Load(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE r SYSTEM \"file:///C:/data/r.dtd\"><r><a x=\"1\">\xC5\x99</a></r>");
  EXPECT_EQ(S8(d->GetFileName()), "C:\\data\\r.dtd");
  d->OpenElement(0);
  TBytes b = d->GetElementData();
  EXPECT_EQ(std::string(b.begin(), b.end()), "<a x=\"1\">\xC5\x99</a>");
  // Setting a name that cannot be written does not fail yet; the error comes when the element is
  // turned into bytes.
  d->SetEncoding(u"ISO-8859-2");
  EXPECT_THROW(d->GetElementData(), EAssertionFailed);
  EXPECT_EQ(S8(Load("<r/>")->GetFileName()), "");
}

TEST(XmlCursor, PathHelpers) {
  auto d = Load("<r><a><b k=\"v\"> </b><c>t</c></a></r>");
  // Empty steps in a path are ignored, so the doubled, leading and trailing slashes all lead to a,
  // then c.
  EXPECT_EQ(S8(CFxXML::GetStringFromPath(d, u"/a//c/", u"d", false, false, u"")), "t");
  // With the fifth argument true, the value comes from the attribute named last and not from the
  // text of b.
  EXPECT_EQ(S8(CFxXML::GetStringFromPath(d, u"a/b", u"d", false, true, u"k")), "v");
  // b exists but holds only a blank; with the fourth argument true this gives the default.
  EXPECT_EQ(S8(CFxXML::GetStringFromPath(d, u"a/b", u"d", true, false, u"")), "d");
  EXPECT_EQ(S8(CFxXML::GetStringFromPath(d, u"a/x", u"d", false, false, u"")), "d");
  EXPECT_FALSE(CFxXML::GetXMLFromPath(d, u" "));
  EXPECT_EQ(S8(d->GetElementName()), "r");  // the walk never moves the cursor
  EXPECT_EQ(S8(CFxXML::EscapeDelimiters(u"a\"b'c&d<e>")), "a&quot;b&apos;c&amp;d&lt;e&gt;");
}

TEST(XmlCursor, FilesAreWrittenWhole) {
  std::string dir = OLVAR_BINARY_DIR "/xml_test_out";
  // With -p the command also succeeds when the folder is left from an earlier run.
  std::string cmd = "mkdir -p '" + dir + "'";
  ASSERT_EQ(system(cmd.c_str()), 0);
  UnicodeString file = U16(dir + "/st.xml");
  auto d = ZvCreateXMLDOMDocument();
  d->CreateEmpty(u"r", u"");
  d->SaveToFile(file, 1200);
  EXPECT_EQ(S8(d->GetEncoding()), "UTF-8");
  auto back = ZvCreateXMLDOMDocument();
  back->LoadFromFile(file, true);
  // The name comes from the file, which was written as UTF-16, while d itself went back to UTF-8.
  EXPECT_EQ(S8(back->GetEncoding()), "UTF-16LE");
  // A failed save leaves the existing file as it was.
  EXPECT_THROW(d->SaveToFile(file, 1251), EAssertionFailed);
  back->LoadFromFile(file, true);
  EXPECT_EQ(S8(back->GetElementName()), "r");
}

TEST(XmlNames, PrefixHelpers) {
  EXPECT_EQ(S8(ZRLCustomXmlFunc::ExtractPrefix(u"abc")), "");
  EXPECT_EQ(S8(ZRLCustomXmlFunc::ExtractLocalName(u"abc")), "abc");
  // The split is at the first colon, so the rest keeps the second one: a and b:c.
  EXPECT_EQ(S8(ZRLCustomXmlFunc::ExtractPrefix(u"a:b:c")), "a");
  EXPECT_EQ(S8(ZRLCustomXmlFunc::ExtractLocalName(u"a:b:c")), "b:c");
  EXPECT_TRUE(ZRLCustomXmlFunc::IsPrefixed(u"a:b"));
  // An element with text stays on one line, one with child elements is spread out by two blanks a
  // level, and no declaration is added.
  EXPECT_EQ(S8(ZRLCustomXmlFunc::FormatXMLData(u"<r><a>1</a><b><c/></b></r>")),
            "<r>\r\n  <a>1</a>\r\n  <b>\r\n    <c/>\r\n  </b>\r\n</r>\r\n");
}

// A lone surrogate in UTF-16 input is one U+FFFD, in either byte order,
// with or without a byte-order mark; the character after it stays and a
// proper pair stays a pair.
TEST(XmlText, LoneSurrogatesInUtf16InputTakeNoNeighbour) {
  // Together the two units form U+1F600; alone, each is only half a character.
  const Char kLead = 0xD83D, kTrail = 0xDE00;
  // In the last case the first lead stands alone and becomes U+FFFD, while the second still pairs
  // with the trail. A reader that consumed two units for the broken half would destroy that pair.
  struct TCase {
    UnicodeString Text, Read;
  } cases[] = {
      {UnicodeString(u"A") + kLead + u"B", u"A\uFFFDB"},
      {UnicodeString(u"A") + kTrail + u"B", u"A\uFFFDB"},
      {UnicodeString(u"A") + kLead + kTrail + u"B", UnicodeString(u"A") + kLead + kTrail + u"B"},
      {UnicodeString(u"A") + kLead + kLead + kTrail, UnicodeString(u"A\uFFFD") + kLead + kTrail},
  };
  for (const TCase& c : cases) {
    const UnicodeString xml = u"<a>" + c.Text + u"</a>";
    for (int form = 0; form < 3; ++form) {  // LE with mark, LE without, BE with mark
      TBytes b;
      // Form 1 adds nothing, so the reader has to tell the byte order from the text itself, which
      // begins with 3C 00.
      if (form == 0) b = {0xFF, 0xFE};
      if (form == 2) b = {0xFE, 0xFF};
      // Each unit is split by hand, so a lone half reaches the reader unchanged: A becomes 00 41
      // in form 2 and 41 00 in the others.
      for (Char ch : xml)
        if (form == 2)
          b.insert(b.end(), {uint8_t(ch >> 8), uint8_t(ch & 0xFF)});
        else
          b.insert(b.end(), {uint8_t(ch & 0xFF), uint8_t(ch >> 8)});
      auto d = ZvCreateXMLDOMDocument();
      d->LoadFromBytes(b, true);
      d->OpenRoot();
      EXPECT_EQ(d->GetElementText(), c.Read) << "form " << form;
    }
  }
}

TEST(XmlText, NamesOfEveryInputReadBackFromTheSavedText) {
  // The three characters UTF-16 and Latin-1 input would take in a name and
  // UTF-8 text would not: refused from every input, with the same reason.
  const std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
  // µ, ª and º in the places where a name can stand. The bytes differ with the input, B5 00 in
  // UTF-16, B5 in Latin-1 and C2 B5 in UTF-8, but the answer must not.
  const struct {
    const char* What;
    TBytes Bytes;
  } refused[] = {
      {"instruction, UTF-16", Le("<?xm\xB5x a?><r/>")},
      {"element, UTF-16", Le("<r\xAA/>")},
      {"attribute, UTF-16", Le("<r \xBA=\"1\"/>")},
      {"doctype, UTF-16", Le("<!DOCTYPE \xB5><r/>")},
      {"element, Latin-1", Utf8((latin1 + "<r\xB5/>").c_str())},
      {"element, UTF-8", Utf8("<r\xC2\xB5/>")},
  };
  for (const auto& c : refused) {
    auto d = ZvCreateXMLDOMDocument();
    try {
      d->LoadFromBytes(c.Bytes, true);
      ADD_FAILURE() << c.What << ": loaded";
    } catch (const EDOMParseError& e) {
      EXPECT_EQ(S8(e.Reason()), "not well-formed (invalid token)") << c.What;
    }
  }
  // Neighbours that are name characters everywhere still load and read back.
  for (const TBytes& b : {Le("<?x\xB7y a?><r\xE9 \xC0=\"1\"/>"), Utf8((latin1 + "<r\xE9\xB7/>").c_str())}) {
    // In both samples B7 follows another name character, because the middle dot may continue a
    // name but not begin one.
    auto d = ZvCreateXMLDOMDocument();
    d->LoadFromBytes(b, true);
    auto again = ZvCreateXMLDOMDocument();
    TBytes saved;
    d->SaveToBytes(saved, 65001);
    // The second load is the real check: a name accepted from UTF-16 or Latin-1 must also be
    // accepted in the UTF-8 the document is saved in.
    EXPECT_NO_THROW(again->LoadFromBytes(saved, true)) << Saved(d);
  }
}

// Nesting is bounded where a document is read, one level past the bound
// refused with the reason, so the writer's walk never goes deeper than a
// loaded document reaches; a tree built deeper in code is refused by the
// writer rather than overrunning the stack.
TEST(XmlText, NestingDeeperThanTheBoundIsRefused) {
  // Gives that many elements inside one another, the innermost empty: two levels are
  // <a><a></a></a>.
  auto nested = [](size_t ALevels) {
    std::string s;
    for (size_t i = 0; i < ALevels; ++i) s += "<a>";
    for (size_t i = 0; i < ALevels; ++i) s += "</a>";
    return s;
  };
  // The number is spelled out in the expected text, so a change of kZRLXmlMaxDepth has to be
  // followed here.
  const std::string reason = "Elements are nested deeper than 256 levels.";
  // One level too many checks the limit itself; the huge count checks that the reader gives up
  // with the same reason instead of exhausting the stack.
  for (const size_t levels : {kZRLXmlMaxDepth + 1, size_t(100000)}) {
    auto d = ZvCreateXMLDOMDocument();
    try {
      d->LoadFromBytes(Utf8(nested(levels).c_str()), true);
      FAIL() << levels << " levels loaded";
    } catch (const EDOMParseError& e) {
      EXPECT_EQ(S8(e.Reason()), reason);
    }
  }
  // The deepest that loads saves and reads back alike.
  const std::string deepest = nested(kZRLXmlMaxDepth);
  auto d = Load(deepest.c_str());
  const std::string saved = Saved(d);
  // The innermost element has no content and is written as a short tag, which shows that the
  // writer reached the bottom.
  EXPECT_NE(saved.find("<a/>"), std::string::npos) << saved.substr(0, 80);
  EXPECT_NO_THROW(Load(saved.c_str()));

  auto built = MakeObj<TZRLXmlDocument>();
  TZRLXmlNode* n = built->CreateElement(u"a", u"");
  built->SetDocumentElement(n);
  // Each turn goes down into the new child. With the root this makes one level more than the
  // bound, the smallest tree the writer has to refuse; building it raises no error.
  for (size_t i = 0; i < kZRLXmlMaxDepth; ++i) n = n->AddChild(u"a");
  try {
    built->SaveToBytes();
    FAIL() << "a tree deeper than the bound was written";
  } catch (const EXMLDocError& e) {
    // The sentence is the same as when reading, but the type differs: EXMLDocError from the
    // writer, EDOMParseError from the reader.
    EXPECT_EQ(S8(e.Message()), reason);
  }
}
