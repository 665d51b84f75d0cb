/*
 * Moves a wizard through the pages of a page control and keeps buttons, title panel and focus in
 * step with the page shown. Next and PushPage verify the page, put it on fPagePath unless a
 * handler objects, and call GoToPage, which raises the exit event, switches pages, enters the new
 * one and refreshes the buttons. PopPage and First take their target from the path or the start
 * page and use the same route. UpdateButtons chooses a state, lets OnUpdateButtons replace it, and
 * SetWizardState applies the matching kStates row. Set the notebook before Initialize, or no page
 * is shown.
 */
#include "uZCLWizard.h"

#include <algorithm>

#include "Forms.h"
#include "SysUtils.h"
#include "TypInfo.h"
#include "ZRLMessageBox.h"
#include "iZRLStrings.h"
#include "uHelperTWinControl.h"

// ---------------------------------------------------------------------------
// TZCLWizardTitlePanel

TZCLWizardTitlePanel::TZCLWizardTitlePanel(TComponent* AOwner) : TZCLCustPanel(AOwner) {
  SetAlign(alTop);
  SetBounds(Left(), Top(), 615, 60);
  SetCaption(u"");
  SetBevelOuter(bvNone);
  SetColor(clWhite);
  SetParentBackground(false);
  SetTabOrder(0);
  lblCaption = new TZCLLabel(this);
  lblCaption->SetParent(this);
  lblCaption->SetBounds(10, 5, 71, 16);
  lblCaption->SetParentFont(false);
  lblCaption->Font().SetName(u"MS Shell Dlg 2");
  lblCaption->Font().SetHeight(-13);
  lblCaption->Font().SetStyle(TFontStyles{fsBold});
  lblCaption->Font().SetColor(clBlack);
  lblCaption->SetTransparent(true);
  lblDescription = new TZCLLabel(this);
  lblDescription->SetParent(this);
  lblDescription->SetAutoSize(false);
  // The label ends at 10 + 555 = 565, which leaves 50 of the panel's 615 pixels at the right for
  // the image. The right anchor keeps that gap when the panel is widened.
  lblDescription->SetBounds(10, 25, 555, 33);
  lblDescription->SetWordWrap(true);
  lblDescription->SetAnchors(TAnchors{akLeft, akTop, akRight, akBottom});
  lblDescription->SetTransparent(true);
  imgImage = CreateImage();
  imgImage->SetParent(this);
  imgImage->SetTransparent(true);
  imgImage->SetAutoSize(true);
  // Needs imgImage, so it comes after the image is made; until then UpdateImage and PlaceImage
  // return at their null checks.
  UpdateImage();
  StyleChanged();
}

TZCLCustImage* TZCLWizardTitlePanel::CreateImage() { return new TZCLCustImage(this); }

void TZCLWizardTitlePanel::SetImageListName(const UnicodeString& AValue) {
  if (AValue == fImageListName) return;
  fImageListName = AValue;
  UpdateImage();
}

void TZCLWizardTitlePanel::SetImageIndex(int AValue) {
  if (AValue == fImageIndex) return;
  fImageIndex = AValue;
  UpdateImage();
}

// The pair (-1, blank name) counts as no choice. Setting just one of the two ends the standard
// picture: index 3 with a blank name, or a name with index -1, is handed to the image unchanged.
// The image is placed again at the end because another picture may have another size.
void TZCLWizardTitlePanel::UpdateImage() {
  if (!imgImage) return;
  // Without a choice of its own the panel shows the framework's wizard picture.
  bool standard = fImageIndex == -1 && ZRLString::IsBlank(fImageListName);
  imgImage->SetImageListName(standard ? UnicodeString(u"WizardImages") : fImageListName);
  imgImage->SetImageIndex(standard ? 0 : fImageIndex);
  PlaceImage();
}

