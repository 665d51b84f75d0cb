// The tabs: the items of the native tab window "SysTabControl32", the tab
// control over them (its tab list, styles, hit tests, focus and painting)
// and the page control with its tab sheets.
#include "ComCtrls.h"

#include <algorithm>

#include "Styles.h"
#include "VclGraphics.h"
#include "Forms.h"
#include "SysUtils.h"

// ---------------------------------------------------------------------------
// Items of a tab window

int ZvTabItems::Count(TWinControl* C) { return static_cast<int>(C->Perform(TCM_GETITEMCOUNT)); }

// False means the window gave no text, and AText then keeps its old value. Callers that report
// errors, such as TZvTabStrings::Get, rely on this result and not on an empty string, since an
// empty caption is valid.
bool ZvTabItems::Text(TWinControl* C, int AIndex, UnicodeString& AText) {
  std::vector<char16_t> buffer(kTextBuffer, 0);
  TCITEMW item;
  item.mask = TCIF_TEXT;
  item.pszText = buffer.data();
  item.cchTextMax = kTextBuffer;
  if (!C->Perform(TCM_GETITEMW, static_cast<WPARAM>(AIndex), reinterpret_cast<LPARAM>(&item))) return false;
  AText = buffer.data();
  return true;
}

bool ZvTabItems::Param(TWinControl* C, int AIndex, LPARAM& AParam) {
  TCITEMW item;
  item.mask = TCIF_PARAM;
  if (!C->Perform(TCM_GETITEMW, static_cast<WPARAM>(AIndex), reinterpret_cast<LPARAM>(&item))) return false;
  AParam = item.lParam;
  return true;
}

bool ZvTabItems::SetText(TWinControl* C, int AIndex, const UnicodeString& AText) {
  // The item structure takes a pointer to writable characters, so a local copy is passed instead
  // of the caller's constant string. The copy has to live until Perform returns.
  UnicodeString text = AText;
  TCITEMW item;
  item.mask = TCIF_TEXT;
  item.pszText = text.data();
  return C->Perform(TCM_SETITEMW, static_cast<WPARAM>(AIndex), reinterpret_cast<LPARAM>(&item)) != 0;
}

bool ZvTabItems::SetParam(TWinControl* C, int AIndex, LPARAM AParam) {
  TCITEMW item;
  // The mask names the one field the window may take from the item. The caption and image of the
  // tab stay as they are, although the item holds no values for them.
  item.mask = TCIF_PARAM;
  item.lParam = AParam;
  return C->Perform(TCM_SETITEMW, static_cast<WPARAM>(AIndex), reinterpret_cast<LPARAM>(&item)) != 0;
}

bool ZvTabItems::SetImage(TWinControl* C, int AIndex, int AImage) {
  TCITEMW item;
  item.mask = TCIF_IMAGE;
  item.iImage = AImage;
  return C->Perform(TCM_SETITEMW, static_cast<WPARAM>(AIndex), reinterpret_cast<LPARAM>(&item)) != 0;
}

// Returns the index of the new tab, or a negative number when the window refuses it; InsertObject
// turns the latter into an exception.
int ZvTabItems::Insert(TWinControl* C, int AIndex, const UnicodeString& AText, int AImage, LPARAM AParam) {
  UnicodeString text = AText;
  TCITEMW item;
  item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM;
  item.pszText = text.data();
  item.iImage = AImage;
  item.lParam = AParam;
  return static_cast<int>(C->Perform(TCM_INSERTITEMW, static_cast<WPARAM>(AIndex), reinterpret_cast<LPARAM>(&item)));
}

bool ZvTabItems::Delete(TWinControl* C, int AIndex) {
  return C->Perform(TCM_DELETEITEM, static_cast<WPARAM>(AIndex)) != 0;
}

bool ZvTabItems::Clear(TWinControl* C) { return C->Perform(TCM_DELETEALLITEMS) != 0; }

// ---------------------------------------------------------------------------
// TCustomTabControl

TStringList* TZvTabStrings::Saved() const {
  // Tells the other methods where the tabs live. With a window the answer is null and the window
  // itself holds them; without one they are kept in a list, made on first use, so even Count() on
  // a windowless control creates it.
  if (fControl->HandleAllocated()) return nullptr;
  if (!fSaved) fSaved = std::make_unique<TStringList>();
  return fSaved.get();
}

int TZvTabStrings::Count() const {
  if (TStringList* s = Saved()) return s->Count();
  return ZvTabItems::Count(fControl);
}

UnicodeString TZvTabStrings::Get(int i) const {
  if (TStringList* s = Saved()) return s->Get(i);
  UnicodeString r;
  if (!ZvTabItems::Text(fControl, i, r)) throw EListError(Format(u"Failed to retrieve tab at index %d", {i}));
  return r;
}

TObject* TZvTabStrings::GetObject(int i) const {
  if (TStringList* s = Saved()) return s->GetObject(i);
  LPARAM p = 0;
  if (!ZvTabItems::Param(fControl, i, p)) throw EListError(Format(u"Failed to get object at index %d", {i}));
  return reinterpret_cast<TObject*>(p);
}

void TZvTabStrings::Put(int i, const UnicodeString& v) {
  if (TStringList* s = Saved()) {
    s->Put(i, v);
  } else if (!ZvTabItems::SetText(fControl, i, v)) {
    throw EListError(Format(u"Failed to set tab \"%s\" at index %d", {v, i}));
  }
  if (fChanged) fChanged();
}

