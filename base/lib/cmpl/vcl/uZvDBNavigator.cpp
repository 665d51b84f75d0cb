/*
 * Drives a bar of buttons over a data set. A mouse click, the space key, the repeat timer or an
 * overflow menu item ends in the button's Click, which goes through ClickHandler to BtnClick;
 * there the data set, a linked grid or the move code does the work. In the other direction the
 * data link reports to DataChanged, EditingChanged and ActiveChanged, which set the buttons'
 * enabled state. AdjustButtons owns the layout and has to run after a change of size, visibility
 * or caption type.
 */
#include "uZvDBNavigator.h"

#include <algorithm>
#include <vector>

#include "DB.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "Themes.h"
#include "TypInfo.h"
#include "iMoveRecords.h"
#include "iZCLFunc.h"
#include "iZCLMessages.h"
#include "iZRLScope.h"
#include "uCustomObjectDataSet.h"
#include "uDataset.h"
#include "uFunc.h"
#include "uParams.h"
#include "uZvDBGrid.h"
#include "uZvPopupMenu.h"

namespace {

constexpr const char16_t* kImageList = u"DBNavigatorImages2020";
// The gap between the move group and the text group.
constexpr int kGroupGap = 35;
// Timer intervals in milliseconds: a held button clicks again after 400 and from then on about
// every 100, so holding it for one second gives the first repeat and about six more.
constexpr int kFirstRepeat = 400, kNextRepeats = 100;

// Both tables are indexed by the enum value, so their order must follow TZvNavigateBtn. They are
// also the defaults that IsCaptionStored and IsHintStored compare with: after a change here, a
// form that stored no text shows the new one.
const char16_t* const kCaptions[kZvNavButtonCount] = {
    u"První", u"Předchozí", u"Další", u"Poslední", u"Nahoru", u"Dolů", u"Hledat", u"Vložit", u"Přidat", u"Vymazat",
    u"User1", u"User2", u"User3", u"User4", u"User5", u"User6", u"User7", u"User8", u"User9"};
const char16_t* const kHints[kZvNavButtonCount] = {
    u"První", u"Předchozí", u"Další", u"Poslední", u"Nahoru", u"Dolů", u"Hledat (Ctrl+F)", u"Vložit (Alt+Ins)",
    u"Přidat (Ctrl+Alt+Ins)", u"Vymazat (Alt+Del)",
    u"User1", u"User2", u"User3", u"User4", u"User5", u"User6", u"User7", u"User8", u"User9"};

// The order buttons are made and the move group is laid out in.
constexpr TZvNavigateBtn kCreationOrder[kZvNavButtonCount] = {
    zvnbPrior, zvnbNext, zvnbFirst, zvnbLast, zvnbUp, zvnbDown, zvnbFind, zvnbInsert, zvnbAppend, zvnbDelete,
    zvnbUser1, zvnbUser2, zvnbUser3, zvnbUser4, zvnbUser5, zvnbUser6, zvnbUser7, zvnbUser8, zvnbUser9};
// The first seven entries of kCreationOrder, zvnbPrior to zvnbFind. They must be the same buttons
// that ZvIsNavMoveButton accepts, because the layout splits the order at this index while caption
// types go by that test.
constexpr int kMoveGroupSize = 7;

// Serves twice: as the visible set of a new navigator and as the buttons ActiveChanged disables
// without an active data set. The user buttons are left out of both.
constexpr TZvButtonSet kStandardButtons{zvnbFirst, zvnbPrior, zvnbNext,   zvnbLast,   zvnbUp,
                                        zvnbDown,  zvnbFind,  zvnbInsert, zvnbAppend, zvnbDelete};

// The canvas branch of GetOptimalWidth measures plain text, where an accelerator mark would add
// width: "&Více" is measured as "Více".
UnicodeString WithoutAmpersands(const UnicodeString& AText) {
  UnicodeString r;
  for (char16_t c : AText)
    if (c != u'&') r += c;
  return r;
}

}  // namespace

// The index follows the image list's order, not the enum's: zvnbFirst has the value 0 but the
// image 2. Callers test for >= 0 before using the result.
int ZvNavButtonImageIndex(TZvNavigateBtn AButton) {
  switch (AButton) {
    case zvnbPrior: return 0;
    case zvnbNext: return 1;
    case zvnbFirst: return 2;
    case zvnbLast: return 3;
    case zvnbFind: return 4;
    case zvnbUp: return 5;
    case zvnbDown: return 6;
    default: return -1;
  }
}

// ---------------------------------------------------------------------------
// TZvNavButton

TZvNavButton::TZvNavButton(TComponent* AOwner) : TZvSpeedButton(AOwner) {}

// The timer's handler captures this button, so the timer goes before the rest of the button is
// torn down.
TZvNavButton::~TZvNavButton() { FRepeatTimer.reset(); }

// The navigator of one of its own buttons (not of the overflow button).
TZvCustomDBNavigator* TZvNavButton::Navigator() const {
  // The overflow button also carries the Index zvnbUser9, but GetButton(zvnbUser9) returns a
  // different object, so the comparison fails and the result is null.
  auto* nav = dynamic_cast<TZvCustomDBNavigator*>(Parent());
  return nav && nav->GetButton(Index) == this ? nav : nullptr;
}

