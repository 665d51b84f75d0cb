// The multi-line grid's columns: text both ways with the refusals, the
// yes/no, date, duration and lookup columns, protected data, the widths as
// text and the number-text correction.
#include "LogSupport.h"
#include "MultiGridSupport.h"
#include "iDatasetDataProtection.h"
#include "iFormatSettings.h"
#include "ZRLMessageBox.h"

namespace {

// Fixes the separators for the thread, a decimal comma and a space between thousands, so that the
// expected texts do not depend on the machine's settings. TearDown resets the thread before the
// base tears down, which also undoes what Separators set in a test.
class Columns : public MultiGridTest {
 protected:
  void SetUp() override {
    MultiGridTest::SetUp();
    TFormatSettings fs = ZRLFormatSettings::New();
    fs.DecimalSeparator = u',';
    fs.ThousandSeparator = u' ';
    ZRLFormatSettings::SetThreadSettings(fs);
  }
  void TearDown() override {
    ZRLFormatSettings::ResetThread();
    MultiGridTest::TearDown();
  }
  static void Separators(char16_t ADecimal, char16_t AThousand) {
    TFormatSettings fs = ZRLFormatSettings::New();
    fs.DecimalSeparator = ADecimal;
    fs.ThousandSeparator = AThousand;
    ZRLFormatSettings::SetThreadSettings(fs);
  }
  // Returns a copy of the boxes recorded so far. They add up until Reset is called on the dialog
  // service, so a test that counts boxes per case has to reset before each case.
  std::vector<TZvHeadlessDialogService::TBoxRecord> Boxes() { return ZvHeadlessDialogs().Boxes(); }
  // The text typed into the column on the first record, in edit state.
  void Type(TZvMultiGridCustomColumn* AColumn, const UnicodeString& AText) {
    // The column writes into the current record, so the table is put on record 1 and into edit
    // state first. Nothing is posted here; the tests read the field straight from the record being
    // edited.
    fTable->First();
    fTable->Edit();
    AColumn->SetText(AText);
  }
};

TEST_F(Columns, TheNumberTextIsCorrectedByTheUsersSeparators) {
  // A thousand separator is dropped: "1.234,5" becomes "1234,5" when the dot groups thousands. A
  // dot that is neither separator is taken for the decimal one, so "3.5" becomes "3,5". Empty text
  // and a lone minus get a zero, which makes them convertible to a number.
  struct TCase {
    char16_t Decimal, Thousand;
    const char16_t* Text;
    const char16_t* Result;
  } cases[] = {
      {u',', u'.', u"  1.234,5  ", u"1234,5"},
      {u',', u' ', u"3.5", u"3,5"},
      {u',', u' ', u"", u"0"},
      {u',', u' ', u"-", u"-0"},
      {u'.', u',', u"1,234.5", u"1234.5"},
  };
  for (const TCase& c : cases) {
    Separators(c.Decimal, c.Thousand);
    EXPECT_EQ(ZvCorrectFloatText(c.Text), c.Result) << U8(c.Text);
  }
}

TEST_F(Columns, NumbersAreStoredOrRefusedWithTheFieldsName) {
  TZvMultiGrid* g = NewGrid(3);
  auto* id = AddColumn(g, u"ID", u"ID", 60);
  auto* amount = AddColumn(g, u"Amount", u"Amount", 60, 0, 0, 1);
  // The space is the thousand separator of this fixture, so the text is corrected to "1234" before
  // it is stored.
  Type(id, u"1 234");
  EXPECT_EQ(fTable->FieldByName(u"ID")->AsInteger(), 1234);
  // The dot is not a separator here; the correction makes it "12,5", which is stored as 12.5.
  Type(amount, u"12.5");
  EXPECT_DOUBLE_EQ(fTable->FieldByName(u"Amount")->AsFloat(), 12.5);
  EXPECT_TRUE(Boxes().empty());
  // A text that is no number: the box, the silent abort, the value kept.
  EXPECT_THROW(Type(id, u"12a"), EAbort);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].Info.Caption, u"ID");
  EXPECT_EQ(Boxes()[0].Info.Text, u"Tato hodnota není povolena: 12a");
  EXPECT_EQ(Boxes()[0].Info.Type, mdError);
  EXPECT_EQ(fTable->FieldByName(u"ID")->AsInteger(), 1234);
  // A number the field cannot hold is refused the same way, in the user's
  // words; within the field's bounds it is stored.
  const struct {
    // The first two texts lie one step outside the 32-bit range and 2147483647 is its upper edge.
    // With bounds 1 to 100, 101 is refused and 100 is stored, so the upper bound itself is
    // allowed.
    const char16_t* Text;
    int64_t Min, Max;  // the field's own bounds, none when both are 0
    int64_t Stored;    // 50 (the value kept) when refused
  } numbers[] = {
      {u"2147483648", 0, 0, 50}, {u"-2147483649", 0, 0, 50}, {u"99999999999", 0, 0, 50},
      {u"2147483647", 0, 0, INT32_MAX}, {u"101", 1, 100, 50}, {u"100", 1, 100, 100},
  };
  auto* field = dynamic_cast<TIntegerField*>(fTable->FieldByName(u"ID"));
  ASSERT_TRUE(field);
  for (const auto& n : numbers) {
    SCOPED_TRACE(U8(n.Text));
    // The boxes and the bounds are set anew in each pass, since the loop reuses one field and one
    // dialog service.
    ZvHeadlessDialogs().Reset();
    field->SetMinValue(n.Min);
    field->SetMaxValue(n.Max);
    fTable->First();
    fTable->Edit();
    // 50 serves twice: as the value that must survive a refusal and as the mark of a refused case
    // in the table. It lies within 1 to 100, and an accepted case must not store 50.
    field->SetAsInteger(50);
    if (n.Stored != 50) {
      Type(id, n.Text);
      EXPECT_EQ(field->AsLargeInt(), n.Stored);
      EXPECT_TRUE(Boxes().empty());
      continue;
    }
    EXPECT_THROW(Type(id, n.Text), EAbort);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].Info.Text, u"Tato hodnota není povolena: " + UnicodeString(n.Text));
    EXPECT_EQ(field->AsInteger(), 50);
  }
}

