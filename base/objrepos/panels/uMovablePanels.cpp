// The item background panel: its data, hiding, read-only reasons, label
// distance, captions and positions in scroll-independent coordinates.
#include "uMovablePanels.h"

#include "Canvas.h"
#include "Filer.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "StringList.h"
#include "SysUtils.h"
#include "Themes.h"
#include "TypInfo.h"
#include "ZvResources.h"
#include "iBOExtensions.h"
#include "iBusinessStructure.h"
#include "iDisposable.h"
#include "uObjectDataSet.h"
#include "uObjectSpaces.h"
#include "uPackageDataSet.h"
#include "iDataLinkControl.h"
#include "iDatasetDataProtection.h"
#include "iZCLFunc.h"
#include "iZCLMessages.h"
#include "uCoreFunc.h"
#include "uCtlFunc.h"
#include "uZvButton.h"
#include "uZvCheckBox.h"
#include "uZvLabel.h"
#include "uZvPopupMenu.h"
#include "uZvRadioGroup.h"

// Wraps one input item of a form in a panel whose setters each store a single reason or setting
// and then push the combined outcome to the child controls. Read-only reasons meet in
// UpdateReadOnly and go on to SetBaseReadOnly, the two hiding flags end in SetVisible, and label
// settings are looked up through the parents and handed down to nested items. Data events arrive
// through a field data link and end in virtual methods. The unit's start registers the glyphs and
// the published properties of the whole family, bases before descendants, and is counted against
// the unit's end.
TZvComponentsBackGroundPanel::TZvComponentsBackGroundPanel(TComponent* AOwner) : TZvPanel(AOwner) {
  SetCaption(u" ");
  SetPanelColor(pcCustom);
  SetParentColor(true);
  fOwnForColor = clWindowText;
  // White is used only under an enabled style other than the system one. With styles off, or with
  // the system style, the background is the button face.
  fOwnBckColor = !StyleServices()->Enabled() || StyleServices()->IsSystemStyle() ? clBtnFace : TColor(0xFFFFFF);
  SetBevelOuter(bvRaised);
  // The bevel goes and the mouse handlers are attached only at run time. In the designer the panel
  // keeps its raised edge and sets no mouse handlers of its own.
  if (!ComponentState().Contains(csDesigning)) {
    SetBevelOuter(bvNone);
    fOldX = fOldY = -1;
    OnMouseDown = [this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) { PanelMouseDown(S, B, Sh, X, Y); };
    OnMouseMove = [this](TObject* S, TShiftState Sh, int X, int Y) { PanelMouseMove(S, Sh, X, Y); };
    OnMouseUp = [this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) { PanelMouseUp(S, B, Sh, X, Y); };
  }
  fInEditDataLink = new TZvFieldDataLink();
  fInEditDataLink->SetControl(this);
  // The handlers call virtual methods that are empty here, so a descendant reacts to its data by
  // overriding InEditDataChange and the others, without touching the link.
  fInEditDataLink->OnDataChange = [this](TObject* S) { InEditDataChange(S); };
  fInEditDataLink->OnUpdateData = [this](TObject* S) { InEditUpdateData(S); };
  fInEditDataLink->OnEditingChange = [this](TObject* S) { InEditEditingChange(S); };
  OnContextPopup = [this](TObject* S, TPoint P, bool& H) { PanelContextPopup(S, P, H); };
}

TZvComponentsBackGroundPanel::~TZvComponentsBackGroundPanel() {
  // Cleared before the delete, so that the link cannot call back into a panel that is already
  // being destroyed.
  fInEditDataLink->OnDataChange = nullptr;
  fInEditDataLink->OnUpdateData = nullptr;
  delete fInEditDataLink;
  fInEditDataLink = nullptr;
  // Deleting a null pointer does nothing, so a panel that never created its menu needs no check
  // here.
  delete fPropertyPopup;
  fPropertyPopup = nullptr;
  // The strip's parts are the panel's own components: gone with the panel.
  fButtonsPanel = fTabOrderInfo = nullptr;
  fActualizeCheck = nullptr;
  fSpeedButtonUp = fSpeedButtonDown = fSpeedButtonHide = nullptr;
}

// The panel's own two interfaces are tried first, and a request for anything else goes to the
// inherited lookup.
HRESULT TZvComponentsBackGroundPanel::QueryInterface(const TGUID& iid, void** obj) {
  if (ZvQueryOwnInterfaces<IZvCorrectDataProtectionAccessible, IZVComponentsBackGroundPanel>(this, iid, obj) == S_OK)
    return S_OK;
  return TZvPanel::QueryInterface(iid, obj);
}

// Only the direct parent is looked at. The result is null without a parent, or when the item is
// nested in another item, so callers test it before use.
IZvDefinablePanel* TZvComponentsBackGroundPanel::DefinablePanel() const {
  return dynamic_cast<IZvDefinablePanel*>(Parent());
}

TZvComponentsBackGroundPanel* TZvComponentsBackGroundPanel::ParentItem() const {
  return dynamic_cast<TZvComponentsBackGroundPanel*>(Parent());
}

// The casts accept descendants of the four classes too. SetInLabelCaptions tests the same four
// classes itself, so a new kind of caption control has to be added in both places.
bool TZvComponentsBackGroundPanel::IsCaptionControl(TControl* AControl) {
  return dynamic_cast<TZvLabel*>(AControl) || dynamic_cast<TZvCheckBox*>(AControl) ||
         dynamic_cast<TZvRadioGroup*>(AControl) || dynamic_cast<TZvButton*>(AControl);
}

// ---------------------------------------------------------------------------
// Data binding and read-only state

