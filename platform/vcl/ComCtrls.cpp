#include "ComCtrls.h"

#include <algorithm>

#include "Styles.h"
#include "Forms.h"
#include "SysUtils.h"

TProgressBar::TProgressBar(TComponent* AOwner) : TWinControl(AOwner) {
  fWidth = 150;
  fHeight = 16;
}

void TProgressBar::CreateParams(TCreateParams& AParams) {
  TWinControl::CreateParams(AParams);
  AParams.WinClassName = u"msctls_progress32";
}

void TProgressBar::SetMin(int v) {
  fMin = v;
  if (fMax < fMin) fMax = fMin;
  SetPosition(fPosition);
  Invalidate();
}

void TProgressBar::SetMax(int v) {
  fMax = v;
  if (fMin > fMax) fMin = fMax;
  SetPosition(fPosition);
  Invalidate();
}

void TProgressBar::SetPosition(int v) {
  v = std::clamp(v, fMin, fMax);
  if (v == fPosition) return;
  fPosition = v;
  Invalidate();
}

void TProgressBar::StepIt() {
  int64_t next = static_cast<int64_t>(fPosition) + fStep;
  if (next > fMax) next = fMin + (next - fMax - 1) % (static_cast<int64_t>(fMax) - fMin + 1);
  if (next < fMin) next = fMin;
  SetPosition(static_cast<int>(next));
}

void TProgressBar::SetOrientation(TProgressBarOrientation v) {
  fOrientation = v;
  Invalidate();
}
void TProgressBar::SetSmooth(bool v) {
  fSmooth = v;
  Invalidate();
}
void TProgressBar::SetStyle(TProgressBarStyle v) {
  fStyle = v;
  Invalidate();
}
void TProgressBar::SetState(TProgressBarState v) {
  fState = v;
  Invalidate();
}

TRect TProgressBar::BarRect() const {
  TRect r = Rect(1, 1, std::max(1, fWidth - 1), std::max(1, fHeight - 1));
  if (fStyle == pbstMarquee || fMax <= fMin) return Rect(r.Left, r.Top, r.Left, r.Top);
  int64_t span = static_cast<int64_t>(fMax) - fMin, done = static_cast<int64_t>(fPosition) - fMin;
  if (fOrientation == pbHorizontal)
    r.Right = r.Left + static_cast<int>(done * r.Width() / span);
  else
    r.Top = r.Bottom - static_cast<int>(done * r.Height() / span);
  return r;
}

void TProgressBar::Dispatch(TMessage& M) {
  switch (M.Msg) {
    case PBM_SETRANGE32:
      M.Result = (fMin & 0xFFFF) | (fMax << 16);
      fMin = static_cast<int>(M.WParam);
      fMax = std::max(fMin, static_cast<int>(M.LParam));
      SetPosition(fPosition);
      Invalidate();
      return;
    case PBM_GETRANGE:
      M.Result = M.WParam ? fMin : fMax;
      return;
    case PBM_SETPOS:
      M.Result = fPosition;
      SetPosition(static_cast<int>(M.WParam));
      return;
    case PBM_GETPOS:
      M.Result = fPosition;
      return;
    case PBM_DELTAPOS:
      M.Result = fPosition;
      StepBy(static_cast<int>(M.WParam));
      return;
    case PBM_SETSTEP:
      M.Result = fStep;
      fStep = static_cast<int>(M.WParam);
      return;
    case PBM_STEPIT:
      M.Result = fPosition;
      StepIt();
      return;
    case PBM_SETMARQUEE:
      M.Result = 1;
      if (M.LParam) fMarqueeInterval = static_cast<int>(M.LParam);
      return;
    case PBM_SETSTATE:
      M.Result = fState + 1;
      SetState(M.WParam == PBST_ERROR ? pbsError : M.WParam == PBST_PAUSED ? pbsPaused : pbsNormal);
      return;
    case PBM_GETSTATE:
      M.Result = fState + 1;
      return;
    default:
      TWinControl::Dispatch(M);
  }
}

