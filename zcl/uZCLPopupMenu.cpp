/*
 * Shows a popup menu through a copy of its items, so that the copy can have its own item controls,
 * columns, glyphs and placement while the real items keep the commands. Popup builds an empty
 * root, DoPopup fills it once the application has updated the menu, and a sub-menu is filled when
 * it opens. A click on a copied item posts the source item's command instead of running it on the
 * spot. The copy therefore has to outlive the closing of the menu: a finalizer moves it to the
 * retired fields, and the next Popup or the destructor frees it.
 */
#include "uZCLPopupMenu.h"

#include <algorithm>
#include <set>
#include <utility>

#include "Filer.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "Messages.h"
#include "Themes.h"
#include "TypInfo.h"
#include "VclGraphics.h"
#include "WinApi.h"
#include "iDPIScaling.h"
#include "iImageListACe.h"
#include "uZCLImageList.h"

namespace {
// The set lives inside the function, so it exists at the first call, even when another unit
// registers a style during its static initialization.
std::set<UnicodeString>& PmStyles() {
  static std::set<UnicodeString> styles{TZvCorrectedPopupStyle::kName, u"XP Style"};
  return styles;
}

constexpr WPARAM kPmKeyMenu = 0xF100;  // SC_KEYMENU

// " .." at the end of a caption: cut, and the item is drawn with the
// radio mark.
bool PmRadioDots(const UnicodeString& S) { return S.size() >= 3 && S.compare(S.size() - 3, 3, u" ..") == 0; }

// The popup images while a style other than the system one is active.
TImageList* PmPopupImages() {
  // Without a list, be it for the system style, a missing service or a failed lookup, the caller
  // gets null, and PaintPopupItemParts then leaves the item to the window.
  if (!TStyleManager::IsCustomStyleActive()) return nullptr;
  IRef<IZvImageListACe> lists = ZvImageListACe();
  if (!lists) return nullptr;
  try {
    return lists->GetImageList(u"PopupMenuImages");
  } catch (const Exception&) {
    return nullptr;
  }
}

int PmTextWidth(const UnicodeString& AText, bool ABold) {
  // A bitmap of one pixel is enough, since it just provides a canvas to measure on with the menu
  // font.
  TBitmap scratch(1, 1);
  scratch.Canvas().Font.Assign(&Screen()->MenuFont);
  if (ABold) scratch.Canvas().Font.SetStyle(TFontStyles{fsBold});
  return scratch.Canvas().TextWidth(AText);
}
}  // namespace

void RegisterActionBarStyle(const UnicodeString& AName) { PmStyles().insert(AName); }
bool IsActionBarStyleRegistered(const UnicodeString& AName) { return PmStyles().count(AName) > 0; }

// ---------------------------------------------------------------------------
// TMenuAction, TZCLPopupClient

TMenuAction::TMenuAction(TComponent* AOwner, TMenuItem* AMenuItem) : TCustomAction(AOwner), FMenuItem(AMenuItem) {}

// The source item is passed as the sender, so a handler sees the menu item it was written for and
// not the copy. The result is true even when there is no handler.
bool TMenuAction::Execute() {
  if (FMenuItem && FMenuItem->OnClick) FMenuItem->OnClick(FMenuItem);
  return true;
}

TZCLPopupClient::TZCLPopupClient(TComponent* AOwner, TMenuItem* ASource) : TMenuItem(AOwner), fSource(ASource) {}

// Both ways end in the source item's command, as ExecAction posts the same message. Because it is
// posted, the handler runs after this call has returned. A placeholder has no source, so a click
// on it does nothing.
void TZCLPopupClient::Click() {
  auto* menu = fSource ? dynamic_cast<TZCLCustPopupMenu*>(fSource->GetParentMenu()) : nullptr;
  if (menu && menu->ChosenFrom()) menu->ChosenFrom()->ExecAction(this);
  else if (fSource) PostMessageW(ZvPopupListWindow(), WM_COMMAND, fSource->Command(), 0);
}

