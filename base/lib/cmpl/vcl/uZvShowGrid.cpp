// The definable-data panel grid: creation, definitions and their storage,
// the refresh cycle, the requests of the tasks and the size fitting.
#include "uZvShowGrid.h"

#include <algorithm>
#include <mutex>

#include "DB.h"
#include "Forms.h"
#include "Themes.h"
#include "VclGraphics.h"
#include "iDPIScaling.h"
#include "iDateTime.h"
#include "iKVORStylesACe.h"
#include "iProfiler.h"
#include "iProfilerACe.h"
#include "iThreadPoolACe.h"
#include "iZRLFloats.h"
#include "iZRLGuids.h"
#include "iZRLScope.h"
#include "iZRLStyle.h"
#include "iZRLSystem.h"
#include "iZCLMessages.h"
#include "uCustomObjectDataSet.h"
#include "uDataset.h"
#include "uLinkBusinessObject.h"
#include "uGUIProject.h"
#include "uRegex.h"
#include "uZvSecurity.h"
#include "uVisualEffects.h"
#include "uZvDataSetToEvaluator.h"
#include "uZvPopupMenu.h"

// ---------------------------------------------------------------------------
// Requests

namespace {

// The envelope a request's call record points at: the kind is checked
// against the message's, so a record is only read as what it is.
struct TZvShowGridRequestEnvelope {
  TZvShowGridRequestKind Kind;
  // Points at the caller's record, whose type follows from Kind. The caller keeps ownership, and
  // the pointer is good just for the duration of the send.
  void* Record;
};

// Strips trailing blanks, tabs and line ends but leaves leading ones; a name made of blanks alone
// becomes empty.
void TrimStoredName(UnicodeString& s) {
  while (!s.empty() && (s.back() == u' ' || s.back() == u'\t' || s.back() == u'\r' || s.back() == u'\n')) s.pop_back();
}

// Removes one ampersand at most: "&A&B" becomes "A&B". LoadDefinition uses it to compare a menu
// caption with a stored one.
UnicodeString ShowGridWithoutFirstAmpersand(const UnicodeString& s) {
  UnicodeString r = s;
  size_t p = r.find(u'&');
  if (p != UnicodeString::npos) r.erase(p, 1);
  return r;
}

}  // namespace

// The message carries a record id instead of a pointer, and HandleRequest looks the id up.
// SendMessageW returns after the window procedure has finished, which is why the envelope may live
// on this stack. The result is 1 when the grid carried out the request and 0 when it refused or
// failed.
LRESULT ZvSendShowGridRequest(HWND AGrid, TZvShowGridRequestKind AKind, void* ARecord) {
  TZvShowGridRequestEnvelope envelope{AKind, ARecord};
  const int64_t id = TZvLinkCallRecords::Add(TZvLinkCallRecords::rkShowGrid, &envelope);
  LRESULT r = 0;
  {
    // The id is withdrawn on an exception too, before the envelope goes out of scope, so a later
    // lookup can't reach a dead stack address.
    TZvScopeExit atEnd([&] { TZvLinkCallRecords::Remove(id); });
    r = SendMessageW(AGrid, WM_ZV_SHOWGRIDREQUEST, static_cast<WPARAM>(id), static_cast<LPARAM>(AKind));
  }
  return r;
}

// The name becomes part of the lookup key, such as SUM_AMOUNT, so GetUsedAggregateFields and
// GetAggregateText must see the same spelling. A value outside the enumeration gives an empty
// name.
UnicodeString ZvShowGridAggregateName(TZvAggregateFunction AFunction) {
  switch (AFunction) {
    case afAvg: return u"AVG";
    case afCount: return u"COUNT";
    case afMax: return u"MAX";
    case afMin: return u"MIN";
    case afSum: return u"SUM";
    case afRowNumber: return u"ROWNUMBER";
  }
  return u"";
}

// Cells that survive the new size keep their text and state; added ones start empty with
// ZvECRFalse, which CellText shows as unknown. Negative sizes count as zero. The four vectors must
// keep matching sizes, and the shown callers hold fDataLock because resizing can move the storage.
void TZvDBShowGrid::TZvDBShowGridData::Resize(int ARows, int ACols) {
  ARows = std::max(ARows, 0);
  ACols = std::max(ACols, 0);
  Cells.resize(ARows);
  State.resize(ARows);
  for (auto& r : Cells) r.resize(ACols);
  for (auto& r : State) r.resize(ACols, ZvECRFalse);
  RowState.resize(ARows, ZvECRFalse);
  ColState.resize(ACols, ZvECRFalse);
}

// ---------------------------------------------------------------------------
// Creation and destruction

TZvDBShowGrid::TZvDBShowGrid(TComponent* AOwner) : TZVclCustomGrid(AOwner) { Init(); }

TZvDBShowGrid::TZvDBShowGrid(TComponent* AOwner, bool AWithPopup) : TZVclCustomGrid(AOwner) {
  Init();
  if (AWithPopup) {
    fWithPopup = true;
    fPopupMenu = new TZvPopupMenu(this);
    SetPopupMenu(fPopupMenu);
    // The items are filled once now and again whenever the menu opens, so they follow the grid's
    // state at that moment.
    fPopupMenu->OnPopup = [this](TObject*) { FillMenuItem(fPopupMenu->Items(), true, true); };
    FillMenuItem(fPopupMenu->Items(), true, false);
  }
}

TZvDBShowGrid* TZvDBShowGrid::CreateWithParams(TComponent* AOwner, bool AWithPopup) {
  return new TZvDBShowGrid(AOwner, AWithPopup);
}

// Shared by both constructors. It leaves the grid without fixed cells, without a border outside
// the plastic look, with both timers stopped and with no active definition loaded.
void TZvDBShowGrid::Init() {
  fIsThreadInProcess = tpsNone;
  // A fresh identification per grid. Together with the context's identification it lets the pool
  // cancel this grid's tasks without touching those of other grids.
  fIdentificationToThread = ZRLGuid::CreateNewPacked();
  fPainting = pNotInitialized;
  if (auto* parent = dynamic_cast<TWinControl*>(Owner())) SetParent(parent);
  SetTabStop(false);
  SetBorderStyle(TFormBorderStyle::bsNone);
  SetScrollBars(ssNone);
  fDefinition = std::make_unique<TZvShowGridDefinition>();
  ControlStyle().Include(csReplicatable);
  SetDefaultColWidth(80);
  SetDefaultRowHeight(ZvGetGridRowHeightDisplay() == 1 ? 17 : 22);
  SetFixedCols(0);
  SetFixedRows(0);
  // The counts come from the definition, so the setters must not write them back into it.
  fDoNotActualizeDefinition = true;
  SetColCount(fDefinition->GetColCount());
  SetRowCount(fDefinition->GetRowCount());
  fDoNotActualizeDefinition = false;
  SetOptions(TGridOptions{goRowSizing, goColSizing});
  fCanEdit = false;
  const bool designing = ComponentState().Contains(csDesigning);
  if (designing) {
    FImplicitBackColor = clWindow;
    FImplicitFontColor = clWindowText;
  } else if (!StylesEnabled()) {
    FImplicitBackColor = clBtnFace;
    FImplicitFontColor = clWindowText;
  } else {
    // Under styles the real colours are read later, by LoadDefinition or StyleChanged.
    FImplicitBackColor = 0;
    FImplicitFontColor = 0;
  }
  SetColor(FImplicitBackColor);
  fTimer = new TTimer(this);
  fTimer->SetEnabled(false);
  // A starting value in milliseconds; SetDefinition replaces it with the definition's own timeout.
  fTimer->SetInterval(300);
  fTimer->OnTimer = [this](TObject* s) { TimerTick(s); };
  fBlentTimer = new TTimer(this);
  fBlentTimer->SetEnabled(false);
  fBlentTimer->SetInterval(500);
  fBlentTimer->OnTimer = [this](TObject* s) { BlendTimerTick(s); };
  fDefaultDefinitionsList = std::make_unique<std::vector<std::unique_ptr<TZvShowGridDefinition>>>();
  // Outside the designer the grid takes no room until a definition or ActualizeGridHeight gives it
  // a height.
  if (!designing) SetHeight(0);
  fPlastic = StylesEnabled();
  fCtl3D = fPlastic;
  ApplyBorderStyle();
}

