// The business object as XML: the document's frame, the normalised texts
// of every kind of field, owned objects and collections, protected and
// unwritable fields, the caller's cursor, and the loads that read nothing.
#include <gtest/gtest.h>

#include "BusObjSupport.h"
#include "FileSupport.h"
#include "iDataProtection.h"
#include "iZRLGuids.h"
#include "uZRLMemoryStream.h"
#include "uXML.h"

namespace {

constexpr TGUID kXmlClass{0xB0B0F3F3, 0x3, 0x3, {3, 3, 3, 3, 3, 3, 3, 3}};
constexpr TGUID kListClass{0xB0B0F4F4, 0x4, 0x4, {4, 4, 4, 4, 4, 4, 4, 4}};
constexpr TGUID kKey{0x01234567, 0x89AB, 0xCDEF, {0, 1, 2, 3, 4, 5, 6, 7}};

// Every kind of field, two owned objects and an owned collection between
// them, a null owned link and a field registered after the owned ones.
class TXmlClass : public TZvBusinessObjectClass {
 public:
  TXmlClass() : TZvBusinessObjectClass(u"TXmlThing") {}
  // The base call comes first, then the fields in the order of their codes 1 to 12. That order
  // matters to the export test: Tail with code 12 is registered after the owned codes 8 to 11, so
  // the test can tell a writer that puts plain fields ahead of owned objects from one that simply
  // follows the registration.
  void RegisterStructure(const TGUID& C) const override {
    TZvBusinessObjectClass::RegisterStructure(C);
    ZvTestRegisterField(*this, C, u"Flag", 1, dtBoolean, -1);
    ZvTestRegisterField(*this, C, u"When", 2, dtDateTime, -1);
    ZvTestRegisterField(*this, C, u"Ratio", 3, dtFloat, -1);
    ZvTestRegisterField(*this, C, u"Key", 4, dtGuid, -1);
    ZvTestRegisterField(*this, C, u"Data", 5, dtBytes, 8);
    // Two names carry a dollar sign, and the export is expected to treat them differently: this
    // date field is written as RevisionDate without its suffix, while the collection Rows$X keeps
    // its whole name.
    ZvTestRegisterField(*this, C, u"RevisionDate$DATE", 6, dtDate, -1);
    ZvTestRegisterField(*this, C, u"Secret", 7, dtString, 20);
    ZvTestRegisterField(*this, C, u"Part1", 8, dtString, 10, ZvFieldKinds({fkObjectLink, fkOwned}), u"", kTestRowClass);
    ZvTestRegisterField(*this, C, u"Rows$X", 9, dtString, 10, ZvFieldKinds({fkObjectCollection, fkOwned}), u"",
                        kTestRowClass);
    ZvTestRegisterField(*this, C, u"Part2", 10, dtString, 10, ZvFieldKinds({fkObjectLink, fkOwned}), u"",
                        kTestRowClass);
    ZvTestRegisterField(*this, C, u"Nothing", 11, dtString, 10, ZvFieldKinds({fkObjectLink, fkOwned}), u"",
                        kTestRowClass);
    ZvTestRegisterField(*this, C, u"Tail", 12, dtString, 10);
  }
  static const TXmlClass& The() {
    static TXmlClass c;
    return c;
  }
};

class TXmlThing : public TTestBufferObject {
 public:
  explicit TXmlThing(IRef<IZvApplicationContext> AContext)
      : TTestBufferObject(kXmlClass, TXmlClass::The(), std::move(AContext)) {
    // Codes 8 to 11 are left out here; the test fills the owned links and the collection through
    // Links and Collections instead of through Put.
    Own = {1, 2, 3, 4, 5, 6, 7, 12};
  }
  // Plays the part of data protection: reading Secret throws unless the caller asks to ignore
  // protection, and other fields go straight to the base. The export has to turn this exception
  // into an empty element instead of failing as a whole.
  void GetFieldValueRec(TZvParameter* AValue, TZvDataTypes AForbidden, bool AIgnoreDataProtection) override {
    if (!AIgnoreDataProtection && SameText(AValue->Name(), u"Secret"))
      throw EDataProtection_CannotRead(u"Položka Secret je chráněna");
    TTestBufferObject::GetFieldValueRec(AValue, AForbidden, AIgnoreDataProtection);
  }
  // Makes a parameter of the wanted type, lets the caller's lambda fill it with the setter that
  // fits the type, and stores it by field code. AType should match the type the code was
  // registered with in TXmlClass.
  template <class F>
  void Put(int32_t ACode, TZvDataType AType, F&& ASet) {
    std::unique_ptr<TZvParameter> p(TZvParameter::CreateFromDataType(AType, u"v"));
    ASet(*p);
    InternalSetFieldValue(ACode, p.get(), true);
  }
};

// A class with a field that has no text form.
class TListClass : public TZvBusinessObjectClass {
 public:
  TListClass() : TZvBusinessObjectClass(u"TListThing") {}
  void RegisterStructure(const TGUID& C) const override {
    TZvBusinessObjectClass::RegisterStructure(C);
    ZvTestRegisterField(*this, C, u"Items", 1, dtList, -1, 0);
  }
  static const TListClass& The() {
    static TListClass c;
    return c;
  }
};

UnicodeString Text(TMemoryStream& AStream) {
  // The size is passed along because the stream's bytes need not end in a zero.
  return UTF8ToString(std::string(reinterpret_cast<const char*>(AStream.Memory()), AStream.Size()));
}

// Whether the texts stand in the text in this order (each failure named).
bool InOrder(const UnicodeString& AText, std::initializer_list<UnicodeString> AParts) {
  size_t at = 0;
  for (const UnicodeString& p : AParts) {
    size_t f = AText.find(p, at);
    if (f == UnicodeString::npos) {
      ADD_FAILURE() << "missing or out of order: " << U8(p);
      return false;
    }
    // The next search starts behind this match, so a part listed twice needs two occurrences. The
    // frame test relies on it: the second opening of TTestRow must stand after the first row's
    // closing tag.
    at = f + p.size();
  }
  return true;
}

class BoXML : public BusObjFixture {
 protected:
  void SetUp() override {
    BusObjFixture::SetUp();
    TXmlClass::The().RegisterStructure(kXmlClass);
    TListClass::The().RegisterStructure(kListClass);
  }
  // The structures are registered under class identifiers through calls not tied to this fixture
  // object, so both are taken out again, and before the base fixture is torn down.
  void TearDown() override {
    TZvBusinessObjectClass::UnregisterStructure(kXmlClass);
    TZvBusinessObjectClass::UnregisterStructure(kListClass);
    BusObjFixture::TearDown();
  }
  IRef<TBoundMoniker> Bound(const IRef<TTestRow>& ARow) {
    return MakeObj<TBoundMoniker>(kTestRowClass, IRef<IZvBusinessObject>(ARow.get()));
  }
  static UnicodeString Export(IZvBusinessData& AData) {
    TMemoryStream s;
    AData.SaveToXMLStream(&s);
    return Text(s);
  }
};

}  // namespace