// ---------------------------------------------------------------------------
// TZCLCustPopupMenu

namespace {
// The closure that ends a showing: the item controls and the shown copy go
// (the copy waits for the next showing: its chosen command is still to
// come).
class TPmFinalizePopup : public TZCLFinalizePopup {
 public:
  explicit TPmFinalizePopup(std::function<void()> AClose) : fClose(std::move(AClose)) {}
  void Invoke() override {
    // The closure is taken out before it runs, so a second or nested Invoke does nothing and the
    // copy is retired once.
    if (fClose) std::exchange(fClose, nullptr)();
  }

 private:
  std::function<void()> fClose;
};
}  // namespace

TZCLCustPopupMenu::TZCLCustPopupMenu(TComponent* AOwner) : TPopupMenu(AOwner) {
  // Designed or loading menus get no style object, so ItemControl has to cope with a null one.
  if (!ComponentState().Contains(csDesigning) && !ComponentState().Contains(csLoading))
    fStyle = std::make_unique<TZvCorrectedPopupStyle>();
}

TZCLCustPopupMenu::~TZCLCustPopupMenu() {
  // Cleared first, so that closing the menu here calls no application handler on an object that is
  // being destroyed. The finalizer then moves a copy that is still shown into the retired fields,
  // which are freed last.
  OnExitMenu = nullptr;
  CloseMenu();
  if (FFinalizePopup) FFinalizePopup->Invoke();
  FFinalizePopup.reset();
  fClients.reset();
  fRetired.reset();
  fRetiredPopup.reset();
}

std::unique_ptr<TZCLCustActionPopupMenuEx> TZCLCustPopupMenu::NewPopupMenu() {
  return std::make_unique<TZCLAutoBreakPopupMenu>(this);
}

void TZCLCustPopupMenu::SetStyle(std::unique_ptr<TZvCorrectedPopupStyle> AStyle) { fStyle = std::move(AStyle); }

void TZCLCustPopupMenu::DefineProperties(TFiler* Filer) {
  TPopupMenu::DefineProperties(Filer);
  // StyleName is stored by hand and written just when it differs from the default name. Reading
  // goes through SetStyleName, so a form file with an unregistered name raises the same exception
  // as code would.
  Filer->DefineProperty(
      u"StyleName", [this](TReader& AReader) { SetStyleName(AReader.ReadString()); },
      [this](TWriter& AWriter) { AWriter.WriteString(fStyleName); }, fStyleName != TZvCorrectedPopupStyle::kName);
}

void TZCLCustPopupMenu::SetStyleName(const UnicodeString& AValue) {
  // An empty name is ignored and keeps the current one. A valid name is merely recorded; the style
  // object is set separately by SetStyle.
  if (AValue.empty()) return;
  if (!IsActionBarStyleRegistered(AValue))
    throw EActionBarStyle(Format(u"A style named %s has not been registered", {AValue}));
  fStyleName = AValue;
}

void TZCLCustPopupMenu::Popup(int X, int Y) {
  // A showing already in progress owns fClients and FPopupMenu, so a second call must not replace
  // them.
  if (GetMenuActive()) return;
  // The copy of the last showing goes now (its chosen command has run).
  fRetired.reset();
  fRetiredPopup.reset();
  fClients = std::make_unique<TMenuItem>(nullptr);
  FPopupMenu = NewPopupMenu();
  FPopupMenu->OnGetControlClass = OnGetControlClass;
  // Retiring moves the two pointers and frees nothing, so the items and their actions stay valid
  // for the command that is still in the queue.
  FFinalizePopup = std::make_unique<TPmFinalizePopup>([this] {
    fRetiredPopup = std::move(FPopupMenu);
    fRetired = std::move(fClients);
  });
  // The copy's hot keys and lines are the menu's own, worked out once:
  // while it shows the window works none out for the copy.
  fSavedHotkeys = AutoHotkeys();
  fSavedLines = AutoLineReduction();
  SetAutoHotkeys(maManual);
  SetAutoLineReduction(maManual);
  // Tells DoPopup that this call wants a copy built; when DoPopup runs at another time, it leaves
  // the copy alone.
  fLoading = true;
  try {
    PopupItems(fClients.get(), X, Y);
  } catch (...) {
    // After a failure the flag and the automatic settings must go back, or the menu would stay on
    // manual hot keys and lines for good.
    fLoading = false;
    RestoreAutoFlags();
    throw;
  }
  fLoading = false;
  // Covers a menu that never opened or has already closed. If DoClose has run, the finalizer is
  // gone, hence the test, and restoring the same settings twice does no harm. If the menu is still
  // active, this work is left to DoClose.
  if (!GetMenuActive()) {
    RestoreAutoFlags();
    if (FFinalizePopup) FFinalizePopup->Invoke();
    FFinalizePopup.reset();
  }
}

