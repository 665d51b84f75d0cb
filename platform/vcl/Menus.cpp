#include "Menus.h"

#include <algorithm>
#include <map>

#include "Forms.h"
#include "Styles.h"

namespace {

struct TKeyName {
  uint16_t Key;
  const char16_t* Name;
};

// Keys with a name of their own; letters and digits are themselves.
const TKeyName kKeyNames[] = {
    {0x08, u"BkSp"},  {0x09, u"Tab"},   {0x0D, u"Enter"}, {0x1B, u"Esc"},   {0x20, u"Space"}, {0x21, u"PgUp"},
    {0x22, u"PgDn"},  {0x23, u"End"},   {0x24, u"Home"},  {0x25, u"Left"},  {0x26, u"Up"},    {0x27, u"Right"},
    {0x28, u"Down"},  {0x2D, u"Ins"},   {0x2E, u"Del"},   {0x6A, u"Num *"}, {0x6B, u"Num +"}, {0x6D, u"Num -"},
    {0x6E, u"Num ."}, {0x6F, u"Num /"}, {0xBA, u";"},     {0xBB, u"="},     {0xBC, u","},     {0xBD, u"-"},
    {0xBE, u"."},     {0xBF, u"/"},     {0xC0, u"`"},     {0xDB, u"["},     {0xDC, u"\\"},    {0xDD, u"]"},
    {0xDE, u"'"},
};

UnicodeString KeyName(uint16_t AKey) {
  if ((AKey >= u'A' && AKey <= u'Z') || (AKey >= u'0' && AKey <= u'9')) return UnicodeString(1, char16_t(AKey));
  if (AKey >= 0x70 && AKey <= 0x87) return u"F" + U16(std::to_string(AKey - 0x70 + 1));
  if (AKey >= 0x60 && AKey <= 0x69) return u"Num " + UnicodeString(1, char16_t(u'0' + AKey - 0x60));
  for (auto& k : kKeyNames)
    if (k.Key == AKey) return k.Name;
  return {};
}

char16_t Upper(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; }

bool SameTextAscii(StringView a, StringView b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

// The caption without its "&" markers ("&&" stays one "&").
UnicodeString StripHotkey(StringView S) {
  UnicodeString r;
  for (size_t i = 0; i < S.size(); ++i) {
    if (S[i] != u'&')
      r += S[i];
    else if (i + 1 < S.size() && S[i + 1] == u'&')
      r += u'&', ++i;
  }
  return r;
}

// The hot key of a caption (upper case), 0 for none.
char16_t HotkeyOf(StringView S) {
  for (size_t i = 0; i + 1 < S.size(); ++i) {
    if (S[i] != u'&') continue;
    if (S[i + 1] == u'&') {
      ++i;
      continue;
    }
    return Upper(S[i + 1]);
  }
  return 0;
}

// Kept past the end of static destruction: items may go after it.
std::map<UINT, TMenuItem*>& Commands() {
  static auto* m = new std::map<UINT, TMenuItem*>;
  return *m;
}
UINT gNextCommand = 1;

TPopupMenu* gActivePopup = nullptr;
constexpr WPARAM kVkApps = 0x5D, kVkF10 = 0x79;

}  // namespace

TShortCut ShortCut(uint16_t AKey, TShiftState AShift) {
  if (AKey & 0xFF00) return 0;
  TShortCut r = AKey;
  if (AShift & 1) r |= scShift;
  if (AShift & 4) r |= scCtrl;
  if (AShift & 2) r |= scAlt;
  return r;
}

void ShortCutToKey(TShortCut AShortCut, uint16_t& AKey, TShiftState& AShift) {
  AKey = AShortCut & 0xFF;
  AShift = 0;
  if (AShortCut & scShift) AShift |= 1;
  if (AShortCut & scCtrl) AShift |= 4;
  if (AShortCut & scAlt) AShift |= 2;
}

UnicodeString ShortCutToText(TShortCut AShortCut) {
  UnicodeString name = KeyName(AShortCut & 0xFF);
  if (name.empty()) return {};
  UnicodeString r;
  if (AShortCut & scShift) r += u"Shift+";
  if (AShortCut & scCtrl) r += u"Ctrl+";
  if (AShortCut & scAlt) r += u"Alt+";
  return r + name;
}

TShortCut TextToShortCut(StringView AText) {
  TShortCut mods = 0;
  StringView rest = AText;
  for (bool more = true; more;) {
    more = false;
    static const std::pair<const char16_t*, TShortCut> kMods[] = {
        {u"Shift+", scShift}, {u"Ctrl+", scCtrl}, {u"Alt+", scAlt}};
    for (auto& [text, bit] : kMods) {
      StringView t(text);
      // "Ctrl++" is Ctrl with the plus key; a lone "+" is a key name.
      if (rest.size() > t.size() && SameTextAscii(rest.substr(0, t.size()), t)) {
        mods |= bit;
        rest.remove_prefix(t.size());
        more = true;
      }
    }
  }
  if (rest.empty()) return 0;
  for (uint16_t k = 1; k < 0x100; ++k) {
    UnicodeString name = KeyName(k);
    if (!name.empty() && SameTextAscii(name, rest)) return static_cast<TShortCut>(k | mods);
  }
  return 0;
}

// ---------------------------------------------------------------------------
// TMenuActionLink

TMenuActionLink::TMenuActionLink(TMenuItem* AClient) : TActionLink(AClient), fItem(AClient) {}

bool TMenuActionLink::IsCaptionLinked() { return Custom() && fItem->Caption() == Custom()->Caption(); }
bool TMenuActionLink::IsCheckedLinked() { return Custom() && fItem->Checked() == Custom()->Checked(); }
bool TMenuActionLink::IsEnabledLinked() { return Custom() && fItem->Enabled() == Custom()->Enabled(); }
bool TMenuActionLink::IsHelpContextLinked() { return Custom() && fItem->HelpContext() == Custom()->HelpContext(); }
bool TMenuActionLink::IsHintLinked() { return Custom() && fItem->Hint() == Custom()->Hint(); }
bool TMenuActionLink::IsImageIndexLinked() { return Custom() && fItem->ImageIndex() == Custom()->ImageIndex(); }
bool TMenuActionLink::IsShortCutLinked() { return Custom() && fItem->ShortCut() == Custom()->ShortCut(); }
bool TMenuActionLink::IsVisibleLinked() { return Custom() && fItem->Visible() == Custom()->Visible(); }
bool TMenuActionLink::IsGroupIndexLinked() { return Custom() && fItem->GroupIndex() == Custom()->GroupIndex(); }
bool TMenuActionLink::IsAutoCheckLinked() { return Custom() && fItem->AutoCheck() == Custom()->AutoCheck(); }

void TMenuActionLink::SetCaption(const UnicodeString& v) {
  if (IsCaptionLinked()) fItem->SetCaption(v);
}
void TMenuActionLink::SetChecked(bool v) {
  if (IsCheckedLinked()) fItem->SetChecked(v);
}
void TMenuActionLink::SetEnabled(bool v) {
  if (IsEnabledLinked()) fItem->SetEnabled(v);
}
void TMenuActionLink::SetHelpContext(int v) {
  if (IsHelpContextLinked()) fItem->SetHelpContext(v);
}
void TMenuActionLink::SetHint(const UnicodeString& v) {
  if (IsHintLinked()) fItem->SetHint(v);
}
void TMenuActionLink::SetImageIndex(int v) {
  if (IsImageIndexLinked()) fItem->SetImageIndex(v);
}
void TMenuActionLink::SetShortCut(TShortCut v) {
  if (IsShortCutLinked()) fItem->SetShortCut(v);
}
void TMenuActionLink::SetVisible(bool v) {
  if (IsVisibleLinked()) fItem->SetVisible(v);
}
void TMenuActionLink::SetGroupIndex(int v) {
  if (IsGroupIndexLinked()) fItem->SetGroupIndex(static_cast<uint8_t>(v));
}
void TMenuActionLink::SetAutoCheck(bool v) {
  if (IsAutoCheckLinked()) fItem->SetAutoCheck(v);
}

// ---------------------------------------------------------------------------
// TMenuItem

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {
  fCommand = gNextCommand++;
  Commands()[fCommand] = this;
}

TMenuItem::~TMenuItem() {
  Destroying();
  Commands().erase(fCommand);
  if (fParent) fParent->Remove(this);
  while (!fItems.empty()) {
    TMenuItem* c = fItems.back();
    fItems.pop_back();
    c->fParent = nullptr;
    delete c;
  }
  fActionLink.reset();
}

TMenuItem* TMenuItem::FindByCommand(UINT ACommand) {
  auto it = Commands().find(ACommand);
  return it == Commands().end() ? nullptr : it->second;
}

TMenuItem* TMenuItem::Items(int I) const {
  if (I < 0 || I >= Count()) throw EMenuError(SMenuIndexError);
  return fItems[static_cast<size_t>(I)];
}

TMenu* TMenuItem::GetParentMenu() const {
  const TMenuItem* r = this;
  while (r->fParent) r = r->fParent;
  return r->fMenu;
}

TComponent* TMenuItem::GetParentComponent() {
  if (fParent && fParent->fMenu) return fParent->fMenu;
  return fParent;
}

void TMenuItem::Add(TMenuItem* AItem) { Insert(Count(), AItem); }

void TMenuItem::Insert(int AIndex, TMenuItem* AItem) {
  if (!AItem) return;
  if (AItem->fParent) throw EMenuError(SMenuReinserted);
  if (AIndex < 0 || AIndex > Count()) throw EMenuError(SMenuIndexError);
  for (const TMenuItem* p = this; p; p = p->fParent)
    if (p == AItem) throw EMenuError(SMenuReinserted);
  fItems.insert(fItems.begin() + AIndex, AItem);
  AItem->fParent = this;
  Changed();
}

void TMenuItem::Delete(int AIndex) {
  TMenuItem* item = Items(AIndex);
  Remove(item);
  delete item;
}

void TMenuItem::Remove(TMenuItem* AItem) {
  auto it = std::find(fItems.begin(), fItems.end(), AItem);
  if (it == fItems.end()) throw EMenuError(SMenuNotFound);
  fItems.erase(it);
  AItem->fParent = nullptr;
  Changed();
}

void TMenuItem::Clear() {
  while (!fItems.empty()) Delete(Count() - 1);
}

int TMenuItem::IndexOf(const TMenuItem* AItem) const {
  auto it = std::find(fItems.begin(), fItems.end(), AItem);
  return it == fItems.end() ? -1 : static_cast<int>(it - fItems.begin());
}

int TMenuItem::MenuIndex() const { return fParent ? fParent->IndexOf(this) : -1; }

void TMenuItem::SetMenuIndex(int AValue) {
  if (!fParent) return;
  TMenuItem* p = fParent;
  int count = p->Count();
  AValue = std::clamp(AValue, 0, count - 1);
  if (AValue == MenuIndex()) return;
  p->fItems.erase(p->fItems.begin() + MenuIndex());
  p->fItems.insert(p->fItems.begin() + AValue, this);
  p->Changed();
}

TMenuItem* TMenuItem::Find(StringView ACaption) const {
  UnicodeString want = StripHotkey(ACaption);
  for (TMenuItem* i : fItems)
    if (SameTextAscii(StripHotkey(i->fCaption), want)) return i;
  return nullptr;
}

void TMenuItem::Changed() {
  if (TMenu* m = GetParentMenu(); m && m->OnChange) m->OnChange(m);
}

void TMenuItem::SetCaption(const UnicodeString& v) {
  if (fCaption == v) return;
  fCaption = v;
  Changed();
}

void TMenuItem::TurnSiblingsOff() {
  if (!fParent) return;
  for (TMenuItem* s : fParent->fItems)
    if (s != this && s->fRadioItem && s->fGroupIndex == fGroupIndex) s->SetChecked(false);
}

void TMenuItem::SetChecked(bool v) {
  if (fChecked == v) return;
  fChecked = v;
  if (v && fRadioItem) TurnSiblingsOff();
  Changed();
}

void TMenuItem::SetEnabled(bool v) {
  if (fEnabled == v) return;
  fEnabled = v;
  Changed();
}

void TMenuItem::SetVisible(bool v) {
  if (fVisible == v) return;
  fVisible = v;
  Changed();
}

void TMenuItem::SetRadioItem(bool v) {
  if (fRadioItem == v) return;
  fRadioItem = v;
  if (v && fChecked) TurnSiblingsOff();
  Changed();
}

void TMenuItem::SetGroupIndex(uint8_t v) {
  if (fGroupIndex == v) return;
  fGroupIndex = v;
  if (fRadioItem && fChecked) TurnSiblingsOff();
  Changed();
}

void TMenuItem::SetDefault(bool v) {
  if (fDefault == v) return;
  // One default item a level.
  if (v && fParent)
    for (TMenuItem* s : fParent->fItems) s->fDefault = false;
  fDefault = v;
  Changed();
}

void TMenuItem::SetShortCut(TShortCut v) {
  if (fShortCut == v) return;
  fShortCut = v;
  Changed();
}

void TMenuItem::SetSubMenuImages(TComponent* v) {
  if (fSubMenuImages) fSubMenuImages->RemoveFreeNotification(this);
  fSubMenuImages = v;
  if (v) v->FreeNotification(this);
}

void TMenuItem::SetAction(TBasicAction* AValue) {
  TBasicAction* old = Action();
  if (old == AValue) return;
  if (old) old->RemoveFreeNotification(this);
  if (!AValue) {
    fActionLink.reset();
    return;
  }
  if (!fActionLink) fActionLink = std::make_unique<TMenuActionLink>(this);
  fActionLink->SetAction(AValue);
  ActionChange(AValue, ComponentState().Contains(csLoading));
  AValue->FreeNotification(this);
}

void TMenuItem::ActionChange(TObject* Sender, bool CheckDefaults) {
  auto* a = dynamic_cast<TCustomAction*>(Sender);
  if (!a) return;
  if (!CheckDefaults || fCaption.empty()) SetCaption(a->Caption());
  if (!CheckDefaults || !fChecked) SetChecked(a->Checked());
  if (!CheckDefaults || fEnabled) SetEnabled(a->Enabled());
  if (!CheckDefaults || fHelpContext == 0) SetHelpContext(a->HelpContext());
  if (!CheckDefaults || fHint.empty()) SetHint(a->Hint());
  if (!CheckDefaults || fImageIndex == -1) SetImageIndex(a->ImageIndex());
  if (!CheckDefaults || fShortCut == 0) SetShortCut(a->ShortCut());
  if (!CheckDefaults || fVisible) SetVisible(a->Visible());
  if (!CheckDefaults || fGroupIndex == 0) SetGroupIndex(static_cast<uint8_t>(a->GroupIndex()));
  if (!CheckDefaults || !fAutoCheck) SetAutoCheck(a->AutoCheck());
}

void TMenuItem::InitiateAction() {
  if (fActionLink) fActionLink->Update();
}

void TMenuItem::InitiateActions() {
  for (TMenuItem* i : std::vector<TMenuItem*>(fItems)) i->InitiateAction();
}

void TMenuItem::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == fSubMenuImages) fSubMenuImages = nullptr;
  if (fActionLink && AComponent == fActionLink->Action()) SetAction(nullptr);
}