// Unlike Put, this does not call fChanged: the object is no part of what a tab shows, so neither
// the layout nor the painting depends on it.
void TZvTabStrings::PutObject(int i, TObject* o) {
  if (TStringList* s = Saved()) return s->PutObject(i, o);
  if (!ZvTabItems::SetParam(fControl, i, reinterpret_cast<LPARAM>(o)))
    throw EListError(Format(u"Failed to set object at index %d", {i}));
}

void TZvTabStrings::InsertObject(int i, const UnicodeString& v, TObject* o) {
  if (TStringList* s = Saved()) {
    // Without a window the saved selection must follow its tab by hand. The first tab of an empty
    // list becomes the selected one if none was; otherwise a tab put at or before the selected one
    // pushes it on. With index 1 saved, inserting at 0 gives 2, while inserting at 2 leaves 1.
    if (s->Count() == 0 && fSavedIndex < 0)
      fSavedIndex = 0;
    else if (fSavedIndex >= i)
      ++fSavedIndex;
    s->InsertObject(i, v, o);
  } else if (ZvTabItems::Insert(fControl, i, v, fImage ? fImage(i) : i, reinterpret_cast<LPARAM>(o)) < 0) {
    throw EListError(Format(u"Failed to set tab \"%s\" at index %d", {v, i}));
  }
  if (fChanged) fChanged();
}

void TZvTabStrings::Delete(int i) {
  if (TStringList* s = Saved()) {
    // The saved selection is adjusted before the tab goes. With index 2 saved, deleting tab 0
    // gives 1, deleting tab 2 gives -1 for no selection, and deleting tab 3 changes nothing.
    if (fSavedIndex == i)
      fSavedIndex = -1;
    else if (fSavedIndex > i)
      --fSavedIndex;
    s->Delete(i);
  } else if (!ZvTabItems::Delete(fControl, i)) {
    throw EListError(Format(u"Failed to delete tab at index %d", {i}));
  }
  if (fChanged) fChanged();
}

void TZvTabStrings::Clear() {
  if (TStringList* s = Saved()) {
    fSavedIndex = -1;
    s->Clear();
  } else if (!ZvTabItems::Clear(fControl)) {
    throw EListError(u"Failed to clear tab control");
  }
  if (fChanged) fChanged();
}

void SetComCtlStyle(TWinControl* AControl, uint32_t AStyle, bool AEnable) {
  // Without a window there is no style to change. The callers have stored their field by then, and
  // CreateParams reads it when a window is made.
  if (!AControl->HandleAllocated()) return;
  HWND h = AControl->Handle();
  uint32_t style = static_cast<uint32_t>(GetWindowLongPtrW(h, GWL_STYLE));
  SetWindowLongPtrW(h, GWL_STYLE, AEnable ? (style | AStyle) : (style & ~AStyle));
}

void TabControlError(const UnicodeString& AMessage) { throw EListError(AMessage); }

namespace {

// The focus is on the window or one inside it.
bool TabFocusWithin(HWND AWindow) {
  // Walks from the focused window up through its parents. A null AWindow or no focus at all ends
  // the loop at once with false.
  for (HWND h = GetFocus(); h && AWindow; h = GetParent(h))
    if (h == AWindow) return true;
  return false;
}

// A custom look names the whole room a tab gives its caption across; the
// tab window puts its padding on either side, so it gets half on each.
LPARAM StyledTabPadding(int AWholePadding) { return MakeLParam((AWholePadding + 1) / 2, 7); }

}  // namespace

// The tab strings work on the control's own fSaveTabs and fSaveTabIndex, so tabs added before
// there is a window are the very ones CreateWnd later inserts. The callbacks let the strings
// report changes and ask for images without knowing the control's class.
TCustomTabControl::TCustomTabControl(TComponent* AOwner)
    : TWinControl(AOwner),
      fTabs(std::make_unique<TZvTabStrings>(
          this, fSaveTabs, fSaveTabIndex, [this] { TabsChanged(); }, [this](int i) { return GetImageIndex(i); },
          [this](bool u) { TabsUpdating(u); })) {
  fWidth = 289;
  fHeight = 193;
  fTabStop = true;
  fColor = clBtnFace;
  fControlStyle.Include(csDoubleClicks);
}

TCustomTabControl::~TCustomTabControl() {
  // The window is destroyed here, while the members of this class still exist, because the
  // handling of WM_DESTROY calls SaveTabs, which writes fSaveTabs and fSaveTabIndex.
  Destroying();
  DestroyHandle();
}

TStrings& TCustomTabControl::Tabs() { return *fTabs; }

int TCustomTabControl::TabIndex() {
  return HandleAllocated() ? static_cast<int>(Perform(TCM_GETCURSEL)) : fSaveTabIndex;
}

void TCustomTabControl::SetTabIndex(int AValue) {
  // Selecting a tab by message does not make the window send its change notifications. Code that
  // acts for the user, such as the CM_DIALOGCHAR case, therefore calls CanChange before and
  // ChangeAndRefreshTabs after.
  if (HandleAllocated())
    Perform(TCM_SETCURSEL, static_cast<WPARAM>(AValue));
  else
    fSaveTabIndex = AValue;
}

void TCustomTabControl::SetMultiLine(bool v) {
  // Tabs on the left or right need several lines, so turning this off is refused there, before the
  // field is touched. SetTabPosition keeps the other half of the rule by switching fMultiLine on
  // for those two positions.
  if (!v && (fTabPosition == tpLeft || fTabPosition == tpRight))
    TabControlError(u"MultiLine must be True when TabPosition is tpLeft or tpRight");
  fMultiLine = v;
  RecreateWnd();
}