void TZCLWizardTitlePanel::PlaceImage() {
  if (!imgImage) return;
  const TComponentState& s = ComponentState();
  // While the panel is being streamed or destroyed its size is not final, so the image stays where
  // it is.
  if (s.Contains(csLoading) || s.Contains(csReading) || s.Contains(csWriting) || s.Contains(csDestroying)) return;
  // In a panel 615 wide and 60 high, a 48 by 48 image gets a margin of (60 - 48) / 2 = 6 and its
  // left edge at 615 - 6 - 48 = 561. An image taller than the panel gives a negative margin and
  // sticks out equally at the top and the right.
  int margin = (Height() - imgImage->Height()) / 2;
  imgImage->SetBounds(Width() - margin - imgImage->Width(), margin, imgImage->Width(), imgImage->Height());
}

void TZCLWizardTitlePanel::Resize() {
  TZCLCustPanel::Resize();
  PlaceImage();
}

void TZCLWizardTitlePanel::StyleChanged() {
  TZCLCustPanel::StyleChanged();
  // Each branch writes both the panel colour and the style colour name, so nothing of the previous
  // choice remains when the style changes at run time.
  if (TStyleManager::StylesOff() || !TStyleManager::IsCustomStyleActive()) {
    SetPanelColor(pcWizardWhite);
    SetColorStyleDefName(u"");
  } else {
    SetPanelColor(pcStyleDefined);
    SetColorStyleDefName(u"acl_WizardTitlePanelBackColor");
  }
}

// ---------------------------------------------------------------------------
// TZCLWizard

namespace {

// One row holds what SetWizardState writes to the buttons for one state. No row makes both Next
// and Cancel the default button, and four rows make neither of them the default.
struct TStateRow {
  bool First, Back, Next;
  const char16_t* NextCaption;  // nullptr: left as it is
  // NextHint is off in each row captioned kFinish, because the button's hint text describes moving
  // to the next page with Alt+D.
  bool NextHint, NextDefault, Cancel;
  const char16_t* CancelCaption;
  bool CancelDefault;
};

constexpr const char16_t* kNext = u"&Dále >";
constexpr const char16_t* kFinish = u"Dokončit";
constexpr const char16_t* kCancel = u"Storno";
constexpr const char16_t* kClose = u"Zavřít";

// By state, in the order of TZCLWizardState.
constexpr TStateRow kStates[] = {
    {true, true, true, kNext, true, true, true, kCancel, false},          // wsAllEnabled
    {false, false, true, kNext, true, true, true, kCancel, false},        // wsBackDisabled
    {true, true, false, kNext, true, false, true, kCancel, true},         // wsNextDisabled
    {true, true, true, kFinish, false, true, true, kCancel, false},       // wsFinish
    {false, false, false, kNext, true, false, true, kClose, true},        // wsClose
    {false, false, true, kFinish, false, true, true, kCancel, false},     // wsFinishAndBackDisabled
    {false, false, false, nullptr, false, false, false, nullptr, false},  // wsAllDisabled
    {false, false, false, kNext, false, false, true, kCancel, false},     // wsBackAndNextDisabled
    {true, true, true, kNext, true, true, true, kClose, false},           // wsAllEnabledClose
    {true, true, false, kNext, true, false, true, kClose, true},          // wsNextDisabledClose
    {false, true, true, nullptr, true, true, true, nullptr, false},       // wsFirstDisabled
    {false, true, true, kFinish, false, true, true, kCancel, false},      // wsFinishAndFirstDisabled
    {true, false, true, kFinish, false, true, true, kCancel, false},      // wsFinishAndFirstEnabled
    {false, false, true, kNext, true, true, true, kClose, false},         // wsBackDisabledClose
    {true, true, false, kNext, false, false, true, kClose, false},        // wsFirstBackCloseEnabled
    {true, false, false, kNext, false, false, true, kClose, false},       // wsFirstAndCloseEnabled
};

// The states in which merely applying the state pulls the focus to Cancel. wsNextDisabledClose and
// wsBackAndNextDisabled also lead to Cancel, but through FocusButtonForState alone, so a refresh
// of the buttons in those states leaves the focus where it is.
bool CancelTakesFocus(TZCLWizardState AState) {
  return AState == wsClose || AState == wsFirstBackCloseEnabled || AState == wsFirstAndCloseEnabled;
}

}  // namespace