void TMenuItem::Click() {
  if (!fEnabled) return;
  if (fAutoCheck && !fActionLink) SetChecked(!fChecked);
  if (OnClick)
    OnClick(this);
  else if (fActionLink)
    fActionLink->Execute(this);
}

bool TMenuItem::RethinkHotkeys() {
  bool changed = false;
  std::vector<char16_t> used;
  for (TMenuItem* i : fItems)
    if (char16_t h = HotkeyOf(i->fCaption)) used.push_back(h);
  for (TMenuItem* i : fItems) {
    if (!i->fVisible || i->IsLine() || HotkeyOf(i->fCaption)) continue;
    for (size_t p = 0; p < i->fCaption.size(); ++p) {
      char16_t c = Upper(i->fCaption[p]);
      bool alnum = (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
      if (!alnum || std::find(used.begin(), used.end(), c) != used.end()) continue;
      used.push_back(c);
      i->fCaption.insert(p, 1, u'&');
      changed = true;
      break;
    }
  }
  return changed;
}

bool TMenuItem::RethinkLines() {
  bool changed = false;
  bool lastWasLine = true;  // a line first is redundant
  TMenuItem* lastLine = nullptr;
  for (TMenuItem* i : fItems) {
    if (!i->fVisible) continue;
    bool hide = false;
    if (i->IsLine()) {
      hide = lastWasLine;
      if (!hide) lastLine = i;
      lastWasLine = true;
    } else {
      lastWasLine = false;
      lastLine = nullptr;
    }
    if (i->fLineHidden != hide) i->fLineHidden = hide, changed = true;
  }
  // A line last is redundant.
  if (lastLine && !lastLine->fLineHidden) lastLine->fLineHidden = true, changed = true;
  return changed;
}

TMenuItem* TMenuItem::FindItem(UINT AValue, TFindItemKind AKind) {
  for (TMenuItem* i : fItems) {
    if ((AKind == fkCommand && i->fCommand == AValue) || (AKind == fkShortCut && i->fShortCut == AValue && AValue))
      return i;
    if (TMenuItem* f = i->FindItem(AValue, AKind)) return f;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------
// TMenu

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner) {
  fItems = new TMenuItem(nullptr);
  fItems->fMenu = this;
}

TMenu::~TMenu() {
  Destroying();
  delete fItems;
}

void TMenu::SetImages(TComponent* v) {
  if (fImages) fImages->RemoveFreeNotification(this);
  fImages = v;
  if (v) v->FreeNotification(this);
}

void TMenu::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == fImages) fImages = nullptr;
}

