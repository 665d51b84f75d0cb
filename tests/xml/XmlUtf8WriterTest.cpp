// The UTF-8 writer gives, byte for byte, what the stream writer's UTF-16
// text gives once encoded: names, texts and attributes with every character
// that takes a reference, wide characters, pairs and lone halves of
// surrogates, at every place of a longer text.
#include <array>
#include <functional>

#include "TestSupport.h"
#include "uZRLXml.h"

namespace {

// One document written through either writer's calls.
struct TCalls {
  std::function<void(StringView)> Start;
  std::function<void(StringView, StringView)> Attribute, ElementWithText;
  std::function<void(StringView)> Text;
  std::function<void()> End;
};

UnicodeString Bare(UnicodeString s) {
  std::erase_if(s, [](Char c) { return c == u'\uFEFF' || c == u'\uFFFE'; });
  return s;
}

// A document holding each text as element text, as a text node after an
// attribute, as an attribute value and as a name.
void WriteAll(const TCalls& w, const std::vector<UnicodeString>& texts) {
  w.Start(u"Dokument");
  w.Attribute(u"xmlns", u"urn:x");
  for (const UnicodeString& t : texts) {
    w.ElementWithText(u"Hodnota", t);
    w.Start(u"S");
    w.Attribute(u"a", t);
    w.Text(t);
    w.End();
    if (!Bare(t).empty()) {
      w.Start(t);
      w.Start(u"Prázdný");
      w.End();
      w.End();
    }
  }
  w.End();
}

std::string OldRoad(const std::vector<UnicodeString>& texts) {
  TBytes out;
  {
    TZRLXmlStreamWriter s(out, u"UTF-8");
    s.Declaration(u"1.0", TXMLStandAlone::Unspecified);
    WriteAll({[&](StringView n) { s.StartElement(n); }, [&](StringView n, StringView v) { s.Attribute(n, v); },
              [&](StringView n, StringView v) { s.ElementWithText(n, v); }, [&](StringView v) { s.Text(v); },
              [&] { s.EndElement(); }},
             texts);
    s.Finish();
  }
  const TBytes mark = XmlEncodeText(u"", u"UTF-8", true);
  return std::string(out.begin() + static_cast<ptrdiff_t>(mark.size()), out.end());
}

std::string NewRoad(const std::vector<UnicodeString>& texts, bool drop) {
  TZRLXmlUtf8Writer u(drop);
  u.Declaration(u"1.0", u"UTF-8", TXMLStandAlone::Unspecified);
  WriteAll({[&](StringView n) { u.StartElement(n); }, [&](StringView n, StringView v) { u.Attribute(n, v); },
            [&](StringView n, StringView v) { u.ElementWithText(n, v); }, [&](StringView v) { u.Text(v); },
            [&] { u.EndElement(); }},
           texts);
  u.Finish();
  const TBytes b = u.Take();
  return std::string(b.begin(), b.end());
}

}  // namespace

