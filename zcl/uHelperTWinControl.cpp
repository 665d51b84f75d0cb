/*
 * Answers questions about a control by walking its parents or children, and acts on the answers:
 * it opens the pages above a control, moves the focus and lays or lifts a dialog's veil. Two
 * families of tab sheets, those with the IZCL interfaces and the TZvclTabSheet class, are handled
 * side by side in the page walks. Opening pages comes before focusing, because a control on a
 * closed page cannot take the focus. The functions keep no state of their own; what they change
 * lies in the controls.
 */
#include "uHelperTWinControl.h"

#include "Forms.h"
#include "Themes.h"
#include "iComponentsBackGroundPanel.h"
#include "iControls.h"
#include "iShowWindowsACe.h"
#include "iZRLScope.h"
#include "iZelvoClientACe.h"
#include "uBluring.h"
#include "uVclPageControl.h"

bool TWinControlHelper::CanFocusInForm(TWinControl* AControl) {
  if (!AControl->CanFocus()) return false;
  TCustomForm* form = GetParentForm(AControl);
  return form && form->Visible() && form->Enabled();
}

void TWinControlHelper::SetFocusIfPossible(TWinControl* AControl) {
  if (CanFocusInForm(AControl)) AControl->SetFocus();
}

bool TWinControlHelper::ContainsActiveWindow(TWinControl* AControl) {
  HWND active = CFxShowWindows::ActiveWindowHandle();
  for (TWinControl* c = AControl; c; c = c->Parent())
    if (c->Handle() == active) return true;
  return false;
}

bool TWinControlHelper::ContainsControlDeep(TWinControl* AParent, TControl* AControl) {
  if (!AControl) return false;
  // Depth first: each child is compared before its own children are searched, and a child that is
  // not a windowed control ends its branch.
  for (int i = 0; i < AParent->ControlCount(); ++i) {
    TControl* c = AParent->Controls(i);
    if (c == AControl) return true;
    if (auto* w = dynamic_cast<TWinControl*>(c); w && ContainsControlDeep(w, AControl)) return true;
  }
  return false;
}

namespace {

// The page control of a framework tab sheet and whether the sheet is its
// active page; false for any other control.
bool SheetOfPageControl(TWinControl* AControl, TWinControl*& APageControl, bool& AActive) {
  if (auto* sheet = dynamic_cast<IZCLTabSheet*>(AControl)) {
    APageControl = sheet->GetPageControl();
    auto* pc = dynamic_cast<IZCLPageControl*>(APageControl);
    // The page control is asked through its interface; a sheet whose page control is missing or
    // lacks it counts as not active.
    AActive = pc && pc->GetActivePageControl() == AControl;
    return true;
  }
  if (auto* sheet = dynamic_cast<TZvclTabSheet*>(AControl)) {
    APageControl = sheet->PageControl();
    AActive = APageControl && sheet->PageControl()->ActivePage() == sheet;
    return true;
  }
  return false;
}

bool IsFrameworkPageControlOrSheet(TWinControl* AControl) {
  return dynamic_cast<IZCLPageControl*>(AControl) || dynamic_cast<IZCLTabSheet*>(AControl) ||
         dynamic_cast<TZVclPageControl*>(AControl) || dynamic_cast<TZvclTabSheet*>(AControl);
}

}  // namespace

bool TWinControlHelper::IsOnVisiblePage(TWinControl* AControl) {
  if (!AControl->Visible()) return false;
  TWinControl* pageControl = nullptr;
  bool active = false;
  // A sheet without a page control is not held back here and is judged by its own visibility and
  // its parents, like a plain panel.
  if (SheetOfPageControl(AControl, pageControl, active) && pageControl && !active) return false;
  if (AControl->Parent()) return IsOnVisiblePage(AControl->Parent());
  return true;
}

UnicodeString TWinControlHelper::TabbedParentPath(TWinControl* AControl) {
  UnicodeString path;
  // The path is built from the outside in: the parent gives its path first and this control adds
  // its name. For tsMain on pcPages the parent returns "TSiteForm.pcPages" and the result is
  // "TSiteForm.pcPages.tsMain". A parent without the interface contributes nothing.
  if (auto* parent = dynamic_cast<IZvWinControl*>(AControl->Parent())) path = parent->TabbedParentPath();
  // Only page controls and tab sheets start a path on a site form: a plain
  // panel there has none.
  if (!IsFrameworkPageControlOrSheet(AControl)) return path;
  // A path can only begin at a page control or sheet owned by the site form. Elsewhere it stays
  // empty, and then the name is not added either.
  if (path.empty() && dynamic_cast<IZCLSiteForm*>(AControl->Owner())) path = u"TSiteForm";
  if (!path.empty()) path += u"." + AControl->Name();
  return path;
}

