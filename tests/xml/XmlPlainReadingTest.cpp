// The plain reading of documents without expat: what it takes reads to the
// tree expat builds, with the same elements handed on as they end; whatever
// else it refuses, malformed documents among them, and leaves to expat.
#include <optional>
#include <span>

#include "TestSupport.h"
#include "uZRLXml.h"
#include "uZRLXmlPlain.h"

namespace {

// The tree as text: kind, name, namespace, value, attributes, children.
std::string Tree(const TZRLXmlNode* n) {
  std::string s = std::to_string(n->NodeType()) + "<" + S8(n->NodeName()) + "|" + S8(n->NamespaceURI()) + "|" +
                  (n->IsNullValue() ? "-" : S8(n->NodeValue()));
  for (const TZRLXmlNode* a : n->AttributeNodes())
    s += " @" + S8(a->NodeName()) + "|" + S8(a->NamespaceURI()) + "=" + S8(a->NodeValue());
  for (const TZRLXmlNode* c : n->ChildNodes()) s += Tree(c);
  return s + ">";
}

struct TRead {
  std::string Tree, Handed, Error;
  bool NotPlain = false;
};

// The text cut into pieces at the places given, loaded with the elements
// named "E" handed on (every other one taken out of the tree).
TRead Read(const std::string& AXml, bool APlain, std::vector<size_t> ACuts = {}) {
  std::vector<std::span<const uint8_t>> pieces;
  size_t from = 0;
  ACuts.push_back(AXml.size());
  for (const size_t cut : ACuts) {
    pieces.emplace_back(reinterpret_cast<const uint8_t*>(AXml.data()) + from, cut - from);
    from = cut;
  }
  TRead r;
  auto doc = MakeObj<TZRLXmlDocument>();
  int handed = 0;
  doc->SetElementEndHandler(u"E", [&](TZRLXmlNode* AElement) {
    r.Handed += Tree(AElement);
    return ++handed % 2 == 0;
  });
  size_t at = 0;
  try {
    std::optional<TZRLXmlPlainReading> plain;
    if (APlain) plain.emplace();
    doc->LoadFromPieces([&](const uint8_t*& AData, size_t& ASize) {
      AData = pieces[at].data();
      ASize = pieces[at].size();
      return ++at == pieces.size();
    });
    r.Tree = Tree(doc->DocumentNode());
  } catch (const EZRLXmlNotPlain&) {
    r.NotPlain = true;
    EXPECT_EQ(Tree(doc->DocumentNode()), Tree(MakeObj<TZRLXmlDocument>()->DocumentNode()));
  } catch (const Exception& e) {
    r.Error = S8(e.Message());
  }
  return r;
}

}  // namespace

TEST(XmlPlainReading, TakesThePlainFormAsExpatReadsIt) {
  const std::string kNs = "<D xmlns=\"urn:d\" xmlns:p=\"urn:p\">";
  struct TCase {
    std::string Xml;
    std::vector<size_t> Cuts;
  } cases[] = {
      {"<D/>", {}},
      {"<D><E a=\"1\" b='x\"y>z'/><E  c = \"2\" ></E ><F>t</F></D>", {}},
      {kNs + "<E p:a=\"1\"><p:F>x</p:F><G xmlns=\"urn:g\"><H/></G></E></D>", {}},
      // References, line ends, characters of every length, "]" without ">".
      {"<D><E>&lt;&gt;&amp;&quot;&apos; &#65;&#x10C;&#x1F600;&#13; a]b]]c</E></D>", {}},
      {"<D><E>a\r\nb\rc\nd\te\x7F</E><E>\xC5\xBD\xE2\x82\xAC\xF0\x9F\x98\x80</E><E x=\"\xC5\xBD\"/></D>", {}},
      // Blanks between elements (left out of the tree), after the end.
      {"<D>\n  <E>1</E>\r\n  <E>2</E>\n</D>\n\n", {}},
      // Long texts: what ends a plain run at every place of sixteen bytes.
      {"<D><E>0123456789abcdef&amp;0123456789a\r\nbcdef]x0123456789abc\xC5\xBD" "def\x7F\t\n0123456789abcdefgh"
       "ijklmno&#x10C;pqrstuvwxyz0123456789</E><E>0123456789abcdef0123456789abcdef</E></D>",
       {}},
      // Cut between tags and inside text.
      {"<D><E>abc</E><E>de&amp;f</E></D>", {3, 7, 13, 18, 24}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Xml);
    const TRead expat = Read(c.Xml, false, c.Cuts), plain = Read(c.Xml, true, c.Cuts);
    ASSERT_EQ(expat.Error, "");
    EXPECT_FALSE(plain.NotPlain);
    EXPECT_EQ(plain.Tree, expat.Tree);
    EXPECT_EQ(plain.Handed, expat.Handed);
  }
}