void TCustomTabControl::SetTabPosition(TTabPosition v) {
  // Button styles go with tabs at the top only. SetStyle makes the mirrored check, so whichever of
  // tpBottom and a button style is set second raises the exception and leaves the control
  // unchanged.
  if (v != tpTop && fStyle != tsTabs) throw EInvalidOperation(u"Tab position incompatible with current tab style");
  fTabPosition = v;
  if (v == tpLeft || v == tpRight) fMultiLine = true;
  RecreateWnd();
}

void TCustomTabControl::SetStyle(TTabStyle v) {
  if (v != tsTabs && fTabPosition != tpTop) throw EInvalidOperation(u"Tab style incompatible with current tab position");
  fStyle = v;
  // CreateParams turns the field into window styles, so the window is made anew. Its tabs survive
  // because WM_DESTROY saves them and CreateWnd inserts them again.
  RecreateWnd();
}

void TCustomTabControl::SetOwnerDraw(bool v) {
  fOwnerDraw = v;
  RecreateWnd();
}

void TCustomTabControl::SetMultiSelect(bool v) {
  fMultiSelect = v;
  SetComCtlStyle(this, TCS_MULTISELECT, v);
}

void TCustomTabControl::SetHotTrack(bool v) {
  fHotTrack = v;
  RecreateWnd();
}

void TCustomTabControl::SetRaggedRight(bool v) {
  fRaggedRight = v;
  SetComCtlStyle(this, TCS_RAGGEDRIGHT, v);
}

void TCustomTabControl::SetScrollOpposite(bool v) {
  fScrollOpposite = v;
  RecreateWnd();
}

void TCustomTabControl::SetTabSize(int AWidth, int AHeight) {
  if (AWidth < 0 || AHeight < 0) throw EInvalidOperation(Format(u"%s property out of range", {ClassName()}));
  // A width of 0 means tabs sized by their content, and CreateParams sets TCS_FIXEDWIDTH only
  // above 0. Going from 0 to 80 thus needs a new window, whereas 80 to 100 is just a new item
  // size.
  bool fixedChanged = (fTabWidth == 0) != (AWidth == 0);
  fTabWidth = AWidth;
  fTabHeight = AHeight;
  if (fixedChanged)
    RecreateWnd();
  else if (HandleAllocated())
    UpdateTabSize();
}

void TCustomTabControl::SetTabWidth(int AValue) { SetTabSize(AValue, fTabHeight); }

// The height has no window style tied to it, so this can skip SetTabSize and its possible
// rebuilding of the window.
void TCustomTabControl::SetTabHeight(int AValue) {
  if (AValue < 0) throw EInvalidOperation(Format(u"%s property out of range", {ClassName()}));
  fTabHeight = AValue;
  if (HandleAllocated()) UpdateTabSize();
}

// Needs a window, which the callers check for. Both numbers travel in one message, so a change of
// either sends the other again, and TabsChanged then lays out the tabs and the controls beneath
// them.
void TCustomTabControl::UpdateTabSize() {
  Perform(TCM_SETITEMSIZE, 0, MakeLParam(fTabWidth, DetermineTabHeight()));
  TabsChanged();
}

void TCustomTabControl::SetImages(TImageList* v) {
  fImages = v;
  if (HandleAllocated()) Perform(TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(v));
  ImagesChanged();
}

int TCustomTabControl::GetImageIndex(int ATabIndex) {
  // The default image of a tab is the one with the tab's own number; a handler gets that number
  // and may replace it.
  int index = ATabIndex;
  if (OnGetImageIndex) OnGetImageIndex(this, ATabIndex, index);
  return index;
}

void TCustomTabControl::ChangeScale(int M, int D) {
  if (M != D) {
    // With M 144 and D 96 a width of 80 becomes 120. A width of 0 stays 0, so the tabs stay sized
    // by content and the window style still fits. The height starts from what DetermineTabHeight
    // gives, not from the bare field.
    fTabWidth = MulDiv(fTabWidth, M, D);
    fTabHeight = MulDiv(DetermineTabHeight(), M, D);
  }
  TWinControl::ChangeScale(M, D);
  // A window made before the scale keeps the tab metrics it was given.
  if (M != D && HandleAllocated()) {
    if (int padding = DetermineTabPadding(); padding > 0 && TStyleManager::IsCustomStyleActive())
      Perform(TCM_SETPADDING, 0, StyledTabPadding(padding));
    UpdateTabSize();
  }
}

void TCustomTabControl::CreateParams(TCreateParams& AParams) {
  InitCommonControlsEx(ICC_TAB_CLASSES);
  TWinControl::CreateParams(AParams);
  AParams.WinClassName = WC_TABCONTROL;
  AParams.Style |= WS_CLIPCHILDREN;
  if (fTabPosition == tpBottom) AParams.Style |= TCS_BOTTOM;
  if (fTabPosition == tpLeft || fTabPosition == tpRight) AParams.Style |= TCS_VERTICAL;
  // Right to left, the tabs on the left stand on the window's right.
  bool rtl = UseRightToLeftAlignment();
  // TCS_RIGHT and TCS_BOTTOM are the same bit in the Windows headers; TCS_VERTICAL, set above for
  // both side positions, makes it mean the right side. For example, tpLeft in a right-to-left
  // control gets TCS_VERTICAL and TCS_RIGHT.
  if ((fTabPosition == tpRight && !rtl) || (fTabPosition == tpLeft && rtl)) AParams.Style |= TCS_RIGHT;
  if (fStyle != tsTabs) AParams.Style |= TCS_BUTTONS;
  // Flat buttons take effect only together with TCS_BUTTONS, which the line before has set for
  // every style but tsTabs.
  if (fStyle == tsFlatButtons) AParams.Style |= TCS_FLATBUTTONS;
  if (fRaggedRight) AParams.Style |= TCS_RAGGEDRIGHT;
  if (!fTabStop) AParams.Style |= TCS_FOCUSNEVER;
  if (fMultiLine) AParams.Style |= TCS_MULTILINE;
  if (fMultiSelect) AParams.Style |= TCS_MULTISELECT;
  bool designing = ComponentState().Contains(csDesigning);
  // Owner drawing and hot tracking are left out in the designer, so there the window draws its
  // tabs itself.
  if (fOwnerDraw && !designing) AParams.Style |= TCS_OWNERDRAWFIXED;
  if (fTabWidth > 0) AParams.Style |= TCS_FIXEDWIDTH;
  if (fHotTrack && !designing) AParams.Style |= TCS_HOTTRACK;
  if (fScrollOpposite) AParams.Style |= TCS_SCROLLOPPOSITE;
}

