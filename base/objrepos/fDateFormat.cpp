/*
 * Lets the user choose a date filter: a ready-made kind from a list, or a custom definition in
 * which day, month and year are each a fixed number or an offset from the current date. A Popup
 * call builds the form, fills it from a parameter bag, shows it modally and writes the bag back
 * only on OK. The base form owns the list, the pages and the bag traffic, and works through fSets,
 * the sets that BuildSet has registered. Within a part the dependency flag must be set before the
 * value, as it decides which edit receives the number. The same parts are also published as named
 * properties.
 */
#include "fDateFormat.h"

#include <algorithm>
#include <memory>

#include "StringList.h"
#include "TypInfo.h"
#include "iShowWindowsACe.h"
#include "iZCLFunc.h"
#include "uFunc.h"
#include "uParams.h"
#include "uZvButton.h"
#include "uZvCheckBox.h"
#include "uZvGroupBox.h"
#include "uZvListBox.h"
#include "uZvNumEdit.h"
#include "uZvPageControl.h"
#include "uZvPanel.h"
#include "uZvRadioGroup.h"

// The index is shared by the four skip tables in this file: 0 to 6 are Monday to Sunday and 7 is
// holidays. Index 5 with the prefix DATE gives the bag entry DATESKIPSATURDAY, the caption So and
// the property DateSkipSaturday, so the tables have to be reordered together.
const char16_t* const ZvDateSkipEntries[8] = {u"MONDAY", u"TUESDAY", u"WEDNESDAY", u"THURSDAY",
                                              u"FRIDAY", u"SATURDAY", u"SUNDAY",    u"HOLIDAYS"};

namespace {

const char16_t* const kSkipCaptions[8] = {u"Po", u"Út", u"St", u"Čt", u"Pá", u"So", u"Ne", u"Svátky"};
const char16_t* const kSkipNames[8] = {u"Monday", u"Tuesday", u"Wednesday", u"Thursday",
                                       u"Friday", u"Saturday", u"Sunday",   u"Holidays"};

// One row describes one part: Name goes into control names, Entry into bag keys, and the numbers
// are the limits and start value of the edit for a fixed value. The offset edit has its own range
// of -999 to 999.
struct TPartInfo {
  const char16_t* Name;     // "Day"
  const char16_t* Entry;    // "DAY"
  const char16_t* Caption;  // "Den:"
  int Min, Max, Initial;
};
const TPartInfo kDateParts[3] = {{u"Day", u"DAY", u"Den:", 1, 31, 1},
                                 {u"Month", u"MONTH", u"Měsíc:", 1, 12, 1},
                                 {u"Year", u"YEAR", u"Rok:", 1899, 3999, 1999}};
const TPartInfo kTimeParts[3] = {{u"Hour", u"HOUR", u"Hodina:", 0, 23, 0},
                                 {u"Minute", u"MINUTE", u"Minuta:", 0, 59, 0},
                                 {u"Second", u"SECOND", u"Sekunda:", 0, 59, 0}};

constexpr int kEditWidth = 60;

TZvNumEdit* MakeIntegerEdit(TComponent* AOwner, TWinControl* AParent, const UnicodeString& AName, int ALeft, int ATop,
                            int AMin, int AMax, int AInitial) {
  auto* e = new TZvNumEdit(AOwner);
  e->SetName(AName);
  e->SetParent(AParent);
  e->SetBounds(ALeft, ATop, kEditWidth, 21);
  e->SetDecimalPlaces(0);
  e->SetMandatoryDecimalPlaces(0);
  // Without this a year could appear with a digit separator, as in 1 999.
  e->SetThousandSepar(false);
  // The limits come before the value, so the edit already has its range when the initial number
  // arrives.
  e->SetMinValue(AMin);
  e->SetMaxValue(AMax);
  e->SetValue(AInitial);
  return e;
}

TZvButton* MakeButton(TComponent* AOwner, TWinControl* AParent, const char16_t* AName, const char16_t* ACaption,
                      int ALeft, TModalResult AResult) {
  auto* b = new TZvButton(AOwner);
  b->SetName(AName);
  b->SetParent(AParent);
  b->SetCaption(ACaption);
  b->SetBounds(ALeft, 5, 75, 25);
  b->SetModalResult(AResult);
  return b;
}

// An edit keeps its range also for values read from the bag.
void SetClamped(TZvNumEdit* AEdit, int AValue) {
  // A stored year of 0 becomes 1899, a day of 40 becomes 31 and an offset of -2000 becomes -999.
  AEdit->SetValue(std::clamp<double>(AValue, AEdit->MinValue(), AEdit->MaxValue()));
}

TZvParameter* BagParam(TZvParameter* ABag, TZvDataType AType, const UnicodeString& AName) {
  return ABag->GetOrCreateParam(AType, AName);
}

}  // namespace