// With a system style the width is the theme's text extent plus four left insets. Otherwise it is
// the text plus two letters W for the margins: a text of 40 and a W of 10 give 60.
int TZvNavButton::GetOptimalWidth() {
  TZvCanvas scratch(1, 1);
  TCustomStyleServices* style = StyleServices();
  int width;
  if (style->Enabled() && style->IsSystemStyle()) {
    scratch.SetFont(ZvCanvasFont(Font()));
    TThemedElementDetails details = style->GetElementDetails(tbPushButtonNormal);
    TRect extent;
    HRESULT hr = CFxTheme::GetThemeTextExtent(&scratch, details, Caption(), tfSingleLine, nullptr, extent);
    ZRL_ASSERT_MSG(hr == S_OK, u"uZvDBNavigator: the theme measures no text");
    width = extent.Right - extent.Left;
    TRect content;
    // Asked about an empty rectangle, the theme returns its left inset in content.Left; an inset
    // of 3 adds 12. If the call fails, the bare text extent is used.
    if (style->GetElementContentRect(&scratch, details, Rect(0, 0, 0, 0), content)) width += 4 * content.Left;
  } else {
    TCanvas canvas(&scratch);
    canvas.Font = Font();
    width = canvas.TextWidth(WithoutAmpersands(Caption())) + 2 * canvas.TextWidth(u"W");
  }
  if (MarkDropDown() && DropDownMenu()) width += kDropDownMarkWidth;
  return width;
}

// The old state is compared before the base changes it, so OnEnabledChange fires on a real change
// and not on every evaluation of the buttons. The overflow menu's items listen to it.
void TZvNavButton::SetEnabled(bool AValue) {
  bool changed = AValue != Enabled();
  TZvSpeedButton::SetEnabled(AValue);
  if (changed && OnEnabledChange) OnEnabledChange(this);
}

// The press also moves the navigator's focus to this button. With nsAllowTimer it starts the
// repeat timer, which is created at the first press and kept for later ones.
void TZvNavButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TZvSpeedButton::MouseDown(Button, Shift, X, Y);
  if (TZvCustomDBNavigator* nav = Navigator()) nav->BtnMouseDown(this);
  if (NavStyle.Contains(nsAllowTimer)) {
    if (!FRepeatTimer) {
      FRepeatTimer = std::make_unique<TTimer>(nullptr);
      FRepeatTimer->OnTimer = [this](TObject* S) { TimerExpired(S); };
    }
    // Off, interval, on: the wait starts again at 400 even though TimerExpired left the interval
    // at 100 during the last hold.
    FRepeatTimer->SetEnabled(false);
    FRepeatTimer->SetInterval(kFirstRepeat);
    FRepeatTimer->SetEnabled(true);
  }
}

void TZvNavButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TZvSpeedButton::MouseUp(Button, Shift, X, Y);
  if (FRepeatTimer) FRepeatTimer->SetEnabled(false);
}

void TZvNavButton::TimerExpired(TObject*) {
  FRepeatTimer->SetInterval(kNextRepeats);
  // A tick clicks only while the button is down and holds the mouse; otherwise it passes without a
  // click and the timer keeps running until MouseUp.
  if (FState == bsDown && MouseCapture()) {
    try {
      Click();
    } catch (...) {
      // A click that throws, such as a failing move in the data set, would otherwise throw again
      // at every tick.
      FRepeatTimer->SetEnabled(false);
      throw;
    }
  }
}

void TZvNavButton::Paint() {
  TZvSpeedButton::Paint();
  TZvCustomDBNavigator* nav = Navigator();
  TZvCanvas* c = Canvas();
  if (!nav || !c || !nav->Focused() || nav->FocusedButton() != Index) return;
  // With styles on, the rectangle is thus left to disabled buttons and to those without a caption,
  // such as glyph buttons.
  if (Enabled() && !Caption().empty() && StyleServices()->Enabled()) return;
  TRect r = ClientRect();
  r = Rect(r.Left + 3, r.Top + 3, r.Right - 3, r.Bottom - 3);
  if (FState == bsDown) r = Rect(r.Left + 1, r.Top + 1, r.Right + 1, r.Bottom + 1);
  ZvDrawFocusRect(c, r);
}

// ---------------------------------------------------------------------------
// TZvNavDataLink

TZvNavDataLink::TZvNavDataLink(TZvCustomDBNavigator* ANav) : FNavigator(ANav) {
  // The three handlers turn the link's events into the navigator's evaluation methods. They test
  // FNavigator because the destructor clears it.
  OnDataSetChanged = [this](TObject*) {
    if (FNavigator) FNavigator->DataChanged();
  };
  OnEditingChanged = [this](TObject*) {
    if (FNavigator) FNavigator->EditingChanged();
  };
  OnActiveChanged = [this](TObject*) {
    if (FNavigator) FNavigator->ActiveChanged();
  };
}

TZvNavDataLink::~TZvNavDataLink() { FNavigator = nullptr; }

// ---------------------------------------------------------------------------
// TZvNavMenuItem

TZvNavMenuItem::~TZvNavMenuItem() { UnbindNavButton(); }

// The item asks to be told when the button is freed, and the button passes on its changes of
// state. OnEnabledChange holds a single handler, so a button can serve one item at a time. A null
// button just ends the old binding.
void TZvNavMenuItem::BindNavButton(TZvNavButton* AButton) {
  UnbindNavButton();
  fNavButton = AButton;
  if (!AButton) return;
  AButton->FreeNotification(this);
  AButton->OnEnabledChange = [this](TObject*) {
    if (fNavButton) SetEnabled(fNavButton->Enabled());
  };
  SetEnabled(AButton->Enabled());
}

// The button's handler captures this item, so it has to be taken off before the item dies; the
// destructor relies on this. A second call finds no button and does nothing.
void TZvNavMenuItem::UnbindNavButton() {
  if (!fNavButton) return;
  fNavButton->OnEnabledChange = nullptr;
  fNavButton->RemoveFreeNotification(this);
  fNavButton = nullptr;
}

void TZvNavMenuItem::Notification(TComponent* AComponent, TOperation Operation) {
  TMenuItem::Notification(AComponent, Operation);
  // The button is being destroyed, so just the pointer is dropped; a later UnbindNavButton then
  // touches nothing.
  if (Operation == opRemove && AComponent == fNavButton) fNavButton = nullptr;
}