bool TMenu::IsShortCut(TWMKey& AMessage) {
  return IsShortCut(ShortCut(AMessage.CharCode, KeyDataToShiftState(static_cast<uint32_t>(AMessage.KeyData))));
}

bool TMenu::IsShortCut(TShortCut AShortCut) {
  if (!AShortCut) return false;
  TMenuItem* item = fItems->FindItem(AShortCut, fkShortCut);
  if (!item) return false;
  // The item's parents are asked first, as opening them would.
  std::vector<TMenuItem*> chain;
  for (TMenuItem* p = item; p && p != fItems; p = p->Parent()) chain.insert(chain.begin(), p);
  for (TMenuItem* p : chain) {
    p->InitiateAction();
    if (!p->Enabled() || !p->Visible()) return false;
  }
  if (item->ShortCut() != AShortCut) return false;  // the update took it away
  item->Click();
  return true;
}

bool TMenu::DispatchCommand(UINT ACommand) {
  TMenuItem* item = fItems->FindItem(ACommand, fkCommand);
  if (!item) return false;
  item->Click();
  return true;
}

// ---------------------------------------------------------------------------
// TPopupMenu and its window

namespace {

LRESULT PopupListProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_COMMAND) {
    if (TMenuItem* item = TMenuItem::FindByCommand(static_cast<UINT>(wp & 0xFFFF))) {
      try {
        item->Click();
      } catch (...) {
        ApplicationHandleException(item);
      }
    }
    return 0;
  }
  return DefWindowProcW(h, msg, wp, lp);
}