bool TZvComponentsBackGroundPanel::GetControlsReadOnly() {
  // The first child whose class information has a readable ReadOnly decides, and later children
  // are not asked. With a child lacking the property followed by an edit whose ReadOnly is true,
  // the first is passed over and the answer is true.
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (TZvClassRef info = ZvClassInfoOf(c))
      if (const TZvPropInfo* p = info->FindProp(u"ReadOnly"); p && p->GetValue) return p->GetValue(c).AsBoolean();
  }
  // When no child publishes ReadOnly, the first child alone stands for the item: disabled means
  // read-only. An item without children counts as writable.
  if (ControlCount() > 0) return !Controls(0)->Enabled();
  return false;
}

void TZvComponentsBackGroundPanel::SetInEdit_DataSource(TDataSource* AValue) {
  fInEditDataLink->SetDataSource(AValue);
}

void TZvComponentsBackGroundPanel::SetInEdit_DataField(const UnicodeString& AValue) {
  fInEditDataLink->SetFieldName(AValue);
}

void TZvComponentsBackGroundPanel::SetInEditReadOnly(bool AValue) {
  // Each read-only setter stores its own flag and has the whole combined again, so clearing one
  // reason cannot unlock an item that another still locks.
  fInEditReadOnly = AValue;
  UpdateReadOnly();
}

void TZvComponentsBackGroundPanel::SetForcedReadOnlyByUserField(bool AValue) {
  fForcedReadOnlyByUserField = AValue;
  UpdateReadOnly();
}

void TZvComponentsBackGroundPanel::SetForcedReadOnlyByDefinition(bool AValue) {
  fForcedReadOnlyByDefinition = AValue;
  UpdateReadOnly();
}

void TZvComponentsBackGroundPanel::SetReadOnlyByProgram(bool AValue) {
  fReadOnlyByProgram = AValue;
  UpdateReadOnly();
}

void TZvComponentsBackGroundPanel::UpdateReadOnly() {
  // One reason is enough. With the program's and the definition's flags set, clearing the
  // program's still gives true, and the item stays locked until the definition's is cleared as
  // well.
  SetBaseReadOnly(fInEditReadOnly || fForcedReadOnlyByUserField || fForcedReadOnlyByDefinition || fReadOnlyByProgram);
}

void TZvComponentsBackGroundPanel::SetBaseReadOnly(bool AValue) {
  // The value is stored as requested, before data protection is mixed in.
  // CorrectDataProtectionAccessible passes it in again later, so a field that becomes accessible
  // returns to its own state instead of staying locked.
  fBaseReadOnly = AValue;
  const bool accessible = TComponentHelper::DataProtectionAccessible(this, fInEditDataLink);
  const bool readOnly = AValue || !accessible;
  // The strip stays usable in editing mode, whatever the item's state.
  std::vector<TControl*> excepted;
  // The strip exists only in editing mode, so outside it the list of exceptions stays empty.
  if (fButtonsPanel) excepted.push_back(fButtonsPanel);
  for (int i = 0; i < ControlCount(); ++i) ZvSetReadOnlyRecursive(Controls(i), readOnly, excepted);
}

void TZvComponentsBackGroundPanel::UpdateInEditReadOnly() {
  // Works out the value from the three forced reasons and the state of the data set. Without a
  // data set, the forced reasons alone decide.
  const bool forced = fForcedReadOnlyByUserField || fForcedReadOnlyByDefinition || fReadOnlyByProgram;
  bool value = forced;
  // A data source without a data set counts as none.
  if (TDataSource* ds = fInEditDataLink->DataSource(); ds && ds->DataSet()) {
    const TDataSetState state = ds->DataSet()->State();
    // Only the edit, insert and set-key states allow input. A data set in dsBrowse gives true even
    // with no forced reason, while dsEdit gives true only when one of the three is set.
    value = forced || !(state == dsEdit || state == dsInsert || state == dsSetKey);
  }
  SetInEditReadOnly(value);
}

// ---------------------------------------------------------------------------
// Hiding

void TZvComponentsBackGroundPanel::SetHiddenByUser(bool AValue) {
  // The two hiding flags are independent, and the item shows only when both are off. If the
  // program hid it, SetHiddenByUser(false) clears the user's flag but leaves the item invisible.
  fHiddenByUser = AValue;
  SetVisible(AValue ? false : !fHiddenByProgram);
}

void TZvComponentsBackGroundPanel::SetHiddenByProgram(bool AValue) {
  // The flag is stored before the panels are arranged again, so the arrangement can already read
  // the new value through GetHiddenByProgram. A repeated value skips the arrangement, yet the
  // visibility below is still set on every call.
  if (AValue != fHiddenByProgram) {
    fHiddenByProgram = AValue;
    // Only a direct definable parent whose definition kind is dkDefaultFromDfm is arranged again.
    // Under other kinds, or without such a parent, only the item's visibility changes.
    if (IZvDefinablePanel* dp = DefinablePanel(); dp && dp->GetPanelDefinitionKind() == dkDefaultFromDfm)
      dp->ReArrangePanels();
  }
  SetVisible(!AValue && !fHiddenByUser);
}

void TZvComponentsBackGroundPanel::SetReEvaluateLayoutConditionsOnChange(bool AValue) {
  fReEvaluateLayoutConditionsOnChange = AValue;
  // The check box belongs to the editing strip and is null outside editing mode. The field holds
  // the setting either way.
  if (fActualizeCheck) fActualizeCheck->SetChecked(AValue);
}

// ---------------------------------------------------------------------------
// Positions

