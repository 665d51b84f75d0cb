#include "uVclPageControl.h"

#include <algorithm>

#include "Forms.h"
#include "SysUtils.h"
#include "Styles.h"
#include "Themes.h"

void SetComCtlStyle(TWinControl* AControl, uint32_t AStyle, bool AEnable) {
  if (!AControl->HandleAllocated()) return;
  HWND h = AControl->Handle();
  uint32_t style = static_cast<uint32_t>(GetWindowLongPtrW(h, GWL_STYLE));
  SetWindowLongPtrW(h, GWL_STYLE, AEnable ? (style | AStyle) : (style & ~AStyle));
}

void TabControlError(const UnicodeString& AMessage) { throw EListError(AMessage); }

namespace {

// The focus is on the window or one inside it.
bool FocusWithin(HWND AWindow) {
  HWND focus = GetFocus();
  for (HWND h = focus; h && AWindow; h = GetParent(h))
    if (h == AWindow) return true;
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------
// TZVclCustomTabControl

// The live list; its update bracket stops the window's redrawing and the
// re-layout until the end, which repaints.
class TZVclCustomTabControl::TTabStrings : public TZvTabStrings {
 public:
  explicit TTabStrings(TZVclCustomTabControl* AOwner)
      : TZvTabStrings(
            AOwner, AOwner->FSaveTabs, AOwner->FSaveTabIndex, [AOwner] { AOwner->TabsChanged(); },
            [AOwner](int i) { return AOwner->GetImageIndex(i); }),
        fOwner(AOwner) {}

 protected:
  void SetUpdateState(bool AUpdating) override {
    fOwner->FUpdating = AUpdating;
    if (fOwner->HandleAllocated() && fOwner->Visible()) fOwner->Perform(WM_SETREDRAW, AUpdating ? 0 : 1);
    if (!AUpdating) {
      fOwner->Invalidate();
      fOwner->TabsChanged();
    }
  }

 private:
  TZVclCustomTabControl* fOwner;
};

TZVclCustomTabControl::TZVclCustomTabControl(TComponent* AOwner) : TWinControl(AOwner) {
  FTabs = std::make_unique<TTabStrings>(this);
  fWidth = 289;
  fHeight = 193;
  fTabStop = true;
  fColor = clBtnFace;
  fControlStyle.Include(csDoubleClicks);
}

TZVclCustomTabControl::~TZVclCustomTabControl() {
  Destroying();
  DestroyHandle();
}

TStrings& TZVclCustomTabControl::Tabs() { return *FTabs; }

int TZVclCustomTabControl::TabIndex() {
  return HandleAllocated() ? static_cast<int>(Perform(TCM_GETCURSEL)) : FSaveTabIndex;
}

void TZVclCustomTabControl::SetTabIndex(int AValue) {
  if (HandleAllocated())
    Perform(TCM_SETCURSEL, static_cast<WPARAM>(AValue));
  else
    FSaveTabIndex = AValue;
}

int TZVclCustomTabControl::DetermineTabHeight() { return FTabSize.Y; }
int TZVclCustomTabControl::DetermineTabPadding() { return 30; }

void TZVclCustomTabControl::ChangeAndRefreshTabs() {
  Change();
  RefreshTabs();
}

bool TZVclCustomTabControl::CanChange() {
  bool allow = true;
  if (OnChanging) OnChanging(this, allow);
  return allow;
}

void TZVclCustomTabControl::Change() {
  if (OnChange) OnChange(this);
}

void TZVclCustomTabControl::DrawTab(int ATabIndex, const TRect& ARect, bool AActive) {
  if (OnDrawTab)
    OnDrawTab(this, ATabIndex, ARect, AActive);
  else if (TZvCanvas* c = Canvas())
    c->FillRect(ARect);
}

int TZVclCustomTabControl::GetImageIndex(int ATabIndex) {
  int index = ATabIndex;
  if (OnGetImageIndex) OnGetImageIndex(this, ATabIndex, index);
  return index;
}

void TZVclCustomTabControl::UpdateTabSize() {
  Perform(TCM_SETITEMSIZE, 0, MakeLParam(FTabSize.X, DetermineTabHeight()));
  TabsChanged();
}

void TZVclCustomTabControl::TabsChanged() {
  if (FUpdating) return;
  if (HandleAllocated()) Perform(WM_SIZE, 0, MakeLParam(fWidth, fHeight));
  Realign();
}

int TZVclCustomTabControl::IndexOfTabAt(int X, int Y) {
  TRect client = ClientRect();
  if (X < client.Left || X >= client.Right || Y < client.Top || Y >= client.Bottom || !HandleAllocated()) return -1;
  TCHITTESTINFO info;
  info.pt = TPoint{X, Y};
  return static_cast<int>(Perform(TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
}

THitTests TZVclCustomTabControl::GetHitTestInfoAt(int X, int Y) {
  TRect client = ClientRect();
  if (X < client.Left || X >= client.Right || Y < client.Top || Y >= client.Bottom || !HandleAllocated()) return {};
  TCHITTESTINFO info;
  info.pt = TPoint{X, Y};
  if (Perform(TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)) < 0) return THitTests{htNowhere};
  THitTests r{htOnItem};
  if (info.flags & TCHT_ONITEMICON) r.Include(htOnIcon);
  if (info.flags & TCHT_ONITEMLABEL) r.Include(htOnLabel);
  return r;
}

TRect TZVclCustomTabControl::TabRect(int AIndex) {
  TRect r;
  if (!Perform(TCM_GETITEMRECT, static_cast<WPARAM>(AIndex), reinterpret_cast<LPARAM>(&r))) return TRect{};
  return r;
}

int TZVclCustomTabControl::RowCount() {
  return HandleAllocated() ? static_cast<int>(Perform(TCM_GETROWCOUNT)) : 0;
}

void TZVclCustomTabControl::ScrollTabs(int ADelta) { ZvTabItems::PressArrows(this, ADelta); }

void TZVclCustomTabControl::SetMultiLine(bool AValue) {
  if (!AValue && (FTabPosition == tpLeft || FTabPosition == tpRight))
    TabControlError(u"MultiLine must be True when TabPosition is tpLeft or tpRight");
  FMultiLine = AValue;
  RecreateWnd();
}

void TZVclCustomTabControl::SetStyle(TTabStyle AValue) {
  if (AValue != tsTabs && FTabPosition != tpTop)
    throw EInvalidOperation(u"Tab style incompatible with current tab position");
  FStyle = AValue;
  RecreateWnd();
}

void TZVclCustomTabControl::SetTabPosition(TTabPosition AValue) {
  if (AValue != tpTop && FStyle != tsTabs) throw EInvalidOperation(u"Tab position incompatible with current tab style");
  FTabPosition = AValue;
  if (AValue == tpLeft || AValue == tpRight) FMultiLine = true;
  RecreateWnd();
}

void TZVclCustomTabControl::SetOwnerDraw(bool AValue) {
  FOwnerDraw = AValue;
  RecreateWnd();
}
void TZVclCustomTabControl::SetMultiSelect(bool AValue) {
  FMultiSelect = AValue;
  SetComCtlStyle(this, TCS_MULTISELECT, AValue);
}

void TZVclCustomTabControl::SetHotTrack(bool AValue) {
  FHotTrack = AValue;
  RecreateWnd();
}
void TZVclCustomTabControl::SetRaggedRight(bool AValue) {
  FRaggedRight = AValue;
  SetComCtlStyle(this, TCS_RAGGEDRIGHT, AValue);
}
void TZVclCustomTabControl::SetScrollOpposite(bool AValue) {
  FScrollOpposite = AValue;
  RecreateWnd();
}

void TZVclCustomTabControl::SetTabWidth(int AValue) {
  if (AValue < 0) throw EInvalidOperation(Format(u"%s property out of range", {ClassName()}));
  bool recreate = (FTabSize.X == 0) != (AValue == 0);
  FTabSize.X = AValue;
  if (recreate)
    RecreateWnd();
  else if (HandleAllocated())
    UpdateTabSize();
}

void TZVclCustomTabControl::SetTabHeight(int AValue) {
  if (AValue < 0) throw EInvalidOperation(Format(u"%s property out of range", {ClassName()}));
  FTabSize.Y = AValue;
  if (HandleAllocated()) UpdateTabSize();
}

void TZVclCustomTabControl::SetImages(TImageList* AValue) {
  FImages = AValue;
  if (HandleAllocated()) Perform(TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(AValue));
  ImagesChanged();
}

void TZVclCustomTabControl::ChangeScale(int M, int D) {
  if (M != D) {
    FTabSize.X = MulDiv(FTabSize.X, M, D);
    FTabSize.Y = MulDiv(DetermineTabHeight(), M, D);
  }
  TWinControl::ChangeScale(M, D);
}

void TZVclCustomTabControl::CreateParams(TCreateParams& AParams) {
  InitCommonControlsEx(ICC_TAB_CLASSES);
  TWinControl::CreateParams(AParams);
  AParams.WinClassName = WC_TABCONTROL;
  AParams.Style |= WS_CLIPCHILDREN;
  bool rtl = UseRightToLeftAlignment();
  switch (FTabPosition) {
    case tpTop: break;
    case tpBottom: AParams.Style |= TCS_BOTTOM; break;
    case tpLeft: AParams.Style |= TCS_VERTICAL | (rtl ? TCS_RIGHT : 0); break;
    case tpRight: AParams.Style |= TCS_VERTICAL | (rtl ? 0 : TCS_RIGHT); break;
  }
  if (FStyle == tsButtons) AParams.Style |= TCS_BUTTONS;
  if (FStyle == tsFlatButtons) AParams.Style |= TCS_BUTTONS | TCS_FLATBUTTONS;
  if (FRaggedRight) AParams.Style |= TCS_RAGGEDRIGHT;
  if (!fTabStop) AParams.Style |= TCS_FOCUSNEVER;
  if (FMultiLine) AParams.Style |= TCS_MULTILINE;
  if (FMultiSelect) AParams.Style |= TCS_MULTISELECT;
  bool designing = ComponentState().Contains(csDesigning);
  if (FOwnerDraw && !designing) AParams.Style |= TCS_OWNERDRAWFIXED;
  if (FTabSize.X != 0 || FTabSize.Y != 0) AParams.Style |= TCS_FIXEDWIDTH;
  if (FHotTrack && !designing) AParams.Style |= TCS_HOTTRACK;
  if (FScrollOpposite) AParams.Style |= TCS_SCROLLOPPOSITE;
}

void TZVclCustomTabControl::CreateWnd() {
  TWinControl::CreateWnd();
  Perform(WM_SETFONT, reinterpret_cast<WPARAM>(&fFont));
  if (FImages) Perform(TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(FImages));
  // The framework's look wants roomier tabs than the system draws.
  if (TStyleManager::IsCustomStyleActive()) Perform(TCM_SETPADDING, 0, MakeLParam(DetermineTabPadding(), 7));
  if (FTabSize.X != 0 || DetermineTabHeight() != 0) UpdateTabSize();
  if (std::unique_ptr<TStringList> saved = std::move(FSaveTabs)) {
    int index = FSaveTabIndex;
    for (int i = 0; i < saved->Count(); ++i) FTabs->InsertObject(i, saved->Get(i), saved->GetObject(i));
    SetTabIndex(index);
  }
}

// Copies the live list into the saved one (when it has items) with the
// selection.
void TZVclCustomTabControl::SaveTabs() {
  int count = ZvTabItems::Count(this);
  if (count > 0) {
    auto saved = std::make_unique<TStringList>();
    UnicodeString text;
    LPARAM param = 0;
    for (int i = 0; i < count; ++i)
      if (ZvTabItems::Text(this, i, text) && ZvTabItems::Param(this, i, param))
        saved->AddObject(text, reinterpret_cast<TObject*>(param));
    FSaveTabIndex = static_cast<int>(Perform(TCM_GETCURSEL));
    FSaveTabs = std::move(saved);
  }
}

void TZVclCustomTabControl::AdjustClientRect(TRect& ARect) {
  TRect r = Rect(0, 0, fWidth, fHeight);
  if (HandleAllocated() && Perform(TCM_ADJUSTRECT, 0, reinterpret_cast<LPARAM>(&r))) {
    if (FTabPosition != tpTop) FSavedAdjustRect = r;
  } else if (FTabPosition != tpTop && !FSavedAdjustRect.IsEmpty()) {
    r = FSavedAdjustRect;
  } else {
    r = Rect(4, 4, fWidth - 4, fHeight - 4);
  }
  ARect = r;
  TWinControl::AdjustClientRect(ARect);
}

void TZVclCustomTabControl::PaintWindow(HDC ADC) {
  // Under a custom style the tab hook paints.
  if (auto* hook = dynamic_cast<TTabControlStyleHook*>(TStyleEngine::FindHook(this))) {
    hook->Paint(ADC);
    return;
  }
  TMessage m{WM_PRINTCLIENT, reinterpret_cast<WPARAM>(ADC), PRF_CLIENT, 0};
  DefaultHandler(m);
}

void TZVclCustomTabControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CN_NOTIFY: {
      auto* hdr = reinterpret_cast<const NMHDR*>(Message.LParam);
      if (hdr && hdr->code == TCN_SELCHANGING) Message.Result = CanChange() ? 0 : 1;
      if (hdr && hdr->code == TCN_SELCHANGE) ChangeAndRefreshTabs();
      return;
    }
    case CN_DRAWITEM: {
      auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(Message.LParam);
      TZvCanvas* old = fCanvas;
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
      for (int i = 0; i < FTabs->Count(); ++i) {
        if (!IsAccel(static_cast<uint16_t>(Message.WParam), FTabs->Get(i)) || !IsTabSelectable(i) || !CanFocus())
          continue;
        Message.Result = 1;
        if (CanChange()) {
          SetTabIndex(i);
          ChangeAndRefreshTabs();
        }
        return;
      }
      TWinControl::Dispatch(Message);
      return;
    case WM_DESTROY:
      if (!FSaveTabs) SaveTabs();
      if (FocusWithin(fHandle)) ::SetFocus(0);
      TWinControl::Dispatch(Message);
      return;
    case WM_NCDESTROY:
      // The window may go without WM_DESTROY reaching us: the tabs still
      // outlive it.
      if (fHandle && !FSaveTabs) SaveTabs();
      TWinControl::Dispatch(Message);
      return;
    case CM_FONTCHANGED:
      if (HandleAllocated()) {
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
      DefaultHandler(Message);
      return;
    case WM_GETDLGCODE: DefaultHandler(Message); return;
    default: TWinControl::Dispatch(Message);
  }
}

// ---------------------------------------------------------------------------
// TZvclTabSheet

TZvclTabSheet::TZvclTabSheet(TComponent* AOwner) : TWinControl(AOwner) {
  fAlign = alClient;
  fParentColor = true;
  fVisible = false;
  fControlStyle.Include(csAcceptsControls);
}

TZvclTabSheet::~TZvclTabSheet() {
  Destroying();
  if (FPageControl) FPageControl->RemovePage(this);
}

void TZvclTabSheet::SetPageControl(TZVclPageControl* AValue) {
  if (FPageControl == AValue) return;
  if (FPageControl) FPageControl->RemovePage(this);
  SetParent(AValue);
  if (AValue) AValue->InsertPage(this);
}

int TZvclTabSheet::PageIndex() const {
  if (!FPageControl) return -1;
  auto& p = FPageControl->FPages;
  return static_cast<int>(std::find(p.begin(), p.end(), this) - p.begin());
}

void TZvclTabSheet::SetPageIndex(int AValue) {
  if (!FPageControl) return;
  int last = FPageControl->PageCount() - 1;
  if (AValue > last) throw EListError(Format(SInvalidPageIndex, {AValue, last}));
  if (AValue < 0) AValue = 0;
  int old = PageIndex();
  if (old == AValue) return;
  bool showing = FTabShowing;
  int oldTab = TabIndex();
  auto& p = FPageControl->FPages;
  p.erase(p.begin() + old);
  p.insert(p.begin() + AValue, this);
  if (showing) {
    // The tab moves along with its page.
    TStrings& tabs = FPageControl->Tabs();
    bool active = FPageControl->FActivePage == this;
    tabs.Delete(oldTab);
    tabs.InsertObject(TabIndex(), fText, this);
    if (active) FPageControl->TZVclCustomTabControl::SetTabIndex(TabIndex());
  }
}

int TZvclTabSheet::TabIndex() const {
  if (!FTabShowing) return -1;
  int n = 0;
  for (TZvclTabSheet* s : FPageControl->FPages) {
    if (s == this) return n;
    if (s->FTabShowing) ++n;
  }
  return -1;
}

void TZvclTabSheet::SetTabVisible(bool AValue) {
  if (FTabVisible == AValue) return;
  FTabVisible = AValue;
  UpdateTabShowing();
}

void TZvclTabSheet::UpdateTabShowing() {
  bool showing = FPageControl && FTabVisible;
  if (showing == FTabShowing) return;
  if (showing) {
    FTabShowing = true;
    FPageControl->InsertTab(this);
  } else {
    int index = TabIndex();
    FTabShowing = false;
    FPageControl->DeleteTab(this, index);
  }
}

void TZvclTabSheet::SetHighlighted(bool AValue) {
  FHighlighted = AValue;
  if (FPageControl && FPageControl->HandleAllocated() && FTabShowing)
    FPageControl->Perform(TCM_HIGHLIGHTITEM, static_cast<WPARAM>(TabIndex()), AValue ? 1 : 0);
}

void TZvclTabSheet::SetImageIndex(int AValue) {
  FImageIndex = AValue;
  if (FPageControl && FTabShowing && FPageControl->HandleAllocated())
    ZvTabItems::SetImage(FPageControl, TabIndex(), FPageControl->GetImageIndex(TabIndex()));
}

// A sheet's showing follows its being the shown page.
void TZvclTabSheet::SetVisible(bool AValue) {
  TWinControl::SetVisible(AValue);
  if (fVisible != FWasShowing) Perform(CM_SHOWINGCHANGED);
}

void TZvclTabSheet::PaintWindow(HDC ADC) {
  TCustomStyleServices* style = StyleServices();
  if (!ADC || !FPageControl || !style->Enabled()) return;
  if (FPageControl->Style() != tsTabs && !TStyleManager::IsCustomStyleActive()) return;
  style->DrawElement(ADC, {teTab, 9, 0}, Rect(-fLeft, -fTop, fWidth + fLeft, fHeight + fTop));
}

void TZvclTabSheet::DoShow() {
  if (OnShow) OnShow(this);
}

void TZvclTabSheet::DoHide() {
  if (OnHide) OnHide(this);
}

void TZvclTabSheet::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CM_SHOWINGCHANGED:
      FWasShowing = fVisible;
      try {
        if (FWasShowing)
          DoShow();
        else
          DoHide();
      } catch (...) {
        ApplicationHandleException(this);
      }
      return;
    case CM_TEXTCHANGED:
      if (FTabShowing) FPageControl->Tabs().Put(TabIndex(), fText);
      break;
  }
  TWinControl::Dispatch(Message);
}

// ---------------------------------------------------------------------------
// TZVclPageControl

TZVclPageControl::TZVclPageControl(TComponent* AOwner) : TZVclCustomTabControl(AOwner) {
  fControlStyle.Exclude(csAcceptsControls);
}

TZVclPageControl::~TZVclPageControl() {
  Destroying();
  // No sheet calls back while the control goes.
  for (TZvclTabSheet* s : FPages) s->FPageControl = nullptr;
  FPages.clear();
}

TZvclTabSheetClass TZVclPageControl::GetTabSheetClass() {
  return [](TComponent* AOwner) { return new TZvclTabSheet(AOwner); };
}

void TZVclPageControl::InsertPage(TZvclTabSheet* APage) {
  FPages.push_back(APage);
  APage->FPageControl = this;
  APage->UpdateTabShowing();
}

void TZVclPageControl::RemovePage(TZvclTabSheet* APage) {
  TZvclTabSheet* next = nullptr;
  if (APage == FActivePage) {
    next = FindNextPage(APage, true, !ComponentState().Contains(csDesigning), false);
    if (next == APage) next = nullptr;
  }
  if (APage->FTabShowing) {
    int index = APage->TabIndex();
    APage->FTabShowing = false;
    Tabs().Delete(index);
  }
  APage->FPageControl = nullptr;
  FPages.erase(std::find(FPages.begin(), FPages.end(), APage));
  if (fLastInsertedPage == APage) fLastInsertedPage = nullptr;
  if (APage == FActivePage) {
    FActivePage = nullptr;
    if (!ComponentState().Contains(csDestroying)) SetActivePage(next);
  }
}

void TZVclPageControl::InsertTab(TZvclTabSheet* APage) {
  Tabs().InsertObject(APage->TabIndex(), APage->Caption(), APage);
  fLastInsertedPage = APage;
  UpdateActivePage();
}

void TZVclPageControl::DeleteTab(TZvclTabSheet* APage, int AIndex) {
  bool active = APage == FActivePage;
  Tabs().Delete(AIndex);
  if (active) {
    int count = Tabs().Count();
    TZVclCustomTabControl::SetTabIndex(AIndex < count ? AIndex : count - 1);
    UpdateActivePage();
  }
}

int TZVclPageControl::TabIndexToPageIndex(int ATabIndex) {
  if (ATabIndex < 0 || ATabIndex >= PageCount()) return -1;
  int n = -1;
  for (int i = 0; i < PageCount(); ++i)
    if (FPages[i]->TabVisible() && ++n == ATabIndex) return i;
  return -1;
}

void TZVclPageControl::UpdateActivePage() {
  int tab = TabIndex();
  if (tab < 0 || tab >= Tabs().Count()) {
    SetActivePage(nullptr);
    return;
  }
  SetActivePage(static_cast<TZvclTabSheet*>(Tabs().Objects(tab)));
}

void TZVclPageControl::SetActivePage(TZvclTabSheet* APage) {
  if (APage && APage->FPageControl != this) return;
  FInSetActivePage = true;
  try {
    ChangeActivePage(APage);
    if (!APage)
      TZVclCustomTabControl::SetTabIndex(-1);
    else if (APage == FActivePage)
      TZVclCustomTabControl::SetTabIndex(APage->TabIndex());
  } catch (...) {
    FInSetActivePage = false;
    throw;
  }
  FInSetActivePage = false;
}

void TZVclPageControl::ChangeActivePage(TZvclTabSheet* APage) {
  if (FActivePage == APage) return;
  TCustomForm* form = GetParentForm(this);
  if (form && FActivePage && form->ActiveControl() && FActivePage->ContainsControl(form->ActiveControl())) {
    try {
      form->SetActiveControl(FActivePage);
    } catch (const EInvalidOperation&) {
    }
    if (form->ActiveControl() != FActivePage) {
      // The form keeps its focus inside the sheet: the tab goes back.
      TZVclCustomTabControl::SetTabIndex(FActivePage->TabIndex());
      return;
    }
  }
  if (FActivePage)
    if (auto* controller = dynamic_cast<IZvFrameControllerTabSheet*>(FActivePage)) controller->DeactivatePage();
  if (APage) {
    APage->BringToFront();
    APage->SetVisible(true);
    if (form && FActivePage && form->ActiveControl() == FActivePage) {
      TWinControl* to = APage->CanFocus() ? static_cast<TWinControl*>(APage) : this;
      try {
        form->SetActiveControl(to);
      } catch (const EInvalidOperation&) {
      }
    }
    if (!APage->TabVisible() && !ComponentState().Contains(csDesigning) && TStyleManager::IsCustomStyleActive()) {
      APage->Invalidate();
      APage->Update();
    }
  }
  if (FActivePage) FActivePage->SetVisible(false);
  FActivePage = APage;
  if (form && APage && form->ActiveControl() == APage) APage->SelectFirst();
}

void TZVclPageControl::CreateWnd() {
  TZVclCustomTabControl::CreateWnd();
  for (TZvclTabSheet* s : FPages)
    if (s->Highlighted()) s->SetHighlighted(true);
}

bool TZVclPageControl::IsTabHeightStored() {
  return !TStyleManager::IsCustomStyleActive() && StoredTabHeight() != 0;
}

int TZVclPageControl::ActivePageIndex() const { return FActivePage ? FActivePage->PageIndex() : -1; }

void TZVclPageControl::SetActivePageIndex(int AValue) {
  SetActivePage(AValue >= 0 && AValue < PageCount() ? FPages[AValue] : nullptr);
}

TZvclTabSheet* TZVclPageControl::FindNextPage(TZvclTabSheet* ACurPage, bool AGoForward, bool ACheckTabVisible,
                                              bool ACheckTabEnabled) {
  int n = PageCount();
  if (n == 0) return nullptr;
  auto it = std::find(FPages.begin(), FPages.end(), ACurPage);
  int start = it == FPages.end() ? (AGoForward ? n - 1 : 0) : static_cast<int>(it - FPages.begin());
  int i = start;
  do {
    i = AGoForward ? (i + 1) % n : (i + n - 1) % n;
    TZvclTabSheet* s = FPages[i];
    if ((!ACheckTabVisible || s->TabVisible()) && (!ACheckTabEnabled || s->Enabled())) return s;
  } while (i != start);
  return nullptr;
}

void TZVclPageControl::SelectNextPage(bool AGoForward, bool ACheckTabVisible) {
  TZvclTabSheet* page = FindNextPage(FActivePage, AGoForward, ACheckTabVisible, false);
  if (page && page != FActivePage && CanChange()) {
    SetActivePage(page);
    ChangeAndRefreshTabs();
  }
}

bool TZVclPageControl::IsTabSelectable(int ATabIndex) {
  int page = TabIndexToPageIndex(ATabIndex);
  return page >= 0 && FPages[page]->Enabled();
}

int TZVclPageControl::GetImageIndex(int ATabIndex) {
  if (OnGetImageIndex) return TZVclCustomTabControl::GetImageIndex(ATabIndex);
  int n = -1;
  for (TZvclTabSheet* s : FPages)
    if (s->TabVisible() && ++n == ATabIndex) return s->ImageIndex();
  return -1;
}

void TZVclPageControl::SetTabIndex(int AValue) {
  TZVclCustomTabControl::SetTabIndex(AValue);
  if (FInSetActivePage || AValue < 0 || AValue >= PageCount()) return;
  int index = TabIndexToPageIndex(AValue);
  if (index >= 0 && index < PageCount()) SetActivePage(FPages[index]);
}

void TZVclPageControl::RefreshTabs() {
  if (FActivePage)
    if (auto* controller = dynamic_cast<IZvFrameControllerTabSheet*>(FActivePage)) controller->ActivatePage();
}

bool TZVclPageControl::TabChangeAllowed() {
  if (FActivePage)
    if (auto* controller = dynamic_cast<IZvFrameControllerTabSheet*>(FActivePage)) return controller->CanChange();
  return true;
}

void TZVclPageControl::Change() {
  if (TabIndex() >= 0) UpdateActivePage();
  TZVclCustomTabControl::Change();
}

void TZVclPageControl::Loaded() {
  TZVclCustomTabControl::Loaded();
  TZvclTabSheet* stored = FActivePage;
  if (stored != fLastInsertedPage && fLastInsertedPage) {
    SetActivePage(fLastInsertedPage);
    SetActivePage(stored);
  }
  for (TZvclTabSheet* s : FPages) s->SetHighlighted(s->Highlighted());
}

void TZVclPageControl::Dispatch(TMessage& Message) {
  if (Message.Msg == CM_DIALOGKEY && Message.WParam == VK_TAB && (GetKeyState(VK_CONTROL) & 0x8000)) {
    if (HandleAllocated() && FocusWithin(fHandle)) {
      SelectNextPage((GetKeyState(VK_SHIFT) & 0x8000) == 0);
      Message.Result = 1;
      return;
    }
  }
  TZVclCustomTabControl::Dispatch(Message);
}

void uVclPageControlInitialization() { ZvRegisterStandardStyleHooks(); }
void uVclPageControlFinalization() { ZvUnRegisterStandardStyleHooks(); }
