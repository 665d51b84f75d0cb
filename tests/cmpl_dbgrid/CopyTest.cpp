// The grid text and the copies: cell texts per field kind, line ends and
// trailing cells, the heading's special columns, the identificator list,
// the copy walk's question, position, marks and restoring on a failure,
// and the copy of one cell.
#include "CopyFixture.h"
#include "uZvAutomation.h"
#include "uZvLabel.h"
#include "uZvPanel.h"

namespace {

TEST_F(ZvDBGridCopyTest, CellTextsFollowTheFieldKind) {
  TZvDBGrid* g = KindsGrid();
  fKinds->Row(u"a\"b", u"x\"y", 0.0, 0.0, 1234.5, Variant::Null());
  fKinds->Row(u"", u"", 45000.5, 45000, -0.5, 7);
  fKinds->First();
  const UnicodeString day0 = fKinds->FieldByName(u"Day")->Text();
  ASSERT_FALSE(day0.empty());
  struct {
    const char16_t* Field;
    UnicodeString First, Second;
  } cases[] = {
      {u"Name", u"\"a\"\"b\"\t", u"\"\"\t"},
      {u"Memo", u"\"x\"\"y\"\t", u"\"\"\t"},
      {u"Stamp", u"\t", u""},
      {u"Day", u"\"" + day0 + u"\"\t", u""},
      {u"Amount", u"1234,50\t", u"-0,50\t"},
      {u"Count", u"\t", u"7\t"},
      {u"Secret", u"\"*****\"\t", u"\"*****\"\t"},
  };
  for (auto& c : cases)
    EXPECT_EQ(StringToUTF8(g->GetFieldCopyText(fKinds->FieldByName(c.Field), fKinds.get())), StringToUTF8(c.First))
        << StringToUTF8(c.Field);
  fKinds->Next();
  for (auto& c : cases) {
    if (c.Second.empty()) continue;
    EXPECT_EQ(StringToUTF8(g->GetFieldCopyText(fKinds->FieldByName(c.Field), fKinds.get())), StringToUTF8(c.Second))
        << StringToUTF8(c.Field);
  }
  // The same cells in a row line, in column order.
  TStringList ids;
  EXPECT_EQ(StringToUTF8(g->BuildHeadingLine(&ids, fKinds.get())), "Name\tMemo\tStamp\tDay\tAmount\tCount\tSecret");
  fKinds->First();
  int row = 5;
  EXPECT_EQ(StringToUTF8(g->BuildRowLine(&ids, fKinds.get(), nullptr, row)),
            StringToUTF8(u"\"a\"\"b\"\t\"x\"\"y\"\t\t\"" + day0 + u"\"\t1234,50\t\t\"*****\""));
  EXPECT_EQ(row, 6);
}

// What another program reads of a number: every digit of a 64-bit
// integer (an identifier past 2^53 included); every other number as
// before, a float without a format in its general form (the spreadsheets
// read "1,5E-7" as the number).
TEST_F(ZvDBGridCopyTest, NumbersKeepAllTheirDigits) {
  struct {
    TFieldType Type;
    const char16_t* Format;
    int64_t Whole;
    double Value;
    const char* Text;
  } cases[] = {
      {ftLargeint, u"", 9007199254740993, 0, "9007199254740993"},
      {ftLargeint, u"", 1234567890123456789, 0, "1234567890123456789"},
      {ftLargeint, u"", INT64_MIN, 0, "-9223372036854775808"},
      {ftLargeint, u"", -123456789012345, 0, "-123456789012345"},
      {ftLargeint, u"#,##0", 1234567890123456789, 0, "1234567890123456789"},
      {ftLargeint, u"0.00", 1000000000000000001, 0, "1000000000000000001,00"},
      {ftLargeint, u"0;(0)", -1234567890123456789, 0, "(1234567890123456789)"},
      {ftLargeint, u"#,##0", 1234567, 0, "1234567"},
      {ftFloat, u"", 0, 1.5e-7, "1,5E-7"},
      {ftFloat, u"", 0, -2.5e-5, "-2,5E-5"},
      {ftFloat, u"", 0, 1e20, "1E20"},
      {ftFloat, u"", 0, 1234.5, "1234,5"},
      {ftFloat, u"0.00E+00", 0, 1.5e-7, "1,50E-07"},
      {ftFloat, u"0.00%", 0, 12.5, "12,50%"},
      {ftCurrency, u"", 0, -0.5, "-0,5"},
      {ftBCD, u"#,##0.00;-#,##0.00", 0, -1234567.891, "-1234567,89"},
      {ftBCD, u"#,##0.00", 0, 1234567890123.45, "1234567890123,45"},
  };
  std::vector<std::unique_ptr<TRxMemoryData>> tables;
  for (auto& c : cases) {
    const std::string what = StringToUTF8(c.Format) + " " + c.Text;
    tables.push_back(std::make_unique<TRxMemoryData>(nullptr));
    TRxMemoryData* t = tables.back().get();
    t->FieldDefs().Add(u"N", c.Type);
    t->Open();
    auto* n = static_cast<TNumericField*>(t->FieldByName(u"N"));
    n->SetDisplayFormat(c.Format);
    t->Append();
    if (c.Type == ftLargeint) {
      n->SetAsLargeInt(c.Whole);
    } else {
      n->SetAsFloat(c.Value);
    }
    t->Post();
    TCopyGrid* g = GridOver(t);
    g->SaveDataToClipboard2(false, 0);
    EXPECT_EQ(Clip(), std::string("N\r\n") + c.Text + "\r\n") << what;
    g->SetSelectedIndex(0);
    g->CopyCellContentToClipboard();
    EXPECT_EQ(Clip(), c.Text) << what;
  }
  fForm.reset();
  fSources.clear();
}

TEST_F(ZvDBGridCopyTest, LinesEndWithCrLfAndLoseTheirTrailingEmptyCells) {
  TZvDBGrid* g = KindsGrid();
  fKinds->Row(u"one", u"", 0, 1, 1, Variant::Null());
  fKinds->Row(u"two", u"", 1, 1, 2, 3);
  UseColumns(g, {u"Name", u"Count", u"Stamp"});
  g->ZvColumns()->Items(2)->Title()->SetCaption(u"");
  fKinds->First();
  g->SaveDataToClipboard2(false, 0);
  // The heading's empty last caption and the row's empty last cells go.
  EXPECT_EQ(Lines(Clip()), (std::vector<std::string>{"Name\tCount", "\"one\""}));
  // An empty data set: the heading and CR LF only.
  auto empty = std::make_unique<TKindsTable>();
  TZvDBGrid* e = GridOver(empty.get());
  UseColumns(e, {u"Name", u"Count"});
  e->SaveDataToClipboard2(false, 0);
  EXPECT_EQ(Clip(), "Name\tCount\r\n");
  fForm.reset();
  fSources.clear();
}

TEST_F(ZvDBGridCopyTest, TheImageColumnIsNeverCopiedAndATwoFieldColumnGivesTwoCells) {
  TCopyGrid* g = KindsGrid();
  fKinds->Row(u"n", u"m", 1, 1, 10, 4);
  fKinds->FieldByName(u"Count")->SetDisplayLabel(u"Počet");
  UseColumns(g, {u"Memo", u"$Name$Count", u"Amount"});
  g->ZvColumns()->Items(1)->Title()->SetCaption(u"Jméno");
  g->ImageColumn = true;
  TStringList ids;
  EXPECT_EQ(StringToUTF8(g->BuildHeadingLine(&ids, fKinds.get())), "Jméno\tPočet\tAmount");
  EXPECT_EQ(StringToUTF8(ids.Text()), "Name\r\nCount\r\nAmount\r\n");
  g->SaveDataToClipboard2(false, 0);
  EXPECT_EQ(Lines(Clip()), (std::vector<std::string>{"Jméno\tPočet\tAmount", "\"n\"\t4\t10,00"}));
  g->ImageColumn = false;
  ids.Clear();
  EXPECT_EQ(StringToUTF8(g->BuildHeadingLine(&ids, fKinds.get())), "Memo\tJméno\tPočet\tAmount");
  // A first field the data set does not have (a layout of another data
  // set): its cell stays empty, and the cells after it stay under their
  // captions.
  g->ZvColumns()->Items(1)->SetFieldName(u"$Zruseno$Count");
  g->SaveDataToClipboard2(false, 0);
  EXPECT_EQ(Lines(Clip()), (std::vector<std::string>{"Memo\tJméno\tPočet\tAmount", "\"m\"\t\t4\t10,00"}));
}

TEST_F(ZvDBGridCopyTest, StringsGiveTheTextOrOnlyTheIdentificators) {
  TZvDBGrid* g = ItemsGrid(4);
  fOwnData->First();
  fOwnData->MoveBy(2);
  TStringList out;
  out.Add(u"old");
  g->SaveDataToStrings(false, 1, false, true, 0, &out);
  ASSERT_EQ(out.Count(), 1);
  EXPECT_EQ(StringToUTF8(out.Strings(0)), "ID\tName\r\n\"ROW0000003\"\t\"Položka 3\"\r\n");
  g->SaveDataToStrings(false, 0, false, true, 0, &out);
  EXPECT_EQ(StringToUTF8(out.Strings(0)), "\"ROW0000003\"\t\"Položka 3\"\r\n") << "no heading line";
  // Heading 2: the identificators, one per item; no row is read and no
  // wait window shows.
  Board->Calls.clear();
  int reads = 0;
  fOwnData->FieldByName(u"ID")->OnGetText = [&](TField*, UnicodeString& T, bool) {
    ++reads;
    T = u"x";
  };
  g->SaveDataToStrings(false, 2, false, true, 0, &out);
  EXPECT_EQ(StringToUTF8(out.Text()), "ID\r\nName\r\n");
  EXPECT_EQ(reads, 0);
  ZvWaitWinUpdate();
  EXPECT_TRUE(Board->Calls.empty());
  fOwnData->FieldByName(u"ID")->OnGetText = nullptr;
  // Over a data set of no framework kind the list is only cleared.
  TZvDBGrid* t = NewGrid(3);
  t->SaveDataToStrings(false, 1, false, true, 0, &out);
  EXPECT_EQ(out.Count(), 0);
}

TEST_F(ZvDBGridCopyTest, WithoutMarksTheCurrentRowIsCopiedAndNothingIsAsked) {
  TZvDBGrid* g = NewGrid(5);
  fTable->RecNoTo(3);
  g->SaveDataToClipboard2(true, 0);
  EXPECT_EQ(Lines(Clip()), (std::vector<std::string>{"ID\tName\tAmount", "3\t\"row 3\"\t300"}));
  EXPECT_TRUE(ZvHeadlessDialogs().Boxes().empty());
  // The framework data set by identifiers likewise.
  TZvDBGrid* d = ItemsGrid(3);
  fOwnData->First();
  fOwnData->Next();
  d->SaveDataToClipboard(true, 0);
  EXPECT_EQ(Lines(Clip()), (std::vector<std::string>{"ID\tName", "\"ROW0000002\"\t\"Položka 2\""}));
  EXPECT_TRUE(ZvHeadlessDialogs().Boxes().empty());
  EXPECT_EQ(d->SelectedRows()->Count(), 0) << "the current row is not marked afterwards";
}

TEST_F(ZvDBGridCopyTest, TheQuestionComesAboveTheLimitAndNoChangesNothing) {
  TZvDBGrid* g = NewGrid(7);
  Mark(fTable.get(), {6, 1, 3, 5, 2}, g);
  fTable->RecNoTo(4);
  g->SaveDataToClipboard2(true, 5);
  EXPECT_TRUE(ZvHeadlessDialogs().Boxes().empty()) << "as many marks as the limit";
  EXPECT_EQ(Lines(Clip()).size(), 6u);
  EXPECT_EQ(Lines(Clip())[1], "1\t\"row 1\"\t100") << "data order";
  Clipboard()->SetAsText(u"before");
  ZvHeadlessDialogs().PushAnswer(mrNo);
  g->SaveDataToClipboard2(true, 4);
  const auto boxes = ZvHeadlessDialogs().Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(StringToUTF8(boxes[0].Info.Caption), "Kopírování");
  EXPECT_EQ(StringToUTF8(boxes[0].Info.Text),
            "Je označeno 5 záznamů. Operace kopírování může trvat i delší dobu.\r\nOpravdu si přejete pokračovat?");
  EXPECT_EQ(static_cast<int>(boxes[0].Info.Type), 2);
  EXPECT_EQ(static_cast<int>(boxes[0].Info.Buttons), 3);
  EXPECT_EQ(Clip(), "before");
  EXPECT_EQ(g->SelectedRows()->Count(), 5);
  EXPECT_EQ(fTable->RecNo(), 4);
  // Without AWithQuestion there is no question at all.
  g->SaveDataToClipboard2(false, 0);
  EXPECT_EQ(ZvHeadlessDialogs().Boxes().size(), 1u);
}

TEST_F(ZvDBGridCopyTest, AfterACopyPositionLeftColumnAndMarksAreAsBefore) {
  TZvDBGrid* g = NarrowTableGrid(6);
  Mark(fTable.get(), {2, 4, 5}, g);
  fTable->RecNoTo(3);
  g->SetLeftCol(2);
  ASSERT_EQ(g->LeftCol(), 2);
  const int marksBefore = g->SelectedRows()->Count();
  // A mark whose row is gone: skipped and not marked again.
  fTable->Gone.insert(fTable->Mark(4));
  for (bool sequenced : {true, false}) {
    if (sequenced) {
      g->SaveDataToClipboard2Sequenced(false, 0);
    } else {
      g->SaveDataToClipboard2NotSequenced(false, 0);
    }
    EXPECT_EQ(Lines(Clip()), (std::vector<std::string>{"ID\tName\tAmount", "2\t\"row 2\"\t200", "5\t\"row 5\"\t500"}));
    EXPECT_EQ(fTable->RecNo(), 3);
    EXPECT_EQ(g->LeftCol(), 2);
    EXPECT_EQ(g->DataSource(), fSources.back().get());
    EXPECT_EQ(g->UpdateLock(), 0);
    EXPECT_TRUE(g->SelectedRows()->Contains(fTable->Mark(2)));
    EXPECT_TRUE(g->SelectedRows()->Contains(fTable->Mark(5)));
    EXPECT_FALSE(g->SelectedRows()->Contains(fTable->Mark(4)));
  }
  EXPECT_EQ(marksBefore, 3);
  EXPECT_EQ(g->SelectedRows()->Count(), 2);
}

TEST_F(ZvDBGridCopyTest, MarksComeBackByIdentifiersAndSelectRowsAgainMarksTheCurrentRow) {
  TZvDBGrid* g = ItemsGrid(5);
  Mark(fOwnData.get(), {4, 2}, g);
  fOwnData->First();
  g->SaveDataToClipboard(false, 0);
  EXPECT_EQ(Lines(Clip()), (std::vector<std::string>{"ID\tName", "\"ROW0000002\"\t\"Položka 2\"", "\"ROW0000004\"\t\"Položka 4\""}));
  EXPECT_EQ(g->SelectedRows()->Count(), 2);
  EXPECT_TRUE(g->SelectedRows()->Contains(fOwnData->Mark(4)));
  EXPECT_EQ(fOwnData->RecNo(), 1);
  // No marks, ASelectRowsAgain: the current row ends up marked.
  g->UnselectAll();
  fOwnData->MoveBy(2);
  TStringList out;
  g->SaveDataToStrings(false, 1, true, false, 0, &out);
  EXPECT_EQ(g->SelectedRows()->Count(), 1);
  EXPECT_TRUE(g->SelectedRows()->Contains(fOwnData->Mark(3)));
  // Without it, marks of the copy come back only when there were some.
  g->UnselectAll();
  g->SaveDataToStrings(false, 1, false, false, 0, &out);
  EXPECT_EQ(g->SelectedRows()->Count(), 0);
}

// The walk detaches the grid, which clears its marks, and marks the rows
// again afterwards: the info panel under the grid counts them again too.
TEST_F(ZvDBGridCopyTest, TheInfoPanelShowsTheMarksThatComeBackAfterACopy) {
  struct {
    const char* What;
    bool ByIDs;
    std::function<void(TZvDBGrid*)> Copy;
  } cases[] = {
      {"by bookmarks", false, [](TZvDBGrid* g) { g->SaveDataToClipboard2(false, 0); }},
      {"by identifiers", true, [](TZvDBGrid* g) { g->SaveDataToClipboard(false, 0); }},
      {"to strings", true,
       [](TZvDBGrid* g) {
         TStringList out;
         g->SaveDataToStrings(false, 1, true, false, 0, &out);
       }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.What);
    TZvDBGrid* g = c.ByIDs ? static_cast<TZvDBGrid*>(ItemsGrid(6)) : NarrowTableGrid(6);
    auto* panel = new TZvInfoGridPanel(fForm.get());
    panel->SetParent(fForm.get());
    g->SetInfoGridPanel(panel);
    g->SetFocus();
    ZvSimulateKey(VK_DOWN, ssShift);
    ZvSimulateKey(VK_DOWN, ssShift);
    ZvPump();
    ASSERT_EQ(StringToUTF8(panel->SelectedLabel()->Caption()), "3 ");
    c.Copy(g);
    ZvPump();
    EXPECT_EQ(g->SelectedRows()->Count(), 3);
    EXPECT_EQ(panel->SelectedCount(), 3);
    EXPECT_TRUE(panel->SelectedPanel()->Visible());
    EXPECT_EQ(StringToUTF8(panel->SelectedLabel()->Caption()), "3 ");
    delete panel;
    delete g;
  }
}

TEST_F(ZvDBGridCopyTest, AFailureInTheWalkReachesTheCallerAfterEverythingIsRestored) {
  TZvDBGrid* g = NarrowTableGrid(6);
  Mark(fTable.get(), {1, 3, 5}, g);
  fTable->RecNoTo(2);
  g->SetLeftCol(2);
  Clipboard()->SetAsText(u"before");
  fTable->FieldByName(u"Name")->OnGetText = [&](TField*, UnicodeString& T, bool) {
    if (fTable->FieldByName(u"ID")->AsInteger() == 3) throw Exception(u"broken field");
    T = u"ok";
  };
  Board->Calls.clear();
  EXPECT_THROW(g->SaveDataToClipboard2(false, 0), Exception);
  EXPECT_EQ(Clip(), "before");
  EXPECT_EQ(g->DataSource(), fSources.back().get());
  EXPECT_EQ(g->SelectedRows()->Count(), 3);
  EXPECT_EQ(fTable->RecNo(), 2);
  EXPECT_EQ(g->LeftCol(), 2);
  EXPECT_EQ(g->UpdateLock(), 0);
  EXPECT_TRUE(WaitStopped());
  ZvWaitWinUpdate();
  ASSERT_FALSE(Board->Calls.empty());
  EXPECT_EQ(Board->Calls.front().rfind("show Doplňuji data do clipboardu", 0), 0u) << Board->Calls.front();
  fTable->FieldByName(u"Name")->OnGetText = nullptr;
}

TEST_F(ZvDBGridCopyTest, OneCellIsCopiedBareFromThePressedOrTheSelectedColumn) {
  TCopyGrid* g = KindsGrid();
  fKinds->Row(u"a\"b", u"m", 1, 1, 1234.5, 3);
  UseColumns(g, {u"Name", u"Amount", u"Secret", u"Count"});
  g->SetSelectedIndex(0);
  g->CopyCellContentToClipboard();
  EXPECT_EQ(Clip(), "a\"b");
  g->PressTitle(1);
  g->CopyCellContentToClipboard();
  EXPECT_EQ(Clip(), "1234,50") << "the pressed column first; no grouping";
  g->PressTitle(2);
  g->CopyCellContentToClipboard();
  EXPECT_EQ(Clip(), "*****");
  // A column without identificator keeps the clipboard.
  g->ZvColumns()->Items(3)->SetFieldName(u"");
  g->PressTitle(3);
  g->CopyCellContentToClipboard();
  EXPECT_EQ(Clip(), "*****");
}

}  // namespace