void TZCLCustPopupMenu::RestoreAutoFlags() {
  SetAutoHotkeys(fSavedHotkeys);
  SetAutoLineReduction(fSavedLines);
}

void TZCLCustPopupMenu::DoPopup(TObject* Sender) {
  // The base class comes first, as this is where the application's popup handler can add, hide or
  // rename items; the copy must be made from the result.
  TPopupMenu::DoPopup(Sender);
  if (!fLoading || !fClients) return;
  if (!Items()->ComponentState().Contains(csDesigning)) {
    for (int i = 0; i < Items()->Count(); ++i) Items()->Items(i)->InitiateAction();
    // The saved values are tested because Popup has switched the properties themselves to manual.
    // Hot keys and lines are settled on the source items before the copy takes over their captions
    // and visibility.
    if (fSavedHotkeys == maAutomatic) Items()->RethinkHotkeys();
    if (fSavedLines == maAutomatic) Items()->RethinkLines();
  }
  // The columns are worked out last, since they depend on which copied items are shown.
  FPopupMenu->LoadMenu(fClients.get(), Items());
  FPopupMenu->AlignControls(fClients.get());
}

void TZCLCustPopupMenu::DoClose() {
  // The copy is retired before the handlers run, and OnExitMenu comes last, when the settings are
  // restored and the base class has finished closing.
  if (FFinalizePopup) FFinalizePopup->Invoke();
  FFinalizePopup.reset();
  RestoreAutoFlags();
  TPopupMenu::DoClose();
  if (OnExitMenu) OnExitMenu(this);
}

// ---------------------------------------------------------------------------
// TZCLCustActionPopupMenuEx, TZCLAutoBreakPopupMenu

void TZCLCustActionPopupMenuEx::DoPopup(TZCLPopupClient* AClient) {
  // A placeholder as the first child means that this sub-menu has not been loaded yet. Once it is
  // replaced, opening the sub-menu again in the same showing returns here, so the source's OnClick
  // runs once. The cast holds because LoadMenu and this method put nothing but TZCLPopupClient
  // items under a client.
  if (AClient->Count() == 0 || !static_cast<TZCLPopupClient*>(AClient->Items(0))->Placeholder()) return;
  TMenuItem* source = AClient->Source();
  // The application may fill the sub-menu in the item's OnClick.
  if (source->Enabled() && source->OnClick) source->OnClick(source);
  // The placeholder must go before loading, or it would stay as an extra item at the top. Loading
  // after OnClick picks up the items that the handler has just created.
  AClient->Clear();
  LoadMenu(AClient, source);
  AlignControls(AClient);
}

void TZCLCustActionPopupMenuEx::ExecAction(TZCLPopupClient* AClient) {
  if (AClient->Source()) PostMessageW(ZvPopupListWindow(), WM_COMMAND, AClient->Source()->Command(), 0);
}

