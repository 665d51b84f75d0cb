// Objects written to XML through their published properties and read back.
#include "TestSupport.h"
#include "iBinaryFactory.h"
#include "uXMLWrapper.h"

namespace {

// The order of names in kColorEnum and kShapeEnum follows the ordinals, so wcGreen, ordinal 2, is
// written as "Green". The colours have a name "Empty" and the shapes do not, a difference
// BooleanAndEnumerationTexts relies on: an empty text reads as wcEmpty for a colour and raises
// EPropertyError for a shape.
enum TWrapperColor { wcEmpty, wcRed, wcGreen };
const TZvEnumInfo kColorEnum{u"TColor", {u"Empty", u"Red", u"Green"}};
enum TShape { shRound, shSquare };
const TZvEnumInfo kShapeEnum{u"TShape", {u"Round", u"Square"}};

class TInner : public TZvXMLWrapper {
 public:
  using TZvXMLWrapper::TZvXMLWrapper;
  UnicodeString GetCode() const { return FCode; }
  void SetCode(const UnicodeString& v) { FCode = v; }
  UnicodeString FCode;
};

class TWrapperPair : public TZvXMLWrapper {
 public:
  using TZvXMLWrapper::TZvXMLWrapper;
  UnicodeString GetName() const { return FName; }
  void SetName(const UnicodeString& v) { FName = v; }
  UnicodeString GetNote() const { return FNote; }
  void SetNote(const UnicodeString& v) { FNote = v; }
  UnicodeString FName, FNote;
};

// Holds one property of each kind the wrapper handles. A new kind needs a field here, a line in
// RegisterClasses and its place in the text expected by AllKindsRoundTrip.
class TRecord : public TZvXMLWrapper {
 public:
  using TZvXMLWrapper::TZvXMLWrapper;
  int GetKind() const { return FKind; }
  void SetKind(int v) { FKind = v; }
  bool GetFlag() const { return FFlag; }
  void SetFlag(bool v) { FFlag = v; }
  TWrapperColor GetColor() const { return FColor; }
  void SetColor(TWrapperColor v) { FColor = v; }
  TShape GetShape() const { return FShape; }
  void SetShape(TShape v) { FShape = v; }
  double GetAmount() const { return FAmount; }
  void SetAmount(double v) { FAmount = v; }
  TDateTime GetWhen() const { return FWhen; }
  void SetWhen(TDateTime v) { FWhen = v; }
  TInner* GetChild() const { return FChild; }
  void SetChild(TInner* v) { FChild = v; }

  int FKind = 0;
  bool FFlag = false;
  // Starts at a colour other than wcEmpty, so that reading an empty Color text makes a visible
  // change.
  TWrapperColor FColor = wcRed;
  TShape FShape = shRound;
  double FAmount = 0;
  TDateTime FWhen = 0;
  TInner* FChild = nullptr;
  // Null until a test sets it. A test that reads Data has to put an empty binary here first.
  IRef<IZvBinary> FData;
  std::vector<UnicodeString> FTags;
  std::vector<TInner*> FItems;
};

// Runs before each test but registers only once per process, thanks to the static flag. Whatever a
// test unregisters therefore stays unregistered unless the test itself puts it back.
void RegisterClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  TZvClassBuilder<TZvXMLWrapper>(u"TZvXMLWrapper", nullptr);
  TZvClassBuilder<TInner>(u"TInner", ZvClassInfo<TZvXMLWrapper>()).Prop(u"Code", &TInner::GetCode, &TInner::SetCode);
  // The registered name, TPair, differs from the C++ name of the class.
  TZvClassBuilder<TWrapperPair>(u"TPair", ZvClassInfo<TZvXMLWrapper>())
      .Prop(u"Name", &TWrapperPair::GetName, &TWrapperPair::SetName)
      .Prop(u"Note", &TWrapperPair::GetNote, &TWrapperPair::SetNote);
  // The order of these calls is the order of the elements in the output: Kind, Flag, Color, Shape,
  // Amount, Child. Moving one changes the text that AllKindsRoundTrip expects.
  TZvClassBuilder<TRecord>(u"TRecord", ZvClassInfo<TZvXMLWrapper>())
      .Prop(u"Kind", &TRecord::GetKind, &TRecord::SetKind)
      .Prop(u"Flag", &TRecord::GetFlag, &TRecord::SetFlag)
      .EnumProp(u"Color", &kColorEnum, &TRecord::GetColor, &TRecord::SetColor)
      .EnumProp(u"Shape", &kShapeEnum, &TRecord::GetShape, &TRecord::SetShape)
      .Prop(u"Amount", &TRecord::GetAmount, &TRecord::SetAmount)
      .ObjectProp<TInner>(u"Child", &TRecord::GetChild, &TRecord::SetChild);
  // These properties come after the ones registered above, so When follows Child in the output.
  // Data, Tags and Items are bound straight to their fields, without getters and setters.
  TZvXMLPropBuilder<TRecord>()
      .DateProp(u"When", &TRecord::GetWhen, &TRecord::SetWhen)
      .BinaryProp(u"Data", &TRecord::FData)
      .StringArrayProp(u"Tags", &TRecord::FTags)
      .ObjectArrayProp<TInner>(u"Items", &TRecord::FItems);
  // Making a TRecord also makes its nested TInner, which is looked up among the known classes.
  // Without this line New<TRecord> raises EClassNotFound.
  KnownClasses().RegisterNewClass<TInner>();
}

