// The multi-line grid under test: a shown form with the style manager and
// the registry of named image lists in place (the component layer's boxes
// fixture), a memory table of typed fields, and helpers that add columns
// and paint the grid into a recording canvas.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../cmpl_dbgrid/DataItemsSet.h"
#include "../zcl_boxes/ZclBoxesFixture.h"
#include "Canvas.h"
#include "RxMemDS.h"
#include "ZRLMessageBox.h"
#include "iZCLDialogs.h"
#include "uZvMultiGrid.h"

// ID (integer), Name (wide string of 20), Amount (float), Day (date-time),
// Flag (boolean), Secs (float), Kind (integer), Img (integer); rows 1..N:
// Name "Položka i", Amount i * 10.5, Day 1.1.2024 + i, Flag for odd rows,
// Secs i * 60, Kind i mod 3, Img i mod 3.
class TMultiGridTable : public TRxMemoryData {
 public:
  explicit TMultiGridTable(int ARows = 8) : TRxMemoryData(nullptr) {
    FieldDefs().Add(u"ID", ftInteger);
    FieldDefs().Add(u"Name", ftWideString, 20);
    FieldDefs().Add(u"Amount", ftFloat);
    FieldDefs().Add(u"Day", ftDateTime);
    FieldDefs().Add(u"Flag", ftBoolean);
    FieldDefs().Add(u"Secs", ftFloat);
    FieldDefs().Add(u"Kind", ftInteger);
    FieldDefs().Add(u"Img", ftInteger);
    Open();
    for (int i = 1; i <= ARows; ++i)
      AppendRecord({Variant(i), Variant(u"Položka " + IntToStr(i)), Variant(i * 10.5), Variant(TDateTime(45292 + i)),
                    Variant(i % 2 == 1), Variant(i * 60.0), Variant(i % 3), Variant(i % 3)});
    First();
  }
  void DoBeforeDelete() override {
    TRxMemoryData::DoBeforeDelete();
    Gone.insert(Bookmark().Bytes());
  }
  // Moves to row N (1-based).
  void RecNoTo(int ARow) {
    First();
    MoveBy(ARow - 1);
  }
  // Rows deleted count as gone (the table's own test keeps them valid).
  bool BookmarkValid(const TBookmark& B) override { return TRxMemoryData::BookmarkValid(B) && !Gone.count(B.Bytes()); }
  std::set<TBytes> Gone;
  // False: the table refuses every change.
  bool Modifiable = true;
  bool GetCanModify() override { return Modifiable && TRxMemoryData::GetCanModify(); }
  TBytes Mark(int ARow) {
    TBookmark keep = Bookmark();
    RecNoTo(ARow);
    TBytes b = Bookmark().Bytes();
    GotoBookmark(keep);
    return b;
  }
};

// The grid whose design flag tests can set.
class TTestMultiGrid : public TZvMultiGrid {
 public:
  using TZvMultiGrid::TZvMultiGrid;
  using TZvMultiGrid::MouseDown;
  using TZvMultiGrid::MouseMove;
  using TZvMultiGrid::MouseUp;
  using TZvMultiGrid::CanEditShow;
  // Sees (and may refuse, by raising) each edit text the editor hands over;
  // the last one taken.
  std::function<void(const UnicodeString&)> OnSetEditText;
  void SetEditText(TZvMultiGridCustomColumn* ACol, const UnicodeString& AValue) override {
    if (OnSetEditText) OnSetEditText(AValue);
    TZvMultiGrid::SetEditText(ACol, AValue);
    fEditTextHeld = AValue;
  }
  const UnicodeString& EditTextHeld() const { return fEditTextHeld; }
  UnicodeString fEditTextHeld;
};

