// The copy and export tests' data: a table of every field kind the grid
// text knows (one of its fields hidden by data protection), the grid with
// an image column and a pressed column to choose, and a framework data set
// that hands its rows over to the copies by identifier.
#pragma once

#include "Clipbrd.h"
#include "DataItemsSet.h"
#include "RecordingWaitBoard.h"
#include "ZvDBGridFixture.h"
#include "ZRLMessageBox.h"
#include "iDatasetDataProtection.h"
#include "iZCLDialogs.h"
#include "uWaitWin.h"
#include "uZvMemoryData.h"

// Name (wide string), Memo, Stamp (date and time), Day (date), Amount
// (float, "#,##0.00"), Count (integer), Secret (wide string, protected).
class TKindsTable : public TRxMemoryData, public virtual IZvDatasetDataProtection {
 public:
  TKindsTable() : TRxMemoryData(nullptr) {
    FieldDefs().Add(u"Name", ftWideString, 20);
    FieldDefs().Add(u"Memo", ftMemo);
    FieldDefs().Add(u"Stamp", ftDateTime);
    FieldDefs().Add(u"Day", ftDate);
    FieldDefs().Add(u"Amount", ftFloat);
    FieldDefs().Add(u"Count", ftInteger);
    FieldDefs().Add(u"Secret", ftWideString, 10);
    Open();
    static_cast<TNumericField*>(FieldByName(u"Amount"))->SetDisplayFormat(u"#,##0.00");
  }
  void Row(const UnicodeString& AName, const UnicodeString& AMemo, double AStamp, double ADay, double AAmount,
           const Variant& ACount, const UnicodeString& ASecret = u"s") {
    Append();
    FieldByName(u"Name")->SetAsString(AName);
    FieldByName(u"Memo")->SetAsString(AMemo);
    FieldByName(u"Stamp")->SetAsFloat(AStamp);
    FieldByName(u"Day")->SetAsFloat(ADay);
    FieldByName(u"Amount")->SetAsFloat(AAmount);
    if (!ACount.IsNull()) FieldByName(u"Count")->SetAsInteger(ACount.AsInteger());
    FieldByName(u"Secret")->SetAsString(ASecret);
    Post();
  }
  bool Accessible(const UnicodeString& AFieldName, const UnicodeString&) override { return AFieldName != u"Secret"; }
  bool AccessibleByField(TField* AField) override { return AField->FieldName() != u"Secret"; }
};

// A framework data set whose items carry object identifiers of the
// proper length ("ROW0000001", ...): rows are sought by them.
inline UnicodeString RowID(int N) {
  UnicodeString n = IntToStr(N);
  return u"ROW" + UnicodeString(7 - n.size(), u'0') + n;
}
class TOIDItemsSet : public TTestItemsSet {
 public:
  explicit TOIDItemsSet(int ARows) : TTestItemsSet(0), fCount(ARows) {}
  void DoOpen() override {
    for (int i = 1; i <= fCount; ++i) AddItem(new TTestItem(RowID(i), u"Položka " + IntToStr(i)), true);
  }

 private:
  int fCount;
};

// Customized columns over the named fields, in that order.
inline void UseColumns(TZvDBGrid* g, std::initializer_list<const char16_t*> ANames) {
  g->Columns()->Clear();
  for (const char16_t* n : ANames) g->Columns()->Add()->SetFieldName(n);
  ZvPump();
}

inline std::vector<std::string> Lines(const std::string& AText) {
  std::vector<std::string> r;
  size_t start = 0;
  for (size_t at; (at = AText.find("\r\n", start)) != std::string::npos; start = at + 2)
    r.push_back(AText.substr(start, at - start));
  EXPECT_EQ(start, AText.size()) << "every line ends with CR LF";
  return r;
}

// The image column and the pressed column as a test sets them.
class TCopyGrid : public TZvDBGrid {
 public:
  using TZvDBGrid::TZvDBGrid;
  bool ImageColumn = false;
  // A mouse press on the title of data column ACol.
  void PressTitle(int ACol) {
    const TRect r = GridCellRect(ACol + 1, 0);
    MouseDown(mbRight, {}, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    MouseUp(mbRight, {}, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }

 protected:
  bool HasImageColumn() override { return ImageColumn; }
};

class ZvDBGridCopyTest : public ZvDBGridTest {
 protected:
  void SetUp() override {
    ZvDBGridTest::SetUp();
    ZvResetClipboard();
    ZvHeadlessDialogs().Reset();
    // Boxes answered from the script and recorded.
    ZvSetModalHook(&ZvScriptedModalHook);
    Board = MakeObj<TRecordingWaitBoard>();
    ZvWaitWinSetBoard(IRef<IZvWaitBoard>(Board.get()));
  }
  void TearDown() override {
    fForm.reset();
    fSources.clear();
    fOwnData.reset();
    fKinds.reset();
    ZvWaitWinSetBoard(ZvNullWaitWinBoard());
    ZvHeadlessDialogs().Reset();
    ZvResetClipboard();
    ZvDBGridTest::TearDown();
  }
  // A grid over the data set (not owned), multi-select on.
  TCopyGrid* GridOver(TDataSet* ADataSet, int W = 600) {
    auto* g = new TCopyGrid(fForm.get());
    g->SetName(u"copygrid" + IntToStr(++fCopyGrids));
    g->SetParent(fForm.get());
    g->SetBounds(0, 0, W, 200);
    fSources.push_back(std::make_unique<TDataSource>(nullptr));
    fSources.back()->SetDataSet(ADataSet);
    g->SetDataSource(fSources.back().get());
    g->SetMultiSelect(true);
    ZvPump();
    return g;
  }
  // A narrow grid (its columns scroll) over a table of ARows numbered rows.
  TCopyGrid* NarrowTableGrid(int ARows) {
    TCopyGrid* g = GridOver(nullptr, 140);
    fTable = std::make_unique<TGridTable>(ARows);
    fSources.back()->SetDataSet(fTable.get());
    ZvPump();
    return g;
  }
  TCopyGrid* KindsGrid() {
    fKinds = std::make_unique<TKindsTable>();
    return GridOver(fKinds.get());
  }
  // A framework data set of ARows items RowID(1)..RowID(N).
  TCopyGrid* ItemsGrid(int ARows) {
    fOwnData = std::make_unique<TOIDItemsSet>(ARows);
    fOwnData->Open();
    return GridOver(fOwnData.get());
  }
  void Mark(TDataSet* ADataSet, std::initializer_list<int> ARows, TZvDBGrid* g) {
    for (int row : ARows) {
      ADataSet->First();
      ADataSet->MoveBy(row - 1);
      g->SelectedRows()->SetCurrentRowSelected(true);
    }
  }
  static std::string Clip() { return StringToUTF8(Clipboard()->AsText()); }
  static bool WaitStopped() { return ZvWaitWinManager().HidePending() || !ZvWaitWinManager().Shown(); }

  IRef<TRecordingWaitBoard> Board;
  std::unique_ptr<TKindsTable> fKinds;
  std::unique_ptr<TTestItemsSet> fOwnData;
  std::vector<std::unique_ptr<TDataSource>> fSources;
  int fCopyGrids = 0;
};
