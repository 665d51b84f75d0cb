// The combo box: its items kept in the control, the inner edit and list
// windows with their procedures, dropping down, type-ahead and completion,
// owner-drawn items and the painting; and moving a selection, the level
// the combo and list boxes share.
#include "StdCtrls.h"
#include "StdCtrlsInternal.h"

#include "Styles.h"
#include "Forms.h"
#include "Clock.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// TCustomComboBox

// The combo's items with their objects; they live in the control, so a new
// window finds them again.
class TZvComboItems : public TStrings {
 public:
  explicit TZvComboItems(TCustomComboBox* ACombo) : fCombo(ACombo) {}
  int Count() const override { return static_cast<int>(fItems.size()); }
  UnicodeString Get(int I) const override { return fItems.at(Check(I)).first; }
  void Put(int I, const UnicodeString& S) override {
    fItems[Check(I)].first = S;
    // Selecting the same item again copies its new text into the edit, which would otherwise keep
    // showing the old one.
    if (I == fCombo->fItemIndex) fCombo->SetItemIndex(I);
    fCombo->Invalidate();
  }
  TObject* GetObject(int I) const override { return fItems.at(Check(I)).second; }
  void PutObject(int I, TObject* O) override { fItems[Check(I)].second = O; }
  // The objects are not freed, as the list holds bare pointers to them. The edit's text stays too;
  // TCustomComboBox::Clear empties that itself.
  void Clear() override {
    fItems.clear();
    fCombo->fItemIndex = -1;
    fCombo->Invalidate();
  }
  void Delete(int I) override {
    fItems.erase(fItems.begin() + Check(I));
    // The selection follows its item: with item 4 selected, deleting item 2 makes it 3, deleting
    // item 4 leaves none, and deleting item 6 changes nothing.
    if (I == fCombo->fItemIndex)
      fCombo->fItemIndex = -1;
    else if (I < fCombo->fItemIndex)
      --fCombo->fItemIndex;
    fCombo->Invalidate();
  }
  void Insert(int I, const UnicodeString& S) override { InsertObject(I, S, nullptr); }
  void InsertObject(int I, const UnicodeString& S, TObject* O) override {
    // An index equal to the count is allowed here and appends, which is why Check, with its
    // tighter range, is not used.
    if (I < 0 || I > Count()) Error(u"List index out of bounds (%d)", I);
    fItems.insert(fItems.begin() + I, {S, O});
    // An item put at or before the selected one pushes it down: with item 2 selected, inserting at
    // 2 makes it 3. Without a selection, -1 is below every valid index and stays.
    if (I <= fCombo->fItemIndex) ++fCombo->fItemIndex;
    fCombo->Invalidate();
  }
  // Ignoring case, as the combo compares.
  int IndexOf(const UnicodeString& S) const override {
    for (int i = 0; i < Count(); ++i)
      if (AnsiSameText(fItems[i].first, S)) return i;
    return -1;
  }

 private:
  int Check(int I) const {
    if (I < 0 || I >= Count()) Error(u"List index out of bounds (%d)", I);
    return I;
  }
  // The combo makes this list and deletes it, so the pointer holds for the list's whole life.
  TCustomComboBox* fCombo;
  std::vector<std::pair<UnicodeString, TObject*>> fItems;
};

namespace {

// The layout of the inner edit, the hit test of the mouse and the painting all use this width, so
// they agree on where the button is.
constexpr int kComboButtonWidth = 17;

bool StartsTextIgnoringCase(StringView APrefix, StringView AText) {
  // An empty prefix matches every text.
  return APrefix.size() <= AText.size() && AnsiSameText(AText.substr(0, APrefix.size()), APrefix);
}

// The first item after AStart (wrapping; -1 starts at the first) that
// starts with (or, exactly, equals) the text ignoring case.
int FindItem(const TStrings& AItems, int AStart, StringView AText, bool AExact) {
  int n = AItems.Count();
  if (n == 0) return -1;
  // The item at AStart is tried last: of 5 items with AStart 2 the order is 3, 4, 0, 1, 2, so a
  // sole match finds itself again. For the last item the start equals n, and the remainder below
  // turns it into 0.
  int from = AStart < 0 || AStart >= n ? 0 : AStart + 1;
  for (int k = 0; k < n; ++k) {
    int i = (from + k) % n;
    UnicodeString item = AItems.Get(i);
    if (AExact ? AnsiSameText(item, AText) : StartsTextIgnoringCase(AText, item)) return i;
  }
  return -1;
}

TCustomComboBox* ComboOf(HWND h) { return reinterpret_cast<TCustomComboBox*>(GetWindowLongPtrW(h, GWL_USERDATA)); }

// The procedures of the inner windows: both belong to the combo that made
// them (its address travels as the creation parameter).
LRESULT InnerProc(HWND h, UINT msg, WPARAM wp, LPARAM lp, bool AList) {
  // Here lp is the combo's address itself. It is stored with the first message, so the later ones
  // find their combo.
  if (msg == WM_NCCREATE) SetWindowLongPtrW(h, GWL_USERDATA, lp);
  TCustomComboBox* combo = ComboOf(h);
  // The link is cut as the window goes. Anything that still arrives afterwards finds no combo and
  // gets the default handling.
  if (msg == WM_NCDESTROY) SetWindowLongPtrW(h, GWL_USERDATA, 0);
  // Creation needs a result other than zero to go on, so WM_NCCREATE answers 1.
  if (!combo || msg == WM_NCCREATE || msg == WM_NCDESTROY) return msg == WM_NCCREATE ? 1 : DefWindowProcW(h, msg, wp, lp);
  TMessage m{msg, wp, lp, 0};
  if (AList)
    combo->ListWndProc(m);
  else
    combo->EditWndProc(m);
  return m.Result;
}
LRESULT ComboEditProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) { return InnerProc(h, msg, wp, lp, false); }
LRESULT ComboListProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) { return InnerProc(h, msg, wp, lp, true); }

}  // namespace