namespace {
// Gives the parent only when it is both a definable panel and a scrolling control, otherwise null.
// The four position methods below treat null as a scroll offset of 0.
TScrollingWinControl* DefinableScroller(TWinControl* AParent) {
  if (!dynamic_cast<IZvDefinablePanel*>(AParent)) return nullptr;
  return dynamic_cast<TScrollingWinControl*>(AParent);
}
}  // namespace

// A scrolled container shifts its children, so Left alone changes as the user scrolls. With Left
// at 10 and the bar at 200 the result is 210, and it stays 210 wherever the bar stands.
int TZvComponentsBackGroundPanel::Left_Corrected() {
  TScrollingWinControl* s = DefinableScroller(Parent());
  return Left() + (s ? s->HorzScrollBar().Position() : 0);
}

// The reverse of Left_Corrected: writing 210 while the bar stands at 200 sets Left to 10. A value
// read from one side must be written back through the same side, or the scroll offset is counted
// twice or lost.
void TZvComponentsBackGroundPanel::SetLeft_Corrected(int AValue) {
  TScrollingWinControl* s = DefinableScroller(Parent());
  SetLeft(AValue - (s ? s->HorzScrollBar().Position() : 0));
}

// The same rule on the vertical bar. An item scrolled out above the top edge, with Top at -20 and
// the bar at 300, is reported at 280.
int TZvComponentsBackGroundPanel::Top_Corrected() {
  TScrollingWinControl* s = DefinableScroller(Parent());
  return Top() + (s ? s->VertScrollBar().Position() : 0);
}

void TZvComponentsBackGroundPanel::SetTop_Corrected(int AValue) {
  TScrollingWinControl* s = DefinableScroller(Parent());
  SetTop(AValue - (s ? s->VertScrollBar().Position() : 0));
}

// ---------------------------------------------------------------------------
// Label distance and alignment

int TZvComponentsBackGroundPanel::DefaultLeftDistance() {
  // A negative value, -1 by default, means not fixed. Zero is a valid distance of its own and ends
  // the search here.
  if (fFixedLeftDistance >= 0) return fFixedLeftDistance;
  if (IZvDefinablePanel* dp = DefinablePanel()) return dp->GetDefaultLeftDistance();
  // A nested item asks the item around it, which applies the same order again. If the outer item
  // is fixed at 120 and the inner one is not fixed, the inner one gets 120.
  if (TZvComponentsBackGroundPanel* p = ParentItem()) return p->DefaultLeftDistance();
  // Reached when the item stands neither on a definable panel nor inside another item, for
  // instance before it has a parent.
  return 90;
}

// Follows the parents like DefaultLeftDistance, but an item has no setting of its own to stop at.
// The nearest definable panel decides, and without one labels stay left.
bool TZvComponentsBackGroundPanel::AlignLabelsToRight() {
  if (IZvDefinablePanel* dp = DefinablePanel()) return dp->GetAlignLabelsToRight();
  if (TZvComponentsBackGroundPanel* p = ParentItem()) return p->AlignLabelsToRight();
  return false;
}

void TZvComponentsBackGroundPanel::SetFixedLeftDistance(int AValue) {
  if (AValue == fFixedLeftDistance) return;
  fFixedLeftDistance = AValue;
  // The call is virtual, so an edit item lays out its own label and input, while this class only
  // tells its nested items.
  DefaultLeftDistanceChanged();
}

void TZvComponentsBackGroundPanel::DefaultLeftDistanceChanged() {
  // At run time this base version does nothing. Descendants that must react then do so in their
  // own overrides.
  if (!ComponentState().Contains(csDesigning)) return;
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* item = dynamic_cast<TZvComponentsBackGroundPanel*>(Controls(i))) {
      // The order matters: the right alignment is taken off first, the new distance is then
      // applied to the item and everything nested in it, and only then is the alignment set again
      // from the current rule. Labels are thus aligned against the new distance and not the old
      // one.
      item->ChangeLabelAlignment(false);
      item->DefaultLeftDistanceChanged();
      item->ChangeLabelAlignment(item->AlignLabelsToRight());
    }
}

// The panel has no label of its own to align, so this version only passes the request down to
// nested items, and only in the designer.
void TZvComponentsBackGroundPanel::ChangeLabelAlignment(bool AValue) {
  if (!ComponentState().Contains(csDesigning)) return;
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* item = dynamic_cast<TZvComponentsBackGroundPanel*>(Controls(i))) item->ChangeLabelAlignment(AValue);
}

// ---------------------------------------------------------------------------
// Captions

UnicodeString TZvComponentsBackGroundPanel::GetInLabelCaptions() {
  UnicodeString result;
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    UnicodeString token;
    if (IsCaptionControl(c)) token = ZvIsBlank(c->Caption()) ? UnicodeString(u" ") : c->Caption();
    if (!ZvIsBlank(result)) result += u";";
    result += token;
  }
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* item = dynamic_cast<TZvComponentsBackGroundPanel*>(Controls(i))) result += item->GetInLabelCaptions();
  return result;
}

void TZvComponentsBackGroundPanel::SetInLabelCaptions(const UnicodeString& ACaptions) {
  // ZvToken takes its text off the front of the string, so the work is done on a copy that always
  // holds what is still to be given out.
  UnicodeString rest = ACaptions;
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (dynamic_cast<TZvLabel*>(c)) {
      UnicodeString token = ZvToken(rest, u";");
      // A label showing a field keeps its text; its token is used up.
      auto* bound = dynamic_cast<IZvDataLinkControl*>(c);
      if (!(bound && bound->IsDataLinkActive())) c->SetCaption(token);
    } else if (dynamic_cast<TZvCheckBox*>(c) || dynamic_cast<TZvRadioGroup*>(c) || dynamic_cast<TZvButton*>(c)) {
      // These controls always take their token, since the check for a shown field above applies to
      // labels only.
      c->SetCaption(ZvToken(rest, u";"));
    }
  }
  // With no text left the nested items keep their captions instead of being blanked. An item with
  // one label that is given "Name" uses it up and stops here.
  if (ZvIsBlank(rest)) return;
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* item = dynamic_cast<TZvComponentsBackGroundPanel*>(Controls(i))) item->SetInLabelCaptions(rest);
}