const TFont& MenuFont() { return Screen()->MenuFont; }

}  // namespace

HWND ZvPopupListWindow() {
  static HWND h = 0;
  if (h && IsWindow(h)) return h;
  if (!IsClassRegistered(u"TPUtilWindow")) RegisterClassW(u"TPUtilWindow", &PopupListProc);
  h = CreateWindowExW(0, u"TPUtilWindow", u"", WS_POPUP, 0, 0, 0, 0, 0);
  return h;
}

TPopupMenu* ZvActivePopupMenu() { return gActivePopup; }

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {}

TPopupMenu::~TPopupMenu() {
  Destroying();
  CloseFrom(0);
  if (gActivePopup == this) gActivePopup = nullptr;
}

void TPopupMenu::SetPopupComponent(TComponent* v) {
  if (fPopupComponent) fPopupComponent->RemoveFreeNotification(this);
  fPopupComponent = v;
  if (v) v->FreeNotification(this);
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
  TMenu::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == fPopupComponent) fPopupComponent = nullptr;
}

HWND TPopupMenu::WindowHandle() const { return fWindows.empty() ? 0 : fWindows.front()->Handle(); }

void TPopupMenu::DoPopup(TObject* Sender) {
  if (OnPopup) OnPopup(Sender);
}

void TPopupMenu::Popup(int X, int Y) { PopupItems(fItems, X, Y); }