TEST_F(BoXML, DocumentFrameSystemFieldsAndRows) {
  IRef<TTestFirm> f = NewFirm();
  f->NewWithIdentity(u"0000000107");
  f->SetFieldValueAsString(u"Name", u"Firma <A> & syn");
  IRef<TTestCollection> rows = MakeObj<TTestCollection>();
  for (auto [code, name] : {std::pair{u"R1", u"Prvn\u00ed"}, std::pair{u"R2", u"Druh\u00fd"}}) {
    IRef<TTestRow> r = NewRow(code, name, 1);
    rows->Rows.push_back(Bound(r));
  }
  f->Collections[8] = rows;
  TMemoryStream s;
  const char old[] = "earlier content that is longer than nothing";
  // The size includes the closing zero, and the write leaves the stream positioned behind the old
  // bytes. The save must drop that content and start at the front, which the two checks on the
  // text below confirm.
  s.Write(old, sizeof old);
  f->SaveToXMLStream(&s);
  UnicodeString x = Text(s);
  EXPECT_TRUE(x.starts_with(u"<?xml version=\"1.0\" encoding=\"UTF-8\"")) << U8(x);
  EXPECT_EQ(x.find(u"earlier"), UnicodeString::npos);
  UnicodeString pk = ZRLGuid::Pack(kTestFirmClass);
  // InOrder reports its own failures, so its result is not needed. Besides the nesting, the list
  // fixes that markup characters in a value are escaped, that the unset link Firm_ID is still
  // written as ten zeros, and that rows keep the order in which they were pushed.
  InOrder(x, {u"<KVOR-VQ-Data>", u"<TTestFirm ID=\"0000000107\">", u"<DisplayName>", u"<ID>0000000107</ID>",
              u"<ClassID>" + pk + u"</ClassID>", u"<ObjVersion>0</ObjVersion>",
              u"<Name>Firma &lt;A&gt; &amp; syn</Name>", u"<Firm_ID>0000000000</Firm_ID>", u"<Rows>",
              u"<TTestRow ID=", u"<Code>R1</Code>", u"<Name>Prvn\u00ed</Name>", u"</TTestRow>", u"<TTestRow ID=",
              u"<Code>R2</Code>", u"</TTestRow>", u"</Rows>", u"</TTestFirm>", u"</KVOR-VQ-Data>"});
  // The same document as a file, written whole.
  TTempFolder dir{"olvar-bo-xml"};
  UnicodeString file = U16(dir.Path()) + u"firm.xml";
  f->SaveToXMLFile(file);
  // Compared byte for byte with the stream's content, so encoding and declaration cannot differ
  // between the two ways out.
  EXPECT_EQ(TZRLMemoryStream::LoadFileToBytes(file), TBytes(s.Memory(), s.Memory() + s.Size()));
}