void TCustomListControl::MoveSelection(TCustomListControl* ADestination) {
  // The copy has to come first, as deleting takes away the item it reads.
  CopySelection(ADestination);
  DeleteSelected();
}

void TCustomCombo::CopySelection(TCustomListControl* ADestination) {
  int i = GetItemIndex();
  // The destination gets the item's text together with its object pointer, so both lists refer to
  // the same object until the item is deleted here.
  if (i >= 0 && ADestination) ADestination->AddItem(Items()->Get(i), Items()->GetObject(i));
}

void TCustomCombo::DeleteSelected() {
  if (int i = GetItemIndex(); i >= 0) Items()->Delete(i);
}

TCustomComboBox::TCustomComboBox(TComponent* AOwner) : TCustomCombo(AOwner), fItems(new TZvComboItems(this)) {
  fWidth = 145;
  fHeight = 21;
  fTabStop = true;
  fParentColor = false;
  fColor = clWindow;
  fControlStyle.Include(csClickEvents);
}

TCustomComboBox::~TCustomComboBox() {
  // The inner windows go while this class still answers for them.
  DestroyHandle();
  // The items go only after the window. Messages sent while it is destroyed may still reach
  // DefaultHandler, which begins by counting them.
  delete fItems;
}

void TCustomComboBox::SetItems(const TStrings& AValue) { fItems->Assign(AValue); }

// This splits the combo's behaviour in two: with an edit the user types free text, without one the
// text shown is that of the selected item. In both cases fEdit holds the text; only its window is
// missing in the second.
bool TCustomComboBox::HasEdit() const { return fStyle == csDropDown || fStyle == csSimple; }

void TCustomComboBox::CreateParams(TCreateParams& AParams) {
  TWinControl::CreateParams(AParams);
  AParams.WinClassName = u"COMBOBOX";
  // The table is indexed by fStyle, so its order has to match that of TComboBoxStyle.
  static const uint32_t styles[] = {CBS_DROPDOWN, CBS_SIMPLE, CBS_DROPDOWNLIST,
                                    CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE};
  AParams.Style |= styles[fStyle] | CBS_AUTOHSCROLL | CBS_HASSTRINGS;
}

// The combo window must exist first, as it is the parent of the inner edit and the owner of the
// list. The two inner classes are registered only if no earlier combo has done so.
void TCustomComboBox::CreateWnd() {
  TWinControl::CreateWnd();
  if (!IsClassRegistered(u"Edit")) RegisterClassW(u"Edit", &ComboEditProc);
  if (!IsClassRegistered(u"ComboLBox")) RegisterClassW(u"ComboLBox", &ComboListProc);
  LPARAM self = reinterpret_cast<LPARAM>(this);
  if (HasEdit())
    fEditHandle = CreateWindowExW(0, u"Edit", fEdit.Text(), WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 3, 3,
                                  std::max(fWidth - kComboButtonWidth - 6, 0), std::max(fHeight - 6, 0), fHandle, self);
  // The list is a popup, so it can reach beyond the combo and its parent. It is made without
  // WS_VISIBLE and stays hidden until CB_SHOWDROPDOWN.
  TRect r = DroppedRect();
  fListHandle = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, u"ComboLBox", u"", WS_POPUP | WS_BORDER, r.Left,
                                r.Top, r.Width(), r.Height(), fHandle, self);
  fDroppedDown = false;
  fTopIndex = 0;
  // The inner windows are announced to the combo window, the list first.
  for (HWND child : {fListHandle, fEditHandle})
    if (child) SendMessageW(fHandle, WM_PARENTNOTIFY, WM_CREATE, static_cast<LPARAM>(child));
}