void TProgressBar::Paint() {
  HDC DC = Canvas();
  if (!DC) return;
  TRect all = Rect(0, 0, fWidth, fHeight);
  TCustomStyleServices* style = StyleServices();
  TColor chunk = fState == pbsError ? TColor(0x0000FF) : fState == pbsPaused ? TColor(0x00C0FF) : TColor(clHighlight);
  if (style->Enabled()) {
    // Part 1 the horizontal bar, 2 the vertical; 3 and 4 their chunks.
    int bar = fOrientation == pbHorizontal ? 1 : 2;
    style->DrawElement(DC, {teProgress, bar, 1}, all);
    TRect fill = BarRect();
    if (!fill.IsEmpty()) style->DrawElement(DC, {teProgress, bar + 2, fState + 1}, fill);
    return;
  }
  DC->SetBrushColor(ColorToRGB(clBtnFace));
  DC->FillRect(all);
  TRect edge = all;
  DrawEdge(DC, edge, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  TRect fill = BarRect();
  if (!fill.IsEmpty()) {
    DC->SetBrushColor(ColorToRGB(chunk));
    DC->FillRect(fill);
  }
}

// Edit controls: edit, memo, mask edit, combo box, clipboard.

// List boxes and buttons: list and check-list boxes, buttons, check boxes, radio buttons and groups.

// Containers and scrolling: scroll bars, group box, panel, bevel, image, paint box, scroll box.

// Menus and actions: menu items, action lists and links, tool bar, status bar, splitter.

// Tabs: the native tab window, tab and page controls, the form, tree-view and rich-edit hooks.

// ---------------------------------------------------------------------------
// Items of a tab window

int ZvTabItems::Count(TWinControl* C) { return static_cast<int>(C->Perform(TCM_GETITEMCOUNT)); }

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
  UnicodeString text = AText;
  TCITEMW item;
  item.mask = TCIF_TEXT;
  item.pszText = text.data();
  return C->Perform(TCM_SETITEMW, static_cast<WPARAM>(AIndex), reinterpret_cast<LPARAM>(&item)) != 0;
}

