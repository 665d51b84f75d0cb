// The tree view: its nodes and their collection, expanding, selection,
// the buttons and lines, the scroll bars and custom draw.
#include "ComCtrls.h"

#include <algorithm>

#include "Styles.h"
#include "VclGraphics.h"
#include "Forms.h"
#include "SysUtils.h"

// ---------------------------------------------------------------------------
// Tree view

namespace {
// Room on either side of a caption. Measuring in DisplayRect and UpdateBars and drawing in Paint
// use the same value, so the rectangles agree.
constexpr int kTreeTextPad = 2;
constexpr int kTreeButtonSize = 9;

// Adds everything below ANode in tree order, closed branches included, but not ANode itself.
void TreeCollect(const TTreeNode* ANode, std::vector<TTreeNode*>& AOut) {
  for (int i = 0; i < ANode->Count(); ++i) {
    AOut.push_back(ANode->Item(i));
    TreeCollect(ANode->Item(i), AOut);
  }
}
}  // namespace

void TTreeNode::SetText(const UnicodeString& AValue) {
  fText = AValue;
  fOwner->Changed();
}

int TTreeNode::Level() const {
  int l = 0;
  for (TTreeNode* p = fParent; p; p = p->fParent) ++l;
  return l;
}

void TTreeNode::SetExpanded(bool AValue) {
  if (fExpanded == AValue) return;
  fExpanded = AValue;
  fOwner->Changed();
}

void TTreeNode::Expand(bool ARecurse) {
  // Each node of the branch reports its own change, so a large recursive expansion is cheaper
  // between BeginUpdate and EndUpdate.
  fExpanded = true;
  if (ARecurse)
    for (auto& c : fChildren) c->Expand(true);
  fOwner->Changed();
}

void TTreeNode::Collapse(bool ARecurse) {
  fExpanded = false;
  if (ARecurse)
    for (auto& c : fChildren) c->Collapse(true);
  fOwner->Changed();
}

bool TTreeNode::IsVisible() const {
  // Only the ancestors count, not the node's own state, so a root is visible by this test. Whether
  // it is scrolled into the window plays no part.
  for (TTreeNode* p = fParent; p; p = p->fParent)
    if (!p->fExpanded) return false;
  return true;
}

bool TTreeNode::Selected() const { return fOwner->Owner() && fOwner->Owner()->Selected() == this; }

TRect TTreeNode::DisplayRect(bool ATextOnly) const {
  TCustomTreeView* view = fOwner->Owner();
  if (!view || !IsVisible()) return TRect{};
  std::vector<TTreeNode*> rows = view->VisibleNodes();
  auto it = std::find(rows.begin(), rows.end(), this);
  if (it == rows.end()) return TRect{};
  const int h = view->ItemHeight();
  // Rows above the top one get negative positions: row 2 with top row 5 and a height of 16 stands
  // at -48. A node inside a closed branch gives an empty rectangle.
  const int y = (static_cast<int>(it - rows.begin()) - view->TopIndex()) * h;
  if (!ATextOnly) return Rect(0, y, view->ClientRect().Right, y + h);
  const int x = view->NodeX(this);
  return Rect(x, y, x + ZvTextMetrics().TextWidth(view->Font(), fText) + 2 * kTreeTextPad, y + h);
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* AParent, const UnicodeString& AText) {
  auto node = std::make_unique<TTreeNode>(this, AParent, AText);
  TTreeNode* n = node.get();
  (AParent ? AParent->fChildren : fRoots).push_back(std::move(node));
  Changed();
  return n;
}

void TTreeNodes::Delete(TTreeNode* ANode) {
  if (!ANode) return;
  if (fOwner && fOwner->fSelected) {
    // The selection is dropped if it is the node or anything below it, because erasing the node
    // frees its whole branch. This goes round SetSelected, so OnChange is not called.
    for (TTreeNode* p = fOwner->fSelected; p; p = p->Parent())
      if (p == ANode) {
        fOwner->fSelected = nullptr;
        break;
      }
  }
  auto& list = ANode->Parent() ? ANode->Parent()->fChildren : fRoots;
  list.erase(std::remove_if(list.begin(), list.end(), [&](auto& n) { return n.get() == ANode; }), list.end());
  Changed();
}

void TTreeNodes::Clear() {
  if (fOwner) fOwner->fSelected = nullptr;
  fRoots.clear();
  Changed();
}