void TPopupMenu::PopupItems(TMenuItem* AItems, int X, int Y) {
  if (!fWindows.empty() || !AItems) return;
  fPopupPoint = TPoint{X, Y};
  DoPopup(this);
  AItems->InitiateActions();
  if (fAutoHotkeys == maAutomatic) AItems->RethinkHotkeys();
  if (fAutoLineReduction == maAutomatic) AItems->RethinkLines();
  int x = X;
  if (fAlignment != paLeft) {
    // The width is known once laid out: lay out, then move.
    auto probe = std::make_unique<TZvPopupWindow>(this, AItems, 0, X, Y);
    int w = probe->BoundsRect().Width();
    probe.reset();
    x = fAlignment == paRight ? X - w : X - w / 2;
  }
  if (gActivePopup && gActivePopup != this) gActivePopup->CloseMenu();
  if (HWND cap = GetCapture()) SendMessageW(cap, WM_CANCELMODE, 0, 0);
  fWindows.push_back(new TZvPopupWindow(this, AItems, 0, x, Y));
  gActivePopup = this;
  SetCapture(fWindows.front()->Handle());
}

void TPopupMenu::CloseFrom(size_t ALevel) {
  bool all = ALevel == 0 && !fWindows.empty();
  if (all && GetCapture() == fWindows.front()->Handle()) ReleaseCapture();
  while (fWindows.size() > ALevel) {
    delete fWindows.back();
    fWindows.pop_back();
  }
  if (!all) return;
  if (gActivePopup == this) gActivePopup = nullptr;
  if (!ComponentState().Contains(csDestroying)) DoClose();
}

void TPopupMenu::DoClose() {
  if (OnClose) OnClose(this);
}

void TPopupMenu::CloseMenu() { CloseFrom(0); }

void TPopupMenu::Choose(TMenuItem* AItem) {
  UINT command = AItem->Command();
  CloseFrom(0);
  PostMessageW(ZvPopupListWindow(), WM_COMMAND, command, 0);
}

TZvPopupWindow::TZvPopupWindow(TPopupMenu* AMenu, TMenuItem* AItems, size_t ALevel, int X, int Y)
    : fMenu(AMenu), fItems(AItems), fLevel(ALevel) {
  if (!IsClassRegistered(u"#32768")) RegisterClassW(u"#32768", &TZvPopupWindow::WndProc);
  Layout(X, Y);
  fHandle = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, u"#32768", u"", WS_POPUP, fBounds.Left,
                            fBounds.Top, fBounds.Width(), fBounds.Height(), 0);
  SetWindowLongPtrW(fHandle, GWL_USERDATA, reinterpret_cast<intptr_t>(this));
  ShowWindow(fHandle, SW_SHOWNA);
}

TZvPopupWindow::~TZvPopupWindow() {
  if (fHandle && IsWindow(fHandle)) {
    SetWindowLongPtrW(fHandle, GWL_USERDATA, 0);
    DestroyWindow(fHandle);
  }
}