// Delegates with makers for the standard panel and button; a descendant that needs other kinds
// uses the protected constructor instead.
TZCLWizard::TZCLWizard(TComponent* AOwner)
    : TZCLWizard(AOwner, {[](TComponent* AOwner) -> TCustomPanel* { return new TZCLPanel(AOwner); },
                          [](TComponent* AOwner) -> TCustomButton* { return new TZCLButton(AOwner); }}) {}

TZCLWizard::TZCLWizard(TComponent* AOwner, const TControlKinds& AKinds) : TZCLPanel(AOwner) {
  // Both events start out holding the wizard's own handlers. Assigning OnDestroy later replaces
  // ZvWizardDestroy instead of adding to it.
  OnCreate = [this](TObject* Sender) { ZvWizardCreate(Sender); };
  OnDestroy = [this](TObject* Sender) { ZvWizardDestroy(Sender); };
  SetBounds(Left(), Top(), 526, 42);
  SetBevelOuter(bvNone);
  SetTabOrder(0);
  TControls c = CreateControls(AKinds);
  btnBack = c.Back, btnNext = c.Next, btnCancel = c.Cancel, btnFirst = c.First;
  pnButtons = c.Buttons, pn2 = c.Strip, pn3 = c.Line;
  InitControls();
  fCancelPrompt = true;
  fCancelMessage = SZCLWizardCancelMessage;
  // Has to follow CreateControls and InitControls: ZvWizardCreate calls UpdateButtons, which
  // writes to all four buttons. No notebook is attached yet, so the first state applied is
  // wsAllEnabled.
  if (OnCreate) OnCreate(this);
}

TZCLWizard::~TZCLWizard() {
  if (OnDestroy) OnDestroy(this);
  // The page control is not owned and may outlive the wizard, so it must stop holding the wizard
  // as a component to notify.
  if (FNotebook) FNotebook->RemoveFreeNotification(this);
}

void TZCLWizard::ZvWizardCreate(TObject*) {
  fPagePath.clear();
  UpdateButtons();
}

void TZCLWizard::ZvWizardDestroy(TObject*) { fPagePath.clear(); }

// The wizard becomes the owner of all seven controls here; they get their parents, positions and
// handlers in InitControls.
TZCLWizard::TControls TZCLWizard::CreateControls(const TControlKinds& AKinds) {
  TControls c;
  c.Strip = AKinds.Panel(this);
  c.Line = AKinds.Panel(this);
  c.Buttons = AKinds.Panel(this);
  c.Back = AKinds.Button(this);
  c.Next = AKinds.Button(this);
  c.Cancel = AKinds.Button(this);
  c.First = AKinds.Button(this);
  return c;
}

