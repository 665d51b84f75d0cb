// Running an export: output forms, widths, scripts and conditions, errors,
// encodings, values.
#include "ExportFixture.h"
#include "iDateTime.h"

namespace {

// Writes each byte as two uppercase hex digits with a space between bytes, so the encoding cases
// can be compared as readable text: the bytes C5 and BD give "C5 BD". Empty input gives an empty
// string.
std::string Hex(const std::string& ABytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string s;
  // The loop variable has to be unsigned: where char is signed, a byte from 0x80 up would be
  // negative, and the shift would give a negative index into the digits.
  for (unsigned char c : ABytes) {
    if (!s.empty()) s += ' ';
    s += digits[c >> 4];
    s += digits[c & 15];
  }
  return s;
}

// An attribute child goes into the opening tag of its parent, while the parent's own text follows
// as escaped content. The attribute value comes from the child's text, its name from ItemName.
TEST_F(ExportTest, XmlTagWithAttributeChild) {
  auto* row = Text(def.get(), u"a<b");
  row->SetItemKind(iekXMLTag);
  row->SetItemName(u"Row");
  auto* id = Text(row, u"5");
  id->SetItemKind(iekXMLAttr);
  id->SetItemName(u"id");
  EXPECT_EQ(Run(), "<Row id=\"5\">a&lt;b</Row>");
  // A plain tag around plain children; CRLF after each result.
  row->SetCRLF(true);
  // Each node ends its own output: the child's line break falls inside the tag after "c", the
  // row's own falls after the closing tag. The attribute child from above is still there and does
  // not become content.
  Text(row, u"c")->SetCRLF(true);
  EXPECT_EQ(Run(), "<Row id=\"5\">a&lt;bc\r\n</Row>\r\n");
}

// Calls ApplyWidth directly on a list of cases, then checks through a whole run where the fitting
// stands in relation to XML escaping.
TEST_F(ExportTest, ApplyWidth) {
  auto* t = Text(def.get(), u"");
  struct TCase {
    int Width;
    TAlignment Alignment;
    const char16_t* Text;
    const char* Fitted;
  };
  // Width is counted in UTF-16 units. When centred text is cut, the odd unit goes from the left:
  // "1234567" in 4 has 3 too many, so "12" and "7" go and "3456" stays. Padding also puts the odd
  // space on the left, as in " xyz". Right alignment keeps the end of the text, left alignment its
  // start. Width 0 gives an empty result and -1 leaves the text as it is.
  for (const TCase& c : std::initializer_list<TCase>{{4, taCenter, u"1234567", "3456"},
                                                     {4, taCenter, u"xy", " xy "},
                                                     {4, taCenter, u"xyz", " xyz"},
                                                     {4, taCenter, u"12345", "2345"},
                                                     {3, taRightJustify, u"12345", "345"},
                                                     {5, taRightJustify, u"ab", "   ab"},
                                                     {3, taLeftJustify, u"12345", "123"},
                                                     {5, taLeftJustify, u"ab", "ab   "},
                                                     {0, taLeftJustify, u"ab", ""},
                                                     {-1, taCenter, u"ab", "ab"},
                                                     {2, taCenter, u"ab", "ab"},
                                                     // never half a pair: a space keeps the width
                                                     {2, taLeftJustify, u"a\U0001F600b", "a "},
                                                     {2, taRightJustify, u"a\U0001F600b", " b"},
                                                     {3, taLeftJustify, u"a\U0001F600b", "a\U0001F600"},
                                                     {3, taCenter, u"x\U0001F600yz", "\U0001F600y"},
                                                     {3, taCenter, u"xyz\U0001F600", "yz "}}) {
    t->SetWidth(c.Width);
    t->SetAlignment(c.Alignment);
    EXPECT_EQ(S8(t->ApplyWidth(c.Text)), c.Fitted) << c.Width << " " << S8(c.Text);
  }
  // Fitted before escaping: the width counts the characters of the value.
  t->SetText(u"<<<<");
  // Two of the four characters are kept and then escaped, giving two whole entities. With the
  // steps the other way round, the cut would fall inside the first "&lt;".
  t->SetWidth(2);
  t->SetAlignment(taLeftJustify);
  t->SetItemKind(iekXMLTag);
  t->SetItemName(u"v");
  EXPECT_EQ(Run(), "<v>&lt;&lt;</v>");
}

// A number or a date cut to its width would be another value in a bank or
// accounting file: the export fails and names the node and the value.
TEST_F(ExportTest, ANumberWiderThanItsWidthFailsTheExportATextIsCut) {
  // The unquoted 12345 evaluates to a number, so the rule against cutting applies to it. The
  // quoted form further down is a string with the same digits.
  auto* amount = Expr(def.get(), u"12345");
  amount->SetWidth(3);
  amount->SetAlignment(taRightJustify);
  ZvExprError e = RunError();
  EXPECT_EQ(e.ErrorCode(), kZvExportValueTooWide);
  EXPECT_NE(S8(e.Message()).find("Hodnota \"12345\""), std::string::npos) << S8(e.Message());
  // The display name in the message lets a user find the node; the checks after it cover what a
  // program needs, the node pointer and the property name.
  EXPECT_NE(S8(e.Message()).find(S8(amount->GetDisplayName())), std::string::npos) << S8(e.Message());
  EXPECT_EQ(e.ExceptionInObject(), amount);
  EXPECT_EQ(S8(e.PropertyName()), "Width");
  // A width equal to the length of the number is accepted. With 7 the two missing places are
  // filled on the left, because of the right alignment.
  amount->SetWidth(5);
  EXPECT_EQ(Run(), "12345");
  amount->SetWidth(7);
  EXPECT_EQ(Run(), "  12345");
  // Deleting the node also takes it out of the definition, so the next run writes the text
  // expression alone.
  delete amount;
  auto* text = Expr(def.get(), u"'12345'");
  text->SetWidth(3);
  // The text is cut without an error. The node has the default left alignment, so the first three
  // characters remain.
  EXPECT_EQ(Run(), "123");
}

// Five top-level nodes cover the ways of being left out: "b" is disabled together with its child,
// "d" has a false condition, and "a", "c" and "e" are written.
TEST_F(ExportTest, DisabledNodeWritesNothingAndRunsNoScript) {
  Text(def.get(), u"a");
  auto* off = Text(def.get(), u"b");
  off->SetBeforeScript(u"before");
  off->SetEnabled(false);
  // The child is itself enabled. Its text and its script are dropped because its parent is
  // disabled.
  Text(off, u"child")->SetBeforeScript(u"child script");
  auto* on = Text(def.get(), u"c");
  on->SetBeforeScript(u"  first  \r\n");
  on->SetAfterScript(u"last");
  auto* hidden = Text(def.get(), u"d");
  hidden->SetCondition(u"1 = 2");
  auto* shown = Text(def.get(), u"e");
  shown->SetCondition(u"2 = 2");
  EXPECT_EQ(Run(), "ace");
  // The recorded scripts come from "c" alone, the one before the node first, then the one after
  // it. The script text arrives with its blanks and line break untouched.
  EXPECT_EQ(def->Scripts, (std::vector<std::string>{"Text BeforeScript:   first  \r\n", "Text AfterScript: last"}));

  // Validation comes before the enabled test.
  off->SetItemKind(iekXMLTag);
  ZvExprError e = RunError();
  EXPECT_EQ(e.ErrorCode(), kZvExportNameRequired);
  EXPECT_EQ(S8(e.Message()),
            "Položka \"Název\" musí být vyplněna!\r\n\r\nProblém nalezen na vlastnosti: Název=.\r\n\r\nExport byl "
            "přerušen.");
  EXPECT_EQ(e.ExceptionInObject(), off);
  EXPECT_EQ(S8(e.PropertyName()), "ItemName");
}

// One definition is taken through several failures in turn. The nodes of each step are deleted or
// corrected before the next, so that the expected error is the one raised.
TEST_F(ExportTest, ExportErrors) {
  // An attribute under a plain header band; under a plain result it is
  // left out without a word (only XML tags write attribute children).
  Rows(u"Rows", {u"A"});
  auto* table = TableBand(def.get(), u"Rows");
  auto* group = Add<TZvExportableGroupBand>(table);
  group->SetExpression(u"1");
  auto* header = Add<TZvExportableGroupHeaderBand>(group);
  auto* attr = Text(header, u"v");
  attr->SetItemKind(iekXMLAttr);
  attr->SetItemName(u"a");
  // This attribute sits under a plain text, so it is dropped. The successful run below shows that:
  // "p" appears and "q" does not.
  auto* quiet = Text(Text(table, u"p"), u"q");
  quiet->SetItemKind(iekXMLAttr);
  quiet->SetItemName(u"b");
  ZvExprError e = RunError();
  EXPECT_EQ(e.ErrorCode(), kZvExportAttrWithoutTag);
  EXPECT_EQ(S8(e.Message()),
            "Objekt má nastaveno, aby výstup byl ve tvaru XML atributu. Nadřízený objekt ale není XML Tag.\r\n\r\n"
            "Problém nalezen na vlastnosti: Typ=.\r\n\r\nExport byl přerušen.");
  EXPECT_EQ(e.Severity(), esFatal);
  EXPECT_EQ(e.ExceptionInObject(), attr);
  // An XML-tag header writes it once, as an attribute.
  header->SetItemKind(iekXMLTag);
  header->SetItemName(u"h");
  // The failed run was broken off in the middle of the data. Going back to the first row keeps the
  // next run from depending on where the cursor was left.
  def->Provider.Items[0].DataSet->First();
  EXPECT_EQ(Run(), "<h a=\"v\"></h>p");
  delete header;

  // A group band (which does not list ItemKind) as an attribute.
  group->SetItemKind(iekXMLAttr);
  group->SetItemName(u"g");
  def->Provider.Items[0].DataSet->First();
  e = RunError();
  EXPECT_EQ(e.ErrorCode(), kZvExportAttrWithoutTag);
  // The inspector list of a group band has no ItemKind, so no caption can be looked up for it. The
  // message then carries the plain property name, where the header's message above has the caption
  // "Typ".
  EXPECT_THAT(S8(e.Message()), ::testing::HasSubstr("Problém nalezen na vlastnosti: ItemKind=."));
  // Removes the group and the texts below the table as well, so the expression cases start from a
  // definition without these nodes.
  delete table;

  struct TCase {
    const char16_t* Expression;
    int Code;
    const char* Message;
  };
  // The first two cases are refused for the form of the expression, the other two fail while it is
  // evaluated. Those two share one code, and the reason follows after "Popis:". All four messages
  // quote the expression as the value of the property.
  for (const TCase& c : std::initializer_list<TCase>{
           {u"1;2", kZvExportSeveralExpressions,
            "Výraz obsahuje více výrazů oddělených středníkem!\r\n\r\nProblém nalezen na vlastnosti: Výraz=1;2.\r\n\r\n"
            "Export byl přerušen."},
           {u"SUM(1)", kZvExportAggregateOutsideBand,
            "Agregační funkci je možné použít pouze na prvku podřízeném tabulce nebo opakování!\r\n\r\nProblém "
            "nalezen na vlastnosti: Výraz=SUM(1).\r\n\r\nExport byl přerušen."},
           {u"1/0", kZvExportEvaluationError,
            "Při vyhodnocení výrazu vznikla chyba! Popis: Nelze dělit nulou\r\n\r\nProblém nalezen na vlastnosti: "
            "Výraz=1/0.\r\n\r\nExport byl přerušen."},
           {u"PROTECTED()", kZvExportEvaluationError,
            "Při vyhodnocení výrazu vznikla chyba! Popis: chráněno\r\n\r\nProblém nalezen na vlastnosti: "
            "Výraz=PROTECTED().\r\n\r\nExport byl přerušen."},
       }) {
    auto* expr = Expr(def.get(), c.Expression);
    e = RunError();
    EXPECT_EQ(e.ErrorCode(), c.Code) << S8(c.Expression);
    EXPECT_EQ(S8(e.Message()), c.Message);
    // Without this, the failing expression of one case would still stand in front of the next one.
    delete expr;
  }
  // Other exceptions pass unchanged.
  Expr(def.get(), u"RAISE(7)");
  EXPECT_EQ(RaisedZvError([&] { Run(); }).ErrorCode(), 7);
}

TEST_F(ExportTest, EncodingsWriteTheDefinitionsBytes) {
  struct TCase {
    TZvExportEncodingType Encoding;
    const char* Bytes;
  };
  // The same letter, U+017D, is written in each encoding. The two UTF-16 cases differ in byte
  // order, and neither puts a byte order mark in front.
  for (const TCase& c : std::initializer_list<TCase>{{eeUTF_8, "C5 BD"},
                                                     {eeWINDOWS_1250, "8E"},
                                                     {eeISO_8859_2, "AE"},
                                                     {eeCP_852, "A6"},
                                                     {eeCP_895, "92"},
                                                     {eeUTF_16, "7D 01"},
                                                     {eeUTF_16BE, "01 7D"}}) {
    // A new definition for each case: the encoding object is made once and then kept, so a later
    // SetEncoding on a used definition would not change it.
    TTestExportDefinition d(nullptr);
    d.SetEncoding(c.Encoding);
    Text(&d, u"Ž");
    TMemoryStream m;
    d.Prepare();
    d.Export(&m, epRows);
    d.UnPrepare();
    EXPECT_EQ(Hex(std::string(m.Bytes().begin(), m.Bytes().end())), c.Bytes) << static_cast<int>(c.Encoding);
  }
}

TEST_F(ExportTest, ExpressionValues) {
  struct TCase {
    const char16_t* Expression;
    const char16_t* Mask;
    const char* Written;
  };
  // A mask formats numbers, a Boolean true is written as "Ano", and an expression of blanks writes
  // nothing instead of failing. The word "named" in the mask column is a marker for the branch
  // below, not a mask.
  for (const TCase& c : std::initializer_list<TCase>{{u"42", u"", "42"},
                                                     {u"42", u"0000", "0042"},
                                                     {u"2.5", u"", "2.5"},
                                                     {u"2.5", u"0.00", "2.50"},
                                                     {u"2.5", u"named", "2.50 Kč"},
                                                     {u"'text'", u"", "text"},
                                                     {u"1 = 1", u"", "Ano"},
                                                     {u"  ", u"", ""}}) {
    auto* e = Expr(def.get(), c.Expression);
    // The named format of the object space wins over the mask.
    if (UnicodeString(c.Mask) == u"named") {
      // The mask alone would give "2.500". The expected "2.50 Kč" can therefore come from the
      // named format alone.
      e->SetMask(u"0.000");
      e->SetNamedMask(u"Money");
    } else {
      e->SetMask(c.Mask);
    }
    EXPECT_EQ(Run(), c.Written) << S8(c.Expression);
    delete e;
  }
}

// One record holds a field of each type, and a single node is pointed at the fields in turn. Later
// steps reuse that node, so the data set, field and mask set last stay in force until changed.
TEST_F(ExportTest, DbTextValues) {
  TRxMemoryData& t = Table(u"Data", {{u"W", ftWideString},
                                     {u"B", ftBoolean},
                                     {u"D", ftDate},
                                     {u"F", ftFloat},
                                     {u"I", ftInteger},
                                     {u"S", ftString},
                                     {u"ID", ftWideString}});
  t.Append();
  t.FieldByName(u"W")->SetAsString(u"wide");
  t.FieldByName(u"B")->SetAsBoolean(false);
  // Zero stands for an empty date: the case for D expects no output even though a mask is set.
  t.FieldByName(u"D")->SetAsDateTime(0);
  t.FieldByName(u"F")->SetAsFloat(1.25);
  t.FieldByName(u"I")->SetAsInteger(7);
  t.FieldByName(u"S")->SetAsString(u"ansi");
  // Ten digits, the same text as the key under which the object is stored below; the dotted names
  // depend on this match.
  t.FieldByName(u"ID")->SetAsString(u"0000000007");
  t.Post();
  auto* db = Add<TZvExportableDbText>(def.get());
  db->SetDatasetName(u"Data");
  struct TCase {
    const char16_t* Field;
    const char16_t* Mask;
    const char* Written;
  };
  // A false Boolean is written as "Ne", a field the data set does not have as an empty string
  // without an error.
  for (const TCase& c : std::initializer_list<TCase>{{u"W", u"", "wide"},
                                                     {u"B", u"", "Ne"},
                                                     {u"D", u"dd.mm.yyyy", ""},
                                                     {u"F", u"", "1.25"},
                                                     {u"I", u"", "7"},
                                                     {u"Missing", u"", ""}}) {
    db->SetFieldName(c.Field);
    db->SetMask(c.Mask);
    EXPECT_EQ(Run(), c.Written) << S8(c.Field);
  }
  // The posted record has to be put into edit state before its date can change. Day 45356 is 5
  // March 2024, now written through the mask.
  t.Edit();
  t.FieldByName(u"D")->SetAsDateTime(45356);
  t.Post();
  db->SetFieldName(u"D");
  db->SetMask(u"dd.mm.yyyy");
  EXPECT_EQ(Run(), "05.03.2024");
  // An 8-bit string field is refused.
  db->SetFieldName(u"S");
  EXPECT_THAT(S8(RaisedMessage([&] { Run(); })), ::testing::HasSubstr("Assertion failure"));
  // No data set of the name: nothing.
  db->SetDatasetName(u"None");
  // The field name is still "S", which raised an assertion a moment ago. With no data set of that
  // name the field is never reached.
  EXPECT_EQ(Run(), "");

  // A dotted name reads the object the field names through the channel.
  const TGUID cls{0xAAAA0001, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 8}};
  auto obj = MakeObj<TTestReportObject>();
  obj->Add(u"Name", dtString, u"ACME");
  obj->Add(u"Count", dtInteger, u"", 12);
  // The last argument marks the property as protected; reading it fails at the end of this test.
  obj->Add(u"Secret", dtString, u"x", 0, true);
  space->Objects[u"0000000007"] = IRef<IZvBusinessObject>(obj);
  TStringList lines;
  // The line maps the field Data.ID to a class. With that, the value of the field can be taken as
  // the key of an object and "ID.Name" as a property of it.
  lines.Add(u"Data.ID=" + ZRLGuid::Pack(cls));
  channels->ChannelByID(channelID)->ObjectManager()->SetFieldClasses(lines);
  db->SetDatasetName(u"Data");
  // The date mask is still set from the step above and is cleared before a string property is
  // read.
  db->SetMask(u"");
  db->SetFieldName(u"ID.Name");
  EXPECT_EQ(Run(), "ACME");
  db->SetFieldName(u"ID.Count");
  // Masks apply to values read through an object too: the integer 12 becomes "012".
  db->SetMask(u"000");
  EXPECT_EQ(Run(), "012");
  db->SetFieldName(u"ID.Secret");
  ZvExprError e = RunError();
  EXPECT_EQ(e.ErrorCode(), kZvExportEvaluationError);
  // A protected property is reported like a failed expression, with the whole dotted name as the
  // value and the caption "Data" for the field name.
  EXPECT_THAT(S8(e.Message()), ::testing::HasSubstr("Popis: chráněno\r\n\r\nProblém nalezen na vlastnosti: Data=ID.Secret."));
}