int TTreeNodes::Count() const {
  std::vector<TTreeNode*> all;
  for (auto& r : fRoots) {
    all.push_back(r.get());
    TreeCollect(r.get(), all);
  }
  return static_cast<int>(all.size());
}

void TTreeNodes::EndUpdate() {
  // Updates nest, and the view hears of them once, when the last one ends. A call without an open
  // update does nothing.
  if (fUpdates > 0 && --fUpdates == 0) Changed();
}

void TTreeNodes::Changed() {
  if (fUpdates == 0 && fOwner) fOwner->NodesChanged();
}

TCustomTreeView::TCustomTreeView(TComponent* AOwner)
    : TZvScrolledView(AOwner), fItems(std::make_unique<TTreeNodes>(this)) {
  SetBounds(0, 0, 121, 97);
  SetTabStop(true);
}

TCustomTreeView::~TCustomTreeView() {
  // With an update open, Clear does not reach NodesChanged, so no scroll bars or painting are
  // asked of a view that is being destroyed.
  fItems->BeginUpdate();
  fItems->Clear();
}

void TCustomTreeView::SetIndent(int AValue) {
  fIndent = std::max(AValue, 0);
  NodesChanged();
}

void TCustomTreeView::SetShowRoot(bool AValue) {
  if (fShowRoot == AValue) return;
  fShowRoot = AValue;
  // The setting is a window style as well as a shift of the text, so the window is remade and the
  // widths are measured again. SetShowButtons moves no text and only needs repainting.
  if (HandleAllocated()) RecreateWnd();
  NodesChanged();
}

void TCustomTreeView::SetShowButtons(bool AValue) {
  if (fShowButtons == AValue) return;
  fShowButtons = AValue;
  if (HandleAllocated()) RecreateWnd();
  Invalidate();
}

void TCustomTreeView::SetSelected(TTreeNode* ANode) {
  if (fSelected == ANode) return;
  fSelected = ANode;
  // The selected node shows: chosen by the keys or by the program.
  if (ANode) {
    std::vector<TTreeNode*> rows = VisibleNodes();
    auto at = std::find(rows.begin(), rows.end(), ANode);
    // A node in a closed branch is not among the rows; it is selected all the same, without
    // scrolling.
    if (at != rows.end()) ScrollRowIntoView(static_cast<int>(at - rows.begin()), ClientRect().Height() / ItemHeight());
  }
  Invalidate();
  if (OnChange) OnChange(this);
}

// The lower limit of 16 also keeps the height from being 0, and other methods divide by it.
int TCustomTreeView::ItemHeight() { return std::max(16, ZvTextMetrics().TextHeight(Font()) + 3); }

std::vector<TTreeNode*> TCustomTreeView::VisibleNodes() const {
  std::vector<TTreeNode*> rows;
  std::vector<TTreeNode*> stack;
  // Nodes go on the stack in reverse so that the first one comes off first. An open A with A1 and
  // A2, followed by B, gives A, A1, A2, B. The position in this list is the row number used for
  // scrolling, painting and hit tests.
  for (int i = fItems->RootCount() - 1; i >= 0; --i) stack.push_back(fItems->Root(i));
  while (!stack.empty()) {
    TTreeNode* n = stack.back();
    stack.pop_back();
    rows.push_back(n);
    if (n->Expanded())
      for (int k = n->Count() - 1; k >= 0; --k) stack.push_back(n->Item(k));
  }
  return rows;
}

TTreeNode* TCustomTreeView::TopItem() const {
  std::vector<TTreeNode*> rows = VisibleNodes();
  return fTopIndex < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(fTopIndex)] : nullptr;
}

int TCustomTreeView::NodeX(const TTreeNode* ANode) const {
  // With an indent of 20 and no scrolling, a node at level 1 starts at 40 if the root column is
  // shown and at 20 if not. The cell of its button is the indent just left of that.
  return (ANode->Level() + (fShowRoot ? 1 : 0)) * fIndent - fHorzPos;
}

TTreeNode* TCustomTreeView::GetNodeAt(int X, int Y) {
  (void)X;
  if (Y < 0) return nullptr;
  std::vector<TTreeNode*> rows = VisibleNodes();
  // With top row 3 and a height of 16, Y 40 is row 5. X does not matter: the whole row belongs to
  // its node, and MouseDown checks for the button itself.
  const int i = fTopIndex + Y / ItemHeight();
  return i < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(i)] : nullptr;
}

bool TCustomTreeView::HasButtonsStyle() {
  // An existing window is asked for its actual style, which Paint then follows; the field counts
  // only until there is one.
  if (!HandleAllocated()) return fShowButtons;
  return (GetWindowLongPtrW(Handle(), GWL_STYLE) & TVS_HASBUTTONS) != 0;
}