TEST_F(BoXML, TextFormsOwnedPartsAndProtection) {
  IRef<TXmlThing> t = MakeObj<TXmlThing>(app.Context());
  t->NewWithIdentity(u"0000000042");
  t->Put(1, dtBoolean, [](TZvParameter& p) { p.SetAsBoolean(true); });
  // The half day has to survive as 36526.5, while the date field set to 36526 below gives a text
  // without a fraction.
  t->Put(2, dtDateTime, [](TZvParameter& p) { p.SetAsDateTime(36526.5); });
  // 0.1 has no exact binary form, yet the text must be the short 0.1. It must also use a point as
  // the separator, hence the later search for 0,1 that may find nothing.
  t->Put(3, dtFloat, [](TZvParameter& p) { p.SetAsFloat(0.1); });
  t->Put(4, dtGuid, [](TZvParameter& p) { p.SetAsGuid(kKey); });
  // Bytes become two uppercase hex digits each, so the leading zero byte must stay visible as 00
  // in 00AB5F.
  t->Put(5, dtBytes, [](TZvParameter& p) { p.SetAsBytes(TBytes{0x00, 0xAB, 0x5F}); });
  t->Put(6, dtDate, [](TZvParameter& p) { p.SetAsDateTime(36526); });
  t->Put(7, dtString, [](TZvParameter& p) { p.SetAsString(u"tajné"); });
  t->Put(12, dtString, [](TZvParameter& p) { p.SetAsString(u"konec"); });
  t->Links[8] = Bound(NewRow(u"P1", u"Díl 1", 1));
  t->Links[10] = Bound(NewRow(u"P2", u"Díl 2", 2));
  // This link has a moniker but no object behind it. It must leave no trace in the document, not
  // even an empty element.
  t->Links[11] = MakeObj<TBoundMoniker>(kTestRowClass, nullptr);
  IRef<TTestCollection> rows = MakeObj<TTestCollection>();
  rows->Rows.push_back(Bound(NewRow(u"C1", u"Řádek", 1)));
  t->Collections[9] = rows;

  UnicodeString x = Export(*t);
  // Plain fields come first, so Tail stands before the owned parts, which follow in registration
  // order: P1, the collection, P2. An owned link's object gets no element named after its field,
  // while a collection does.
  InOrder(x, {u"<TXmlThing ID=\"0000000042\">", u"<Flag>A</Flag>", u"<When>36526.5</When>", u"<Ratio>0.1</Ratio>",
              u"<Key>" + ZRLGuid::Pack(kKey) + u"</Key>", u"<Data>00AB5F</Data>",
              u"<RevisionDate>36526</RevisionDate>", u"<Secret></Secret>", u"<Tail>konec</Tail>",
              u"<Code>P1</Code>", u"<Rows$X>", u"<Code>C1</Code>", u"</Rows$X>", u"<Code>P2</Code>",
              u"</TXmlThing>"});
  EXPECT_EQ(x.find(u"tajné"), UnicodeString::npos);
  EXPECT_EQ(x.find(u"Nothing"), UnicodeString::npos);
  EXPECT_EQ(x.find(u"<Part1"), UnicodeString::npos);
  EXPECT_EQ(x.find(u"0,1"), UnicodeString::npos);
  // False, and an empty collection.
  t->Put(1, dtBoolean, [](TZvParameter& p) { p.SetAsBoolean(false); });
  rows->Rows.clear();
  x = Export(*t);
  EXPECT_NE(x.find(u"<Flag>N</Flag>"), UnicodeString::npos);
  // Both spellings of an empty element mean the same in XML, so either is accepted.
  EXPECT_TRUE(x.find(u"<Rows$X/>") != UnicodeString::npos || x.find(u"<Rows$X></Rows$X>") != UnicodeString::npos)
      << U8(x);
}