namespace {

// The framework's memory data set: copied by bookmarks; the copies by
// identifier leave it alone.
TEST_F(ZvDBGridCopyTest, AMemoryDataSetIsCopiedByBookmarksOnly) {
  auto memory = std::make_unique<TZvMemoryDataset>(nullptr);
  memory->FieldDefs().Add(u"ID", ftInteger);
  memory->FieldDefs().Add(u"Name", ftWideString, 20);
  memory->Open();
  for (int i = 1; i <= 4; ++i) memory->AppendRecord({Variant(i), Variant(u"Položka " + IntToStr(i))});
  TZvDBGrid* g = GridOver(memory.get());
  Mark(memory.get(), {4, 2}, g);
  memory->First();
  Clipboard()->SetAsText(u"before");
  g->SaveDataToClipboard(false, 0);
  EXPECT_EQ(Clip(), "before");
  g->SaveDataToClipboard2(false, 0);
  EXPECT_EQ(Lines(Clip()), (std::vector<std::string>{"ID\tName", "2\t\"Položka 2\"", "4\t\"Položka 4\""}));
  EXPECT_EQ(g->SelectedRows()->Count(), 2);
  EXPECT_EQ(memory->RecNo(), 1);
  fForm.reset();
  fSources.clear();
}

}  // namespace