// A caption set explicitly wins over anything found on the controls. Otherwise the first caption
// text is used, and an item without one is named by its component name, so the result is not
// blank.
UnicodeString TZvComponentsBackGroundPanel::GetCaptionOfTheGroup() {
  if (!ZvIsBlank(fCaptionOfTheGroup)) return fCaptionOfTheGroup;
  UnicodeString captions = GetInLabelCaptions();
  // The colons are removed from the whole text and not just from its end: "Name:;Street:" gives
  // the token "Name:" and so "Name", while "Time: from:" would become "Time from".
  UnicodeString first = StringReplace(ZvToken(captions, u";"), u":", u"", rfReplaceAll);
  if (ZvIsBlank(first)) return UnicodeString(SZvUndescribedItem) + u" (" + Name() + u")";
  return first;
}

void TZvComponentsBackGroundPanel::AddDataFieldToHint(const UnicodeString& ADataField) {
  UnicodeString hint = Hint();
  // A blank hint is started from the group caption. With the caption "Name" and the field "NAME"
  // the hint becomes "Name (NAME)".
  if (ZvIsBlank(hint)) hint = GetCaptionOfTheGroup();
  if (!ZvIsBlank(hint)) hint += u" ";
  if (!ZvIsBlank(ADataField)) hint += u"(" + ADataField + u")";
  SetHint(hint);
  SetShowHint(true);
}

namespace {
// The business class a design-time data set shows, null without one.
TGUID DesignBusinessClass(TDataSet* ADataSet) {
  // Only these two kinds of data set are asked for a class. For any other the empty identifier
  // comes back, and the caller takes it as having no class.
  if (!dynamic_cast<TZvObjectDataSet*>(ADataSet) && !dynamic_cast<TZvCompactDataSet*>(ADataSet)) return TGUID{};
  auto* objects = dynamic_cast<IZvCustomObjectDataSet*>(ADataSet);
  return objects ? objects->GetBusinessObjectCLSID() : TGUID{};
}

// A field the data set does not have gives an empty text, not an error.
UnicodeString DataSetFieldLabel(TDataSet* ADataSet, const UnicodeString& AField) {
  TFields& fields = ADataSet->Fields();
  for (int i = 0; i < fields.Count(); ++i)
    if (fields[i]->FieldName() == AField) return fields[i]->DisplayLabel();
  return u"";
}
}  // namespace

// Replaces a caption only if nobody typed it. With "Name" as the old field's label, the caption
// "Name:" counts as automatic and becomes "Street:" for a new field labelled "Street", while "Full
// name" is returned unchanged. The item's hint is changed only together with the caption.
UnicodeString TZvComponentsBackGroundPanel::GetLabelCaptionForDataField(const UnicodeString& AOldField,
                                                                       const UnicodeString& ANewField,
                                                                       const UnicodeString& ACaption) {
  const TComponentState state = ComponentState();
  // While the form is loading, the stored caption must stand, because fields are then being
  // assigned by the reader and not by someone at the designer.
  if (!state.Contains(csDesigning) || state.Contains(csLoading)) return ACaption;
  TDataSource* ds = GetInEdit_DataSource();
  TDataSet* data = ds ? ds->DataSet() : nullptr;
  const TGUID clsid = data ? DesignBusinessClass(data) : TGUID{};
  if (clsid == TGUID{}) return ACaption;
  // A temporary space of the class's object: its fixed and user fields'
  // descriptions; the space is disposed whatever happens.
  IRef<IZvObjectSpace> space = TZvObjectSpace::New(AppContext());
  // The destructor runs on every way out, early returns and exceptions included. Locals go in
  // reverse order, so the descriptions declared below are released before the space they came from
  // is disposed.
  struct TDisposeSpace {
    IRef<IZvObjectSpace>& Space;
    ~TDisposeSpace() { Dispose<IZvObjectSpace>::Now(Space); }
  } disposeSpace{space};
  IRef<IZvFieldsStructure> descriptions;
  if (auto bdata = Supports<IZvBusinessData>(space->CreateObject(clsid)))
    descriptions = bdata->GetFieldDescriptions(nullptr, fsBoth);
  auto describe = [&](const UnicodeString& AField, PZvBusinessFieldDescRecord& ADesc) {
    // The record is reset first, so a failed lookup cannot leave the previous field's description
    // behind. The same variable serves the old field and then the new one.
    ADesc = nullptr;
    return descriptions && descriptions->FindDescByName(AField, ADesc) && ADesc;
  };
  PZvBusinessFieldDescRecord desc = nullptr;
  // The old field's label comes from the class description when there is one, else from the data
  // set. It has to be worked out before the new field is looked up, since that lookup overwrites
  // desc.
  const UnicodeString automatic = describe(AOldField, desc) ? desc->fDisplayLabel : DataSetFieldLabel(data, AOldField);
  // A blank caption counts as automatic too, so a newly placed item gets its first caption this
  // way.
  if (!(ZvIsBlank(ACaption) || ACaption == automatic + u":")) return ACaption;
  if (describe(ANewField, desc)) {
    const UnicodeString result = desc->fDisplayLabel + u":";
    SetHint(desc->fDisplayHint);
    // The hint is stored in any case, but it is shown only when it has text that differs from the
    // new caption.
    SetShowHint(!ZvIsBlank(desc->fDisplayHint) && desc->fDisplayHint != result);
    return result;
  }
  // Without a description for the new field, the old hint would still speak of the previous field,
  // so it is emptied and switched off.
  SetHint(u"");
  SetShowHint(false);
  return DataSetFieldLabel(data, ANewField) + u":";
}

