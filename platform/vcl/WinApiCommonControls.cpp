// The common controls' native windows: the tab window "SysTabControl32"
// (its items, layout in one or several rows, hit tests, selection
// notifications, painting) with the arrows an overflowing single row shows
// (class "msctls_updown32"), registered by InitCommonControlsEx.
#include "WinApi.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "Controls.h"
#include "Forms.h"
#include "Styles.h"
#include "VclGraphics.h"

namespace {

// The tab window's own record: its items and what lays them out.
struct TTabItem {
  UnicodeString Text;
  // An index into Images; a negative value means no picture, and the tab then gets no room for
  // one.
  int Image = -1;
  uint32_t State = 0;
  // The application's own value, kept untouched and passed to owner drawing as itemData.
  LPARAM Param = 0;
};

// One record per tab window, made at WM_NCCREATE and erased at WM_NCDESTROY. Rectangles are not
// kept here; LayoutTabs works them out from these fields whenever they are needed.
struct TTabWindow {
  std::vector<TTabItem> Items;
  // The selected tab, -1 for none. Inserting and deleting shift it so that it keeps naming the
  // same tab.
  int Cur = -1;
  // Set by TCM_SETPADDING; until then the system's own, which grows with
  // the screen's pixels per inch.
  int PadX = 0, PadY = 0;
  bool PadSet = false;
  // Zero or less means measured. The width counts only with TCS_FIXEDWIDTH, the height under any
  // style.
  int FixedW = 0, FixedH = 0;
  int First = 0;  // the first tab shown of an overflowing row
  // Borrowed from whoever sent TCM_SETIMAGELIST; it is never deleted here.
  HIMAGELIST Images = nullptr;
  TFont Font;
  // The child window with the scroll arrows, 0 while the row does not overflow.
  HWND Arrows = 0;
  int Hot = -1;  // the tab under the mouse (TCS_HOTTRACK)
};

// Guards the map itself, not the records in it: TabOf lets go of it before its caller uses the
// record.
std::mutex gTabLock;
std::map<HWND, TTabWindow> gTabs;

// The same values as SB_LINELEFT and SB_LINERIGHT.
constexpr WPARAM kLineBack = 0, kLineForward = 1;  // the scroll codes the arrows send

// The pointer stays good while other windows come and go, since a map does not move its nodes, but
// dies with this window's WM_NCDESTROY. Code that sends a message in between has to call this
// again, because the receiver may destroy the window.
TTabWindow* TabOf(HWND h) {
  std::lock_guard<std::mutex> g(gTabLock);
  auto it = gTabs.find(h);
  return it == gTabs.end() ? nullptr : &it->second;
}

struct TTabLayout {
  std::vector<TRect> Items;  // every item; those scrolled away lie left of the client
  int Rows = 0;
  int RowHeight = 0;
  // Set only for a single horizontal row; multi-line and vertical strips never show arrows.
  bool Overflow = false;
  // The furthest useful First: from there on the remaining tabs fit beside the arrows, so
  // scrolling further would only uncover empty space.
  int MaxFirst = 0;
};

// 6 pixels at 96 pixels per inch, 9 at 144. PadSet decides rather than the value, so a padding
// explicitly set to 0 is honoured.
int PadX(const TTabWindow& T) { return T.PadSet ? T.PadX : MulDiv(6, Screen()->PixelsPerInch(), 96); }
int PadY(const TTabWindow& T) { return T.PadSet ? T.PadY : MulDiv(3, Screen()->PixelsPerInch(), 96); }

// A 40-pixel caption with a padding of 6 gives 52; a 16-pixel image adds its width and one more
// padding, 74 in all.
int TabItemWidth(const TTabWindow& T, const TTabItem& I, uint32_t AStyle) {
  if ((AStyle & TCS_FIXEDWIDTH) && T.FixedW > 0) return T.FixedW;
  // The caption as the tab draws it: its "&" marks take no room.
  int w = ZvLayoutText(T.Font, I.Text, TRect{}, DT_SINGLELINE | DT_CALCRECT).Bounds.Width() + 2 * PadX(T);
  if (T.Images && I.Image >= 0) w += T.Images->Width() + PadX(T);
  return w;
}

// One height for every row: text 13, images 16 and padding 3 give 16 + 6 + 2 = 24. An attached
// image list counts even when no tab uses it.
int TabRowHeight(const TTabWindow& T) {
  if (T.FixedH > 0) return T.FixedH;
  int h = ZvTextMetrics().TextHeight(T.Font);
  if (T.Images) h = std::max(h, T.Images->Height());
  return h + 2 * PadY(T) + 2;
}

// Places the tabs along the strip first, as if it were horizontal, and turns that into rectangles
// at the end, so wrapping and scrolling need no separate vertical version. It changes nothing in
// the record.
TTabLayout LayoutTabs(HWND h, const TTabWindow& T) {
  TTabLayout L;
  TRect client;
  GetClientRect(h, client);
  uint32_t style = static_cast<uint32_t>(GetWindowLongPtrW(h, GWL_STYLE));
  bool vertical = style & TCS_VERTICAL;
  int extent = vertical ? client.Height() : client.Width();
  L.RowHeight = TabRowHeight(T);
  std::vector<int> widths;
  for (const TTabItem& I : T.Items) widths.push_back(TabItemWidth(T, I, style));
  // Positions along the strip and the row of each item.
  std::vector<int> along, row;
  if (style & TCS_MULTILINE) {
    int x = 2, r = 0;
    for (int w : widths) {
      // With an extent of 200 and three tabs of 80, the third would end at 242, past 198, and
      // starts row 1. The test x > 2 keeps a tab wider than the window on the row it begins
      // instead of leaving an empty row before it.
      if (x > 2 && x + w > extent - 2) {
        x = 2;
        ++r;
      }
      along.push_back(x);
      row.push_back(r);
      x += w;
    }
    L.Rows = T.Items.empty() ? 0 : r + 1;
  } else {
    int total = 2;
    for (int w : widths) total += w;
    L.Overflow = total > extent - 2 && !vertical;
    // Adds widths from the last tab backwards. With an extent of 200 the room is 162; three tabs
    // of 80 give 80, 160, then 240 at index 0, so MaxFirst is 1.
    int room = extent - 4 - kTabArrowsWidth, tail = 0;
    L.MaxFirst = 0;
    for (int i = static_cast<int>(widths.size()) - 1; L.Overflow && i >= 0; --i) {
      tail += widths[i];
      if (tail > room) {
        L.MaxFirst = i + 1;
        break;
      }
    }
    // When even the last tab is wider than the room, the loop answers one past the end; the last
    // tab must still be reachable as the first one shown.
    if (L.Overflow && L.MaxFirst >= static_cast<int>(widths.size())) L.MaxFirst = static_cast<int>(widths.size()) - 1;
    int first = L.Overflow ? std::clamp(T.First, 0, L.MaxFirst) : 0;
    int x = 2;
    // Tabs before the first shown one get positions to the left. With first 1 and widths of 80,
    // tab 0 starts at -78 and tab 1 at 2.
    for (int i = 0; i < first; ++i) x -= widths[i];
    for (int w : widths) {
      along.push_back(x);
      row.push_back(0);
      x += w;
    }
    L.Rows = T.Items.empty() ? 0 : 1;
  }
  for (size_t i = 0; i < widths.size(); ++i) {
    int a = along[i], b = along[i] + widths[i];
    // Row 0 lies next to the window's edge and later rows further in, also for bottom and right
    // strips, where the distance is taken from the far side.
    int across = 2 + row[i] * L.RowHeight;
    TRect r;
    if (!vertical) {
      int top = (style & TCS_BOTTOM) ? client.Height() - across - L.RowHeight : across;
      r = Rect(a, top, b, top + L.RowHeight);
    } else {
      // TCS_RIGHT and TCS_BOTTOM are the same bit; TCS_VERTICAL decides which of the two it means.
      int left = (style & TCS_RIGHT) ? client.Width() - across - L.RowHeight : across;
      r = Rect(left, a, left + L.RowHeight, b);
    }
    L.Items.push_back(r);
  }
  return L;
}

// How far the strip reaches into the window from its side.
int StripDepth(const TTabLayout& L) { return L.Rows == 0 ? 4 : 2 + L.Rows * L.RowHeight + 1; }

// Turns the window's rectangle into the display area, or back with ALarger. With one row of 24 on
// top the depth is 27, so (0, 0, 200, 100) becomes (4, 27, 196, 96), and the same offsets with the
// sign reversed undo it.
void AdjustTabRect(HWND h, const TTabLayout& L, bool ALarger, TRect& R) {
  uint32_t style = static_cast<uint32_t>(GetWindowLongPtrW(h, GWL_STYLE));
  int l = 4, t = 4, r = 4, b = 4, depth = StripDepth(L);
  if (style & TCS_VERTICAL)
    ((style & TCS_RIGHT) ? r : l) = depth;
  else
    ((style & TCS_BOTTOM) ? b : t) = depth;
  int sign = ALarger ? -1 : 1;
  R = Rect(R.Left + sign * l, R.Top + sign * t, R.Right - sign * r, R.Bottom - sign * b);
}

// Shows the arrows while a single row overflows, hides them otherwise.
void UpdateTabArrows(HWND h) {
  TTabWindow* T = TabOf(h);
  if (!T) return;
  TTabLayout L = LayoutTabs(h, *T);
  // Writes the clamp back. Removing tabs or widening the window lowers MaxFirst, and a stale First
  // would make the next arrow presses seem to do nothing.
  if (T->First > L.MaxFirst) T->First = L.MaxFirst;
  if (!L.Overflow) T->First = 0;
  TRect client;
  GetClientRect(h, client);
  if (L.Overflow) {
    if (!T->Arrows || !IsWindow(T->Arrows)) {
      InitCommonControlsEx(ICC_UPDOWN_CLASS);
      HWND a = CreateWindowExW(0, UPDOWN_CLASS, u"", WS_CHILD | WS_VISIBLE, 0, 0, kTabArrowsWidth,
                               kTabArrowsHeight, h);
      // Creating the child sends messages, so the record is looked up again before the handle is
      // stored.
      if ((T = TabOf(h))) T->Arrows = a;
    }
    if (T && T->Arrows) {
      // Done on every update, not just after creation, because the arrows have to follow the right
      // edge when the window is resized.
      SetWindowPos(T->Arrows, HWND_TOP, client.Width() - kTabArrowsWidth, 2, kTabArrowsWidth, kTabArrowsHeight,
                   SWP_NOACTIVATE);
      ShowWindow(T->Arrows, SW_SHOWNA);
    }
  } else if (T->Arrows && IsWindow(T->Arrows)) {
    HWND a = T->Arrows;
    // Cleared before the destruction, which sends messages: a call that comes back here in the
    // meantime finds no arrows to destroy a second time.
    T->Arrows = 0;
    DestroyWindow(a);
  }
}

// The header lives on the stack, which is enough because the send returns only after the parent
// has handled it. Without a parent the answer is 0, which UserSelect takes as permission. idFrom
// carries the window handle, not a control number.
LRESULT NotifyParent(HWND h, UINT ACode) {
  NMHDR hdr{h, static_cast<uintptr_t>(h), ACode};
  HWND parent = GetParent(h);
  return parent ? SendMessageW(parent, WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr)) : 0;
}