// Texts and values of every length come out as written, whether short runs
// of ASCII alternate with other characters or long ones run past the room
// a short text gets at once.
TEST(XmlPlainReading, TextsOfEveryLengthReadWhole) {
  std::string mixed;
  for (int i = 0; i < 100; ++i) mixed += "ab\xC5\xBD";
  std::vector<std::string> texts = {"x", std::string(255, 'x') + "\xC5\xBD", std::string(256, 'y'), std::string(257, 'z'),
                                    mixed + std::string(300, 'x') + "\xF0\x9F\x98\x80" + std::string(200, 'y') + mixed};
  // A character beyond ASCII at every place around eight and sixteen bytes.
  for (size_t n = 6; n < 35; ++n) texts.push_back(std::string(n, 'a') + "\xC5\xBD" + std::string(n % 9, 'b'));
  // ASCII alone of every length around eight, sixteen and thirty-two, each
  // character in its place.
  const std::string ascii = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (size_t n = 1; n <= 50; ++n) texts.push_back(ascii.substr(0, n));
  for (const std::string& t : texts) {
    SCOPED_TRACE(t.size());
    const std::string xml = "<D><F a=\"" + t + "\">" + t + "</F></D>";
    for (const bool plain : {false, true}) {
      auto doc = MakeObj<TZRLXmlDocument>();
      std::optional<TZRLXmlPlainReading> reading;
      if (plain) reading.emplace();
      doc->LoadFromPieces([&](const uint8_t*& AData, size_t& ASize) {
        AData = reinterpret_cast<const uint8_t*>(xml.data());
        ASize = xml.size();
        return true;  // the one piece is the last
      });
      const TZRLXmlNode* f = doc->GetDocumentElement()->Child(0);
      EXPECT_EQ(S8(f->Child(0)->NodeValue()), t) << plain;
      EXPECT_EQ(S8(f->Attribute(0)->NodeValue()), t) << plain;
    }
  }
}

TEST(XmlPlainReading, RefusesWhatItIsNotSureOfMalformedDocumentsAmongThem) {
  struct TCase {
    std::string Xml;
    bool Malformed;
    std::vector<size_t> Cuts = {};
  } cases[] = {
      // Malformed: expat refuses them, so must this reading.
      {"<D><E></F></D>", true},
      {"<D><E>", true},
      {"<D/><D/>", true},
      {"<D/>x", true},
      {"x<D/>", true},
      {"<D a=\"1\" a=\"2\"/>", true},
      {"<D a=\"1\"b=\"2\"/>", true},
      {"<D a=1/>", true},
      {"<D a=\"<\"/>", true},
      {"<D>&foo;</D>", true},
      {"<D>&#0;</D>", true},
      {"<D>&#xD800;</D>", true},
      {"<D>&#xFFFE;</D>", true},
      {"<D>&#x110000;</D>", true},
      {"<D>&amp</D>", true},
      {"<D>a]]>b</D>", true},
      {"<D>a\x01</D>", true},
      {"<D>0123456789abcdefghijklmnopq\x01rstuvwxyz0123456789</D>", true},
      {"<D>0123456789abcdefghijklmnopqrstu]]>vwxyz0123456789</D>", true},
      {"<D>0123456789abcdefghijklmnopqrst\xFFuvwxyz0123456789</D>", true},
      {"<D>0123456789abcdefghijklmnopqrst</E>uvwxyz0123456789</D>", true},
      {"<D>\xEF\xBF\xBE</D>", true},
      {"<D>\xC0\xAF</D>", true},
      {"<D>\xED\xA0\x80</D>", true},
      {"<D>\xFF</D>", true},
      {"<D a=\"\xEF\xBF\xBF\"/>", true},
      {"<1D/>", true},
      {"<D></D >x", true},
      {"<D:E/>", true},  // an undeclared prefix, refused by the tree
      // Well formed, but not plain: expat reads them.
      {"<?xml version=\"1.0\"?><D/>", false},
      {"\xEF\xBB\xBF<D/>", false},
      {"<!DOCTYPE D><D/>", false},
      {"<D><!-- c --></D>", false},
      {"<D><?pi x?></D>", false},
      {"<D><![CDATA[x]]></D>", false},
      {"<D a=\"&amp;\"/>", false},
      {"<D a=\"x\ty\"/>", false},
      {"<D a=\"x\ny\"/>", false},
      {"<\xC5\xBD/>", false},
      {" <D/>", false},
      // A tag, a reference or a line end that runs into the next piece.
      {"<D><E>1</E></D>", false, {5}},
      {"<D>&amp;</D>", false, {5}},
      {"<D>a\r\nb</D>", false, {5}},
  };
  // Nested deeper than the tree takes.
  std::string deep;
  for (size_t i = 0; i <= kZRLXmlMaxDepth; ++i) deep += "<D>";
  for (size_t i = 0; i <= kZRLXmlMaxDepth; ++i) deep += "</D>";
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Xml);
    const TRead expat = Read(c.Xml, false, c.Cuts);
    EXPECT_EQ(expat.Error.empty(), !c.Malformed) << expat.Error;
    EXPECT_TRUE(Read(c.Xml, true, c.Cuts).NotPlain);
  }
  EXPECT_NE(Read(deep, false).Error, "");
  EXPECT_TRUE(Read(deep, true).NotPlain);
}