void TCustomTabControl::CreateWnd() {
  TWinControl::CreateWnd();
  Perform(WM_SETFONT, reinterpret_cast<WPARAM>(&fFont));
  if (fImages) Perform(TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(fImages));
  // A custom look may want roomier tabs than the system draws.
  if (int padding = DetermineTabPadding(); padding > 0 && TStyleManager::IsCustomStyleActive())
    Perform(TCM_SETPADDING, 0, StyledTabPadding(padding));
  if (fTabWidth || DetermineTabHeight()) Perform(TCM_SETITEMSIZE, 0, MakeLParam(fTabWidth, DetermineTabHeight()));
  // Moving the list out leaves fSaveTabs empty. That matters twice: the window is now the only
  // holder of the tabs, and WM_DESTROY saves them again only when fSaveTabs is empty.
  if (std::unique_ptr<TStringList> saved = std::move(fSaveTabs)) {
    for (int i = 0; i < saved->Count(); ++i)
      ZvTabItems::Insert(this, i, saved->Get(i), GetImageIndex(i), reinterpret_cast<LPARAM>(saved->GetObject(i)));
    // The selection comes after the inserts, since the window can select only a tab it already
    // has. The handle exists by now, so this goes to the window and not back into fSaveTabIndex.
    if (saved->Count() > 0) SetTabIndex(fSaveTabIndex);
  }
  TabsChanged();
}

void TCustomTabControl::SaveTabs() {
  int count = ZvTabItems::Count(this);
  // With no tabs nothing is stored, and fSaveTabs stays empty. CreateWnd then has nothing to
  // insert and leaves the selection alone.
  if (count <= 0) return;
  auto saved = std::make_unique<TStringList>();
  UnicodeString text;
  LPARAM param = 0;
  for (int i = 0; i < count; ++i)
    if (ZvTabItems::Text(this, i, text) && ZvTabItems::Param(this, i, param))
      saved->AddObject(text, reinterpret_cast<TObject*>(param));
  fSaveTabIndex = static_cast<int>(Perform(TCM_GETCURSEL));
  fSaveTabs = std::move(saved);
}

void TCustomTabControl::TabsUpdating(bool AUpdating) {
  // The flag is set first because TabsChanged returns early while it is on; at the end of an
  // update it must be off before the call below. Redrawing is likewise switched on again before
  // Invalidate, so that the whole control is painted once with the final tabs.
  fUpdating = AUpdating;
  if (HandleAllocated() && Visible()) Perform(WM_SETREDRAW, AUpdating ? 0 : 1);
  if (!AUpdating) {
    Invalidate();
    TabsChanged();
  }
}

bool TCustomTabControl::CanChange() {
  // Without a handler each change is allowed. A refusal reaches the window as a result of 1 to
  // TCN_SELCHANGING, which keeps the old tab selected.
  bool allow = true;
  if (OnChanging) OnChanging(this, allow);
  return allow;
}

void TCustomTabControl::Change() {
  if (OnChange) OnChange(this);
}

void TCustomTabControl::ChangeAndRefreshTabs() {
  Change();
  RefreshTabs();
}

void TCustomTabControl::DrawTab(int AIndex, const TRect& ARect, bool AActive) {
  if (OnDrawTab) {
    OnDrawTab(this, AIndex, ARect, AActive);
  } else if (TZvCanvas* c = Canvas()) {
    // Without a handler the tab is just filled, with the brush that the CN_DRAWITEM case has set
    // to the control's colour.
    c->FillRect(ARect);
  }
}

void TCustomTabControl::TabsChanged() {
  if (fUpdating) return;
  // A size message with the unchanged size makes the window lay out its tabs afresh. Only then is
  // Realign useful: the number of tab rows may have changed, and with it the area DisplayRect
  // leaves for child controls.
  if (HandleAllocated()) Perform(WM_SIZE, 0, MakeLParam(fWidth, fHeight));
  Realign();
}

TRect TCustomTabControl::TabRect(int AIndex) {
  TRect r;
  if (!Perform(TCM_GETITEMRECT, static_cast<WPARAM>(AIndex), reinterpret_cast<LPARAM>(&r))) return TRect{};
  return r;
}

namespace {

// The window's hit test at a client point; false outside the client area
// or without a window.
bool TabHitTest(TCustomTabControl* AControl, int X, int Y, TCHITTESTINFO& AInfo, int& AIndex) {
  TRect client = AControl->ClientRect();
  // Right and bottom are exclusive: in a client area 100 wide, X may run from 0 to 99.
  if (X < client.Left || X >= client.Right || Y < client.Top || Y >= client.Bottom || !AControl->HandleAllocated())
    return false;
  AInfo.pt = TPoint{X, Y};
  AIndex = static_cast<int>(AControl->Perform(TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&AInfo)));
  return true;
}

}  // namespace