// ---------------------------------------------------------------------------
// TZvCustomDBNavigator

UnicodeString TZvCustomDBNavigator::DefaultCaption(TZvNavigateBtn AButton) { return kCaptions[AButton]; }
UnicodeString TZvCustomDBNavigator::DefaultHint(TZvNavigateBtn AButton) { return kHints[AButton]; }
UnicodeString TZvCustomDBNavigator::DefaultConfirmText() { return u"Vymazat řádek?"; }

TZvCustomDBNavigator::TZvCustomDBNavigator(TComponent* AOwner) : TZCLCustPanel(AOwner) {
  // The bar's children are its own buttons: without csAcceptsControls the form designer drops no
  // others on it, and without csSetCaption the caption does not follow the component's name.
  ControlStyle().Exclude(csAcceptsControls);
  ControlStyle().Exclude(csSetCaption);
  // The link comes early because DataSource() dereferences it without a test. The visible set and
  // the texts must be in place before InitButtons, which reads the set itself and the texts
  // through RefreshTexts.
  FDataLink = std::make_unique<TZvNavDataLink>(this);
  fVisibleButtons = kStandardButtons;
  for (int i = 0; i < kZvNavButtonCount; ++i) {
    fCaptions[i] = kCaptions[i];
    fHints[i] = kHints[i];
  }
  ConfirmText = DefaultConfirmText();
  InitButtons();
  SetBounds(Left(), Top(), 241, 25);
}

TZvCustomDBNavigator::~TZvCustomDBNavigator() {
  // The component is marked as being destroyed first, so a grid freed meanwhile no longer makes
  // Notification evaluate the buttons. Resetting the link then cuts off the data set's events. The
  // overflow button has no owner and is deleted by hand; the other buttons are owned by the
  // navigator.
  Destroying();
  FDataLink.reset();
  delete fDropDownButton;
  fDropDownButton = nullptr;
}

HRESULT TZvCustomDBNavigator::QueryInterface(const TGUID& iid, void** obj) {
  // Handed out directly: a run-time cast from the object's root does not
  // find this face on the panel.
  if (iid == IZvDataLinkControl::IID) {
    // A null obj just asks whether the interface is supported.
    if (obj) *obj = static_cast<IZvDataLinkControl*>(this);
    return S_OK;
  }
  return TZCLCustPanel::QueryInterface(iid, obj);
}

// Creates the buttons in kCreationOrder but stores them by enum value, then adds the overflow menu
// and its button. The bounds are provisional, 25 apart; AdjustButtons sets the real ones once
// there is a window.
void TZvCustomDBNavigator::InitButtons() {
  int x = 0;
  for (TZvNavigateBtn i : kCreationOrder) {
    auto* b = new TZvNavButton(this);
    b->Index = i;
    b->SetFlat(ZvIsNavMoveButton(i));
    b->SetVisible(fVisibleButtons.Contains(i));
    b->SetEnabled(true);
    b->SetBounds(x, 0, MinBtnSize.X, MinBtnSize.Y);
    x += 25;
    b->SetDrawTextFlags(DT_END_ELLIPSIS);
    b->SetDrawHotAsExclusive(true);
    b->OnClick = [this, b](TObject*) { ClickHandler(b); };
    if (!ZvIsNavMoveButton(i)) {
      b->SetDrawAsLinkEnabledColor(ZCLStyleColor(u"acl_LabelLink"));
      b->SetDrawAsLinkDisabledColor(ZCLStyleColor(u"acl_LabelLinkDisabled"));
      b->SetDrawAsLink(true);
    }
    b->SetImageListName(kImageList);
    b->SetParent(this);
    Buttons[i] = b;
  }
  for (TZvNavigateBtn i : kCreationOrder)
    if (int image = ZvNavButtonImageIndex(i); image >= 0) Buttons[i]->SetImageIndex(image);
  fDropDownMenu = new TZvPopupMenu(this);
  // Created without an owner and kept out of Buttons. Navigator() therefore returns null for it,
  // so it takes no part in the bar's focus, and its click opens the menu instead of reaching
  // BtnClick.
  fDropDownButton = new TZvNavButton(nullptr);
  fDropDownButton->Index = zvnbUser9;
  fDropDownButton->SetFlat(false);
  fDropDownButton->SetVisible(false);
  fDropDownButton->SetCaption(u"Více");
  fDropDownButton->SetHint(u"Další volby ...");
  fDropDownButton->SetLayout(blGlyphRight);
  fDropDownButton->SetParentFont(true);
  fDropDownButton->SetMarkDropDown(true);
  fDropDownButton->SetDropDownMenu(fDropDownMenu);
  fDropDownButton->OnClick = [this](TObject*) { fDropDownButton->CheckBtnMenuDropDown(); };
  fDropDownButton->SetParent(this);
  RefreshTexts();
  // Repeating suits moves by one record; on a button such as Delete a long press would act on
  // further records.
  Buttons[zvnbPrior]->NavStyle.Include(nsAllowTimer);
  Buttons[zvnbNext]->NavStyle.Include(nsAllowTimer);
}

// Brings the buttons in line with fHints, fCaptions and the two caption types. In text mode an
// empty bitmap displaces the glyph. In glyph mode a button without an image, as in the text group,
// takes neither branch and keeps what it shows.
void TZvCustomDBNavigator::RefreshTexts() {
  for (TZvNavButton* b : Buttons) {
    if (!b) continue;
    b->SetHint(fHints[b->Index]);
    TZvNavButtonCaptionType type = ZvIsNavMoveButton(b->Index) ? fBtnMoveCaptionType : fBtnCaptionType;
    if (type == zvnbtText) {
      TBitmap empty;
      b->SetGlyph(&empty);
      b->SetCaption(fCaptions[b->Index]);
    } else if (int image = ZvNavButtonImageIndex(b->Index); image >= 0 && b->Glyph()->Empty()) {
      // The list's glyph again (the index is kept, so the button is told
      // through the list's name).
      b->SetImageListName(u"");
      b->SetImageListName(kImageList);
    }
  }
}