void TZCLWizard::InitControls() {
  pn2->SetParent(this);
  pn2->SetAlign(alTop);
  pn2->SetHeight(2);
  pn2->SetBevelOuter(bvNone);
  pn2->SetTabOrder(0);
  pn3->SetParent(pn2);
  // The line runs from 10 to 516 in a wizard 526 wide, so it has 10 pixels free on both sides, and
  // its left and right anchors keep them.
  pn3->SetBounds(10, 1, 506, 1);
  pn3->SetBevelOuter(bvNone);
  pn3->SetAnchors(TAnchors{akLeft, akTop, akRight});
  // The makers return plain TCustomPanel, so the colour is set only when the panel turns out to be
  // a TZCLCustPanel; another kind keeps its own colour.
  if (auto* line = dynamic_cast<TZCLCustPanel*>(pn3)) line->SetPanelColor(pcTabSheetGray);
  pnButtons->SetParent(this);
  pnButtons->SetAlign(alRight);
  pnButtons->SetBounds(188, 2, 338, 40);
  pnButtons->SetBevelOuter(bvNone);
  pnButtons->SetTabOrder(1);
  // The buttons are 75 wide: First, Back and Next touch each other at 0, 75 and 150, then a gap of
  // 14 pixels precedes Cancel at 239. Tab order differs from the order on screen: Back, Next,
  // Cancel and, last, the leftmost First.
  struct {
    TCustomButton* Button;
    const char16_t *Name, *Caption, *Hint;
    int Left, TabOrder;
  } const buttons[] = {{btnFirst, u"btnFirst", u"<< &První", u"První(Alt+P)", 0, 3},
                       {btnBack, u"btnBack", u"< &Zpět", u"Předcházející", 75, 0},
                       {btnNext, u"btnNext", kNext, u"Následující(Alt+D)", 150, 1},
                       {btnCancel, u"btnCancel", kCancel, u"", 239, 2}};
  for (const auto& b : buttons) {
    b.Button->SetName(b.Name);
    b.Button->SetParent(pnButtons);
    b.Button->SetBounds(b.Left, 8, 75, 25);
    b.Button->SetCaption(b.Caption);
    b.Button->SetHint(b.Hint);
    b.Button->SetShowHint(*b.Hint != 0);
    b.Button->SetTabOrder(b.TabOrder);
  }
  btnNext->SetDefault(true);
  btnCancel->SetCancel(true);
  // Clicking Cancel gives a modal form the result mrCancel, which would end it; Cancel() takes
  // that result back when the user declines to leave.
  btnCancel->SetModalResult(mrCancel);
  btnCancel->SetAnchors(TAnchors{akTop});
  btnFirst->OnClick = [this](TObject*) { First(); };
  btnBack->OnClick = [this](TObject*) { Back(); };
  btnNext->OnClick = [this](TObject*) { Next(); };
  btnCancel->OnClick = [this](TObject*) { Cancel(); };
}

void TZCLWizard::PanelColorChanged(TZCLPanelColor AValue) {
  // Only the panel under the buttons follows the wizard's colour; the strip and its line keep
  // theirs.
  if (auto* p = dynamic_cast<TZCLCustPanel*>(pnButtons)) p->SetPanelColor(AValue);
}

void TZCLWizard::Notification(TComponent* AComponent, TOperation Operation) {
  TZCLPanel::Notification(AComponent, Operation);
  // Reached when the page control is freed before the wizard, thanks to the FreeNotification call
  // in SetNotebook. Without it FNotebook would dangle.
  if (Operation == opRemove && AComponent == FNotebook) FNotebook = nullptr;
}

void TZCLWizard::SetNotebook(TPageControl* AValue) {
  if (AValue == FNotebook) return;
  // The old page control is released before the pointer is replaced, so that its later removal no
  // longer concerns this wizard.
  if (FNotebook) FNotebook->RemoveFreeNotification(this);
  FNotebook = AValue;
  if (!FNotebook) return;
  FNotebook->FreeNotification(this);
  FNotebook->SetTabStop(false);
  // At design time the pages keep their tabs. At run time all of them are hidden here, and none is
  // shown again until ShowActualTabSheet runs.
  if (ComponentState().Contains(csDesigning)) return;
  for (int i = 0; i < FNotebook->PageCount(); ++i) {
    FNotebook->Pages(i)->SetTabVisible(false);
    FNotebook->Pages(i)->SetVisible(false);
  }
}

int TZCLWizard::ActiveIndex() const { return FNotebook ? FNotebook->ActivePageIndex() : -1; }

void TZCLWizard::PageExit() {
  if (FNotebook && OnPageExit) OnPageExit(this, ActiveIndex());
}

bool TZCLWizard::VerifyPage() {
  // A page without a handler counts as valid.
  bool ok = true;
  if (FNotebook && OnVerifyPage) OnVerifyPage(this, ActiveIndex(), ok);
  return ok;
}

// Proposes the page after the active one and lets OnNextPage replace it: on page 2 the handler
// receives 3 and may set 5 to skip two pages. Callers must have checked FNotebook.
int TZCLWizard::NextPageIndex() {
  int index = ActiveIndex() + 1;
  if (OnNextPage) OnNextPage(this, ActiveIndex(), index);
  return index;
}

void TZCLWizard::PageProcess() {
  if (FNotebook && OnPageProcess) OnPageProcess(this, ActiveIndex());
}

