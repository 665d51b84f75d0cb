// The XML tree: loading through the UTF-16 expat, writing, cursor and
// editing, shared storage of clones.
#include <cstring>
#include <memory>

#include "TestSupport.h"
#include "uXMLTree.h"

namespace {

// The characters go in as raw bytes, so a test can embed a byte of any encoding, such as \xBE. An
// empty enc leaves the choice to the document.
std::unique_ptr<TZvXMLTree> Load(const std::string& text, StringView enc = u"") {
  auto t = std::make_unique<TZvXMLTree>();
  TMemoryStream m(TBytes(text.begin(), text.end()));
  t->LoadFromStream(&m, enc);
  return t;
}

// The result is the bytes as written, not decoded text, so a UTF-16 document has to be compared
// with Utf16Bytes.
std::string Save(TZvXMLTree& t, StringView enc = u"") {
  TMemoryStream m;
  t.SaveToStream(&m, enc);
  return std::string(m.Bytes().begin(), m.Bytes().end());
}

// Low byte first, to match UTF-16LE: "e" (U+0065) becomes the bytes 65 00.
std::string Utf16Bytes(const std::u16string& s) {
  std::string r;
  for (char16_t c : s) {
    r += char(c & 0xFF);
    r += char(c >> 8);
  }
  return r;
}

// r(a(b), c)
std::unique_ptr<TZvXMLTree> Small() {
  auto t = std::make_unique<TZvXMLTree>();
  t->NewRootElement(u"r");
  // NewChildElement moves the cursor into the element it makes, so b lands under a. The cursor
  // must return to the root before c is added, and it stands on c when the tree is handed over.
  t->NewChildElement(u"a");
  t->NewChildElement(u"b");
  t->GoToRootElement();
  t->NewChildElement(u"c");
  return t;
}

}  // namespace