bool ZvTabItems::SetParam(TWinControl* C, int AIndex, LPARAM AParam) {
  TCITEMW item;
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

void TZvTabStrings::PutObject(int i, TObject* o) {
  if (TStringList* s = Saved()) return s->PutObject(i, o);
  if (!ZvTabItems::SetParam(fControl, i, reinterpret_cast<LPARAM>(o)))
    throw EListError(Format(u"Failed to set object at index %d", {i}));
}

void TZvTabStrings::InsertObject(int i, const UnicodeString& v, TObject* o) {
  if (TStringList* s = Saved()) {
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

TCustomTabControl::TCustomTabControl(TComponent* AOwner)
    : TWinControl(AOwner),
      fTabs(std::make_unique<TZvTabStrings>(this, fSaveTabs, fSaveTabIndex, [this] { TabsChanged(); }, nullptr)) {
  fWidth = 289;
  fHeight = 193;
  fTabStop = true;
  fControlStyle.Include(csDoubleClicks);
}

TCustomTabControl::~TCustomTabControl() {
  Destroying();
  DestroyHandle();
}

TStrings& TCustomTabControl::Tabs() { return *fTabs; }

int TCustomTabControl::TabIndex() {
  return HandleAllocated() ? static_cast<int>(Perform(TCM_GETCURSEL)) : fSaveTabIndex;
}

void TCustomTabControl::SetTabIndex(int AValue) {
  if (HandleAllocated())
    Perform(TCM_SETCURSEL, static_cast<WPARAM>(AValue));
  else
    fSaveTabIndex = AValue;
}

void TCustomTabControl::SetMultiLine(bool v) {
  if (!v && (fTabPosition == tpLeft || fTabPosition == tpRight))
    throw EListError(u"MultiLine must be True when TabPosition is tpLeft or tpRight");
  fMultiLine = v;
  RecreateWnd();
}

void TCustomTabControl::SetTabPosition(TTabPosition v) {
  if (v != tpTop && fStyle != tsTabs) throw EInvalidOperation(u"Tab position incompatible with current tab style");
  fTabPosition = v;
  if (v == tpLeft || v == tpRight) fMultiLine = true;
  RecreateWnd();
}

void TCustomTabControl::SetStyle(TTabStyle v) {
  if (v != tsTabs && fTabPosition != tpTop) throw EInvalidOperation(u"Tab style incompatible with current tab position");
  fStyle = v;
  RecreateWnd();
}

void TCustomTabControl::SetOwnerDraw(bool v) {
  fOwnerDraw = v;
  RecreateWnd();
}

void TCustomTabControl::SetTabSize(int AWidth, int AHeight) {
  if (AWidth < 0 || AHeight < 0) throw EInvalidOperation(Format(u"%s property out of range", {ClassName()}));
  bool fixedChanged = (fTabWidth == 0) != (AWidth == 0);
  fTabWidth = AWidth;
  fTabHeight = AHeight;
  if (fixedChanged) RecreateWnd();
  if (HandleAllocated()) {
    Perform(TCM_SETITEMSIZE, 0, MakeLParam(fTabWidth, fTabHeight));
    TabsChanged();
  }
}

void TCustomTabControl::SetImages(TImageList* v) {
  fImages = v;
  if (HandleAllocated()) Perform(TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(v));
}

void TCustomTabControl::CreateParams(TCreateParams& AParams) {
  InitCommonControlsEx(ICC_TAB_CLASSES);
  TWinControl::CreateParams(AParams);
  AParams.WinClassName = WC_TABCONTROL;
  AParams.Style |= WS_CLIPCHILDREN;
  if (fTabPosition == tpBottom) AParams.Style |= TCS_BOTTOM;
  if (fTabPosition == tpLeft || fTabPosition == tpRight) AParams.Style |= TCS_VERTICAL;
  if (fTabPosition == tpRight) AParams.Style |= TCS_RIGHT;
  if (fStyle != tsTabs) AParams.Style |= TCS_BUTTONS;
  if (fStyle == tsFlatButtons) AParams.Style |= TCS_FLATBUTTONS;
  if (fMultiLine) AParams.Style |= TCS_MULTILINE;
  if (fOwnerDraw) AParams.Style |= TCS_OWNERDRAWFIXED;
  if (fTabWidth > 0) AParams.Style |= TCS_FIXEDWIDTH;
  if (!fTabStop) AParams.Style |= TCS_FOCUSNEVER;
}

void TCustomTabControl::CreateWnd() {
  TWinControl::CreateWnd();
  Perform(WM_SETFONT, reinterpret_cast<WPARAM>(&fFont));
  if (fImages) Perform(TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(fImages));
  if (fTabWidth || fTabHeight) Perform(TCM_SETITEMSIZE, 0, MakeLParam(fTabWidth, fTabHeight));
  if (std::unique_ptr<TStringList> saved = std::move(fSaveTabs)) {
    for (int i = 0; i < saved->Count(); ++i)
      ZvTabItems::Insert(this, i, saved->Get(i), i, reinterpret_cast<LPARAM>(saved->GetObject(i)));
    if (saved->Count() > 0) Perform(TCM_SETCURSEL, static_cast<WPARAM>(fSaveTabIndex));
  }
  TabsChanged();
}

bool TCustomTabControl::CanChange() {
  bool allow = true;
  if (OnChanging) OnChanging(this, allow);
  return allow;
}

void TCustomTabControl::Change() {
  if (OnChange) OnChange(this);
}

void TCustomTabControl::DrawTab(int AIndex, const TRect& ARect, bool AActive) {
  if (OnDrawTab) {
    OnDrawTab(this, AIndex, ARect, AActive);
  } else if (TZvCanvas* c = Canvas()) {
    c->FillRect(ARect);
  }
}

void TCustomTabControl::TabsChanged() {
  if (HandleAllocated()) Realign();
}

TRect TCustomTabControl::TabRect(int AIndex) {
  TRect r;
  if (!Perform(TCM_GETITEMRECT, static_cast<WPARAM>(AIndex), reinterpret_cast<LPARAM>(&r))) return TRect{};
  return r;
}

int TCustomTabControl::IndexOfTabAt(int X, int Y) {
  TRect client = ClientRect();
  if (X < client.Left || X >= client.Right || Y < client.Top || Y >= client.Bottom || !HandleAllocated()) return -1;
  TCHITTESTINFO info;
  info.pt = TPoint{X, Y};
  return static_cast<int>(Perform(TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
}

int TCustomTabControl::RowCount() { return HandleAllocated() ? static_cast<int>(Perform(TCM_GETROWCOUNT)) : 0; }

TRect TCustomTabControl::DisplayRect() {
  TRect r = Rect(0, 0, fWidth, fHeight);
  if (HandleAllocated())
    Perform(TCM_ADJUSTRECT, 0, reinterpret_cast<LPARAM>(&r));
  else
    r = Rect(4, 4, fWidth - 4, fHeight - 4);
  return r;
}

void TCustomTabControl::AdjustClientRect(TRect& ARect) {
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
    int x = ADelta < 0 ? r.Left + 2 : r.Right - 2;
    for (int i = 0; i < std::abs(ADelta); ++i) {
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
      if (hdr && hdr->code == TCN_SELCHANGING) Message.Result = CanChange() ? 0 : 1;
      if (hdr && hdr->code == TCN_SELCHANGE) Change();
      return;
    }
    case CN_DRAWITEM: {
      auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(Message.LParam);
      TZvCanvas* old = fCanvas;
      fCanvas = dis->hDC;
      try {
        DrawTab(static_cast<int>(dis->itemID), dis->rcItem, (dis->itemState & ODS_SELECTED) != 0);
      } catch (...) {
        fCanvas = old;
        throw;
      }
      fCanvas = old;
      Message.Result = 1;
      return;
    }
    case WM_DESTROY:
      // The tabs outlive the window: a new window gets them again.
      if (!fSaveTabs && ZvTabItems::Count(this) > 0) {
        auto saved = std::make_unique<TStringList>();
        UnicodeString text;
        LPARAM param = 0;
        for (int i = 0, n = ZvTabItems::Count(this); i < n; ++i)
          if (ZvTabItems::Text(this, i, text) && ZvTabItems::Param(this, i, param))
            saved->AddObject(text, reinterpret_cast<TObject*>(param));
        fSaveTabIndex = static_cast<int>(Perform(TCM_GETCURSEL));
        fSaveTabs = std::move(saved);
      }
      TWinControl::Dispatch(Message);
      return;
    case CM_FONTCHANGED:
      if (HandleAllocated()) Perform(WM_SETFONT, reinterpret_cast<WPARAM>(&fFont));
      TWinControl::Dispatch(Message);
      return;
    case WM_SIZE:
      TWinControl::Dispatch(Message);
      DefaultHandler(Message);
      return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
      TWinControl::Dispatch(Message);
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
  fVisible = false;
  fControlStyle.Include(csAcceptsControls);
}

TTabSheet::~TTabSheet() {
  Destroying();
  SetPageControl(nullptr);
}

void TTabSheet::SetPageControl(TPageControl* AValue) {
  if (fPageControl == AValue) return;
  if (fPageControl) fPageControl->RemovePage(this);
  SetParent(AValue);
  if (AValue) AValue->InsertPage(this);
}

void TTabSheet::SetTabVisible(bool AValue) {
  if (fTabVisible == AValue) return;
  fTabVisible = AValue;
  if (fPageControl) fPageControl->ShowTab(this, AValue);
}

int TTabSheet::PageIndex() const {
  if (!fPageControl) return -1;
  auto& p = fPageControl->fPages;
  return static_cast<int>(std::find(p.begin(), p.end(), this) - p.begin());
}

void TTabSheet::SetPageIndex(int AValue) {
  if (!fPageControl) return;
  int last = fPageControl->PageCount() - 1;
  if (AValue < 0 || AValue > last) throw EListError(Format(SInvalidPageIndex, {AValue, last}));
  bool shown = fTabVisible;
  if (shown) fPageControl->ShowTab(this, false);
  auto& p = fPageControl->fPages;
  p.erase(p.begin() + PageIndex());
  p.insert(p.begin() + AValue, this);
  if (shown) fPageControl->ShowTab(this, true);
}

int TTabSheet::TabIndex() const {
  if (!fPageControl || !fTabVisible) return -1;
  int n = 0;
  for (TTabSheet* s : fPageControl->fPages) {
    if (s == this) return n;
    if (s->fTabVisible) ++n;
  }
  return -1;
}

void TTabSheet::SetHighlighted(bool AValue) {
  fHighlighted = AValue;
  if (fPageControl && fPageControl->HandleAllocated() && TabIndex() >= 0)
    fPageControl->Perform(TCM_HIGHLIGHTITEM, static_cast<WPARAM>(TabIndex()), AValue ? 1 : 0);
}

// The page's showing is its being the shown page of its control; the
// form's own showing does not count.
void TTabSheet::SetVisible(bool AValue) {
  TWinControl::SetVisible(AValue);
  if (fVisible != fWasShowing) Perform(CM_SHOWINGCHANGED);
}

void TTabSheet::Dispatch(TMessage& Message) {
  if (Message.Msg == CM_SHOWINGCHANGED) {
    fWasShowing = fVisible;
    if (fWasShowing && OnShow) OnShow(this);
    if (!fWasShowing && OnHide) OnHide(this);
    return;
  }
  if (Message.Msg == CM_TEXTCHANGED && fPageControl && TabIndex() >= 0 && fPageControl->HandleAllocated())
    fPageControl->Tabs().Put(TabIndex(), fText);
  TWinControl::Dispatch(Message);
}

TPageControl::TPageControl(TComponent* AOwner) : TCustomTabControl(AOwner) {}

TPageControl::~TPageControl() {
  Destroying();
  for (TTabSheet* s : fPages) s->fPageControl = nullptr;
  fPages.clear();
}

void TPageControl::InsertPage(TTabSheet* APage) {
  fPages.push_back(APage);
  APage->fPageControl = this;
  if (APage->fTabVisible) ShowTab(APage, true);
}

void TPageControl::RemovePage(TTabSheet* APage) {
  TTabSheet* next = APage == fActivePage ? FindNextPage(APage, true, true) : fActivePage;
  if (next == APage) next = nullptr;
  if (APage->fTabVisible) ShowTab(APage, false);
  fPages.erase(std::find(fPages.begin(), fPages.end(), APage));
  APage->fPageControl = nullptr;
  if (fActivePage == APage) fActivePage = nullptr;
  if (!ComponentState().Contains(csDestroying)) SetActivePage(next);
}

void TPageControl::ShowTab(TTabSheet* APage, bool AShow) {
  if (AShow) {
    Tabs().InsertObject(APage->TabIndex(), APage->Caption(), APage);
    UpdateActivePage();
    return;
  }
  // The tab index the sheet had while shown.
  int index = 0;
  for (TTabSheet* s : fPages) {
    if (s == APage) break;
    if (s->fTabVisible) ++index;
  }
  if (index < Tabs().Count()) Tabs().Delete(index);
  if (APage == fActivePage) {
    int count = Tabs().Count();
    SetTabIndex(index < count ? index : count - 1);
    UpdateActivePage();
  }
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* ACurPage, bool AGoForward, bool ACheckTabVisible) {
  int n = PageCount();
  if (n == 0) return nullptr;
  auto it = std::find(fPages.begin(), fPages.end(), ACurPage);
  int start = it == fPages.end() ? (AGoForward ? n - 1 : 0) : static_cast<int>(it - fPages.begin());
  int i = start;
  do {
    i = AGoForward ? (i + 1) % n : (i + n - 1) % n;
    TTabSheet* s = fPages[i];
    if (!ACheckTabVisible || s->fTabVisible) return s;
  } while (i != start);
  return nullptr;
}

void TPageControl::SelectNextPage(bool AGoForward, bool ACheckTabVisible) {
  TTabSheet* page = FindNextPage(fActivePage, AGoForward, ACheckTabVisible);
  if (page && page != fActivePage && CanChange()) {
    SetActivePage(page);
    TCustomTabControl::Change();
  }
}

void TPageControl::ChangeActivePage(TTabSheet* APage) {
  if (fActivePage == APage) return;
  TTabSheet* old = fActivePage;
  if (APage) {
    APage->BringToFront();
    APage->SetVisible(true);
  }
  if (old) old->SetVisible(false);
  fActivePage = APage;
}

void TPageControl::SetActivePage(TTabSheet* APage) {
  if (APage && APage->fPageControl != this) return;
  fInSetActivePage = true;
  try {
    ChangeActivePage(APage);
    if (!APage)
      SetTabIndex(-1);
    else if (APage == fActivePage)
      SetTabIndex(APage->TabIndex());
  } catch (...) {
    fInSetActivePage = false;
    throw;
  }
  fInSetActivePage = false;
}

int TPageControl::ActivePageIndex() const { return fActivePage ? fActivePage->PageIndex() : -1; }

void TPageControl::SetActivePageIndex(int AValue) {
  SetActivePage(AValue >= 0 && AValue < PageCount() ? fPages[AValue] : nullptr);
}

void TPageControl::UpdateActivePage() {
  int tab = TabIndex();
  if (tab < 0 || tab >= Tabs().Count()) {
    SetActivePage(nullptr);
    return;
  }
  SetActivePage(static_cast<TTabSheet*>(Tabs().Objects(tab)));
}

void TPageControl::Change() {
  if (TabIndex() >= 0) UpdateActivePage();
  TCustomTabControl::Change();
}

void TPageControl::Dispatch(TMessage& Message) {
  if (Message.Msg == CM_DIALOGKEY && Message.WParam == VK_TAB && (GetKeyState(VK_CONTROL) & 0x8000) &&
      (Focused() || ContainsControl(Screen()->ActiveControl()))) {
    SelectNextPage((GetKeyState(VK_SHIFT) & 0x8000) == 0);
    Message.Result = 1;
    return;
  }
  TCustomTabControl::Dispatch(Message);
}