void TZCLWizard::PageTitle() {
  UnicodeString title, description;
  if (FNotebook) {
    // A page supplies its title through Caption and its description through Hint; the handler then
    // receives both and may rewrite them for this display without changing the page.
    if (TTabSheet* page = FNotebook->ActivePage()) title = page->Caption(), description = page->Hint();
    if (OnGetPageTitleEvent) OnGetPageTitleEvent(this, ActiveIndex(), title, description);
  }
  if (FTitlePanel) {
    FTitlePanel->SetCaptionTitle(title);
    FTitlePanel->SetCaptionDescription(description);
  }
}

void TZCLWizard::PageEnter() {
  if (!FNotebook || ActiveIndex() == -1) return;
  PageTitle();
  if (OnPageEnter) OnPageEnter(this, ActiveIndex());
  // Read after OnPageEnter, so the focus goes to whichever page is active once the handler
  // returns.
  TTabSheet* page = FNotebook->ActivePage();
  TCustomForm* form = GetParentForm(this);
  // The first control of the page takes the focus when it can; otherwise
  // the button the state offers.
  bool focused = false;
  if (page && form && form->Visible() && form->Enabled()) {
    TWinControlHelper::FocusFirstControl(page, true);
    // Asking for the focus does not prove that the page got it, for example when it has no control
    // that can take it. The form's active control is therefore checked.
    focused = form->ActiveControl() && page->ContainsControl(form->ActiveControl());
  }
  // Callers refresh the buttons again after PageEnter, so OnUpdateButtons can be raised twice in
  // one move. Its handler should give the same answer both times.
  if (!focused) FocusButtonForState(UpdateButtons());
}

void TZCLWizard::ShowActualTabSheet() {
  if (!FNotebook) return;
  // Saved before the loop and set again after it, because hiding pages may change the active page
  // of the control.
  int index = FNotebook->ActivePageIndex();
  if (index < 0) return;
  for (int i = 0; i < FNotebook->PageCount(); ++i) {
    FNotebook->Pages(i)->SetTabVisible(false);
    FNotebook->Pages(i)->SetVisible(false);
  }
  FNotebook->Pages(index)->SetVisible(true);
  FNotebook->SetActivePageIndex(index);
}

void TZCLWizard::Initialize(int AStartPage) {
  // Stored before anything else, since UpdateButtons compares the active page with it to decide
  // whether Back is available.
  fStartPage = AStartPage;
  if (FNotebook) {
    FNotebook->SetActivePageIndex(AStartPage);
    ShowActualTabSheet();
    PageEnter();
  }
  UpdateButtons();
}

void TZCLWizard::GoToPage(int AValue) {
  if (!FNotebook) {
    UpdateButtons();
    return;
  }
  PageExit();
  FNotebook->SetActivePageIndex(AValue);
  ShowActualTabSheet();
  PageEnter();
  // Needed even after PageEnter, which skips the refresh when a control on the page took the
  // focus. In a state listed in CancelTakesFocus this call then moves the focus on to Cancel.
  UpdateButtons();
}

void TZCLWizard::Next() {
  if (!FNotebook || !VerifyPage()) return;
  bool push = true;
  if (OnBeforePush) OnBeforePush(this, ActiveIndex(), push);
  // Pushed before NextPageIndex, so an OnNextPage handler already finds the page being left on the
  // path. From page 1 with path [0], Next makes it [0, 1] and by default goes to page 2. If
  // OnBeforePush clears push, Back will later pass over this page.
  if (push) fPagePath.push_back(ActiveIndex());
  GoToPage(NextPageIndex());
  // Runs after the switch, so OnPageProcess receives the index of the page arrived at.
  PageProcess();
}

// The caller chooses the target, so neither OnNextPage nor OnBeforePush is asked; verification
// still applies.
void TZCLWizard::PushPage(int AAdvanceTo) {
  if (!FNotebook || !VerifyPage()) return;
  fPagePath.push_back(ActiveIndex());
  GoToPage(AAdvanceTo);
  PageProcess();
}