TEST_F(ExportTest, PhasesAndAssertions) {
  Rows(u"Rows", {u"A"});
  auto* table = TableBand(def.get(), u"Rows");
  auto* group = Group(table, u"1", u"H", u"F");
  auto* header = dynamic_cast<TZvExportableGroupHeaderBand*>(group->GetItem(0));
  auto* text = Text(table, u"t");
  // A text belongs to the ordinary row pass, a group to the header and footer passes, a header
  // band to the header pass alone. All three sets also hold epReserved.
  EXPECT_EQ(text->GetExportPhases(), (TZvExportPhases{epRows, epReserved}));
  EXPECT_EQ(group->GetExportPhases(), (TZvExportPhases{epGroupHeader, epGroupFooter, epReserved}));
  EXPECT_EQ(header->GetExportPhases(), (TZvExportPhases{epGroupHeader, epReserved}));
  // A node outside its phases writes nothing: groups and their bands are
  // never written by the ordinary pass over their parent's children.
  TMemoryStream m;
  // Export is called on single nodes here, so Prepare and UnPrepare are called by hand around the
  // steps.
  def->Prepare();
  text->Export(&m, epGroupHeader);
  group->Export(&m, epRows);
  header->Export(&m, epGroupFooter);
  EXPECT_EQ(m.GetSize(), 0);
  // The reserved phase is refused by the content steps; so is a missing stream.
  EXPECT_THAT(S8(RaisedMessage([&] { def->Export(&m, epReserved); })), ::testing::HasSubstr("Assertion failure"));
  EXPECT_THAT(S8(RaisedMessage([&] { text->Export(&m, epReserved); })), ::testing::HasSubstr("Assertion failure"));
  EXPECT_THAT(S8(RaisedMessage([&] { def->Export(nullptr, epRows); })), ::testing::HasSubstr("Assertion failure"));
  def->UnPrepare();
  // The refused calls raised before writing anything, so the stream is still empty.
  EXPECT_EQ(m.GetSize(), 0);
}