void TCustomTreeView::CreateParams(TCreateParams& AParams) {
  TZvScrolledView::CreateParams(AParams);
  if (fShowButtons) AParams.Style |= TVS_HASBUTTONS;
  if (fShowRoot) AParams.Style |= TVS_LINESATROOT;
  AParams.Style |= TVS_SHOWSELALWAYS;
}

void TCustomTreeView::NodesChanged() {
  UpdateScrollBars();
  Invalidate();
}

void TCustomTreeView::UpdateBars() {
  std::vector<TTreeNode*> rows = VisibleNodes();
  const int h = ItemHeight();
  // Twice: a bar that comes takes room from the other direction.
  for (int pass = 0; pass < 2; ++pass) {
    TRect client = ClientRect();
    int widest = 0;
    for (TTreeNode* n : rows)
      widest =
          std::max(widest, NodeX(n) + fHorzPos + ZvTextMetrics().TextWidth(Font(), n->Text()) + 2 * kTreeTextPad);
    // When the content gets narrower, the position is pulled back so that the view is not left
    // scrolled past its end.
    fHorzPos = std::clamp(fHorzPos, 0, std::max(widest - client.Width(), 0));
    SetVertBar(static_cast<int>(rows.size()), std::max(client.Height() / h, 1));
    SCROLLINFO hz;
    hz.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    hz.nMin = 0, hz.nMax = std::max(widest - 1, 0), hz.nPage = static_cast<UINT>(std::max(client.Width(), 1)),
    hz.nPos = fHorzPos;
    if (widest > client.Width()) SetScrollInfo(Handle(), SB_HORZ, hz, true);
    else ShowScrollBar(Handle(), SB_HORZ, false);
  }
}

bool TCustomTreeView::IsCustomDrawn(TCustomDrawTarget ATarget, TCustomDrawStage AStage) {
  return ATarget == dtItem && AStage == cdPrePaint && static_cast<bool>(OnCustomDrawItem);
}

bool TCustomTreeView::CustomDrawItem(TTreeNode* ANode, TCustomDrawState AState, TCustomDrawStage AStage,
                                     bool& APaintImages) {
  (void)APaintImages;
  // The default drawing goes ahead unless a handler sets this to false because it has drawn the
  // node itself.
  bool draw = true;
  if (AStage == cdPrePaint && OnCustomDrawItem) OnCustomDrawItem(this, ANode, AState, draw);
  return draw;
}

TImageList* TCustomTreeView::GetDragImages() {
  if (!fSelected) return nullptr;
  const TRect r = fSelected->DisplayRect(true);
  if (!fDragImages) fDragImages = std::make_unique<TImageList>(nullptr);
  // A selected node inside a closed branch has an empty rectangle, so the size is kept at 1 by 1
  // or more.
  fDragImages->SetSize(std::max(r.Width(), 1), std::max(r.Height(), 1));
  TBitmap picture(std::max(r.Width(), 1), std::max(r.Height(), 1));
  picture.Canvas().Brush.SetColor(ColorToRGB(clHighlight));
  picture.Canvas().FillRect(Rect(0, 0, picture.Width(), picture.Height()));
  picture.Canvas().Font.Assign(&Font());
  picture.Canvas().Font.SetColor(ColorToRGB(clHighlightText));
  picture.Canvas().Brush.SetStyle(bsClear);
  picture.Canvas().TextOut(kTreeTextPad, 1, fSelected->Text());
  fDragImages->AddMasked(picture, clFuchsia);
  return fDragImages.get();
}

void TCustomTreeView::DrawButton(TZvCanvas* C, const TRect& ACell, bool AExpanded) {
  const int s = kTreeButtonSize;
  // Centres the box in its cell: in a cell 19 wide and 16 high the 9 pixel box starts 5 from the
  // left and 3 from the top.
  const int l = ACell.Left + (ACell.Width() - s) / 2, t = ACell.Top + (ACell.Height() - s) / 2;
  C->SetBrushColor(ColorToRGB(clWindow));
  C->FillRect(Rect(l, t, l + s, t + s));
  C->SetPenColor(ColorToRGB(clGrayText));
  C->Polyline({{l, t}, {l + s - 1, t}, {l + s - 1, t + s - 1}, {l, t + s - 1}, {l, t}});
  C->SetPenColor(ColorToRGB(clWindowText));
  const int cx = l + s / 2, cy = t + s / 2;
  C->Polyline({{l + 2, cy}, {l + s - 2, cy}});
  // The upright stroke turns the minus of an open node into the plus of a closed one.
  if (!AExpanded) C->Polyline({{cx, t + 2}, {cx, t + s - 2}});
}

