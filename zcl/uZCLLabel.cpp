/*
 * Shows either a plain caption or the text of a data-set field in a label. The link is created on
 * first use by SetDataField or SetDataSource, or installed from outside; its change event leads
 * through DataChange and FieldText to the caption, which Paint then draws. fDataLink may hold a
 * link that is not a field link, so field access goes through FieldLink, which gives nullptr for
 * other kinds. Vertical text, the link look and the panel's font colour work by changing the
 * label's own font.
 */
#include "uZCLLabel.h"

#include "iControls.h"
#include "iLabelOnPanel.h"
#include "iZCLFunc.h"
#include "iZCLMessages.h"
#include "uDataSetLinks.h"
#include "uHelperTComponent.h"
#include "uHelperTControl.h"

namespace {
constexpr const char16_t* SZCLLabelDataSourceFixed = u"Operation not allowed in a DBCtrlGrid";
}  // namespace

TZCLCustLabel::TZCLCustLabel(TComponent* AOwner) : TCustomLabel(AOwner) {
  ControlStyle().Include(csReplicatable);
  TCustomLabel::SetAutoSize(true);
  SetShowAccelChar(true);
}

TZCLCustLabel::~TZCLCustLabel() { FreeDataLink(); }

TFieldDataLink* TZCLCustLabel::FieldLink() const { return dynamic_cast<TFieldDataLink*>(fDataLink.get()); }

bool TZCLCustLabel::FieldLinkActive() const {
  TFieldDataLink* link = FieldLink();
  return link && link->Active();
}

void TZCLCustLabel::CreateDataLink() {
  // An existing link is kept, including one installed through SetDataLinkObject. The event
  // captures this, which holds because the label owns the link.
  if (fDataLink) return;
  auto link = std::make_unique<TZvFieldDataLink>();
  link->SetControl(this);
  link->OnDataChange = [this](TObject* Sender) { DataChange(Sender); };
  fDataLink = std::move(link);
}

void TZCLCustLabel::SetDataLinkObject(std::unique_ptr<TDataLink> ALink) {
  FreeDataLink();
  fDataLink = std::move(ALink);
}

void TZCLCustLabel::FreeDataLink() {
  if (!fDataLink) return;
  // The source is detached while the link still exists; a second call finds no link and returns.
  fDataLink->SetDataSource(nullptr);
  fDataLink.reset();
}

UnicodeString TZCLCustLabel::DataField() const {
  TFieldDataLink* link = FieldLink();
  return link ? link->FieldName() : UnicodeString();
}

void TZCLCustLabel::SetDataField(const UnicodeString& AValue) {
  CreateDataLink();
  if (TFieldDataLink* link = FieldLink()) link->SetFieldName(AValue);
  // Field values may contain "&", and "R&D" must not be read as an accelerator mark. Clearing the
  // field name does not switch the marks on again.
  if (!AValue.empty()) SetShowAccelChar(false);
}

TDataSource* TZCLCustLabel::DataSource() const { return fDataLink ? fDataLink->DataSource() : nullptr; }

void TZCLCustLabel::SetDataSource(TDataSource* AValue) {
  // The link must exist before the next lines use it. A null source leaves the link in place
  // without a source.
  CreateDataLink();
  if (TDataSource* old = fDataLink->DataSource()) old->RemoveFreeNotification(this);
  fDataLink->SetDataSource(AValue);
  if (AValue) {
    // Asks to be told when the source is destroyed, so that Notification can let go of it instead
    // of leaving the link with a dangling pointer.
    AValue->FreeNotification(this);
    SetShowAccelChar(false);
  }
}

TField* TZCLCustLabel::Field() const {
  TFieldDataLink* link = FieldLink();
  return link && link->Active() ? link->Field() : nullptr;
}

void TZCLCustLabel::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomLabel::Notification(AComponent, Operation);
  if (Operation == opRemove && fDataLink && AComponent == fDataLink->DataSource()) SetDataSource(nullptr);
}