TColor TZvComponentsBackGroundPanel::EraseColor() {
  // A tab sheet has its own face colour, which goes before the style's, so that the item does not
  // stand out on the sheet.
  if (CFxTheme::CheckTabSheetParent(this)) return CFxTheme::GetTabSheetColor();
  try {
    return ZCLStyleColor(u"acl_CndListLineColor");
  } catch (const Exception&) {
    // No style manager in the slot: the panel's own colour.
    return ColorToRGB(Color());
  }
}

// ---------------------------------------------------------------------------
// Parent, focus and messages

void TZvComponentsBackGroundPanel::SetParent(TWinControl* AParent) {
  TZvPanel::SetParent(AParent);
  // The colours are taken up after the inherited call, when the new parent is already in place. A
  // null parent means the item is being removed, and nothing is redrawn.
  if (AParent) RedrawColors(0);
}

void TZvComponentsBackGroundPanel::SetFocus() {
  if (fHiddenByProgram || fReadOnlyByProgram) return;
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* w = dynamic_cast<TWinControl*>(Controls(i)); w && w->CanFocus()) {
      // SetFocus is virtual, so a nested item that is chosen here passes the focus on to its own
      // first suitable child.
      w->SetFocus();
      return;
    }
}

void TZvComponentsBackGroundPanel::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case ZV_WM_SETREADONLY:
      // The item decides for its children: the recursive setting stops here.
      SetInEditReadOnly(Message.WParam != 0);
      Message.Result = 1;
      return;
    case WM_ZV_STYLECHANGED:
      // The message goes on to the inherited handler after the redraw, so the panel's own reaction
      // to a new style is kept.
      RedrawColors(0);
      break;
    case WM_ERASEBKGND:
      if (StyleServices()->Enabled() && !StyleServices()->IsSystemStyle()) {
        fLastEraseColor = EraseColor();
        // WParam carries a canvas here. Without one nothing is painted, but the colour has already
        // been recorded for LastEraseColor.
        if (Message.WParam) {
          auto* canvas = reinterpret_cast<TZvCanvas*>(Message.WParam);
          canvas->SetBrushColor(fLastEraseColor);
          canvas->FillRect(Rect(0, 0, Width(), Height()));
        }
        TZvPanel::Dispatch(Message);
        // Set after the inherited call so that its answer is replaced: a nonzero result reports
        // the background as erased.
        Message.Result = 1;
        return;
      }
      // With styles off or under the system style the inherited erase does the work, and clNone
      // records that no style colour was used.
      fLastEraseColor = clNone;
      break;
    default: break;
  }
  TZvPanel::Dispatch(Message);
}

void TZvComponentsBackGroundPanel::FillOrCreateGapWhenHidingMe(bool AFillGap) {
  TZvFillOrCreateGap::Execute(this, AFillGap);
}

// ---------------------------------------------------------------------------
// The unit's start and end: the strip's glyphs and the published properties

const TZvResource* ZvObjReposPanelResourceTable(size_t& ACount);

namespace {
// The table given at registration is kept because unregistering needs the same pointer. Null means
// that nothing is registered now.
const TZvResource* gPanelResources = nullptr;
// The number of starts not yet matched by an end. Only the step from 0 to 1 registers, and only
// the step back to 0 unregisters the resources.
int gMovablePanelsUnitStarts = 0;
}  // namespace

// The history view's question, stored by the name of its method.
template <class T>
static void PublishHistoryEvents(TZvClassBuilder<T>& ABuilder) {
  using M = TEditHistoryEvent::TMethodType;
  ABuilder.MethodProp(
      u"onInEditHistorySecurity",
      [](T* o) {
        // Form files deal with an event as a plain pair of code and data pointers, so the typed
        // code pointer is cast to a generic one here and cast back to the same type in the setter.
        const M& m = o->onInEditHistorySecurity.Method();
        return TMethod{reinterpret_cast<void*>(m.Code), m.Data};
      },
      [](T* o, const TMethod& m) {
        // A null code pointer yields an empty event, so testing the event tells correctly that no
        // handler is set.
        o->onInEditHistorySecurity =
            m.Code ? TEditHistoryEvent(M{reinterpret_cast<M::TCode>(m.Code), m.Data}) : TEditHistoryEvent();
      });
}