bool TZCLCustActionPopupMenuEx::WndProc(TZvPopupWindow*, UINT AMsg, WPARAM W, LPARAM, LRESULT& AResult) {
  // Windows uses the low four bits of a system command itself, so they are masked off before the
  // comparison. Swallowing the command keeps the Alt key from moving on to a window menu while the
  // popup is open.
  if (AMsg == WM_SYSCOMMAND && (W & 0xFFF0) == kPmKeyMenu) {
    AResult = 0;
    return true;
  }
  return false;
}

// Keeps one control per item, so measuring and painting work with the same object and its cached
// image list. The style proposes a class, OnGetControlClass may replace it, and if neither leaves
// one, the plain themed control is used.
TZvThemedMenuItem* TZCLCustActionPopupMenuEx::ItemControl(TMenuItem* AClient) {
  auto it = fControls.find(AClient);
  if (it != fControls.end()) return it->second.get();
  TZvCorrectedPopupStyle* style = FPopupMenu->Style();
  TZvMenuItemClass make = style ? style->GetControlClass(AClient) : TZvMenuItemClass{};
  if (OnGetControlClass) OnGetControlClass(FPopupMenu, AClient, make);
  std::unique_ptr<TZvThemedMenuItem> control = make ? make(AClient) : std::make_unique<TZvThemedMenuItem>(AClient);
  return (fControls[AClient] = std::move(control)).get();
}

// Copies one level. An item with children gets a placeholder, a plain item without an action gets
// a TMenuAction made from its properties, and a separator or an item with its own action needs no
// new one.
void TZCLCustActionPopupMenuEx::LoadMenu(TMenuItem* AClients, TMenuItem* AMenu) {
  for (int i = 0; i < AMenu->Count(); ++i) {
    TMenuItem* item = AMenu->Items(i);
    auto* client = new TZCLPopupClient(AClients, item);
    client->SetCaption(item->Caption());
    TCustomAction* action = dynamic_cast<TCustomAction*>(item->Action());
    if (item->Count() > 0 && item->Visible()) {
      // Loaded when it opens: the window runs the client's OnClick first.
      client->Add(new TZCLPopupClient(client, nullptr));
      TZCLCustPopupMenu* menu = FPopupMenu;
      client->OnClick = [menu, client](TObject*) {
        if (menu->PopupMenu()) menu->PopupMenu()->DoPopup(client);
      };
    } else if (!item->IsLine() && !action) {
      auto* made = new TMenuAction(client, item);
      made->SetTag(item->Tag());
      made->SetHelpContext(item->HelpContext());
      made->SetAutoCheck(item->AutoCheck());
      made->SetImageIndex(item->ImageIndex());
      made->SetVisible(item->Visible());
      made->SetChecked(item->Checked());
      made->SetHint(item->Hint());
      made->SetShortCut(item->ShortCut());
      made->SetEnabled(item->Enabled());
      // A radio item without a group gets 255, because ItemMarkIndex recognises a radio mark by a
      // group above zero.
      made->SetGroupIndex(item->RadioItem() && item->GroupIndex() == 0 ? 255 : item->GroupIndex());
      // Without this, an action that has no handler would be disabled when it is updated, although
      // the source item is enabled.
      made->SetDisableIfNoHandler(false);
      if (item->OnClick) made->OnExecute = item->OnClick;
      action = made;
      client->SetDefault(item->Default());
    }
    UnicodeString caption = item->Caption();
    if (action) {
      // "Fast .." becomes "Fast" and gets the radio group, unless the action already has a group.
      // When the item has its own action, the caption and group are set on that very action.
      if (PmRadioDots(caption)) {
        caption.resize(caption.size() - 3);
        if (action->GroupIndex() == 0) action->SetGroupIndex(255);
      }
      action->SetCaption(caption);
      client->SetAction(action);
    }
    // These follow SetAction on purpose: linking an action copies its properties to the client,
    // and the item's own values must win afterwards. Enabled needs both the item and the action,
    // while the check mark comes from the action when there is one.
    client->SetCaption(caption);
    client->SetDefault(item->Default());
    client->SetEnabled(item->Enabled() && (!action || action->Enabled()));
    client->SetChecked(action ? action->Checked() : item->Checked());
    client->SetShortCut(item->ShortCut());
    client->SetHelpContext(item->HelpContext());
    client->SetImageIndex(item->ImageIndex());
    client->SetVisible(item->Shown());
    AClients->Add(client);
  }
}

