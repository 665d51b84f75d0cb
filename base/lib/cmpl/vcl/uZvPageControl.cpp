/*
 * Keeps page switches, attached frames, actions, navigators and focus in step. ShowPage asks
 * CanChange first and, if the answer is yes, sets the active page and runs the change sequence
 * inside an anti-flicker block. Change then refreshes the action list and, outside the designer,
 * navigators, first focus and captions. Frames are reached through the controller held by a sheet,
 * which may be empty. The free routines also cover a control without an active page, where a lone
 * sheet with a hidden tab stands in for it.
 */
#include "uZvPageControl.h"

#include "Forms.h"
#include "StdCtrls.h"
#include "TypInfo.h"
#include "iAntiFlicker.h"
#include "iDisposable.h"
#include "iZCLFunc.h"
#include "iZRLStrings.h"
#include "uHelperTCanvas.h"
#include "uHelperTControl.h"
#include "uZvDBNavigator.h"
#include "uHelperTWinControl.h"
#include "uZCLHookRegistry.h"
#include "uZCLListBox.h"

namespace {

// Counts nested starts: the first one registers the classes, and the finalization that brings it
// back to zero unregisters them.
int gZvPageControlUnitStarts = 0;

// The 31 separators of a category list.
constexpr const char16_t* kCategorySeparators = u".,:;!?-+*/=%$\u00A7~|\\'\"<>(){}[] \t\r\n";

// Raises instead of returning null, so callers can use the frame without a check. They must test
// the controller itself first.
IRef<IZvFrame> PcFrame(const IRef<IZvFrameController>& AController) {
  IRef<IZvFrame> frame = Supports<IZvFrame>(AController);
  if (!frame) throw EIntfCastError(u"Interface not supported");
  return frame;
}

// Goes down through nested windowed controls but not into a navigator itself. Visible is
// overwritten on each navigator found, whatever it was before.
void ScanPageForNavs(TWinControl* AParent, bool AActive) {
  for (int i = 0; i < AParent->ControlCount(); ++i) {
    TControl* c = AParent->Controls(i);
    if (auto* nav = dynamic_cast<TZvCustomDBNavigator*>(c))
      nav->SetVisible(AActive);
    else if (auto* w = dynamic_cast<TWinControl*>(c))
      ScanPageForNavs(w, AActive);
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Free routines

TZvclTabSheet* ZvGetActivePage(TZVclPageControl* APageControl) {
  ZRL_ASSERT(APageControl);
  if (TZvclTabSheet* active = APageControl->ActivePage()) return active;
  TZvclTabSheet* only = nullptr;
  int count = 0;
  for (int i = 0; i < APageControl->PageCount(); ++i) {
    TTabSheet* s = APageControl->TPageControl::Pages(i);
    // Counts sheets that are visible but have no tab. With two of them the count is 2 and the
    // answer is nullptr, because neither can be preferred.
    if (!s->TabVisible() && s->Visible()) ++count, only = dynamic_cast<TZvclTabSheet*>(s);
  }
  return count == 1 ? only : nullptr;
}

bool ZvIsActivePage(TZVclPageControl* APageControl, TZvclTabSheet* APage) {
  ZRL_ASSERT(APageControl);
  ZRL_ASSERT(APage);
  return !APageControl->TPageControl::ActivePage() && APage == ZvGetActivePage(APageControl);
}

bool ZvComparePageWithCategory(TZvclTabSheet* ASheet, const UnicodeString& ACategories) {
  UnicodeString rest = ACategories;
  bool result = false;
  do {
    // The star is also one of the separators, so it has to be tested before a token is cut. It
    // counts only when it is the whole of the remaining text.
    if (rest == u"*") {
      result = true;
      break;
    }
    const UnicodeString before = rest;
    const UnicodeString token = ZRLToken::GetToken(rest, kCategorySeparators);
    // An empty token is passed over, so a sheet without a name does not match by accident.
    result = result || (!token.empty() && AnsiSameText(token, ASheet->Name()));
    // A list of separators only is used up at once.
    if (rest == before) break;
  } while (!result && !rest.empty());
  return result;
}

// ---------------------------------------------------------------------------
// TZvTabSheet

TZvTabSheet::~TZvTabSheet() { Dispose<IZvFrameController>::Now(fFrameController); }

HRESULT TZvTabSheet::QueryInterface(const TGUID& iid, void** obj) {
  if (ZvQueryOwnInterfaces<IZvFrameControllerInjection, IZvFrameControllerKeeper>(this, iid, obj) == S_OK)
    return S_OK;
  return TZCLTabSheet::QueryInterface(iid, obj);
}

TZvPageControl* TZvTabSheet::PageControl() const { return dynamic_cast<TZvPageControl*>(TTabSheet::PageControl()); }

void TZvTabSheet::DoDeactivatePage() {
  // The frame is deactivated before the base leaves the page, and in DoActivatePage it is
  // activated after the base has entered it, so the two mirror each other.
  if (fFrameController) PcFrame(fFrameController)->Deactivate();
  TZCLTabSheet::DoDeactivatePage();
}

void TZvTabSheet::DoActivatePage() {
  TZCLTabSheet::DoActivatePage();
  if (fFrameController) PcFrame(fFrameController)->Activate();
}

bool TZvTabSheet::DoCanChange() {
  bool result = TZCLTabSheet::DoCanChange();
  // With a controller the frame's CanLeave gives the answer; the base's answer stands only for a
  // sheet without one.
  if (fFrameController) result = PcFrame(fFrameController)->CanLeave();
  return result;
}

// ---------------------------------------------------------------------------
// TZvCustomPageControl

TZvCustomPageControl::~TZvCustomPageControl() {
  // The handler set in SetActionListController captures this control, so it must be taken off a
  // controller that lives on after it.
  if (fActionListController) {
    fActionListController->RemoveFreeNotification(this);
    fActionListController->OnPrepare = nullptr;
  }
  Dispose<IZvFrameController>::Now(fFrameController);
}

HRESULT TZvCustomPageControl::QueryInterface(const TGUID& iid, void** obj) {
  if (ZvQueryOwnInterfaces<IZvFrameControllerInjection, IZvFrameControllerKeeper>(this, iid, obj) == S_OK)
    return S_OK;
  return TZCLPageControl::QueryInterface(iid, obj);
}

void TZvCustomPageControl::SetActionListController(TZvActionListController* AValue) {
  if (fActionListController == AValue) return;
  // The old controller is fully detached before its refresh: with OnPrepare empty, its actions are
  // no longer judged by the pages of this control.
  if (TZvActionListController* old = fActionListController) {
    old->RemoveFreeNotification(this);
    old->OnPrepare = nullptr;
    fActionListController = nullptr;
    old->RefreshActions();
  }
  fActionListController = AValue;
  if (!AValue) return;
  AValue->FreeNotification(this);
  // Actions show on the pages their category names.
  AValue->OnPrepare = [this](TObject*, TContainedAction* AAction, bool& AActive) {
    // Without an active page, and without a lone sheet standing in for it, the action stays
    // inactive.
    AActive = false;
    if (TZvclTabSheet* page = ZvGetActivePage(this)) AActive = ZvComparePageWithCategory(page, AAction->Category());
  };
  AValue->RefreshActions();
}

void TZvCustomPageControl::Notification(TComponent* AComponent, TOperation Operation) {
  TZCLPageControl::Notification(AComponent, Operation);
  // The controller is being destroyed here, so the pointer is only dropped. Going through
  // SetActionListController would call into the dying object.
  if (Operation == opRemove && AComponent == fActionListController) fActionListController = nullptr;
}

bool TZvCustomPageControl::ZvSetActivePage(TZCLTabSheet* APage) {
  auto* sheet = dynamic_cast<TZvTabSheet*>(APage);
  // Null passes this check and is left to ShowPage; a sheet that is not a TZvTabSheet raises.
  if (APage && !sheet) throw EInvalidCast(u"Invalid class typecast");
  return ShowPage(sheet);
}

void TZvCustomPageControl::RefreshTabs() {
  // The active sheet's frame follows the edit state found from this control: read-only while not
  // editing. Without such a state, or without a frame, nothing is set.
  if (auto* editState = TControlHelper::FindInterface<IZvEditState>(this)) {
    if (auto* keeper = dynamic_cast<IZvFrameControllerKeeper*>(fActivePage)) {
      if (IRef<IZvFrame> frame = Supports<IZvFrame>(keeper->GetFrameController()))
        frame->SetReadOnly(!editState->IsInEditState());
    }
  }
  TZCLPageControl::RefreshTabs();
}

void TZvCustomPageControl::ChangeActivePage(TTabSheet* APage) {
  // Only a real move to another sheet with a visible tab is wrapped against flicker. Null, the
  // same sheet or a sheet with a hidden tab goes straight to the base.
  if (APage != fActivePage && APage && APage->TabVisible()) {
    CFxAntiFlicker::Run(Parent(), [&] { TZCLPageControl::ChangeActivePage(APage); }, true, false);
    return;
  }
  TZCLPageControl::ChangeActivePage(APage);
}

void TZvCustomPageControl::Change() {
  CFxAntiFlicker::Run(
      Parent(),
      [&] {
        TZCLPageControl::Change();
        // Comes after the base change because OnPrepare judges each action by the page that is
        // active at that moment.
        if (fActionListController) fActionListController->RefreshActions();
      },
      true, false);
}

void TZvCustomPageControl::DialogChar(TMessage& Message) {
  // An active control that implements IZvNoProcessTabHotKey keeps its characters: the message is
  // neither used here nor passed to the base.
  if (TCustomForm* form = GetParentForm(this))
    if (dynamic_cast<IZvNoProcessTabHotKey*>(form->ActiveControl())) return;
  for (int i = 0; i < Tabs().Count(); ++i) {
    if (!IsAccel(static_cast<uint16_t>(Message.WParam), Tabs().Get(i)) || !CanFocus()) continue;
    // The character counts as handled once a tab matches, even if CanChange then refuses the
    // switch. The first matching tab wins.
    Message.Result = 1;
    if (CanChange()) {
      SetTabIndex(i);
      ChangeAndRefreshTabs();
    }
    return;
  }
  // The call names the base class on purpose: this class's own Dispatch would send the message
  // back here without end.
  TZCLPageControl::Dispatch(Message);
}

void TZvCustomPageControl::Dispatch(TMessage& Message) {
  if (Message.Msg == CM_DIALOGCHAR) {
    DialogChar(Message);
    return;
  }
  TZCLPageControl::Dispatch(Message);
}

// ---------------------------------------------------------------------------
// TZvPageControl

TZvPageControl::TZvPageControl(TComponent* AOwner) : TZvCustomPageControl(AOwner) { fRestorePageIndex = -1; }

TZvTabSheet* TZvPageControl::FindNextPage(TZvTabSheet* ACurPage, bool AGoForward, bool ACheckTabVisible) {
  return dynamic_cast<TZvTabSheet*>(TZvCustomPageControl::FindNextPage(ACurPage, AGoForward, ACheckTabVisible));
}

// New sheets are made as TZvTabSheet, which the casts in ActivePage, GetPage and FindNextPage rely
// on; another class would come out of them as nullptr.
TZvclTabSheetClass TZvPageControl::GetTabSheetClass() {
  return [](TComponent* AOwner) -> TZvclTabSheet* { return new TZvTabSheet(AOwner); };
}

bool TZvPageControl::ShowPage(TZvTabSheet* APage) {
  ZRL_ASSERT(APage);
  // A page that is already shown counts as success without asking CanChange or running the change
  // sequence. This includes the lone sheet with a hidden tab.
  if (ZvIsActivePage(this, APage) || APage == fActivePage) return true;
  const bool allow = CanChange();
  if (allow) {
    CFxAntiFlicker::Run(
        Parent(),
        [&] {
          SetActivePage(APage);
          ChangeAndRefreshTabs();
        },
        true, false);
  }
  return allow;
}

bool TZvPageControl::SetPageVisible(TZvTabSheet* APage, bool AVisible) {
  if (APage->TabVisible() == AVisible) return false;
  bool canVisible = true;
  if (OnSetPageVisible) OnSetPageVisible(this, APage, canVisible);
  // A refusal changes nothing and says so.
  if (!canVisible) return false;
  // The active sheet is left while its tab still exists, going backwards to a sheet with a visible
  // tab.
  if (APage == fActivePage && !AVisible) SelectNextPage(false, true);
  HandleNeeded();
  APage->SetTabVisible(AVisible);
  return true;
}

void TZvPageControl::UpdateFirstFocus() {
  if (Focused() || !OnGetFirstFocus) return;
  TZvTabSheet* sheet = ActivePage();
  TWinControl* control = nullptr;
  OnGetFirstFocus(this, sheet, control);
  if (!TWinControlHelper::CanFocusInForm(this) || !control || !sheet ||
      !TWinControlHelper::ContainsControlDeep(sheet, control))
    return;
  TCustomForm* form = GetParentForm(this);
  if (!form) return;
  TWinControl* active = form->ActiveControl();
  // Focus is moved only if it is nowhere, on the sheet or inside it. A user working elsewhere on
  // the form is not pulled away.
  if (active && active != sheet && !TWinControlHelper::ContainsControlDeep(sheet, active)) return;
  // Two tab steps, so the control gets the focus through the ordinary
  // enter and exit events.
  TWinControlHelper::CallSelectNext(sheet, control, false, true);
  // The first step goes back from the wanted control, this one forward from where that landed. The
  // active control therefore has to be read again here; the value held in active is out of date.
  TWinControlHelper::CallSelectNext(sheet, form->ActiveControl(), true, true);
}

void TZvPageControl::UpdateTabsCaption() {
  if (ZvHasKvorStyles()) CFxTheme::UpdateTabsCaption(ZCLStyleManager().get(), this);
}

void TZvPageControl::Change() {
  TZvCustomPageControl::Change();
  if (ComponentState().Contains(csDesigning)) return;
  // Navigators on the other sheets are hidden and those on the active sheet shown before the focus
  // is placed.
  for (int i = 0; i < PageCount(); ++i) ScanPageForNavs(fPages[i], fPages[i] == fActivePage);
  UpdateFirstFocus();
  UpdateTabsCaption();
}

void TZvPageControl::UpdateActivePage() {
  TZvCustomPageControl::UpdateActivePage();
  if (!ComponentState().Contains(csDesigning)) UpdateTabsCaption();
}

void TZvPageControl::Loaded() {
  TZvCustomPageControl::Loaded();
  if (!ComponentState().Contains(csDesigning)) UpdateTabsCaption();
}

void TZvPageControl::DestroyWnd() {
  // Cleared first, so that an index is kept only when the window is about to be re-created, and
  // not when it goes for good, while loading or in the designer.
  fRestorePageIndex = -1;
  if (ControlState().Contains(csRecreating) && !ComponentState().Contains(csLoading) &&
      !ComponentState().Contains(csDesigning))
    fRestorePageIndex = ActivePageIndex();
  TZvCustomPageControl::DestroyWnd();
}

void TZvPageControl::CreateWnd() {
  TZvCustomPageControl::CreateWnd();
  if (fRestorePageIndex < 0) return;
  const int index = fRestorePageIndex;
  // Cleared before use, so the saved index serves one re-creation only.
  fRestorePageIndex = -1;
  SetActivePageIndex(index);
}

void TZvPageControl::SetOwnerDrawTabs() {
  // DrawOwnTab places text for bottom, left and right tabs only; tabs on top would get a
  // background without a caption.
  ZRL_ASSERT(TabPosition() != tpTop);
  SetOwnerDraw(true);
  OnDrawTab = [this](TCustomTabControl*, int AIndex, const TRect& ARect, bool AActive) {
    DrawOwnTab(AIndex, ARect, AActive);
  };
}

void TZvPageControl::DrawOwnTab(int AIndex, const TRect& R, bool AActive) {
  TZvCanvas* target = Canvas();
  if (!target) return;
  TCanvas canvas(target);
  canvas.Font = Font();
  canvas.Brush.SetColor(ColorToRGB(clBtnFace));
  canvas.FillRect(R);
  // Tabs and pages are numbered apart when some tabs are hidden: with page 1 of 0 to 2 hidden, tab
  // 1 is page 2. A negative page gives an empty caption.
  const int page = TabIndexToPageIndex(AIndex);
  // The caption as shown: without its accelerator marks.
  const UnicodeString caption = page >= 0 ? ZvCaptionShown(TPageControl::Pages(page)->Caption()) : UnicodeString();
  const TSize ext = canvas.TextExtent(caption);
  switch (TabPosition()) {
    case tpBottom: {
      // With a tab 24 high and text 14 high, f is 5: the caption starts 5 below the top, or 7 on
      // the active tab (5 / 2 = 2 more).
      const int f = (R.Height() - ext.cy) / 2;
      canvas.Brush.SetStyle(bsClear);
      canvas.TextOut(R.Left + (R.Width() - ext.cx) / 2, R.Top + f + (AActive ? f / 2 : 0), caption);
      break;
    }
    case tpLeft: {
      // The text is turned by 900 tenths of a degree and runs upwards, so its height is spread
      // over the tab's width. Width 30 and text height 14 give g = 16: 8 from the left edge, or 4
      // when active.
      const int g = R.Width() - ext.cy;
      TCanvasHelper::RotatedTextOut(&canvas, R.Left + (AActive ? g / 4 : g / 2), R.Bottom - (R.Height() - ext.cx) / 2,
                                    900, caption);
      break;
    }
    case tpRight: {
      // Mirrors the left case: the text runs downwards and the offset is taken from the right
      // edge.
      const int g = R.Width() - ext.cy;
      TCanvasHelper::RotatedTextOut(&canvas, R.Right - (AActive ? g / 4 : g / 2), R.Top + (R.Height() - ext.cx) / 2,
                                    2700, caption);
      break;
    }
    default: break;
  }
}

void uZvPageControlInitialization() {
  if (gZvPageControlUnitStarts++ > 0) return;
  // The base unit is started only on the first start, and uZvPageControlFinalization ends it only
  // with the last one, so the two must keep the same condition.
  uZCLPageControlInitialization();
  TZvClassBuilder<TZvCustomPageControl>(u"TZvCustomPageControl", ZvClassInfo<TZCLPageControl>());
  TZvClassBuilder<TZvPageControl>(u"TZvPageControl", ZvClassInfo<TZvCustomPageControl>()).Owned();
  TZvClassBuilder<TZvTabSheet>(u"TZvTabSheet", ZvClassInfo<TZCLTabSheet>()).Owned();
  ZvRegisterControlHook(u"TZvPageControl", kZCLPageControlStyleHook);
}

void uZvPageControlFinalization() {
  // A finalization without a matching start does nothing and cannot take the count below zero.
  if (gZvPageControlUnitStarts == 0 || --gZvPageControlUnitStarts > 0) return;
  ZvUnregisterControlHook(u"TZvPageControl", kZCLPageControlStyleHook);
  uZCLPageControlFinalization();
}
