/*
 * Shows one grouping of the statistics: threads, a main method table, the selected method's
 * callers and children calls, and a detail form from its area. The tables are virtual, knowing a
 * row count and asking for row contents as needed. While a filter is set,
 * fMethodsListVisibleIndexes maps the main table's rows to list positions. Choosing a thread,
 * changing the filter or sorting the main table leads to ApplyFilter, which rebuilds that map,
 * refreshes the dependent tables and selects the former method again by its hash. DisposeData must
 * drop the lists before the outputs behind them are disposed of.
 */
#include "rProfilingHandler.h"

#include "Clipbrd.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "iGenericsCollectionsFactory.h"
#include "iProfilerACe.h"
#include "iProfilerOutput.h"
#include "iZRLScope.h"
#include "rProfilerArea.h"
#include "uProfilerFile.h"
#include "uRegex.h"
#include "uZCLFileDialogs.h"
#include "uZCLLabel.h"
#include "uZCLPanel.h"
#include "uZCLSplitter.h"
#include "uZCLTreeView.h"

namespace {

// The list's columns: caption, width, alignment and the sort field a click
// on the column sorts by.
struct TColumnLook {
  const char16_t* Caption;
  int Width;
  TAlignment Alignment;
  TZvSortField Field;
};
// The order must match FillRow: the first column is the item's caption, the other seven are its
// sub-items in this sequence. A column added here needs its text added there.
constexpr TColumnLook kColumns[] = {
    {u"method", 300, taLeftJustify, sfMethod},           {u"w/children", 80, taRightJustify, sfWithChildren},
    {u"wo/children", 80, taRightJustify, sfWithoutChildren}, {u"calls", 60, taRightJustify, sfNumberOfCalls},
    {u"min", 80, taRightJustify, sfMinCall},              {u"max", 80, taRightJustify, sfMaxCall},
    {u"avg", 80, taRightJustify, sfAvgCall},              {u"ThreadId", 80, taRightJustify, sfThread},
};

// Regular expressions offered in the filter box, matched without regard to case against a method's
// display text: [.]Load$ takes TOrder.Load and torder.load but not TOrder.LoadAll.
constexpr const char16_t* kFilters[] = {u"",
                                        u"[.]Load$",
                                        u"[.]LoadEntityValues$",
                                        u"[.]Load$|[.]LoadEntityValues$",
                                        u"[.]Save$",
                                        u"[.]Validate$",
                                        u"TCP.*(Send|Recv)",
                                        u"^PA|^SRV.PA"};

// The cache keeps the forms as the objects of its area codes.
class TAreaFormRef : public TObject {
 public:
  explicit TAreaFormRef(TZvProfilerAreaForm* AForm) : Form(AForm) {}
  // Held but not owned: freeing the wrapper leaves the form alone.
  TZvProfilerAreaForm* Form;
};

// A result of 0 stands for no method, and LocateMethod reads it that way.
uint32_t KeyOf(const IRef<IZvMethodStatistics>& AStatistics) { return AStatistics ? AStatistics->GetHash() : 0; }

// Writes each UTF-16 unit low byte first, whatever the machine's own order: the letter A (0x0041)
// becomes 41 00. CopyToClipboard puts the pairs together in the same order, and SaveToFile writes
// the byte order mark that goes with it.
void WriteUnits(TStream& AStream, const UnicodeString& AText) {
  std::vector<uint8_t> bytes;
  bytes.reserve(AText.size() * 2);
  for (char16_t u : AText) {
    bytes.push_back(static_cast<uint8_t>(u & 0xFF));
    bytes.push_back(static_cast<uint8_t>(u >> 8));
  }
  if (!bytes.empty()) AStream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

// Doubles the quotes inside the text, as CSV readers expect: a"b becomes "a""b".
UnicodeString Quoted(const UnicodeString& AText) {
  UnicodeString r = u"\"";
  for (char16_t c : AText) {
    if (c == u'"') r += u'"';
    r += c;
  }
  return r + u"\"";
}

template <class T>
T* Make(TComponent* AOwner, const char16_t* AName, TWinControl* AParent) {
  T* c = new T(AOwner);
  c->SetName(AName);
  c->SetParent(AParent);
  return c;
}

TZCLLabel* MakeLabel(TComponent* AOwner, const char16_t* AName, TWinControl* AParent, const char16_t* ACaption,
                     int ALeft, int ATop) {
  TZCLLabel* l = Make<TZCLLabel>(AOwner, AName, AParent);
  l->SetLeft(ALeft);
  l->SetTop(ATop);
  l->SetCaption(ACaption);
  return l;
}

// ASize is the height of a top or bottom panel and the width of a left or right one; alClient
// ignores it, so those callers pass 0. The size is set first, so the panel is aligned with its
// final measure.
TZCLPanel* MakePanel(TComponent* AOwner, const char16_t* AName, TWinControl* AParent, TAlign AAlign, int ASize) {
  TZCLPanel* p = Make<TZCLPanel>(AOwner, AName, AParent);
  p->SetCaption(u"");
  p->SetBevelOuter(bvNone);
  if (AAlign == alTop || AAlign == alBottom) p->SetHeight(ASize);
  else if (AAlign == alLeft || AAlign == alRight) p->SetWidth(ASize);
  p->SetAlign(AAlign);
  return p;
}

}  // namespace

TZvProfilingHandlerFrame::TZvProfilingHandlerFrame(TComponent* AOwner) : TForm(AOwner) {
  SetClientSize(900, 600);
  SetColor(clBtnFace);
  Font().SetName(u"MS Shell Dlg 2");
  Font().SetHeight(-11);

  // The whole visible content hangs under this panel and not directly under the form, so SetDockTo
  // can move it to a tab in one step.
  pnFrame = MakePanel(this, u"pnFrame", this, alClient, 0);

  alActions = new TActionList(this);
  alActions->SetName(u"alActions");
  actShowCallers = new TAction(this);
  actShowCallers->SetName(u"actShowCallers");
  actShowCallers->SetCaption(u"Show callers");
  actShowCallers->SetActionList(alActions);
  actShowCallers->OnExecute =
      TZvNotifyEvent::Bind<TZvProfilingHandlerFrame, &TZvProfilingHandlerFrame::actShowCallersExecute>(this);
  actShowChildrenCalls = new TAction(this);
  actShowChildrenCalls->SetName(u"actShowChildrenCalls");
  actShowChildrenCalls->SetCaption(u"Show children calls");
  actShowChildrenCalls->SetActionList(alActions);
  actShowChildrenCalls->OnExecute =
      TZvNotifyEvent::Bind<TZvProfilingHandlerFrame, &TZvProfilingHandlerFrame::actShowChildrenCallsExecute>(this);

  tbFuntions = Make<TToolBar>(this, u"tbFuntions", pnFrame);
  tbFuntions->SetAlign(alTop);
  tbFuntions->SetShowCaptions(true);
  tbFuntions->SetButtonWidth(120);
  tbShowCallers = Make<TToolButton>(this, u"tbShowCallers", tbFuntions);
  tbShowCallers->SetStyle(tbsCheck);
  tbShowCallers->SetAllowAllUp(true);
  tbShowCallers->SetAction(actShowCallers);
  tbShowChildrenCalls = Make<TToolButton>(this, u"tbShowChildrenCalls", tbFuntions);
  tbShowChildrenCalls->SetStyle(tbsCheck);
  tbShowChildrenCalls->SetAllowAllUp(true);
  tbShowChildrenCalls->SetAction(actShowChildrenCalls);
  // 120 is the button width set above, so this button lands to the right of the first.
  tbShowChildrenCalls->SetLeft(120);

  pnMethodDetail = MakePanel(this, u"pnMethodDetail", pnFrame, alBottom, 125);
  // Keeps the splitter from squeezing the detail below the height it starts with.
  pnMethodDetail->Constraints().MinHeight = 125;
  pnMethodDetail2 = MakePanel(this, u"pnMethodDetail2", pnMethodDetail, alTop, 20);
  lblMethodDetail = MakeLabel(this, u"lblMethodDetail", pnMethodDetail2, u"Method &detail:", 4, 4);
  splitterMethod = Make<TZCLSplitter>(this, u"splitterMethod", pnFrame);
  splitterMethod->SetAlign(alBottom);
  splitterMethod->SetHeight(5);
  // Among controls of the same alignment the position decides the order, so the splitter is moved
  // to the inner edge of the panel it resizes. The other splitters below are placed for the same
  // reason.
  splitterMethod->SetTop(pnMethodDetail->Top() - 3);

  pnTheaders = MakePanel(this, u"pnTheaders", pnFrame, alLeft, 185);
  lblThreads = MakeLabel(this, u"lblThreads", pnTheaders, u"Threads:", 4, 4);
  lblThreads->SetAlign(alTop);
  tvThreads = Make<TZCLTreeView>(this, u"tvThreads", pnTheaders);
  tvThreads->SetAlign(alClient);
  tvThreads->SetShowButtons(false);
  tvThreads->SetShowRoot(false);
  tvThreads->OnChange = TZvNotifyEvent::Bind<TZvProfilingHandlerFrame, &TZvProfilingHandlerFrame::tvThreadsChange>(this);
  splitterRight = Make<TZCLSplitter>(this, u"splitterRight", pnFrame);
  splitterRight->SetWidth(5);
  splitterRight->SetAlign(alLeft);
  splitterRight->SetLeft(pnTheaders->Width());

  pnMain = MakePanel(this, u"pnMain", pnFrame, alClient, 0);
  pnCallers = MakePanel(this, u"pnCallers", pnMain, alTop, 120);
  lblShowCallers = MakeLabel(this, u"lblShowCallers", pnCallers, u"Show &callers:", 4, 4);
  lblShowCallers->SetAlign(alTop);
  lvCallers = Make<TListView>(this, u"lvCallers", pnCallers);
  lvCallers->SetAlign(alClient);
  splitterTop = Make<TZCLSplitter>(this, u"splitterTop", pnMain);
  splitterTop->SetAlign(alTop);
  splitterTop->SetHeight(5);
  splitterTop->SetTop(pnCallers->Top() + pnCallers->Height());

  pnChildrenCalls = MakePanel(this, u"pnChildrenCalls", pnMain, alBottom, 120);
  lblChildrenCalls = MakeLabel(this, u"lblChildrenCalls", pnChildrenCalls, u"C&hildren calls:", 4, 4);
  lblChildrenCalls->SetAlign(alTop);
  lvChildrenCalls = Make<TListView>(this, u"lvChildrenCalls", pnChildrenCalls);
  lvChildrenCalls->SetAlign(alClient);
  splitterBottom = Make<TZCLSplitter>(this, u"splitterBottom", pnMain);
  splitterBottom->SetAlign(alBottom);
  splitterBottom->SetHeight(5);
  splitterBottom->SetTop(pnChildrenCalls->Top() - 3);

  pnMethodStatistics = Make<TPanel>(this, u"pnMethodStatistics", pnMain);
  pnMethodStatistics->SetCaption(u"");
  pnMethodStatistics->SetBevelOuter(bvNone);
  pnMethodStatistics->SetAlign(alClient);
  pnMethodStatisticsFilter = MakePanel(this, u"pnMethodStatisticsFilter", pnMethodStatistics, alTop, 27);
  ZCLLabel1 = MakeLabel(this, u"ZCLLabel1", pnMethodStatisticsFilter, u"&Methods:", 4, 7);
  const int stripWidth = pnMethodStatisticsFilter->Width();
  edMethodStatisticsFilter = Make<TComboBox>(this, u"edMethodStatisticsFilter", pnMethodStatisticsFilter);
  // 254 less the width of 250 leaves a gap of 4 at the right edge, and the right anchor keeps that
  // gap when the strip grows.
  edMethodStatisticsFilter->SetBounds(stripWidth - 254, 3, 250, 21);
  edMethodStatisticsFilter->SetAnchors(TAnchors{akTop, akRight});
  for (const char16_t* f : kFilters) edMethodStatisticsFilter->Items()->Add(f);
  // Chosen before OnChange is bound: the handler works on lvMethodStatistics, which does not exist
  // yet.
  edMethodStatisticsFilter->SetItemIndex(0);
  edMethodStatisticsFilter->OnChange =
      TZvNotifyEvent::Bind<TZvProfilingHandlerFrame, &TZvProfilingHandlerFrame::edMethodStatisticsFilterChange>(this);
  ZCLLabel2 = MakeLabel(this, u"ZCLLabel2", pnMethodStatisticsFilter, u"&Filter:", stripWidth - 290, 7);
  ZCLLabel2->SetAnchors(TAnchors{akTop, akRight});
  ZCLLabel2->SetFocusControl(edMethodStatisticsFilter);
  lvMethodStatistics = Make<TListView>(this, u"lvMethodStatistics", pnMethodStatistics);
  lvMethodStatistics->SetAlign(alClient);
  ZCLLabel1->SetFocusControl(lvMethodStatistics);
  lblShowCallers->SetFocusControl(lvCallers);
  lblChildrenCalls->SetFocusControl(lvChildrenCalls);

  mnuListView = new TPopupMenu(this);
  mnuListView->SetName(u"mnuListView");
  miCopyToClipboard = new TMenuItem(this);
  miCopyToClipboard->SetName(u"miCopyToClipboard");
  miCopyToClipboard->SetCaption(u"Copy to clipboard");
  miCopyToClipboard->SetShortCut(ShortCut(u'C', 4));
  miCopyToClipboard->OnClick =
      TZvNotifyEvent::Bind<TZvProfilingHandlerFrame, &TZvProfilingHandlerFrame::miCopyToClipboardClick>(this);
  mnuListView->Items()->Add(miCopyToClipboard);
  miSaveToFile = new TMenuItem(this);
  miSaveToFile->SetName(u"miSaveToFile");
  miSaveToFile->SetCaption(u"Save to file");
  miSaveToFile->OnClick =
      TZvNotifyEvent::Bind<TZvProfilingHandlerFrame, &TZvProfilingHandlerFrame::miSaveToFileClick>(this);
  mnuListView->Items()->Add(miSaveToFile);

  ZCLSaveDialog1 = new TZCLSaveDialog(this);
  ZCLSaveDialog1->SetName(u"ZCLSaveDialog1");
  ZCLSaveDialog1->SetDefaultExt(u"*.csv");
  ZCLSaveDialog1->SetFilter(u"Text as comma-separated values(csv)|*.csv");
  ZCLSaveDialog1->SetOptions(TOpenOptions{ofOverwritePrompt, ofHideReadOnly, ofPathMustExist, ofEnableSizing});

  for (TListView* lv : {lvCallers, lvMethodStatistics, lvChildrenCalls}) {
    lv->SetOwnerData(true);
    lv->SetBorderStyle(TFormBorderStyle::bsNone);
    lv->SetHideSelection(false);
    // The three tables share one menu, so its handlers have to ask PopupListView which table it
    // was opened on.
    lv->SetPopupMenu(mnuListView);
    lv->OnKeyUp = TKeyEvent::Bind<TZvProfilingHandlerFrame, &TZvProfilingHandlerFrame::lvKeyUp>(this);
  }
  using F = TZvProfilingHandlerFrame;
  lvMethodStatistics->OnData = TLVOwnerDataEvent::Bind<F, &F::lvMethodStatisticsData>(this);
  lvCallers->OnData = TLVOwnerDataEvent::Bind<F, &F::lvCallersData>(this);
  lvChildrenCalls->OnData = TLVOwnerDataEvent::Bind<F, &F::lvChildrenCallsData>(this);
  lvMethodStatistics->OnSelectItem = TLVSelectItemEvent::Bind<F, &F::lvMethodStatisticsSelectItem>(this);
  lvMethodStatistics->OnColumnClick = TLVColumnClickEvent::Bind<F, &F::lvMethodStatisticsColumnClick>(this);
  lvCallers->OnColumnClick = TLVColumnClickEvent::Bind<F, &F::lvCallersColumnClick>(this);
  lvChildrenCalls->OnColumnClick = TLVColumnClickEvent::Bind<F, &F::lvChildrenCallsColumnClick>(this);
  lvMethodStatistics->OnCustomDrawItem = TLVCustomDrawItemEvent::Bind<F, &F::lvMethodStatisticsCustomDrawItem>(this);
  lvMethodStatistics->OnCustomDrawSubItem =
      TLVCustomDrawSubItemEvent::Bind<F, &F::lvMethodStatisticsCustomDrawSubItem>(this);
  lvCallers->OnCustomDrawItem = TLVCustomDrawItemEvent::Bind<F, &F::lvCallersCustomDrawItem>(this);
  lvCallers->OnCustomDrawSubItem = TLVCustomDrawSubItemEvent::Bind<F, &F::lvCallersCustomDrawSubItem>(this);
  lvChildrenCalls->OnCustomDrawItem = TLVCustomDrawItemEvent::Bind<F, &F::lvChildrenCallsCustomDrawItem>(this);
  lvChildrenCalls->OnCustomDrawSubItem =
      TLVCustomDrawSubItemEvent::Bind<F, &F::lvChildrenCallsCustomDrawSubItem>(this);
  lvCallers->OnDblClick = TZvNotifyEvent::Bind<F, &F::lvCallersDblClick>(this);
  lvChildrenCalls->OnDblClick = TZvNotifyEvent::Bind<F, &F::lvChildrenCallsDblClick>(this);
  OnActivate = TZvNotifyEvent::Bind<F, &F::FormActivate>(this);

  // The list owns the wrappers put into it. Find searches by halves and needs the sorted order,
  // and dupError turns a second entry for the same area code into an error.
  fAreaFrameCache = std::make_unique<TStringList>(true);
  fAreaFrameCache->SetSorted(true);
  fAreaFrameCache->SetDuplicates(dupError);
}

TZvProfilingHandlerFrame::~TZvProfilingHandlerFrame() {
  // Set before anything else, so that a selection event arriving during the teardown leaves
  // tvThreadsChange at once.
  fDestroying = true;
  Dispose();
  fAreaFrameCache.reset();
  // The controls outlive this destructor's body and are freed by the base class, when the fields
  // the handlers read are already gone; hence the handlers are cut off here.
  for (TListView* lv : {lvCallers, lvMethodStatistics, lvChildrenCalls}) {
    lv->OnData = nullptr;
    lv->OnSelectItem = nullptr;
    lv->OnCustomDrawItem = nullptr;
    lv->OnCustomDrawSubItem = nullptr;
  }
  tvThreads->OnChange = nullptr;
  edMethodStatisticsFilter->OnChange = nullptr;
}

// The two toggle methods are called directly to bring the panels in line with their buttons, which
// start raised, so callers and children calls begin hidden. Call this once for a frame:
// InitListView appends columns and would add a second set.
void TZvProfilingHandlerFrame::Initialize() {
  actShowCallersExecute(this);
  actShowChildrenCallsExecute(this);
  InitListView(lvMethodStatistics);
  InitListView(lvCallers);
  InitListView(lvChildrenCalls);
  FillThreads();
}

void TZvProfilingHandlerFrame::InitListView(TListView* AListView) {
  ZRL_ASSERT(AListView);
  AListView->SetViewStyle(vsReport);
  AListView->SetReadOnly(true);
  AListView->SetRowSelect(true);
  AListView->SetHideSelection(false);
  for (const TColumnLook& look : kColumns) {
    TListColumn* c = AListView->Columns()->Add();
    c->SetCaption(look.Caption);
    c->SetWidth(look.Width);
    c->SetAlignment(look.Alignment);
    // The column carries its own sort field, so SortByColumn need not know the positions of
    // columns.
    c->SetTag(look.Field);
  }
}

void TZvProfilingHandlerFrame::SetDockTo(TWinControl* AControl) {
  pnFrame->SetParent(AControl);
  // Only the panel is shown in the new parent. The form stays behind as owner of the controls and
  // home of the handlers, and needs no window for that.
  DestroyHandle();
}

TWinControl* TZvProfilingHandlerFrame::GetDockTo() const { return pnFrame->Parent(); }

void TZvProfilingHandlerFrame::HideMethodDetail() {
  pnMethodDetail->SetVisible(false);
  splitterMethod->SetVisible(false);
}

// Turns a row of the main table into its statistics. If the map holds 3 and 8, row 1 gives entry 8
// of the list; without a map it gives entry 1. No selection (-1), no list or a position past its
// end gives an empty result.
IRef<IZvMethodStatistics> TZvProfilingHandlerFrame::GetMethodStatistics(int ARow) {
  if (ARow < 0 || !fMethodsList) return {};
  int position = ARow;
  if (fMethodsListVisibleIndexes && ARow < fMethodsListVisibleIndexes->GetCount())
    position = fMethodsListVisibleIndexes->GetItem(ARow);
  if (position < fMethodsList->GetCount()) return fMethodsList->GetItem(position);
  return {};
}

IRef<IZvMethodStatistics> TZvProfilingHandlerFrame::SelectedStatistics() {
  return GetMethodStatistics(lvMethodStatistics->ItemIndex());
}

void TZvProfilingHandlerFrame::FillThreads() {
  // Clearing the tree can report a changed selection, and the flag makes tvThreadsChange ignore
  // it, so a vanishing node does not choose a thread.
  fStartCleaningThread = true;
  {
    TZvScopeExit atEnd([&] { fStartCleaningThread = false; });
    tvThreads->Items()->Clear();
  }
  if (!fMethodsList) return;
  IRef<IZvStrings<int32_t>> keys = fMethodsList->GetKeys();
  tvThreads->Items()->BeginUpdate();
  TZvScopeExit atEnd([&] { tvThreads->Items()->EndUpdate(); });
  for (int i = 0; i < keys->GetCount(); ++i) {
    TTreeNode* node = tvThreads->Items()->AddChild(nullptr, keys->GetString(i));
    // The number itself is stored in the pointer, which is no address; tvThreadsChange and
    // UpdateSettings cast it back the same way.
    node->SetData(reinterpret_cast<void*>(static_cast<intptr_t>(keys->GetDataValue(i))));
  }
}

void TZvProfilingHandlerFrame::SetMethodsList(const IRef<IZvMethodsList>& AValue) {
  // Virtual mode is off while the list is exchanged, so the table does not ask for rows halfway.
  // Leaving the block turns it on again and rebuilds the visible rows, after an exception too.
  lvMethodStatistics->SetOwnerData(false);
  {
    TZvScopeExit atEnd([&] {
      lvMethodStatistics->SetOwnerData(true);
      ApplyFilter();
    });
    fMethodsList = AValue;
    FillThreads();
    if (tvThreads->Items()->Count() > 0) {
      // Cleared first, so that choosing the first node is a real change and tvThreadsChange hands
      // its key to the new list.
      tvThreads->SetSelected(nullptr);
      tvThreads->SetSelected(tvThreads->Items()->GetFirstNode());
      // Sorted inside the block, so that the ApplyFilter at its end builds the map from the final
      // positions.
      if (fMethodsList) Busy([&] { fMethodsList->SortBy(sfWithChildren); });
    }
  }
  // ApplyFilter may have gone back to the method selected earlier, but a new list starts at the
  // top. A filter that lets nothing through leaves the count at 0 and nothing is selected.
  if (lvMethodStatistics->Items()->Count() > 0) {
    TListItem* first = lvMethodStatistics->Items()->Item(0);
    first->SetSelected(true);
    first->SetFocused(true);
    first->MakeVisible(false);
  }
}

void TZvProfilingHandlerFrame::tvThreadsChange(TObject*) {
  if (fStartCleaningThread || fDestroying) return;
  if (!fMethodsList) {
    // Without a list a count of 0 keeps the table from asking for rows.
    lvMethodStatistics->Items()->SetCount(0);
    return;
  }
  TTreeNode* node = tvThreads->Selected();
  // A cleared selection, such as SetMethodsList makes for a moment, leaves the list's thread as it
  // is.
  if (!node) return;
  fMethodsList->SetSelectKey(static_cast<int32_t>(reinterpret_cast<intptr_t>(node->Data())));
  // With another thread the list's positions may stand for other methods, so the old map no longer
  // holds.
  ApplyFilter();
}

void TZvProfilingHandlerFrame::edMethodStatisticsFilterChange(TObject*) { ApplyFilter(); }

void TZvProfilingHandlerFrame::ApplyFilter() {
  // Taken before the map changes, because afterwards the selected row number may stand for another
  // method.
  const uint32_t key = KeyOf(SelectedStatistics());
  BuildVisibleIndexes(edMethodStatisticsFilter->Text());
  lvMethodStatistics->Invalidate();
  RefreshDetails();
  // Goes back to the same method, or to the first row if it was filtered out. The focus is not
  // moved, so the user can go on typing in the filter box.
  LocateMethod(fMethodsList, lvMethodStatistics, key, false);
}

// Collects the positions of the matching entries in list order. If entries 0, 2 and 5 of six
// match, the map is 0, 2, 5 and the table gets three rows.
void TZvProfilingHandlerFrame::BuildVisibleIndexes(const UnicodeString& APattern) {
  if (fMethodsList && !APattern.empty()) {
    // Compiled before anything changes: a bad pattern leaves the rows.
    TZvRegEx regex;
    regex.SetOptions(PreOpt(preCaseLess));
    regex.SetRegEx(APattern);
    regex.Study();
    lvMethodStatistics->Items()->BeginUpdate();
    {
      TZvScopeExit atEnd([&] { lvMethodStatistics->Items()->EndUpdate(); });
      IRef<IZvList<int32_t>> visible = CFxCollectionsFactory<int32_t>::NewList();
      const int count = fMethodsList->GetCount();
      for (int i = 0; i < count; ++i) {
        regex.SetSubject(fMethodsList->GetItem(i)->GetDisplayMethod());
        if (regex.Match()) visible->Add(i);
      }
      // The map and the row count change together within the update, so the table is not drawn
      // with a count that does not fit the map.
      fMethodsListVisibleIndexes = visible;
      lvMethodStatistics->Items()->SetCount(visible->GetCount());
    }
    return;
  }
  // No map means that row and position are the same number.
  fMethodsListVisibleIndexes = nullptr;
  lvMethodStatistics->Items()->SetCount(fMethodsList ? fMethodsList->GetCount() : 0);
}

// Selects the row whose method has the hash AKey. A key of 0, or one not among the rows, leads to
// the first row, so a table with rows does not end up without a selection.
void TZvProfilingHandlerFrame::LocateMethod(const IRef<IZvMethodsList>& AList, TListView* AListView, uint32_t AKey,
                                            bool AFocus) {
  int row = -1;
  if (AKey != 0 && AList) {
    // Only the main list is filtered. There the search runs over the map and yields a row, not a
    // position: with the map 3, 8 a match at position 8 selects row 1. The other lists have equal
    // rows and positions.
    if (AList.get() == fMethodsList.get() && fMethodsListVisibleIndexes) {
      const int count = fMethodsList->GetCount();
      for (int r = 0; r < fMethodsListVisibleIndexes->GetCount() && row < 0; ++r) {
        const int position = fMethodsListVisibleIndexes->GetItem(r);
        if (position >= 0 && position < count && AList->GetItem(position)->GetHash() == AKey) row = r;
      }
    } else {
      for (int i = 0; i < AList->GetCount() && row < 0; ++i)
        if (AList->GetItem(i)->GetHash() == AKey) row = i;
    }
  }
  if (row < 0) row = 0;
  // Also the way out for an empty table, which lacks even row 0.
  if (row >= AListView->Items()->Count()) return;
  TListItem* item = AListView->Items()->Item(row);
  item->SetSelected(true);
  item->SetFocused(true);
  item->MakeVisible(false);
  // Asked for after a column click or a double click, but not while a filter is applied.
  if (AFocus && AListView->CanFocus()) AListView->SetFocus();
}

// The cursor comes back even if AWork throws. Each call keeps its own saved cursor, so nested
// calls unwind in order.
template <class F>
void TZvProfilingHandlerFrame::Busy(F&& AWork) {
  const int saved = Cursor();
  SetCursor(crHourGlass);
  TZvScopeExit atEnd([&] { SetCursor(saved); });
  AWork();
}

void TZvProfilingHandlerFrame::SortByColumn(const IRef<IZvMethodsList>& AList, TListView* AListView,
                                            TListColumn* AColumn) {
  if (!AList || !AListView || !AColumn || AListView->Items()->Count() == 0) return;
  const bool own = AListView == lvMethodStatistics;
  // The selected method's hash is taken before the sort, so that the selection can follow the
  // method to its new row. The separate flag tells a method whose hash is 0 from no selection at
  // all.
  uint32_t key = 0;
  bool current = false;
  const int index = AListView->ItemIndex();
  if (index >= 0) {
    if (own) {
      IRef<IZvMethodStatistics> s = GetMethodStatistics(index);
      current = static_cast<bool>(s);
      key = KeyOf(s);
    } else if (index < AList->GetCount()) {
      current = true;
      key = AList->GetItem(index)->GetHash();
    }
  }
  Busy([&] { AList->SortBy(static_cast<TZvSortField>(AColumn->Tag())); });
  // ApplyFilter reads the selection after the sort, when the row may already stand for another
  // method; the key kept above puts this right in the last step. The dependent tables have no map
  // and just need redrawing.
  if (own) ApplyFilter();
  else AListView->Invalidate();
  // With nothing selected the sorted list's first entry is taken. A filter may hide it, and
  // LocateMethod then falls back to the first visible row.
  if (!current && AList->GetCount() > 0) key = AList->GetItem(0)->GetHash();
  LocateMethod(AList, AListView, key, true);
}

// Brings the dependent tables and the detail in line with the main selection. A hidden panel is
// not queried and keeps its old list, so whoever shows it must call this again, as the two toggle
// methods do.
void TZvProfilingHandlerFrame::RefreshDetails() {
  IRef<IZvMethodStatistics> selected = SelectedStatistics();
  if (pnChildrenCalls->Visible()) {
    fChildrenCalls = selected ? selected->GetChildrenCalls() : nullptr;
    // The new list is in place before the count is set, so a row asked for at once comes from the
    // right list.
    lvChildrenCalls->Items()->SetCount(fChildrenCalls ? fChildrenCalls->GetCount() : 0);
    lvChildrenCalls->Invalidate();
  }
  if (pnCallers->Visible()) {
    fCallers = selected ? selected->GetParentCalls() : nullptr;
    lvCallers->Items()->SetCount(fCallers ? fCallers->GetCount() : 0);
    lvCallers->Invalidate();
  }
  // An area without a detail form (a code this build has no area for, read
  // from a file or recorded by the fallback area) shows no detail: failing
  // there would stop a new list or an opened file half shown.
  if (selected && pnMethodDetail->Visible() && Supports<IZvProfilerAreaFrame>(selected->GetArea())) {
    ActivateDetailForm(selected);
    return;
  }
  lblMethodDetail->SetFocusControl(nullptr);
  // pnMethodDetail2 carries the label and stays; the other controls of the panel are hidden.
  for (int i = 0; i < pnMethodDetail->ControlCount(); ++i)
    if (TControl* c = pnMethodDetail->Controls(i); c != pnMethodDetail2) c->SetVisible(false);
  // Forgotten so that the next selection activates its form again. If the pointer stayed, a method
  // of the same area would find its form unchanged and leave it hidden.
  fSelectedFrameForm = nullptr;
}

void TZvProfilingHandlerFrame::ActivateDetailForm(const IRef<IZvMethodStatistics>& AStatistics) {
  ZRL_ASSERT(AStatistics);
  TZvProfilerAreaForm* form = GetAreaForm(AStatistics->GetArea());
  // Forms are switched only when the selection moves to another area's form, the old one being
  // deactivated first. Within one area just the data is replaced below.
  if (form != fSelectedFrameForm) {
    if (fSelectedFrameForm) fSelectedFrameForm->DeactivateFrameForm();
    fSelectedFrameForm = form;
    form->ActivateFrameForm();
  }
  form->UpdateData(AStatistics);
  lblMethodDetail->SetFocusControl(form->GetFocusControl());
}

// Keeps one form for each area code, made at first need and reused until Dispose clears the cache.
// The caller has to know that the area supports IZvProfilerAreaFrame, as RefreshDetails checks;
// without it the assertion fails.
TZvProfilerAreaForm* TZvProfilingHandlerFrame::GetAreaForm(const IRef<IZvProfilerArea>& AArea) {
  ZRL_ASSERT(AArea);
  const UnicodeString code = AArea->GetArea();
  int at = -1;
  // On success Find leaves the entry's index in at; otherwise AddObject supplies it below.
  if (!fAreaFrameCache->Find(code, at)) {
    IRef<IZvProfilerAreaFrame> frame = Supports<IZvProfilerAreaFrame>(AArea);
    if (!frame) ZRLAssertFailed(code, "rProfilingHandler", __LINE__);
    auto* form = dynamic_cast<TZvProfilerAreaForm*>(frame->CreateForm(this));
    ZRL_ASSERT(form);
    form->SetDockTo(pnMethodDetail);
    at = fAreaFrameCache->AddObject(code, new TAreaFormRef(form));
  }
  return static_cast<TAreaFormRef*>(fAreaFrameCache->Objects(at))->Form;
}

// The sender decides which list a row belongs to, so the data and drawing handlers of the three
// tables can share FillRow and ColourRow. A sender that is neither the main nor the callers table
// counts as the children table. A row outside its list gives an empty result.
IRef<IZvMethodStatistics> TZvProfilingHandlerFrame::RowStatistics(TObject* AListView, int ARow) {
  if (AListView == lvMethodStatistics) return GetMethodStatistics(ARow);
  const IRef<IZvMethodsList>& list = AListView == lvCallers ? fCallers : fChildrenCalls;
  if (list && ARow >= 0 && ARow < list->GetCount()) return list->GetItem(ARow);
  return {};
}

void TZvProfilingHandlerFrame::FillRow(const IRef<IZvMethodStatistics>& AStatistics, TListItem* AItem) {
  // A row without statistics stays blank.
  if (!AStatistics) return;
  AItem->SetCaption(AStatistics->GetDisplayMethod());
  TStringList& sub = AItem->SubItems();
  sub.Add(AStatistics->GetSpendTimeText());
  sub.Add(AStatistics->GetOwnSpendTimeText());
  sub.Add(AStatistics->GetNumberOfCallsText());
  sub.Add(AStatistics->GetMinCallText());
  sub.Add(AStatistics->GetMaxCallText());
  sub.Add(AStatistics->GetAvgCallText());
  IRef<IZvProfilerMathodCallData> call = AStatistics->GetMethodCallData();
  // An entry without call data still gets its last sub-item, left empty, so the row keeps seven of
  // them.
  sub.Add(call ? IntToStr(static_cast<int64_t>(call->GetThreadID())) : UnicodeString());
}

void TZvProfilingHandlerFrame::lvMethodStatisticsData(TObject* Sender, TListItem* Item) {
  FillRow(RowStatistics(Sender, Item->Index()), Item);
}
void TZvProfilingHandlerFrame::lvCallersData(TObject* Sender, TListItem* Item) {
  FillRow(RowStatistics(Sender, Item->Index()), Item);
}
void TZvProfilingHandlerFrame::lvChildrenCallsData(TObject* Sender, TListItem* Item) {
  FillRow(RowStatistics(Sender, Item->Index()), Item);
}

void TZvProfilingHandlerFrame::lvMethodStatisticsSelectItem(TObject*, TListItem*, bool) {
  // The event comes for selecting and for deselecting alike. RefreshDetails reads the current
  // selection itself, so the arguments are not needed.
  if (fMethodsList) RefreshDetails();
}

void TZvProfilingHandlerFrame::lvMethodStatisticsColumnClick(TObject*, TListColumn* Column) {
  SortByColumn(fMethodsList, lvMethodStatistics, Column);
}
void TZvProfilingHandlerFrame::lvCallersColumnClick(TObject*, TListColumn* Column) {
  SortByColumn(fCallers, lvCallers, Column);
}
void TZvProfilingHandlerFrame::lvChildrenCallsColumnClick(TObject*, TListColumn* Column) {
  SortByColumn(fChildrenCalls, lvChildrenCalls, Column);
}

// Runs for the caption and again for each sub-item, so the whole row takes its area's colours.
// Without an entry, an area or a canvas the colours stay as they are.
void TZvProfilingHandlerFrame::ColourRow(TCustomListView* AListView, TListItem* AItem) {
  IRef<IZvMethodStatistics> s = RowStatistics(AListView, AItem->Index());
  if (!s) return;
  IRef<IZvProfilerArea> area = s->GetArea();
  if (!area || !AListView->ItemCanvas()) return;
  AListView->ItemCanvas()->Font.SetColor(area->GetFontColor());
  AListView->ItemCanvas()->Brush.SetColor(area->GetColor());
}

void TZvProfilingHandlerFrame::lvMethodStatisticsCustomDrawItem(TCustomListView* Sender, TListItem* Item,
                                                                TCustomDrawState, bool&) {
  ColourRow(Sender, Item);
}
void TZvProfilingHandlerFrame::lvMethodStatisticsCustomDrawSubItem(TCustomListView* Sender, TListItem* Item, int,
                                                                   TCustomDrawState, bool&) {
  ColourRow(Sender, Item);
}
void TZvProfilingHandlerFrame::lvCallersCustomDrawItem(TCustomListView* Sender, TListItem* Item, TCustomDrawState,
                                                       bool&) {
  ColourRow(Sender, Item);
}
void TZvProfilingHandlerFrame::lvCallersCustomDrawSubItem(TCustomListView* Sender, TListItem* Item, int,
                                                          TCustomDrawState, bool&) {
  ColourRow(Sender, Item);
}
void TZvProfilingHandlerFrame::lvChildrenCallsCustomDrawItem(TCustomListView* Sender, TListItem* Item,
                                                             TCustomDrawState, bool&) {
  ColourRow(Sender, Item);
}
void TZvProfilingHandlerFrame::lvChildrenCallsCustomDrawSubItem(TCustomListView* Sender, TListItem* Item, int,
                                                                TCustomDrawState, bool&) {
  ColourRow(Sender, Item);
}

void TZvProfilingHandlerFrame::LocateFromDependent(const IRef<IZvMethodsList>& AList, TListView* AListView) {
  const int index = AListView->ItemIndex();
  if (index < 0 || !AList || index >= AList->GetCount()) return;
  // AList refers to fCallers or fChildrenCalls, which RefreshDetails replaces as soon as the main
  // selection moves. The hash is read before the call, and AList is not used after it. The hash is
  // needed because positions differ between the lists.
  LocateMethod(fMethodsList, lvMethodStatistics, AList->GetItem(index)->GetHash(), true);
}

void TZvProfilingHandlerFrame::lvCallersDblClick(TObject*) { LocateFromDependent(fCallers, lvCallers); }
void TZvProfilingHandlerFrame::lvChildrenCallsDblClick(TObject*) {
  LocateFromDependent(fChildrenCalls, lvChildrenCalls);
}

void TZvProfilingHandlerFrame::actShowCallersExecute(TObject*) {
  const bool down = tbShowCallers->Down();
  pnCallers->SetVisible(down);
  splitterTop->SetVisible(down);
  // The splitter goes to the lower edge of the panel that has come back, so that it does not end
  // up above it.
  if (down) splitterTop->SetTop(pnCallers->Top() + pnCallers->Height());
  RefreshDetails();
}

void TZvProfilingHandlerFrame::actShowChildrenCallsExecute(TObject*) {
  const bool down = tbShowChildrenCalls->Down();
  pnChildrenCalls->SetVisible(down);
  splitterBottom->SetVisible(down);
  // This panel lies at the bottom, so its splitter belongs above it, one splitter height higher.
  if (down) splitterBottom->SetTop(pnChildrenCalls->Top() - splitterBottom->Height());
  RefreshDetails();
}

// Reads the rows from the table and not from the list, so the text has the filter and order seen
// on screen. Each cell ends with a tab, the last one too, and each row with CR LF. Headings and
// method names are quoted, the figures are not.
void TZvProfilingHandlerFrame::WriteListView(TListView* AListView, TStream& AStream) {
  UnicodeString line;
  for (int i = 0; i < AListView->Columns()->Count(); ++i) line += Quoted(AListView->Columns()->Item(i)->Caption()) + u"\t";
  line += u"\r\n";
  WriteUnits(AStream, line);
  for (int r = 0; r < AListView->Items()->Count(); ++r) {
    TListItem* item = AListView->Items()->Item(r);
    line = Quoted(item->Caption()) + u"\t";
    for (int k = 0; k < item->SubItems().Count(); ++k) line += item->SubItems()[k] + u"\t";
    line += u"\r\n";
    WriteUnits(AStream, line);
  }
}

void TZvProfilingHandlerFrame::CopyToClipboard(TListView* AListView) {
  Busy([&] {
    TMemoryStream buffer;
    WriteListView(AListView, buffer);
    const TBytes& bytes = buffer.Bytes();
    // WriteUnits puts out two bytes for each unit, so the halved size is exact. The pair 41 00 is
    // joined to 0x0041 again.
    UnicodeString text(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i)
      text[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    Clipboard()->SetAsText(text);
  });
}

void TZvProfilingHandlerFrame::SaveToFile(TListView* AListView, const UnicodeString& AFileName) {
  Busy([&] {
    ZvSaveProfilerFileWhole(AFileName, [&](TStream& AStream) {
      // FF FE is the byte order mark of little-endian UTF-16, the order WriteUnits uses. The
      // clipboard text goes without it.
      const uint8_t mark[2] = {0xFF, 0xFE};
      AStream.WriteBuffer(mark, 2);
      WriteListView(AListView, AStream);
    });
  });
}

// Null when the menu was not opened on a list view; both menu handlers then do nothing.
TListView* TZvProfilingHandlerFrame::PopupListView() { return dynamic_cast<TListView*>(mnuListView->PopupComponent()); }

void TZvProfilingHandlerFrame::lvKeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift) {
  // Here the sender is the table itself, so the menu's popup component is not needed.
  auto* lv = dynamic_cast<TListView*>(Sender);
  // Ctrl alone (shift 1, alt 2, ctrl 4).
  if (lv && Key == u'C' && (Shift & 7) == 4) CopyToClipboard(lv);
}

void TZvProfilingHandlerFrame::miCopyToClipboardClick(TObject*) {
  if (TListView* lv = PopupListView()) CopyToClipboard(lv);
}

void TZvProfilingHandlerFrame::miSaveToFileClick(TObject*) {
  TListView* lv = PopupListView();
  if (!lv) return;
  ZCLSaveDialog1->SetFileName(u"");
  if (ZCLSaveDialog1->Execute()) SaveToFile(lv, ZCLSaveDialog1->FileName());
}

void TZvProfilingHandlerFrame::FormActivate(TObject*) {
  if (lvMethodStatistics->CanFocus()) lvMethodStatistics->SetFocus();
}

// Takes over the thread, the sorting and the column widths from the tab being left. The filter
// text is not copied; each frame keeps its own.
void TZvProfilingHandlerFrame::UpdateSettings(TZvProfilingHandlerFrame* AFrom) {
  if (!AFrom) return;
  if (fMethodsList && AFrom->fMethodsList) {
    // Threads are matched by key, because the two trees need not list them in the same order. If
    // the key is missing here, this frame keeps its own thread.
    const int32_t key = AFrom->fMethodsList->GetSelectKey();
    for (int i = 0; i < tvThreads->Items()->RootCount(); ++i) {
      TTreeNode* node = tvThreads->Items()->Root(i);
      if (static_cast<int32_t>(reinterpret_cast<intptr_t>(node->Data())) == key) tvThreads->SetSelected(node);
    }
    fMethodsList->SetSort(AFrom->fMethodsList->GetSort());
    // Selecting the node may already have built the map, but SetSort can reorder the list, so the
    // map is built again.
    ApplyFilter();
  }
  const std::pair<TListView*, TListView*> pairs[] = {{lvCallers, AFrom->lvCallers},
                                                     {lvMethodStatistics, AFrom->lvMethodStatistics},
                                                     {lvChildrenCalls, AFrom->lvChildrenCalls}};
  for (auto [to, from] : pairs)
    for (int i = 0; i < to->Columns()->Count() && i < from->Columns()->Count(); ++i)
      to->Columns()->Item(i)->SetWidth(from->Columns()->Item(i)->Width());
}

// Drops the lists without touching the tables' row counts. A row asked for after this comes out
// blank, because the lookups test for a missing list.
void TZvProfilingHandlerFrame::DisposeData() {
  fChildrenCalls = nullptr;
  fCallers = nullptr;
  fMethodsList = nullptr;
  fMethodsListVisibleIndexes = nullptr;
}

// The window calls this before deleting the frame and the destructor calls it again; the second
// run finds null pointers and an empty cache.
void TZvProfilingHandlerFrame::Dispose() {
  DisposeData();
  if (fSelectedFrameForm) fSelectedFrameForm->DeactivateFrameForm();
  fSelectedFrameForm = nullptr;
  if (fAreaFrameCache) fAreaFrameCache->Clear();
}