// The members of the family, under the names form files store them by.
static void RegisterMemberClasses() {
  using C = TZvCheckBoxMovablePanel;
  // Each class names its base by registered class information, so the base must be registered
  // before this function runs. A default belongs to the property just before it.
  TZvClassBuilder<C>(u"TZvCheckBoxMovablePanel", ZvClassInfo<TZvComponentsBackGroundPanel>())
      .Owned()
      .Prop(u"InCheckBox_Caption", &C::InCheckBox_Caption, &C::SetInCheckBox_Caption)
      .Prop(u"InCheckBox_Checked", &C::InCheckBox_Checked, &C::SetInCheckBox_Checked)
      .Prop(u"InCheckBox_ValueChecked", &C::InCheckBox_ValueChecked, &C::SetInCheckBox_ValueChecked)
      .Prop(u"InCheckBox_ValueUnChecked", &C::InCheckBox_ValueUnChecked, &C::SetInCheckBox_ValueUnChecked)
      .Prop(u"InCheckBox_WordWrap", &C::InCheckBox_WordWrap, &C::SetInCheckBox_WordWrap)
      .Prop(u"NoLeftDistance", &C::NoLeftDistance, &C::SetNoLeftDistance)
      .Default(false)
      .Event<&C::onInEditClick>(u"onInEditClick");
  using N = TZvEnumerationComboMovablePanel;
  TZvClassBuilder<N>(u"TZvEnumerationComboMovablePanel", ZvClassInfo<TZvCustomEditMovablePanel>())
      .Owned()
      .ObjectProp<TStrings>(u"InCombo_Items", &N::InCombo_Items, &N::SetInCombo_Items)
      .Prop(u"InCombo_Sorted", &N::InCombo_Sorted, &N::SetInCombo_Sorted)
      .Default(false)
      .Prop(u"InCombo_Style", &N::InCombo_Style, &N::SetInCombo_Style)
      .ObjectProp<TStrings>(u"InCombo_Values", &N::InCombo_Values, &N::SetInCombo_Values)
      .Prop(u"InCombo_ItemIndex", &N::InCombo_ItemIndex, &N::SetInCombo_ItemIndex)
      .Default(-1)
      .Prop(u"InCombo_DroppedWidth", &N::InCombo_DroppedWidth, &N::SetInCombo_DroppedWidth)
      .Default(-1)
      .Prop(u"HideLabel", &N::GetHideLabel, &N::SetHideLabel)
      .Default(false);
  using R = TZvRadioGroupMovablePanel;
  // The radio group descends from the background panel and not from the edit item, so it inherits
  // none of the edit item's published events and lists all four itself.
  TZvClassBuilder<R>(u"TZvRadioGroupMovablePanel", ZvClassInfo<TZvComponentsBackGroundPanel>())
      .Owned()
      .Prop(u"rgHeight", &R::rgHeight, &R::SetrgHeight)
      .Prop(u"InRadioGroup_Caption", &R::InRadioGroup_Caption, &R::SetInRadioGroup_Caption)
      .ObjectProp<TStrings>(u"InRadioGroup_Items", &R::InRadioGroup_Items, &R::SetInRadioGroup_Items)
      .ObjectProp<TStrings>(u"InRadioGroup_Values", &R::InRadioGroup_Values, &R::SetInRadioGroup_Values)
      .Prop(u"InRadioGroup_Columns", &R::InRadioGroup_Columns, &R::SetInRadioGroup_Columns)
      .Prop(u"InRadioGroup_ItemIndex", &R::InRadioGroup_ItemIndex, &R::SetInRadioGroup_ItemIndex)
      .Default(-1)
      .Event<&R::onInEditChange>(u"onInEditChange")
      .Event<&R::onInEditClick>(u"onInEditClick")
      .Event<&R::onInEditEnter>(u"onInEditEnter")
      .Event<&R::onInEditExit>(u"onInEditExit");
  using M = TZvMemoMovablePanel;
  // AllowHeightChange is already published by the background panel with the default false. It is
  // repeated here to give memos the default true.
  TZvClassBuilder<M>(u"TZvMemoMovablePanel", ZvClassInfo<TZvCustomEditMovablePanel>())
      .Owned()
      .Prop(u"InTextEdit_Text", &M::InTextEdit_Text, &M::SetInTextEdit_Text)
      .Prop(u"HideLabel", &M::GetHideLabel, &M::SetHideLabel)
      .Default(false)
      .Prop(u"AllowHeightChange", &M::GetAllowHeightChange, &M::SetAllowHeightChange)
      .Default(true);
  using D = TZvDirectoryPathMovablePanel;
  TZvClassBuilder<D>(u"TZvDirectoryPathMovablePanel", ZvClassInfo<TZvCustomEditMovablePanel>())
      .Owned()
      .Prop(u"HideLabel", &D::GetHideLabel, &D::SetHideLabel)
      .Default(false);
  using T = TZvTextEditMovablePanel;
  // The chain yields the builder itself, to which PublishHistoryEvents then adds the history
  // event. The text, number and date items share that one function.
  PublishHistoryEvents(TZvClassBuilder<T>(u"TZvTextEditMovablePanel", ZvClassInfo<TZvCustomEditMovablePanel>())
                           .Owned()
                           .Prop(u"InEdit_WithHistory", &T::GetInEdit_WithHistory, &T::SetInEdit_WithHistory)
                           .Default(false)
                           .ObjectProp<TDataSource>(u"InEdit_DataSource", &T::GetInEdit_DataSource,
                                                    &T::SetInEdit_DataSource)
                           .Prop(u"InEdit_DataField", &T::GetInEdit_DataField, &T::SetInEdit_DataField)
                           .Prop(u"InEdit_Text", &T::InEdit_Text, &T::SetInEdit_Text)
                           .ObjectProp<TFont>(u"InEdit_Font", &T::InEdit_Font, &T::SetInEdit_Font)
                           .Prop(u"InEdit_MaxLength", &T::InEdit_MaxLength, &T::SetInEdit_MaxLength)
                           .Prop(u"HideLabel", &T::GetHideLabel, &T::SetHideLabel)
                           .Default(false));
  using U = TZvNumEditMovablePanel;
  PublishHistoryEvents(TZvClassBuilder<U>(u"TZvNumEditMovablePanel", ZvClassInfo<TZvCustomEditMovablePanel>())
                           .Owned()
                           .Prop(u"InEdit_WithHistory", &U::GetInEdit_WithHistory, &U::SetInEdit_WithHistory)
                           .Default(false)
                           .Prop(u"InNumEdit_DecimalPlaces", &U::InNumEdit_DecimalPlaces,
                                 &U::SetInNumEdit_DecimalPlaces)
                           .Prop(u"InNumEdit_ThousandSepar", &U::InNumEdit_ThousandSepar,
                                 &U::SetInNumEdit_ThousandSepar)
                           .Prop(u"InNumEdit_MinValue", &U::InNumEdit_MinValue, &U::SetInNumEdit_MinValue)
                           .Prop(u"InNumEdit_MaxValue", &U::InNumEdit_MaxValue, &U::SetInNumEdit_MaxValue)
                           .Prop(u"InNumEdit_Value", &U::InNumEdit_Value, &U::SetInNumEdit_Value)
                           .ObjectProp<TDataSource>(u"InEdit_DataSource", &U::GetInEdit_DataSource,
                                                    &U::SetInEdit_DataSource)
                           .Prop(u"InEdit_DataField", &U::GetInEdit_DataField, &U::SetInEdit_DataField)
                           .Prop(u"InCurrencyCodeToDisplay", &U::InCurrencyCodeToDisplay,
                                 &U::SetInCurrencyCodeToDisplay)
                           .Prop(u"InCurrencyDisplayType", &U::InCurrencyDisplayType, &U::SetInCurrencyDisplayType)
                           .Default(0)
                           .Prop(u"HideLabel", &U::GetHideLabel, &U::SetHideLabel)
                           .Default(false));
  using A = TZvDateEditMovablePanel;
  // The enumerations are published with their type information, and their defaults are given as
  // ordinal numbers.
  PublishHistoryEvents(TZvClassBuilder<A>(u"TZvDateEditMovablePanel", ZvClassInfo<TZvCustomEditMovablePanel>())
                           .Owned()
                           .Prop(u"InEdit_WithHistory", &A::GetInEdit_WithHistory, &A::SetInEdit_WithHistory)
                           .Default(false)
                           .ObjectProp<TDataSource>(u"InEdit_DataSource", &A::GetInEdit_DataSource,
                                                    &A::SetInEdit_DataSource)
                           .Prop(u"InEdit_DataField", &A::GetInEdit_DataField, &A::SetInEdit_DataField)
                           .EnumProp(u"InEdit_Kind", &DateTimeEditKindInfo(), &A::InEdit_Kind, &A::SetInEdit_Kind)
                           .Default(static_cast<int32_t>(dtekDate))
                           .EnumProp(u"InEdit_TimeFormat", &TimeFormatInfo(), &A::InEdit_TimeFormat,
                                     &A::SetInEdit_TimeFormat)
                           .Default(static_cast<int32_t>(tfHHmm))
                           .Prop(u"HideLabel", &A::GetHideLabel, &A::SetHideLabel)
                           .Default(false));
  using B = TZvCheckListBoxMovablePanel;
  TZvClassBuilder<B>(u"TZvCheckListBoxMovablePanel", ZvClassInfo<TZvCustomEditMovablePanel>())
      .Owned()
      .ObjectProp<TDataSource>(u"InEdit_DataSource", &B::GetInEdit_DataSource, &B::SetInEdit_DataSource)
      .Prop(u"InEdit_DataField", &B::GetInEdit_DataField, &B::SetInEdit_DataField)
      .Prop(u"InEdit_WithHistory", &B::GetInEdit_WithHistory, &B::SetInEdit_WithHistory)
      .Default(false)
      .ObjectProp<TStrings>(u"InCheckListBox_Items", &B::InCheckListBox_Items, &B::SetInCheckListBox_Items)
      .ObjectProp<TStrings>(u"InCheckListBox_KeyItems", &B::InCheckListBox_KeyItems, &B::SetInCheckListBox_KeyItems)
      .Prop(u"InCheckListBox_Columns", &B::InCheckListBox_Columns, &B::SetInCheckListBox_Columns)
      .Default(0);
  using G = TZvGeneralRollMovablePanel;
  // The two classes between this one and the edit item are not registered, so the edit item is
  // named as the base. The combo and bevel properties, though declared in the combo class, are
  // therefore published here.
  TZvClassBuilder<G>(u"TZvGeneralRollMovablePanel", ZvClassInfo<TZvCustomEditMovablePanel>())
      .Owned()
      .Prop(u"HideLabel", &G::GetHideLabel, &G::SetHideLabel)
      .Default(false)
      .Prop(u"InDBCombo_TextField", &G::InDBCombo_TextField, &G::SetInDBCombo_TextField)
      .Prop(u"InDBCombo_Text", &G::InDBCombo_Text, &G::SetInDBCombo_Text)
      .Prop(u"InDBCombo_Prefilling", &G::InDBCombo_Prefilling, &G::SetInDBCombo_Prefilling)
      .Default(1)
      .Prop(u"InBevel_Width", &G::InBevel_Width, &G::SetInBevel_Width)
      .Prop(u"InBevel_TextField", &G::InBevel_TextField, &G::SetInBevel_TextField);
  using K = TZvCodeEditMovablePanel;
  TZvClassBuilder<K>(u"TZvCodeEditMovablePanel", ZvClassInfo<TZvCustomEditMovablePanel>())
      .Owned()
      .Prop(u"InCodeEdit_DataFieldBody", &K::InCodeEdit_DataFieldBody, &K::SetInCodeEdit_DataFieldBody)
      .Prop(u"InCodeEdit_DataFieldCode", &K::InCodeEdit_DataFieldCode, &K::SetInCodeEdit_DataFieldCode)
      .Prop(u"InCodeEdit_DataFieldPrefix", &K::InCodeEdit_DataFieldPrefix, &K::SetInCodeEdit_DataFieldPrefix)
      .Prop(u"InCodeEdit_DataFieldSuffix", &K::InCodeEdit_DataFieldSuffix, &K::SetInCodeEdit_DataFieldSuffix)
      .Prop(u"InCodeEdit_PrefixLen", &K::InCodeEdit_PrefixLen, &K::SetInCodeEdit_PrefixLen)
      .Prop(u"InCodeEdit_BodyLen", &K::InCodeEdit_BodyLen, &K::SetInCodeEdit_BodyLen)
      .Prop(u"InCodeEdit_SuffixLen", &K::InCodeEdit_SuffixLen, &K::SetInCodeEdit_SuffixLen)
      .Prop(u"HideLabel", &K::GetHideLabel, &K::SetHideLabel)
      .Default(false);
  using L = TZvLabelMovablePanel;
  // The defaults 8 and true equal the initial values of the fields behind Indent and
  // PanelUnderLine. If one side changes the other must follow, or headings stored without the
  // value would load differently.
  TZvClassBuilder<L>(u"TZvLabelMovablePanel", ZvClassInfo<TZvCustomEditMovablePanel>())
      .Owned()
      .Prop(u"InLabel_Bold", &L::InLabel_Bold, &L::SetInLabel_Bold)
      .Default(false)
      .Prop(u"InLabel_Italic", &L::InLabel_Italic, &L::SetInLabel_Italic)
      .Default(false)
      .Prop(u"InLabel_Underline", &L::InLabel_Underline, &L::SetInLabel_Underline)
      .Default(false)
      .Prop(u"InLabel_Size", &L::InLabel_Size, &L::SetInLabel_Size)
      .Prop(u"Indent", &L::Indent, &L::SetIndent)
      .Default(8)
      .Prop(u"PanelUnderLine", &L::GetPanelUnderLine, &L::SetPanelUnderLine)
      .Default(true);
}