// --- one part

bool TZvDateFilterPart::Depend() const { return rgPart->ItemIndex() == 1; }

// Row 1 of the radio group is the offset choice and row 0 the fixed one. ApplyRadio is called
// directly, so the edits follow even if setting the index raises no click.
void TZvDateFilterPart::SetDepend(bool AValue) {
  rgPart->SetItemIndex(AValue ? 1 : 0);
  ApplyRadio();
}

int TZvDateFilterPart::Value() const {
  return static_cast<int>(Depend() ? nedInc->Value() : nedValue->Value());
}

// Writes to the edit that the flag selects at this moment. With the flag on, -7 lands in the
// offset edit; had the flag still been off, the fixed day edit would have clamped it to 1 and the
// offset would have stayed unchanged.
void TZvDateFilterPart::SetValue(int AValue) { SetClamped(Depend() ? nedInc : nedValue, AValue); }

// The unused edit turns read-only but keeps its number, so switching the radio back and forth
// loses nothing.
void TZvDateFilterPart::ApplyRadio() {
  nedValue->SetReadOnly(Depend());
  nedInc->SetReadOnly(!Depend());
}

// --- one date or time

bool TZvDateFilterSet::Skip(int ADay) const { return chkSkip[ADay] && chkSkip[ADay]->Checked(); }

void TZvDateFilterSet::SetSkip(int ADay, bool AValue) {
  if (chkSkip[ADay]) chkSkip[ADay]->SetChecked(AValue);
}

bool TZvDateFilterSet::SkipPanelWanted() const {
  // Skipping days makes sense here only if the whole date is relative and the day moves. Offsets
  // of day +3, month 0, year 0 show the panel; day 0, month +1 does not, nor does any fixed part.
  return Parts[0].Depend() && Parts[1].Depend() && Parts[2].Depend() && Parts[0].nedInc->Value() != 0;
}

void TZvDateFilterSet::ApplySkipPanel() {
  if (!pnSkipPanel) return;
  // Taking the parent away hides the panel without destroying it: the form still owns it and the
  // check boxes keep their state.
  pnSkipPanel->SetParent(SkipPanelWanted() ? SkipHost : nullptr);
}

void TZvDateFilterSet::ReadDepends(TZvParameter* ABag) {
  // With the prefix DATE the keys are DATEDAYDEPEND, DATEMONTHDEPEND and DATEYEARDEPEND. This has
  // to run before ReadValues, which relies on the flags.
  for (TZvDateFilterPart& p : Parts) p.SetDepend(BagParam(ABag, dtBoolean, Prefix + p.Entry + u"DEPEND")->GetAsBoolean());
}

void TZvDateFilterSet::ReadValues(TZvParameter* ABag) {
  for (TZvDateFilterPart& p : Parts) p.SetValue(BagParam(ABag, dtInteger, Prefix + p.Entry)->GetAsInteger());
}

void TZvDateFilterSet::ReadSkips(TZvParameter* ABag) {
  if (!pnSkipPanel) return;
  for (int i = 0; i < 8; ++i)
    SetSkip(i, BagParam(ABag, dtBoolean, Prefix + u"SKIP" + ZvDateSkipEntries[i])->GetAsBoolean());
}

void TZvDateFilterSet::WriteTo(TZvParameter* ABag) const {
  for (const TZvDateFilterPart& p : Parts) BagParam(ABag, dtBoolean, Prefix + p.Entry + u"DEPEND")->SetAsBoolean(p.Depend());
  // Only the number of the active edit is stored, under one key per part. The bag does not keep
  // what the other edit held.
  for (const TZvDateFilterPart& p : Parts) BagParam(ABag, dtInteger, Prefix + p.Entry)->SetAsInteger(p.Value());
  if (!pnSkipPanel) return;
  // The skip flags are written even while the panel is off the form.
  for (int i = 0; i < 8; ++i) BagParam(ABag, dtBoolean, Prefix + u"SKIP" + ZvDateSkipEntries[i])->SetAsBoolean(Skip(i));
}