// A user's change of the selection, with both notifications.
void UserSelect(HWND h, int AIndex) {
  TTabWindow* T = TabOf(h);
  // Choosing the current tab again notifies nobody, and the out-of-range indexes that arrow keys
  // produce at either end stop here.
  if (!T || AIndex < 0 || AIndex >= static_cast<int>(T->Items.size()) || AIndex == T->Cur) return;
  // A nonzero answer from the parent refuses the change, and nothing has been altered yet.
  if (NotifyParent(h, TCN_SELCHANGING) != 0) return;
  // The parent may have destroyed the window while handling the notification.
  if (!(T = TabOf(h))) return;
  T->Cur = AIndex;
  InvalidateRect(h, nullptr, true);
  // Sent after Cur is stored, so a parent that asks TCM_GETCURSEL in its handler gets the new tab.
  NotifyParent(h, TCN_SELCHANGE);
}

int HitTab(HWND h, const TTabWindow& T, TPoint P, UINT* AFlags) {
  TTabLayout L = LayoutTabs(h, T);
  TRect client;
  GetClientRect(h, client);
  // The strip under the arrows belongs to no tab, even where a tab's rectangle reaches into it.
  int limit = L.Overflow ? client.Width() - kTabArrowsWidth : client.Width();
  for (size_t i = 0; i < L.Items.size(); ++i) {
    const TRect& r = L.Items[i];
    // Right and bottom are exclusive, so a point on the border between two tabs hits only the
    // second.
    if (P.X < r.Left || P.X >= r.Right || P.Y < r.Top || P.Y >= r.Bottom || P.X < 0 || P.X >= limit) continue;
    if (AFlags) {
      // The left padding counts as part of the icon: with the tab at 2, padding 6 and a 16-pixel
      // image, X below 24 is the icon.
      bool icon = T.Images && T.Items[i].Image >= 0 && P.X < r.Left + PadX(T) + T.Images->Width();
      *AFlags = icon ? TCHT_ONITEMICON : TCHT_ONITEMLABEL;
    }
    return static_cast<int>(i);
  }
  if (AFlags) *AFlags = TCHT_NOWHERE;
  return -1;
}