// Pool tasks are cancelled first, while the context can still be asked for. An Exception raised
// there is logged and swallowed, since one leaving a destructor would end the process.
TZvDBShowGrid::~TZvDBShowGrid() {
  try {
    if (IRef<IZvContext> context = GetContext()) {
      if (auto info = Supports<IZvContextSupportingInfoProvider>(context)) {
        if (auto pool = ZvQueryExtension<IZvThreadPoolACe>(OwnerAppContext()))
          pool->ClearTasks(info->GetCrossIdentification(), fIdentificationToThread,
                           ZvPoolTypes({ptMain, ptExecuting}));
      }
    }
  } catch (const Exception& e) {
    ZRLSystem::ODS(UnicodeString(u"TZvDBShowGrid []: Except = ") + e.Message());
  }
  if (FGridAggregateManager) FGridAggregateManager->UnregisterShowGrid(this);
  // The timer and data link handlers capture this grid, so they are stopped here, before the base
  // destructor takes the object apart.
  if (fTimer) fTimer->SetEnabled(false);
  if (fBlentTimer) fBlentTimer->SetEnabled(false);
  FDataLink.reset();
}

bool TZvDBShowGrid::StylesEnabled() const { return StyleServices()->Enabled(); }

namespace {
// Prefers the application context behind the current style and falls back to the process's. The
// result is null when there is no context or it has no style manager.
IRef<IZvKvorStyleManagerACe> ShowGridStyles() {
  IRef<IZvApplicationContext> context = Supports<IZvApplicationContext>(CurrentStyle());
  if (!context) context = AppContext();
  return context ? ZvQueryExtension<IZvKvorStyleManagerACe>(context) : nullptr;
}
}  // namespace

// A missing style manager or a colour lookup that raises an Exception gives the default, so
// painting code can call this without a guard of its own.
TColor TZvDBShowGrid::StyleColor(const char16_t* AName, TColor ADefault) const {
  IRef<IZvKvorStyleManagerACe> styles = ShowGridStyles();
  if (!styles) return ADefault;
  try {
    return styles->GetKVORColor(AName);
  } catch (const Exception&) {
    return ADefault;
  }
}

IRef<IZvContext> TZvDBShowGrid::GetContext() { return CFxCmplZelvo::FindContext(OnGetContext, {this}); }

// A missing context, one without an application context or one that raises an Exception leads to
// the process's context.
IRef<IZvApplicationContext> TZvDBShowGrid::OwnerAppContext() {
  try {
    if (IRef<IZvContext> c = GetContext())
      if (IRef<IZvApplicationContext> app = c->GetAppContext()) return app;
  } catch (const Exception&) {
  }
  return AppContext();
}

// Throws instead of returning null, both without a context and without a cache, so the definition
// methods use the result unchecked.
IRef<IZvCompanyCache> TZvDBShowGrid::CompanyCache() {
  IRef<IZvContext> context = GetContext();
  if (!context) throw Exception(u"Panel definovatelných údajů nemá kontext.");
  IRef<IZvCompanyCache> cache = context->GetCompanyCache();
  if (!cache) throw Exception(u"Panel definovatelných údajů nemá kontext.");
  return cache;
}

void TZvDBShowGrid::FetchProfiler() {
  if (fProfilerFetched) return;
  // Set before the lookup, so a process without a profiler is asked once and fProfiler then stays
  // null.
  fProfilerFetched = true;
  if (auto profilers = ZvQueryExtension<IZvProfilerACe>(OwnerAppContext())) fProfiler = profilers->GetSGProfiler();
}

TDataSet* TZvDBShowGrid::GetDataSet() const {
  TDataSource* ds = DataSource();
  return ds ? ds->DataSet() : nullptr;
}

// The owner's handler takes precedence, even when it returns null. Without a handler the dataset
// must be an object dataset and a class must be known.
IRef<IZvBusinessObject> TZvDBShowGrid::BusinessObject() {
  if (OnGetCurrentObject) return OnGetCurrentObject();
  TDataSet* ds = GetDataSet();
  if (ds && ObjectClassID() != TGUID{})
    if (auto* objects = dynamic_cast<TZvCustomObjectDataSet*>(ds)) return objects->GetCurrentObject();
  return nullptr;
}

// A class set on the grid wins over the one the dataset reports.
TGUID TZvDBShowGrid::ObjectClassID() {
  if (fObjectClassID == TGUID{})
    if (auto* objects = dynamic_cast<TZvCustomObjectDataSet*>(GetDataSet())) return objects->GetBusinessObjectCLSID();
  return fObjectClassID;
}

void TZvDBShowGrid::ApplyDynSQLDefaultParams(TZvParameters* AParams) { OnShowGridApplyDynSQLDefaultParams(this, AParams); }

TDataSource* TZvDBShowGrid::DataSource() const { return FDataLink ? FDataLink->DataSource() : nullptr; }

void TZvDBShowGrid::SetDataSource(TDataSource* AValue) {
  if (!FDataLink) {
    FDataLink = std::make_unique<TZvDispacherDataLink>();
    // A data change just restarts the timer, so moving quickly through records ends in one refresh
    // instead of one per record.
    FDataLink->OnDataChange = [this](TObject*) {
      if (fAutoRecalculate) RestartTimer();
    };
  }
  FDataLink->SetDataSource(AValue);
  // Asks for the call to Notification that drops the pointer when the source is destroyed first.
  if (AValue) AValue->FreeNotification(this);
}

void TZvDBShowGrid::SetDataSourceForEditor(TDataSource* AValue) {
  if (fDataSourceForEditor == AValue) return;
  if (fDataSourceForEditor) fDataSourceForEditor->RemoveFreeNotification(this);
  fDataSourceForEditor = AValue;
  if (AValue) AValue->FreeNotification(this);
}

void TZvDBShowGrid::Notification(TComponent* AComponent, TOperation Operation) {
  TZVclCustomGrid::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  // The tests are independent, because one component can serve both as the data source and as the
  // editor's source.
  if (FDataLink && AComponent == FDataLink->DataSource()) SetDataSource(nullptr);
  if (AComponent == fDataSourceForEditor) fDataSourceForEditor = nullptr;
  if (AComponent == FGridAggregateManager) FGridAggregateManager = nullptr;
}