// --- the form

TZvCustomDateFiltersForm::TZvCustomDateFiltersForm(TComponent* AOwner, const char16_t* AName, const char* AUnit,
                                                   const char16_t* AKindEntry, std::vector<TKindRow> AKinds,
                                                   int AClientWidth, int AClientHeight)
    : TForm(AOwner), fUnit(AUnit), fKindEntry(AKindEntry), fKinds(std::move(AKinds)) {
  SetName(AName);
  SetBorderStyle(bsToolWindow);
  SetBorderIcons({biSystemMenu});
  SetPosition(poDesigned);
  SetCaption(u"Doplnění datumů:");
  SetColor(clBtnFace);
  Font().SetName(u"MS Shell Dlg 2");
  Font().SetHeight(-11);
  SetClientSize(AClientWidth, AClientHeight);

  pnBottom = new TZvPanel(this);
  pnBottom->SetName(u"pnBottom");
  pnBottom->SetParent(this);
  pnBottom->SetCaption(u"");
  pnBottom->SetBevelOuter(bvNone);
  pnBottom->SetBounds(0, AClientHeight - 35, AClientWidth, 35);
  pnBottom->SetAlign(alBottom);
  // At a client width of 361 OK spans 197 to 272 and Storno 278 to 353, which leaves a gap of 6
  // between them and 8 at the right edge.
  btnOk = MakeButton(this, pnBottom, u"btnOk", u"OK", AClientWidth - 164, mrOk);
  btnOk->SetDefault(true);
  btnCancel = MakeButton(this, pnBottom, u"btnCancel", u"Storno", AClientWidth - 83, mrCancel);
  btnCancel->SetCancel(true);

  pgcDateFilters = new TZvPageControl(this);
  pgcDateFilters->SetName(u"pgcDateFilters");
  pgcDateFilters->SetParent(this);
  pgcDateFilters->SetBounds(0, 0, AClientWidth, AClientHeight - 35);
  pgcDateFilters->SetAlign(alClient);
  auto page = [this](const char16_t* AName, const char16_t* ACaption) {
    auto* tab = new TZvTabSheet(this);
    tab->SetName(AName);
    tab->SetCaption(ACaption);
    tab->SetPageControl(pgcDateFilters);
    return tab;
  };
  tabFilters = page(u"tabFilters", u"Existující omezení");
  tabCustom = page(u"tabCustom", u"Vlastní definice");
  pgcDateFilters->SetActivePage(tabFilters);

  lbFilters = new TZvListBox(this);
  lbFilters->SetName(u"lbFilters");
  lbFilters->SetParent(tabFilters);
  lbFilters->SetAlign(alClient);
  lbFilters->OnClick = TZvNotifyEvent::Bind<TZvCustomDateFiltersForm, &TZvCustomDateFiltersForm::lbFiltersClick>(this);
  lbFilters->OnDblClick =
      TZvNotifyEvent::Bind<TZvCustomDateFiltersForm, &TZvCustomDateFiltersForm::lbFiltersDblClick>(this);
  OnShow = TZvNotifyEvent::Bind<TZvCustomDateFiltersForm, &TZvCustomDateFiltersForm::FormShow>(this);

  // The kinds in their row order, each row carrying its kind value.
  for (const TKindRow& row : fKinds)
    lbFilters->Items()->AddObject(row.Caption, reinterpret_cast<TObject*>(static_cast<intptr_t>(row.Kind)));
  lbFilters->SetItemIndex(0);
  // Called by hand to bring the second tab in line with the first row. It touches the pages and
  // the list, so it has to come after both are built.
  lbFiltersClick(lbFilters);
}