void TZCLAutoBreakPopupMenu::AlignControls(TMenuItem* AClients) {
  // A new column where an item would pass the monitor's full height.
  const int height = Screen()->MonitorFromPoint(FPopupMenu->PopupPoint())->BoundsRect.Height();
  fNextLeft = fNextTop = 0;
  for (int i = 0; i < AClients->Count(); ++i) {
    TMenuItem* c = AClients->Items(i);
    if (!c->Shown()) continue;
    const int h = c->IsLine() ? kMenuLineHeight : kMenuItemHeight;
    // The first item of a column never starts a new one, so an item higher than the monitor causes
    // no empty column. With a height of 1000 and items of 300, three reach 900; the fourth would
    // reach 1200, so it starts the next column and fNextTop becomes 300.
    if (fNextTop > 0 && fNextTop + h > height) {
      c->SetBreak(mbBreak);
      ++fNextLeft;
      fNextTop = h;
    } else {
      c->SetBreak(mbNone);
      fNextTop += h;
    }
  }
}

bool TZCLAutoBreakPopupMenu::WndProc(TZvPopupWindow* AWindow, UINT AMsg, WPARAM W, LPARAM L, LRESULT& AResult) {
  if (TZCLCustActionPopupMenuEx::WndProc(AWindow, AMsg, W, L, AResult)) return true;
  if (AMsg != WM_KEYDOWN) return false;
  const int sel = AWindow->Selected();
  if (sel < 0) return false;
  // On an item with children the arrow keys are left to the window, which opens and closes
  // sub-menus with them.
  if ((W != VK_LEFT && W != VK_RIGHT) || AWindow->Items()->Items(sel)->Count() > 0) return false;
  const TRect r = AWindow->ItemRect(sel);
  if (r.IsEmpty()) return false;
  // Probes one pixel beyond the item's side, level with its top, to find the neighbour in the next
  // column. If the item spans 0 to 200, Right looks at 201. Where no item is found, the key goes
  // back to the window.
  const int at = AWindow->ItemAtPos(TPoint{W == VK_LEFT ? r.Left - 1 : r.Right + 1, r.Top});
  if (at < 0) return false;
  AWindow->Select(at);
  AResult = 0;
  return true;
}

bool TZCLCustPopupMenu::PopupMessage(TZvPopupWindow* AWindow, UINT AMsg, WPARAM W, LPARAM L, LRESULT& AResult) {
  // Between showings there is no popup object, so the message counts as not handled.
  return FPopupMenu && FPopupMenu->WndProc(AWindow, AMsg, W, L, AResult);
}

int TZCLCustPopupMenu::PopupItemWidth(TMenuItem* AItem, int AWidth) {
  return FPopupMenu ? FPopupMenu->ItemControl(AItem)->CalcBounds(AWidth) : AWidth;
}

void TZCLCustPopupMenu::PlacePopup(TZvPopupWindow* AWindow, TZvPopupWindow* AParent, TRect& ABounds) {
  if (FPopupMenu) FPopupMenu->PositionPopup(AWindow, AParent, ABounds);
}