void TZvDBShowGrid::SetGridAggregateManager(TZvShowGridAggregateManager* AValue) {
  if (AValue == FGridAggregateManager) return;
  if (FGridAggregateManager) {
    FGridAggregateManager->RemoveFreeNotification(this);
    TZvShowGridAggregateManager* old = FGridAggregateManager;
    // Cleared before the old manager is called, so a call back into the grid during unregistration
    // finds it already detached.
    FGridAggregateManager = nullptr;
    old->UnregisterShowGrid(this);
  }
  FGridAggregateManager = AValue;
  if (AValue) {
    AValue->FreeNotification(this);
    AValue->RegisterShowGrid(this);
  }
}

// ---------------------------------------------------------------------------
// Counts and definitions

void TZvDBShowGrid::SetRowCount(int Value) {
  TZVclCustomGrid::SetRowCount(Value);
  {
    std::lock_guard lock(fDataLock);
    // Texts and states are kept without the fixed header: four rows with one fixed row store
    // three. The lock keeps StoredText and SetCellValue away from vectors that are being moved.
    fActualData.Resize(RowCount() - FixedRows(), ColCount() - FixedCols());
  }
  // Skipped while the flag is set, which marks a size change that must not reach the definition.
  if (!fDoNotActualizeDefinition && fDefinition) fDefinition->SetRowCount(Value - FixedRows());
}

void TZvDBShowGrid::SetColCount(int Value) {
  TZVclCustomGrid::SetColCount(Value);
  {
    std::lock_guard lock(fDataLock);
    fActualData.Resize(RowCount() - FixedRows(), ColCount() - FixedCols());
  }
  if (!fDoNotActualizeDefinition && fDefinition) fDefinition->SetColCount(Value - FixedCols());
}

void TZvDBShowGrid::ColWidthsChanged() {
  TZVclCustomGrid::ColWidthsChanged();
  if (fDoNotActualizeDefinition || !fDefinition) return;
  // Keeps a dragged width in the definition under the column number without the header. Code that
  // sets widths for display raises fDoNotActualizeDefinition first, or a hidden column's width of
  // 0 would be stored as the defined one.
  for (int i = FixedCols(); i < ColCount(); ++i) fDefinition->SetColWidths(i - FixedCols(), GetColWidths(i));
}

// Measures on a one-pixel canvas, so no window is needed. With a default height of 17, a text
// height of 16 gives 19; with a default of 22 the result stays 22.
int TZvDBShowGrid::StandardRowHeight() {
  TZvCanvas probe(1, 1);
  TCanvas c(&probe);
  c.Font = Font();
  return std::max(c.TextHeight(u"W") + 3, DefaultRowHeight());
}

int TZvDBShowGrid::GetDefaultGridHeight() {
  int h = 0;
  for (int i = 0; i < RowCount(); ++i) h += GetRowHeights(i);
  return h;
}

// Copies Value, which remains the caller's; LoadDefinition and ClearDefinition rely on this when
// they pass short-lived objects. Sizes are applied first, then a visible grid takes a fixed height
// and starts a refresh.
void TZvDBShowGrid::SetDefinition(TZvShowGridDefinition* Value) {
  fDefinition->Assign(Value);
  fDoNotActualizeDefinition = true;
  {
    TZvScopeExit atEnd([&] { fDoNotActualizeDefinition = false; });
    // A negative timeout becomes 0 before the conversion, which would otherwise turn it into a
    // huge unsigned interval.
    fTimer->SetInterval(static_cast<UINT>(std::max(fDefinition->GetTimeOut(), 0)));
    SetColCount(fDefinition->GetColCount() + FixedCols());
    SetRowCount(fDefinition->GetRowCount() + FixedRows());
    const bool scale = CFxDPIScaling::ScaleUI(OwnerAppContext());
    for (int i = FixedCols(); i < ColCount(); ++i) {
      int w = fDefinition->GetColWidths(i - FixedCols());
      if (scale) {
        w = CFxDPIScaling::ScaleByFontHeight(w);
        // The scaled width goes back into the definition, because ActualizeGridHeight and
        // CorrectColWidth read widths from there. From here on fDefinition holds screen widths,
        // and SaveDefinition has to undo the scaling.
        fDefinition->SetColWidths(i - FixedCols(), w);
      }
      SetColWidths(i, w);
    }
    const int h = StandardRowHeight();
    for (int i = FixedRows(); i < RowCount(); ++i) SetRowHeights(i, h);
  }
  if (Visible()) {
    if (fDefinition->GetHeightOption() == hoFixed && fDefinition->GetHeight() != Height()) {
      SetHeight(fDefinition->GetHeight());
      Repaint();
    }
    if (fAutoRecalculate) {
      if (FGridAggregateManager) FGridAggregateManager->SelectedRecordsChanged(nullptr);
      // Returns without work when no definition is active, which is how ClearDefinition avoids a
      // refresh.
      ActualizeData(adkAll, false);
    }
  }
}

// The trailing backslash separates the grid's id from the definition name: id "Orders" and name
// "Main" end the key in "Orders\Main".
UnicodeString TZvDBShowGrid::GetBasicKeyForDefinition() const {
  return UnicodeString(SZvShowGridKeyPrefix) + fID + u"\\";
}

UnicodeString TZvDBShowGrid::StorageName(const UnicodeString& AName) const {
  UnicodeString name = AName;
  TrimStoredName(name);
  // A backslash would reach other keys of the host's store.
  if (name.find(u'\\') != UnicodeString::npos) throw Exception(Format(SZvShowGridBadName, {name}));
  return name;
}

namespace {

// Definitions stored with the aggregate function as text load as numbers.
void UpgradeAggregateFunctionParams(TZvParameters* AParams) {
  // Nested lists are handled first, and the deletion below comes after this loop, so the indexes
  // don't shift while it runs.
  for (int i = 0; i < AParams->Count(); ++i)
    if (auto* sub = dynamic_cast<TZvParameters*>(AParams->GetParam(i))) UpgradeAggregateFunctionParams(sub);
  TZvParameter* p = AParams->ParamByName(u"AggregateFunction");
  if (p && p->GetDataType() == dtString) {
    // The value is read before the parameter is deleted. Text "4" becomes the integer 4, and text
    // that is no number becomes 0.
    const int32_t v = StrToIntDef(p->GetAsString(), 0);
    AParams->DeleteByName(u"AggregateFunction");
    AParams->NewFromDataType(dtInteger, u"AggregateFunction")->SetAsInteger(v);
  }
}

}  // namespace