void TZvCustomDBNavigator::SetNavCaption(TZvNavigateBtn AButton, const UnicodeString& AValue) {
  if (fCaptions[AButton] == AValue) return;
  fCaptions[AButton] = AValue;
  RefreshTexts();
}

void TZvCustomDBNavigator::SetNavHint(TZvNavigateBtn AButton, const UnicodeString& AValue) {
  if (fHints[AButton] == AValue) return;
  fHints[AButton] = AValue;
  RefreshTexts();
}

// During loading the evaluation is left to Loaded. A source linked earlier may still report its
// end to Notification, which compares it with the current one and leaves the link alone.
void TZvCustomDBNavigator::SetDataSource(TDataSource* AValue) {
  FDataLink->SetDataSource(AValue);
  if (!ComponentState().Contains(csLoading)) ActiveChanged();
  if (AValue) AValue->FreeNotification(this);
}

// Evaluates the buttons again: with an active data set, read-only turns off Up, Down, Insert,
// Append and Delete, while moving through the records and finding stay available.
void TZvCustomDBNavigator::SetReadOnly(bool AValue) {
  if (fReadOnly == AValue) return;
  fReadOnly = AValue;
  ActiveChanged();
}

void TZvCustomDBNavigator::SetVisibleButtons(TZvButtonSet AValue) {
  fVisibleButtons = AValue;
  // Called here as well because AdjustButtons returns early while loading or without a window
  // handle, and the visibility would then not change.
  UpdateVisibility();
  AdjustButtons();
  Invalidate();
}

void TZvCustomDBNavigator::SetBtnCaptionType(TZvNavButtonCaptionType AValue) {
  if (fBtnCaptionType == AValue) return;
  fBtnCaptionType = AValue;
  AdjustButtons();
  Invalidate();
}

void TZvCustomDBNavigator::SetBtnMoveCaptionType(TZvNavButtonCaptionType AValue) {
  if (fBtnMoveCaptionType == AValue) return;
  fBtnMoveCaptionType = AValue;
  AdjustButtons();
  Invalidate();
}

void TZvCustomDBNavigator::SetBtnWidth(int AValue) {
  fBtnWidth = AValue;
  if (Designing()) AdjustButtons();
  Invalidate();
}

void TZvCustomDBNavigator::SetBtnMoveWidth(int AValue) {
  fBtnMoveWidth = AValue;
  AdjustButtons();
  Invalidate();
}

// Replaces the old link, whichever kind it was. Both typed pointers are cleared here and the typed
// setter fills in its own on true, so at most one is set. Clearing a kind that is not linked
// changes nothing: with a multi-line grid linked, SetZvDBGrid(nullptr) compares null with null and
// gets false.
bool TZvCustomDBNavigator::LinkGrid(TZvNavGridKind AKind, IZvNavigatorGrid* AGrid) {
  if (LinkedGrid(AKind) == AGrid) return false;
  if (fGridComponent) fGridComponent->RemoveFreeNotification(this);
  fGrid = AGrid;
  fGridKind = AKind;
  fGridComponent = AGrid ? AGrid->GetNavigatorGridComponent() : nullptr;
  fZvDBGrid = nullptr;
  fZvMultiGrid = nullptr;
  if (fGridComponent) fGridComponent->FreeNotification(this);
  // Find depends on a linked grid.
  if (!ComponentState().Contains(csLoading)) ActiveChanged();
  return true;
}

void TZvCustomDBNavigator::Notification(TComponent* AComponent, TOperation Operation) {
  TZCLCustPanel::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  // Notifications can still arrive after the destructor has reset the link, and DataSource() would
  // then dereference null.
  if (FDataLink && AComponent == DataSource()) SetDataSource(nullptr);
  // The grid is already going away, so its pointers are dropped without another call to it.
  // fGridKind may stay, since LinkedGrid returns null for either kind once fGrid is null.
  if (fGridComponent && AComponent == fGridComponent) {
    fGrid = nullptr;
    fGridComponent = nullptr;
    fZvDBGrid = nullptr;
    fZvMultiGrid = nullptr;
    if (!ComponentState().Contains(csDestroying)) ActiveChanged();
  }
}

void TZvCustomDBNavigator::SetEnabled(bool AValue) {
  bool changed = AValue != Enabled();
  TZCLCustPanel::SetEnabled(AValue);
  // The navigator's own Enabled is one of the conditions for its standard buttons, so a change
  // means a new evaluation.
  if (changed) ActiveChanged();
}

void TZvCustomDBNavigator::Resize() {
  TZCLCustPanel::Resize();
  AdjustButtons();
}

void TZvCustomDBNavigator::CreateWnd() {
  TZCLCustPanel::CreateWnd();
  AdjustButtons();
}

// Catches up on what was held back while csLoading was set: the layout, and the evaluation that
// SetDataSource and LinkGrid skip.
void TZvCustomDBNavigator::Loaded() {
  TZCLCustPanel::Loaded();
  UpdateVisibility();
  AdjustButtons();
  ActiveChanged();
  for (TZvNavButton* b : Buttons) b->SetFont(Font());
  if (fDropDownButton) fDropDownButton->SetFont(Font());
}

// ---------------------------------------------------------------------------
// Layout

void TZvCustomDBNavigator::UpdateVisibility() {
  for (TZvNavButton* b : Buttons) b->SetVisible(fVisibleButtons.Contains(b->Index));
}