void TZCLAutoBreakPopupMenu::PositionPopup(TZvPopupWindow*, TZvPopupWindow* AParent, TRect& ABounds) {
  const int w = ABounds.Width(), h = ABounds.Height();
  int left = ABounds.Left, top = ABounds.Top;
  if (!AParent) {
    // The top popup opens at the requested point. A sub-menu keeps the given top and gets its left
    // from the parent's selected item; without a selection the given position is just fitted to
    // the monitor.
    left = FPopupMenu->PopupPoint().X;
    top = FPopupMenu->PopupPoint().Y;
  } else if (AParent->Selected() >= 0) {
    const TRect item = AParent->ItemRect(AParent->Selected());
    const TRect parent = AParent->BoundsRect();
    // The sub-menu overlaps its parent by 6 pixels on the right, or by 3 when it has to open on
    // the left. With the parent at 100, an item right edge of 200, a width of 150 and a monitor
    // from 0 to 400, left is 294; 444 passes the edge, so it turns to -47, and the check below
    // moves it to 0.
    left = parent.Left + item.Right - 6;
    const TRect mon = Screen()->MonitorFromPoint(TPoint{left, top})->BoundsRect;
    if (left + w > mon.Right) left = parent.Left - w + 3;
  }
  // The monitor is looked up again because the position may have moved onto another one. The left
  // and top edges are tested last, so a popup larger than the monitor still shows its beginning.
  const TRect mon = Screen()->MonitorFromPoint(TPoint{left, top})->BoundsRect;
  if (left + w > mon.Right) left = mon.Left + mon.Width() - w - 1;
  if (left < mon.Left) left = mon.Left;
  if (top + h > mon.Bottom) top = mon.Top + mon.Height() - h - 1;
  if (top < mon.Top) top = mon.Top;
  ABounds = Rect(left, top, left + w, top + h);
}

// Gives the mark's index in the popup images: 10 or 8 for a radio mark, 6 or 4 for a check mark,
// the higher one when selected. An item without a checked action gives -1. A tag of 255 on the
// item or its action also means radio.
int TZCLCustPopupMenu::ItemMarkIndex(TMenuItem* AClient, bool ASelected) {
  auto* action = dynamic_cast<TCustomAction*>(AClient->Action());
  if (!action || !action->Checked()) return -1;
  const bool radio = action->GroupIndex() > 0 || AClient->Tag() == 255 || action->Tag() == 255;
  return (radio ? 10 : 6) - (ASelected ? 0 : 2);
}

bool TZCLCustPopupMenu::PaintPopupItemParts(TZvPopupWindow*, TZvCanvas* ACanvas, TMenuItem* AItem, const TRect& ARect,
                                            bool ASelected) {
  if (!FPopupMenu) return false;
  TZvThemedMenuItem* control = FPopupMenu->ItemControl(AItem);
  // Without the popup images the window paints the item its own way.
  if (!control->SystemImageList()) return false;
  control->DrawGlyph(ACanvas, ARect, ASelected);
  control->DrawSubMenuGlyph(ACanvas, ARect, ASelected);
  return true;
}

// ---------------------------------------------------------------------------
// TZvCorrectedPopupStyle, TZvThemedMenuItem

TZvMenuItemClass TZvCorrectedPopupStyle::GetControlClass(TMenuItem*) {
  return [](TMenuItem* AClient) { return std::make_unique<TZvThemedMenuItem>(AClient); };
}

TImageList* TZvThemedMenuItem::SystemImageList() {
  // Only a list that was found is kept; a null is looked up again at the next call. The controls
  // belong to one popup object, so a later showing looks the list up afresh.
  if (!FSystemImageList) FSystemImageList = PmPopupImages();
  return FSystemImageList;
}

int TZvThemedMenuItem::CalcBounds(int AWidth) {
  // The default item is drawn bold, while AWidth was measured for normal text, so the difference
  // is added. If the text is 80 wide normally and 88 in bold, a width of 120 becomes 120 + 8 + 25
  // = 153.
  if (fActionClient->Default()) {
    const UnicodeString text = ZvCaptionShown(fActionClient->Caption());
    AWidth += PmTextWidth(text, true) - PmTextWidth(text, false);
  }
  return AWidth + 25;
}