class MultiGridTest : public ZclBoxesTest {
 protected:
  void SetUp() override {
    ZclBoxesTest::SetUp();
    uZvMultiGridInitialization();
    ZvHeadlessDialogs().Reset();
    ZvSetModalHook(&ZvScriptedModalHook);
    fForm = ZclMakeForm(420, 320, clWhite);
  }
  void TearDown() override {
    fForm.reset();
    fSource.reset();
    fTable.reset();
    fItems.reset();
    TZvActiveRows::SetRecordingImages(false);
    ZvHeadlessDialogs().Reset();
    ZvSetModalHook(nullptr);
    uZvMultiGridFinalization();
    ZclBoxesTest::TearDown();
  }
  // A grid on the form, the client AW x AH, over a table of ARows rows (no
  // data source when ARows is negative).
  TTestMultiGrid* NewGrid(int ARows = 8, int AW = 300, int AH = 240) {
    auto* g = new TTestMultiGrid(fForm.get());
    g->SetName(u"grid");
    g->SetParent(fForm.get());
    g->SetBounds(0, 0, AW, AH);
    if (ARows >= 0) {
      fTable = std::make_unique<TMultiGridTable>(ARows);
      fSource = std::make_unique<TDataSource>(nullptr);
      fSource->SetDataSet(fTable.get());
      g->SetDataSource(fSource.get());
    }
    ZvPump();
    return g;
  }
  // A column of the class on the grid: owned by the form, named, placed.
  template <class T = TZvMultiGridColumn>
  T* AddColumn(TZvMultiGrid* AGrid, const char16_t* AName, const char16_t* AField, int AWidth, int ALayout = 0,
               int ALine = 0, int AOrder = 0) {
    auto* c = new T(fForm.get());
    c->SetName(AName);
    c->SetLayout(ALayout);
    c->SetLine(ALine);
    c->SetOrder(AOrder);
    c->SetWidth(AWidth);
    c->SetCaption(AName);
    c->SetFieldName(AField);
    AGrid->AddColumn(c);
    return c;
  }
  // Paints the grid into a recording canvas of the grid's client size and
  // answers its calls.
  std::vector<std::string> PaintCalls(TZvMultiGrid* AGrid, const TRect* AUpdate = nullptr) {
    ZvPump();
    fCanvas = std::make_unique<TZvRecordingCanvas>(AGrid->ClientWidth(), AGrid->ClientHeight(), clBlack);
    TZvCanvas* oldTarget = ZvPaintTarget();
    const TPoint oldOrigin = ZvPaintTargetOrigin();
    ZvSetPaintTarget(fCanvas.get(), AGrid->ClientToScreen(TPoint{0, 0}));
    if (AUpdate)
      InvalidateRect(AGrid->Handle(), AUpdate, false);
    else
      InvalidateRect(AGrid->Handle(), nullptr, false);
    UpdateWindow(AGrid->Handle());
    ZvSetPaintTarget(oldTarget, oldOrigin);
    return fCanvas->Calls;
  }
  // The calls that copy a row image, by their top.
  static std::vector<int> CopiedTops(const std::vector<std::string>& ACalls) {
    std::vector<int> r;
    for (const std::string& c : ACalls)
      if (c.rfind("CopyRect 0,", 0) == 0) r.push_back(std::stoi(c.substr(c.find(',') + 1)));
    return r;
  }
  // The grid over a framework data set of ARows items ("ID", "Name"); the
  // items set lives with the fixture.
  TTestMultiGrid* NewItemsGrid(int ARows) {
    TTestMultiGrid* g = NewGrid(-1);
    fItems = std::make_unique<TTestItemsSet>(ARows);
    fItems->Open();
    fSource = std::make_unique<TDataSource>(nullptr);
    fSource->SetDataSet(fItems.get());
    g->SetDataSource(fSource.get());
    ZvPump();
    return g;
  }
  std::unique_ptr<TForm> fForm;
  std::unique_ptr<TTestItemsSet> fItems;
  std::unique_ptr<TMultiGridTable> fTable;
  std::unique_ptr<TDataSource> fSource;
  std::unique_ptr<TZvRecordingCanvas> fCanvas;
};
