/*
 * Joins a date edit and a time edit on one panel and presents them as a single value, whose whole
 * part is the date and whose fraction is the time of day. Build creates both edits whatever the
 * kind, and the kind then decides which are enabled and get space, so changing it creates and
 * destroys nothing. Reads and writes of the value go straight to the inner edits, and the panel
 * keeps no copy. Layout shares out the width and skips a size it has already handled, so a change
 * of kind or format must first reset the remembered size.
 */
#include "uZCLDateTimeEdit.h"

#include <cmath>

#include "DB.h"
#include "TypInfo.h"

namespace {

constexpr const char* kDateTimeEditUnit = "uZCLDateTimeEdit";

// Stands after switches that return for every enumerator, so only a value outside the enumeration
// gets here. Being noreturn, it lets the value-returning methods end without a return statement.
[[noreturn]] void DateTimeEditAssert(int ALine) { ZRLAssertFailed(u"Assertion failure", kDateTimeEditUnit, ALine); }

TZCLDateEdit* NewZCLDateEdit(TComponent* AOwner) { return new TZCLDateEdit(AOwner); }
TZCLTimeEdit* NewZCLTimeEdit(TComponent* AOwner) { return new TZCLTimeEdit(AOwner); }

}  // namespace

// A date takes 80 and a time adds its format's width, so dtekDateTime with a format width of 66
// gives 146.
int ZvDateTimeEditWidth(TDateTimeEditKind AKind, TZvTimeFormat AFormat) {
  int w = AKind == dtekDate || AKind == dtekDateTime ? 80 : 0;
  if (AKind == dtekTime || AKind == dtekDateTime) w += ZvTimeFormatWidth(AFormat);
  return w;
}

TZCLDateTimeEdit::TZCLDateTimeEdit(TComponent* AOwner) : TZCLPanel(AOwner) { Build(&NewZCLDateEdit, &NewZCLTimeEdit); }

// The factories arrive as arguments so that a derived class can supply its own edit classes while
// this constructor is already building them.
TZCLDateTimeEdit::TZCLDateTimeEdit(TComponent* AOwner, TZvDateEditClass ADateClass, TZvTimeEditClass ATimeClass)
    : TZCLPanel(AOwner) {
  Build(ADateClass, ATimeClass);
}

TZvDateEditClass TZCLDateTimeEdit::GetDateEditClass() { return &NewZCLDateEdit; }
TZvTimeEditClass TZCLDateTimeEdit::GetTimeEditClass() { return &NewZCLTimeEdit; }

// The lambdas look up the panel's handler when the event fires, so handlers assigned after Build
// still work. Key goes through by reference, so a handler's change to it reaches the inner edit.
// Handlers see the panel as sender, except OnChange, which passes on the inner edit and so tells
// which half changed.
void TZCLDateTimeEdit::Wire(TZCLCustDateTimeEdit* AEdit) {
  AEdit->OnKeyDown = [this](TObject*, uint16_t& Key, TShiftState Shift) {
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
  };
  AEdit->OnEnter = [this](TObject*) {
    if (OnEnter) OnEnter(this);
  };
  AEdit->OnExit = [this](TObject*) {
    if (OnExit) OnExit(this);
  };
  AEdit->OnChange = [this](TObject* Sender) {
    if (OnChange) OnChange(Sender);
  };
}

void TZCLDateTimeEdit::Build(TZvDateEditClass ADateClass, TZvTimeEditClass ATimeClass) {
  fKind = dtekDate;
  fDateEdit = ADateClass(this);
  fDateEdit->SetParent(this);
  fDateEdit->SetEnabled(fKind != dtekTime);
  Wire(fDateEdit);
  fTimeEdit = ATimeClass(this);
  fTimeEdit->SetParent(this);
  fTimeEdit->SetEnabled(fKind != dtekDate);
  fTimeEdit->SetWidth(0);
  Wire(fTimeEdit);
  SetTabStopBoth(true);
  OnKeyDown = nullptr;
  OnEnter = nullptr;
  OnExit = nullptr;
  OnChange = nullptr;
  // The edits cover the panel: nothing of the parent shows through it.
  SetParentBackground(false);
  SetBevelOuter(bvNone);
  fControlStyle.Include(csNoDesignVisible);
  // No real size equals -1, so the SetBounds below is certain to lay out the new edits.
  fOldW = fOldH = -1;
  SetBounds(fLeft, fTop, ZvDateTimeEditWidth(fKind, fTimeEdit->TimeFormat()), 21);
}

