// The framework grid's columns with their extenders, the column collection
// and the grid's data link.
#include "TypInfo.h"
#include "iZRLGuids.h"
#include "iZRLScope.h"
#include "iZvPagingDataSet.h"
#include "uEvalObj.h"
#include "uZvDBGrid.h"

// ---------------------------------------------------------------------------
// Extender

TZvColExtender::TZvColExtender(IZvColumnToColExtenderConnector* AColumn)
    : fColumn(AColumn), fHiddenList(std::make_unique<TStringList>()) {
  fHiddenState = 0;
  fHiddenStartValue = 1;
  fActiveOnSystem = false;
}

TZvColExtender::~TZvColExtender() = default;

HRESULT TZvColExtender::QueryInterface(const TGUID& iid, void** obj) {
  return ZvQueryOwnInterfaces<IZvColExtender, IZvColExtenderExt>(this, iid, obj);
}

void TZvColExtender::SetExpression(const UnicodeString& AValue) {
  // An unchanged text returns before the hidden list is emptied, so setting the same expression
  // again keeps what was gathered for it. A new text drops the list and puts the state back to 0,
  // as the constructor does.
  if (AValue == fExpression) return;
  fExpression = AValue;
  fHiddenList->Clear();
  fHiddenState = 0;
}

void TZvColExtender::SetActive(const bool& AValue) {
  // Only a change from off to on goes past the two returns. It empties the column's field name,
  // since an active column takes its meaning from the extender. A new GUID becomes the column ID
  // only in a grid under design and only when there is no ID yet, so an ID once given stays.
  if (AValue == fActive) return;
  fActive = AValue;
  if (!AValue) return;
  if (fColumn) fColumn->SetFieldName(u"");
  fIsDesign = true;
  IRef<IZvGridToColumnConnector> grid = fColumn ? fColumn->GetGrid() : nullptr;
  if (grid && grid->GetComponentState().Contains(csDesigning) && fColumnID.empty())
    fColumnID = ZRLGuid::Pack(CreateGUID());
}

void TZvColExtender::SetActiveOnSystem(bool AValue) {
  // The flag can change only while the column is not active, so Assign, which sets Active first,
  // leaves it alone when the source is active.
  if (!fActive) fActiveOnSystem = AValue;
}

UnicodeString TZvColExtender::GetProperDBMeaning() {
  // With the linked field Customer, the display type uddtRol and the displayed field Name the
  // result is Customer.Name; a column of another type starts from its expression instead.
  UnicodeString r = fColumnType == udtLinked ? fFieldName : fExpression;
  if (fDisplayType == uddtRol) r += u"." + fDisplayLinkedField;
  return r;
}

void TZvColExtender::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TZvColExtender*>(Source);
  if (!s) {
    TPersistent::Assign(Source);
    return;
  }
  // Active first: its setter rules decide what the rest means.
  SetActive(s->fActive);
  SetActiveOnSystem(s->fActiveOnSystem);
  fIsSystem = s->fIsSystem;
  // SetActive may have set this flag and made a fresh column ID. The plain copies here replace
  // both with the source's, so they must come after it.
  fIsDesign = s->fIsDesign;
  fColumnID = s->fColumnID;
  fColumnType = s->fColumnType;
  fDisplayType = s->fDisplayType;
  fFieldName = s->fFieldName;
  // Through the setter, not the field, so that a different expression also clears the hidden list
  // and the state kept for the old one.
  SetExpression(s->fExpression);
  fDisplayLinkedField = s->fDisplayLinkedField;
  fConditionalFormat = s->fConditionalFormat;
  fCondition = s->fCondition;
  fIsCondForeColor = s->fIsCondForeColor;
  fCondForeColor = s->fCondForeColor;
  fIsCondBackColor = s->fIsCondBackColor;
  fCondBackColor = s->fCondBackColor;
  fExpressionBackColor = s->fExpressionBackColor;
  fBackFillRectangle = s->fBackFillRectangle;
  fCondBold = s->fCondBold;
  fCondItalic = s->fCondItalic;
  fIsForeColor = s->fIsForeColor;
  fForeColor = s->fForeColor;
  fIsBackColor = s->fIsBackColor;
  fBackColor = s->fBackColor;
  fBold = s->fBold;
  fItalic = s->fItalic;
  fDisplayMask = s->fDisplayMask;
  fDisplayPercent = s->fDisplayPercent;
  fIsOver100Color = s->fIsOver100Color;
  fOver100Color = s->fOver100Color;
  fBusinessObjectCLSID = s->fBusinessObjectCLSID;
}