TEST(XmlUtf8Writer, BytesOfTheEncodedStreamText) {
  const UnicodeString refs = u"&<>\"'\r\n";
  std::vector<UnicodeString> texts = {
      u"",
      u"plain",
      refs,
      u"&amp; kept as an attribute's reference, &quot;",
      u"é€中 \U0001F600 \U00010348",          // two, three and four bytes
      UnicodeString(u"x\xD83D") + u"<",        // a high half before markup
      UnicodeString(u"\xDE00") + u"abcdefghij",  // a low half alone
      UnicodeString(u"ab\xD83D\uFEFF\xDE00") + u"cdefghij",  // a pair parted by a mark
      u"\uFEFF\uFFFE\uFEFF",
      u"Name_Longer_Than_Sixteen_Bytes_Of_It",
  };
  // Each character of note at each of the first sixteen places of a longer
  // text, and a wide character or pair after eight plain ones.
  for (const UnicodeString& c :
       {UnicodeString(u"&"), UnicodeString(u"\n"), UnicodeString(u"\r"), UnicodeString(u"'"), UnicodeString(u"é"),
        UnicodeString(u"\U0001F600"), UnicodeString(u"\uFEFF")})
    for (size_t at = 0; at < 16; ++at) texts.push_back(UnicodeString(at, u'a') + c + u"0123456789");
  // Deep enough that the open names outgrow their first room.
  std::vector<UnicodeString> deep;
  for (int i = 0; i < 40; ++i) deep.push_back(u"Úroveň_" + IntToStr(i) + u"_" + UnicodeString(i, u'x'));

  for (const auto* set : {&texts, &deep}) {
    const std::string old = OldRoad(*set);
    EXPECT_EQ(NewRoad(*set, false), old);
    // Leaving the marks out is writing the texts without them.
    std::vector<UnicodeString> bare;
    for (const UnicodeString& t : *set) bare.push_back(Bare(t));
    EXPECT_EQ(NewRoad(*set, true), OldRoad(bare));
  }
  // What the table holds, spelled out once.
  EXPECT_NE(NewRoad({refs}, false).find("<Hodnota>&amp;&lt;&gt;&quot;&apos;&#xD;\r\n</Hodnota>"), std::string::npos);
  EXPECT_NE(NewRoad({u"\U0001F600"}, false).find("<Hodnota>\xF0\x9F\x98\x80</Hodnota>"), std::string::npos);
  EXPECT_NE(NewRoad({UnicodeString(u"x\xD83D")}, false).find("<Hodnota>x\xEF\xBF\xBD</Hodnota>"), std::string::npos);
}

// The bytes are taken in parts that follow each other: an element opened
// before a part ends closes after it.
TEST(XmlUtf8Writer, TakenInParts) {
  TZRLXmlUtf8Writer u(false);
  u.StartElement(u"Dokument_s_dlouhým_jménem");
  u.ElementWithText(u"A", u"1");
  TBytes first = u.Take();
  u.StartElement(u"B");
  u.EndElement();
  u.EndElement();
  u.Finish();
  TBytes rest = u.Take();
  EXPECT_EQ(std::string(first.begin(), first.end()) + std::string(rest.begin(), rest.end()),
            "<Dokument_s_dlouhým_jménem><A>1</A><B/></Dokument_s_dlouhým_jménem>\r\n");
}

// A name given as its bytes made beforehand writes what the same name given
// as text writes: short and room-long names, nested and closed in order,
// beside names of text, around texts that take references.
TEST(XmlUtf8Writer, NamesGivenAsBytes) {
  struct TByteName {
    std::array<uint8_t, TZRLXmlUtf8Writer::kNameRoom> Bytes{};
    size_t Size;
    UnicodeString Text;
    explicit TByteName(const std::string& s) : Size(s.size()), Text(s.begin(), s.end()) {
      std::copy(s.begin(), s.end(), Bytes.begin());
    }
  };
  const TByteName names[] = {TByteName("A"), TByteName("PmtInfId"), TByteName("CstmrCdtTrfInitn"),
                             TByteName(std::string(TZRLXmlUtf8Writer::kNameRoom, 'N'))};
  const UnicodeString texts[] = {u"", u"VS100000/SS/KS", u"a&b<c>\"'\r\n", u"Úhrada \U0001F600 faktury 12345678"};
  auto write = [&](bool bytes) {
    TZRLXmlUtf8Writer u(true);
    u.StartElement(u"Dokument");
    for (const TByteName& n : names) {
      bytes ? u.StartElement(n.Bytes.data(), n.Size) : u.StartElement(n.Text);
      u.ElementWithText(u"Jméno", u"x");
      for (const TByteName& m : names)
        for (const UnicodeString& t : texts)
          bytes ? u.ElementWithText(m.Bytes.data(), m.Size, t) : u.ElementWithText(m.Text, t);
      bytes ? u.StartElement(n.Bytes.data(), n.Size) : u.StartElement(n.Text);
      u.EndElement();
      u.EndElement();
    }
    u.EndElement();
    u.Finish();
    const TBytes b = u.Take();
    return std::string(b.begin(), b.end());
  };
  const std::string text = write(false);
  EXPECT_EQ(write(true), text);
  EXPECT_NE(text.find("<PmtInfId>a&amp;b&lt;c&gt;&quot;&apos;&#xD;\r\n</PmtInfId>"), std::string::npos);
  EXPECT_NE(text.find("<A/></A>"), std::string::npos);
}