int TCustomTabControl::IndexOfTabAt(int X, int Y) {
  TCHITTESTINFO info;
  int index = -1;
  return TabHitTest(this, X, Y, info, index) ? index : -1;
}

THitTests TCustomTabControl::GetHitTestInfoAt(int X, int Y) {
  TCHITTESTINFO info;
  int index = -1;
  // Two kinds of miss are told apart: a point outside the client area gives an empty set, a point
  // inside it but on no tab gives htNowhere.
  if (!TabHitTest(this, X, Y, info, index)) return {};
  if (index < 0) return THitTests{htNowhere};
  THitTests r{htOnItem};
  if (info.flags & TCHT_ONITEMICON) r.Include(htOnIcon);
  if (info.flags & TCHT_ONITEMLABEL) r.Include(htOnLabel);
  return r;
}

int TCustomTabControl::RowCount() { return HandleAllocated() ? static_cast<int>(Perform(TCM_GETROWCOUNT)) : 0; }

// A window being torn down may not answer: tabs on the side keep the last
// rectangle the window gave.
TRect TCustomTabControl::DisplayRect() {
  TRect r = Rect(0, 0, fWidth, fHeight);
  // The rectangle goes in as the whole control and comes back as the area inside the tabs. The
  // last good answer is kept just for positions other than the top.
  if (HandleAllocated() && Perform(TCM_ADJUSTRECT, 0, reinterpret_cast<LPARAM>(&r))) {
    if (fTabPosition != tpTop) fSavedAdjustRect = r;
  } else if (fTabPosition != tpTop && !fSavedAdjustRect.IsEmpty()) {
    r = fSavedAdjustRect;
  } else {
    // The last resort is a plain border of 4 pixels: a control of 289 by 193 gives 4, 4, 285, 189.
    r = Rect(4, 4, fWidth - 4, fHeight - 4);
  }
  return r;
}

void TCustomTabControl::AdjustClientRect(TRect& ARect) {
  // The incoming rectangle is replaced, not narrowed, so aligned children get the area inside the
  // tabs. The inherited method then adjusts that result.
  ARect = DisplayRect();
  TWinControl::AdjustClientRect(ARect);
}

void TCustomTabControl::ScrollTabs(int ADelta) { ZvTabItems::PressArrows(this, ADelta); }

void ZvTabItems::PressArrows(TWinControl* AControl, int ADelta) {
  if (!AControl->HandleAllocated()) return;
  for (HWND child : ZvChildWindows(AControl->Handle())) {
    if (GetClassNameW(child) != UPDOWN_CLASS) continue;
    TRect r;
    GetClientRect(child, r);
    // The sign picks the arrow and the size the number of clicks: -3 clicks three times near the
    // left edge, 2 clicks twice near the right one, and 0 does nothing. When the window has no
    // up-down child, there is nothing to scroll.
    int x = ADelta < 0 ? r.Left + 2 : r.Right - 2;
    for (int i = 0; i < std::abs(ADelta); ++i) {
      // Each press is followed by its release, so one pair counts as one click and the arrow is
      // not left held down.
      SendMessageW(child, WM_LBUTTONDOWN, MK_LBUTTON, ZvPointToLParam(x, r.Top + 2));
      SendMessageW(child, WM_LBUTTONUP, 0, ZvPointToLParam(x, r.Top + 2));
    }
    return;
  }
}

void TCustomTabControl::PaintWindow(HDC ADC) {
  // Under a custom style the tab hook paints.
  if (auto* hook = dynamic_cast<TTabControlStyleHook*>(TStyleEngine::FindHook(this))) {
    hook->Paint(ADC);
    return;
  }
  TMessage m{WM_PRINTCLIENT, reinterpret_cast<WPARAM>(ADC), PRF_CLIENT, 0};
  DefaultHandler(m);
}

void TCustomTabControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CN_NOTIFY: {
      auto* hdr = reinterpret_cast<const NMHDR*>(Message.LParam);
      // The result is inverted: 0 lets the change go on and 1 stops it. By the time TCN_SELCHANGE
      // arrives the window has its new selection, so handlers of OnChange can read TabIndex.
      if (hdr && hdr->code == TCN_SELCHANGING) Message.Result = CanChange() ? 0 : 1;
      if (hdr && hdr->code == TCN_SELCHANGE) ChangeAndRefreshTabs();
      return;
    }
    case CN_DRAWITEM: {
      auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(Message.LParam);
      TZvCanvas* old = fCanvas;
      // The canvas is lent for the length of this drawing, and the former one is put back on the
      // normal way out and on an exception, since the device context belongs to the message.
      fCanvas = dis->hDC;
      try {
        fCanvas->SetBrushColor(ColorToRGB(fColor));
        DrawTab(static_cast<int>(dis->itemID), dis->rcItem, (dis->itemState & ODS_SELECTED) != 0);
      } catch (...) {
        fCanvas = old;
        throw;
      }
      fCanvas = old;
      Message.Result = 1;
      return;
    }
    case CM_DIALOGCHAR:
      for (int i = 0; i < fTabs->Count(); ++i) {
        // A tab that matches the key but cannot be selected is passed over, so a later tab with
        // the same accelerator gets its chance.
        if (!IsAccel(static_cast<uint16_t>(Message.WParam), fTabs->Get(i)) || !IsTabSelectable(i) || !CanFocus())
          continue;
        // The key counts as handled even if CanChange refuses, so it does not go on to another
        // control.
        Message.Result = 1;
        if (CanChange()) {
          // The index must be set before the change is reported: the page control's Change reads
          // it to find the new active page.
          SetTabIndex(i);
          ChangeAndRefreshTabs();
        }
        return;
      }
      TWinControl::Dispatch(Message);
      return;
    case WM_DESTROY:
      // The tabs outlive the window: a new window gets them again.
      if (!fSaveTabs) SaveTabs();
      // The focus is given up while the window still exists, so it does not stay on a window that
      // is about to go.
      if (TabFocusWithin(fHandle)) ::SetFocus(0);
      TWinControl::Dispatch(Message);
      return;
    case WM_NCDESTROY:
      // The window may go without WM_DESTROY reaching us: the tabs still
      // outlive it.
      if (fHandle && !fSaveTabs) SaveTabs();
      TWinControl::Dispatch(Message);
      return;
    case CM_FONTCHANGED:
      if (HandleAllocated()) {
        // A new font changes the size of the tabs, so the window gets the font first and then a
        // size message to lay them out with it.
        Perform(WM_SETFONT, reinterpret_cast<WPARAM>(&fFont));
        Perform(WM_SIZE, 0, MakeLParam(fWidth, fHeight));
      }
      TWinControl::Dispatch(Message);
      return;
    case CM_SYSCOLORCHANGE:
      if (!ComponentState().Contains(csLoading) && HandleAllocated()) Perform(WM_SYSCOLORCHANGE);
      TWinControl::Dispatch(Message);
      return;
    case CM_TABSTOPCHANGED:
      // The tab stop is part of the window style, TCS_FOCUSNEVER in CreateParams, so a running
      // control needs a new window.
      if (!ComponentState().Contains(csDesigning)) RecreateWnd();
      return;
    case WM_SIZE:
      TWinControl::Dispatch(Message);
      DefaultHandler(Message);
      Invalidate();
      return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
      TWinControl::Dispatch(Message);
      // The native window has to see the mouse as well: it selects the clicked tab itself and
      // reports that through CN_NOTIFY.
      DefaultHandler(Message);
      return;
    case WM_GETDLGCODE: DefaultHandler(Message); return;
    default: TWinControl::Dispatch(Message);
  }
}

// ---------------------------------------------------------------------------
// TTabSheet and TPageControl

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) {
  fAlign = alClient;
  fParentColor = true;
  // A sheet starts hidden and is shown when ChangeActivePage makes it the active one.
  fVisible = false;
  fControlStyle.Include(csAcceptsControls);
}

TTabSheet::~TTabSheet() {
  Destroying();
  if (fPageControl) fPageControl->RemovePage(this);
}

void TTabSheet::SetPageControl(TPageControl* AValue) {
  // The order matters: the sheet leaves its old control first, then gets its parent, and is
  // inserted last, because InsertPage may make it the active page at once and show it. A null
  // value just takes the sheet out.
  if (fPageControl == AValue) return;
  if (fPageControl) fPageControl->RemovePage(this);
  SetParent(AValue);
  if (AValue) AValue->InsertPage(this);
}

void TTabSheet::SetTabVisible(bool AValue) {
  if (fTabVisible == AValue) return;
  fTabVisible = AValue;
  UpdateTabShowing();
}

void TTabSheet::UpdateTabShowing() {
  // fTabVisible is what is wanted, fTabShowing whether the tab is really in the list. Only a
  // difference between the two adds or removes a tab, so repeated calls do no harm.
  bool showing = fPageControl && fTabVisible;
  if (showing == fTabShowing) return;
  if (showing) {
    fTabShowing = true;
    fPageControl->InsertTab(this);
  } else {
    // The index is read before the flag is cleared, as TabIndex gives -1 for a sheet whose tab is
    // not showing. For the same reason the other branch sets the flag before InsertTab asks for
    // the index.
    int index = TabIndex();
    fTabShowing = false;
    fPageControl->DeleteTab(this, index);
  }
}

int TTabSheet::PageIndex() const {
  if (!fPageControl) return -1;
  // Counts all pages, with or without a tab, while TabIndex counts showing tabs only. With pages
  // A, B and C and the tab of B hidden, C has page index 2 and tab index 1.
  auto& p = fPageControl->fPages;
  return static_cast<int>(std::find(p.begin(), p.end(), this) - p.begin());
}

void TTabSheet::SetPageIndex(int AValue) {
  if (!fPageControl) return;
  int last = fPageControl->PageCount() - 1;
  // Too large an index raises an exception, while a negative one is taken as 0.
  if (AValue > last) throw EListError(Format(SInvalidPageIndex, {AValue, last}));
  if (AValue < 0) AValue = 0;
  int old = PageIndex();
  if (old == AValue) return;
  // Read before the pages are reordered, since TabIndex follows the order of fPages while the tab
  // itself still stands in its old place.
  int oldTab = TabIndex();
  auto& p = fPageControl->fPages;
  p.erase(p.begin() + old);
  p.insert(p.begin() + AValue, this);
  if (fTabShowing) {
    // The tab moves along with its page.
    TStrings& tabs = fPageControl->Tabs();
    bool active = fPageControl->fActivePage == this;
    // Moving A to index 2 in A, B, C makes the pages B, C, A; tab 0 is deleted and inserted again
    // at 2.
    tabs.Delete(oldTab);
    tabs.InsertObject(TabIndex(), fText, this);
    // Deleting the tab lost its selection. Only the selection is restored: the active page is the
    // same, so no page switch is run.
    if (active) fPageControl->TCustomTabControl::SetTabIndex(TabIndex());
  }
}