#include "ExtenderFixture.h"

namespace {

// A computed column: its display value unquoted, computed with its mask
// ungrouped, the mask back afterwards; in the export a number, a date or
// text by its expression and mask.
TEST_F(ZvExtenderTest, AComputedColumnIsCopiedWithoutGroupingAndKeepsItsMask) {
  TZvMemoryDataset* m = NewMemory({{u"Qty", ftInteger}, {u"Price", ftFloat}});
  m->Open();
  m->AppendRecord({Variant(1000), Variant(1.2345)});
  Attach(m);
  Grid->ZvColumns()->Add()->SetFieldName(u"Qty");
  TZvColExtender* total = NewColumn(udtExpression, uddtDefault, u"Qty * Price");
  total->SetDisplayMask(u"#,##0.00");
  total->SetColumnID(u"TOTAL");
  Grid->ZvColumns()->Items(1)->Title()->SetCaption(u"Celkem");
  ZvPump();
  m->First();
  EXPECT_NE(StringToUTF8(total->GetDisplayValueAsString(m)), "1234,50") << "grouped as the grid shows it";
  TStringList ids;
  EXPECT_EQ(StringToUTF8(Grid->BuildHeadingLine(&ids, m)), "Qty\tCelkem");
  EXPECT_EQ(StringToUTF8(ids.Strings(1)), "TOTAL");
  int row = 2;
  EXPECT_EQ(StringToUTF8(Grid->BuildRowLine(&ids, m, nullptr, row)), "1000\t1234,50");
  EXPECT_EQ(StringToUTF8(total->GetDisplayMask()), "#,##0.00") << "the mask is back";
}

// A copy detaches the grid from its data set before it reads the rows:
// computed columns not yet shown are evaluated all the same, in the copy
// and in the grid afterwards.
TEST_F(ZvExtenderTest, AComputedColumnNotYetShownIsCopiedWithItsValue) {
  TZvMemoryDataset* m = NewMemory({{u"Qty", ftInteger}, {u"Price", ftFloat}});
  m->Open();
  m->AppendRecord({Variant(3), Variant(2.5)});
  m->AppendRecord({Variant(4), Variant(0.25)});
  Attach(m);
  TZvColExtender* total = NewColumn(udtExpression, uddtDefault, u"Qty * Price");
  total->SetDisplayMask(u"0.00");
  total->SetColumnID(u"TOTAL");
  Grid->ZvColumns()->Items(0)->Title()->SetCaption(u"Celkem");
  m->First();
  Grid->SelectedRows()->SetCurrentRowSelected(true);
  m->Next();
  Grid->SelectedRows()->SetCurrentRowSelected(true);
  Grid->SaveDataToClipboard2(false, 0);
  EXPECT_EQ(StringToUTF8(Clipboard()->AsText()), "Celkem\r\n7,50\r\n1,00\r\n");
  m->First();
  EXPECT_EQ(StringToUTF8(total->GetDisplayValueAsString(nullptr)), "7,50");
}

}  // namespace