void TZvThemedMenuItem::DrawGlyph(TZvCanvas* ACanvas, const TRect& ARect, bool ASelected) {
  TImageList* images = SystemImageList();
  if (!images) return;
  TMenuItem* AItem = fActionClient;
  TCanvas canvas(ACanvas);
  const int itemH = ARect.Height();
  const TSize image = ImageSize();
  auto* action = dynamic_cast<TCustomAction*>(AItem->Action());
  bool drawn = false;
  if (action && action->ImageIndex() >= 0) {
    // "~list~" or "~list~selected list" in the hint names the glyphs.
    const UnicodeString& hint = action->Hint();
    const size_t first = hint.find(u'~');
    if (first != UnicodeString::npos) {
      const size_t second = hint.find(u'~', first + 1);
      // For "~A~B" the name is A normally and B when selected; "~A" gives A in both states. Text
      // before the first tilde is ignored. An empty name, such as the selected one of "~A~", skips
      // the list and leads to the check or radio mark.
      UnicodeString name = second == UnicodeString::npos ? hint.substr(first + 1)
                           : ASelected                   ? hint.substr(second + 1)
                                                         : hint.substr(first + 1, second - first - 1);
      if (!name.empty()) {
        TImageList* list = nullptr;
        try {
          list = ZvImageListACe()->GetImageList(name);
        } catch (const Exception&) {
        }
        if (list && action->ImageIndex() < list->Count()) {
          // The glyph is centred in a square as wide as the row is high, after a small scaled
          // margin: a 16 pixel image in a row of 22 gets 3 pixels on each side.
          list->Draw(canvas, ARect.Left + CFxDPIScaling::ScaleByFontHeight(2) + (itemH - list->Width()) / 2,
                     ARect.Top + (itemH - list->Height()) / 2, action->ImageIndex(), AItem->Enabled());
          drawn = true;
        }
      }
    }
  }
  // The mark is the fallback, so a checked item with its own glyph shows just the glyph.
  if (!drawn) {
    const int mark = TZCLCustPopupMenu::ItemMarkIndex(AItem, ASelected);
    if (mark >= 0 && mark < images->Count())
      images->Draw(canvas, ARect.Left + CFxDPIScaling::ScaleByFontHeight(2) + (itemH - image.cx) / 2,
                   ARect.Top + (itemH - image.cy) / 2, mark, true);
  }
}

void TZvThemedMenuItem::DrawSubMenuGlyph(TZvCanvas* ACanvas, const TRect& ARect, bool ASelected) {
  TImageList* images = SystemImageList();
  if (!images) return;
  bool subItems = false;
  // The arrow needs at least one visible child. The placeholder counts as one, so the arrow is
  // there before the sub-menu has been loaded.
  for (int i = 0; i < fActionClient->Count(); ++i) subItems = subItems || fActionClient->Items(i)->Visible();
  if (!subItems) return;
  const int arrow = ASelected ? 2 : 0;
  // An image list too short for the index leaves the item without an arrow.
  if (arrow >= images->Count()) return;
  TCanvas canvas(ACanvas);
  images->Draw(canvas, ARect.Right - images->Width() - 2, ARect.Top + (ARect.Height() - images->Height()) / 2, arrow,
               true);
}

void uZCLPopupMenuInitialization() {
  // A form file names the framework menu by its class.
  if (!ZvClassInfo<TPopupMenu>()) {
    TZvClassBuilder<TPopupMenu>(u"TPopupMenu", ZvClassInfo<TMenu>()).Owned();
    RegisterClass(ZvClassInfo<TPopupMenu>());
  }
  // Makes a repeated call harmless. The classes are built from the base down, since each builder
  // needs the class info of its parent.
  if (ZvClassInfo<TZCLPopupMenu>()) return;
  TZvClassBuilder<TZCLCustPopupMenu>(u"TZCLCustPopupMenu", ZvClassInfo<TPopupMenu>());
  TZvClassBuilder<TZCLPopupMenu>(u"TZCLPopupMenu", ZvClassInfo<TZCLCustPopupMenu>()).Owned();
  RegisterClass(ZvClassInfo<TZCLPopupMenu>());
}

void uZCLPopupMenuFinalization() {}