void PaintTabItems(HWND h, HDC DC, TTabWindow& AT, const TTabLayout& L, const std::vector<TTabItem>& items, int limit);

void PaintTabs(HWND h, HDC DC) {
  TTabWindow* T = TabOf(h);
  if (!T || !DC) return;
  TTabLayout L = LayoutTabs(h, *T);
  TRect client;
  GetClientRect(h, client);
  uint32_t style = static_cast<uint32_t>(GetWindowLongPtrW(h, GWL_STYLE));
  TCustomStyleServices* services = StyleServices();
  bool styled = services->Enabled();
  bool buttons = style & TCS_BUTTONS;
  TRect pane = client;
  AdjustTabRect(h, L, false, pane);
  // The frame stands 2 pixels outside the display area. With one row of 24 on top it starts at 25
  // while the tabs end at 26; as the tabs are painted later, they cover that line of the frame.
  pane = Rect(pane.Left - 2, pane.Top - 2, pane.Right + 2, pane.Bottom + 2);
  if (buttons) {
    // Buttons stand on the window's face: no pane.
  } else if (styled) {
    services->DrawElement(DC, {teTab, 9, 0}, pane);
  } else {
    DC->SetBrushColor(ColorToRGB(clBtnFace));
    DC->FillRect(pane);
    TRect edge = pane;
    DrawEdge(DC, edge, EDGE_RAISED, BF_RECT);
  }
  int limit = L.Overflow ? client.Width() - kTabArrowsWidth : client.Width();
  // A copy, because owner drawing calls the parent in the middle of the loop, and a handler that
  // inserts or deletes tabs would change the vector being walked. The indexes keep matching L,
  // which was laid out from the same items.
  std::vector<TTabItem> items = T->Items;
  // Nothing of a tab shows under the scroll arrows.
  const int saved = DC->SaveDC();
  if (L.Overflow) DC->IntersectClipRect(Rect(0, 0, limit, client.Height()));
  // An exception from drawing must not leave the clip behind on the canvas, so the state is
  // restored on both ways out.
  try {
    PaintTabItems(h, DC, *T, L, items, limit);
  } catch (...) {
    DC->RestoreDC(saved);
    throw;
  }
  DC->RestoreDC(saved);
}