bool TWinControlHelper::ActivateParentPages(TWinControl* AControl) {
  if (auto* sheet = dynamic_cast<IZCLTabSheet*>(AControl)) {
    TWinControl* pageControl = sheet->GetPageControl();
    auto* pc = dynamic_cast<IZCLPageControl*>(pageControl);
    // The page control's own ancestors are opened before its page is chosen, so the recursion
    // reaches the form first and pages open from the outside in.
    if (!pc || !ActivateParentPages(pageControl)) return false;
    return pc->ZvSetActivePage(AControl);
  }
  if (auto* sheet = dynamic_cast<TZvclTabSheet*>(AControl); sheet && sheet->PageControl()) {
    if (!ActivateParentPages(sheet->PageControl())) return false;
    sheet->PageControl()->SetActivePage(sheet);
    // The active page is read back, since the assignment itself does not tell whether the page
    // really changed.
    return sheet->PageControl()->ActivePage() == sheet;
  }
  if (auto* panel = dynamic_cast<IZVComponentsBackGroundPanel*>(AControl); panel && !AControl->Visible())
    panel->MakeSelfVisible();
  if (AControl->Parent()) return ActivateParentPages(AControl->Parent());
  // The walk ends at the topmost control: an enabled form gives true, while a disabled form, or a
  // control that hangs on no form, gives false.
  if (auto* form = dynamic_cast<TCustomForm*>(AControl)) return form->Enabled();
  return false;
}

void TWinControlHelper::TrySetFocus(TWinControl* AControl) {
  if (ActivateParentPages(AControl)) SetFocusIfPossible(AControl);
}

TWinControl* TWinControlHelper::FocusFirstControl(TWinControl* AControl, bool ADeep) {
  if (!GetParentForm(AControl)) return nullptr;
  // The search starts from no current control, goes forward and takes tab stops only; nested
  // controls count too, since the last argument drops the check for direct children.
  TWinControl* found = AControl->FindNextControl(nullptr, true, true, false);
  if (!found) return nullptr;
  SetFocusIfPossible(found);
  if (ADeep && (dynamic_cast<IZCLPageControl*>(found) || dynamic_cast<TZVclPageControl*>(found))) {
    // When the page control holds no tab stop inside, the page control itself remains the result.
    if (TWinControl* inner = FocusFirstControl(found, true)) return inner;
  }
  return found;
}

void TWinControlHelper::FreeChildControls(TWinControl* AControl) {
  // The count is read again on each pass and the last child is taken, so the loop stays right even
  // if a destructor removes siblings. The child is detached before it is deleted.
  while (AControl->ControlCount() > 0) {
    TControl* last = AControl->Controls(AControl->ControlCount() - 1);
    AControl->RemoveControl(last);
    delete last;
  }
}

void TWinControlHelper::DestroyHandleKeepingState(TWinControl* AControl) {
  if (!AControl->HandleAllocated() || AControl->ControlState().Contains(csRecreating)) return;
  AControl->ControlState().Include(csRecreating);
  // The flag marks the loss of the window as temporary and turns a nested call away at the check
  // above. It is cleared on leaving, also when DestroyHandle throws.
  TZvScopeExit atEnd([&] { AControl->ControlState().Exclude(csRecreating); });
  AControl->DestroyHandle();
}

int TWinControlHelper::SetStyledScrollInfo(HWND AHandle, int ABar, const SCROLLINFO& AInfo, bool AShow) {
  ShowScrollBar(AHandle, ABar, AShow);
  int result = SetScrollInfo(AHandle, ABar, AInfo, AShow);
  // Styled bars are drawn with the frame.
  if (TStyleManager::IsCustomStyleActive()) SendMessageW(AHandle, WM_NCPAINT, 0, 0);
  return result;
}

void TWinControlHelper::BlurDialog(TWinControl* AControl, const IRef<IZvApplicationContext>& AAppContext) {
  ZRL_ASSERT_MSG(AAppContext, u"BlurDialog");
  auto client = ZvQueryExtension<IZvZelvoClientACe>(AAppContext);
  if (client && !client->GetModalDialogVeil()) return;
  // Without the client extension the setting's default holds: a veil.
  auto* veil = new TBluringForm(nullptr);
  try {
    veil->Cover(AControl, clWhite, 180);
  } catch (...) {
    delete veil;
    throw;
  }
}

void TWinControlHelper::UnblurDialog(TWinControl* AControl) {
  for (int i = 0; i < AControl->ControlCount(); ++i) {
    TControl* c = AControl->Controls(i);
    if (c->Name() == SZvBlurerName) {
      c->SetParent(nullptr);
      delete c;
      // Leaving at once matters: the child list has just changed under the loop's index.
      return;
    }
  }
}

namespace {
// Names the protected handler through a class of its own.
struct TWinControlKeyAccess : TWinControl {
  using TWinControl::DoKeyPress;
};
}  // namespace

bool TWinControlHelper::CallDoKeyPress(TWinControl* AControl, TMessage& AMessage) {
  // The using-declaration names the base member, so the pointer has the type of a TWinControl
  // member and can be called on a control of another class without casting the object.
  bool (TWinControl::*doKeyPress)(TMessage&) = &TWinControlKeyAccess::DoKeyPress;
  return (AControl->*doKeyPress)(AMessage);
}