namespace {

// A computed value goes unquoted unless it would end its cell or row or
// open a quoted cell: a line break, a TAB or a leading quote gets it quoted
// (inner quotes doubled), so that a spreadsheet pastes it into one cell.
TEST_F(ZvExtenderTest, AComputedValueThatWouldBreakItsRowIsQuoted) {
  UseFirms({u"Alfa\r\ns.r.o.", u"Beta\tGama", u"\"Delta\" a.s.", u"Epsilon \"E\""}, {u"Code"});
  NewColumn(udtCounted, uddtDefault, u"Name")->SetColumnID(u"C1");
  Grid->ZvColumns()->Items(0)->Title()->SetCaption(u"Název");
  Grid->ZvColumns()->Add()->SetFieldName(u"Code");
  Grid->SetMultiSelect(true);
  ZvPump();
  Grid->SelectAll();
  ZvResetClipboard();
  Grid->SaveDataToClipboard2(false, 0);
  EXPECT_EQ(StringToUTF8(Clipboard()->AsText()),
            "Název\tKód\r\n\"Alfa\r\ns.r.o.\"\t\"C1\"\r\n\"Beta\tGama\"\t\"C2\"\r\n"
            "\"\"\"Delta\"\" a.s.\"\t\"C3\"\r\nEpsilon \"E\"\t\"C4\"\r\n");
}

// An object data set of firms: copied by identifiers, in data order, marks
// and position as before.
TEST_F(ZvExtenderTest, AnObjectDataSetIsCopiedByIdentifiers) {
  UseFirms({u"Alfa", u"Beta", u"Gama"});
  MarkRows({3, 1});
  Rows->First();
  Rows->Next();
  ZvResetClipboard();
  Grid->SaveDataToClipboard(false, 0);
  EXPECT_EQ(Lines(StringToUTF8(Clipboard()->AsText())),
            (std::vector<std::string>{"Name\tKód", "\"Alfa\"\t\"C1\"", "\"Gama\"\t\"C3\""}));
  EXPECT_EQ(Grid->SelectedRows()->Count(), 2);
  EXPECT_EQ(StringToUTF8(Rows->FieldByName(u"Name")->AsString()), "Beta");
  ZvResetClipboard();
}

// An object data set refuses to read a value its object keeps from the
// user: the copy and the export's rows show the mask in its cell, read
// nothing of it, and go on.
TEST_F(ZvExtenderTest, ACellTheUserMayNotReadIsCopiedMaskedWithoutReadingIt) {
  UseFirms({u"Alfa", u"Beta\r\nTajná"});
  Firms[1]->Kept = {u"Name"};
  MarkRows({1, 2});
  ZvResetClipboard();
  Grid->SaveDataToClipboard(false, 0);
  EXPECT_EQ(Lines(StringToUTF8(Clipboard()->AsText())),
            (std::vector<std::string>{"Name\tKód", "\"Alfa\"\t\"C1\"", "\"*****\"\t\"C2\""}));
  ZvResetClipboard();
  TStringList ids;
  Grid->BuildHeadingLine(&ids, Rows.get());
  TZvMultiLineRegister lines = CFxCollectionsFactory<TPair<UnicodeString, TPoint>>::NewList();
  Rows->Last();
  int row = 2;
  EXPECT_EQ(StringToUTF8(Grid->BuildRowLine(&ids, Rows.get(), lines, row)), "\"*****\"\t\"C2\"");
  EXPECT_EQ(lines->GetCount(), 0);
}

}  // namespace