void TZvPopupWindow::Layout(int X, int Y) {
  int n = fItems->Count();
  fRects.assign(static_cast<size_t>(n), TRect{});
  // Columns: an item with Break starts one.
  std::vector<std::vector<int>> columns(1);
  for (int i = 0; i < n; ++i) {
    TMenuItem* it = fItems->Items(i);
    if (!it->Shown()) continue;
    if (it->Break() != mbNone && !columns.back().empty()) columns.emplace_back();
    columns.back().push_back(i);
  }
  int left = 0, height = 0;
  for (auto& col : columns) {
    int w = 80, top = 0;
    for (int i : col) {
      TMenuItem* it = fItems->Items(i);
      if (it->IsLine()) continue;
      int tw = ZvTextMetrics().TextWidth(MenuFont(), StripHotkey(it->Caption()));
      UnicodeString sc = ShortCutToText(it->ShortCut());
      int sw = sc.empty() ? 0 : 24 + ZvTextMetrics().TextWidth(MenuFont(), sc);
      w = std::max(w, fMenu->PopupItemWidth(it, 24 + tw + sw + 24));
    }
    for (int i : col) {
      int h = fItems->Items(i)->IsLine() ? kMenuLineHeight : kMenuItemHeight;
      fRects[static_cast<size_t>(i)] = Rect(left, top, left + w, top + h);
      top += h;
    }
    left += w;
    height = std::max(height, top);
  }
  int w = std::max(left, 1), h = std::max(height, 1);
  TRect wa = Screen()->MonitorFromPoint(TPoint{X, Y})->WorkareaRect;
  if (X + w > wa.Right) X = wa.Right - w;
  if (X < wa.Left) X = wa.Left;
  if (Y + h > wa.Bottom) Y = wa.Bottom - h;
  if (Y < wa.Top) Y = wa.Top;
  fBounds = Rect(X, Y, X + w, Y + h);
  if (fLevel == 0) fMenu->PlacePopup(this, nullptr, fBounds);
}