void TCustomComboBox::DestroyWnd() {
  // The inner windows go before the combo's own, and their handles are cleared so that the
  // WM_DESTROY handling finds nothing left to destroy.
  if (fListHandle) DestroyWindow(fListHandle);
  if (fEditHandle) DestroyWindow(fEditHandle);
  fListHandle = fEditHandle = 0;
  fDroppedDown = false;
  TWinControl::DestroyWnd();
}

void TCustomComboBox::SetStyle(TComboBoxStyle AValue) {
  if (fStyle == AValue) return;
  fStyle = AValue;
  // The style is part of what the window is created with, and it decides whether there is an inner
  // edit, so the window is made anew.
  RecreateWnd();
  Invalidate();
}

void TCustomComboBox::SetItemHeight(int AValue) { Perform(CB_SETITEMHEIGHT, 0, AValue); }

// The setters go through the window messages, so a property and a message sent from outside share
// the code in DefaultHandler. An index out of range, such as -1, clears both selection and text.
// No change is notified.
void TCustomComboBox::SetItemIndex(int AValue) { Perform(CB_SETCURSEL, static_cast<WPARAM>(AValue)); }

void TCustomComboBox::SetDroppedDown(bool AValue) { Perform(CB_SHOWDROPDOWN, AValue ? 1 : 0); }

int TCustomComboBox::IndexOf(const UnicodeString& AText) const { return fItems->IndexOf(AText); }

void TCustomComboBox::Clear() {
  fItems->Clear();
  // Clearing the items leaves the text in the edit, so it is emptied separately.
  SetText(u"");
}

void TCustomComboBox::SelectAll() { fEdit.SetSel(0, -1); }

TRect TCustomComboBox::DroppedRect() const {
  int width = std::max(fDroppedWidth, fWidth);
  // The rows are limited by fDropDownCount, and an empty list still gets one. With a limit of 8, 3
  // items of height 16 give 3 * 16 + 2 = 50, the 2 being the border lines above and below.
  int rows = std::max(1, std::min(fDropDownCount, std::max(fItems->Count(), 1)));
  return Rect(0, fHeight, width, fHeight + rows * fItemHeight + 2);
}

void TCustomComboBox::SetText(const UnicodeString& AValue) {
  if (!HasEdit()) {
    // Without an edit the text is an item's.
    SetItemIndex(IndexOf(AValue));
    return;
  }
  // This test also ends a loop: SyncText sets the text of the inner edit window, whose WM_SETTEXT
  // comes back to this method. By then fEdit and fText both hold the text, so nothing more
  // happens.
  if (AValue == fEdit.Text() && AValue == fText) return;
  fEdit.SetText(AValue);
  SyncText();
}

void TCustomComboBox::SyncText() {
  // fText must be set before the windows get the text, or the call that comes back to SetText
  // would not see that it has nothing to do.
  fText = fEdit.Text();
  if (fHandle) SetWindowTextW(fHandle, fText);
  if (fEditHandle) SetWindowTextW(fEditHandle, fText);
  Invalidate();
}

void TCustomComboBox::Change() {
  if (OnChange) OnChange(this);
}

// A handler in OnSelect replaces the general change event for a selection; the two are not both
// called.
void TCustomComboBox::Select() {
  if (OnSelect)
    OnSelect(this);
  else
    Change();
}

void TCustomComboBox::DropDown() {
  if (OnDropDown) OnDropDown(this);
}

void TCustomComboBox::CloseUp() {
  if (OnCloseUp) OnCloseUp(this);
}

// The code travels in the high word, as Dispatch reads it back from CN_COMMAND. A parent window is
// expected to reflect the message. Without one the combo performs it on itself, so the events
// still fire.
void TCustomComboBox::Notify(UINT ACode) {
  HWND parent = fHandle ? GetParent(fHandle) : 0;
  WPARAM code = static_cast<WPARAM>(ACode) << 16;
  if (parent)
    SendMessageW(parent, WM_COMMAND, code, static_cast<LPARAM>(fHandle));
  else
    Perform(CN_COMMAND, code, 0);
}

void TCustomComboBox::SelectByUser(int AIndex) {
  // Callers may pass a failed search (-1) or the end of an empty list straight in. Choosing the
  // item already selected gives no event either.
  if (AIndex < 0 || AIndex >= fItems->Count() || AIndex == fItemIndex) return;
  Perform(CB_SETCURSEL, static_cast<WPARAM>(AIndex));
  fEdit.SetSel(0, -1);
  // This is what sets a choice by the user apart from SetItemIndex: the notification leads to
  // Click and Select.
  Notify(CBN_SELCHANGE);
}

int TCustomComboBox::TypeAheadIndex(char16_t AChar) {
  uint64_t now = PlatformTickCount64();
  // Keys typed within fAutoCompleteDelay of each other build up one search text, and a longer
  // pause starts a new one. With fAutoComplete off each key stands alone.
  if (!fAutoComplete || now - fLastKeyTime > fAutoCompleteDelay) fSearch.clear();
  fLastKeyTime = now;
  UnicodeString one(1, AChar);
  // For "s" and then "t" the search is "st" from the top of the list. For "s" and "s" the text
  // stays "s", and the search goes on after the current item, so repeated presses step through the
  // matches.
  if (fSearch.size() == 1 && AnsiSameText(fSearch, one)) {
    // The same letter again: the next item starting with it.
    return FindItem(*fItems, fItemIndex, one, false);
  }
  fSearch += AChar;
  return FindItem(*fItems, -1, fSearch, false);
}