TEST_F(Columns, OtherFieldTypesRefuseWhatTheyCannotHoldInTheUsersWords) {
  TRxMemoryData table(nullptr);
  const std::pair<const char16_t*, TFieldType> fields[] = {
      {u"D", ftDate}, {u"T", ftTime}, {u"S", ftSmallint}, {u"W", ftWord}, {u"C", ftCurrency}};
  for (const auto& f : fields) table.FieldDefs().Add(f.first, f.second);
  table.Open();
  // The values are 1 January 2024, noon, 5, 7 and 1.5; a refused case has to leave its field at
  // the one given here.
  table.AppendRecord({Variant(TDateTime(45292)), Variant(TDateTime(0.5)), Variant(5), Variant(7), Variant(1.5)});
  TDataSource source(nullptr);
  source.SetDataSet(&table);
  TZvMultiGrid* g = NewGrid(-1);
  g->SetDataSource(&source);
  // The number cases sit on the edges of their types: 32768 is one above a smallint, -1 and 65536
  // lie on either side of a word, and 1e999 is more than a double can hold. An empty text is no
  // error: it leaves the smallint field empty.
  const struct {
    const char16_t* Field;
    const char16_t* Text;
    const char16_t* Stored;  // nullptr: refused, the value kept
  } cases[] = {
      {u"D", u"abc", nullptr},    {u"D", u"31.2.2024", nullptr}, {u"D", u"5.3.2024", u"5.3.2024"},
      {u"T", u"99:99", nullptr},  {u"T", u"8:30", u"8:30:00"},
      {u"S", u"32768", nullptr},  {u"S", u"x1", nullptr},        {u"S", u"-32768", u"-32768"},
      {u"W", u"-1", nullptr},     {u"W", u"65536", nullptr},     {u"W", u"65535", u"65535"},
      {u"C", u"abc", nullptr},    {u"C", u"1e999", nullptr},     {u"C", u"12,5", u"12,5"},
      {u"S", u"", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(U8(UnicodeString(c.Field) + u" " + c.Text));
    ZvHeadlessDialogs().Reset();
    // A column is made for one case and removed at the end of the pass, so the next one can take
    // the same place in the layout. RemoveColumn does not free it, hence the delete.
    auto* col = AddColumn(g, c.Field, c.Field, 60);
    table.Edit();
    const UnicodeString before = table.FieldByName(c.Field)->AsString();
    if (c.Stored) {
      col->SetText(c.Text);
      EXPECT_EQ(table.FieldByName(c.Field)->AsString(), c.Stored);
      EXPECT_TRUE(Boxes().empty());
    } else {
      EXPECT_THROW(col->SetText(c.Text), EAbort);
      ASSERT_EQ(Boxes().size(), 1u);
      EXPECT_EQ(Boxes()[0].Info.Caption, c.Field);
      EXPECT_EQ(Boxes()[0].Info.Text, u"Tato hodnota není povolena: " + UnicodeString(c.Text));
      EXPECT_EQ(table.FieldByName(c.Field)->AsString(), before);
    }
    // The edit is thrown away, so the next case starts from the appended record and not from the
    // value just stored.
    table.Cancel();
    g->RemoveColumn(col);
    delete col;
  }
  // The bounds a float field is given are kept in the same words.
  auto* amount = dynamic_cast<TFloatField*>(table.FieldByName(u"C"));
  ASSERT_TRUE(amount);
  amount->SetMinValue(0);
  amount->SetMaxValue(100);
  ZvHeadlessDialogs().Reset();
  auto* col = AddColumn(g, u"C", u"C", 60);
  table.Edit();
  // 100,5 is a proper number but exceeds the maximum of 100, so the refusal comes from the field's
  // bound and not from the conversion.
  EXPECT_THROW(col->SetText(u"100,5"), EAbort);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].Info.Text, u"Tato hodnota není povolena: 100,5");
  table.Cancel();
  // The table and the source are locals and end with this function; the grid is deleted first so
  // that it does not outlive them.
  delete g;
}

