// How the framework grid paints: which titles show which sort marker,
// the shared sort-arrow images, typed key lists, the image column, title
// separators and marker places, two-field columns, protected and null
// values, the indicator and the row heights.
#include <fstream>
#include <iterator>

#include "PictureCompare.h"
#include "VclGraphics.h"
#include "ZvDBGridFixture.h"
#include "ZvResources.h"
#include "iDatasetDataProtection.h"
#include "iTCPComm.h"
#include "uZCLImageList.h"

namespace {

// Titles over ID, Name and Amount; the rows' IDs 1..N.
TZvDBGrid* ThreeColumns(TZvDBGrid* g) {
  // Clearing first drops the columns the grid came with, so that data columns 0, 1 and 2 are ID,
  // Name and Amount. The tests below address them by these indexes.
  g->Columns()->Clear();
  for (const char16_t* n : {u"ID", u"Name", u"Amount"}) {
    TColumn* c = g->Columns()->Add();
    c->SetFieldName(n);
    c->Title()->SetCaption(n);
    c->SetWidth(80);
  }
  ZvPump();
  return g;
}

// The raw column of a data column (past the indicator and any image column).
int RawCol(TZvDBGrid* g, int ADataCol) { return ADataCol + g->IndicatorOffset(); }

// The picture has the grid's size at the moment of the call and does not follow later changes:
// after changing an option or a property, take a new one. The caller owns it.
std::unique_ptr<TZvCanvas> Painted(TZvDBGrid* g) {
  auto image = std::make_unique<TZvCanvas>(g->Width(), g->Height(), clBlack);
  g->Invalidate();
  ZvPaintControl(g, *image);
  return image;
}

// A table whose Name field is protected.
class TProtectedTable : public TGridTable, public virtual IZvDatasetDataProtection {
 public:
  using TGridTable::TGridTable;
  // No reference counting: an interface reference to the table does not keep it alive or delete
  // it. This is needed because the table is used as a local variable.
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    return ZvQueryOwnInterfaces<IZvDatasetDataProtection>(this, iid, obj);
  }
  // Both checks compare the field name ignoring case and refuse Name alone, so the ID field of the
  // same table serves as the readable counterpart.
  bool Accessible(const UnicodeString& AFieldName, const UnicodeString&) override { return !SameText(AFieldName, u"Name"); }
  bool AccessibleByField(TField* AField) override { return !SameText(AField->FieldName(), u"Name"); }
};

// The row heights follow a settable option.
class THeightsGrid : public TZvDBGrid {
 public:
  using TZvDBGrid::TZvDBGrid;
  // Read anew at each call of the override below, so a test can change it on a living grid.
  uint8_t Option = 0;

 protected:
  uint8_t GridRowHeightDisplay() override { return Option; }
};