void uMovablePanelsInitialization() {
  // Further starts only raise the count, so several users may call this, each with one matching
  // call of the finalization.
  if (gMovablePanelsUnitStarts++ > 0) return;
  size_t count = 0;
  gPanelResources = ZvObjReposPanelResourceTable(count);
  ZvRegisterResources(HInstance(), gPanelResources, count);
  // Under the platform's panel: its published properties stream with the item.
  ZvRegisterControlClasses();
  using P = TZvComponentsBackGroundPanel;
  // The defaults repeat the initial values of the fields, such as -1 for FixedLeftDistance and 1
  // for ColorSourceType. A value equal to its default is left out of a form file, so the two must
  // stay the same.
  TZvClassBuilder<P>(u"TZvComponentsBackGroundPanel", ZvClassInfo<TCustomPanel>())
      .Owned()
      .Prop(u"ParentColor", &P::ParentColor, &P::SetParentColor)
      .Default(true)
      .Prop(u"CaptionOfTheGroup", &P::CaptionOfTheGroup, &P::SetCaptionOfTheGroup)
      .Prop(u"ReEvaluateLayoutConditionsOnChange", &P::GetReEvaluateLayoutConditionsOnChange,
            &P::SetReEvaluateLayoutConditionsOnChange)
      .Default(false)
      .Prop(u"AllowHeightChange", &P::GetAllowHeightChange, &P::SetAllowHeightChange)
      .Default(false)
      .Prop(u"ColorSourceType", &P::GetColorSourceType, &P::SetColorSourceType)
      .Default(1)
      .Prop(u"FixedLeftDistance", &P::FixedLeftDistance, &P::SetFixedLeftDistance)
      .Default(-1)
      .Prop(u"HiddenByProgram", &P::GetHiddenByProgram, &P::SetHiddenByProgram)
      .Default(false)
      .Prop(u"ReadOnlyByProgram", &P::GetReadOnlyByProgram, &P::SetReadOnlyByProgram)
      .Default(false);
  using E = TZvCustomEditMovablePanel;
  // The edit item comes after the background panel, whose class information it needs as its base,
  // and before the members that build on it.
  TZvClassBuilder<E>(u"TZvCustomEditMovablePanel", ZvClassInfo<P>())
      .Owned()
      .Prop(u"AlignLabelRight", &E::GetAlignLabelRight, &E::SetAlignLabelRight)
      .Default(false)
      .Prop(u"InLabel_Caption", &E::GetInLabel_Caption, &E::SetInLabel_Caption)
      .Event<&E::onInEditChange>(u"onInEditChange")
      .Event<&E::onInEditClick>(u"onInEditClick")
      .Event<&E::onInEditEnter>(u"onInEditEnter")
      .Event<&E::onInEditExit>(u"onInEditExit");
  // Called once both bases are registered, since each member names one of them as its base.
  RegisterMemberClasses();
  // The variant menus' items: the variant's OID published.
  if (!ZvClassInfo<TLayoutMenuItem>())
    TZvClassBuilder<TLayoutMenuItem>(u"TLayoutMenuItem", ZvClassInfo<TComponent>())
        .Owned()
        .Prop(u"OID", &TLayoutMenuItem::OID, &TLayoutMenuItem::SetOID);
}

void uMovablePanelsFinalization() {
  // An end without a start changes nothing, so the count cannot fall below 0. After two starts the
  // first end leaves 1 and returns, and the second reaches 0 and goes on to release the resources.
  if (gMovablePanelsUnitStarts == 0 || --gMovablePanelsUnitStarts > 0) return;
  if (gPanelResources) ZvUnregisterResources(HInstance(), gPanelResources);
  // Back to null, so that only a new start can make the table valid again.
  gPanelResources = nullptr;
}