// ADefault picks from the in-memory list, otherwise the company cache supplies the parameters,
// company-wide with AGlobal. A stored definition passes through UpgradeAggregateFunctionParams
// before SetDefinition puts it to use.
void TZvDBShowGrid::LoadDefinition(const UnicodeString& AName, bool AGlobal, bool ADefault) {
  // The current colours serve as defaults, so a colour the style doesn't know keeps its earlier
  // value.
  if (StylesEnabled() && ShowGridStyles()) {
    FImplicitBackColor = StyleColor(u"acl_InactiveRecordWithoutFocusBack", FImplicitBackColor);
    FImplicitFontColor = StyleColor(u"acl_InactiveRecordWithoutFocusFont", FImplicitFontColor);
  }
  const UnicodeString name = StorageName(AName);
  // Must precede SetDefinition, whose refresh would otherwise be turned away by ActualizeData.
  fDefinitionIsActive = true;
  if (ADefault) {
    if (fDefaultDefinitionsList) {
      const UnicodeString caption = ShowGridWithoutFirstAmpersand(name);
      for (size_t i = 0; i < fDefaultDefinitionsList->size(); ++i) {
        TZvShowGridDefinition* d = (*fDefaultDefinitionsList)[i].get();
        if (!name.empty()) {
          if (d->GetDefaultDefinitionCaption() == caption) SetDefinition(d);
        } else {
          // An unnamed definition gets a caption from its position, starting with 0, so it can be
          // asked for by name later.
          if (d->GetDefaultDefinitionCaption().empty())
            d->SetDefaultDefinitionCaption(UnicodeString(SZvShowGridDefaultDefinitionCaption) + IntToStr(int(i)));
          SetDefinition(d);
        }
      }
    }
  } else {
    auto params = std::make_unique<TZvParameters>();
    IRef<IZvCompanyCache> cache = CompanyCache();
    const UnicodeString key = GetBasicKeyForDefinition() + name;
    if (AGlobal)
      cache->LoadPropertiesForCompany(key, params.get());
    else
      cache->LoadProperties(key, params.get());
    auto definition = std::make_unique<TZvShowGridDefinition>();
    definition->Assign(params.get());
    UpgradeAggregateFunctionParams(definition.get());
    SetDefinition(definition.get());
  }
  // Written last, so a load that throws leaves the record of the previous one in place.
  fLastDefinition = TZvLastDefinition{name, AGlobal, ADefault};
}

void TZvDBShowGrid::SaveDefinition(const UnicodeString& AName, bool AGlobal) {
  const UnicodeString name = StorageName(AName);
  IRef<IZvContext> context = GetContext();
  // The right is checked for company-wide definitions, before anything is read or written.
  if (AGlobal && !ZvCanPerformOperation(context, ZvGlobalDefSecuredPoint, ZvGlobalDefSaveOperation))
    throw Exception(Format(SZvNoRightText, {u"uložit globální definici"}));
  auto params = std::make_unique<TZvParameters>();
  if (CFxDPIScaling::ScaleUI(OwnerAppContext())) {
    // Works on a copy, so the grid on screen keeps its scaled widths. At a scale of 1.5 a column
    // shown 150 wide is stored as 100, and the next load scales it up once instead of twice.
    TZvShowGridDefinition copy;
    copy.Assign(fDefinition.get());
    for (int i = 0; i < copy.GetColCount(); ++i)
      copy.SetColWidths(i, CFxDPIScaling::DescaleByFontHeight(copy.GetColWidths(i)));
    params->Assign(&copy);
  } else {
    params->Assign(fDefinition.get());
  }
  IRef<IZvCompanyCache> cache = CompanyCache();
  const UnicodeString key = GetBasicKeyForDefinition() + name;
  if (AGlobal)
    cache->SavePropertiesForCompany(key, params.get());
  else
    cache->SaveProperties(key, params.get());
}

void TZvDBShowGrid::DeleteDefinition(const UnicodeString& AName, bool AGlobal) {
  // The key is built before the cache is asked for, so a name with a backslash is refused first.
  // The definition on screen stays as it is.
  const UnicodeString key = GetBasicKeyForDefinition() + StorageName(AName);
  IRef<IZvCompanyCache> cache = CompanyCache();
  if (AGlobal)
    cache->DeletePropertiesForCompany(key);
  else
    cache->DeleteProperties(key);
}

void TZvDBShowGrid::ClearDefinition() {
  // Cleared before SetDefinition, so the empty definition doesn't start tasks.
  fDefinitionIsActive = false;
  TZvShowGridDefinition empty;
  SetDefinition(&empty);
  fLastDefinition = TZvLastDefinition{};
}

void TZvDBShowGrid::GetDefinitionNames(bool AGlobal, TStrings* ANames) {
  IRef<IZvCompanyCache> cache = CompanyCache();
  const UnicodeString prefix = GetBasicKeyForDefinition();
  if (AGlobal)
    cache->GetPropertiesNamesForCompany(prefix, ANames);
  else
    cache->GetPropertiesNames(prefix, ANames);
  const UnicodeString upper = UpperCase(prefix);
  for (int i = 0; i < ANames->Count(); ++i) {
    UnicodeString s = ANames->Strings(i);
    // The prefix is sought without regard to case and cut out of the name as it was stored, so
    // "ORDERS\Main" under the id "Orders" is listed as "Main". A name without the prefix is left
    // alone.
    const size_t p = UpperCase(s).find(upper);
    if (p != UnicodeString::npos) {
      s.erase(p, prefix.size());
      ANames->SetStrings(i, s);
    }
  }
}

// Takes deep copies, so the caller keeps its objects. Null drops the list, after which
// DefaultDefinitionByIndex returns null and loading a default applies nothing; an empty vector
// leaves an empty list.
void TZvDBShowGrid::SetDefaultDefinitionsList(const std::vector<TZvShowGridDefinition*>* AGridDefinitions) {
  if (!AGridDefinitions) {
    fDefaultDefinitionsList.reset();
    return;
  }
  if (!fDefaultDefinitionsList)
    fDefaultDefinitionsList = std::make_unique<std::vector<std::unique_ptr<TZvShowGridDefinition>>>();
  fDefaultDefinitionsList->clear();
  for (TZvShowGridDefinition* d : *AGridDefinitions) {
    auto copy = std::make_unique<TZvShowGridDefinition>();
    copy->Assign(d);
    fDefaultDefinitionsList->push_back(std::move(copy));
  }
}

// The reverse of SetDefaultDefinitionsList: the caller receives copies of its own. A list dropped
// earlier is created anew as an empty one.
void TZvDBShowGrid::FillDefaultDefinitionsList(std::vector<std::unique_ptr<TZvShowGridDefinition>>* AGridDefinitions) {
  ZRL_ASSERT(AGridDefinitions);
  AGridDefinitions->clear();
  if (!fDefaultDefinitionsList)
    fDefaultDefinitionsList = std::make_unique<std::vector<std::unique_ptr<TZvShowGridDefinition>>>();
  for (const auto& d : *fDefaultDefinitionsList) {
    auto copy = std::make_unique<TZvShowGridDefinition>();
    copy->Assign(d.get());
    AGridDefinitions->push_back(std::move(copy));
  }
}

// The pointer still belongs to the grid and is good until the list is replaced or dropped.
TZvShowGridDefinition* TZvDBShowGrid::DefaultDefinitionByIndex(int AIndex) const {
  if (!fDefaultDefinitionsList || AIndex < 0 || AIndex >= int(fDefaultDefinitionsList->size())) return nullptr;
  return (*fDefaultDefinitionsList)[AIndex].get();
}

// ---------------------------------------------------------------------------
// Refresh