// Each edit action passed on by the message handlers ends here. ACompletes is true only for a
// typed character: completing after Backspace or Delete would bring back what the user has just
// removed.
void TCustomComboBox::EditChanged(TZvEditAction AAction, bool ACompletes) {
  if (AAction == eaCaret) {
    Invalidate();
    return;
  }
  if (AAction != eaChanged) return;
  if (ACompletes && fAutoDropDown && !fDroppedDown) SetDroppedDown(true);
  UnicodeString typed = fEdit.Text();
  bool completed = false, whole = false;
  // Completion needs the caret at the end, so typing in the middle of a text does not append
  // anything.
  if (ACompletes && fAutoComplete && !typed.empty() && fEdit.Caret() == static_cast<int>(typed.size())) {
    // The first item starting with the typed text completes it; the
    // completed part is selected so the next key replaces it.
    int found = FindItem(*fItems, -1, typed, false);
    if (found >= 0) {
      int len = static_cast<int>(typed.size());
      UnicodeString item = fItems->Get(found);
      whole = AnsiSameText(item, typed);
      // The typed part stays as typed; the rest of the item follows.
      fEdit.SetSel(0, -1);
      fEdit.ReplaceSel(typed + item.substr(static_cast<size_t>(len)), false, false);
      // With an item "Apple" and "ap" typed, the edit now holds "apple" and the selection runs
      // from 2 to the end, over "ple".
      fEdit.SetSel(len, -1);
      fItemIndex = found;
      completed = true;
    }
  }
  // A text that is no longer the selected item's leaves no selection.
  if (!completed && fItemIndex >= 0 && (fItemIndex >= fItems->Count() || fEdit.Text() != fItems->Get(fItemIndex)))
    fItemIndex = -1;
  // The text is brought up to date before the notification, so a change handler reads the new one.
  SyncText();
  Notify(CBN_EDITCHANGE);
  // The list closes by itself only when the typed text is the whole item found, not merely the
  // start of it.
  if (whole && fAutoCloseUp && fDroppedDown) SetDroppedDown(false);
}

void TCustomComboBox::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CN_COMMAND:
      switch (HiWord(Message.WParam)) {
        case CBN_SELCHANGE:
          // A selection counts as a click of the control too, and the click comes before the
          // select event.
          Click();
          Select();
          break;
        case CBN_EDITCHANGE: Change(); break;
        case CBN_DROPDOWN: DropDown(); break;
        case CBN_CLOSEUP: CloseUp(); break;
        default: break;
      }
      return;
    case WM_GETDLGCODE:
      // While the list is down the combo asks for every key, so that Enter and Escape close the
      // list and do not press the form's default or cancel button.
      Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | (fDroppedDown ? UINT(DLGC_WANTALLKEYS) : 0u);
      return;
    case WM_LBUTTONDOWN:
      // Without an edit a press anywhere toggles the list. With one only the button strip does: at
      // a width of 145 that is from x 128 on.
      if (fEnabled && (!HasEdit() || ZvLParamX(Message.LParam) >= fWidth - kComboButtonWidth)) {
        if (CanFocus() && !Focused()) SetFocus();
        SetDroppedDown(!fDroppedDown);
      }
      break;
    case WM_KILLFOCUS:
      if (fDroppedDown) SetDroppedDown(false);
      break;
    case WM_SIZE:
      // The inner edit keeps to the combo's new size.
      if (fEditHandle) {
        int w = ZvLParamX(Message.LParam), h = ZvLParamY(Message.LParam);
        // The same margins as in CreateWnd: a combo of 200 by 21 gives an edit of 177 by 15.
        SetWindowPos(fEditHandle, 0, 3, 3, std::max(w - kComboButtonWidth - 6, 0), std::max(h - 6, 0),
                     SWP_NOZORDER | SWP_NOACTIVATE);
      }
      break;
    case WM_DESTROY:
      // The drop-down window is owned, not a child: it would outlive this
      // window (a parent's RecreateWnd) and call a freed combo later.
      if (fListHandle) {
        HWND list = fListHandle;
        // The handle is cleared before the window goes, so DestroyWnd does not destroy it a second
        // time.
        fListHandle = 0;
        fDroppedDown = false;
        DestroyWindow(list);
      }
      break;
    default: break;
  }
  TWinControl::Dispatch(Message);
}