// ---------------------------------------------------------------------------
// Column

void ZvEnsureZvColumnClasses();

TZvColumn::TZvColumn(TCollection* Collection) : TColumn(Collection) {
  // The extender gets its way back to the column here; SetActive reaches the field name and the
  // grid through it. fColExtender must already exist when this body runs.
  fColExtender->SetColumnConnector(this);
  ZvEnsureZvColumnClasses();
}

TZvColumn::~TZvColumn() { fColExtender.reset(); }

HRESULT TZvColumn::QueryInterface(const TGUID& iid, void** obj) {
  return ZvQueryOwnInterfaces<IZvColumnToColExtenderConnector, IZvGridColumn>(this, iid, obj) == S_OK
             ? S_OK
             : static_cast<HRESULT>(0x80004002);
}

void TZvColumn::Assign(TPersistent* Source) {
  // The platform part goes first: when the extender below turns active, SetActive empties the
  // field name that this call has set. A source that is no TZvColumn gives only its platform
  // properties.
  TColumn::Assign(Source);
  auto* s = dynamic_cast<TZvColumn*>(Source);
  if (!s) return;
  // The hint travels too: the collection reads a stream into a fresh
  // collection and assigns it, which would lose every hint otherwise.
  fHint = s->fHint;
  TCollection* c = Collection();
  if (c) c->BeginUpdate();
  TZvScopeExit atEnd([&] { if (c) c->EndUpdate(); });
  fColExtender->Assign(s->fColExtender.get());
}

IRef<IZvGridToColumnConnector> TZvColumn::GetGrid() {
  // A cross cast from the grid to its connector interface. A column without a grid, or in a grid
  // that lacks the interface, gets a null reference: SetActive copes with that, IsFixed asserts
  // against it.
  return IRef<IZvGridToColumnConnector>(dynamic_cast<IZvGridToColumnConnector*>(Grid()));
}

bool TZvColumn::IsFixed() {
  IRef<IZvGridToColumnConnector> grid = GetGrid();
  ZRL_ASSERT(grid);
  return grid->GetIsColumnFixed(Index());
}

UnicodeString TZvColumn::CookFieldName() {
  return fColExtender->GetActive() ? fColExtender->GetProperDBMeaning() : FieldName();
}

UnicodeString TZvColumn::GetIdentificator() {
  // Three sources in order: an active column's ID, the field name, else the caption behind a ^
  // with each = turned into ^, so that the caption A=B gives ^A^B. The copies and the export find
  // computed columns again by this text.
  if (fColExtender->GetActive()) return fColExtender->GetColumnID();
  if (!FieldName().empty()) return FieldName();
  return u"^" + StringReplace(Title()->Caption(), u"=", u"^", rfReplaceAll);
}

int TZvColumn::GetRealWidth() { return RealWidth(); }

UnicodeString TZvColumn::GetCaption() { return Title()->Caption(); }

// ---------------------------------------------------------------------------
// Collection

TZvColumn* TZvDBGridColumns::GetColumnByIdentificator(const UnicodeString& AIdentificator) const {
  // The first match wins: two inactive columns on the same field, or without a field and with the
  // same caption, share an identificator, and the second is not found this way. Callers must test
  // for null.
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->GetIdentificator() == AIdentificator) return Items(i);
  return nullptr;
}

// A column still being constructed (the platform column's construction
// already lays the grid out) is not a framework column yet: skipped.
void TZvDBGridColumns::ClearCacheOnColumns() {
  for (int i = 0; i < Count(); ++i)
    if (auto* c = dynamic_cast<TZvColumn*>(TZCLDBGridColumns::Items(i))) c->ColExtender()->ClearCache();
}

void TZvDBGridColumns::ClearCacheOnCurrentRow() {
  for (int i = 0; i < Count(); ++i)
    if (auto* c = dynamic_cast<TZvColumn*>(TZCLDBGridColumns::Items(i))) c->ColExtender()->ClearCacheOnCurrentRow();
}

// ---------------------------------------------------------------------------
// Data link

namespace {
bool DataSetEditing(TDataSet* ds) {
  const TDataSetState s = ds->State();
  return s == dsEdit || s == dsInsert || s == dsSetKey;
}
}  // namespace

