// The frame of the profiling window that shows one list of method
// statistics: a selector of the recorded threads, the methods with a
// regular-expression filter over their display names, the callers and the
// children calls of the selected method, and a detail place where the
// method's profiling area shows its own detail form. The window moves the
// content panel into one of its tabs; the form itself is never shown.
#pragma once

#include "ActnList.h"
#include "ComCtrls.h"
#include "Forms.h"
#include "Menus.h"
#include "iGenericsCollections.h"
#include "iProfilerMethodStatistics.h"

class TZCLPanel;
class TZCLLabel;
class TZCLSplitter;
class TZCLTreeView;
class TZCLSaveDialog;
class TZvProfilerAreaForm;
class TPanel;
class TComboBox;
struct IZvProfilerArea;

class TZvProfilingHandlerFrame : public TForm {
 public:
  explicit TZvProfilingHandlerFrame(TComponent* AOwner);
  ~TZvProfilingHandlerFrame() override;

  void Initialize();
  void InitListView(TListView* AListView);
  const IRef<IZvMethodsList>& MethodsList() const { return fMethodsList; }
  void SetMethodsList(const IRef<IZvMethodsList>& AValue);
  void SetDockTo(TWinControl* AControl);
  TWinControl* GetDockTo() const;
  // Hides the detail place for good: no detail form is made from then on.
  void HideMethodDetail();
  // Takes the thread key, the sort and the column widths of another frame.
  void UpdateSettings(TZvProfilingHandlerFrame* AFrom);
  void DisposeData();
  void Dispose();

  // The statistics of a row of the method list (none outside it).
  IRef<IZvMethodStatistics> GetMethodStatistics(int ARow);
  IRef<IZvMethodStatistics> SelectedStatistics();
  // The shown detail form (nullptr: none) and the number of forms made.
  TZvProfilerAreaForm* SelectedFrameForm() const { return fSelectedFrameForm; }
  int AreaFormCount() const { return fAreaFrameCache ? fAreaFrameCache->Count() : 0; }
  // The text of a list as copied and saved: UTF-16LE units, no mark.
  void WriteListView(TListView* AListView, TStream& AStream);
  void CopyToClipboard(TListView* AListView);
  void SaveToFile(TListView* AListView, const UnicodeString& AFileName);
  void ApplyFilter();

  // Event handlers.
  void actShowCallersExecute(TObject* Sender);
  void actShowChildrenCallsExecute(TObject* Sender);
  void tvThreadsChange(TObject* Sender);
  void edMethodStatisticsFilterChange(TObject* Sender);
  void lvMethodStatisticsData(TObject* Sender, TListItem* Item);
  void lvCallersData(TObject* Sender, TListItem* Item);
  void lvChildrenCallsData(TObject* Sender, TListItem* Item);
  void lvMethodStatisticsSelectItem(TObject* Sender, TListItem* Item, bool Selected);
  void lvMethodStatisticsColumnClick(TObject* Sender, TListColumn* Column);
  void lvCallersColumnClick(TObject* Sender, TListColumn* Column);
  void lvChildrenCallsColumnClick(TObject* Sender, TListColumn* Column);
  void lvMethodStatisticsCustomDrawItem(TCustomListView* Sender, TListItem* Item, TCustomDrawState State,
                                        bool& DefaultDraw);
  void lvMethodStatisticsCustomDrawSubItem(TCustomListView* Sender, TListItem* Item, int SubItem,
                                           TCustomDrawState State, bool& DefaultDraw);
  void lvCallersCustomDrawItem(TCustomListView* Sender, TListItem* Item, TCustomDrawState State, bool& DefaultDraw);
  void lvCallersCustomDrawSubItem(TCustomListView* Sender, TListItem* Item, int SubItem, TCustomDrawState State,
                                  bool& DefaultDraw);
  void lvChildrenCallsCustomDrawItem(TCustomListView* Sender, TListItem* Item, TCustomDrawState State,
                                     bool& DefaultDraw);
  void lvChildrenCallsCustomDrawSubItem(TCustomListView* Sender, TListItem* Item, int SubItem,
                                        TCustomDrawState State, bool& DefaultDraw);
  void lvCallersDblClick(TObject* Sender);
  void lvChildrenCallsDblClick(TObject* Sender);
  void lvKeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void miCopyToClipboardClick(TObject* Sender);
  void miSaveToFileClick(TObject* Sender);
  void FormActivate(TObject* Sender);