void TZvDBShowGrid::RestartTimer() {
  // Switching the timer off and on starts its interval afresh. With 300 ms, changes at 0, 100 and
  // 200 ms lead to one refresh at about 500. In a hidden grid with a data link a running timer is
  // stopped and not started again.
  if (FDataLink && fTimer->Enabled()) fTimer->SetEnabled(false);
  if (Visible() && !fTimer->Enabled()) fTimer->SetEnabled(true);
}

int TZvDBShowGrid::Timeout() const { return int(fTimer->Interval()); }
void TZvDBShowGrid::SetTimeout(int AValue) { fTimer->SetInterval(static_cast<UINT>(std::max(AValue, 0))); }

void TZvDBShowGrid::TimerTick(TObject*) {
  // Switched off first, so one restart gives one refresh.
  fTimer->SetEnabled(false);
  try {
    ActualizeData(adkAll, false);
  } catch (...) {
    // A failing refresh never reaches the user.
  }
}

bool TZvDBShowGrid::HasAggregateCells() {
  // Cell type 3 is the one whose text comes from the aggregate manager, here as in ActualizeData
  // and GetUsedAggregateFields.
  for (int r = 0; r < fDefinition->GetRowCount(); ++r)
    for (int c = 0; c < fDefinition->GetColCount(); ++c)
      if (fDefinition->GetCellExist(r, c) && fDefinition->GetCellType(r, c) == 3) return true;
  return false;
}

// A full refresh replaces the grid's pool tasks with a new run, while the two aggregate kinds fill
// the cells directly. AJustActualize lets a caller refresh without an active definition, but the
// designer is excluded either way.
void TZvDBShowGrid::ActualizeData(TZvActualizeDataKind AKind, bool AJustActualize) {
  FetchProfiler();
  TZvProfilerScope scope(fProfiler, Name(), u"ActualizeData");
  if (ComponentState().Contains(csDesigning) || (!fDefinitionIsActive && !AJustActualize)) return;
  switch (AKind) {
    case adkAll: {
      IRef<IZvContext> context = GetContext();
      auto info = Supports<IZvContextSupportingInfoProvider>(context);
      // A context without this interface can't identify its tasks, so the refresh is skipped
      // quietly.
      if (!info) return;
      TZvContextSupportingInfo supporting;
      info->FillSupportingInfo(supporting);
      IRef<IZvApplicationContext> app = OwnerAppContext();
      IRef<IZvThreadPoolACe> pool = ZvGetExtension<IZvThreadPoolACe>(app);
      // Tasks of the previous run go first, so that they don't compete with the new run for the
      // same cells.
      pool->ClearTasks(supporting.ContextCrossIdentification, fIdentificationToThread,
                       ZvPoolTypes({ptMain, ptExecuting}));
      // Without a window there is nothing the tasks could send their requests to, so no run is
      // added.
      if (HandleAllocated()) pool->AddAndStart(ZvNewShowGridRun(supporting, app, this, fProfiler));
      // Overwrites the characters in the local record. It has to follow ZvNewShowGridRun, which
      // would otherwise be given a blanked passphrase.
      supporting.ConnectionPassphrase.assign(supporting.ConnectionPassphrase.size(), u'\0');
      return;
    }
    case adkClearAggregate:
    case adkUpdateAggregateOnly: {
      // Held for the whole pass, which is why SetCellValue is called with ALock false below.
      std::lock_guard lock(fDataLock);
      for (int r = 0; r < fDefinition->GetRowCount(); ++r)
        for (int c = 0; c < fDefinition->GetColCount(); ++c) {
          if (!fDefinition->GetCellExist(r, c) || fDefinition->GetCellType(r, c) != 3) continue;
          UnicodeString text;
          if (AKind == adkUpdateAggregateOnly)
            text = GetAggregateText(fDefinition->GetCellData(r, c), fDefinition->GetCellDisplayFormat(r, c),
                                    ZvShowGridAggregateName(fDefinition->GetCellAggregateFunction(r, c)));
          // The state is ZvECRTrue even for an empty text, so a cleared cell shows blank and not
          // the unknown-value text.
          SetCellValue(r, c, ZvECRTrue, text, false);
        }
      return;
    }
  }
  // The handled kinds return inside the switch, so just an unlisted value gets here.
  ZRL_ASSERT_MSG(false, SZvShowGridNotSupportKind);
}

// Adds this grid's aggregates to AUsedFields, so calls for several grids can be chained with one
// AFieldList. A sum over Amount puts SUM_AMOUNT into the list and the line SUM|AMOUNT into the
// result; a second cell with the same pair adds nothing.
UnicodeString TZvDBShowGrid::GetUsedAggregateFields(std::vector<UnicodeString>* AFieldList,
                                                    const UnicodeString& AUsedFields) {
  ZRL_ASSERT(AFieldList);
  UnicodeString result = AUsedFields;
  for (int r = 0; r < fDefinition->GetRowCount(); ++r)
    for (int c = 0; c < fDefinition->GetColCount(); ++c) {
      if (!fDefinition->GetCellExist(r, c) || fDefinition->GetCellType(r, c) != 3) continue;
      const UnicodeString fn = ZvShowGridAggregateName(fDefinition->GetCellAggregateFunction(r, c));
      const UnicodeString data = fDefinition->GetCellData(r, c);
      const UnicodeString key = UpperCase(Format(u"%s_%s", {fn, data}));
      if (std::find(AFieldList->begin(), AFieldList->end(), key) != AFieldList->end()) continue;
      AFieldList->push_back(key);
      if (!result.empty()) result += u"\r\n";
      result += UpperCase(Format(u"%s|%s", {fn, data}));
    }
  return result;
}

// An empty result means that the value isn't ready: the manager waits for its query, hasn't
// computed the fields yet, or the data is locked. A missing manager throws, and the definition
// style gives a readable form such as SUM(Amount) in place of a value.
UnicodeString TZvDBShowGrid::GetAggregateText(const UnicodeString& AData, const UnicodeString& ADisplayFormat,
                                              const UnicodeString& AFunctionName) {
  TZvShowGridAggregateManager* manager = FGridAggregateManager;
  if (!manager) throw Exception(u"Panel definovatelných údajů nemá správce agregací.");
  if (manager->WaitingForDynSQL()) return u"";
  if (fEditStyle == sgesShowDefinition) return Format(u"%s(%s)", {AFunctionName, AData});
  ZRL_ASSERT(fEditStyle == sgesShowValues);
  // Tries the lock without waiting, so a caller isn't held up behind a thread that is busy with
  // the data.
  std::unique_lock lock(fDataLock, std::try_to_lock);
  if (!lock.owns_lock() || !manager->IsAggregateFieldComputed()) return u"";
  // The upper-case key must match the form built by GetUsedAggregateFields, such as SUM_AMOUNT.
  const UnicodeString value = manager->AggregateValue(UpperCase(AFunctionName + u"_" + AData));
  return FormatAggregateValue(ADisplayFormat, value);
}