// Sizes that come before both edits exist are ignored and not remembered. The edit that the kind
// does not show shrinks to nothing but keeps its settings.
void TZCLDateTimeEdit::Layout(int AWidth, int AHeight) {
  if (!fDateEdit || !fTimeEdit || (AWidth == fOldW && AHeight == fOldH)) return;
  switch (fKind) {
    case dtekDate:
      fDateEdit->SetBounds(0, 0, AWidth, AHeight);
      fTimeEdit->SetBounds(0, 0, 0, 0);
      break;
    case dtekTime:
      fTimeEdit->SetBounds(0, 0, AWidth, AHeight);
      fDateEdit->SetBounds(0, 0, 0, 0);
      break;
    case dtekDateTime: {
      // The time edit gets its optimal width first and the date edit the rest. The cap keeps the
      // rest from going negative: with an optimal width of 50 in a panel of 40, the time takes 40
      // and the date 0.
      int a = std::min(fTimeEdit->OptimalWidth(nullptr), AWidth);
      fDateEdit->SetBounds(0, 0, AWidth - a, AHeight);
      fTimeEdit->SetBounds(AWidth - a, 0, a, AHeight);
      break;
    }
  }
  fOldW = AWidth;
  fOldH = AHeight;
}

void TZCLDateTimeEdit::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  Layout(AWidth, AHeight);
  TZCLPanel::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TZCLDateTimeEdit::Loaded() {
  TZCLPanel::Loaded();
  Layout(Width(), Height());
}

void TZCLDateTimeEdit::SetKind(TDateTimeEditKind AValue) {
  if (AValue == fKind) return;
  int width = Width();
  // Only the difference of the nominal widths is added, so extra room given to the panel survives:
  // with a format width of 50, a date panel 100 wide becomes 150 as dtekDateTime. During loading
  // the width stays as it is.
  if (!ComponentState().Contains(csLoading) && !ComponentState().Contains(csReading))
    width += ZvDateTimeEditWidth(AValue, TimeFormat()) - ZvDateTimeEditWidth(fKind, TimeFormat());
  fKind = AValue;
  // The panel may keep its size while the split changes, and without this reset Layout would
  // return early.
  fOldW = fOldH = -1;
  SetBounds(Left(), Top(), width, Height());
  fDateEdit->SetEnabled(fKind != dtekTime);
  fTimeEdit->SetEnabled(fKind != dtekDate);
}

TZvTimeFormat TZCLDateTimeEdit::TimeFormat() const {
  if (!fTimeEdit) DateTimeEditAssert(__LINE__);
  return fTimeEdit->TimeFormat();
}

// The width must be worked out before the time edit takes the new format, because TimeFormat()
// reads the old one from that edit. For dtekDate the difference is 0 and the width stays.
void TZCLDateTimeEdit::SetTimeFormat(TZvTimeFormat AValue) {
  if (AValue == TimeFormat()) return;
  int width = Width();
  if (!ComponentState().Contains(csLoading) && !ComponentState().Contains(csReading))
    width += ZvDateTimeEditWidth(fKind, AValue) - ZvDateTimeEditWidth(fKind, TimeFormat());
  fTimeEdit->SetTimeFormat(AValue);
  fOldW = fOldH = -1;
  SetBounds(Left(), Top(), width, Height());
}

TDateTime TZCLDateTimeEdit::DateTime() {
  switch (fKind) {
    case dtekDate: return std::trunc(fDateEdit->Date());
    case dtekTime: {
      double t = fTimeEdit->Time();
      // Whole days are dropped, so a time edit holding 26 hours (about 1.083) yields 2:00.
      return t - std::trunc(t);
    }
    case dtekDateTime: {
      double t = fTimeEdit->Time();
      return std::trunc(fDateEdit->Date()) + (t - std::trunc(t));
    }
  }
  DateTimeEditAssert(__LINE__);
}

// Splits the value the way DateTime joins it: 45000.75 gives the date edit 45000 and the time edit
// 0.75, which is 18:00. In the single kinds the other part of the value is discarded.
void TZCLDateTimeEdit::SetDateTime(TDateTime AValue) {
  switch (fKind) {
    case dtekDate: fDateEdit->SetDate(std::trunc(AValue)); return;
    case dtekTime: fTimeEdit->SetTime(AValue - std::trunc(AValue)); return;
    case dtekDateTime:
      fDateEdit->SetDate(std::trunc(AValue));
      fTimeEdit->SetTime(AValue - std::trunc(AValue));
      return;
  }
  DateTimeEditAssert(__LINE__);
}

// Both edits are bound whatever the kind, so a later SetKind needs no rebinding.
void TZCLDateTimeEdit::SetDataField(const UnicodeString& AValue) {
  fDateEdit->SetDataField(AValue);
  fTimeEdit->SetDataField(AValue);
}

void TZCLDateTimeEdit::SetDataSource(TDataSource* AValue) {
  fDateEdit->SetDataSource(AValue);
  fTimeEdit->SetDataSource(AValue);
}

void TZCLDateTimeEdit::SetReadOnly(bool AValue) {
  fDateEdit->SetReadOnly(AValue);
  fTimeEdit->SetReadOnly(AValue);
}

bool TZCLDateTimeEdit::GetTabStop() const {
  switch (fKind) {
    case dtekTime: return fTimeEdit->TabStop();
    case dtekDate: case dtekDateTime: return fDateEdit->TabStop();
  }
  DateTimeEditAssert(__LINE__);
}