int TTabSheet::TabIndex() const {
  if (!fTabShowing) return -1;
  int n = 0;
  for (TTabSheet* s : fPageControl->fPages) {
    if (s == this) return n;
    if (s->fTabShowing) ++n;
  }
  return -1;
}

void TTabSheet::SetHighlighted(bool AValue) {
  fHighlighted = AValue;
  // The highlight belongs to the window and is not among the things SaveTabs keeps. The field
  // remembers it, and TPageControl::CreateWnd sends it again.
  if (fPageControl && fPageControl->HandleAllocated() && fTabShowing)
    fPageControl->Perform(TCM_HIGHLIGHTITEM, static_cast<WPARAM>(TabIndex()), AValue ? 1 : 0);
}

void TTabSheet::SetImageIndex(int AValue) {
  fImageIndex = AValue;
  if (fPageControl && fTabShowing && fPageControl->HandleAllocated())
    ZvTabItems::SetImage(fPageControl, TabIndex(), fPageControl->GetImageIndex(TabIndex()));
}

// The page's showing is its being the shown page of its control; the
// form's own showing does not count.
void TTabSheet::SetVisible(bool AValue) {
  TWinControl::SetVisible(AValue);
  // Compares with the last state reported, so OnShow and OnHide run on a real change and not when
  // the same value is set again.
  if (fVisible != fWasShowing) Perform(CM_SHOWINGCHANGED);
}

void TTabSheet::DoShow() {
  if (OnShow) OnShow(this);
}

void TTabSheet::DoHide() {
  if (OnHide) OnHide(this);
}

void TTabSheet::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CM_SHOWINGCHANGED:
      // Updated before the handler runs, so a handler that sets the same visibility again does not
      // start a second notice.
      fWasShowing = fVisible;
      // The page switch goes on whatever a handler does.
      try {
        if (fWasShowing)
          DoShow();
        else
          DoHide();
      } catch (...) {
        ApplicationHandleException(this);
      }
      return;
    case CM_TEXTCHANGED:
      if (fTabShowing && fPageControl->HandleAllocated()) fPageControl->Tabs().Put(TabIndex(), fText);
      break;
  }
  TWinControl::Dispatch(Message);
}

TPageControl::TPageControl(TComponent* AOwner) : TCustomTabControl(AOwner) {}

TPageControl::~TPageControl() {
  Destroying();
  // No sheet calls back while the control goes.
  for (TTabSheet* s : fPages) s->fPageControl = nullptr;
  fPages.clear();
}

void TPageControl::InsertPage(TTabSheet* APage) {
  // The sheet must be in the list and know its control before its tab is made, because
  // UpdateTabShowing checks the one and TabIndex walks the other.
  fPages.push_back(APage);
  APage->fPageControl = this;
  APage->UpdateTabShowing();
}

void TPageControl::RemovePage(TTabSheet* APage) {
  TTabSheet* next = nullptr;
  if (APage == fActivePage) {
    // The successor is chosen while the page is still in the list, as the search starts from its
    // place. Removing active B from A, B, C gives C, and removing active C wraps round to A.
    // Getting the page itself back means there is no other.
    next = FindNextPage(APage, true, !ComponentState().Contains(csDesigning));
    if (next == APage) next = nullptr;
  }
  if (APage->fTabShowing) {
    int index = APage->TabIndex();
    APage->fTabShowing = false;
    Tabs().Delete(index);
  }
  APage->fPageControl = nullptr;
  fPages.erase(std::find(fPages.begin(), fPages.end(), APage));
  if (fLastInsertedPage == APage) fLastInsertedPage = nullptr;
  if (APage == fActivePage) {
    // Cleared before the switch, so that ChangeActivePage does not hide or focus the page that is
    // leaving.
    fActivePage = nullptr;
    if (!ComponentState().Contains(csDestroying)) SetActivePage(next);
  }
}

void TPageControl::InsertTab(TTabSheet* APage) {
  Tabs().InsertObject(APage->TabIndex(), APage->Caption(), APage);
  // Inserting the first tab of a windowless control sets the saved index to 0 if none was chosen,
  // so the update that follows makes that sheet active.
  fLastInsertedPage = APage;
  UpdateActivePage();
}

void TPageControl::DeleteTab(TTabSheet* APage, int AIndex) {
  bool active = APage == fActivePage;
  Tabs().Delete(AIndex);
  if (active) {
    int count = Tabs().Count();
    // The tab that moved into the gap is selected, or the last one if the gap was at the end. Of
    // three tabs, deleting 0 selects the new 0 and deleting 2 selects 1; deleting the only tab
    // gives -1, and UpdateActivePage then leaves no page active.
    TCustomTabControl::SetTabIndex(AIndex < count ? AIndex : count - 1);
    UpdateActivePage();
  }
}

int TPageControl::TabIndexToPageIndex(int ATabIndex) {
  if (ATabIndex < 0 || ATabIndex >= PageCount()) return -1;
  // Counts only pages with a visible tab. With the middle one of three hidden, tab 1 is page 2,
  // and tab 2 gives -1.
  int n = -1;
  for (int i = 0; i < PageCount(); ++i)
    if (fPages[i]->TabVisible() && ++n == ATabIndex) return i;
  return -1;
}

bool TPageControl::IsTabSelectable(int ATabIndex) {
  int page = TabIndexToPageIndex(ATabIndex);
  return page >= 0 && fPages[page]->Enabled();
}