void TZCLWizard::PopPage() {
  if (!FNotebook || fPagePath.empty()) return;
  // The last visited page is the proposal, which the handler may replace. With path [0, 1, 3] and
  // the target changed to 1, entries 3 and 1 are removed and [0] remains. A target that is not on
  // the path empties it, and the wizard still goes there.
  int target = fPagePath.back();
  if (OnPopPageEvent) OnPopPageEvent(this, ActiveIndex(), target);
  while (!fPagePath.empty() && fPagePath.back() != target) fPagePath.pop_back();
  if (!fPagePath.empty()) fPagePath.pop_back();
  GoToPage(target);
}

void TZCLWizard::First() {
  // An empty path means there is nothing to return from, so no event is raised and the page stays.
  if (!FNotebook || fPagePath.empty()) return;
  fPagePath.clear();
  if (OnPopPageEvent) OnPopPageEvent(this, ActiveIndex(), fStartPage);
  GoToPage(fStartPage);
}

void TZCLWizard::BackToPage(int APage) {
  if (!FNotebook) return;
  auto last = std::find(fPagePath.rbegin(), fPagePath.rend(), APage);
  // A page that was not visited is ignored: neither the page nor the path changes.
  if (last == fPagePath.rend()) return;
  fPagePath.erase(last.base(), fPagePath.end());
  FNotebook->SetActivePageIndex(APage);
  ShowActualTabSheet();
  PageEnter();
  UpdateButtons();
}

TZCLWizardState TZCLWizard::UpdateButtons() {
  // The wizard itself proposes just these two states. Finish and Close captions appear only when
  // an OnUpdateButtons handler, or a direct SetWizardState call, asks for such a state.
  TZCLWizardState state = FNotebook && FNotebook->ActivePageIndex() == fStartPage ? wsBackDisabled : wsAllEnabled;
  if (OnUpdateButtons) OnUpdateButtons(this, state);
  SetWizardState(state);
  return state;
}

void TZCLWizard::SetWizardState(TZCLWizardState AWizardState) {
  // The state's numeric value is the row index: wsFinish is 3 and selects the fourth row, which
  // enables all the buttons and puts kFinish on Next.
  const TStateRow& r = kStates[AWizardState];
  btnFirst->SetEnabled(r.First);
  btnBack->SetEnabled(r.Back);
  btnNext->SetEnabled(r.Next);
  if (r.NextCaption) btnNext->SetCaption(r.NextCaption);
  btnNext->SetShowHint(r.NextHint);
  btnNext->SetDefault(r.NextDefault);
  btnCancel->SetEnabled(r.Cancel);
  if (r.CancelCaption) btnCancel->SetCaption(r.CancelCaption);
  btnCancel->SetDefault(r.CancelDefault);
  if (CancelTakesFocus(AWizardState)) FocusIfCan(btnCancel);
}

void TZCLWizard::FocusIfCan(TCustomButton* AButton) {
  TCustomForm* form = GetParentForm(AButton);
  // Does nothing while the form is hidden or disabled or the button cannot take the focus, so
  // callers need no checks of their own.
  if (form && form->Visible() && form->Enabled() && AButton->CanFocus()) AButton->SetFocus();
}

void TZCLWizard::FocusButtonForState(TZCLWizardState AWizardState) {
  // Each state leads to a button that its kStates row enables; wsAllDisabled has none. There is no
  // default branch, so a new state has to be added here by hand.
  switch (AWizardState) {
    case wsAllEnabled: case wsBackDisabled: case wsFinish: case wsFinishAndBackDisabled: case wsAllEnabledClose:
    case wsFirstDisabled: case wsFinishAndFirstDisabled: case wsFinishAndFirstEnabled: case wsBackDisabledClose:
      FocusIfCan(btnNext);
      break;
    case wsNextDisabled: FocusIfCan(btnBack); break;
    case wsClose: case wsBackAndNextDisabled: case wsNextDisabledClose: case wsFirstBackCloseEnabled:
    case wsFirstAndCloseEnabled:
      FocusIfCan(btnCancel);
      break;
    case wsAllDisabled: break;
  }
}