std::string Text(const TBytes& b) { return std::string(b.begin(), b.end()); }
TBytes Bytes(const std::string& s) { return TBytes(s.begin(), s.end()); }

class XmlWrapper : public ::testing::Test {
 protected:
  void SetUp() override { RegisterClasses(); }
};

}  // namespace

// The whole output is compared, so the declaration, the line ends after it and after the root, and
// the form of an empty string property, an open and a close tag rather than <Note/>, are all fixed
// here. The "&" is escaped on writing and comes back as one character on reading.
TEST_F(XmlWrapper, PropertiesInDeclarationOrderUnderTheRoot) {
  auto p = TZvXMLWrapper::New<TWrapperPair>(nullptr);
  p->FName = u"a&b";
  TBytes b;
  p->ParseToXML(b, u"ROOT");
  EXPECT_EQ(Text(b), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ROOT><Name>a&amp;b</Name><Note></Note></ROOT>\r\n");
  auto q = TZvXMLWrapper::New<TWrapperPair>(nullptr);
  q->ParseFromXML(b);
  EXPECT_EQ(S8(q->FName), "a&b");
}

// Once a tag is listed, properties outside the list are neither written nor read. Tags match
// without regard to case: both "NOTE" and "note" let Note through, while Name is left out of the
// output and stays empty on reading although the XML holds it.
TEST_F(XmlWrapper, AllowedTagsLimitWritingAndReading) {
  auto p = TZvXMLWrapper::New<TWrapperPair>(nullptr);
  p->FName = u"n";
  p->FNote = u"x";
  p->AllowedTags()->Add(u"NOTE");
  TBytes b;
  p->ParseToXML(b, u"R");
  EXPECT_NE(Text(b).find("<R><Note>x</Note></R>"), std::string::npos) << Text(b);
  auto q = TZvXMLWrapper::New<TWrapperPair>(nullptr);
  q->AllowedTags()->Add(u"note");
  q->ParseFromXML(Bytes("<R><Name>n</Name><Note>y</Note></R>"));
  EXPECT_EQ(S8(q->FName), "");
  EXPECT_EQ(S8(q->FNote), "y");
}

TEST_F(XmlWrapper, AllKindsRoundTrip) {
  auto r = TZvXMLWrapper::New<TRecord>(nullptr);
  ASSERT_NE(r->FChild, nullptr);  // nested objects exist from the start
  r->FKind = -7;
  r->FFlag = true;
  r->FColor = wcGreen;
  r->FShape = shSquare;
  r->FAmount = 12.5;
  r->FWhen = 45322;
  r->FChild->FCode = u"C1";
  r->FData = CFxBinaryFactory::New({0, 1, 2, 250});
  TBytes b;
  r->ParseToXML(b, u"ROOT");
  std::string s = Text(b);
  // Shows the text form of each kind: true is "1", enumerations go by name, the decimal separator
  // is a comma and the date is its day number. The bytes 0, 1, 2, 250 become AAEC+g== in Base64.
  // Empty arrays give a single closed tag.
  EXPECT_NE(s.find("<ROOT><Kind>-7</Kind><Flag>1</Flag><Color>Green</Color><Shape>Square</Shape>"
                   "<Amount>12,5</Amount><Child><Code>C1</Code></Child><When>45322</When><Data>AAEC+g==</Data>"
                   "<Tags/><Items/></ROOT>"),
            std::string::npos)
      << s;
  auto back = TZvXMLWrapper::New<TRecord>(nullptr);
  back->FData = CFxBinaryFactory::New({});  // only a property holding a value is read
  back->ParseFromXML(b);
  EXPECT_EQ(back->FKind, -7);
  EXPECT_TRUE(back->FFlag);
  EXPECT_EQ(back->FColor, wcGreen);
  EXPECT_EQ(back->FShape, shSquare);
  EXPECT_DOUBLE_EQ(back->FAmount, 12.5);
  EXPECT_EQ(back->FWhen, 45322);
  EXPECT_EQ(S8(back->FChild->FCode), "C1");
  EXPECT_EQ(back->FData->GetData(), (TBytes{0, 1, 2, 250}));
}

// 12.5 fits in fifteen digits, 1/3 needs sixteen and 0.1 + 0.2 needs seventeen, since fewer would
// read back as a neighbouring number. For 5e-324 the fifteen digits 4,94065645841247 already give
// the number back, so they are written although "5" would be enough.
TEST_F(XmlWrapper, FloatsReadBackAsWritten) {
  // Fifteen digits are written where they give the number back; the rest
  // take the digits they need.
  const struct {
    double value;
    const char* text;
  } cases[] = {{12.5, "12,5"},
               {1.0 / 3, "0,3333333333333333"},
               {0.1 + 0.2, "0,30000000000000004"},
               {123456789012345678.0, "123456789012345680"},
               {1e308, "1E308"},
               {5e-324, "4,94065645841247E-324"},
               {2.5e-10, "2,5E-10"},
               {-1.0 / 7, "-0,14285714285714285"}};
  for (const auto& c : cases) {
    auto r = TZvXMLWrapper::New<TRecord>(nullptr);
    r->FAmount = c.value;
    TBytes b;
    r->ParseToXML(b, u"ROOT");
    // The tags are part of the searched text, so a number with extra digits at its end does not
    // match.
    EXPECT_NE(Text(b).find("<Amount>" + std::string(c.text) + "</Amount>"), std::string::npos) << Text(b);
    auto back = TZvXMLWrapper::New<TRecord>(nullptr);
    back->ParseFromXML(b);
    // Compared exactly, because a tolerant comparison would hide a loss in the last bits.
    EXPECT_EQ(back->FAmount, c.value) << Text(b);
  }
}

// The same object is read into several times, so each check also depends on what the earlier reads
// left behind. Elements absent from a text leave their properties as they were.
TEST_F(XmlWrapper, BooleanAndEnumerationTexts) {
  auto r = TZvXMLWrapper::New<TRecord>(nullptr);
  // "TRUE" is not the default true text, which is "1". Shape is given here by its ordinal, 1,
  // instead of its name.
  r->ParseFromXML(Bytes("<R><Flag>TRUE</Flag><Color></Color><Shape>1</Shape></R>"));
  EXPECT_FALSE(r->FFlag);  // not one of the sequences: unchanged
  EXPECT_EQ(r->FColor, wcEmpty);
  EXPECT_EQ(r->FShape, shSquare);
  r->ParseFromXML(Bytes("<R><Flag>1</Flag></R>"));
  EXPECT_TRUE(r->FFlag);
  EXPECT_THROW(r->ParseFromXML(Bytes("<R><Shape></Shape></R>")), EPropertyError);  // no "Empty"
  EXPECT_THROW(r->ParseFromXML(Bytes("<R><Shape>Oval</Shape></R>")), EPropertyError);
  // An ordinal is a value only when the type has it: 7 of three colours
  // would be written back as an empty text.
  for (const char* ord : {"<R><Color>7</Color></R>", "<R><Color>3</Color></R>", "<R><Color>-1</Color></R>"})
    EXPECT_THROW(r->ParseFromXML(Bytes(ord)), EPropertyError) << ord;
  // Still the value from the first read: the refused ordinals 7, 3 and -1 changed nothing.
  EXPECT_EQ(r->FColor, wcEmpty);
  // 2 is the highest ordinal of the three colours, just below the refused 3.
  r->ParseFromXML(Bytes("<R><Color>2</Color></R>"));
  EXPECT_EQ(r->FColor, wcGreen);
  EXPECT_THROW(r->ParseFromXML(Bytes("<R><Kind>x</Kind></R>")), EConvertError);
  // Custom sequences and a date convertor.
  auto c = TZvXMLWrapper::New<TRecord>(nullptr);
  // The true text is matched without regard to case, so "a" reads as true, but it is written as
  // given here, "A". The two convertors replace the day number in both directions: "today" reads
  // as 100 and 100 is written as "today".
  c->Options.BooleanTrueSequence = u"A";
  c->Options.DateTimeConvertorFromXML = [](const UnicodeString& s) { return s == u"today" ? 100.0 : 0.0; };
  c->Options.DateTimeConvertorToXML = [](TDateTime d) { return d == 100 ? UnicodeString(u"today") : UnicodeString(); };
  c->ParseFromXML(Bytes("<R><Flag>a</Flag><When>today</When></R>"));
  EXPECT_TRUE(c->FFlag);
  EXPECT_EQ(c->FWhen, 100);
  TBytes b;
  c->ParseToXML(b, u"R");
  EXPECT_NE(Text(b).find("<Flag>A</Flag>"), std::string::npos);
  EXPECT_NE(Text(b).find("<When>today</When>"), std::string::npos);
}

// Attributes found on reading are kept with the object by property and, in arrays, by item: i="0"
// returns to the first tag only. Element names match without regard to case, and the property's
// own spelling is written, so TAGS comes back as Tags.
TEST_F(XmlWrapper, AttributesAndArraysReadAreWrittenBack) {
  const char* xml =
      "<ROOT><Kind unit=\"pcs\">3</Kind>"
      "<TAGS n=\"2\"><tag i=\"0\">x</tag><tag>y</tag></TAGS>"
      "<Items><Inner><Code>a</Code></Inner><Inner><Code>b</Code></Inner></Items></ROOT>";
  auto r = TZvXMLWrapper::New<TRecord>(nullptr);
  r->ParseFromXML(Bytes(xml));
  ASSERT_EQ(r->FTags.size(), 2u);
  EXPECT_EQ(S8(r->FTags[1]), "y");
  ASSERT_EQ(r->FItems.size(), 2u);
  EXPECT_EQ(S8(r->FItems[1]->FCode), "b");
  TBytes b;
  r->ParseToXML(b, u"ROOT");
  std::string s = Text(b);
  EXPECT_NE(s.find("<Kind unit=\"pcs\">3</Kind>"), std::string::npos) << s;
  EXPECT_NE(s.find("<Tags n=\"2\"><tag i=\"0\">x</tag><tag>y</tag></Tags>"), std::string::npos) << s;
  EXPECT_NE(s.find("<Items><Inner><Code>a</Code></Inner><Inner><Code>b</Code></Inner></Items>"), std::string::npos) << s;
  // Reading again appends to the arrays.
  r->ParseFromXML(Bytes(xml));
  EXPECT_EQ(r->FItems.size(), 4u);
}

// The reading goes down from the root until some level has a child named like a property. Here
// Export holds only Data, which is no property of this class, so Name is found inside Data. When
// no level fits, nothing is set and nothing is raised.
TEST_F(XmlWrapper, ReadsAtTheFirstLevelThatHoldsAProperty) {
  auto p = TZvXMLWrapper::New<TWrapperPair>(nullptr);
  p->ParseFromXML(Bytes("<Export><Data><Name>deep</Name></Data></Export>"));
  EXPECT_EQ(S8(p->FName), "deep");
  auto q = TZvXMLWrapper::New<TWrapperPair>(nullptr);
  q->ParseFromXML(Bytes("<Export><Other>1</Other></Export>"));
  EXPECT_EQ(S8(q->FName), "");
}

TEST_F(XmlWrapper, OutputEncodings) {
  auto p = TZvXMLWrapper::New<TWrapperPair>(nullptr);
  // 1200 is the Windows code page of UTF-16, low byte first. It applies to the stream and the
  // file, which begin with the mark FF FE, but not to the overload that fills TBytes.
  p->Options.OutputCodePage = 1200;
  TBytes b;
  p->ParseToXML(b, u"R");
  EXPECT_EQ(Text(b).rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);  // bytes stay UTF-8
  TMemoryStream s;
  p->ParseToXML(s, u"R");
  ASSERT_GE(s.Size(), 2);
  EXPECT_EQ(s.Memory()[0], 0xFF);
  EXPECT_EQ(s.Memory()[1], 0xFE);
  UnicodeString file = U16(OLVAR_BINARY_DIR "/xml_wrapper_out.xml");
  p->ParseToXML(file, u"R");
  TMemoryStream f;
  f.LoadFromFile(file);
  ASSERT_GE(f.Size(), 2);
  EXPECT_EQ(f.Memory()[0], 0xFF);
  auto q = TZvXMLWrapper::New<TWrapperPair>(nullptr);
  // Set beforehand so that the empty Name in the file is seen to overwrite it; with an empty start
  // the check would pass even if nothing were read.
  q->FName = u"x";
  q->ParseFromXML(file);
  EXPECT_EQ(S8(q->FName), "");  // the file holds an empty Name
}

// With no root name, the first property's element becomes the root. It carries the attributes read
// earlier, id="7", but neither its own value "n" nor the Note that follows.
TEST_F(XmlWrapper, EmptyRootNameUsesTheFirstProperty) {
  auto p = TZvXMLWrapper::New<TWrapperPair>(nullptr);
  p->ParseFromXML(Bytes("<R><Name id=\"7\">n</Name></R>"));
  p->FNote = u"not written";
  TBytes b;
  p->ParseToXML(b, u"");
  EXPECT_EQ(Text(b), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Name id=\"7\"/>\r\n");
}

// The class has to be registered again before the test ends, since RegisterClasses does its work
// only once and later tests that make a TRecord would fail. EXPECT_THROW lets the test go on to
// that line even when the check fails, which ASSERT_THROW would not.
TEST_F(XmlWrapper, UnregisteredNestedClassIsAnOrderlyError) {
  KnownClasses().UnRegisterClass(u"TInner");
  EXPECT_THROW(TZvXMLWrapper::New<TRecord>(nullptr), EClassNotFound);
  KnownClasses().RegisterNewClass<TInner>();
  EXPECT_NE(KnownClasses().ClassByName(u"TInner"), nullptr);
}

// An attribute answers as the type it was given: the integer 5 also reads as a float but has an
// empty text, and the text "12" gives 0 as an integer. Lists are found by name, without regard to
// case, together with an index, so "X" with 2 is the list made for "x" and with 3 there is none.
// The last argument says whether a missing entry is made; without it the lookup returns null.
TEST(XmlAttributes, TypedViewsAndLookups) {
  TZvAttribute a;
  a.SetAsInteger(5);
  EXPECT_EQ(a.AsInteger(), 5);
  EXPECT_EQ(a.AsFloat(), 5);
  EXPECT_EQ(S8(a.AsString()), "");
  a.SetAsString(u"12");
  EXPECT_EQ(a.AsInteger(), 0);  // texts read from XML give 0 as numbers
  TZvAllAttributesInObject all;
  EXPECT_EQ(all.AttributesListByName(u"x", -1, false), nullptr);
  TZvAttributeList* l = all.AttributesListByName(u"x", 2, true);
  EXPECT_EQ(all.AttributesListByName(u"X", 2, false), l);
  EXPECT_EQ(all.AttributesListByName(u"X", 3, false), nullptr);
  TZvAttribute* created = l->AttributeByName(u"k", true);
  EXPECT_EQ(S8(created->AsString()), "");
  EXPECT_EQ(l->AttributeByName(u"K", false), created);
}