void TZvPopupWindow::SetBoundsRect(const TRect& ABounds) {
  fBounds = ABounds;
  if (fHandle)
    SetWindowPos(fHandle, 0, fBounds.Left, fBounds.Top, fBounds.Width(), fBounds.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

TRect TZvPopupWindow::ItemRect(int I) const {
  if (I < 0 || I >= static_cast<int>(fRects.size())) return TRect{};
  return fRects[static_cast<size_t>(I)];
}

int TZvPopupWindow::ItemAtPos(TPoint P) const {
  for (size_t i = 0; i < fRects.size(); ++i) {
    const TRect& r = fRects[i];
    if (!r.IsEmpty() && P.X >= r.Left && P.X < r.Right && P.Y >= r.Top && P.Y < r.Bottom) return static_cast<int>(i);
  }
  return -1;
}

void TZvPopupWindow::Select(int AIndex) {
  if (AIndex == fSelected) return;
  fSelected = AIndex;
  InvalidateRect(fHandle, nullptr, false);
}

void TZvPopupWindow::Step(int ADelta) {
  int n = fItems->Count();
  if (n == 0) return;
  int i = fSelected;
  for (int tries = 0; tries < n; ++tries) {
    i = i < 0 ? (ADelta > 0 ? 0 : n - 1) : (i + ADelta + n) % n;
    TMenuItem* it = fItems->Items(i);
    if (it->Shown() && !it->IsLine()) {
      Select(i);
      return;
    }
  }
}

void TZvPopupWindow::Activate(int AIndex) {
  if (AIndex < 0 || AIndex >= fItems->Count()) return;
  TMenuItem* it = fItems->Items(AIndex);
  if (!it->Shown() || it->IsLine()) return;
  Select(AIndex);
  TPopupMenu* menu = fMenu;
  if (it->Count() > 0) {
    if (fMenu->fWindows.size() > fLevel + 1) return;  // open already
    // The parent item's click may fill its sub-items.
    if (it->Enabled() && it->OnClick) it->OnClick(it);
    it->InitiateActions();
    if (menu->fAutoHotkeys == maAutomatic) it->RethinkHotkeys();
    if (menu->fAutoLineReduction == maAutomatic) it->RethinkLines();
    if (it->Count() == 0 || !it->Enabled()) return;
    TRect r = ItemRect(AIndex);
    auto* sub = new TZvPopupWindow(menu, it, fLevel + 1, fBounds.Left + r.Right, fBounds.Top + r.Top);
    // No room on the right: the sub-menu opens to the left.
    if (sub->fBounds.Left < fBounds.Left + r.Right) {
      int x = std::max(0, fBounds.Left - sub->fBounds.Width());
      sub->fBounds = Rect(x, sub->fBounds.Top, x + sub->fBounds.Width(), sub->fBounds.Bottom);
      SetWindowPos(sub->fHandle, 0, x, sub->fBounds.Top, sub->fBounds.Width(), sub->fBounds.Height(),
                   SWP_NOZORDER | SWP_NOACTIVATE);
    }
    TRect placed = sub->fBounds;
    menu->PlacePopup(sub, this, placed);
    if (placed != sub->fBounds) sub->SetBoundsRect(placed);
    menu->fWindows.push_back(sub);
    sub->Step(1);
    return;
  }
  if (!it->Enabled()) return;
  menu->Choose(it);
}

LRESULT TZvPopupWindow::WndProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  auto* self = reinterpret_cast<TZvPopupWindow*>(GetWindowLongPtrW(h, GWL_USERDATA));
  if (!self) return DefWindowProcW(h, msg, wp, lp);
  return self->Handle(msg, wp, lp);
}

void TZvPopupWindow::HotKey(uint16_t AKey) {
  std::vector<int> hits;
  for (int i = 0; i < fItems->Count(); ++i)
    if (fItems->Items(i)->Shown() && IsAccel(AKey, fItems->Items(i)->Caption())) hits.push_back(i);
  if (hits.size() == 1) {
    Activate(hits[0]);
  } else if (!hits.empty()) {
    auto next = std::upper_bound(hits.begin(), hits.end(), fSelected);
    Select(next == hits.end() ? hits[0] : *next);
  }
}

LRESULT TZvPopupWindow::Handle(UINT AMsg, WPARAM W, LPARAM L) {
  TPopupMenu* menu = fMenu;
  LRESULT answered = 0;
  const bool keyboard = AMsg == WM_KEYDOWN || AMsg == WM_SYSKEYDOWN || AMsg == WM_CHAR || AMsg == WM_SYSCHAR;
  if (!keyboard && menu->PopupMessage(this, AMsg, W, L, answered)) return answered;
  switch (AMsg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      // Keys go to the deepest level shown.
      TZvPopupWindow* top = menu->fWindows.empty() ? this : menu->fWindows.back();
      if (top != this) return top->Handle(AMsg, W, L);
      if (menu->PopupMessage(this, AMsg, W, L, answered)) return answered;
      uint16_t key = static_cast<uint16_t>(W);
      switch (key) {
        case VK_DOWN:
          Step(1);
          return 0;
        case VK_UP:
          Step(-1);
          return 0;
        case VK_RIGHT:
          if (fSelected >= 0 && fItems->Items(fSelected)->Count() > 0) Activate(fSelected);
          return 0;
        case VK_LEFT:
          if (fLevel > 0) menu->CloseFrom(fLevel);
          return 0;
        case VK_ESCAPE:
          menu->CloseFrom(fLevel);
          return 0;
        case VK_MENU:  // Alt leaves the menu
          menu->CloseFrom(0);
          return 0;
        case VK_RETURN:
          Activate(fSelected);
          return 0;
      }
      HotKey(key);
      return 0;
    }
    case WM_CHAR:
    case WM_SYSCHAR: {
      TZvPopupWindow* top = menu->fWindows.empty() ? this : menu->fWindows.back();
      if (top != this) return top->Handle(AMsg, W, L);
      if (menu->PopupMessage(this, AMsg, W, L, answered)) return answered;
      // A letter beyond ASCII has no key code of its own ("č" comes on a
      // digit's key of a Czech keyboard): its hot key is the character
      // typed. ASCII stays with the key-down, which already chose by it.
      if (W >= 0x80) HotKey(static_cast<uint16_t>(W));
      return 0;
    }
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: {
      // The capture sits on the top level: find the level under the point.
      TPoint p{fBounds.Left + ZvLParamX(L), fBounds.Top + ZvLParamY(L)};
      TZvPopupWindow* over = nullptr;
      for (TZvPopupWindow* w : menu->fWindows) {
        const TRect& b = w->fBounds;
        if (p.X >= b.Left && p.X < b.Right && p.Y >= b.Top && p.Y < b.Bottom) over = w;
      }
      if (!over) {
        if (AMsg == WM_LBUTTONDOWN || AMsg == WM_RBUTTONDOWN) menu->CloseFrom(0);
        return 0;
      }
      int i = over->ItemAtPos(TPoint{p.X - over->fBounds.Left, p.Y - over->fBounds.Top});
      if (AMsg == WM_MOUSEMOVE) {
        if (i < 0 || i == over->fSelected) return 0;
        menu->CloseFrom(over->fLevel + 1);
        over->Select(i);
        if (over->fItems->Items(i)->Count() > 0) over->Activate(i);
      } else if (AMsg == WM_LBUTTONUP || AMsg == WM_RBUTTONUP) {
        if (i >= 0 && over->fItems->Items(i)->Count() == 0) over->Activate(i);
      }
      return 0;
    }
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED:
      if (fLevel == 0 && AMsg == WM_CANCELMODE) menu->CloseFrom(0);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(fHandle, ps);
      if (TZvCanvas* c = ZvPaintTarget()) {
        TPoint o = c->Origin(), base = ZvPaintTargetOrigin();
        c->SetOrigin(fBounds.Left - base.X, fBounds.Top - base.Y);
        Paint(c);
        c->SetOrigin(o.X, o.Y);
      }
      EndPaint(fHandle, ps);
      return 0;
    }
  }
  return DefWindowProcW(fHandle, AMsg, W, L);
}