TEST_F(Columns, TheYesNoColumn) {
  TZvMultiGrid* g = NewGrid(3);
  auto* flag = AddColumn<TZvMultiGridBooleanColumn>(g, u"Flag", u"Flag", 50);
  fTable->First();
  EXPECT_EQ(flag->GetText(), u"Ano");
  fTable->Next();
  EXPECT_EQ(flag->GetText(), u"Ne");
  Type(flag, u"ne");
  EXPECT_FALSE(fTable->FieldByName(u"Flag")->AsBoolean());
  Type(flag, u"ano");
  EXPECT_TRUE(fTable->FieldByName(u"Flag")->AsBoolean());
  // A text that is neither yes nor no is ignored: no exception leaves Type, and the true stored by
  // "ano" stays.
  Type(flag, u"x");
  EXPECT_TRUE(fTable->FieldByName(u"Flag")->AsBoolean());
}

TEST_F(Columns, TheDateColumn) {
  TZvMultiGrid* g = NewGrid(3);
  auto* day = AddColumn<TZvMultiGridDateColumn>(g, u"Day", u"Day", 80);
  fTable->First();
  EXPECT_EQ(day->GetText(), u"02.01.2024");
  day->SetShowTime(true);
  EXPECT_EQ(day->GetText(), u"02.01.2024 00:00");
  day->SetShowTime(false);
  fTable->Edit();
  fTable->FieldByName(u"Day")->Clear();
  // An empty date shows the blanks and dots of the date pattern and not an empty string.
  EXPECT_EQ(day->GetText(), u"  .  .    ");
  Type(day, u"15.03.2024");
  EXPECT_EQ(day->GetText(), u"15.03.2024");
  // All zeros is the typed form of "no date": the field reads as 0 and the column shows the blank
  // pattern again, without a box. That sets it apart from 31.02.2024 below, which is refused.
  Type(day, u"00.00.0000");
  EXPECT_EQ(fTable->FieldByName(u"Day")->AsDateTime(), 0);
  EXPECT_EQ(day->GetText(), u"  .  .    ");
  EXPECT_TRUE(Boxes().empty());
  // A date that does not exist is refused, the field keeps its value.
  Type(day, u"15.03.2024");
  EXPECT_THROW(Type(day, u"31.02.2024"), EAbort);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].Info.Text, u"Chybně zadané datum.");
  EXPECT_EQ(Boxes()[0].Info.Caption, u"Day");
  EXPECT_EQ(day->GetText(), u"15.03.2024");
  EXPECT_FALSE(day->PopupVisible());
}