void TZvDBGridDataLink::DataSetChanged() {
  TGridDataLink::DataSetChanged();
  TDataSet* ds = DataSet();
  auto* grid = dynamic_cast<TZvDBGrid*>(FGrid);
  if (grid) grid->RowsMayHaveChanged();
  if (!ds || DataSetEditing(ds) || !grid || grid->SelectedRows()->Count() == 0) return;
  // The drop of vanished rows is no change the user made.
  TZvDbGridAfterSelectionChangedEvent kept = grid->AfterSelectionChanged;
  grid->AfterSelectionChanged = nullptr;
  TZvScopeExit atEnd([&] { grid->AfterSelectionChanged = kept; });
  if (!SupportsPtr<IZvPagingDataSet>(ds)) grid->SelectedRows()->Refresh();
}

void TZvDBGridDataLink::EditingChanged() {
  TGridDataLink::EditingChanged();
  TDataSet* ds = DataSet();
  auto* grid = dynamic_cast<TZvDBGrid*>(FGrid);
  // Runs when the data set is back from editing, so that values computed for the row while it was
  // being edited are not kept.
  if (ds && grid && grid->Columns() && !DataSetEditing(ds)) grid->ZvColumns()->ClearCacheOnCurrentRow();
}

void TZvDBGridDataLink::FocusControl(TField** Field) {
  if (GetModified()) TGridDataLink::FocusControl(Field);
}

// ---------------------------------------------------------------------------
// Streaming

namespace {
const TZvEnumInfo& ColumnTypeInfo() {
  static const TZvEnumInfo info{u"TZvUserDefColType", {u"udtLinked", u"udtCounted", u"udtExpression"}};
  return info;
}
const TZvEnumInfo& DisplayTypeInfo() {
  static const TZvEnumInfo info{u"TZvUserDefColDisplayType", {u"uddtDefault", u"uddtCheck", u"uddtPercent", u"uddtRol",
                                                             u"uddtDateTime", u"uddtDifferenceInQuantity"}};
  return info;
}
}  // namespace

// The extender's thirty properties and the column's own two, on top of
// the platform column's. Registered on first use, as the columns are.
void ZvEnsureZvColumnClasses() {
  // The test on TZvColumn stands for all three classes, which are registered together below.
  if (ZvFindClassInfo(typeid(TZvColumn))) return;
  ZvEnsureColumnClasses();
  using E = TZvColExtender;
  const Variant noText{UnicodeString()};
  TZvClassBuilder<E>(u"TZvColExtender", ZvClassInfo<TPersistent>())
#define B(N) .Prop(u"" #N, &E::Get##N, &E::Set##N).Default(false)
#define S(N) .Prop(u"" #N, &E::Get##N, &E::Set##N).Default(noText)
#define I(N) .Prop(u"" #N, &E::Get##N, &E::Set##N).Default(0)
      B(Active) B(IsSystem) B(IsDesign) S(ColumnID)
      .EnumProp(u"ColumnType", &ColumnTypeInfo(), &E::GetColumnType, &E::SetColumnType).Default(0)
      .EnumProp(u"DisplayType", &DisplayTypeInfo(), &E::GetDisplayType, &E::SetDisplayType).Default(0)
      S(FieldName) S(Expression) S(DisplayLinkedField) B(ConditionalFormat) S(Condition) B(IsCondForeColor)
      I(CondForeColor) B(IsCondBackColor) I(CondBackColor) S(ExpressionBackColor) B(BackFillRectangle) B(CondBold)
      B(CondItalic) B(IsForeColor) I(ForeColor) B(IsBackColor) I(BackColor) B(Bold) B(Italic) S(DisplayMask)
      B(DisplayPercent) B(IsOver100Color) I(Over100Color) S(BusinessObjectCLSID);
#undef B
#undef S
#undef I
  TZvClassBuilder<TZvColumn>(u"TZvColumn", ZvClassInfo<TColumn>())
      .ObjectProp<TZvColExtender>(u"ColExtender", &TZvColumn::ColExtender, &TZvColumn::SetColExtender)
      .Prop(u"Hint", &TZvColumn::Hint, &TZvColumn::SetHint)
      .Default(noText);
  TZvClassBuilder<TZvDBGridColumns>(u"TZvDBGridColumns", ZvClassInfo<TDBGridColumns>());
}