TEST(XmlPlainReading, AHandlerThatRaisesStopsThePlainReadingToo) {
  // The load is made again by expat, which reports what the handler says.
  auto doc = MakeObj<TZRLXmlDocument>();
  doc->SetElementEndHandler(u"E", [](TZRLXmlNode*) -> bool { throw EConvertError(u"no"); });
  const std::string xml = "<D><E/></D>";
  const TZRLXmlPlainReading plain;
  EXPECT_THROW(doc->LoadFromPieces([&](const uint8_t*& AData, size_t& ASize) {
    AData = reinterpret_cast<const uint8_t*>(xml.data());
    ASize = xml.size();
    return true;
  }),
               EZRLXmlNotPlain);
}

// Each text goes into a value of its own as it is read: a blank one is given
// back, and the room of the elements taken out serves those that follow, so
// no text may keep or lend characters of another (a value, an attribute, a
// text of an element taken out before, a shorter one after a longer one).
TEST(XmlPlainReading, TextsOfElementsTakenOutNeverReachTheNextOnes) {
  const std::string xml =
      "<D> <E a=\"v\"> x </E>\n<E>a longer text</E><E>s</E> \t<F b=\"w\"/><E>&amp;</E><E> </E><E>t&#xD;u\r\nv</E>"
      "<E><G>in</G> <G/>out</E><E>y</E></D>";
  // Every second E is taken out of the tree (Read).
  const std::string kept = "1<E||- @a|=v3<#text|| x >>" "1<E||-3<#text||s>>" "1<F||- @b|=w>" "1<E||->"
                           "1<E||-1<G||-3<#text||in>>1<G||->3<#text||out>>";
  const std::string handed = "1<E||- @a|=v3<#text|| x >>" "1<E||-3<#text||a longer text>>" "1<E||-3<#text||s>>"
                             "1<E||-3<#text||&>>" "1<E||->" "1<E||-3<#text||t\ru\nv>>"
                             "1<E||-1<G||-3<#text||in>>1<G||->3<#text||out>>" "1<E||-3<#text||y>>";
  for (const bool plain : {false, true}) {
    SCOPED_TRACE(plain);
    const TRead r = Read(xml, plain);
    ASSERT_EQ(r.Error, "");
    EXPECT_FALSE(r.NotPlain);
    EXPECT_EQ(r.Tree, "9<#document||-1<D||-" + kept + ">>");
    EXPECT_EQ(r.Handed, handed);
  }
  // Where blanks are kept, they are texts like any other.
  auto doc = MakeObj<TZRLXmlDocument>();
  doc->SetPreserveWhiteSpace(true);
  const std::string blanks = "<D> <E>\t</E>\n<E/> </D>";
  doc->LoadFromBytes(reinterpret_cast<const uint8_t*>(blanks.data()), blanks.size());
  EXPECT_EQ(Tree(doc->DocumentNode()),
            "9<#document||-1<D||-3<#text|| >1<E||-3<#text||\t>>3<#text||\n>1<E||->3<#text|| >>>");
}