void TZvPopupWindow::Paint(TZvCanvas* C) {
  TCustomStyleServices* style = StyleServices();
  TRect all = Rect(0, 0, fBounds.Width(), fBounds.Height());
  bool styled = style->Enabled();
  if (styled) {
    style->DrawElement(C, {teMenu, 9, 0}, all);  // the popup background
  } else {
    C->SetBrushColor(ColorToRGB(clMenu));
    C->FillRect(all);
  }
  for (int i = 0; i < fItems->Count(); ++i) {
    TMenuItem* it = fItems->Items(i);
    TRect r = ItemRect(i);
    if (r.IsEmpty()) continue;
    if (it->IsLine()) {
      TRect line = Rect(r.Left + 2, r.Top + 4, r.Right - 2, r.Top + 5);
      if (styled) {
        style->DrawElement(C, {teMenu, 15, 0}, line);
      } else {
        TRect e = Rect(r.Left + 2, r.Top + 3, r.Right - 2, r.Top + 5);
        DrawEdge(C, e, EDGE_ETCHED, BF_TOP);
      }
      continue;
    }
    bool sel = i == fSelected;
    // Part 14 is the popup item: states normal 1, hot 2, disabled 3, disabled hot 4.
    int state = it->Enabled() ? (sel ? 2 : 1) : (sel ? 4 : 3);
    TColor text;
    bool ownParts = false;
    if (styled) {
      style->DrawElement(C, {teMenu, 14, state}, r);
      ownParts = fMenu->PaintPopupItemParts(this, C, it, r, sel);
      if (it->Checked() && !ownParts)
        style->DrawElement(C, {teMenu, 11, it->RadioItem() ? 3 : 1}, Rect(r.Left, r.Top, r.Left + 22, r.Bottom));
      text = it->Enabled() ? style->GetStyleFontColor(sfMenuItemTextNormal)
                           : style->GetStyleFontColor(sfButtonTextDisabled);
    } else {
      if (sel) {
        C->SetBrushColor(ColorToRGB(clHighlight));
        C->FillRect(r);
      }
      ownParts = fMenu->PaintPopupItemParts(this, C, it, r, sel);
      if (it->Checked() && !ownParts)
        DrawFrameControl(C, Rect(r.Left + 4, r.Top + 4, r.Left + 17, r.Top + 17), DFC_MENU, it->RadioItem() ? 2 : 1);
      text = !it->Enabled() ? clGrayText : sel ? clHighlightText : clMenuText;
    }
    // The default item is bold.
    TZvFont font = ZvCanvasFont(MenuFont());
    if (it->Default()) font.Style.Include(fsBold);
    font.Color = text;
    C->SetFont(font);
    C->SetTextColor(ColorToRGB(text));
    TRect tr = Rect(r.Left + 24, r.Top, r.Right - 24, r.Bottom);
    C->DrawText(it->Caption(), tr, DT_SINGLELINE | DT_VCENTER);
    UnicodeString sc = ShortCutToText(it->ShortCut());
    if (!sc.empty()) C->DrawText(sc, tr, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
    if (it->Count() > 0 && !ownParts) {
      TRect arrow = Rect(r.Right - 16, r.Top + 4, r.Right - 4, r.Bottom - 4);
      if (styled)
        style->DrawElement(C, {teMenu, 16, it->Enabled() ? 1 : 2}, arrow);
      else
        DrawFrameControl(C, arrow, DFC_MENU, 0);
    }
  }
}

bool ZvMenuKeyMessage(MSG& AMsg) {
  TPopupMenu* m = gActivePopup;
  if (!m || !m->WindowHandle()) {
    // The context-menu key and Shift+F10 ask the focused control for its
    // context menu at its own position.
    bool down = AMsg.message == WM_KEYDOWN || AMsg.message == WM_SYSKEYDOWN;
    bool key = AMsg.wParam == kVkApps || (AMsg.wParam == kVkF10 && GetKeyState(VK_SHIFT) < 0);
    if (!down || !key) return false;
    TWinControl* c = TWinControl::FindControl(AMsg.hwnd);
    return c && c->Perform(WM_CONTEXTMENU, AMsg.hwnd, MakeLParam(-1, -1)) != 0;
  }
  if (AMsg.message == WM_KEYDOWN || AMsg.message == WM_SYSKEYDOWN)
    SendMessageW(m->WindowHandle(), WM_KEYDOWN, AMsg.wParam, AMsg.lParam);
  else if (AMsg.message == WM_CHAR || AMsg.message == WM_SYSCHAR)
    SendMessageW(m->WindowHandle(), WM_CHAR, AMsg.wParam, AMsg.lParam);
  return true;
}