TEST_F(ExportTest, SystemDataAndTitle) {
  // The whole part is the day, the fraction the time of day: 0.75 of 24 hours is 18:00.
  const TDateTime at = 45356.75;  // 5 March 2024, 18:00
  def->SetTime(at);
  def->SetTitle(u"Export A");
  auto* sys = Add<TZvExportableSystemData>(def.get());
  sys->SetText(u"> ");
  struct TCase {
    TZvSysDataType Type;
    UnicodeString Written;
  };
  // The expected texts are built with the same formatter, so no date layout is fixed here. The
  // date case formats the day without its fraction, which leaves out the time. The node's own text
  // "> " comes before each value.
  for (const TCase& c : {TCase{sdtTime, u"> " + CFxDateTime::FormatDateTime(u"t", at)},
                         TCase{sdtDate, u"> " + CFxDateTime::FormatDateTime(u"c", 45356)},
                         TCase{sdtDateTime, u"> " + CFxDateTime::FormatDateTime(u"c", at)},
                         TCase{sdtExportTitle, u"> Export A"}}) {
    sys->SetSysDataType(c.Type);
    EXPECT_EQ(Run(), S8(c.Written));
  }
  sys->SetSysDataType(sdtDate);
  // Checks independent of the expected texts above: a date must show no time, and the time must
  // show the hour as 18, which a twelve-hour format would not.
  EXPECT_EQ(Run().find(':'), std::string::npos);
  sys->SetSysDataType(sdtTime);
  // The time of day is taken from the value given to SetTime, not from the clock, so the hour is
  // known.
  EXPECT_NE(Run().find("18"), std::string::npos);
}

}  // namespace