UnicodeString TZvDBShowGrid::FormatAggregateValue(const UnicodeString& AFormat, const UnicodeString& AValue) {
  if (AFormat.empty()) return AValue;
  try {
    TZvRegEx re;
    re.SetRegEx(u"\\b(FormatDurationInS)(,?)(\\s*)(\\d*)?");
    re.SetSubject(AFormat);
    if (re.Match()) {
      // The fourth group holds the precision: "FormatDurationInS, 2" gives 2, and the name without
      // digits gives 0.
      const UnicodeString digits = re.SubExpressions(4);
      const int precision = digits.find_first_not_of(u" ") == UnicodeString::npos ? 0 : StrToInt(digits);
      return CFxDateTime::FormatDurationInS(StrToFloat(AValue), precision, false);
    }
    return ZRLFloat::FormatFloat(AFormat, StrToFloat(AValue));
  } catch (const Exception& e) {
    // A value or format that can't be used shows its error text in the cell and doesn't stop the
    // refresh.
    return e.Message();
  }
}

// ---------------------------------------------------------------------------
// Cells

namespace {
template <class T>
bool ShowGridInside(const std::vector<T>& v, int i) {
  return i >= 0 && i < int(v.size());
}
}  // namespace

// Positions are counted without the header, and one outside the current size is ignored, so a late
// result for a cell that has since gone is dropped. With ALock false the caller must already hold
// fDataLock.
void TZvDBShowGrid::SetCellValue(int ARow, int ACol, TZvEvaluationConditionResult AState, const UnicodeString& AText,
                                 bool ALock) {
  std::unique_lock lock(fDataLock, std::defer_lock);
  if (ALock) lock.lock();
  // The row is tested first, because the second test indexes with it.
  if (!ShowGridInside(fActualData.Cells, ARow) || !ShowGridInside(fActualData.Cells[ARow], ACol)) return;
  fActualData.Cells[ARow][ACol] = AText;
  fActualData.State[ARow][ACol] = AState;
}

UnicodeString TZvDBShowGrid::StoredText(int ARow, int ACol) {
  std::lock_guard lock(fDataLock);
  if (!ShowGridInside(fActualData.Cells, ARow) || !ShowGridInside(fActualData.Cells[ARow], ACol)) return u"";
  return fActualData.Cells[ARow][ACol];
}

TZvEvaluationConditionResult TZvDBShowGrid::StoredState(int ARow, int ACol) {
  std::lock_guard lock(fDataLock);
  if (!ShowGridInside(fActualData.State, ARow) || !ShowGridInside(fActualData.State[ARow], ACol)) return ZvECRFalse;
  return fActualData.State[ARow][ACol];
}

TZvEvaluationConditionResult TZvDBShowGrid::StoredRowState(int ARow) {
  return ShowGridInside(fActualData.RowState, ARow) ? fActualData.RowState[ARow] : ZvECRFalse;
}

TZvEvaluationConditionResult TZvDBShowGrid::StoredColState(int ACol) {
  return ShowGridInside(fActualData.ColState, ACol) ? fActualData.ColState[ACol] : ZvECRFalse;
}

// The arguments are grid positions; design mode's header shifts them.
UnicodeString TZvDBShowGrid::CellText(int ARow, int ACol) {
  const int r = ARow - FixedRows(), c = ACol - FixedCols();
  // A header position gives -1 here, which StoredState answers with ZvECRFalse, so headers read as
  // unknown too.
  if (StoredState(r, c) != ZvECRTrue) return SZvShowGridUnknownValue;
  return StoredText(r, c);
}

UnicodeString TZvDBShowGrid::CellDefinition(int ARow, int ACol) {
  const int r = ARow - FixedRows(), c = ACol - FixedCols();
  if (StoredState(r, c) != ZvECRTrue) return SZvShowGridUnknownValue;
  // Type 0 cells answer with this fixed word; other types answer with their data expression.
  if (fDefinition->GetCellType(r, c) == 0) return u"Text";
  return fDefinition->GetCellData(r, c);
}

// ---------------------------------------------------------------------------
// Messages

void TZvDBShowGrid::WndProc(TMessage& Message) {
  // The grid's own messages end here and don't reach the base procedure.
  switch (Message.Msg) {
    case WM_ZV_SHOWGRIDNOTIFY:
      HandleNotify(Message);
      return;
    case WM_ZV_SHOWGRIDREQUEST:
      HandleRequest(Message);
      return;
    case WM_ZV_LINKBUSINESSOBJECT:
      ZvHandleLinkBusinessObjectMessage(Message);
      return;
    case WM_ZV_LINKDATASET:
      TZvDataSetToEvaluator::HandledMesasges(Message);
      return;
    case WM_ZV_VISUALSTYLECHANGED:
      StyleChanged();
      return;
    case CM_GETDATALINK:
      // Hands out the bare pointer, null before a data source was first set; the grid remains the
      // owner.
      Message.Result = reinterpret_cast<LRESULT>(FDataLink.get());
      return;
    // The wheel moves through columns, one per message. The upper word of WParam is the signed
    // delta: 120 goes left, -120 goes right, the latter just while the columns from LeftCol on are
    // wider than the grid. At a width of 300, columns totalling 420 still scroll. The message
    // counts as handled even when nothing moved.
    case CM_MOUSEWHEEL: {
      int s = 0;
      for (int i = LeftCol(); i < ColCount(); ++i) s += GetColWidths(i);
      const int old = LeftCol();
      const int16_t delta = static_cast<int16_t>((Message.WParam >> 16) & 0xFFFF);
      if (delta >= 0)
        SetLeftCol(std::max(LeftCol() - 1, 0));
      else if (Width() < s)
        SetLeftCol(std::min(LeftCol() + 1, ColCount() - 1));
      if (LeftCol() != old) Repaint();
      Message.Result = 1;
      return;
    }
  }
  TZVclCustomGrid::WndProc(Message);
}

// LParam selects the action, and for 1 WParam carries the kind of refresh. Codes 2 to 4 record the
// progress of the tasks, which CreateHandle consults after the window was recreated. A hidden grid
// ignores them.
void TZvDBShowGrid::HandleNotify(TMessage& Message) {
  if (!Visible()) return;
  switch (Message.LParam) {
    case 0: Invalidate(); break;
    case 1:
      ActualizeData(static_cast<TZvActualizeDataKind>(Message.WParam), false);
      Invalidate();
      break;
    case 2:
      fIsThreadInProcess = tpsComplete;
      Invalidate();
      break;
    case 3: fIsThreadInProcess = tpsInProcess; break;
    case 4: fIsThreadInProcess = tpsStarted; break;
    default: break;
  }
}