UnicodeString TZCLCustLabel::FieldText() {
  if (!FieldLinkActive()) return UnicodeString();
  TField* field = FieldLink()->Field();
  if (!field) return ComponentState().Contains(csDesigning) ? Name() : UnicodeString();
  // Checked before the value is looked at, so a protected field shows the asterisks even when it
  // holds a zero date.
  if (!TComponentHelper::DataProtectionAccessible(this, fDataLink.get())) return u"*****";
  // Day 0 of TDateTime is 30 December 1899, which stands for no date here. IsNull is tested first,
  // so a null field goes on to DisplayText.
  if ((field->DataType() == ftDate || field->DataType() == ftDateTime) && !field->IsNull() &&
      field->AsDateTime() == 0)
    return UnicodeString();
  return field->DisplayText();
}

void TZCLCustLabel::DataChange(TObject*) {
  if (FieldLinkActive()) SetCaption(FieldText());
}

void TZCLCustLabel::Loaded() {
  TCustomLabel::Loaded();
  if (ComponentState().Contains(csDesigning)) DataChange(this);
  // Applied again after loading, because the stored font properties are read after the parent is
  // set and can replace the colour taken from the panel.
  ApplyPanelFontColor();
}

void TZCLCustLabel::SetParent(TWinControl* AParent) {
  TCustomLabel::SetParent(AParent);
  ApplyPanelFontColor();
}

void TZCLCustLabel::ApplyPanelFontColor() {
  auto* panel = dynamic_cast<IZvLabelOnPanel*>(Parent());
  TColor color;
  if (panel && panel->GetLabelFontColor(color)) Font().SetColor(color);
}

void TZCLCustLabel::SetAutoSize(bool AValue) {
  if (AValue == AutoSize()) return;
  if (AValue && TComponentHelper::DBAwareIsActive(this, fDataLink.get()) && fDataLink->DataSourceFixed())
    DatabaseError(SZCLLabelDataSourceFixed, this);
  TCustomLabel::SetAutoSize(AValue);
}

void TZCLCustLabel::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  if (AutoSize() && (fVerticalUp || fVerticalDown)) {
    // Measured with an unrotated copy of the font, then swapped: a text 80 wide and 13 high gives
    // a label 13 wide and 80 high, whatever size was passed in. An empty caption is measured as
    // one blank.
    TFont upright = Font();
    upright.SetOrientation(0);
    UnicodeString shown = Caption().empty() ? UnicodeString(u" ") : Caption();
    AWidth = ZvTextMetrics().TextHeight(upright);
    AHeight = ZvTextMetrics().TextWidth(upright, ShowAccelChar() ? ZvCaptionShown(shown) : shown);
  }
  TCustomLabel::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TZCLCustLabel::SetVerticalUp(bool AValue) { SetVertical(AValue, fVerticalUp, fVerticalDown, 900); }

void TZCLCustLabel::SetVerticalDown(bool AValue) { SetVertical(AValue, fVerticalDown, fVerticalUp, 2700); }

// AThis and AOther are references to the two direction flags, so switching one on clears the
// other. The orientation is in tenths of a degree: 900 is a quarter turn. Flags and font change
// before AdjustBounds, so that a SetBounds it makes measures the new direction.
void TZCLCustLabel::SetVertical(bool AValue, bool& AThis, bool& AOther, int AOrientation) {
  AThis = AValue;
  if (AValue) AOther = false;
  Font().SetOrientation(AValue ? AOrientation : 0);
  AdjustBounds();
  Repaint();
}

void TZCLCustLabel::SetStyle(TZCLCustLabelStyle AValue) {
  fStyle = AValue;
  // At design time the font stays as it is, so the link look does not become part of the label's
  // own font settings.
  if (AValue == lsLink && !ComponentState().Contains(csDesigning)) ApplyLinkLook();
}

void TZCLCustLabel::ApplyLinkLook() {
  SetCursor(crHandPoint);
  Font().SetStyle(Font().Style() + TFontStyles{fsUnderline});
  Font().SetColor(ZCLStyleColor(u"acl_LabelLink"));
  Invalidate();
}