// Without size and just past the right edge, the button covers nothing on the bar.
void TZvCustomDBNavigator::PlaceHidden(TZvNavButton* AButton) { AButton->SetBounds(Width() + 1, 0, 0, 0); }

// 1. The move group at BtnMoveWidth each, then a gap; 2. visibility from
// VisibleButtons, the overflow button hidden; 3. the text group at its
// optimal widths; 4. a narrow navigator aligned left grows, any other runs
// the overflow step; 5. the texts again.
void TZvCustomDBNavigator::AdjustButtons() {
  // fAdjusting stops recursion: SetWidth below causes a resize, which leads back here through
  // WndProc and Resize. The scope exit lowers the flag after an exception too, as a flag left set
  // would block every later layout.
  if (fAdjusting || ComponentState().Contains(csLoading) || !HandleAllocated() || !Buttons[zvnbUser9] ||
      !fDropDownButton)
    return;
  fAdjusting = true;
  TZvScopeExit atEnd([&] { fAdjusting = false; });
  const int h = Height();
  int x = 0;
  for (int k = 0; k < kMoveGroupSize; ++k) {
    TZvNavButton* b = Buttons[kCreationOrder[k]];
    if (fVisibleButtons.Contains(b->Index)) {
      b->SetBounds(x, 0, fBtnMoveWidth, h);
      x += fBtnMoveWidth;
    } else {
      PlaceHidden(b);
    }
  }
  // The gap is added even when no move button is visible. With all seven at the default width of
  // 24 the text group starts at 7 * 24 + 35 = 203.
  x += kGroupGap;
  const int textStart = x;
  // An earlier overflow step may have hidden text buttons. Undoing that first makes each layout
  // start from the full visible set, so the buttons return when the bar gets wider.
  fDropDownButton->SetVisible(false);
  UpdateVisibility();
  for (int k = kMoveGroupSize; k < kZvNavButtonCount; ++k) {
    TZvNavButton* b = Buttons[kCreationOrder[k]];
    if (fVisibleButtons.Contains(b->Index)) {
      int w = b->GetOptimalWidth();
      b->SetBounds(x, 0, w, h);
      x += w;
    } else {
      PlaceHidden(b);
    }
  }
  fLaidOutWidth = x;
  // x is now the width that everything needs: a start of 203 and text buttons of 60 and 70 give
  // 333. A bar of 300 then grows to 333 when aligned left and otherwise overflows. In the designer
  // neither happens.
  if (!Designing() && Width() < x) {
    if (Align() == alLeft)
      SetWidth(x);
    else
      OverflowStep(textStart);
  }
  RefreshTexts();
}

// Keeps buttons while each fits together with the overflow button. The first that does not gives
// up its place to "Více", and the visible ones after it follow into the menu, even narrower ones,
// which keeps their order. With a width of 400, AStart 203, moreWidth 50 and buttons of 60, 70 and
// 80, the sums 313 and 383 fit, but 333 + 80 + 50 = 463 does not, so "Více" stands at 333.
void TZvCustomDBNavigator::OverflowStep(int AStart) {
  // The menu is rebuilt on each run; items left from the previous layout would otherwise appear
  // twice.
  fDropDownMenu->Items()->Clear();
  const int h = Height();
  fDropDownButton->SetBounds(fDropDownButton->Left(), 0, fDropDownButton->GetOptimalWidth(), h);
  const int moreWidth = fDropDownButton->Width();
  int x = AStart;
  bool overflowing = false;
  for (int k = kMoveGroupSize; k < kZvNavButtonCount; ++k) {
    TZvNavButton* b = Buttons[kCreationOrder[k]];
    if (!fVisibleButtons.Contains(b->Index)) continue;
    if (!overflowing && x + b->Width() + moreWidth <= Width()) {
      x += b->Width();
      continue;
    }
    if (!overflowing) {
      overflowing = true;
      fDropDownButton->SetMarkDropDown(true);
      fDropDownButton->SetBounds(x, 0, moreWidth, h);
      fDropDownButton->SetVisible(true);
    }
    AddToMenu(b);
    b->SetVisible(false);
  }
}

// The caption is copied as it is now, while BindNavButton keeps the enabled state in step from
// here on. Clicking the item clicks the hidden button, so CanClick and BtnClick apply as they do
// on the bar.
void TZvCustomDBNavigator::AddToMenu(TZvNavButton* AButton) {
  auto* item = new TZvNavMenuItem(fDropDownMenu);
  item->SetCaption(AButton->Caption());
  item->SetTag(AButton->Index);
  item->SetEnabled(AButton->Enabled());
  item->OnClick = [AButton](TObject*) { AButton->Click(); };
  fDropDownMenu->Items()->Add(item);
  item->BindNavButton(AButton);
}

// ---------------------------------------------------------------------------
// Clicks and actions

bool TZvCustomDBNavigator::CanClick() {
  // The walk begins at the parent, so the navigator's own state does not count here; without a
  // parent the answer is true.
  for (TWinControl* w = Parent(); w; w = w->Parent())
    if (!w->Enabled() || !w->Visible() || !w->Showing()) return false;
  return true;
}

void TZvCustomDBNavigator::ClickHandler(TZvNavButton* AButton) {
  if (CanClick()) BtnClick(AButton->Index);
}