// Creates the controls of one set and registers its address in fSets, so the set must stay at that
// address for as long as the form uses it. A time set ends after its three parts and gets neither
// a skip panel nor change handlers on the offset edits.
void TZvCustomDateFiltersForm::BuildSet(TZvDateFilterSet& ASet, TWinControl* AParent, const UnicodeString& ANameInfix,
                                        bool ATime, int ALeft, int ATop, int AWidth, int ASkipColumns,
                                        int APartHeight) {
  const TPartInfo* infos = ATime ? kTimeParts : kDateParts;
  const int radioWidth = AWidth - kEditWidth - 12;
  for (int i = 0; i < 3; ++i) {
    const TPartInfo& info = infos[i];
    TZvDateFilterPart& part = ASet.Parts[i];
    part.Entry = info.Entry;
    const int top = ATop + i * APartHeight;
    part.rgPart = new TZvRadioGroup(this);
    part.rgPart->SetName(u"rg" + ANameInfix + info.Name);
    part.rgPart->SetParent(AParent);
    part.rgPart->SetCaption(info.Caption);
    part.rgPart->SetBounds(ALeft, top, radioWidth, APartHeight - 4);
    part.rgPart->Items()->Add(u"Konkrétní");
    part.rgPart->Items()->Add(u"Aktuální +");
    part.rgPart->SetItemIndex(0);
    part.rgPart->OnClick = TZvNotifyEvent::Bind<TZvCustomDateFiltersForm, &TZvCustomDateFiltersForm::PartChanged>(this);
    const int editLeft = ALeft + radioWidth + 6;
    // With a part height of 58 the fixed edit starts 12 below the part's top and the offset edit
    // 33 below. Both are 21 high, so the second ends at 54, level with the radio group.
    part.nedValue = MakeIntegerEdit(this, AParent, u"ned" + ANameInfix + info.Name, editLeft, top + APartHeight - 46, info.Min,
                                    info.Max, info.Initial);
    part.nedInc = MakeIntegerEdit(this, AParent, u"ned" + ANameInfix + info.Name + u"Inc", editLeft, top + APartHeight - 25, -999,
                                  999, 0);
    part.ApplyRadio();
  }
  if (ATime) {
    fSets.push_back(&ASet);
    return;
  }
  // The skip panel stands below the parts; it is taken off the form while
  // the day does not move.
  const int skipTop = ATop + 3 * APartHeight;
  // Rounds up: 8 boxes in 4 columns give 11 / 4 = 2 rows, and in 3 columns 10 / 3 = 3 rows.
  const int rows = (8 + ASkipColumns - 1) / ASkipColumns;
  ASet.SkipHost = AParent;
  // Left without a parent here, so it stays invisible until ApplySkipPanels decides. That call has
  // to follow the building of the sets.
  ASet.pnSkipPanel = new TZvPanel(this);
  ASet.pnSkipPanel->SetName(u"pnDate" + ANameInfix + u"SkipPanel");
  ASet.pnSkipPanel->SetCaption(u"");
  ASet.pnSkipPanel->SetBevelOuter(bvNone);
  ASet.pnSkipPanel->SetBounds(ALeft, skipTop, AWidth, 22 + rows * 19);
  auto* group = new TZvGroupBox(this);
  group->SetName(u"gbDate" + ANameInfix + u"Skip");
  group->SetParent(ASet.pnSkipPanel);
  group->SetCaption(u"Vynechat:");
  group->SetAlign(alClient);
  const int columnWidth = (AWidth - 16) / ASkipColumns;
  for (int i = 0; i < 8; ++i) {
    auto* box = new TZvCheckBox(this);
    box->SetName(u"chkDate" + ANameInfix + u"Skip" + kSkipNames[i]);
    box->SetParent(group);
    box->SetCaption(kSkipCaptions[i]);
    // With 4 columns in a width of 330 a column is 314 / 4 = 78 wide, so Saturday, index 5, falls
    // in column 1 of row 1, at left 86 and top 36.
    box->SetBounds(8 + (i % ASkipColumns) * columnWidth, 17 + (i / ASkipColumns) * 19, columnWidth - 4, 17);
    ASet.chkSkip[i] = box;
  }
  for (TZvDateFilterPart& part : ASet.Parts)
    part.nedInc->OnChange = TZvNotifyEvent::Bind<TZvCustomDateFiltersForm, &TZvCustomDateFiltersForm::PartChanged>(this);
  // Registered last: a change event raised during building does not reach a set whose edits do not
  // exist yet.
  fSets.push_back(&ASet);
}

// The sender is ignored and every registered set is brought up to date, so one handler serves the
// radio groups and the offset edits alike.
void TZvCustomDateFiltersForm::PartChanged(TObject*) {
  for (TZvDateFilterSet* set : fSets)
    for (TZvDateFilterPart& part : set->Parts) part.ApplyRadio();
  ApplySkipPanels();
}

void TZvCustomDateFiltersForm::ApplySkipPanels() {
  for (TZvDateFilterSet* set : fSets) set->ApplySkipPanel();
}