void TCustomComboBox::DefaultHandler(TMessage& Message) {
  int n = fItems->Count();
  switch (Message.Msg) {
    case CB_ADDSTRING: Message.Result = fItems->Add(WindowTextParam(Message.LParam)); return;
    case CB_INSERTSTRING: {
      int at = SignedParam(Message.WParam);
      // A negative position appends, as -1 does for a native combo. The position n is valid as
      // well and also means the end.
      if (at < 0) at = n;
      if (at > n) {
        Message.Result = CB_ERR;
        return;
      }
      fItems->Insert(at, WindowTextParam(Message.LParam));
      Message.Result = at;
      return;
    }
    case CB_DELETESTRING: {
      int at = SignedParam(Message.WParam);
      if (at < 0 || at >= n) {
        Message.Result = CB_ERR;
        return;
      }
      fItems->Delete(at);
      // The count is read again here, as n was taken before the item went.
      Message.Result = fItems->Count();
      return;
    }
    case CB_RESETCONTENT: fItems->Clear(); return;
    case CB_GETCOUNT: Message.Result = n; return;
    case CB_GETCURSEL: Message.Result = fItemIndex; return;
    // Each change of selection made by position passes through here, which keeps index, text and
    // dropped list in step. It notifies nobody; SelectByUser adds that for the user's choices.
    case CB_SETCURSEL: {
      int at = SignedParam(Message.WParam);
      bool valid = at >= 0 && at < n;
      fItemIndex = valid ? at : -1;
      fEdit.SetText(valid ? fItems->Get(at) : UnicodeString());
      SyncText();
      if (fDroppedDown) ShowCurrentInList();
      Message.Result = valid ? LRESULT(at) : LRESULT(CB_ERR);
      return;
    }
    case CB_GETLBTEXTLEN: {
      int at = SignedParam(Message.WParam);
      Message.Result = at >= 0 && at < n ? static_cast<LRESULT>(fItems->Get(at).size()) : CB_ERR;
      return;
    }
    case CB_GETLBTEXT: {
      int at = SignedParam(Message.WParam);
      if (at < 0 || at >= n) {
        Message.Result = CB_ERR;
        return;
      }
      UnicodeString item = fItems->Get(at);
      // The caller's buffer has to hold the length given by CB_GETLBTEXTLEN plus one for the
      // closing zero. Without a buffer the length alone is returned.
      if (auto* buf = reinterpret_cast<char16_t*>(Message.LParam)) {
        std::copy(item.begin(), item.end(), buf);
        buf[item.size()] = 0;
      }
      Message.Result = static_cast<LRESULT>(item.size());
      return;
    }
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
      Message.Result = FindItem(*fItems, SignedParam(Message.WParam), WindowTextParam(Message.LParam),
                                Message.Msg == CB_FINDSTRINGEXACT);
      return;
    case CB_SELECTSTRING: {
      int found = FindItem(*fItems, SignedParam(Message.WParam), WindowTextParam(Message.LParam), false);
      // If nothing matches, the present selection stays and the result is -1, which is CB_ERR.
      if (found >= 0) Perform(CB_SETCURSEL, static_cast<WPARAM>(found));
      Message.Result = found;
      return;
    }
    case CB_GETITEMDATA: {
      int at = SignedParam(Message.WParam);
      Message.Result = at >= 0 && at < n ? reinterpret_cast<LRESULT>(fItems->Objects(at)) : CB_ERR;
      return;
    }
    case CB_SETITEMDATA: {
      int at = SignedParam(Message.WParam);
      if (at < 0 || at >= n) {
        Message.Result = CB_ERR;
        return;
      }
      fItems->SetObjects(at, reinterpret_cast<TObject*>(Message.LParam));
      return;
    }
    case CB_SETITEMHEIGHT:
      // The rows of the list are spaced by this height, so zero and negative values are refused
      // and the old one stays.
      if (Message.LParam <= 0) {
        Message.Result = CB_ERR;
        return;
      }
      fItemHeight = static_cast<int>(Message.LParam);
      Invalidate();
      return;
    case CB_GETITEMHEIGHT: Message.Result = fItemHeight; return;
    case CB_SETDROPPEDWIDTH:
      fDroppedWidth = SignedParam(Message.WParam);
      Message.Result = std::max(fDroppedWidth, fWidth);
      return;
    case CB_GETDROPPEDWIDTH: Message.Result = std::max(fDroppedWidth, fWidth); return;
    case CB_GETDROPPEDSTATE: Message.Result = fDroppedDown ? 1 : 0; return;
    case CB_SHOWDROPDOWN: {
      bool show = Message.WParam != 0;
      Message.Result = 1;
      // Asking for the state it is already in sends no notification, so openings and closings come
      // in pairs.
      if (show == fDroppedDown) return;
      if (show) {
        // The notification goes out before the list shows, so a handler can still fill in items.
        // DroppedRect counts them afresh for the size of the window.
        Notify(CBN_DROPDOWN);
        fDroppedDown = true;
        {
          int rows = std::max(1, std::min(fDropDownCount, n));
          // The list scrolls only if the selected item is out of sight. With 20 items, 8 rows and
          // item 15 selected, the top is held at 12, so the last page stays full.
          if (fItemIndex >= 0 && (fItemIndex < fTopIndex || fItemIndex >= fTopIndex + rows))
            fTopIndex = std::clamp(fItemIndex, 0, std::max(n - rows, 0));
        }
        if (fListHandle) {
          TRect r = DroppedRect();
          TPoint at = ClientToScreen(TPoint{r.Left, r.Top});
          // The list must not be activated: the combo would lose the focus, and WM_KILLFOCUS
          // closes the list.
          SetWindowPos(fListHandle, HWND_TOPMOST, at.X, at.Y, r.Width(), r.Height(), SWP_NOACTIVATE | SWP_SHOWWINDOW);
        }
      } else {
        // The flag is cleared and the window hidden before the notification, so a close-up handler
        // finds the list closed.
        fDroppedDown = false;
        if (fListHandle) ShowWindow(fListHandle, SW_HIDE);
        Notify(CBN_CLOSEUP);
      }
      Invalidate();
      return;
    }
    case CB_LIMITTEXT: fEdit.MaxLength = static_cast<int>(Message.WParam); Message.Result = 1; return;
    case CB_GETEDITSEL: {
      TMessage m{EM_GETSEL, Message.WParam, Message.LParam, 0};
      TZvEditAction act;
      ZvEditMessage(fEdit, m, act);
      Message.Result = m.Result;
      return;
    }
    case CB_SETEDITSEL:
      // The low word is the start and the high word the end, both signed, so 0xFFFF becomes -1 and
      // means the end of the text. A start of 0 with that end selects everything.
      fEdit.SetSel(static_cast<int16_t>(Message.LParam & 0xFFFF), static_cast<int16_t>((Message.LParam >> 16) & 0xFFFF));
      Invalidate();
      Message.Result = 1;
      return;
    case WM_SYSKEYDOWN:
      if (Message.WParam == VK_DOWN || Message.WParam == VK_UP) {
        SetDroppedDown(!fDroppedDown);
        return;
      }
      break;
    case WM_KEYDOWN: {
      uint16_t key = static_cast<uint16_t>(Message.WParam);
      if (key == VK_F4) {
        SetDroppedDown(!fDroppedDown);
        return;
      }
      // Both keys just close the list. A selection made with the arrows is already in force, and
      // Escape does not take it back.
      if (fDroppedDown && (key == VK_RETURN || key == VK_ESCAPE)) {
        SetDroppedDown(false);
        return;
      }
      // The value -2 stands for a key that does not move the selection. -1 would not do, because n
      // - 1 gives it for an empty list; SelectByUser then ignores it.
      int target = -2;
      if (key == VK_DOWN) target = std::min(fItemIndex + 1, n - 1);
      if (key == VK_UP) target = fItemIndex < 0 ? 0 : std::max(fItemIndex - 1, 0);
      // A page is the rows the dropped list shows, less the one kept in sight.
      const int page = std::max(1, std::min(fDropDownCount, n) - 1);
      // With 8 rows a page is 7, so Page Down goes from item 3 to 10 and Page Up from 3 to 0.
      // Without a selection the move down counts from item 0.
      if (key == VK_NEXT) target = std::min(std::max(fItemIndex, 0) + page, n - 1);
      if (key == VK_PRIOR) target = std::max(fItemIndex - page, 0);
      // In a combo with an edit, Home and End are left to the edit, where they move the caret.
      if (!HasEdit() && key == VK_HOME) target = 0;
      if (!HasEdit() && key == VK_END) target = n - 1;
      if (target != -2) {
        SelectByUser(target);
        return;
      }
      if (HasEdit()) {
        TZvEditAction act;
        ZvEditMessage(fEdit, Message, act);
        EditChanged(act, false);
        return;
      }
      break;
    }
    case WM_CHAR: {
      char16_t ch = static_cast<char16_t>(Message.WParam);
      if (!HasEdit()) {
        if (ch < 0x20) return;
        if (fAutoDropDown && !fDroppedDown) SetDroppedDown(true);
        SelectByUser(TypeAheadIndex(ch));
        return;
      }
      // Enter and Escape are handled as keys, so their characters must not reach the text.
      if (ch == u'\r' || ch == 0x1B) return;
      TZvEditAction act;
      ZvEditMessage(fEdit, Message, act);
      // Control characters such as Backspace may change the text, but they do not ask for
      // completion.
      EditChanged(act, ch >= 0x20);
      return;
    }
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
      if (HasEdit()) {
        TZvEditAction act;
        ZvEditMessage(fEdit, Message, act);
        EditChanged(act, false);
      }
      return;
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
      // The answer comes from fEdit for all styles, since it also holds the selected item's text
      // when there is no edit window.
      TZvEditAction act;
      ZvEditMessage(fEdit, Message, act);
      return;
    }
    case WM_DRAWITEM:
      // Sent to the combo itself: its own item, as the reflected message.
      Message.Result = Perform(CN_DRAWITEM, Message.WParam, Message.LParam);
      return;
    case CN_DRAWITEM:
      if (auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam); dis && dis->hDC) {
        DrawItem(static_cast<int>(dis->itemID), dis->rcItem, dis->itemState, dis->hDC);
        Message.Result = 1;
      }
      return;
    default: break;
  }
  TWinControl::DefaultHandler(Message);
}