int TPageControl::GetImageIndex(int ATabIndex) {
  if (OnGetImageIndex) return TCustomTabControl::GetImageIndex(ATabIndex);
  int n = -1;
  for (TTabSheet* s : fPages)
    if (s->TabVisible() && ++n == ATabIndex) return s->ImageIndex();
  return -1;
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* ACurPage, bool AGoForward, bool ACheckTabVisible,
                                      bool ACheckTabEnabled) {
  int n = PageCount();
  if (n == 0) return nullptr;
  auto it = std::find(fPages.begin(), fPages.end(), ACurPage);
  // A page that is not in the list starts the search just outside: forward it looks at page 0
  // first, backward at the last one.
  int start = it == fPages.end() ? (AGoForward ? n - 1 : 0) : static_cast<int>(it - fPages.begin());
  int i = start;
  do {
    i = AGoForward ? (i + 1) % n : (i + n - 1) % n;
    TTabSheet* s = fPages[i];
    // The starting page is tested last, after the whole round, so it can be returned when no other
    // page fits. Callers compare the result with the page they passed.
    if ((!ACheckTabVisible || s->fTabVisible) && (!ACheckTabEnabled || s->Enabled())) return s;
  } while (i != start);
  return nullptr;
}

void TPageControl::SelectNextPage(bool AGoForward, bool ACheckTabVisible) {
  TTabSheet* page = FindNextPage(fActivePage, AGoForward, ACheckTabVisible);
  if (page && page != fActivePage && CanChange()) {
    SetActivePage(page);
    ChangeAndRefreshTabs();
  }
}

void TPageControl::ChangeActivePage(TTabSheet* APage) {
  if (fActivePage == APage) return;
  TCustomForm* form = GetParentForm(this);
  // If the focus is on a control inside the old sheet, it is first moved to the sheet itself. This
  // gives the focused control its chance to refuse before anything has been switched.
  if (form && fActivePage && form->ActiveControl() && fActivePage->ContainsControl(form->ActiveControl())) {
    try {
      form->SetActiveControl(fActivePage);
    } catch (const EInvalidOperation&) {
    }
    if (form->ActiveControl() != fActivePage) {
      // The form keeps its focus inside the sheet: the tab goes back.
      TCustomTabControl::SetTabIndex(fActivePage->TabIndex());
      return;
    }
  }
  if (fActivePage) PageDeactivating(fActivePage);
  if (APage) {
    APage->BringToFront();
    // The new sheet is shown before the old one is hidden, so the focus can move straight across;
    // a sheet that cannot take it leaves it to the page control.
    APage->SetVisible(true);
    if (form && fActivePage && form->ActiveControl() == fActivePage) {
      TWinControl* to = APage->CanFocus() ? static_cast<TWinControl*>(APage) : this;
      try {
        form->SetActiveControl(to);
      } catch (const EInvalidOperation&) {
      }
    }
    // A sheet without a tab has no pane of the tabs' painting to show it.
    if (!APage->TabVisible() && !ComponentState().Contains(csDesigning) && TStyleManager::IsCustomStyleActive()) {
      APage->Invalidate();
      APage->Update();
    }
  }
  if (fActivePage) fActivePage->SetVisible(false);
  fActivePage = APage;
  if (form && APage && form->ActiveControl() == APage) APage->SelectFirst();
}

void TPageControl::SetActivePage(TTabSheet* APage) {
  if (APage && APage->fPageControl != this) return;
  fInSetActivePage = true;
  try {
    ChangeActivePage(APage);
    if (!APage)
      TCustomTabControl::SetTabIndex(-1);
    else if (APage == fActivePage)
      TCustomTabControl::SetTabIndex(APage->TabIndex());
  } catch (...) {
    fInSetActivePage = false;
    throw;
  }
  fInSetActivePage = false;
}

int TPageControl::ActivePageIndex() const { return fActivePage ? fActivePage->PageIndex() : -1; }

void TPageControl::SetActivePageIndex(int AValue) {
  // An index out of range is no error here: it means no active page.
  SetActivePage(AValue >= 0 && AValue < PageCount() ? fPages[AValue] : nullptr);
}

void TPageControl::UpdateActivePage() {
  int tab = TabIndex();
  if (tab < 0 || tab >= Tabs().Count()) {
    SetActivePage(nullptr);
    return;
  }
  // The cast holds because InsertTab and SetPageIndex store the sheet as the object of its tab.
  SetActivePage(static_cast<TTabSheet*>(Tabs().Objects(tab)));
}

void TPageControl::Change() {
  // A page without a tab can be active while the tab index is -1. Without this check
  // UpdateActivePage would take that for no page and deactivate it.
  if (TabIndex() >= 0) UpdateActivePage();
  TCustomTabControl::Change();
}

void TPageControl::CreateWnd() {
  TCustomTabControl::CreateWnd();
  for (TTabSheet* s : fPages)
    if (s->Highlighted()) s->SetHighlighted(true);
}

void TPageControl::Dispatch(TMessage& Message) {
  if (Message.Msg == CM_DIALOGKEY && Message.WParam == VK_TAB && (GetKeyState(VK_CONTROL) & 0x8000) &&
      HandleAllocated() && TabFocusWithin(fHandle)) {
    // Ctrl+Tab goes forward and Ctrl+Shift+Tab backward, but only with the focus on this control
    // or inside it.
    SelectNextPage((GetKeyState(VK_SHIFT) & 0x8000) == 0);
    Message.Result = 1;
    return;
  }
  TCustomTabControl::Dispatch(Message);
}