TEST_F(Columns, TheDurationColumn) {
  TZvMultiGrid* g = NewGrid(3);
  auto* secs = AddColumn<TZvMultiGridNumericTimeColumn>(g, u"Secs", u"Secs", 80);
  EXPECT_EQ(secs->GetEditMask(), u"99\\:99\\:99\\,99;1;0");
  fTable->First();
  fTable->Edit();
  // 3723.5 seconds are 1 * 3600 + 2 * 60 + 3.5, shown as 01:02:03 with 50 hundredths.
  fTable->FieldByName(u"Secs")->SetAsFloat(3723.5);
  EXPECT_EQ(secs->GetText(), u"01:02:03,50");
  fTable->FieldByName(u"Secs")->SetAsFloat(0);
  EXPECT_EQ(secs->GetText(), u"00:00:00,00");
  // The mask decides the shown text too: without the part after the comma the hundredths are left
  // out.
  secs->SetEditMask(u"99\\:99\\:99;1;0");
  EXPECT_EQ(secs->GetText(), u"00:00:00");
  secs->SetEditMask(u"");
  Type(secs, u"01:02:03,50");
  EXPECT_DOUBLE_EQ(fTable->FieldByName(u"Secs")->AsFloat(), 3723.5);
  // The blank in the first place counts as a missing digit, so " 1" is one hour and the sum is
  // 3723.
  Type(secs, u" 1:02:03,00");
  EXPECT_DOUBLE_EQ(fTable->FieldByName(u"Secs")->AsFloat(), 3723);
  // Sixty minutes are refused (storing 0 would lose the value).
  EXPECT_THROW(Type(secs, u"01:60:00,00"), EAbort);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].Info.Text, u"Tato hodnota není povolena: 01:60:00,00");
  EXPECT_DOUBLE_EQ(fTable->FieldByName(u"Secs")->AsFloat(), 3723);
}

TEST_F(Columns, TheLookupColumn) {
  TZvMultiGrid* g = NewGrid(3);
  auto* kind = AddColumn<TZvMultiGridLookupColumn>(g, u"Kind", u"Kind", 80);
  TStringList values;
  values.Add(u"nula=0");
  values.Add(u"jedna=1");
  values.Add(u"dva=2");
  kind->SetValues(&values);
  fTable->First();
  EXPECT_EQ(kind->GetText(), u"jedna");
  EXPECT_EQ(kind->PickList()->Count(), 3);
  EXPECT_EQ(kind->DropDownRows(), 3u);
  fTable->Edit();
  fTable->FieldByName(u"Kind")->Clear();
  // An empty integer on a real record shows the line of "0".
  EXPECT_EQ(kind->GetText(), u"nula");
  // No line of the list has the value 7, so the column shows nothing, while the field keeps its 7.
  fTable->FieldByName(u"Kind")->SetAsInteger(7);
  EXPECT_EQ(kind->GetText(), u"");
  kind->SetText(u"dva");
  EXPECT_EQ(fTable->FieldByName(u"Kind")->AsInteger(), 2);
  // Completion ignores case and replaces the typed part by the whole line: "JE" matches "jedna".
  UnicodeString typed = u"JE";
  EXPECT_TRUE(kind->CompleteText(typed));
  EXPECT_EQ(typed, u"jedna");
}

// A table that hides the Name field from the user.
class TProtectedTable : public TMultiGridTable, public virtual IZvDatasetDataProtection {
 public:
  using TMultiGridTable::TMultiGridTable;
  // The protection interface is looked up first; a request it does not answer goes on to the base
  // table, so the other interfaces stay reachable. Without this override a query for the
  // protection would end at the base class.
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    HRESULT r = ZvQueryOwnInterfaces<IZvDatasetDataProtection>(this, iid, obj);
    return r == S_OK ? r : TMultiGridTable::QueryInterface(iid, obj);
  }
  // Both questions, by name and by field, have to follow the same rule, or the answer would depend
  // on which one the caller asks.
  bool Accessible(const UnicodeString& AFieldName, const UnicodeString&) override { return AFieldName != u"Name"; }
  bool AccessibleByField(TField* AField) override { return AField->FieldName() != u"Name"; }
};

TEST_F(Columns, ProtectedDataShowsStarsAndIsNeverWritten) {
  TZvMultiGrid* g = NewGrid(-1);
  // The protected table takes the place of the fixture's own, because Type works on fTable. The
  // source is made anew and connected before the grid gets it.
  fTable = std::make_unique<TProtectedTable>(3);
  fSource = std::make_unique<TDataSource>(nullptr);
  fSource->SetDataSet(fTable.get());
  g->SetDataSource(fSource.get());
  auto* name = AddColumn(g, u"Name", u"Name", 80);
  auto* id = AddColumn(g, u"ID", u"ID", 80, 0, 0, 1);
  fTable->First();
  EXPECT_EQ(name->GetText(), u"*****");
  EXPECT_EQ(id->GetText(), u"1");
  // The write is dropped quietly: Type throws nothing, and the field keeps its text.
  Type(name, u"jiné");
  EXPECT_EQ(fTable->FieldByName(u"Name")->AsString(), u"Položka 1");
}