bool TZCLCustLabel::IsCaptionStored() {
  return TComponentHelper::DfmStoreProperty(this, fDataLink.get(), Caption()) &&
         TControlHelper::IsCaptionStoredByAction(this);
}

void TZCLCustLabel::SetName(const UnicodeString& AValue) {
  TCustomLabel::SetName(AValue);
  if (TComponentHelper::DfmImprintNameToProperty(this, fDataLink.get(), Caption())) SetCaption(AValue);
}

void TZCLCustLabel::ChangeScale(int M, int D) {
  // Movable panels lay their labels out themselves.
  for (TWinControl* p = Parent(); p; p = p->Parent())
    if (dynamic_cast<IZCLMovablePanel*>(p)) return;
  TCustomLabel::ChangeScale(M, D);
}

void TZCLCustLabel::Paint() {
  TZvCanvas* c = Canvas();
  if (!c) return;
  TRect r = Rect(0, 0, Width(), Height());
  if (!Transparent()) {
    c->SetBrushColor(ColorToRGB(Color()));
    c->FillRect(r);
  }
  // The label's own font colour also under a style.
  TFont font = Font();
  if (!Enabled()) font.SetColor(clGrayText);
  c->SetFont(ZvCanvasFont(font));
  c->SetTextColor(ColorToRGB(font.Color()));
  UnicodeString text = ShowAccelChar() ? ZvCaptionShown(Caption()) : Caption();
  if (fVerticalUp) {
    // Upward text starts at the bottom left corner and downward text at the top right one; both
    // bypass the layout handling below.
    c->TextOut(0, Height(), text);
    return;
  }
  if (fVerticalDown) {
    c->TextOut(Width(), 0, text);
    return;
  }
  uint32_t flags = TextFlags();
  if (Layout() != tlTop) {
    TRect calc = r;
    // DT_CALCRECT only measures. With a height of 40 and a text 13 high, tlBottom moves the top by
    // 27 and a centred layout by 27 / 2 = 13.
    c->DrawText(Caption(), calc, flags | DT_CALCRECT);
    int off = Layout() == tlBottom ? r.Height() - calc.Height() : (r.Height() - calc.Height()) / 2;
    r.Top += off;
  }
  c->DrawText(DisplayText(), r, flags);
}

void TZCLCustLabel::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CM_GETDATALINK:
      // The sender gets a borrowed pointer; the label stays the owner of the link.
      Message.Result = FieldLinkActive() || TComponentHelper::DBAwareIsActive(this, fDataLink.get())
                           ? reinterpret_cast<LRESULT>(fDataLink.get())
                           : 0;
      return;
    case WM_ZV_STYLECHANGED:
      // The link colour comes from the style and has to be fetched again; the message still goes
      // on to the base class.
      if (fStyle == lsLink) ApplyLinkLook();
      break;
    default: break;
  }
  TCustomLabel::Dispatch(Message);
}

bool TZCLCustLabel::ExecuteAction(TBasicAction* Action) {
  bool result = TCustomLabel::ExecuteAction(Action);
  // The base has already run by now, and the link is asked only if the base returned true.
  if (FieldLinkActive()) result = result && fDataLink->ExecuteAction(Action);
  return result;
}

bool TZCLCustLabel::UpdateAction(TBasicAction* Action) {
  bool result = TCustomLabel::UpdateAction(Action);
  if (FieldLinkActive()) result = result && fDataLink->UpdateAction(Action);
  return result;
}

bool TZCLCustLabel::IsDataLinkActive() { return TComponentHelper::DBAwareIsActive(this, fDataLink.get()); }
bool TZCLCustLabel::GetDataLinkEnabled() { return TComponentHelper::DBAwareGetEnabled(this, fDataLink.get()); }
void TZCLCustLabel::SetDataLinkEnabled(bool Value) {
  TComponentHelper::DBAwareSetEnabled(this, fDataLink.get(), Value);
}