void TZCLDateTimeEdit::SetTabStopBoth(bool AValue) {
  fDateEdit->SetTabStop(AValue);
  fTimeEdit->SetTabStop(AValue);
}

void TZCLDateTimeEdit::SetEnabled(bool AValue) {
  TZCLPanel::SetEnabled(AValue);
  if (!fDateEdit || !fTimeEdit) DateTimeEditAssert(__LINE__);
  // The edit that the kind hides stays disabled even when the panel is enabled; the WM_SETFOCUS
  // branch of WndProc relies on this to choose its target.
  fTimeEdit->SetEnabled(fKind != dtekDate && AValue);
  fDateEdit->SetEnabled(fKind != dtekTime && AValue);
}

void TZCLDateTimeEdit::SetFocus() {
  TZCLCustDateTimeEdit* e = fKind == dtekTime ? static_cast<TZCLCustDateTimeEdit*>(fTimeEdit) : fDateEdit;
  if (e->CanFocus()) e->SetFocus();
}

void TZCLDateTimeEdit::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_SETFOCUS:
      // The panel passes the focus on to the edit its kind shows.
      if (fDateEdit->Enabled()) {
        if (!fDateEdit->Focused() && fDateEdit->CanFocus()) fDateEdit->SetFocus();
      } else if (fTimeEdit->Enabled() && !fTimeEdit->Focused() && fTimeEdit->CanFocus()) {
        fTimeEdit->SetFocus();
      }
      // The message ends here without reaching the base class, since the focus belongs to an inner
      // edit.
      return;
    case WM_LBUTTONDOWN:
      TZCLPanel::WndProc(Message);
      SetFocus();
      return;
    case CM_COLORCHANGED:
      // The base class handles the change first, then the panel's colour is copied to both edits,
      // the hidden one included.
      TZCLPanel::WndProc(Message);
      fDateEdit->SetColor(Color());
      fTimeEdit->SetColor(Color());
      return;
    default: break;
  }
  TZCLPanel::WndProc(Message);
}

bool TZCLDateTimeEdit::DroppedDown() {
  switch (fKind) {
    case dtekDate: return fDateEdit->DroppedDown();
    case dtekTime: return fTimeEdit->DroppedDown();
    case dtekDateTime: return fDateEdit->DroppedDown() || fTimeEdit->DroppedDown();
  }
  DateTimeEditAssert(__LINE__);
}

void TZCLDateTimeEdit::SelectAll() {
  switch (fKind) {
    case dtekDate: fDateEdit->SelectAll(); return;
    case dtekTime: fTimeEdit->SelectAll(); return;
    case dtekDateTime:
      fDateEdit->SelectAll();
      fTimeEdit->SelectAll();
      return;
  }
  DateTimeEditAssert(__LINE__);
}

// The panel carries no edit style hook of its own: the platform's edit
// hook paints an edit's frame and canvas, which a panel has not; the inner
// edits carry theirs.
namespace {
int gDateTimeEditStarts = 0;
}  // namespace

void uZCLDateTimeEditInitialization() {
  // Runs on every call, ahead of the count, because each finalization also calls its time edit
  // counterpart. The class itself is registered only when the count rises from 0.
  uZCLTimeEditInitialization();
  if (gDateTimeEditStarts++ > 0) return;
  // The framework panel takes no part in form files of its own: the edit
  // stands on the platform panel's entry then.
  TZvClassRef panel = ZvClassInfo<TZCLPanel>() ? ZvClassInfo<TZCLPanel>() : ZvClassInfo<TCustomPanel>();
  using E = TZCLDateTimeEdit;
  // The defaults repeat the state Build leaves, such as TabStop true and Kind dtekDate, so the two
  // have to change together.
  TZvClassBuilder<E>(u"TZCLDateTimeEdit", panel)
      .Owned()
      .Prop(u"TabStop", &E::GetTabStop, &E::SetTabStopBoth)
      .Default(true)
      .Prop(u"ReadOnly", &E::ReadOnly, &E::SetReadOnly)
      .Default(false)
      .EnumProp(u"Kind", &DateTimeEditKindInfo(), &E::Kind, &E::SetKind)
      .Default(static_cast<int32_t>(dtekDate))
      // The kind and the format before the value, which they show.
      .EnumProp(u"TimeFormat", &TimeFormatInfo(), &E::TimeFormat, &E::SetTimeFormat)
      .Default(static_cast<int32_t>(tfHHmm))
      .Prop(u"AllowTimeMoreThan24", &E::AllowTimeMoreThan24, &E::SetAllowTimeMoreThan24)
      .Default(false)
      .Prop(u"DateTime", &E::DateTime, &E::SetDateTime)
      .Default(0.0)
      .Prop(u"DataField", &E::DataField, &E::SetDataField)
      .ObjectProp<TDataSource>(u"DataSource", &E::DataSource, &E::SetDataSource)
      .Event<&E::OnChange>(u"OnChange");
}

void uZCLDateTimeEditFinalization() {
  if (gDateTimeEditStarts > 0) --gDateTimeEditStarts;
  uZCLTimeEditFinalization();
}