  TZCLPanel* pnFrame = nullptr;
  TToolBar* tbFuntions = nullptr;
  TToolButton* tbShowCallers = nullptr;
  TToolButton* tbShowChildrenCalls = nullptr;
  TActionList* alActions = nullptr;
  TAction* actShowCallers = nullptr;
  TAction* actShowChildrenCalls = nullptr;
  TZCLPanel* pnTheaders = nullptr;
  TZCLLabel* lblThreads = nullptr;
  TZCLTreeView* tvThreads = nullptr;
  TZCLSplitter* splitterRight = nullptr;
  TZCLPanel* pnMain = nullptr;
  TZCLPanel* pnCallers = nullptr;
  TZCLLabel* lblShowCallers = nullptr;
  TListView* lvCallers = nullptr;
  TZCLSplitter* splitterTop = nullptr;
  TPanel* pnMethodStatistics = nullptr;
  TZCLPanel* pnMethodStatisticsFilter = nullptr;
  TZCLLabel* ZCLLabel1 = nullptr;
  TZCLLabel* ZCLLabel2 = nullptr;
  TComboBox* edMethodStatisticsFilter = nullptr;
  TListView* lvMethodStatistics = nullptr;
  TZCLSplitter* splitterBottom = nullptr;
  TZCLPanel* pnChildrenCalls = nullptr;
  TZCLLabel* lblChildrenCalls = nullptr;
  TListView* lvChildrenCalls = nullptr;
  TZCLSplitter* splitterMethod = nullptr;
  TZCLPanel* pnMethodDetail = nullptr;
  TZCLPanel* pnMethodDetail2 = nullptr;
  TZCLLabel* lblMethodDetail = nullptr;
  TPopupMenu* mnuListView = nullptr;
  TMenuItem* miCopyToClipboard = nullptr;
  TMenuItem* miSaveToFile = nullptr;
  TZCLSaveDialog* ZCLSaveDialog1 = nullptr;

 private:
  void FillThreads();
  void BuildVisibleIndexes(const UnicodeString& APattern);
  void LocateMethod(const IRef<IZvMethodsList>& AList, TListView* AListView, uint32_t AKey, bool AFocus);
  void SortByColumn(const IRef<IZvMethodsList>& AList, TListView* AListView, TListColumn* AColumn);
  void RefreshDetails();
  void ShowMethodDetail();
  void ActivateDetailForm(const IRef<IZvMethodStatistics>& AStatistics);
  TZvProfilerAreaForm* GetAreaForm(const IRef<IZvProfilerArea>& AArea);
  // The statistics a row of any of the three lists shows.
  IRef<IZvMethodStatistics> RowStatistics(TObject* AListView, int ARow);
  void FillRow(const IRef<IZvMethodStatistics>& AStatistics, TListItem* AItem);
  void ColourRow(TCustomListView* AListView, TListItem* AItem);
  void LocateFromDependent(const IRef<IZvMethodsList>& AList, TListView* AListView);
  TListView* PopupListView();
  // Runs AWork under the hourglass cursor, the previous cursor back after.
  template <class F>
  void Busy(F&& AWork);

  IRef<IZvMethodsList> fMethodsList;
  IRef<IZvList<int32_t>> fMethodsListVisibleIndexes;
  IRef<IZvMethodsList> fChildrenCalls;
  IRef<IZvMethodsList> fCallers;
  std::unique_ptr<TStringList> fAreaFrameCache;
  TZvProfilerAreaForm* fSelectedFrameForm = nullptr;
  bool fStartCleaningThread = false;
  bool fDestroying = false;
};