void TZvDBShowGrid::HandleRequest(TMessage& Message) {
  Message.Result = 0;
  auto* envelope = static_cast<TZvShowGridRequestEnvelope*>(
      TZvLinkCallRecords::Find(static_cast<int64_t>(Message.WParam), TZvLinkCallRecords::rkShowGrid));
  // An id that is no longer registered, or a kind that differs from the message's, leaves Result
  // at 0 and the record untouched.
  if (!envelope || envelope->Kind != static_cast<TZvShowGridRequestKind>(Message.LParam) ||
      Message.LParam < 0 || Message.LParam > sgrSetCell)
    return;
  try {
    switch (envelope->Kind) {
      case sgrSetState:
      case sgrGetState: {
        auto* rec = static_cast<TZvActualDataStateRec*>(envelope->Record);
        ZRL_ASSERT(rec->Kind == evttRow || rec->Kind == evttCol);
        // Requests run in the thread that owns the window, so a task reads and writes these states
        // by sending, without touching the vectors itself.
        auto& states = rec->Kind == evttRow ? fActualData.RowState : fActualData.ColState;
        if (!ShowGridInside(states, rec->Index)) throw Exception(u"Grid index out of range");
        if (envelope->Kind == sgrSetState)
          states[rec->Index] = rec->State;
        else
          rec->State = states[rec->Index];
        break;
      }
      case sgrAggregateText: {
        auto* rec = static_cast<TZvCalculateCellTaskGet*>(envelope->Record);
        // Emptied first, so that a failure below can't leave an older result in the record.
        rec->ClearResult();
        rec->Result = GetAggregateText(rec->DataS1, rec->DataS2, rec->DataS3);
        break;
      }
      case sgrSizeInfo: {
        auto* rec = static_cast<TZvGridSizeInfoRec*>(envelope->Record);
        rec->FixedCols = FixedCols();
        rec->ColCount = ColCount();
        rec->FixedRows = FixedRows();
        rec->RowCount = RowCount();
        break;
      }
      case sgrCorrectSize: {
        auto* rec = static_cast<TZvCorrectSize*>(envelope->Record);
        // The order matters: ActualizeGridHeight resets the widths to the defined ones or to 0,
        // and CorrectColWidth then widens from there. Reversed, the widening would be lost.
        ActualizeGridHeight();
        CorrectColWidth(rec->CellShow);
        break;
      }
      case sgrSetCell: {
        auto* rec = static_cast<TWMZvSetDataRec*>(envelope->Record);
        // No lock is held in this branch, so SetCellValue takes it itself.
        SetCellValue(rec->Row, rec->Col, rec->State, rec->Value, true);
        Invalidate();
        break;
      }
    }
    Message.Result = 1;
  } catch (const Exception& e) {
    ZRLSystem::ODS(Format(u"TZvDBShowGrid []: Except = %s", {e.Message()}));
    Message.Result = 0;
  }
}

// ---------------------------------------------------------------------------
// Size fitting

void TZvDBShowGrid::CorrectCanvasFont() {}

void TZvDBShowGrid::ActualizeGridHeight() {
  if (!Visible() || fCanEdit || ComponentState().Contains(csDesigning)) return;
  // Hidden columns get width 0 below, and without the flag ColWidthsChanged would store that in
  // the definition. The local object clears the flag even if a setter throws.
  fDoNotActualizeDefinition = true;
  struct TReset {
    bool& Flag;
    ~TReset() { Flag = false; }
  } reset{fDoNotActualizeDefinition};
  int h = 0;
  bool anyVisible = false;
  const int standard = StandardRowHeight();
  for (int i = 0; i < RowCount(); ++i) {
    // Just ZvECRFalse hides a row or column; other states keep it visible, so a condition that
    // couldn't be decided doesn't remove data from view.
    if (StoredRowState(i) != ZvECRFalse) {
      SetRowHeights(i, standard);
      h += GetRowHeights(i);
      anyVisible = true;
    } else {
      SetRowHeights(i, 0);
    }
  }
  for (int i = 0; i < ColCount(); ++i)
    SetColWidths(i, StoredColState(i) != ZvECRFalse ? fDefinition->GetColWidths(i) : 0);
  int height = h;
  // Under hoMax the larger height wins: rows of 60 with a defined height of 100 give 100, rows of
  // 140 give 140.
  switch (fDefinition->GetHeightOption()) {
    case hoAuto: height = h; break;
    case hoFixed: height = fDefinition->GetHeight(); break;
    case hoMax: height = std::max(h, fDefinition->GetHeight()); break;
  }
  // The additional pixels go with the single border that ApplyBorderStyle gives a plastic grid.
  if (Plastic()) height += 4;
  // Under styles a parented grid without visible rows collapses whatever
  // height it had before.
  if (StylesEnabled() && Parent() && !anyVisible) height = 0;
  if (height != Height()) SetHeight(height);
}

void TZvDBShowGrid::CorrectColWidth(const TZvCellShowInfo& ACellShow) {
  auto gui = ZvQueryExtension<IZvGUIServicesACe>(OwnerAppContext());
  // Widths are fitted just when the GUI service asks for adjusted controls; otherwise the defined
  // ones stay.
  if (!gui || !gui->AdjustControlsNeeded()) return;
  fDoNotActualizeDefinition = true;
  struct TReset {
    bool& Flag;
    ~TReset() { Flag = false; }
  } reset{fDoNotActualizeDefinition};
  TZvCanvas probe(1, 1);
  TCanvas canvas(&probe);
  canvas.Font = Font();
  for (int i = FixedCols(); i < ColCount(); ++i) {
    if (StoredColState(i) != ZvECRTrue) continue;
    int w = fDefinition->GetColWidths(i);
    for (int j = FixedRows(); j < RowCount(); ++j) {
      // ACellShow is indexed by column first, then by row. Cells beyond its size count as not
      // shown and don't affect the width.
      if (i >= int(ACellShow.size()) || j >= int(ACellShow[i].size()) || !ACellShow[i][j]) continue;
      // Bold text is wider, so it is measured in the style it has in the definition.
      TFontStyles style = canvas.Font.Style();
      if (fDefinition->GetCellBold(j, i))
        style.Include(fsBold);
      else
        style.Exclude(fsBold);
      canvas.Font.SetStyle(style);
      // A column grows but doesn't shrink below its defined width: 80 with a text of 92 becomes
      // 97, while a text of 60 leaves 80.
      w = std::max(w, canvas.TextWidth(fDefinition->GetCellData(j, i)) + 5);
    }
    if (w != GetColWidths(i)) SetColWidths(i, w);
  }
}

// ---------------------------------------------------------------------------
// Design mode, looks and window

void TZvDBShowGrid::ApplyBorderStyle() {
  // A custom style goes without the window border. Otherwise edit mode and the plastic look take a
  // single one.
  if (StylesEnabled() && TStyleManager::IsCustomStyleActive())
    SetBorderStyle(TFormBorderStyle::bsNone);
  else
    SetBorderStyle(fCanEdit || fPlastic ? TFormBorderStyle::bsSingle : TFormBorderStyle::bsNone);
}

void TZvDBShowGrid::SetCanEdit(bool AValue) {
  if (AValue == fCanEdit) return;
  fCanEdit = AValue;
  const int d = AValue ? 1 : -1;
  // The header isn't part of the definition. Without the flag a four-column definition would take
  // five columns in the moment when ColCount has grown and FixedCols has not.
  fDoNotActualizeDefinition = true;
  {
    TZvScopeExit atEnd([&] { fDoNotActualizeDefinition = false; });
    if (AValue) {
      // The grid demands fewer fixed columns and rows than there are in total. So the totals grow
      // before the fixed counts here, and the fixed counts shrink before the totals below; a
      // single column goes to two before one becomes fixed.
      SetColCount(ColCount() + d);
      SetRowCount(RowCount() + d);
      SetFixedCols(FixedCols() + d);
      SetFixedRows(FixedRows() + d);
    } else {
      SetFixedCols(FixedCols() + d);
      SetFixedRows(FixedRows() + d);
      SetColCount(ColCount() + d);
      SetRowCount(RowCount() + d);
    }
  }
  {
    std::lock_guard lock(fDataLock);
    // The setters sized the data with the fixed counts of that moment; this brings it back to the
    // size without the header.
    fActualData.Resize(RowCount() - FixedRows(), ColCount() - FixedCols());
  }
  TGridOptions options = Options();
  for (TGridOption o : {goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine}) {
    if (AValue)
      options.Include(o);
    else
      options.Exclude(o);
  }
  SetOptions(options);
  SetColor(AValue ? FImplicitBackColor : (StylesEnabled() ? FImplicitBackColor : clBtnFace));
  ApplyBorderStyle();
  if (AValue) {
    // The new header row gets the normal height and the header column a narrow strip. Both need
    // the counts raised above.
    SetRowHeights(0, StandardRowHeight());
    SetColWidths(0, 10);
  }
  SetTabStop(AValue);
}