TEST_F(BoXML, UnwritableFieldLeavesTheStreamAndCursorStays) {
  IRef<TTestBufferObject> l = MakeObj<TTestBufferObject>(kListClass, TListClass::The(), app.Context());
  l->NewWithIdentity(u"0000000001");
  TMemoryStream s;
  s.Write("old", 3);
  // The field of type dtList cannot be written, so the save ends in error 9. The stream must keep
  // its three bytes, which means that nothing of a half-made document may reach it.
  ZvTestExpectError([&] { l->SaveToXMLStream(&s); }, 9, u"Funkce není podporována", -1);
  EXPECT_EQ(Text(s), u"old");
  // A text the writer refuses (half a pair of UTF-16 units) fails as well,
  // and the stream keeps what it held.
  IRef<TTestFirm> broken = NewFirm();
  broken->NewWithIdentity(u"0000000108");
  broken->Collections[8] = MakeObj<TTestCollection>();
  // 0xD83D is the first half of a surrogate pair and has no valid encoding alone. The try block
  // below is used because the message must name both the field and the code unit.
  broken->SetFieldValueAsString(u"Note", UnicodeString(u"půl ") + char16_t(0xD83D));
  try {
    broken->SaveToXMLStream(&s);
    ADD_FAILURE() << "written";
  } catch (const std::exception& e) {
    EXPECT_EQ(UnicodeString(ExceptionMessage(e)), u"Text prvku \"Note\" obsahuje znak U+D83D, který nelze zapsat do XML.");
  }
  EXPECT_EQ(Text(s), u"old");

  // Into a document the caller holds: the element goes under its current
  // element and the caller's cursor does not move.
  IRef<TTestFirm> f = NewFirm();
  f->NewWithIdentity(u"0000000107");
  f->Collections[8] = MakeObj<TTestCollection>();
  IRef<IZvXMLDOMDocument> doc = ZvCreateXMLDOMDocument();
  doc->CreateEmpty(u"Export", u"");
  doc->CreateChildElement(u"Firms");
  f->SaveToXMLDocument(doc);
  EXPECT_EQ(doc->GetElementName(), u"Firms");
  // The second save must add a sibling. Had the first one left the cursor on its new TTestFirm,
  // this element would nest inside it and Firms would count one child instead of two.
  f->SaveToXMLDocument(doc);
  EXPECT_EQ(doc->GetElementCount(), 2);
  EXPECT_TRUE(doc->OpenElement(0));
  EXPECT_EQ(doc->GetElementName(), u"TTestFirm");
  EXPECT_EQ(doc->GetAttributeValue(u"ID"), u"0000000107");
}

TEST_F(BoXML, LoadsReadNothing) {
  IRef<TTestFirm> f = NewFirm();
  f->NewWithIdentity(u"0000000107");
  f->SetFieldValueAsString(u"Name", u"Beze změny");
  // Taken after the edit of Name, so the comparison at the end also shows that the loads did not
  // reset the object to an unchanged state.
  TZvBusinessObjectStates state = f->GetState();
  TTempFolder dir{"olvar-bo-xml-load"};
  UnicodeString file = U16(dir.Path()) + u"not.xml";
  // These four bytes are not well-formed XML, so a load that tried to parse the file would have
  // something to fail on.
  TZRLMemoryStream::SaveBytesToFile(file, TBytes{'n', 'o', '<', '<'});
  TMemoryStream s;
  s.Write("<KVOR-VQ-Data><TTestFirm ID=\"1\"><Name>X</Name></TTestFirm></KVOR-VQ-Data>", 70);
  IRef<IZvXMLDOMDocument> doc = ZvCreateXMLDOMDocument();
  doc->CreateEmpty(u"KVOR-VQ-Data", u"");
  f->LoadFromXMLFile(file);
  // A missing file must not raise either; the calls stand bare, so an exception from one of them
  // fails the test.
  f->LoadFromXMLFile(file + u".missing");
  f->LoadFromXMLStream(&s);
  f->LoadFromXMLDocument(doc);
  EXPECT_EQ(f->GetFieldValueAsString(u"Name"), u"Beze změny");
  EXPECT_EQ(f->GetState(), state);
  EXPECT_EQ(f->GetOID(), u"0000000107");
}