int32_t TZvCustomDateFiltersForm::FilterType() const {
  const int row = lbFilters->ItemIndex();
  return row < 0 ? 0 : static_cast<int32_t>(reinterpret_cast<intptr_t>(lbFilters->Items()->Objects(row)));
}

void TZvCustomDateFiltersForm::SetFilterType(int32_t AValue) {
  auto rowOf = [this](int32_t AKind) {
    for (size_t i = 0; i < fKinds.size(); ++i)
      if (fKinds[i].Kind == AKind) return static_cast<int>(i);
    return -1;
  };
  int row = rowOf(AValue);
  // A kind that this form does not list falls back to kind 0, so the list given to the constructor
  // has to contain it; otherwise the assertion reports the descendant's unit.
  if (row < 0) row = rowOf(0);
  if (row < 0) ::ZRLAssertFailed(u"Assertion failure", fUnit, __LINE__);
  lbFilters->SetItemIndex(row);
  lbFiltersClick(lbFilters);
}

void TZvCustomDateFiltersForm::lbFiltersClick(TObject*) {
  // Kind 1 is the custom definition. Only this kind shows the second tab, and choosing it jumps
  // there at once.
  const bool own = FilterType() == 1;
  tabCustom->SetTabVisible(own);
  if (own) pgcDateFilters->SetActivePage(tabCustom);
}

void TZvCustomDateFiltersForm::lbFiltersDblClick(TObject*) { btnOk->Click(); }

void TZvCustomDateFiltersForm::FormShow(TObject*) {
  // The list takes the focus only if its page is in front, since kind 1 opens on the other page.
  // CanFocus matters because focusing a control that cannot take it raises an error.
  if (pgcDateFilters->ActivePage() == tabFilters && lbFilters->CanFocus()) lbFilters->SetFocus();
}

void TZvCustomDateFiltersForm::ReadFrom(TZvParameter* ABag) {
  SetFilterType(BagParam(ABag, dtInteger, fKindEntry)->GetAsInteger());
  for (TZvDateFilterSet* set : fSets) {
    // Sets without a skip panel, which are those built as times, are passed over here and in
    // WriteTo.
    if (!set->pnSkipPanel) continue;
    set->ReadDepends(ABag);
    set->ReadValues(ABag);
    set->ReadSkips(ABag);
  }
  // Comes after the values, because the panel depends on all three flags and on the day offset.
  ApplySkipPanels();
}

void TZvCustomDateFiltersForm::WriteTo(TZvParameter* ABag) {
  BagParam(ABag, dtInteger, fKindEntry)->SetAsInteger(FilterType());
  for (TZvDateFilterSet* set : fSets)
    if (set->pnSkipPanel) set->WriteTo(ABag);
}

void TZvCustomDateFiltersForm::ControlRect(const TRect& ARect) {
  // An all-zero rectangle stands for no anchor and leaves the form where it is. An empty one with
  // a position, such as left 100, is still used.
  if (ARect.Width() == 0 && ARect.Height() == 0 && ARect.Left == 0 && ARect.Top == 0) return;
  const TPoint p = ZCLRect::GetHappyPosition(ARect, Width(), Height(), false);
  SetBounds(p.X, p.Y, Width(), Height());
}

TZvParameter* TZvCustomDateFiltersForm::LinkBag(const IRef<IZvConditionLink>& ALink) {
  ZRL_ASSERT(ALink);
  return ALink->GetValueBag();
}

bool TZvCustomDateFiltersForm::PopupForm(const TFormMaker& AMake, TControl* AControl, TZvParameter* ABag,
                                         const TRect& ARect) {
  ZRL_ASSERT(ABag);
  // The maker hands over ownership and the form is destroyed on return, also when reading or
  // showing throws. It must therefore be created without an owner, as Popup does.
  std::unique_ptr<TZvCustomDateFiltersForm> form(AMake());
  form->ControlRect(ARect);
  form->ReadFrom(ABag);
  const bool ok = ZvShowModal(form.get(), AControl) == mrOk;
  if (ok) form->WriteTo(ABag);
  return ok;
}

// --- the single-date form

namespace {
// A free function, because its result is needed as a base constructor argument, before the form
// object exists.
std::vector<TZvCustomDateFiltersForm::TKindRow> SingleKinds() {
  std::vector<TZvCustomDateFiltersForm::TKindRow> rows;
  for (const TZvDateFilterTypeCaption& c : ZvDateFilterTypeCaptions) rows.push_back({c.Caption, c.Kind});
  return rows;
}
}  // namespace