TEST(XMLTree, EncodingOfSaving) {
  TZvXMLTree t;
  t.NewRootElement(u"e");
  // A fresh tree writes UTF-16LE, no byte-order mark.
  EXPECT_EQ(Save(t), Utf16Bytes(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<e/>"));
  // An empty encoding name means UTF-8, in the declaration and in the bytes.
  t.SetDocumentEncoding(u"");
  EXPECT_EQ(Save(t), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<e/>");
  // Without an encoding in the declaration the document stays UTF-16.
  EXPECT_EQ(S8(Load("<?xml version=\"1.0\"?><a/>")->GetDocumentEncoding()), "UTF-16");
  EXPECT_EQ(S8(Load("<a/>")->GetDocumentEncoding()), "UTF-16");
  EXPECT_EQ(S8(Load("<?xml version=\"1.0\" encoding=\"utf-8\"?><a/>")->GetDocumentEncoding()), "utf-8");
}

TEST(XMLTree, TextsOfLoading) {
  auto t = Load("<a>x<b/>y</a>");
  // Only the text before the first child counts as the element's text: "x" is kept and the "y"
  // after b does not appear.
  EXPECT_EQ(S8(t->GetElementText()), "x");
  ASSERT_TRUE(t->GoToFirstChildElement());
  EXPECT_EQ(S8(t->GetElementName()), "b");
  // Text is not a node of its own, so b has no sibling although "y" follows it.
  EXPECT_FALSE(t->GoToNextSiblingElement());

  // Blank text before a child element is read as no text.
  EXPECT_EQ(S8(Load("<a>  <b/></a>")->GetElementText()), "");
  auto l = Load("<a>l1\nl2</a>");
  // A line feed becomes CR LF in memory and goes back to a single line feed on saving, so the text
  // survives a round trip.
  EXPECT_EQ(S8(l->GetElementText()), "l1\r\nl2");
  l->SetDocumentEncoding(u"UTF-8");
  EXPECT_EQ(Save(*l), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>l1\nl2</a>");
  // Attributes in order, the first one current; CDATA is text.
  auto c = Load("<a x=\"1\" y=\"&lt;\"><![CDATA[<&>]]></a>");
  EXPECT_EQ(S8(c->GetAttributeName()), "x");
  // Attribute names are looked up without regard to case, and the value comes back with its entity
  // decoded.
  EXPECT_EQ(S8(c->GetAttribute(u"Y")), "<");
  EXPECT_EQ(S8(c->GetElementText()), "<&>");
}

TEST(XMLTree, WriterEscapesAndIndents) {
  TZvXMLTree t;
  t.SetDocumentEncoding(u"UTF-8");
  t.NewRootElement(u"r");
  t.SetElementText(u"<&''");
  t.SetAttribute(u"q", u"a\"b");
  t.NewChildElement(u"e");
  // The double quote is escaped in the attribute and the apostrophes in the text. Without
  // indentation nothing is added between elements or after the last tag.
  EXPECT_EQ(Save(t), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r q=\"a&quot;b\">&lt;&amp;&apos;&apos;<e/></r>");
  t.GoToRootElement();
  // With its text gone, r holds only elements, and the indented form can put each of them on its
  // own line. The text of f still follows its start tag directly.
  t.SetElementText(u"");
  t.NewChildElement(u"f");
  t.SetElementText(u"x");
  t.NewChildElement(u"g");
  t.SetIndented(true);
  EXPECT_EQ(Save(t),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r q=\"a&quot;b\">\n\t<e/>\n\t<f>x\n\t\t<g/>\n\t</f>\n</r>\n");
  // Saving leaves the cursor on its element.
  EXPECT_EQ(S8(t.GetElementName()), "g");
}

TEST(XMLTree, PathsAndMoves) {
  auto t = Small();
  t->GoToRootElement();
  ASSERT_TRUE(t->GoToChildElement(u"c"));
  // The cursor is on c, which has no child a: a path starts below the root even without a leading
  // separator.
  ASSERT_TRUE(t->GoToElementPath(u"a/b", u"/"));
  EXPECT_EQ(S8(t->GetElementPath(u"/")), "/r/a/b");
  // The a part exists, yet a path that fails further on leaves the cursor where it was.
  EXPECT_FALSE(t->GoToElementPath(u"a/x", u"/"));
  EXPECT_EQ(S8(t->GetElementName()), "b");
  // The existing a is reused and only n and m are made.
  ASSERT_TRUE(t->GoToElementPathEnsureExists(u"/a/n/m", u"/"));
  EXPECT_EQ(S8(t->GetElementPath(u".")), ".r.a.n.m");

  t->GoToRootElement();
  t->GoToLastChildElement();  // c
  // Back means towards the end: c is already last, so it cannot move. Forth is towards the
  // beginning, which the first element a cannot do either.
  EXPECT_FALSE(t->MoveElementBack());
  t->GoToFirstChildElement();
  t->GoToRootElement();
  t->GoToFirstChildElement();  // a
  EXPECT_FALSE(t->MoveElementForth());
  EXPECT_TRUE(t->MoveElementBack());
  EXPECT_EQ(S8(t->GetElementName()), "a");
  EXPECT_FALSE(t->HasNextSiblingElement());
  t->GoToRootElement();
  EXPECT_TRUE(t->MoveChildElementToEnd(u"C"));  // c, a -> a, c
  // False because a is already first; the order stays as it was.
  EXPECT_FALSE(t->MoveChildElementToBeginning(u"a"));
  EXPECT_EQ(S8(t->GetElementName()), "r");
  t->GoToFirstChildElement();
  EXPECT_EQ(S8(t->GetElementName()), "a");
}

TEST(XMLTree, EditingAndErrors) {
  auto t = Small();
  t->GoToRootElement();
  EXPECT_RAISES(t->GetChildElementText(u"x"), EZvXMLTree, u"Vnořený element \"x\" nebyl nalezen");
  EXPECT_EQ(S8(t->GetChildElementTextDef(u"x", u"d")), "d");
  // Unlike NewChildElement, IncludeElement leaves the cursor on the parent.
  t->IncludeElement(u"x", u"t");
  EXPECT_EQ(S8(t->GetChildElementText(u"X")), "t");
  EXPECT_EQ(S8(t->GetElementName()), "r");
  // Only the start of the message is compared, since what follows the bracket is not fixed here;
  // hence the try block.
  try {
    t->NewRootElement(u"z");
    FAIL();
  } catch (const EAssertionFailed& e) {
    EXPECT_EQ(S8(e.Message()).rfind("Root element exists (", 0), 0u);
  }
  t->GoToRootElement();
  t->AddAttribute(u"a", u"1");
  t->AddAttribute(u"b", u"2");
  t->AddAttribute(u"c", u"3");
  // Deleting the current attribute by name makes its predecessor current.
  EXPECT_TRUE(t->DeleteAttribute(u"c"));
  EXPECT_EQ(S8(t->GetAttributeName()), "b");
  // Without a name the current attribute goes, here b, and a becomes current.
  EXPECT_TRUE(t->DeleteAttribute());
  EXPECT_EQ(S8(t->GetAttributeName()), "a");
  EXPECT_TRUE(t->DeleteChildElement(u"a"));
  EXPECT_FALSE(t->GoToChildElement(u"a"));
  TZvXMLTree e;
  EXPECT_THROW(e.PopBookmark(), EAssertionFailed);
  EXPECT_THROW(e.NewChildElement(u"x"), EAssertionFailed);
}

TEST(XMLTree, ParserErrorsAndSafety) {
  try {
    Load("<a><b></a>");
    FAIL();
  } catch (const EZvXMLTree& e) {
    EXPECT_EQ(S8(e.Message()), "Chyba XML parseru: mismatched tag");
  }
  // Declared entities are refused and never expanded.
  try {
    Load("<!DOCTYPE a [<!ENTITY e \"boom\">]><a>&e;</a>");
    FAIL();
  } catch (const EZvXMLTree& e) {
    EXPECT_EQ(S8(e.Message()).rfind("Chyba XML parseru: Entity declarations are not allowed", 0), 0u);
  }
  // The document itself does not declare x, and loading must raise instead of dropping the
  // reference.
  EXPECT_THROW(Load("<!DOCTYPE a SYSTEM \"file:///etc/passwd\"><a>&x;</a>"), EZvXMLTree);
  // The predefined entities are expanded.
  EXPECT_EQ(S8(Load("<a>&amp;&#x17E;</a>")->GetElementText()), "&ž");
}

TEST(XMLTree, SingleByteEncodings) {
  EXPECT_EQ(S8(Load("<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?><a>\xBE</a>")->GetElementText()), "ž");
  // The override of the caller wins over the declaration.
  auto t = Load("<a>\x9E</a>", u"windows-1250");
  EXPECT_EQ(S8(t->GetElementText()), "ž");
  // The caller's encoding also becomes the document's own, so saving declares it although the
  // source had no declaration.
  EXPECT_EQ(Save(*t), "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<a>\x9E</a>");
  EXPECT_THROW(Load("<?xml version=\"1.0\" encoding=\"x-none\"?><a/>"), EZvXMLTree);
}

TEST(XMLTree, ClonesShareStorage) {
  auto t = Small();
  t->GoToElementPath(u"a", u"/");
  {
    // The clone starts on the same element as its source. Its end at the close of the block must
    // leave the shared elements alive for t.
    std::unique_ptr<TZvXMLTree> c(t->Clone());
    EXPECT_EQ(S8(c->GetElementName()), "a");
    c->SetElementText(u"seen");
  }
  EXPECT_EQ(S8(t->GetElementText()), "seen");
  EXPECT_TRUE(t->GoToFirstChildElement());

  // A delete through one tree takes the element from the other's cursor
  // and bookmarks.
  t->GoToElementPath(u"a", u"/");
  std::unique_ptr<TZvXMLTree> c(t->Clone());
  c->GoToFirstChildElement();  // b
  // The bookmark points at b, inside the subtree that t deletes next.
  c->PushBookmark();
  t->DeleteElement();
  EXPECT_EQ(S8(t->GetElementName()), "r");
  // The deleting tree moves to the parent, but the other cursor is left on no element and cannot
  // move to a child until it is sent to the root.
  EXPECT_EQ(S8(c->GetElementName()), "");
  EXPECT_FALSE(c->GoToFirstChildElement());
  c->GoToRootElement();
  // The bookmark is still on the stack, so this does not assert; it leads to no element.
  c->PopBookmark();
  EXPECT_EQ(S8(c->GetElementName()), "");
  c->Clear();
  EXPECT_TRUE(t->IsEmpty());
  EXPECT_EQ(S8(t->GetElementName()), "");
}

TEST(XMLTree, DynamicLibraryErrors) {
  try {
    // The message ends with the system loader's own words, so only its beginning is compared.
    TZvDynamicLibrary l(u"x");
    FAIL();
  } catch (const EZvDynamicLibrary& e) {
    EXPECT_EQ(S8(e.Message()).rfind("Nepodařilo se otevřít sdílenou knihovnu \"x\":\r\nx: cannot open", 0), 0u)
        << S8(e.Message());
  }
  TZvDynamicLibrary l(TZvXMLTree::ExpatLibrary);
  try {
    l.GetProcedure(u"NoSuch");
    FAIL();
  } catch (const EZvDynamicLibrary& e) {
    const std::string m = S8(e.Message());
    EXPECT_EQ(m.rfind("Nepodařilo se nalézt proceduru \"NoSuch\" v knihovně \"libexpatw.so.1\":\r\n", 0), 0u);
    EXPECT_NE(m.find("undefined symbol: NoSuch"), std::string::npos);
  }
}