// A file that cannot be opened gives an empty vector and no error, so the caller has to check for
// that before using the bytes.
std::vector<uint8_t> ReadPictureBytes(const std::string& APath) {
  std::ifstream f(std::string(OLVAR_SOURCE_DIR) + "/" + APath, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

}  // namespace

// ---------------------------------------------------------------------------
// Sort markers

TEST_F(ZvDBGridTest, OnlyTitleCellsOfDataColumnsAskForTheirMarker) {
  TZvDBGrid* g = ThreeColumns(NewGrid(5));
  g->SetTitleButtons(true);
  int asks = 0;
  TSortMarker answer = smNA;
  // Both variables are captured by reference: a case sets the answer and resets the counter
  // without installing the handler again.
  g->OnGetBtnParams = [&](TObject*, TField*, TFont*, TColor&, TSortMarker& M, bool) {
    ++asks;
    M = answer;
  };
  TColumn* name = g->Columns()->Items(1);
  // The marker starts as smUp, so a case that expects smNA proves that the grid wrote it. The
  // state is a copy that the call may extend by gdSortMarker, which is why it is handed back
  // together with the marker.
  auto run = [&](TColumn* AColumn, TGridDrawState AState, int ACol, int ARow, bool& AShow, TZvSortState& ASort) {
    TSortMarker marker = smUp;
    g->ZvCell()->GetSortProperties(AColumn, false, AShow, ASort, marker, AColumn ? AColumn->Field() : nullptr,
                                   AState, ACol, ARow);
    return std::make_pair(marker, AState);
  };
  struct TCase {
    const char* What;
    TSortMarker Answer;
    bool Fixed;
    int Col, Row;
    bool Asks, Shows;
    TSortMarker Marker;
    TZvSortStateItem Sort;
  };
  // smNA and smNone differ: with smNA the title shows no marker at all, with smNone it shows one
  // although there is no sort direction. The last two cases answer smDown and still expect smNA,
  // because the handler must not be reached there.
  const TCase cases[] = {
      {"no sorter", smNA, true, RawCol(g, 1), 0, true, false, smNA, sstZvNone},
      {"sortable, no key", smNone, true, RawCol(g, 1), 0, true, true, smNone, sstZvNone},
      {"descending", smDown, true, RawCol(g, 1), 0, true, true, smDown, sstZvDown},
      {"ascending", smUp, true, RawCol(g, 1), 0, true, true, smUp, sstZvUp},
      {"indicator column", smDown, true, 0, 0, false, false, smNA, sstZvNone},
      {"data cell", smDown, false, RawCol(g, 1), 2, false, false, smNA, sstZvNone},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    asks = 0;
    answer = c.Answer;
    // Each output starts with a value the case does not expect: the opposite flag here, and a set
    // with both directions below. A call that leaves one of them untouched therefore fails.
    bool show = !c.Shows;
    TZvSortState sort{sstZvUp, sstZvDown};
    TGridDrawState state = c.Fixed ? TGridDrawState{gdFixed} : TGridDrawState{};
    auto [marker, after] = run(name, state, c.Col, c.Row, show, sort);
    EXPECT_EQ(asks > 0, c.Asks);
    EXPECT_EQ(show, c.Shows);
    EXPECT_EQ(marker, c.Marker);
    EXPECT_EQ(sort, TZvSortState{c.Sort});
    EXPECT_EQ(after.Contains(gdSortMarker), c.Shows);
  }
  answer = smDown;
  for (int way = 0; way < 2; ++way) {
    SCOPED_TRACE(way == 0 ? "title buttons off" : "sorting disabled");
    if (way == 0) {
      g->SetTitleButtons(false);
    } else {
      // The first pass switched the title buttons off. They have to be on again, or this pass
      // would not show that dgDisableSorting alone stops the question.
      g->SetTitleButtons(true);
      TDBGridOptions o = g->Options();
      o.Include(dgDisableSorting);
      g->SetOptions(o);
    }
    asks = 0;
    bool show = true;
    TZvSortState sort;
    auto [marker, after] = run(name, TGridDrawState{gdFixed}, RawCol(g, 1), 0, show, sort);
    EXPECT_EQ(asks, 0);
    EXPECT_FALSE(show);
    EXPECT_EQ(marker, smNA);
  }
}

TEST_F(ZvDBGridTest, TitlesHaveSeparatorsUnlessSortedAndMarkersBesideTheirText) {
  // The classic look's raised edges cover a title's right pixel: the
  // separators show with the system style.
  TStyleManager::SetSystemStyleEnabled(true);
  // The style setting is global, so the destructor puts it back for the tests that follow, also
  // when an exception ends this one early.
  struct TStyleBack {
    ~TStyleBack() { TStyleManager::SetSystemStyleEnabled(false); }
  } back;
  TZvDBGrid* g = ThreeColumns(NewGrid(5));
  g->SetTitleButtons(true);
  // ID sorted descending, Name sortable, Amount not sortable.
  g->OnGetBtnParams = [](TObject*, TField* F, TFont*, TColor&, TSortMarker& M, bool) {
    M = F->FieldName() == u"ID" ? smDown : F->FieldName() == u"Name" ? smNone : smNA;
  };
  const TColor line = ColorToRGB(TZCLDBGrid::StyleColor(u"acl_GridLineColor", clBtnShadow));
  // A separator is a line in the last pixel column of the cell that starts below the top edge:
  // line colour in the middle and 3 pixels down, but not 1 pixel down. A grid line over the full
  // height would therefore not count as one.
  auto separatorAt = [&](const TZvCanvas& AImage, int ADataCol) {
    const TRect r = g->GridCellRect(RawCol(g, ADataCol), 0);
    const int mid = (r.Top + r.Bottom) / 2;
    return AImage.GetPixel(r.Right - 1, mid) == line && AImage.GetPixel(r.Right - 1, r.Top + 3) == line &&
           AImage.GetPixel(r.Right - 1, r.Top + 1) != line;
  };
  {
    std::unique_ptr<TZvCanvas> painted = Painted(g);
    TZvCanvas& image = *painted;
    EXPECT_FALSE(separatorAt(image, 0)) << "a sorted title";
    EXPECT_TRUE(separatorAt(image, 1));
    EXPECT_TRUE(separatorAt(image, 2));
    // The square of a sortable title: 3 pixels past the text, shrunk by
    // one (both lines are on: by two).
    const TRect cell = g->GridCellRect(RawCol(g, 1), 0);
    // This canvas is never compared; it supplies the text metrics. It must carry the title's own
    // font, or the computed end of the text would not match the painted one.
    TZvCanvas measure(10, 10, clWhite);
    TCanvas m(&measure);
    m.Font.Assign(&g->Columns()->Items(1)->Title()->Font());
    const TRect text = CalcTitleTextRect(m, cell, TGridDrawState{gdFixed, gdSortMarker}, u"Name", taLeftJustify);
    const int left = text.Right + 3 + g->GetOffs() / 2 + 1;
    const int mid = cell.Top + 3 + (cell.Height() - 6) / 2;
    const TColor outline = ColorToRGB(TZvDBGridPainter::OutlineColor());
    int found = -1;
    // Searches pixel columns from the end of the text to the right, leaving out 3 pixels at the
    // top and bottom. The break leaves the inner loop and the test on found ends the outer one, so
    // the result is the leftmost column with the outline colour, or -1 if there is none.
    for (int x = text.Right; x < cell.Right && found < 0; ++x)
      for (int y = cell.Top + 3; y < cell.Bottom - 3; ++y)
        if (image.GetPixel(x, y) == outline) {
          found = x;
          break;
        }
    EXPECT_EQ(found, left) << "marker of 10 pixels from text.Right + 3; mid " << mid;
  }
  // Columns 1 and 2 had separators in the first picture, so their absence in this new one comes
  // from the property and not from the sort state, which has not changed.
  g->SuppressTitleColumnsSeparators = true;
  std::unique_ptr<TZvCanvas> painted = Painted(g);
    TZvCanvas& image = *painted;
  EXPECT_FALSE(separatorAt(image, 1));
  EXPECT_FALSE(separatorAt(image, 2));
}

// ---------------------------------------------------------------------------
// Sort-arrow images and typed lists

TEST_F(ZvDBGridTest, TheSortArrowStripGivesNineImagesInTheSystemColours) {
  TZCLImageList* images = CFxUtilityImages::Images();
  ASSERT_NE(images, nullptr);
  EXPECT_EQ(images->Count(), 9);
  EXPECT_EQ(images->Width(), 16);
  EXPECT_EQ(images->Height(), 16);
  // Image 4 is a silver arrow outlined in black on white.
  auto pixelOf = [&](int AIndex, int X, int Y) {
    TBitmap b;
    CFxUtilityImages::Images()->GetBitmap(AIndex, b);
    return ColorToRGB(b.Pixel(X, Y));
  };
  // The palette colours of the strip are expected as the system colours that replace them.
  // Comparing with clBtnFace, clBtnText and clBtnShadow holds under whatever colour scheme is in
  // force.
  EXPECT_EQ(pixelOf(4, 7, 8), ColorToRGB(clBtnFace)) << "silver";
  EXPECT_EQ(pixelOf(4, 4, 9), ColorToRGB(clBtnText)) << "black";
  EXPECT_EQ(pixelOf(8, 5, 5), ColorToRGB(clBtnShadow)) << "grey";

  // Strips registered over ours: one of 150 pixels (the partial square
  // goes), one of 24 bits (no colour table: its colours stay), none.
  const std::vector<uint8_t> wide = ReadPictureBytes("tests/cmpl_dbgrid/data/arrows150.png"),
                             deep = ReadPictureBytes("tests/cmpl_dbgrid/data/arrows24bit.png");
  // A picture that could not be read would be registered with no data and act like the
  // deliberately empty third entry, so the test stops here instead.
  ASSERT_FALSE(wide.empty());
  ASSERT_FALSE(deep.empty());
  const uint8_t nothing[1] = {0};
  const TZvResource table[3] = {{RT_BITMAP, u"THEME_SORTARROWS", wide.data(), wide.size()},
                                {RT_BITMAP, u"THEME_SORTARROWS", deep.data(), deep.size()},
                                {RT_BITMAP, u"THEME_SORTARROWS", nothing, 0}};
  // The three entries share one name, so each is registered alone and removed before the next,
  // with a reload in between to take it up. Of 150 pixels, nine squares of 16 use 144; the
  // remaining 6 make no tenth image.
  ZvRegisterResources(HInstance(), &table[0], 1);
  ReloadImages();
  EXPECT_EQ(images->Count(), 9);
  ZvUnregisterResources(HInstance(), &table[0]);
  ZvRegisterResources(HInstance(), &table[1], 1);
  ReloadImages();
  EXPECT_EQ(images->Count(), 9);
  EXPECT_EQ(pixelOf(4, 7, 8), TColor(0xC0C0C0));
  ZvUnregisterResources(HInstance(), &table[1]);
  ZvRegisterResources(HInstance(), &table[2], 1);
  try {
    ReloadImages();
    ADD_FAILURE() << "an empty strip loads";
  } catch (const Exception& e) {
    EXPECT_THAT(StringToUTF8(e.Message()), ::testing::HasSubstr("Internal image \"THEME_SORTARROWS\" is missing or corrupt."));
  }
  // The empty strip has to go before the colour change below, which loads the images again and
  // would otherwise meet it a second time.
  ZvUnregisterResources(HInstance(), &table[2]);

  // A colour change of the system reloads them.
  TZvDBGrid* g = NewGrid(1);
  // The link is a local variable, so it is unregistered before it goes out of scope; the image
  // list would otherwise keep a pointer to it.
  TChangeLink link;
  int changes = 0;
  link.OnChange = [&](TObject*) { ++changes; };
  images->RegisterChanges(&link);
  g->Perform(CM_SYSCOLORCHANGE, 0, 0);
  images->UnRegisterChanges(&link);
  EXPECT_GT(changes, 0);
  EXPECT_EQ(images->Count(), 9);
  EXPECT_EQ(pixelOf(4, 7, 8), ColorToRGB(clBtnFace));
}

TEST_F(ZvDBGridTest, ATypedListSortsByItsKeyType) {
  TZvDBGrid::TZvTypedStringList list;
  EXPECT_EQ(list.DataType(), ktString);
  TObject a, b, c;
  list.AddObject(u"10", &a);
  list.AddObject(u"9", &b);
  list.AddObject(u"100", &c);
  // As numbers 9 < 10 < 100. As text the first character decides, which puts "10" and "100" before
  // "9". The list is sorted explicitly after each change of the type.
  list.SetDataType(ktInteger);
  list.Sort();
  EXPECT_EQ(list.CommaText(), u"9,10,100");
  EXPECT_EQ(list.GetObject(0), &b) << "objects travel with their items";
  EXPECT_EQ(list.GetObject(1), &a);
  list.SetDataType(ktString);
  list.Sort();
  EXPECT_EQ(list.CommaText(), u"10,100,9");
}

// ---------------------------------------------------------------------------
// The image column

TEST_F(ZvDBGridTest, TheImageColumnIsFixedAndShowsEachRowsImage) {
  TZvDBGrid* g = ThreeColumns(NewGrid(4));
  // Both line options are switched on because the width expected below counts them: 16 pixels of
  // image plus 1 for each line gives 18.
  TDBGridOptions o = g->Options();
  o.Include(dgColLines);
  o.Include(dgRowLines);
  g->SetOptions(o);
  auto* images = new TImageList(fForm.get());
  images->SetSize(16, 16);
  const TColor colours[3] = {clRed, clLime, clBlue};
  for (TColor colour : colours) {
    TBitmap b(16, 16);
    // Each image is one solid colour, and none is the mask colour fuchsia, so no part becomes
    // transparent and a single pixel identifies the image.
    b.Canvas().Brush.SetColor(colour);
    b.Canvas().FillRect(Rect(0, 0, 16, 16));
    images->AddMasked(b, clFuchsia);
  }
  // Row 1 shows image 1, row 2 nothing, row 3 image 3, row 4 the last.
  fTable->RecNoTo(2);
  // The field value counts images from 1: row 1 keeps its ID of 1 and takes the red one, 0 stands
  // for none, 3 is blue, and 7 exceeds the three images and falls back to the last.
  fTable->Edit();
  fTable->FieldByName(u"ID")->SetAsInteger(0);
  fTable->Post();
  fTable->RecNoTo(3);
  fTable->Edit();
  fTable->FieldByName(u"ID")->SetAsInteger(3);
  fTable->Post();
  fTable->RecNoTo(4);
  fTable->Edit();
  fTable->FieldByName(u"ID")->SetAsInteger(7);
  fTable->Post();
  fTable->First();
  // Kept for two checks: the image column adds one fixed column, and the count has to return to
  // this value once the image list is gone. The column needs both the field name and the images,
  // so it appears after the second setter.
  const int fixedBefore = g->FixedCols();
  g->SetImageFieldName(u"ID");
  EXPECT_EQ(g->ImageColumn(), nullptr) << "no images yet";
  g->SetImages(images);
  ZvPump();
  ASSERT_NE(g->ImageColumn(), nullptr);
  EXPECT_EQ(g->ImageColumn()->Index(), 0);
  EXPECT_EQ(g->ImageColumn()->Width(), 18) << "the images and both lines";
  EXPECT_EQ(g->FixedCols(), fixedBefore + 1);
  std::unique_ptr<TZvCanvas> painted = Painted(g);
    TZvCanvas& image = *painted;
  auto centre = [&](int ARow) {
    // Raw column 1 is the image column itself, between the indicator at 0 and the first data
    // column, so RawCol is not used here.
    const TRect r = g->GridCellRect(1, ARow);
    return image.GetPixel((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  };
  EXPECT_EQ(centre(1), clRed);
  // The background of an empty cell is not fixed by the test, so the cell is compared against each
  // of the three image colours instead.
  EXPECT_NE(centre(2), clRed);
  EXPECT_NE(centre(2), clLime);
  EXPECT_NE(centre(2), clBlue);
  EXPECT_EQ(centre(3), clBlue);
  EXPECT_EQ(centre(4), clBlue) << "past the count: the last image";
  // An image list that goes takes the column with it.
  delete images;
  // Nothing in the test resets the property, so the grid itself has to drop its pointer when the
  // list is destroyed; a later paint would otherwise use a deleted object.
  EXPECT_EQ(g->Images(), nullptr);
  EXPECT_EQ(g->ImageColumn(), nullptr);
  EXPECT_EQ(g->FixedCols(), fixedBefore);
}

TEST_F(ZvDBGridTest, DrawingAnImageWithoutImagesDrawsNothing) {
  TZvDBGrid* g = NewGrid(1);
  // The recorded calls show more than the pixel does: drawing in white would leave the pixel as it
  // is but still be listed. Two states are covered, no list at all and a list that holds no
  // images.
  TZvRecordingCanvas target(40, 40, clWhite);
  TCanvas c(&target);
  g->DrawImage(&c, Rect(0, 0, 20, 20), 1, true);
  auto* images = new TImageList(fForm.get());
  g->SetImages(images);
  g->DrawImage(&c, Rect(0, 0, 20, 20), 1, true);
  EXPECT_TRUE(target.Calls.empty());
  EXPECT_EQ(target.GetPixel(10, 10), clWhite);
}

// ---------------------------------------------------------------------------
// Two-field columns, protected values, the indicator, heights

TEST_F(ZvDBGridTest, ATwoFieldColumnIsRightAlignedAndNeedsBothFields) {
  TZvDBGrid* g = NewGrid(3, 460);
  g->Columns()->Clear();
  // A name of the form $First$Second joins two fields in one column. The table has no field Nope,
  // so the second column lacks its first field and the third its second. The alignment is still
  // right for all three, but their cells stay without text.
  for (const char16_t* n : {u"$Name$ID", u"$Nope$ID", u"$Name$Nope"}) {
    TColumn* c = g->Columns()->Add();
    c->SetFieldName(n);
    c->SetWidth(140);
  }
  ZvPump();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(g->ColumnAlignment(i), taRightJustify);
  TZvRecordingCanvas image(g->Width(), g->Height(), clBlack);
  g->Invalidate();
  ZvPaintControl(g, image);
  // A recorded text call starts with "Text " and its x position, hence the number at offset 5. The
  // calls are filtered by x but not by y; row 1 is picked out by its values. The quotes matter:
  // '1' does not match inside 'row 1'.
  auto textsIn = [&](int ADataCol) {
    const TRect r = g->GridCellRect(RawCol(g, ADataCol), 1);
    std::vector<std::string> found;
    for (const std::string& call : image.Calls)
      if (call.rfind("Text ", 0) == 0) {
        const int x = std::stoi(call.substr(5));
        if (x >= r.Left && x < r.Right && call.find("'row 1'") != std::string::npos) found.push_back(call);
        if (x >= r.Left && x < r.Right && call.find("'1'") != std::string::npos) found.push_back(call);
      }
    return found;
  };
  const std::vector<std::string> both = textsIn(0);
  ASSERT_EQ(both.size(), 2u) << ::testing::PrintToString(image.Calls);
  // The second text starts at Right - w - 2 with w half of "Wy" times the
  // second field's display width.
  const TRect cell = g->GridCellRect(RawCol(g, 0), 1);
  TZvCanvas measure(10, 10, clWhite);
  TCanvas m(&measure);
  m.Font.Assign(&g->Columns()->Items(0)->Font());
  TCanvas* c = &m;
  // Dividing by 2.0 keeps the half that ceil then rounds up: a text width of 15 and a display
  // width of 5 give 37.5 and so 38. An integer division would give 37 and shift both texts by a
  // pixel.
  const int w = static_cast<int>(std::ceil(c->TextWidth(u"Wy") * fTable->FieldByName(u"ID")->DisplayWidth() / 2.0));
  // The first text ends at Right - w - 6 and the second starts at Right - w - 2, which leaves a
  // gap of 4 pixels. The checks also expect the first field to be drawn before the second.
  const int firstX = cell.Right - w - c->TextWidth(u"row 1") - 6;
  EXPECT_EQ(std::stoi(both[0].substr(5)), firstX);
  EXPECT_EQ(std::stoi(both[1].substr(5)), cell.Right - w - 2);
  EXPECT_TRUE(textsIn(1).empty());
  EXPECT_TRUE(textsIn(2).empty());
}

TEST_F(ZvDBGridTest, ProtectedNullDateAndMemoTexts) {
  TZvDBGrid* g = NewGrid(-1);
  // Table and source are local while the grid belongs to the form, so the grid is detached from
  // them further down, before they go out of scope.
  TProtectedTable table(2);
  TDataSource source(nullptr);
  source.SetDataSet(&table);
  g->SetDataSource(&source);
  EXPECT_EQ(g->GetFieldDisplayText(table.FieldByName(u"Name")), u"*****");
  EXPECT_EQ(g->GetFieldDisplayText(table.FieldByName(u"ID")), u"1");
  // The editor opens over an open field only.
  g->SetReadOnly(false);
  // The grid is made writable, editing is on, row selection off and the focus set, so that the
  // protection of the selected field alone decides between the two answers below.
  TDBGridOptions o = g->Options();
  o.Include(dgEditing);
  o.Exclude(dgRowSelect);
  o.Include(dgAlwaysShowEditor);
  g->SetOptions(o);
  g->SetFocus();
  ZvPump();
  g->SetSelectedField(table.FieldByName(u"Name"));
  EXPECT_FALSE(g->CanEditShow());
  g->SetSelectedField(table.FieldByName(u"ID"));
  EXPECT_TRUE(g->CanEditShow());
  g->SetDataSource(nullptr);

  // This table is not connected to the grid, which has no data source at this point: the display
  // text is worked out from the field passed in. A date of 0 is a stored value, not null, and
  // still has to come out empty.
  TRxMemoryData dates(nullptr);
  dates.FieldDefs().Add(u"When", ftDateTime);
  dates.FieldDefs().Add(u"Note", ftMemo);
  dates.FieldDefs().Add(u"Bin", ftBlob);
  dates.Open();
  dates.AppendRecord({Variant(TDateTime(0)), Variant(u"a memo"), Variant(u"\x01\x02")});
  dates.AppendRecord({Variant(TDateTime(45000.5)), Variant(u""), Variant()});
  dates.First();
  EXPECT_EQ(g->GetFieldDisplayText(dates.FieldByName(u"When")), u"");
  EXPECT_EQ(g->GetFieldDisplayText(dates.FieldByName(u"Note")), u"a memo");
  EXPECT_EQ(g->GetFieldDisplayText(dates.FieldByName(u"Bin")), u"(BLOB)") << "binary data is not shown as text";
  dates.Next();
  // The exact text depends on the date format settings, so it is checked for not being empty and
  // no more.
  EXPECT_NE(g->GetFieldDisplayText(dates.FieldByName(u"When")), u"");
}

TEST_F(ZvDBGridTest, TheIndicatorKindFollowsTheRowsStateAndMarks) {
  TZvDBGrid* g = ThreeColumns(NewGrid(5));
  g->SetMultiSelect(true);
  g->SelectedRows()->AddBookmark(fTable->Mark(3));
  fTable->RecNoTo(2);
  ZvPump();
  TGridDataLink* link = g->DataLink();
  // Takes a data row counted from 0 at the first visible record and adds the title offset to get
  // the grid row. The kind starts at 99, which no check expects, so an unwritten result shows. The
  // rectangle has to come back smaller by one pixel on each side.
  auto kindOf = [&](int ADataRow) {
    TRect r = Rect(0, 0, 20, 20);
    int kind = 99;
    const int before = link->ActiveRecord();
    g->GetIndicatorKind(ADataRow + g->TitleOffset(), r, kind);
    EXPECT_EQ(link->ActiveRecord(), before) << "the active record is restored";
    EXPECT_EQ(r, Rect(1, 1, 19, 19));
    return kind;
  };
  const int current = link->ActiveRecord();
  EXPECT_EQ(kindOf(current), 0);
  // Record 2 is current, so the next row is record 3, which was marked above, and the one after it
  // is record 4, which has no mark and so no indicator.
  const int marked = current + 1;
  EXPECT_EQ(kindOf(marked), 3) << "a marked other row";
  EXPECT_EQ(kindOf(marked + 1), -1);
  g->SelectedRows()->AddBookmark(fTable->Mark(2));
  EXPECT_EQ(kindOf(current), 4) << "the marked current row";
  fTable->Edit();
  // The row is still marked here, so editing takes precedence over the mark: the kind is 1 and not
  // 4.
  EXPECT_EQ(kindOf(link->ActiveRecord()), 1);
  fTable->Cancel();
  fTable->Insert();
  EXPECT_EQ(kindOf(link->ActiveRecord()), 2) << "an inserted current row";
  fTable->Cancel();
}

TEST_F(ZvDBGridTest, MinimumRowHeightsFollowTheOption) {
  auto* g = new THeightsGrid(fForm.get());
  g->SetParent(fForm.get());
  struct TCase {
    uint8_t Option;
    int Title, Row;
  };
  for (const TCase& c : {TCase{0, 30, 25}, TCase{1, 25, 20}, TCase{2, 30, 25}}) {
    SCOPED_TRACE(c.Option);
    g->Option = c.Option;
    EXPECT_EQ(g->GetMinTitleHeight(), c.Title);
    EXPECT_EQ(g->GetMinRowHeight(), c.Row);
  }
  g->Option = 0;
  // The new table and source go into the fixture's members and not into local variables, because
  // the grid stays connected to them when the test function returns.
  g->SetDataSource(nullptr);
  fTable = std::make_unique<TGridTable>(3);
  fSource = std::make_unique<TDataSource>(nullptr);
  fSource->SetDataSet(fTable.get());
  g->SetDataSource(fSource.get());
  ZvPump();
  EXPECT_GE(g->GetRowHeights(0), 30);
  EXPECT_GE(g->GetRowHeights(1), 25);
  EXPECT_EQ(g->GetEdgeVertical(), 4);
  EXPECT_TRUE(g->SuppressEditorRefresh());
}

// A lost server connection during a paint ends painting for good.
TEST_F(ZvDBGridTest, ALostConnectionInAPaintStopsLaterPaints) {
  TZvDBGrid* g = ThreeColumns(NewGrid(3));
  int paints = 0;
  // The exception is raised in the middle of painting a cell. The test leaves open whether the
  // paint lets it out or handles it, as the catch below accepts both; what counts is the state
  // that remains.
  g->OnDrawColumnCell = [&](TObject*, const TRect&, int, TColumn*, TGridDrawState) {
    ++paints;
    throw ETCPDisconnected(u"gone");
  };
  TZvCanvas image(g->Width(), g->Height(), clBlack);
  try {
    ZvPaintControl(g, image);
  } catch (const ETCPDisconnected&) {
  }
  EXPECT_GT(paints, 0);
  EXPECT_TRUE(g->DisconnectedFromAppServer());
  // The handler is still installed, so a count that stays at 0 shows that the second paint did not
  // get as far as a cell.
  paints = 0;
  ZvPaintControl(g, image);
  EXPECT_EQ(paints, 0);
}