void TCustomComboBox::ShowCurrentInList() {
  int n = fItems->Count(), rows = std::max(1, std::min(fDropDownCount, n));
  // The list moves only as far as needed: with 8 rows from 0 on, item 10 sets the top to 3 and
  // shows as the last row. The clamp then corrects a top left too far down after items were
  // removed.
  if (fItemIndex >= 0 && fItemIndex < fTopIndex) fTopIndex = fItemIndex;
  if (fItemIndex >= fTopIndex + rows) fTopIndex = fItemIndex - rows + 1;
  fTopIndex = std::clamp(fTopIndex, 0, std::max(n - rows, 0));
  if (fListHandle) InvalidateRect(fListHandle, nullptr, false);
}

void TCustomComboBox::DrawItem(int AIndex, const TRect& ARect, TOwnerDrawState AState, HDC ACanvas) {
  if (AState & ODS_SELECTED) {
    ACanvas->SetBrushColor(StyleServices()->GetSystemColor(clHighlight));
    ACanvas->SetTextColor(StyleServices()->GetSystemColor(clHighlightText));
  }
  // The background is filled before the index is tested, so an item number of -1, as for an empty
  // combo, still gives a clean field. Unless the item is selected, the colours are those the
  // canvas came with.
  ACanvas->FillRect(ARect);
  if (AIndex < 0 || AIndex >= fItems->Count()) return;
  TRect text = ARect;
  text.Left += 2;
  ACanvas->DrawText(fItems->Get(AIndex), text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void TCustomComboBox::EditWndProc(TMessage& Message) { ComboWndProc(Message, fEditHandle); }

void TCustomComboBox::ListWndProc(TMessage& Message) { ComboWndProc(Message, fListHandle); }

void TCustomComboBox::ComboWndProc(TMessage& Message, HWND AComboWnd) {
  // The second test matters when there are no windows: both handles are 0 then, and a message for
  // the edit would be taken for one of the list.
  if (AComboWnd == fListHandle && fListHandle) {
    ListMessage(Message);
    return;
  }
  switch (Message.Msg) {
    // Keys that reach the inner edit go through the combo's own handling.
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_CHAR:
    case WM_KEYUP:
      Message.Result = Perform(Message.Msg, Message.WParam, Message.LParam);
      return;
    case WM_SETTEXT:
      SetText(WindowTextParam(Message.LParam));
      Message.Result = 1;
      return;
    case EM_SETREADONLY:
      fEdit.ReadOnly = Message.WParam != 0;
      if (AComboWnd) {
        // The window's style follows the flag in fEdit, so code that reads ES_READONLY from the
        // window gets the right answer.
        intptr_t style = GetWindowLongPtrW(AComboWnd, GWL_STYLE);
        SetWindowLongPtrW(AComboWnd, GWL_STYLE, fEdit.ReadOnly ? style | ES_READONLY : style & ~intptr_t(ES_READONLY));
      }
      Message.Result = 1;
      return;
    case WM_GETDLGCODE: Message.Result = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS; return;
    default: break;
  }
  TZvEditAction act;
  if (ZvEditMessage(fEdit, Message, act)) {
    EditChanged(act, false);
    return;
  }
  Message.Result = AComboWnd ? DefWindowProcW(AComboWnd, Message.Msg, Message.WParam, Message.LParam) : 0;
}

void TCustomComboBox::ListMessage(TMessage& Message) {
  switch (Message.Msg) {
    case LB_GETCOUNT: Message.Result = fItems->Count(); return;
    case LB_GETTOPINDEX: Message.Result = fTopIndex; return;
    case LB_SETTOPINDEX: {
      int rows = std::max(1, std::min(fDropDownCount, fItems->Count()));
      // The top stops where the last page is full: 20 items and 8 rows allow at most 12.
      fTopIndex = std::clamp(SignedParam(Message.WParam), 0, std::max(fItems->Count() - rows, 0));
      Message.Result = 0;
      return;
    }
    case LB_GETITEMDATA: {
      int at = SignedParam(Message.WParam);
      Message.Result = at >= 0 && at < fItems->Count() ? reinterpret_cast<LRESULT>(fItems->Objects(at)) : CB_ERR;
      return;
    }
    case WM_LBUTTONUP: {
      // The row comes from the height: with item 5 at the top and items 16 high, a release at y 40
      // is two rows down and picks item 7.
      int at = fTopIndex + ZvLParamY(Message.LParam) / std::max(fItemHeight, 1);
      if (at >= 0 && at < fItems->Count()) SelectByUser(at);
      // The list closes after any release on it, also when the item was selected already or there
      // was none under the mouse.
      SetDroppedDown(false);
      return;
    }
    case WM_MOUSEACTIVATE: Message.Result = 3; return;  // no activation
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(fListHandle, ps);
      TZvCanvas* target = ZvPaintTarget();
      TRect wr;
      if (target && GetWindowRect(fListHandle, wr)) {
        TPoint base = ZvPaintTargetOrigin(), saved = target->Origin();
        // The canvas is shared, so its origin is moved to where the list lies on it: a list at
        // screen x 300 on a target that begins at 100 is drawn from 200.
        target->SetOrigin(wr.Left - base.X, wr.Top - base.Y);
        try {
          PaintList(target, wr.Width(), wr.Height());
        } catch (...) {
          target->SetOrigin(saved.X, saved.Y);
          EndPaint(fListHandle, ps);
          throw;
        }
        target->SetOrigin(saved.X, saved.Y);
      }
      EndPaint(fListHandle, ps);
      return;
    }
    default: break;
  }
  Message.Result = DefWindowProcW(fListHandle, Message.Msg, Message.WParam, Message.LParam);
}

void TCustomComboBox::PaintList(HDC ACanvas, int AWidth, int AHeight) {
  bool custom = TStyleManager::IsCustomStyleActive();
  TCustomStyleServices* style = StyleServices();
  ACanvas->SetBrushColor(custom ? style->GetStyleColor(scListBox) : ColorToRGB(clWindow));
  ACanvas->FillRect(Rect(0, 0, AWidth, AHeight));
  ACanvas->SetPenColor(custom ? style->GetStyleColor(scBorder) : ColorToRGB(clWindowFrame));
  ACanvas->Polyline({{0, 0}, {AWidth - 1, 0}, {AWidth - 1, AHeight - 1}, {0, AHeight - 1}, {0, 0}});
  TColor text = custom ? style->GetStyleFontColor(sfWindowTextNormal) : ColorToRGB(fFont.Color());
  // Drawing starts at the top item, one pixel down, below the border. A last row that fits only in
  // part is still drawn.
  for (int i = fTopIndex, y = 1; i < fItems->Count() && y < AHeight - 1; ++i, y += fItemHeight) {
    TRect row = Rect(1, y, AWidth - 1, y + fItemHeight);
    if (i == fItemIndex) {
      ACanvas->SetBrushColor(style->GetSystemColor(clHighlight));
      ACanvas->FillRect(row);
      ACanvas->SetTextColor(style->GetSystemColor(clHighlightText));
    } else {
      ACanvas->SetTextColor(text);
    }
    row.Left += 2;
    ACanvas->DrawText(fItems->Get(i), row, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
}

void TCustomComboBox::PaintWindow(HDC ADC) { PaintTo(ADC); }

void TCustomComboBox::Paint() {
  TZvCanvas* c = Canvas();
  if (!c) return;
  bool focused = fHandle && GetFocus() == fHandle;
  TRect r = Rect(0, 0, fWidth, fHeight);
  // A simple combo has no button, so its rectangle has no width and the text area reaches almost
  // to the right edge.
  TRect button = fStyle == csSimple ? Rect(fWidth - 2, 2, fWidth - 2, fHeight - 2)
                                    : Rect(fWidth - kComboButtonWidth - 2, 2, fWidth - 2, fHeight - 2);
  TColor text = PaintEditFrame(c, r, fEnabled, false, focused, true, fColor, fFont.Color());
  TCustomStyleServices* style = StyleServices();
  if (fStyle == csSimple) {
    // No button: the list is the simple combo's own.
  } else if (!style->Enabled())
    DrawFrameControl(c, button, DFC_SCROLL, DFCS_SCROLLDOWN | (fEnabled ? 0u : UINT(DFCS_INACTIVE)) | (fDroppedDown ? UINT(DFCS_PUSHED) : 0u));
  else
    style->DrawElement(c, style->GetElementDetails(!fEnabled ? tcDropDownButtonDisabled
                                                   : fDroppedDown ? tcDropDownButtonPressed
                                                                  : tcDropDownButtonNormal),
                       button);
  TRect area = Rect(kEditInset + 1, 0, button.Left - 1, fHeight);
  // The highlight shows where the keys go on a combo without an edit. While the list is down, the
  // selected row there shows it instead.
  bool selected = focused && !HasEdit() && !fDroppedDown;
  if (selected) {
    c->SetBrushColor(ColorToRGB(clHighlight));
    c->FillRect(Rect(area.Left, 3, area.Right, fHeight - 3));
    text = ColorToRGB(clHighlightText);
  }
  c->SetTextColor(text);
  // The text is painted from fEdit for each style, so it needs no lookup in the items.
  if (!fEdit.Text().empty()) c->DrawText(fEdit.Text(), area, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}