void TCustomTreeView::Paint() {
  TZvCanvas* c = Canvas();
  if (!c) return;
  const TRect client = ClientRect();
  c->SetBrushColor(ColorToRGB(fColor));
  c->FillRect(client);
  std::vector<TTreeNode*> rows = VisibleNodes();
  const int h = ItemHeight();
  const bool buttons = HasButtonsStyle();
  const bool focused = Focused();
  c->SetFont(ZvCanvasFont(fFont));
  for (int i = fTopIndex, y = 0; i < static_cast<int>(rows.size()) && y < client.Bottom; ++i, y += h) {
    TTreeNode* node = rows[static_cast<size_t>(i)];
    TCustomDrawState state;
    if (node == fSelected) state.Include(cdsSelected);
    if (focused) state.Include(cdsFocused);
    // The colours are set for each row anew, since the row before may have been the selected one.
    // They come before the custom draw, so what a handler changes on the canvas applies to the
    // default drawing.
    c->SetBrushColor(ColorToRGB(fColor));
    c->SetTextColor(ColorToRGB(fFont.Color()));
    if (node == fSelected) {
      c->SetBrushColor(ColorToRGB(focused ? clHighlight : clBtnFace));
      c->SetTextColor(ColorToRGB(focused ? clHighlightText : clWindowText));
    }
    bool images = true, draw = true;
    if (IsCustomDrawn(dtItem, cdPrePaint)) draw = CustomDrawItem(node, state, cdPrePaint, images);
    if (draw) {
      const int x = NodeX(node);
      const TRect text = Rect(x, y, x + ZvTextMetrics().TextWidth(fFont, node->Text()) + 2 * kTreeTextPad, y + h);
      c->FillRect(text);
      TRect box = Rect(text.Left + kTreeTextPad, y, text.Right, y + h);
      c->DrawText(node->Text(), box, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
      if (buttons && node->HasChildren() && (node->Level() > 0 || fShowRoot))
        DrawButton(c, Rect(x - fIndent, y, x, y + h), node->Expanded());
    }
    if (IsCustomDrawn(dtItem, cdPostPaint)) CustomDrawItem(node, state, cdPostPaint, images);
  }
}

void TCustomTreeView::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (CanFocus()) SetFocus();
  TZvScrolledView::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  TTreeNode* node = GetNodeAt(X, Y);
  if (!node) return;
  const int x = NodeX(node);
  // The whole cell left of the text toggles the node, not just the drawn box, and the selection
  // stays where it was. The place and the root condition must match those in Paint.
  if (node->HasChildren() && X >= x - fIndent && X < x && (node->Level() > 0 || fShowRoot)) {
    node->SetExpanded(!node->Expanded());
    return;
  }
  SetSelected(node);
}

void TCustomTreeView::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    // The arrows move in the tree, not to the next control of the dialog.
    case WM_GETDLGCODE: Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; return;
    case WM_HSCROLL:
      ScrollMessage(Message, SB_HORZ, 10, fHorzPos);
      return;
    case WM_KEYDOWN: {
      std::vector<TTreeNode*> rows = VisibleNodes();
      auto at = std::find(rows.begin(), rows.end(), fSelected);
      // With no selection, or one hidden in a closed branch, the index is -1: Down then selects
      // the first row and Up does nothing.
      const int i = at == rows.end() ? -1 : static_cast<int>(at - rows.begin());
      switch (Message.WParam) {
        case VK_DOWN:
          if (i + 1 < static_cast<int>(rows.size())) SetSelected(rows[static_cast<size_t>(i + 1)]);
          return;
        case VK_UP:
          if (i > 0) SetSelected(rows[static_cast<size_t>(i - 1)]);
          return;
        case VK_RIGHT:
          if (fSelected) fSelected->SetExpanded(true);
          return;
        case VK_LEFT:
          // The first press closes an open node, the next one goes to its parent. A closed root
          // stays selected.
          if (fSelected && fSelected->Expanded()) fSelected->SetExpanded(false);
          else if (fSelected && fSelected->Parent()) SetSelected(fSelected->Parent());
          return;
        default: break;
      }
      break;
    }
    default: break;
  }
  TZvScrolledView::Dispatch(Message);
}