// The order is OnBeforeClick, BeforeAction, the built-in action, OnClick. Without an active source
// the middle two are skipped and OnClick still comes, so a user button works without a data set. A
// refusal in BeforeAction or a cancelled delete question returns at once, and OnClick does not
// follow. In the designer these events stay silent.
void TZvCustomDBNavigator::BtnClick(TZvNavigateBtn AIndex) {
  const bool designing = Designing();
  if (!designing && OnBeforeClick) OnBeforeClick(this, AIndex);
  TDataSource* source = DataSource();
  if (source && source->State() != dsInactive) {
    if (!designing && BeforeAction) {
      bool allow = true;
      BeforeAction(this, AIndex, allow);
      if (!allow) return;
    }
    TDataSet* ds = source->DataSet();
    switch (AIndex) {
      case zvnbFirst: ds->First(); break;
      case zvnbPrior: ds->Prior(); break;
      case zvnbNext: ds->Next(); break;
      case zvnbLast: ds->Last(); break;
      case zvnbUp: MoveRecords(false); break;
      case zvnbDown: MoveRecords(true); break;
      case zvnbFind:
        if (fGrid) fGrid->FindValueInGrid();
        break;
      case zvnbInsert: ds->Insert(); break;
      case zvnbAppend: CFxDataset::Append(ds); break;
      case zvnbDelete:
        // ConfirmDelete and ConfirmText apply only without a linked grid.
        if (fGrid) {
          fGrid->DoDelete();
        } else {
          if (ConfirmDelete &&
              ZvMessageBox(u"Potvrzení", ConfirmText, mdConfirm, mdbOkCancel, 0, 0, dynamic_cast<TForm*>(GetParentForm(this))) == mrCancel)
            return;
          ds->Delete();
        }
        break;
      default: break;
    }
  }
  if (!designing && OnClick) OnClick(this, AIndex);
}

// An assigned handler replaces the built-in move entirely. DataSource() is used untested below
// because BtnClick, the caller, has already checked for an active source.
void TZvCustomDBNavigator::MoveRecords(bool ADown) {
  if (const TZvNotifyEvent& handler = ADown ? OnMoveDown : OnMoveUp) {
    handler(this);
    return;
  }
  TDataSet* ds = DataSource()->DataSet();
  // The seeks and moves pass over several records, and bound controls would follow each of them.
  // The scope exit enables the controls again even if a move throws.
  ds->DisableControls();
  TZvScopeExit atEnd([&] { ds->EnableControls(); });
  if (IZvMoveRecord* mover = SupportsPtr<IZvMoveRecord>(ds)) {
    IZvNavigatorGrid* multi = LinkedGrid(TZvNavGridKind::MultiGrid);
    // Marked rows move together only in a linked multi-line grid and outside an edit or insert;
    // otherwise the current record moves alone.
    if (!multi || multi->GetMarkedCount() == 0 || ds->State() == dsEdit || ds->State() == dsInsert) {
      ADown ? mover->MoveDown() : mover->MoveUp();
    } else {
      MoveMarkedRows(ds, ADown);
    }
  }
}

// The marked rows move one place each, the farthest in the direction first;
// none moves when the farthest already stands at the end. Marked rows the
// data set cannot find again are left out: a failed seek leaves the
// position anywhere, and moving there would move another record.
void TZvCustomDBNavigator::MoveMarkedRows(TDataSet* ADataSet, bool ADown) {
  // MoveRecords has already found this grid and IZvMoveRecord, so neither pointer is tested here.
  IZvNavigatorGrid* grid = LinkedGrid(TZvNavGridKind::MultiGrid);
  auto* data = dynamic_cast<TZvDataDataSet*>(ADataSet);
  IZvMoveRecord* mover = SupportsPtr<IZvMoveRecord>(ADataSet);
  // Without SeekID the marked rows cannot be found by identifier, so the current record moves
  // alone.
  if (!data) {
    ADown ? mover->MoveDown() : mover->MoveUp();
    return;
  }
  auto* objects = dynamic_cast<TZvCustomObjectDataSet*>(ADataSet);
  TBookmark current = ADataSet->GetBookmark();
  TStringList ids;
  grid->FillStringsFromSelectedRows(&ids);
  std::vector<NavPosRec> rows;
  for (int i = 0; i < ids.Count(); ++i) {
    const UnicodeString id = ids.Strings(i);
    if (!data->SeekID(id)) continue;
    // Positions are gathered before the first move changes them. Without a row object the position
    // stays 0, and the stable sort keeps such rows in the grid's order.
    int pos = 0;
    if (objects)
      if (IRef<IZvDataRow> row = Supports<IZvDataRow>(objects->GetCurrentObject())) pos = row->GetPosition();
    rows.push_back(NavPosRec::Create(id, pos));
  }
  // Rows at 3 and 4 moving down are sorted as 4, 3: the first goes to 5, then the other to 4. In
  // the order 3, 4 they would swap places and then swap back.
  std::stable_sort(rows.begin(), rows.end(), [ADown](const NavPosRec& A, const NavPosRec& B) {
    return ADown ? A.fPos > B.fPos : A.fPos < B.fPos;
  });
  // Positions count from 1. With 10 records and marks at 9 and 10, moving down finds 10 in front,
  // so the row at 9 stays as well.
  if (rows.empty() || rows.front().fPos == (ADown ? ADataSet->RecordCount() : 1)) return;
  for (const NavPosRec& r : rows) {
    if (!data->SeekID(r.fOID)) continue;
    ADown ? mover->MoveDown() : mover->MoveUp();
  }
  // The seeks have moved the cursor, so it returns to the record that was current. The rows are
  // then marked again by identifier, which stays valid after their change of place.
  ADataSet->GotoBookmark(current);
  TZvParameters marks;
  for (const NavPosRec& r : rows) marks.NewFromDataType(dtString, u"")->SetAsString(r.fOID);
  grid->SelectRows(&marks);
}

// ---------------------------------------------------------------------------
// Enabling