namespace {

// The public operations are profiled scopes, closed on a raise too.
TEST_F(ZvDBGridCopyTest, CopiesAndTheExportAreProfiled) {
  IRef<TGridProfilers> profilers = MakeObj<TGridProfilers>();
  Internals->RegisterExtension(IZvProfilerACe::IID, IRef<IZvApplicationContextExtension>(profilers.get()));
  TZvDBGrid* g = NewGrid(3);
  const UnicodeString c = g->ClassName() + u" ";
  auto& calls = profilers->Profiler->Calls;
  g->SaveDataToClipboard2(false, 0);
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(StringToUTF8(calls.front()), StringToUTF8(u"Enter " + c + u"SaveDataToClipboard2"));
  EXPECT_EQ(StringToUTF8(calls.back()), StringToUTF8(u"Exit " + c + u"SaveDataToClipboard2"));
  calls.clear();
  // No application at all (a live one would start).
  ZvUnregisterAutomationProvider(u"Excel.Application");
  ZvUnregisterAutomationProvider(u"com.sun.star.ServiceManager");
  TUnsequencedTable unsequenced(3);
  fSource->SetDataSet(&unsequenced);
  ZvPump();
  EXPECT_NO_THROW(g->ExportData(false, 0));
  ASSERT_EQ(ZvHeadlessDialogs().Boxes().size(), 1u) << "no application: only the message";
  EXPECT_EQ(StringToUTF8(ZvHeadlessDialogs().Boxes()[0].Info.Text), "Nebyl nalezen žádný tabulkový procesor.");
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(StringToUTF8(calls[0]), StringToUTF8(u"Enter " + c + u"ExportData"));
  EXPECT_EQ(StringToUTF8(calls[1]), StringToUTF8(u"Enter " + c + u"ExportDataNotSequenced"));
  EXPECT_EQ(StringToUTF8(calls.back()), StringToUTF8(u"Exit " + c + u"ExportData"));
  fSource->SetDataSet(fTable.get());
  Internals->UnregisterExtension(IZvProfilerACe::IID, false);
}

}  // namespace