TZvDateFiltersForm::TZvDateFiltersForm(TComponent* AOwner)
    : TZvCustomDateFiltersForm(AOwner, u"ZvDateFiltersForm", "fDateFormat.cpp", u"SINGLEDATEFILTERTYPE",
                               SingleKinds(),
                               361, 421) {
  fDate.Prefix = u"DATE";
  // The page to build on comes from the base constructor, and fDate is constructed only after it,
  // so the set is built here in the body.
  BuildSet(fDate, tabCustom, u"", false, 8, 8, 330, 4, 58);
  ApplySkipPanels();
}

bool TZvDateFiltersForm::Popup(TControl* AControl, const IRef<IZvConditionLink>& ALink, const TRect& ARect) {
  return Popup(AControl, LinkBag(ALink), ARect);
}

bool TZvDateFiltersForm::Popup(TControl* AControl, TZvParameter* ABag, const TRect& ARect) {
  return PopupForm([] { return new TZvDateFiltersForm(nullptr); }, AControl, ABag, ARect);
}

// Adds properties that reach a set through ASet, a plain function from the form object to its set,
// so the accessors keep no form alive. A date set yields 3 * 2 + 8 = 14 properties and a time set
// 6. With the prefix Date the first two are DateDayDepend and DateDay.
void ZvPublishDateFilterSet(TZvClassInfo& AClass, const UnicodeString& APrefix,
                            TZvDateFilterSet& (*ASet)(TObject* AForm), bool ATime) {
  static const char16_t* const kDateParts[3] = {u"Day", u"Month", u"Year"};
  static const char16_t* const kTimeParts[3] = {u"Hour", u"Minute", u"Second"};
  static const char16_t* const kSkipDays[8] = {u"Monday", u"Tuesday", u"Wednesday", u"Thursday",
                                               u"Friday", u"Saturday", u"Sunday",    u"Holidays"};
  auto add = [&AClass](const UnicodeString& AName, TTypeKind AKind, std::function<Variant(TObject*)> AGet,
                       std::function<void(TObject*, const Variant&)> ASetValue) {
    TZvPropInfo p;
    p.Name = AName;
    p.Kind = AKind;
    // Flags are published as an enumeration with the Boolean type info attached, not as a kind of
    // their own.
    if (AKind == tkEnumeration) p.EnumType = &ZvBooleanEnumInfo();
    p.GetValue = std::move(AGet);
    p.SetValue = std::move(ASetValue);
    AClass.Props.push_back(std::move(p));
  };
  for (int i = 0; i < 3; ++i) {
    const UnicodeString name = APrefix + (ATime ? kTimeParts[i] : kDateParts[i]);
    // The flag first: the value goes to the edit the flag chooses.
    add(
        name + u"Depend", tkEnumeration, [ASet, i](TObject* o) { return Variant(ASet(o).Parts[i].Depend()); },
        [ASet, i](TObject* o, const Variant& v) { ASet(o).Parts[i].SetDepend(v.AsBoolean()); });
    add(
        name, tkInteger, [ASet, i](TObject* o) { return Variant(static_cast<int32_t>(ASet(o).Parts[i].Value())); },
        [ASet, i](TObject* o, const Variant& v) { ASet(o).Parts[i].SetValue(v.AsInteger()); });
  }
  if (ATime) return;
  for (int day = 0; day < 8; ++day)
    add(
        APrefix + u"Skip" + kSkipDays[day], tkEnumeration,
        [ASet, day](TObject* o) { return Variant(ASet(o).Skip(day)); },
        [ASet, day](TObject* o, const Variant& v) { ASet(o).SetSkip(day, v.AsBoolean()); });
}

void fDateFormatInitialization() {
  TZvClassInfo& info = ZvRegisterClassInfo(typeid(TZvDateFiltersForm), u"TZvDateFiltersForm", ZvClassInfo<TForm>());
  // Guards against a repeated initialization, which would otherwise append the 14 properties a
  // second time.
  if (info.Props.empty())
    ZvPublishDateFilterSet(
        info, u"Date", [](TObject* o) -> TZvDateFilterSet& { return static_cast<TZvDateFiltersForm*>(o)->Date(); },
        false);
}

// The class info stays registered; the function exists because the unit table names one for this
// unit.
void fDateFormatFinalization() {}