TEST_F(Columns, TheWidthsAsText) {
  TZvMultiGrid* g = NewGrid(3);
  auto* a = AddColumn(g, u"A", u"ID", 100);
  auto* b = AddColumn(g, u"B", u"Name", 50, 0, 0, 1);
  b->SetElastic(true);
  auto* c = AddColumn(g, u"C", u"Amount", 80, 0, 0, 2);
  c->SetVisible(false);
  EXPECT_EQ(c->Width(), 0);
  // The elastic column B is left out of the text. The hidden column C reports width 0 but is
  // written with 80, the width it returns to when shown.
  EXPECT_EQ(ZvGetMultiGridProperties(g), u"A=100;C=80;");
  // The names are matched without regard to case, "a" for column A, and an entry without a column,
  // "x", is passed over.
  ZvSetMultiGridProperties(g, u"a=120;x=5;");
  EXPECT_EQ(a->Width(), 120);
  // Shown again, the hidden column has its width back.
  c->SetVisible(true);
  EXPECT_EQ(c->Width(), 80);
}

// A stored width out of range is skipped with one line in the log; the
// rest of the line still applies.
TEST_F(Columns, StoredWidthsAreTakenWithinTheirRange) {
  // 10000 is the largest width taken and 10001 is refused; 0 is accepted and a negative width is
  // not. Blanks around a number are ignored. B is applied in each case, which shows that a bad
  // entry for A does not end the reading.
  struct TCase {
    const char16_t* Text;
    int A, B;  // the widths afterwards (before: 100 and 50)
    bool Logged;
  };
  const TCase cases[] = {
      {u"A=2000000000;B=70;", 100, 70, true}, {u"A=-500;B=70;", 100, 70, true},
      {u"A=many;B=70;", 100, 70, true},       {u"A=;B=70;", 100, 70, true},
      {u"A=10001;B=70;", 100, 70, true},      {u"A=10000;B=0;", 10000, 0, false},
      {u"A= 120 ;B=70;", 120, 70, false},
  };
  TZvMultiGrid* g = NewGrid(3);
  auto* a = AddColumn(g, u"A", u"ID", 100);
  auto* b = AddColumn(g, u"B", u"Name", 50, 0, 0, 1);
  for (const TCase& c : cases) {
    // Both widths are put back first, so a skipped value can be told from one left by the case
    // before. The log is caught anew per pass for the same reason.
    a->SetWidth(100);
    b->SetWidth(50);
    TLogToMemory log(ZvSysLog());
    ZvSetMultiGridProperties(g, c.Text);
    EXPECT_EQ(a->Width(), c.A) << S8(c.Text);
    EXPECT_EQ(b->Width(), c.B) << S8(c.Text);
    EXPECT_EQ(log.Text().find("Šířky sloupců: uložená hodnota A=") != std::string::npos, c.Logged)
        << S8(c.Text) << log.Text();
  }
}

TEST_F(Columns, ElasticSwitchesAutoSizeOffAndHeightFollowsTheRowHeight) {
  TZvMultiGrid* g = NewGrid(3);
  auto* a = AddColumn(g, u"A", u"Name", 100);
  a->SetAutoSize(true);
  EXPECT_TRUE(a->AutoSize());
  // Elastic wins over auto size: setting it clears the flag, and a later attempt to set the flag
  // again has no effect.
  a->SetElastic(true);
  EXPECT_FALSE(a->AutoSize());
  a->SetAutoSize(true);
  EXPECT_FALSE(a->AutoSize());
  EXPECT_EQ(a->StoredHeight(), 19);
  EXPECT_EQ(a->Height(), 22);
  // The height in effect is not allowed below one line of text, so 5 is raised to
  // DefaultTextHeight. The stored value stays 5, so reading Height does not tell what was set.
  a->SetHeight(5);
  EXPECT_EQ(a->Height(), g->DefaultTextHeight());
  EXPECT_EQ(a->StoredHeight(), 5);
  // The first call proves that the right type is thrown; the second, in the try block, is there to
  // read the message.
  EXPECT_THROW(g->GetColumnReadOnly(nullptr), EMultiGridNilColumn);
  try {
    g->GetColumnReadOnly(nullptr);
  } catch (const EMultiGridNilColumn& e) {
    EXPECT_EQ(e.Message(), u"Column must not be nil!");
  }
}

}  // namespace