void TZCLWizard::SetButtonsNoDefault() {
  // Lasts until the next SetWizardState, which writes the defaults of Next and Cancel again.
  for (TCustomButton* b : {btnFirst, btnBack, btnNext, btnCancel}) b->SetDefault(false);
}

bool TZCLWizard::IsEditing() {
  // False only when Cancel is the one enabled button, as after wsClose or wsBackAndNextDisabled.
  // After wsAllDisabled Cancel is disabled too, so the result is true. The buttons are read
  // directly, so a change made to them outside SetWizardState counts.
  bool editing = !(!btnFirst->Enabled() && !btnBack->Enabled() && !btnNext->Enabled() && btnCancel->Enabled());
  // A handler that leaves the value answers the wizard's own rule.
  if (OnEditingQuery) OnEditingQuery(this, editing);
  return editing;
}

void TZCLWizard::Cancel() {
  if (fCancelPrompt && IsEditing()) {
    TForm* form = dynamic_cast<TForm*>(GetParentForm(this));
    int answer = ZRLMessageBox::Show(u"Potvrzení", fCancelMessage, mdConfirm, mdbYesNo, 2, 0, false, form, 0);
    // Closing the box in any way other than Yes keeps the wizard open, and OnCancel is not raised.
    if (answer != mrYes) {
      // The Cancel button's own modal result must not close the form.
      TControl* top = this;
      while (top->Parent()) top = top->Parent();
      if (auto* f = dynamic_cast<TCustomForm*>(top)) f->SetModalResult(mrNone);
      return;
    }
  }
  // Reached without a question when prompting is off or nothing is being edited. The wizard closes
  // nothing here itself; that is left to the button's modal result or to the handler.
  if (OnCancel) OnCancel(this);
}

void uZCLWizardInitialization() {
  // The presence of the wizard's class marks both registrations as done, so a second call changes
  // nothing.
  if (ZvClassInfo<TZCLWizard>()) return;
  using P = TZCLWizardTitlePanel;
  TZvClassBuilder<P>(u"TZCLWizardTitlePanel", ZvClassInfo<TCustomPanel>())
      .Owned()
      .Prop(u"CaptionTitle", &P::CaptionTitle, &P::SetCaptionTitle)
      .Prop(u"CaptionDescription", &P::CaptionDescription, &P::SetCaptionDescription)
      .Prop(u"ImageListName", &P::ImageListName, &P::SetImageListName)
      .Prop(u"ImageIndex", &P::ImageIndex, &P::SetImageIndex)
      .Default(-1);
  using W = TZCLWizard;
  // The default for CancelPrompt must match the value the constructor sets, just as ImageIndex's
  // -1 above matches its field. CancelMessage has no fixed default and asks IsCancelMessageStored
  // instead.
  TZvClassBuilder<W>(u"TZCLWizard", ZvClassInfo<TCustomPanel>())
      .Owned()
      .Prop(u"CaptionBack", &W::CaptionBack, &W::SetCaptionBack)
      .Prop(u"CaptionNext", &W::CaptionNext, &W::SetCaptionNext)
      .Prop(u"CaptionCancel", &W::CaptionCancel, &W::SetCaptionCancel)
      .ObjectProp<TPageControl>(u"Notebook", &W::Notebook, &W::SetNotebook)
      .ObjectProp<P>(u"TitlePanel", &W::TitlePanel, &W::SetTitlePanel)
      .Prop(u"CancelPrompt", &W::CancelPrompt, &W::SetCancelPrompt)
      .Default(true)
      .Prop(u"CancelMessage", &W::CancelMessage, &W::SetCancelMessage)
      .Stored([](W* AWizard) { return AWizard->IsCancelMessageStored(); })
      .Event<&W::OnCancel>(u"OnCancel")
      .Event<&W::OnCreate>(u"OnCreate")
      .Event<&W::OnDestroy>(u"OnDestroy");
}

void uZCLWizardFinalization() {}