void TZvCustomDBNavigator::DataChanged() {
  TDataSet* ds = FDataLink->DataSet();
  const bool active = FDataLink->Active() && ds;
  // active is tested before ds is used, so a missing data set is never dereferenced.
  const bool backward = Enabled() && active && !ds->Bof();
  const bool forward = Enabled() && active && !ds->Eof();
  Buttons[zvnbFirst]->SetEnabled(backward);
  Buttons[zvnbPrior]->SetEnabled(backward);
  Buttons[zvnbNext]->SetEnabled(forward);
  Buttons[zvnbLast]->SetEnabled(forward);
  // Moving a record up needs room before it just as stepping back does, so Up shares the condition
  // of Prior, and Down that of Next.
  Buttons[zvnbUp]->SetEnabled(backward && !fReadOnly);
  Buttons[zvnbDown]->SetEnabled(forward && !fReadOnly);
  Buttons[zvnbFind]->SetEnabled(active && !ds->IsEmpty() && fGrid);
  Buttons[zvnbDelete]->SetEnabled(!fReadOnly && Enabled() && active && ds->CanModify() && !ds->IsEmpty());
  Buttons[zvnbInsert]->SetEnabled(!fReadOnly);
  Buttons[zvnbAppend]->SetEnabled(!fReadOnly);
  if (OnChangeEnabled) OnChangeEnabled(this);
}

void TZvCustomDBNavigator::EditingChanged() {
  TDataSet* ds = FDataLink->DataSet();
  // Unlike Delete, inserting does not ask for a non-empty data set: an empty one can still take
  // its first row.
  const bool can = !fReadOnly && Enabled() && FDataLink->Active() && ds && ds->CanModify();
  Buttons[zvnbInsert]->SetEnabled(can);
  Buttons[zvnbAppend]->SetEnabled(can);
  if (OnChangeEnabled) OnChangeEnabled(this);
}

// The full evaluation. Without an active data set the standard buttons go off, while user buttons
// keep their state. The flags come last and can only switch a button on; clearing one does not
// disable its button. On the active path OnChangeEnabled fires three times, so its handler should
// expect repeated calls.
void TZvCustomDBNavigator::ActiveChanged() {
  if (Enabled() && FDataLink->Active()) {
    DataChanged();
    EditingChanged();
  } else {
    for (TZvNavigateBtn b : kCreationOrder)
      if (kStandardButtons.Contains(b)) Buttons[b]->SetEnabled(false);
  }
  for (int u = 1; u <= 9; ++u)
    if (fAllwaysEnabledUser[u - 1]) Buttons[zvnbUser1 + u - 1]->SetEnabled(true);
  fDropDownButton->SetEnabled(true);
  if (OnChangeEnabled) OnChangeEnabled(this);
}

// ---------------------------------------------------------------------------
// Keyboard, focus, messages

void TZvCustomDBNavigator::RepaintButton(TZvNavigateBtn AButton) { Buttons[AButton]->Invalidate(); }

// The arrows step through the enum values and pass over invisible buttons, including those in the
// overflow menu: with Next hidden, Right goes from Prior (1) to Last (3). If none is left in that
// direction, the focus stays.
void TZvCustomDBNavigator::KeyDown(uint16_t& Key, TShiftState Shift) {
  const TZvNavigateBtn old = fFocusedButton;
  switch (Key) {
    case VK_RIGHT:
      for (int i = fFocusedButton + 1; i <= zvnbUser9; ++i)
        if (Buttons[i]->Visible()) {
          fFocusedButton = static_cast<TZvNavigateBtn>(i);
          break;
        }
      break;
    case VK_LEFT:
      for (int i = fFocusedButton - 1; i >= zvnbFirst; --i)
        if (Buttons[i]->Visible()) {
          fFocusedButton = static_cast<TZvNavigateBtn>(i);
          break;
        }
      break;
    case VK_SPACE:
      if (Buttons[fFocusedButton]->Enabled()) Buttons[fFocusedButton]->Click();
      return;
    default: TZCLCustPanel::KeyDown(Key, Shift); return;
  }
  if (old != fFocusedButton) {
    RepaintButton(old);
    RepaintButton(fFocusedButton);
  }
}

// The index is set before SetFocus, so that DoEnter repaints the pressed button. When the bar
// already has the focus no such event comes, and the old and the new button are repainted here.
void TZvCustomDBNavigator::BtnMouseDown(TZvNavButton* AButton) {
  const TZvNavigateBtn old = fFocusedButton;
  fFocusedButton = AButton->Index;
  if (TabStop() && !Focused() && CanFocus()) {
    SetFocus();
  } else if (Focused()) {
    RepaintButton(old);
    RepaintButton(fFocusedButton);
  }
}

void TZvCustomDBNavigator::DoEnter() {
  TZCLCustPanel::DoEnter();
  RepaintButton(fFocusedButton);
}

void TZvCustomDBNavigator::DoExit() {
  TZCLCustPanel::DoExit();
  RepaintButton(fFocusedButton);
}

void TZvCustomDBNavigator::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    // Without this answer a dialog uses the arrow keys to move between controls, and KeyDown would
    // not receive them.
    case WM_GETDLGCODE: Message.Result = DLGC_WANTARROWS; return;
    case WM_ZV_VISUALSTYLECHANGED:
      if (StyleServices()->Enabled()) {
        SetPanelColor(pcDefault);
      } else {
        SetPanelColor(pcCustomStrict);
        SetColor(clBtnFace);
      }
      return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      TZCLCustPanel::WndProc(Message);
      RepaintButton(fFocusedButton);
      return;
    case WM_SIZE:
      TZCLCustPanel::WndProc(Message);
      AdjustButtons();
      return;
  }
  TZCLCustPanel::WndProc(Message);
}

// ---------------------------------------------------------------------------
// Class information