void TZvDBShowGrid::SetTabStopAndEdit(bool AValue) {
  SetTabStop(AValue);
  SetCanEdit(AValue);
}

// An active custom style suppresses the plastic look while fPlastic keeps the requested value.
bool TZvDBShowGrid::Plastic() const {
  if (StylesEnabled() && TStyleManager::IsCustomStyleActive()) return false;
  return fPlastic;
}

void TZvDBShowGrid::SetPlastic(bool AValue) {
  fPlastic = AValue;
  ApplyBorderStyle();
}

void TZvDBShowGrid::SetEditStyle(TZvShowGridEditStyle AValue) {
  if (AValue == fEditStyle) return;
  fEditStyle = AValue;
  if (fCanEdit && fAutoRecalculate) ActualizeData(adkAll, false);
  if (HandleAllocated()) RecreateWnd();
}

void TZvDBShowGrid::StyleChanged() {
  if (StylesEnabled()) {
    // Fixed defaults are used here, unlike in LoadDefinition, so a colour missing from the new
    // style isn't inherited from the old one.
    FImplicitBackColor = StyleColor(u"acl_InactiveRecordWithoutFocusBack", clBtnFace);
    FImplicitFontColor = StyleColor(u"acl_InactiveRecordWithoutFocusFont", clWindowText);
    SetColor(FImplicitBackColor);
    fCtl3D = true;
    SetPlastic(true);
  } else {
    FImplicitBackColor = clBtnFace;
    FImplicitFontColor = clWindowText;
    SetColor(clBtnFace);
    fCtl3D = false;
    SetPlastic(false);
  }
  if (HandleAllocated()) RecreateWnd();
}

void TZvDBShowGrid::CreateHandle() {
  TZVclCustomGrid::CreateHandle();
  if (ComponentState().Contains(csDesigning) || !HandleAllocated()) return;
  if (FGridAggregateManager) FGridAggregateManager->GridHandlesChanged();
  // DestroyWnd cancelled the tasks of the old window, so their completion message won't come. The
  // state is closed here, and the notification with LParam 0 repaints the grid.
  if (fIsThreadInProcess == tpsStarted || fIsThreadInProcess == tpsInProcess) {
    fIsThreadInProcess = tpsComplete;
    Perform(WM_ZV_SHOWGRIDNOTIFY, 0, 0);
  }
}

void TZvDBShowGrid::DestroyWnd() {
  if (!ComponentState().Contains(csDesigning) && HandleAllocated()) {
    if (IRef<IZvContext> context = GetContext()) {
      // A context without the supporting interface has no tasks to stop.
      if (auto info = Supports<IZvContextSupportingInfoProvider>(context)) {
        if (auto pool = ZvQueryExtension<IZvThreadPoolACe>(OwnerAppContext())) {
          const UnicodeString cross = info->GetCrossIdentification();
          // Counted before ClearTasks, which would bring the number down to nothing. CreateHandle
          // uses the state to tell that work was cut off.
          fIsThreadInProcess =
              pool->GetNotCanceledTasksCount(cross, fIdentificationToThread, ZvPoolTypes({ptMain})) > 0 ? tpsInProcess
                                                                                                       : tpsComplete;
          // The tasks are cancelled while the window still exists, before the base call destroys
          // it.
          pool->ClearTasks(cross, fIdentificationToThread, ZvPoolTypes({ptMain, ptExecuting}));
        }
      }
    }
  }
  TZVclCustomGrid::DestroyWnd();
  if (FGridAggregateManager) FGridAggregateManager->GridHandlesChanged();
}

void TZvDBShowGrid::VisibleChanging() {
  TZVclCustomGrid::VisibleChanging();
  // The base calls this before the property changes, so a false Visible means that the grid is
  // about to appear.
  if (Visible()) return;
  if (fPopupMenu) FillMenuItem(fPopupMenu->Items(), true, true);
  if (FGridAggregateManager) FGridAggregateManager->SelectedRecordsChanged(nullptr);
}

void TZvDBShowGrid::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // Compared before the base call, while Width and Height still hold the old size. Growing from
  // 100 to 160 records 100 in Left and 160 in Right; shrinking records nothing.
  if (AWidth > Width()) {
    fDifferenceSizeAfterSet.Left = Width();
    fDifferenceSizeAfterSet.Right = AWidth;
  }
  if (AHeight > Height()) {
    fDifferenceSizeAfterSet.Top = Height();
    fDifferenceSizeAfterSet.Bottom = AHeight;
  }
  TZVclCustomGrid::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TZvDBShowGrid::DoEraseBackground(TMessage& Message) {
  TZVclCustomGrid::DoEraseBackground(Message);
  // After a full erase the recorded strip is replaced by the whole grid area.
  fDifferenceSizeAfterSet = TRect{0, 0, Width(), Height()};
}

bool TZvDBShowGrid::SelectCell(int ACol, int ARow) {
  bool can = true;
  OnSelectCell(this, ACol, ARow, can);
  return can;
}

void TZvDBShowGrid::DrawRowBackground(const TRect& ARect, int ARow, bool ALeftEdge, int ALineWidth) {
  TZVclCustomGrid::DrawRowBackground(ARect, ARow, ALeftEdge, ALineWidth);
  // The base draws first, and the grid's own background then covers the whole rectangle.
  if (TCanvas* c = GridCanvas()) {
    c->Brush.SetColor(FImplicitBackColor);
    c->FillRect(ARect);
  }
}

// The four colours below differ from the style's just when StyleColor has to use the default given
// here.
TColor TZvDBShowGrid::GetThemedCellBorderColor() { return StyleColor(u"acl_GridLineColor", clSilver); }
TColor TZvDBShowGrid::GetThemedCellFillColor() { return StyleColor(u"acl_GridBackgroundColor", clWindow); }
TColor TZvDBShowGrid::GetThemedFixedCellBorderColor() {
  return StyleColor(u"acl_ShowGridFixedBorderColor", clBlack);
}
TColor TZvDBShowGrid::GetThemedFixedCellFillColor() { return StyleColor(u"acl_ShowGridFixedColor", clBtnFace); }

// ---------------------------------------------------------------------------
// Unit

void uZvShowGridInitialization() { uZvShowGridAggregatesInitialization(); }
// This unit keeps no start counter and registers nothing itself; both calls go on to the
// aggregates unit.
void uZvShowGridFinalization() { uZvShowGridAggregatesFinalization(); }