void PaintTabItems(HWND h, HDC DC, TTabWindow& AT, const TTabLayout& L, const std::vector<TTabItem>& items, int limit) {
  TTabWindow* T = &AT;
  uint32_t style = static_cast<uint32_t>(GetWindowLongPtrW(h, GWL_STYLE));
  TCustomStyleServices* services = StyleServices();
  bool styled = services->Enabled();
  bool buttons = style & TCS_BUTTONS;
  int cur = T->Cur;
  bool enabled = IsWindowEnabled(h);
  for (size_t i = 0; i < items.size(); ++i) {
    TRect r = L.Items[i];
    if (r.Right <= 0 || r.Left >= limit) continue;
    bool selected = static_cast<int>(i) == cur;
    // The parent draws the whole tab; neither background nor caption is painted here.
    if (style & TCS_OWNERDRAWFIXED) {
      DRAWITEMSTRUCT dis;
      dis.CtlType = ODT_TAB;
      dis.itemID = static_cast<UINT>(i);
      dis.itemState = (selected ? UINT(ODS_SELECTED) : 0u) | (enabled ? 0u : UINT(ODS_DISABLED));
      dis.hwndItem = h;
      dis.hDC = DC;
      dis.rcItem = r;
      dis.itemData = static_cast<uintptr_t>(items[i].Param);
      if (HWND parent = GetParent(h)) SendMessageW(parent, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
      continue;
    }
    if (buttons) {
      // The selected tab looks pressed like the buttons toggled with Ctrl, though its own state
      // bit need not be set.
      bool pressed = selected || (items[i].State & TCIS_BUTTONPRESSED);
      if (styled) {
        services->DrawElement(DC, services->GetElementDetails(!enabled ? tbPushButtonDisabled
                                                              : pressed ? tbPushButtonPressed
                                                                        : tbPushButtonNormal),
                              r);
        DC->SetTextColor(services->GetStyleFontColor(enabled ? sfButtonTextNormal : sfButtonTextDisabled));
      } else {
        DC->SetBrushColor(ColorToRGB(clBtnFace));
        DC->FillRect(r);
        TRect edge = r;
        // Flat buttons get an edge only while pressed.
        if (pressed || !(style & TCS_FLATBUTTONS)) DrawEdge(DC, edge, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        DC->SetTextColor(ColorToRGB(enabled ? clBtnText : clGrayText));
      }
    } else if (styled) {
      bool hot = (items[i].State & TCIS_HIGHLIGHTED) || static_cast<int>(i) == T->Hot;
      // Disabled wins over selected, and selected over hot.
      int state = !enabled ? 4 : selected ? 3 : hot ? 2 : 1;
      services->DrawElement(DC, {teTab, 1, state}, r);
      DC->SetTextColor(services->GetStyleFontColor(enabled ? sfButtonTextNormal : sfButtonTextDisabled));
    } else {
      DC->SetBrushColor(ColorToRGB((items[i].State & TCIS_HIGHLIGHTED) ? clHighlight : clBtnFace));
      DC->FillRect(r);
      TRect edge = r;
      DrawEdge(DC, edge, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT);
      DC->SetTextColor(ColorToRGB(enabled ? clBtnText : clGrayText));
    }
    TRect text = r;
    if (T->Images && items[i].Image >= 0) text.Left += PadX(*T) + T->Images->Width();
    DC->DrawText(items[i].Text, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
}

// A native window's WM_PAINT: its picture goes onto the paint target at
// the window's place.
void PaintIntoTarget(HWND h, void (*APaint)(HWND, HDC)) {
  PAINTSTRUCT ps;
  // Called even when there is no paint target: it takes the update region, and a region left in
  // place would bring WM_PAINT again.
  BeginPaint(h, ps);
  if (HDC target = ZvPaintTarget()) {
    TPoint saved = target->Origin(), base = ZvPaintTargetOrigin();
    TRect screen;
    GetWindowRect(h, screen);
    // Moves the origin so that APaint can draw in the window's own coordinates: a window at screen
    // (150, 90) on a target based at (100, 50) gets (50, 40).
    target->SetOrigin(screen.Left - base.X, screen.Top - base.Y);
    APaint(h, target);
    target->SetOrigin(saved.X, saved.Y);
  }
  EndPaint(h, ps);
}

// Brings the selection into view on an overflowing row.
void ScrollToCur(HWND h, TTabWindow& T) {
  if (T.Cur < 0) return;
  TTabLayout L = LayoutTabs(h, T);
  if (!L.Overflow) return;
  TRect client;
  GetClientRect(h, client);
  // A selection before the first shown tab becomes the first. Otherwise First advances one tab at
  // a time, with a new layout each step, until the selection ends left of the arrows. MaxFirst
  // does not depend on First, so the value in L holds throughout.
  if (T.Cur < T.First) T.First = T.Cur;
  while (T.First < L.MaxFirst && LayoutTabs(h, T).Items[T.Cur].Right > client.Width() - kTabArrowsWidth) ++T.First;
}

// Most changes to the record end in the changed helper, which brings the arrows and the picture up
// to date. Messages that arrive while no record exists get the default handling.
LRESULT TabWindowProc(HWND h, UINT Msg, WPARAM wParam, LPARAM lParam) {
  if (Msg == WM_NCCREATE) {
    std::lock_guard<std::mutex> g(gTabLock);
    gTabs[h] = TTabWindow{};
    return DefWindowProcW(h, Msg, wParam, lParam);
  }
  if (Msg == WM_NCDESTROY) {
    {
      std::lock_guard<std::mutex> g(gTabLock);
      gTabs.erase(h);
    }
    return DefWindowProcW(h, Msg, wParam, lParam);
  }
  TTabWindow* T = TabOf(h);
  if (!T) return DefWindowProcW(h, Msg, wParam, lParam);
  // Taken on entry; an insertion below still relies on it as the number of tabs before the change.
  int count = static_cast<int>(T->Items.size());
  // The signed test comes first because wParam is unsigned and a sender's -1 arrives as a huge
  // number.
  auto valid = [&](WPARAM i) { return static_cast<intptr_t>(i) >= 0 && static_cast<int>(i) < count; };
  auto changed = [&] {
    UpdateTabArrows(h);
    InvalidateRect(h, nullptr, true);
  };
  switch (Msg) {
    case TCM_GETITEMCOUNT: return count;
    case TCM_INSERTITEMW: {
      auto* item = reinterpret_cast<const TCITEMW*>(lParam);
      if (!item || static_cast<intptr_t>(wParam) < 0) return -1;
      // An index past the end appends; the answer is the index really used.
      int at = std::min(static_cast<int>(wParam), count);
      TTabItem n;
      if ((item->mask & TCIF_TEXT) && item->pszText) n.Text = item->pszText;
      if (item->mask & TCIF_IMAGE) n.Image = item->iImage;
      if (item->mask & TCIF_PARAM) n.Param = item->lParam;
      if (item->mask & TCIF_STATE) n.State = item->dwState & item->dwStateMask;
      // A tab inserted at or before the selection pushes it up: with Cur 1, inserting at 1 makes
      // it 2, the same tab as before.
      T->Items.insert(T->Items.begin() + at, n);
      // The first tab of an empty window becomes the selection.
      if (T->Cur < 0 && count == 0)
        T->Cur = 0;
      else if (T->Cur >= at)
        ++T->Cur;
      changed();
      return at;
    }
    case TCM_DELETEITEM:
      if (!valid(wParam)) return 0;
      // Deleting the selected tab leaves no selection and tells the parent nothing; deleting an
      // earlier one moves Cur down by one.
      T->Items.erase(T->Items.begin() + static_cast<int>(wParam));
      if (T->Cur == static_cast<int>(wParam))
        T->Cur = -1;
      else if (T->Cur > static_cast<int>(wParam))
        --T->Cur;
      changed();
      return 1;
    case TCM_DELETEALLITEMS:
      T->Items.clear();
      T->Cur = -1;
      T->First = 0;
      changed();
      return 1;
    case TCM_GETITEMW: {
      auto* item = reinterpret_cast<TCITEMW*>(lParam);
      if (!item || !valid(wParam)) return 0;
      const TTabItem& I = T->Items[wParam];
      if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0) {
        // One unit is kept for the terminating zero: cchTextMax 5 copies at most 4 units.
        size_t n = std::min(I.Text.size(), static_cast<size_t>(item->cchTextMax - 1));
        std::copy_n(I.Text.data(), n, item->pszText);
        item->pszText[n] = 0;
      }
      if (item->mask & TCIF_IMAGE) item->iImage = I.Image;
      if (item->mask & TCIF_PARAM) item->lParam = I.Param;
      if (item->mask & TCIF_STATE) item->dwState = I.State & item->dwStateMask;
      return 1;
    }
    case TCM_SETITEMW: {
      auto* item = reinterpret_cast<const TCITEMW*>(lParam);
      if (!item || !valid(wParam)) return 0;
      TTabItem& I = T->Items[wParam];
      if (item->mask & TCIF_TEXT) I.Text = item->pszText ? UnicodeString(item->pszText) : UnicodeString();
      if (item->mask & TCIF_IMAGE) I.Image = item->iImage;
      if (item->mask & TCIF_PARAM) I.Param = item->lParam;
      // Only the bits in dwStateMask change: state 1 with mask 2 and new value 2 becomes 3.
      if (item->mask & TCIF_STATE) I.State = (I.State & ~item->dwStateMask) | (item->dwState & item->dwStateMask);
      changed();
      return 1;
    }
    case TCM_GETCURSEL: return T->Cur;
    case TCM_SETCURSEL: {
      int old = T->Cur;
      // -1 takes the selection away; other indexes out of range fail.
      if (static_cast<intptr_t>(wParam) < -1 || static_cast<intptr_t>(wParam) >= count) return -1;
      // A change by program: unlike UserSelect it sends no notifications, so a parent can call it
      // from its own handlers without starting another round.
      T->Cur = static_cast<int>(static_cast<intptr_t>(wParam));
      ScrollToCur(h, *T);
      changed();
      return old;
    }
    case TCM_GETCURFOCUS: return T->Cur;
    case TCM_SETCURFOCUS:
      // Goes the user's way, with both notifications and the parent's right to refuse.
      if (valid(wParam)) UserSelect(h, static_cast<int>(wParam));
      return 0;
    case TCM_GETITEMRECT: {
      auto* r = reinterpret_cast<TRect*>(lParam);
      if (!r || !valid(wParam)) return 0;
      *r = LayoutTabs(h, *T).Items[wParam];
      return 1;
    }
    case TCM_HITTEST: {
      auto* info = reinterpret_cast<TCHITTESTINFO*>(lParam);
      if (!info) return -1;
      return HitTab(h, *T, info->pt, &info->flags);
    }
    case TCM_ADJUSTRECT: {
      auto* r = reinterpret_cast<TRect*>(lParam);
      if (!r) return 0;
      AdjustTabRect(h, LayoutTabs(h, *T), wParam != 0, *r);
      return 1;
    }
    case TCM_SETITEMSIZE: {
      TTabLayout L = LayoutTabs(h, *T);
      // Measured before the new sizes are stored, since the answer is the old size.
      int oldW = L.Items.empty() ? T->FixedW : L.Items[0].Width(), oldH = TabRowHeight(*T);
      // The low word is the width and the high word the height, both signed; 0 returns to the
      // measured size.
      T->FixedW = static_cast<int16_t>(lParam & 0xFFFF);
      T->FixedH = static_cast<int16_t>((lParam >> 16) & 0xFFFF);
      changed();
      return MakeLParam(oldW, oldH);
    }
    case TCM_SETPADDING:
      T->PadX = static_cast<int16_t>(lParam & 0xFFFF);
      T->PadY = static_cast<int16_t>((lParam >> 16) & 0xFFFF);
      T->PadSet = true;
      changed();
      return 0;
    case TCM_GETIMAGELIST: return reinterpret_cast<LRESULT>(T->Images);
    case TCM_SETIMAGELIST: {
      HIMAGELIST old = std::exchange(T->Images, reinterpret_cast<HIMAGELIST>(lParam));
      changed();
      return reinterpret_cast<LRESULT>(old);
    }
    case TCM_HIGHLIGHTITEM:
      if (!valid(wParam)) return 0;
      if (lParam & 0xFFFF)
        T->Items[wParam].State |= TCIS_HIGHLIGHTED;
      else
        T->Items[wParam].State &= ~TCIS_HIGHLIGHTED;
      changed();
      return 1;
    case TCM_DESELECTALL:
      // A nonzero wParam spares the selected tab; the index comes from the item's place in the
      // vector.
      for (TTabItem& I : T->Items)
        if (!wParam || static_cast<int>(&I - T->Items.data()) != T->Cur) I.State &= ~TCIS_BUTTONPRESSED;
      changed();
      return 0;
    case TCM_GETROWCOUNT: return LayoutTabs(h, *T).Rows;
    case WM_SETFONT:
      // Copied, so the sender's font need not outlive the message.
      if (wParam) T->Font = *reinterpret_cast<const TFont*>(wParam);
      changed();
      return 0;
    case WM_SIZE:
    case WM_STYLECHANGED: changed(); return 0;
    case WM_HSCROLL: {
      TTabLayout L = LayoutTabs(h, *T);
      // One tab per press. Overflow and MaxFirst do not depend on First, so a repaint is enough
      // and the arrows stay as they are.
      if ((wParam & 0xFFFF) == kLineBack && T->First > 0) --T->First;
      if ((wParam & 0xFFFF) == kLineForward && T->First < L.MaxFirst) ++T->First;
      InvalidateRect(h, nullptr, true);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      int hit = HitTab(h, *T, TPoint{ZvLParamX(lParam), ZvLParamY(lParam)}, nullptr);
      uint32_t style = static_cast<uint32_t>(GetWindowLongPtrW(h, GWL_STYLE));
      if (!(style & TCS_FOCUSNEVER)) SetFocus(h);
      // Ctrl on multi-select buttons presses or releases one more button.
      if (hit >= 0 && (wParam & MK_CONTROL) && (style & TCS_BUTTONS) && (style & TCS_MULTISELECT)) {
        // Toggles the button alone: the selection stays and the parent is not notified.
        T->Items[hit].State ^= TCIS_BUTTONPRESSED;
        InvalidateRect(h, nullptr, true);
        return 0;
      }
      if (hit >= 0) UserSelect(h, hit);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (GetWindowLongPtrW(h, GWL_STYLE) & TCS_HOTTRACK) {
        int hot = HitTab(h, *T, TPoint{ZvLParamX(lParam), ZvLParamY(lParam)}, nullptr);
        // Repaints only when the mouse enters another tab or leaves the tabs, not on every move.
        if (hot != T->Hot) {
          T->Hot = hot;
          InvalidateRect(h, nullptr, true);
        }
      }
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_LEFT || wParam == VK_RIGHT) {
        // There is no wrapping: UserSelect ignores a step past either end. With nothing selected,
        // Right goes to tab 0.
        int to = T->Cur + (wParam == VK_LEFT ? -1 : 1);
        UserSelect(h, to);
        // UserSelect notifies the parent, so the window may be gone by now; it does not scroll by
        // itself either.
        if ((T = TabOf(h))) ScrollToCur(h, *T);
        return 0;
      }
      break;
    // Asks dialog navigation to leave the arrow keys to this window, which needs them in
    // WM_KEYDOWN.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_PRINTCLIENT: PaintTabs(h, reinterpret_cast<HDC>(wParam)); return 0;
    case WM_PAINT: PaintIntoTarget(h, &PaintTabs); return 0;
  }
  return DefWindowProcW(h, Msg, wParam, lParam);
}

void PaintArrows(HWND h, HDC DC) {
  if (!DC) return;
  TRect client;
  GetClientRect(h, client);
  // The halves must match the split in UpDownWindowProc, or a press would scroll against the arrow
  // drawn there.
  int half = client.Width() / 2;
  TRect back = Rect(0, 0, half, client.Height()), forward = Rect(half, 0, client.Width(), client.Height());
  TCustomStyleServices* style = StyleServices();
  if (style->Enabled()) {
    // The spin element's left and right buttons (parts 3 and 4).
    style->DrawElement(DC, {teSpin, 4, 1}, back);
    style->DrawElement(DC, {teSpin, 3, 1}, forward);
    return;
  }
  DrawFrameControl(DC, back, DFC_SCROLL, DFCS_SCROLLLEFT);
  DrawFrameControl(DC, forward, DFC_SCROLL, DFCS_SCROLLRIGHT);
}

// The arrows: a press on the left half asks the parent to scroll back, on
// the right half forward.
LRESULT UpDownWindowProc(HWND h, UINT Msg, WPARAM wParam, LPARAM lParam) {
  switch (Msg) {
    case WM_LBUTTONDOWN: {
      TRect client;
      GetClientRect(h, client);
      // At a width of 34, X 16 scrolls back and 17 forward. The arrows keep no position of their
      // own; the tab window holds it in First.
      WPARAM code = ZvLParamX(lParam) < client.Width() / 2 ? kLineBack : kLineForward;
      if (HWND parent = GetParent(h)) SendMessageW(parent, WM_HSCROLL, code, static_cast<LPARAM>(h));
      return 0;
    }
    case WM_LBUTTONUP: return 0;
    case WM_PRINTCLIENT: PaintArrows(h, reinterpret_cast<HDC>(wParam)); return 0;
    case WM_PAINT: PaintIntoTarget(h, &PaintArrows); return 0;
  }
  return DefWindowProcW(h, Msg, wParam, lParam);
}

}  // namespace

bool InitCommonControlsEx(uint32_t AClasses) {
  // Comparing the procedure makes repeated calls harmless and registers again when the name is
  // unknown or belongs to another procedure.
  if ((AClasses & ICC_TAB_CLASSES) && ZvClassWindowProc(WC_TABCONTROL) != &TabWindowProc)
    RegisterClassW(WC_TABCONTROL, &TabWindowProc);
  // The tab class brings the arrows' class with it, because an overflowing row creates them.
  if ((AClasses & (ICC_TAB_CLASSES | ICC_UPDOWN_CLASS)) && ZvClassWindowProc(UPDOWN_CLASS) != &UpDownWindowProc)
    RegisterClassW(UPDOWN_CLASS, &UpDownWindowProc);
  return true;
}