namespace {

const TZvEnumInfo& CaptionTypeInfo() {
  static const TZvEnumInfo info{u"TZvNavButtonCaptionType", {u"zvnbtText", u"zvnbtGlypth"}};
  return info;
}

// Each name stands at the position of its enum value, so a new button has to be added at the same
// place here, in the enum and in the tables indexed by it.
const TZvEnumInfo& NavigateBtnInfo() {
  static const TZvEnumInfo info{u"TZvNavigateBtn",
                                {u"zvnbFirst", u"zvnbPrior", u"zvnbNext", u"zvnbLast", u"zvnbUp", u"zvnbDown",
                                 u"zvnbFind", u"zvnbInsert", u"zvnbAppend", u"zvnbDelete", u"zvnbUser1", u"zvnbUser2",
                                 u"zvnbUser3", u"zvnbUser4", u"zvnbUser5", u"zvnbUser6", u"zvnbUser7", u"zvnbUser8",
                                 u"zvnbUser9"}};
  return info;
}

// The property names' button part: "First" … "User9".
const char16_t* const kPropNames[kZvNavButtonCount] = {
    u"First", u"Prior", u"Next", u"Last", u"Up", u"Down", u"Find", u"Insert", u"Append", u"Delete",
    u"User1", u"User2", u"User3", u"User4", u"User5", u"User6", u"User7", u"User8", u"User9"};

using N = TZvCustomDBNavigator;

// A caption, its hint and (for a user button) its flag per button, stored
// only when they differ from their defaults.
template <int... I>
void AddButtonProps(TZvClassBuilder<TZvDBNavigator>& B, std::integer_sequence<int, I...>) {
  (B.Prop(UnicodeString(u"Caption") + kPropNames[I], &N::template CaptionOf<static_cast<TZvNavigateBtn>(I)>,
          &N::template SetCaptionOf<static_cast<TZvNavigateBtn>(I)>)
       .Stored([](TZvDBNavigator* AN) { return AN->IsCaptionStored(static_cast<TZvNavigateBtn>(I)); }),
   ...);
  (B.Prop(UnicodeString(u"Hint") + kPropNames[I], &N::template HintOf<static_cast<TZvNavigateBtn>(I)>,
          &N::template SetHintOf<static_cast<TZvNavigateBtn>(I)>)
       .Stored([](TZvDBNavigator* AN) { return AN->IsHintStored(static_cast<TZvNavigateBtn>(I)); }),
   ...);
}

// U runs from 0 to 8 while the names and accessors count from 1: U = 0 gives AllwaysEnabledUser1,
// kept in fAllwaysEnabledUser[0].
template <int... U>
void AddUserFlags(TZvClassBuilder<TZvDBNavigator>& B, std::integer_sequence<int, U...>) {
  (B.Prop(u"AllwaysEnabledUser" + IntToStr(U + 1), &N::template AllwaysEnabledUserOf<U + 1>,
          &N::template SetAllwaysEnabledUserOf<U + 1>)
       .Default(false),
   ...);
}

}  // namespace

namespace {
int gNavigatorUnitStarts = 0;
}

void uZvDBNavigatorInitialization() {
  // Starts are counted, and a call while the count is above zero registers nothing. The speed
  // button's unit is started before the classes below, which go from parent to descendant because
  // each takes its parent's class information.
  if (gNavigatorUnitStarts++ > 0) return;
  uZvSpeedButtonInitialization();
  TZvClassBuilder<TZvNavButton>(u"TZvNavButton", ZvClassInfo<TZvSpeedButton>());
  TZvClassBuilder<TZvCustomDBNavigator>(u"TZvCustomDBNavigator", ZvClassInfo<TZCLCustPanel>());
  TZvClassBuilder<TZvDBNavigator> b(u"TZvDBNavigator", ZvClassInfo<TZvCustomDBNavigator>());
  // The defaults repeat the initial values of the members. A form leaves out a property equal to
  // its default, so if the two drifted apart, a loaded navigator would come up with the member's
  // value instead.
  b.Owned()
      .ObjectProp<TDataSource>(u"DataSource", &N::DataSource, &N::SetDataSource)
      .ObjectProp<TZvDBGrid>(u"ZvDBGrid", &N::ZvDBGrid, &N::SetZvDBGrid)
      .SetProp(u"VisibleButtons", &NavigateBtnInfo(), &N::VisibleButtons, &N::SetVisibleButtons)
      .EnumProp(u"BtnCaptionType", &CaptionTypeInfo(), &N::BtnCaptionType, &N::SetBtnCaptionType)
      .Default(int32_t(zvnbtText))
      .EnumProp(u"BtnMoveCaptionType", &CaptionTypeInfo(), &N::BtnMoveCaptionType, &N::SetBtnMoveCaptionType)
      .Default(int32_t(zvnbtGlypth))
      .Prop(u"BtnWidth", &N::BtnWidth, &N::SetBtnWidth)
      .Default(50)
      .Prop(u"BtnMoveWidth", &N::BtnMoveWidth, &N::SetBtnMoveWidth)
      .Default(24)
      .Prop(u"ReadOnly", &N::ReadOnly, &N::SetReadOnly)
      .Default(false);
  b.Prop(u"ConfirmText", &N::GetConfirmText, &N::SetConfirmText).Stored([](TZvDBNavigator* AN) {
    return AN->IsConfirmTextStored();
  });
  b.Prop(u"ConfirmDelete", &N::GetConfirmDelete, &N::SetConfirmDelete).Default(true);
  AddButtonProps(b, std::make_integer_sequence<int, kZvNavButtonCount>());
  AddUserFlags(b, std::make_integer_sequence<int, 9>());
  RegisterClass(ZvClassInfo<TZvDBNavigator>());
}

void uZvDBNavigatorFinalization() {
  // Takes back one start and leaves the registration in place. The test keeps an unmatched call
  // from pushing the count below zero.
  if (gNavigatorUnitStarts > 0) --gNavigatorUnitStarts;
}
