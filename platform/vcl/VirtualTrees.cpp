/*
 * Keeps a tree of linked nodes under a hidden root and shows it as rows of one height, with a
 * header, buttons, lines, images, selection, dragging and editing in place. Nodes are made as bare
 * counts; their contents, texts and children are asked for through events when a walk, the
 * painting or an expansion first needs them. Structure and option changes end in Invalidate, which
 * also marks the scroll bar to be worked out before the next paint. Keyboard, mouse and timer
 * handlers turn input into focus, selection, expansion and edits. The string tree adds text
 * drawing, and the last two functions register the scroll-bar style hook.
 */
#include "VirtualTrees.h"

#include <algorithm>
#include <cstring>

#include "WinApi.h"

namespace {
// The timer of a slow click's edit.
constexpr uintptr_t kEditTimer = 0x5654;
}  // namespace

// ---------------------------------------------------------------------------
// Options

void TCustomVirtualTreeOptions::SetPaintOptions(uint32_t AValue) {
  // An equal value returns early, so setting the same options again costs no repaint.
  if (fPaint == AValue) return;
  fPaint = AValue;
  if (fOwner) fOwner->Invalidate();
}

void TCustomVirtualTreeOptions::Assign(TPersistent* ASource) {
  // A source of another class is left to the base class, and nothing here changes.
  auto* s = dynamic_cast<TCustomVirtualTreeOptions*>(ASource);
  if (!s) {
    TPersistent::Assign(ASource);
    return;
  }
  fSelection = s->fSelection;
  fMisc = s->fMisc;
  fAuto = s->fAuto;
  // Goes through the setter, unlike the fields above, so that the tree repaints when the paint
  // options differ.
  SetPaintOptions(s->fPaint);
}

void TStringTreeOptions::Assign(TPersistent* ASource) {
  // The common options are copied first. A source that has them but no string options leaves
  // fString as it was.
  TCustomVirtualTreeOptions::Assign(ASource);
  if (auto* s = dynamic_cast<TStringTreeOptions*>(ASource)) fString = s->fString;
}

// ---------------------------------------------------------------------------
// Colours

TVTColors::TVTColors(TBaseVirtualTree* AOwner) : fOwner(AOwner) {
  // The position in this table is the colour index that GetColor and SetColor take, so a new
  // colour must keep table and indices in step.
  static const TColor defaults[kCount] = {
      clBtnShadow,  clHighlight, clHighlight, clHighlight, clBtnFace,     clBtnShadow,
      clBtnFace,    clBtnFace,   clWindowText, clHighlight, clBtnFace,    clHighlight,
      clHighlight,  clHighlight, clBtnShadow,  clHighlightText, clBtnFace};
  std::copy(std::begin(defaults), std::end(defaults), fColors);
}

// An index out of range answers clNone here and is ignored by SetColor, so neither reaches past
// the array.
TColor TVTColors::GetColor(int AIndex) { return AIndex >= 0 && AIndex < kCount ? fColors[AIndex] : clNone; }

void TVTColors::SetColor(int AIndex, TColor AValue) {
  if (AIndex < 0 || AIndex >= kCount || fColors[AIndex] == AValue) return;
  fColors[AIndex] = AValue;
  if (fOwner) fOwner->Invalidate();
}

void TVTColors::Assign(TPersistent* ASource) {
  auto* s = dynamic_cast<TVTColors*>(ASource);
  if (!s) {
    TPersistent::Assign(ASource);
    return;
  }
  // The whole array is copied at once and the tree told once, instead of one repaint for each
  // colour that differs.
  std::copy(std::begin(s->fColors), std::end(s->fColors), fColors);
  if (fOwner) fOwner->Invalidate();
}

// ---------------------------------------------------------------------------
// Header

void TVirtualTreeColumn::SetOptions(TVTColumnOptions AValue) {
  if (fOptions == AValue) return;
  fOptions = AValue;
  if (fHeader) fHeader->Changed();
}

TVirtualTreeColumn* TVTHeader::AddColumn(const UnicodeString& AText, int AWidth) {
  // The header owns the column. Because the vector holds pointers, the column answered to the
  // caller keeps its address when later columns make the vector grow. A new column starts as the
  // last one, its position equal to its index.
  auto c = std::make_unique<TVirtualTreeColumn>();
  c->fHeader = this;
  c->fIndex = ColumnCount();
  c->fPosition = c->fIndex;
  c->fText = AText;
  c->fWidth = AWidth;
  fColumns.push_back(std::move(c));
  Changed();
  return fColumns.back().get();
}

void TVTHeader::SetOptions(uint32_t AValue) {
  if (fOptions == AValue) return;
  fOptions = AValue;
  Changed();
}

// The column that carries the tree's text and images: the first visible one by index, not by
// position. With all columns hidden it is 0; with no columns at all it is NoColumn, and callers
// pass either on to the events.
TColumnIndex TVTHeader::MainColumn() const {
  for (const auto& c : fColumns)
    if (c->Options() & coVisible) return c->Index();
  return fColumns.empty() ? NoColumn : 0;
}

void TVTHeader::UpdatePositions() {
  std::vector<TVirtualTreeColumn*> order;
  for (const auto& c : fColumns) order.push_back(c.get());
  // The sort is stable, so columns that share a position stay in index order. A hidden column gets
  // a left edge but takes no room: widths 50, 30 (hidden) and 40 give left edges 0, 50 and 50.
  std::stable_sort(order.begin(), order.end(),
                   [](const TVirtualTreeColumn* a, const TVirtualTreeColumn* b) { return a->fPosition < b->fPosition; });
  int left = 0;
  for (auto* c : order) {
    c->fLeft = left;
    if (c->Options() & coVisible) left += c->fWidth;
  }
  Changed();
}

void TVTHeader::Changed() {
  if (fOwner) fOwner->Invalidate();
}

// ---------------------------------------------------------------------------
// The tree: structure

TBaseVirtualTree::TBaseVirtualTree(TComponent* AOwner)
    : TCustomControl(AOwner), fRoot(std::make_unique<TVirtualNode>()), fHeader(this) {
  // The root is never shown. It counts as initialised and expanded from the start so that it is
  // never sent to the events, and its children are the top-level rows.
  fRoot->States = vsInitialized | vsExpanded;
  fControlStyle.Include(csCaptureMouse);
  fControlStyle.Include(csClickEvents);
  fControlStyle.Include(csOpaque);
  fTabStop = true;
  SetColor(clWindow);
  SetBounds(0, 0, 200, 100);
}

TBaseVirtualTree::~TBaseVirtualTree() {
  // Frees the nodes while the tree's fields still exist, since FreeNode uses them. In a destructor
  // a virtual call stops at this class, so an override of DoFreeNode in a derived class does not
  // run here, though the OnFreeNode event does.
  DeleteChildren(fRoot.get());
}

// Makes a node that belongs to no parent yet; LinkAsChild must follow. The data block is
// zero-filled and at least one byte long, so Data is never null even when the node data size is 0.
// The node is not initialised: InitNode does that when it is first needed.
PVirtualNode TBaseVirtualTree::NewNode() {
  auto* n = new TVirtualNode;
  n->Data = std::make_unique<uint8_t[]>(std::max(fNodeDataSize, 1u));
  std::memset(n->Data.get(), 0, std::max(fNodeDataSize, 1u));
  return n;
}

void TBaseVirtualTree::SetNodeDataSize(unsigned AValue) {
  // Ignored once there are nodes, because their data blocks were made with the old size.
  if (fRoot->ChildCount == 0) fNodeDataSize = AValue;
}

void* TBaseVirtualTree::GetNodeData(PVirtualNode ANode) const {
  // The root has no user data, and a data size of 0 answers nullptr although each node holds a
  // one-byte block.
  return ANode && ANode != fRoot.get() && fNodeDataSize > 0 ? ANode->Data.get() : nullptr;
}

void TBaseVirtualTree::Renumber(PVirtualNode AParent) {
  unsigned i = 0;
  for (PVirtualNode c = AParent->FirstChild; c; c = c->NextSibling) c->Index = i++;
  AParent->ChildCount = i;
}

// Puts an unlinked node in front of ABefore, or at the end when ABefore is null. ABefore must be a
// child of AParent. The neighbours, or the parent's first and last pointers where there is no
// neighbour, are set on both sides, and the parent is marked as having children.
void TBaseVirtualTree::LinkAsChild(PVirtualNode AParent, PVirtualNode ANode, PVirtualNode ABefore) {
  ANode->Parent = AParent;
  ANode->NextSibling = ABefore;
  ANode->PrevSibling = ABefore ? ABefore->PrevSibling : AParent->LastChild;
  if (ANode->PrevSibling) ANode->PrevSibling->NextSibling = ANode;
  else AParent->FirstChild = ANode;
  if (ABefore) ABefore->PrevSibling = ANode;
  else AParent->LastChild = ANode;
  AParent->States |= vsHasChildren;
  // Appending numbers only the new node, so a level of n children is made
  // in n steps, not n * n / 2.
  if (!ABefore) {
    ANode->Index = ANode->PrevSibling ? ANode->PrevSibling->Index + 1 : 0;
    ++AParent->ChildCount;
  } else {
    Renumber(AParent);
  }
}

// Takes the node with its whole branch out of the sibling chain, leaving its own children linked
// to it. A node without a parent is already out, so nothing happens. The siblings left are
// numbered again from 0.
void TBaseVirtualTree::Unlink(PVirtualNode ANode) {
  PVirtualNode p = ANode->Parent;
  if (!p) return;
  if (ANode->PrevSibling) ANode->PrevSibling->NextSibling = ANode->NextSibling;
  else p->FirstChild = ANode->NextSibling;
  if (ANode->NextSibling) ANode->NextSibling->PrevSibling = ANode->PrevSibling;
  else p->LastChild = ANode->PrevSibling;
  ANode->Parent = ANode->PrevSibling = ANode->NextSibling = nullptr;
  Renumber(p);
  // A node that lost its last child drops its button and its expanded state. The root is spared,
  // because its rows must go on counting as expanded.
  if (p->ChildCount == 0 && p != fRoot.get()) p->States &= ~(vsHasChildren | vsExpanded);
}

// Frees a branch from the leaves up. The node itself must already be unlinked, or its parent and
// siblings would keep pointers to freed memory. Each node's free event runs before the node is
// deleted, so a handler can still read its data.
void TBaseVirtualTree::FreeNode(PVirtualNode ANode) {
  ANode->States |= vsDeleting;
  while (ANode->LastChild) {
    PVirtualNode c = ANode->LastChild;
    Unlink(c);
    FreeNode(c);
  }
  DoFreeNode(ANode);
  // From here on every reference the tree holds to the node is dropped: the selected count must
  // match the marks, and a focus, drop target or edit left behind would point at freed memory.
  if (ANode->States & vsSelected) --fSelectedCount;
  if (fFocusedNode == ANode) fFocusedNode = nullptr;
  if (fDropTarget == ANode) fDropTarget = nullptr;
  // A node going away takes its open edit with it, unstored.
  if (fPendingEdit == ANode) CancelPendingEdit();
  if (fEditNode == ANode) {
    // Cleared before the edit is hidden, so that a loss of focus caused by hiding finds no open
    // edit and stores no text for the dying node.
    fEditNode = nullptr;
    if (fEdit) fEdit->SetVisible(false);
  }
  delete ANode;
}

PVirtualNode TBaseVirtualTree::AddChild(PVirtualNode AParent) {
  PVirtualNode p = AParent ? AParent : fRoot.get();
  PVirtualNode n = NewNode();
  LinkAsChild(p, n, nullptr);
  Invalidate();
  return n;
}

// Grows with uninitialised nodes at the end or shrinks from the end, so nodes that stay keep their
// index and data. A null node means the top level.
void TBaseVirtualTree::SetChildCount(PVirtualNode ANode, unsigned ACount) {
  PVirtualNode p = ANode ? ANode : fRoot.get();
  while (p->ChildCount < ACount) LinkAsChild(p, NewNode(), nullptr);
  while (p->ChildCount > ACount) DeleteNode(p->LastChild);
  // Needed when the node had no children to begin with: then no Unlink ran to clear the mark, and
  // a node whose initialisation answered 0 children would keep its button.
  if (ACount == 0 && p != fRoot.get()) p->States &= ~vsHasChildren;
  Invalidate();
}

void TBaseVirtualTree::DeleteNode(PVirtualNode ANode) {
  if (!ANode || ANode == fRoot.get()) return;
  // Unlinked first, because FreeNode expects a node that nothing in the tree points to as a child
  // or sibling.
  Unlink(ANode);
  FreeNode(ANode);
  Invalidate();
}

void TBaseVirtualTree::DeleteChildren(PVirtualNode ANode) {
  PVirtualNode p = ANode ? ANode : fRoot.get();
  while (p->LastChild) {
    PVirtualNode c = p->LastChild;
    Unlink(c);
    FreeNode(c);
  }
  Invalidate();
}

void TBaseVirtualTree::Clear() {
  DeleteChildren(fRoot.get());
  // With no rows left the old scroll position means nothing; new contents start at the top.
  fOffsetY = 0;
}

// Hides the root from callers and events: a top-level node answers nullptr, which methods such as
// AddChild and DeleteChildren take to mean the root again.
PVirtualNode TBaseVirtualTree::NodeParent(PVirtualNode ANode) const {
  return ANode && ANode->Parent != fRoot.get() ? ANode->Parent : nullptr;
}

unsigned TBaseVirtualTree::GetNodeLevel(PVirtualNode ANode) const {
  // Counts the parents below the root, so a top-level node has level 0 and its child level 1.
  unsigned level = 0;
  for (PVirtualNode p = ANode ? ANode->Parent : nullptr; p && p != fRoot.get(); p = p->Parent) ++level;
  return level;
}

bool TBaseVirtualTree::IsAncestor(PVirtualNode AAncestor, PVirtualNode ANode) const {
  // Unlike GetNodeLevel, the walk includes the root, so the root is an ancestor of every linked
  // node. A node is not its own ancestor; MoveTo tests that case apart.
  for (PVirtualNode p = ANode ? ANode->Parent : nullptr; p; p = p->Parent)
    if (p == AAncestor) return true;
  return false;
}

// The next node in depth-first order, whether or not its parents are expanded, and without
// initialising anything. After the last child it climbs until a parent has a next sibling: with A
// (A1, A2) and B the order is A, A1, A2, B.
PVirtualNode TBaseVirtualTree::GetNext(PVirtualNode ANode) const {
  if (!ANode) return nullptr;
  if (ANode->FirstChild) return ANode->FirstChild;
  for (PVirtualNode n = ANode; n && n != fRoot.get(); n = n->Parent)
    if (n->NextSibling) return n->NextSibling;
  return nullptr;
}

// Setting the mark makes no children yet; it gives the node a button, and expanding it later asks
// for them. Clearing the mark deletes the children there are.
void TBaseVirtualTree::SetHasChildren(PVirtualNode ANode, bool AValue) {
  if (!ANode || ANode == fRoot.get()) return;
  if (AValue) ANode->States |= vsHasChildren;
  else {
    DeleteChildren(ANode);
    ANode->States &= ~(vsHasChildren | vsExpanded);
  }
  Invalidate();
}

// ---------------------------------------------------------------------------
// Initialisation and expanding

void TBaseVirtualTree::InitNode(PVirtualNode ANode) {
  if (!ANode || ANode == fRoot.get()) return;
  // Marked before the event runs, so a handler that asks for this node's text does not start the
  // initialisation again.
  ANode->States |= vsInitialized;
  // The event starts from the present mark, so a handler that leaves the states alone keeps what
  // SetHasChildren or existing children said before.
  TVirtualNodeInitStates init = (ANode->States & vsHasChildren) ? TVirtualNodeInitStates(ivsHasChildren) : TVirtualNodeInitStates(0);
  PVirtualNode parent = NodeParent(ANode);
  DoInitNode(parent, ANode, init);
  // The initialisation's answer decides the mark.
  if (init & ivsHasChildren) ANode->States |= vsHasChildren;
  else if (ANode->ChildCount == 0) ANode->States &= ~(vsHasChildren | vsExpanded);
  // Comes last, because expanding looks at the children mark decided just above and may make the
  // children at once.
  if (init & ivsExpanded) SetExpanded(ANode, true);
}

void TBaseVirtualTree::InitChildren(PVirtualNode ANode) {
  if (!ANode || !(ANode->States & vsHasChildren)) return;
  // The event starts from the present number of children, so without a handler nothing changes. A
  // smaller answer deletes children from the end, and 0 also removes the children mark.
  unsigned count = ANode->ChildCount;
  DoInitChildren(ANode, count);
  SetChildCount(ANode, count);
}

// Asks for the node's initial states again, keeping its data block as it is. For the root only the
// children are done, and those only when ARecursive is set. Children not yet made are not made by
// the recursion itself.
void TBaseVirtualTree::ReinitNode(PVirtualNode ANode, bool ARecursive) {
  if (!ANode) return;
  if (ANode != fRoot.get()) {
    ANode->States &= ~vsInitialized;
    InitNode(ANode);
  }
  if (ARecursive)
    for (PVirtualNode c = ANode->FirstChild; c; c = c->NextSibling) ReinitNode(c, true);
  Invalidate();
}

void TBaseVirtualTree::DoInitNode(PVirtualNode AParent, PVirtualNode ANode, TVirtualNodeInitStates& AInitStates) {
  if (OnInitNode) OnInitNode(this, AParent, ANode, AInitStates);
}

void TBaseVirtualTree::DoInitChildren(PVirtualNode ANode, unsigned& AChildCount) {
  if (OnInitChildren) OnInitChildren(this, ANode, AChildCount);
}

void TBaseVirtualTree::DoFreeNode(PVirtualNode ANode) {
  if (OnFreeNode) OnFreeNode(this, ANode);
}

void TBaseVirtualTree::SetExpanded(PVirtualNode ANode, bool AValue) {
  if (!ANode || ANode == fRoot.get() || Expanded(ANode) == AValue) return;
  if (AValue) {
    // Initialisation comes first, since it decides whether the node has children. They are then
    // requested just once, while the count is still 0, so a large tree is built level by level as
    // the user opens it.
    EnsureInitialized(ANode);
    if ((ANode->States & vsHasChildren) && ANode->ChildCount == 0) InitChildren(ANode);
    ANode->States |= vsExpanded;
    if (OnExpanded) OnExpanded(this, ANode);
  } else {
    ANode->States &= ~vsExpanded;
    // A focus inside the closed branch would sit on a row no longer shown, so it moves up to the
    // closed node. The expanded mark is already gone here, so the scrolling that follows counts
    // rows without the branch.
    if (fFocusedNode && IsAncestor(ANode, fFocusedNode)) SetFocusedNode(ANode);
    if (OnCollapsed) OnCollapsed(this, ANode);
  }
  Invalidate();
}

void TBaseVirtualTree::FullExpand(PVirtualNode ANode) {
  PVirtualNode stop = ANode ? ANode : fRoot.get();
  // Depth first: each node expanded makes its children, which come next.
  std::vector<PVirtualNode> todo;
  for (PVirtualNode c = stop == fRoot.get() ? stop->FirstChild : stop; c;
       c = stop == fRoot.get() ? c->NextSibling : nullptr)
    todo.push_back(c);
  while (!todo.empty()) {
    PVirtualNode n = todo.back();
    todo.pop_back();
    // The stack takes the place of recursion, so depth does not use up the call stack. Children
    // are pushed after the node is expanded, because until then they may not exist. The loop ends
    // when the events stop giving children.
    EnsureInitialized(n);
    if (n->States & vsHasChildren) SetExpanded(n, true);
    for (PVirtualNode c = n->FirstChild; c; c = c->NextSibling) todo.push_back(c);
  }
}

void TBaseVirtualTree::FullCollapse(PVirtualNode ANode) {
  PVirtualNode stop = ANode ? ANode : fRoot.get();
  for (PVirtualNode n = stop == fRoot.get() ? GetFirst() : stop; n; n = GetNext(n)) {
    // A branch is one unbroken run in depth-first order, so the first node outside it ends the
    // walk. Without a start node the whole tree is walked and this test is skipped.
    if (stop != fRoot.get() && n != stop && !IsAncestor(stop, n)) break;
    if (n->States & vsExpanded) SetExpanded(n, false);
  }
}

// This and the other visible walks initialise the node they answer, so callers can rely on its
// marks. Initialisation may expand the node, and the next step of the walk then goes into its
// children.
PVirtualNode TBaseVirtualTree::GetFirstVisible() {
  PVirtualNode n = fRoot->FirstChild;
  EnsureInitialized(n);
  return n;
}

PVirtualNode TBaseVirtualTree::GetNextVisible(PVirtualNode ANode) {
  if (!ANode) return nullptr;
  PVirtualNode r = nullptr;
  // Needs a real first child as well as the mark: a node marked expanded whose children turned out
  // to be none is passed like a leaf.
  if ((ANode->States & vsExpanded) && ANode->FirstChild) r = ANode->FirstChild;
  else
    for (PVirtualNode n = ANode; n && n != fRoot.get(); n = n->Parent)
      if (n->NextSibling) {
        r = n->NextSibling;
        break;
      }
  EnsureInitialized(r);
  return r;
}

PVirtualNode TBaseVirtualTree::GetPreviousVisible(PVirtualNode ANode) {
  if (!ANode) return nullptr;
  // The row above is the deepest last child of the previous sibling as far as branches are open;
  // without a previous sibling it is the parent. The first row answers nullptr.
  PVirtualNode r = ANode->PrevSibling;
  if (!r) return NodeParent(ANode);
  while ((r->States & vsExpanded) && r->LastChild) r = r->LastChild;
  EnsureInitialized(r);
  return r;
}

PVirtualNode TBaseVirtualTree::GetLastVisible() {
  PVirtualNode r = fRoot->LastChild;
  while (r && (r->States & vsExpanded) && r->LastChild) r = r->LastChild;
  EnsureInitialized(r);
  return r;
}

// Walks every shown row, so its cost grows with their number, and rows not yet initialised are
// initialised on the way.
int TBaseVirtualTree::VisibleCount() {
  int n = 0;
  for (PVirtualNode v = GetFirstVisible(); v; v = GetNextVisible(v)) ++n;
  return n;
}

// ---------------------------------------------------------------------------
// Focus, selection, moving

void TBaseVirtualTree::SetFocusedNode(PVirtualNode ANode) {
  // The root stands for no focus. The new node is stored before its parents are opened, and they
  // must be open before ScrollIntoView, which finds no row for a node in a closed branch and would
  // do nothing.
  if (ANode == fRoot.get()) ANode = nullptr;
  if (fFocusedNode == ANode) return;
  fFocusedNode = ANode;
  if (ANode) {
    for (PVirtualNode p = ANode->Parent; p && p != fRoot.get(); p = p->Parent)
      if (!(p->States & vsExpanded)) SetExpanded(p, true);
    ScrollIntoView(ANode);
  }
  DoFocusChange(ANode);
  Invalidate();
}

void TBaseVirtualTree::DoFocusChange(PVirtualNode ANode) {
  if (OnFocusChanged) OnFocusChanged(this, ANode);
}

void TBaseVirtualTree::SetSelected(PVirtualNode ANode, bool AValue) {
  if (!ANode || ANode == fRoot.get() || Selected(ANode) == AValue) return;
  // Without toMultiSelect the earlier selection goes first, so at most one node is selected. The
  // count changes together with the mark in both branches; ClearSelection and GetSortedSelection
  // return early on a count of 0 and rely on it.
  if (AValue && !(TreeOptionsBase()->SelectionOptions() & toMultiSelect)) ClearSelection();
  if (AValue) {
    ANode->States |= vsSelected;
    ++fSelectedCount;
  } else {
    ANode->States &= ~vsSelected;
    --fSelectedCount;
  }
  Invalidate();
}

void TBaseVirtualTree::ClearSelection() {
  if (fSelectedCount == 0) return;
  for (PVirtualNode n = GetFirst(); n; n = GetNext(n)) n->States &= ~vsSelected;
  fSelectedCount = 0;
  Invalidate();
}

// The selected nodes in tree order from top to bottom, not in the order they were selected,
// including those inside closed branches.
std::vector<PVirtualNode> TBaseVirtualTree::GetSortedSelection() const {
  std::vector<PVirtualNode> r;
  if (fSelectedCount == 0) return r;
  for (PVirtualNode n = GetFirst(); n; n = GetNext(n))
    if (n->States & vsSelected) r.push_back(n);
  return r;
}

// Moves a node with its branch, which keeps its data, selection and focus because nothing is
// freed. A null target means the top level and works with the two child modes; inserting before or
// after needs a real sibling. The moving event can refuse before anything has changed.
void TBaseVirtualTree::MoveTo(PVirtualNode ASource, PVirtualNode ATarget, TVTNodeAttachMode AMode) {
  if (!ASource || ASource == fRoot.get() || AMode == amNoWhere) return;
  const bool child = AMode == amAddChildFirst || AMode == amAddChildLast;
  if (!ATarget) {
    if (!child) return;
    ATarget = fRoot.get();
  }
  // Never into itself or its own branch.
  if (ATarget == ASource || IsAncestor(ASource, ATarget)) return;
  if (!child && ATarget == fRoot.get()) return;
  if (!DoNodeMoving(ASource, ATarget == fRoot.get() ? nullptr : ATarget)) return;
  // A target whose children were never made makes them first.
  if (child && ATarget != fRoot.get()) {
    // SetExpanded asks for children only while there are none. If the moved node were linked
    // first, the target would count as filled and its own children would never be requested.
    EnsureInitialized(ATarget);
    if ((ATarget->States & vsHasChildren) && ATarget->ChildCount == 0) InitChildren(ATarget);
  }
  // Unlinked before the new place is looked up, because amInsertAfter reads the target's next
  // sibling. Moving B after A in A, B, C leaves A, C first, so B goes in front of C and not in
  // front of itself.
  Unlink(ASource);
  InternalConnectNode(ASource, ATarget, AMode);
  DoNodeMoved(ASource);
  Invalidate();
}

void TBaseVirtualTree::InternalConnectNode(PVirtualNode ANode, PVirtualNode ATarget, TVTNodeAttachMode AMode) {
  switch (AMode) {
    case amInsertBefore: LinkAsChild(ATarget->Parent, ANode, ATarget); break;
    case amInsertAfter: LinkAsChild(ATarget->Parent, ANode, ATarget->NextSibling); break;
    case amAddChildFirst: LinkAsChild(ATarget, ANode, ATarget->FirstChild); break;
    case amAddChildLast: LinkAsChild(ATarget, ANode, nullptr); break;
    case amNoWhere: break;
  }
}

bool TBaseVirtualTree::DoNodeMoving(PVirtualNode ANode, PVirtualNode ATarget) {
  bool allowed = true;
  if (OnNodeMoving) OnNodeMoving(this, ANode, ATarget, allowed);
  return allowed;
}

void TBaseVirtualTree::DoNodeMoved(PVirtualNode ANode) {
  if (OnNodeMoved) OnNodeMoved(this, ANode);
}

// ---------------------------------------------------------------------------
// Geometry

void TBaseVirtualTree::SetDefaultNodeHeight(unsigned AValue) {
  // A height of 0 is refused because the row arithmetic divides by it.
  if (AValue == 0 || fDefaultNodeHeight == AValue) return;
  fDefaultNodeHeight = AValue;
  Invalidate();
}

void TBaseVirtualTree::SetIndent(unsigned AValue) {
  if (fIndent == AValue) return;
  fIndent = AValue;
  Invalidate();
}

void TBaseVirtualTree::SetMargin(int AValue) {
  if (fMargin == AValue) return;
  fMargin = AValue;
  Invalidate();
}

TRect TBaseVirtualTree::ClientRect() {
  TRect r;
  // The window's own answer is used once there is a handle; before that the control's stored size
  // has to do.
  if (HandleAllocated() && GetClientRect(Handle(), r)) return r;
  return TCustomControl::ClientRect();
}

void TBaseVirtualTree::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  UpdateVertBar();
}

void TBaseVirtualTree::CreateWnd() {
  TCustomControl::CreateWnd();
  UpdateVertBar();
}

void TBaseVirtualTree::Invalidate() {
  TCustomControl::Invalidate();
  // Every change of rows, heights or the top row passes here; the bar
  // follows before the next paint, once however many changes came.
  fBarDirty = true;
}

void TBaseVirtualTree::UpdateVertBar() {
  // The flag stops a second run inside the first: showing or hiding the bar can change the client
  // size and lead back here. The dirty mark is cleared before counting, so a node that changes the
  // tree while being counted marks the bar again.
  if (!HandleAllocated() || fUpdatingBar) return;
  fUpdatingBar = true;
  fBarDirty = false;
  const int total = VisibleCount() * static_cast<int>(fDefaultNodeHeight);
  const int room = std::max(0, ClientHeight() - HeaderHeight());
  // Pulls the position back when rows went away or the window grew. Ten rows of 18 make 180
  // pixels; with room for 100 the largest offset is 80, and when all rows fit it is 0.
  fOffsetY = std::clamp(fOffsetY, 0, std::max(0, total - room));
  if (total > room) {
    SCROLLINFO v;
    v.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // The range is inclusive, hence total - 1. With 180 pixels and a page of 100 the bar's last
    // position is 179 - 100 + 1 = 80, the same limit as the clamp above.
    v.nMin = 0, v.nMax = total - 1, v.nPage = static_cast<UINT>(room), v.nPos = fOffsetY;
    SetScrollInfo(Handle(), SB_VERT, v, true);
  } else if (ZvWindowBarsManaged(Handle())) {
    ShowScrollBar(Handle(), SB_VERT, false);
  }
  fUpdatingBar = false;
}

void TBaseVirtualTree::VScroll(TMessage& Message) {
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  GetScrollInfo(Handle(), SB_VERT, si);
  const int line = static_cast<int>(fDefaultNodeHeight), page = static_cast<int>(si.nPage);
  int pos = fOffsetY;
  switch (Message.WParam & 0xFFFF) {
    case SB_LINEUP: pos -= line; break;
    case SB_LINEDOWN: pos += line; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: pos = static_cast<int>((Message.WParam >> 16) & 0xFFFF); break;
    case SB_TOP: pos = 0; break;
    // Past the last valid position on purpose; SetOffsetY brings it and every other overshoot back
    // into range.
    case SB_BOTTOM: pos = si.nMax; break;
    default: return;
  }
  SetOffsetY(pos);
  Message.Result = 0;
}

bool TBaseVirtualTree::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  if (TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  // Three rows for each wheel notch of 120, with up being positive: a delta of 120 and rows of 18
  // give -54. A delta too small for one pixel rounds to 0 and is reported as not handled.
  const int step = -WheelDelta * 3 * static_cast<int>(fDefaultNodeHeight) / 120;
  if (step == 0) return false;
  SetOffsetY(fOffsetY + step);
  return true;
}

void TBaseVirtualTree::SetOffsetY(int AValue) {
  // The limit is worked out from the rows as they are now, not from the bar, which may still wait
  // for its update. The new offset is stored before the edit is moved, because EditRect reads it.
  const int total = VisibleCount() * static_cast<int>(fDefaultNodeHeight);
  const int room = std::max(0, ClientHeight() - HeaderHeight());
  AValue = std::clamp(AValue, 0, std::max(0, total - room));
  if (fOffsetY == AValue) return;
  fOffsetY = AValue;
  // An open edit scrolls with its node.
  if (IsEditing()) fEdit->SetBoundsRect(EditRect(fEditNode));
  Invalidate();
}

int TBaseVirtualTree::HeaderHeight() { return (fHeader.Options() & hoVisible) ? fHeader.Height() : 0; }

int TBaseVirtualTree::PageRows() {
  // Never less than 1, so the page keys still move in a window lower than one row.
  return std::max(1, (ClientHeight() - HeaderHeight()) / static_cast<int>(fDefaultNodeHeight));
}

int TBaseVirtualTree::RowTop(PVirtualNode ANode) {
  int i = 0;
  for (PVirtualNode v = GetFirstVisible(); v; v = GetNextVisible(v), ++i)
    if (v == ANode) return HeaderHeight() + i * static_cast<int>(fDefaultNodeHeight) - fOffsetY;
  // A value for a node without a shown row: at offset 0 it is -1000001, and GetDisplayRect turns
  // everything below -1000000 into an empty rectangle.
  return -1 - fOffsetY - 1000000;
}

TRect TBaseVirtualTree::GetDisplayRect(PVirtualNode ANode) {
  const int top = RowTop(ANode);
  if (top < -1000000) return TRect{};
  return Rect(0, top, ClientWidth(), top + static_cast<int>(fDefaultNodeHeight));
}

PVirtualNode TBaseVirtualTree::GetNodeAt(int X, int Y, TDropMode* AMode) {
  if (AMode) *AMode = dmNowhere;
  const int h = static_cast<int>(fDefaultNodeHeight);
  // From window to list coordinates: the header is taken off and the scrolled part added. With no
  // header, rows of 18 and an offset of 10, a click at 30 becomes 40, which lies in row 2. Points
  // in the header or left of the window hit no node.
  const int y = Y - HeaderHeight() + fOffsetY;
  if (X < 0 || Y < HeaderHeight() || y < 0) return nullptr;
  int row = y / h;
  PVirtualNode v = GetFirstVisible();
  for (; v && row > 0; --row) v = GetNextVisible(v);
  // With rows of 18 a quarter is 4 pixels: 0 to 3 is above, 14 to 17 below and 4 to 13 on the
  // node. Below the last row the mode stays dmNowhere.
  if (v && AMode) {
    // The top and bottom quarters of a row are above and below the node.
    const int within = y % h;
    *AMode = within < h / 4 ? dmAbove : within >= h - h / 4 ? dmBelow : dmOnNode;
  }
  return v;
}

TRect TBaseVirtualTree::ButtonRect(PVirtualNode ANode) {
  const TRect row = GetDisplayRect(ANode);
  const bool root = TreeOptionsBase()->PaintOptions() & toShowRoot;
  // The button stands in the indent cell just left of the node's content. With toShowRoot a node
  // of level 1 has cell 1, which is 18 to 36 for an indent of 18. Without it top-level nodes get
  // cell -1 and so no button.
  const int cell = static_cast<int>(GetNodeLevel(ANode)) + (root ? 1 : 0) - 1;
  if (cell < 0 || row.IsEmpty()) return TRect{};
  const int left = cell * static_cast<int>(fIndent);
  return Rect(left, row.Top, left + static_cast<int>(fIndent), row.Bottom);
}

void TBaseVirtualTree::ScrollIntoView(PVirtualNode ANode) {
  const TRect r = GetDisplayRect(ANode);
  if (r.IsEmpty()) return;
  // Scrolls by just enough to show the row: up to the header's lower edge or down to the window's
  // lower edge. A row already in full view does not move.
  if (r.Top < HeaderHeight()) SetOffsetY(fOffsetY - (HeaderHeight() - r.Top));
  else if (r.Bottom > ClientHeight()) SetOffsetY(fOffsetY + r.Bottom - ClientHeight());
}

TVTColors* TBaseVirtualTree::Colors() {
  if (!fColors) fColors.reset(NewColors());
  return fColors.get();
}

TCustomVirtualTreeOptions* TBaseVirtualTree::TreeOptionsBase() {
  if (!fOptions) fOptions.reset(NewOptions());
  return fOptions.get();
}

void TBaseVirtualTree::SetImages(TImageList* AValue) {
  if (fImages == AValue) return;
  // The tree does not own the list. The free notification lets Notification drop the pointer when
  // the list is destroyed before the tree.
  if (fImages) fImages->RemoveFreeNotification(this);
  fImages = AValue;
  if (fImages) fImages->FreeNotification(this);
  Invalidate();
}

void TBaseVirtualTree::SetStateImages(TImageList* AValue) {
  if (fStateImages == AValue) return;
  if (fStateImages) fStateImages->RemoveFreeNotification(this);
  fStateImages = AValue;
  if (fStateImages) fStateImages->FreeNotification(this);
  Invalidate();
}

void TBaseVirtualTree::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == fImages) fImages = nullptr;
  if (AComponent == fStateImages) fStateImages = nullptr;
}

// ---------------------------------------------------------------------------
// Painting

void TBaseVirtualTree::PrepareBitmaps() {
  // The classic buttons: a framed square with a plus or a minus; the hot
  // ones draw the sign in the hot colour.
  auto make = [&](TBitmap& B, bool AMinus, bool AHot) {
    B.SetSize(9, 9);
    TCanvas& c = B.Canvas();
    c.Brush.SetColor(ColorToRGB(clWindow));
    c.FillRect(Rect(0, 0, 9, 9));
    c.Pen.SetColor(ColorToRGB(clBtnShadow));
    // The last point repeats the first to close the frame, since a line leaves out its own end
    // point. The signs run from 2 to 6 through the centre pixel 4, one pixel clear of the frame.
    c.Polyline({{0, 0}, {8, 0}, {8, 8}, {0, 8}, {0, 0}});
    const TColor sign = ColorToRGB(AHot ? clHotLight : clWindowText);
    for (int x = 2; x <= 6; ++x) B.SetPixel(x, 4, sign);
    if (!AMinus)
      for (int y = 2; y <= 6; ++y) B.SetPixel(4, y, sign);
  };
  make(fPlusBM, false, false);
  make(fMinusBM, true, false);
  make(fHotPlusBM, false, true);
  make(fHotMinusBM, true, true);
  // System colours are fixed into the pixels here, so after a colour change UpdateButtonBitmaps
  // has to draw them again.
  fBitmapsReady = true;
}

void TBaseVirtualTree::UpdateButtonBitmaps() {
  PrepareBitmaps();
  Invalidate();
}

// No image by default: a negative index makes Paint draw nothing but still leave the room of the
// list's width.
int TBaseVirtualTree::DoGetImageIndex(PVirtualNode, TVTImageKind, TColumnIndex) { return -1; }

void TBaseVirtualTree::PaintNodeContent(TCanvas&, PVirtualNode, const TRect&, bool) {}

// Without knowledge of the content the whole width is taken, so a selection reaches the right edge
// as with full row select.
int TBaseVirtualTree::ContentWidth(TCanvas&, PVirtualNode, const TRect& AContentRect) { return AContentRect.Width(); }

void TBaseVirtualTree::CreateParams(TCreateParams& AParams) {
  TCustomControl::CreateParams(AParams);
  AParams.ExStyle |= WS_EX_CLIENTEDGE;
}

void TBaseVirtualTree::PaintHeader(TCanvas& ACanvas) {
  const int h = fHeader.Height();
  ACanvas.Brush.SetColor(ColorToRGB(clBtnFace));
  ACanvas.FillRect(Rect(0, 0, ClientWidth(), h));
  int x = 0;
  ACanvas.Font = Font();
  for (int i = 0; i < fHeader.ColumnCount(); ++i) {
    TVirtualTreeColumn* c = fHeader.Column(i);
    if (!(c->Options() & coVisible)) continue;
    TRect r = Rect(x, 0, x + c->Width(), h);
    ACanvas.Pen.SetColor(ColorToRGB(clBtnShadow));
    ACanvas.Polyline({{r.Right - 1, 0}, {r.Right - 1, h - 1}, {0, h - 1}});
    TRect t = Rect(r.Left + 4, 0, r.Right - 4, h);
    // A clear brush lets the text stand on the header's face; it is set back to solid for the next
    // fill.
    ACanvas.Brush.SetStyle(bsClear);
    ACanvas.DrawText(c->Text(), t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    ACanvas.Brush.SetStyle(bsSolid);
    x = r.Right;
  }
}

// Repeats the steps of Paint that lead to the text, so that an edit opens exactly over it; the two
// must change together. Level 1 with toShowRoot, an indent of 18, a margin of 4 and 16-pixel
// images give 36 + 4 + 18 = 58.
int TBaseVirtualTree::ContentLeft(PVirtualNode ANode) {
  const bool root = TreeOptionsBase()->PaintOptions() & toShowRoot;
  int x = (static_cast<int>(GetNodeLevel(ANode)) + (root ? 1 : 0)) * static_cast<int>(fIndent) + fMargin;
  if (fStateImages) x += fStateImages->Width() + 2;
  if (fImages) x += fImages->Width() + 2;
  return x;
}

void TBaseVirtualTree::PaintTreeLines(TCanvas& ACanvas, PVirtualNode ANode, int ATop, int ALevel) {
  if (ALevel <= 0) return;
  const TColor colour = ColorToRGB(Colors()->TreeLineColor());
  const int h = static_cast<int>(fDefaultNodeHeight), indent = static_cast<int>(fIndent);
  const int mid = ATop + h / 2;
  // Dots on every other pixel, by the row's place in the whole list, so a
  // scrolled tree keeps its pattern.
  const int phase = (ATop + fOffsetY) & 1;
  auto vertical = [&](int X, int Y0, int Y1) {
    for (int y = Y0; y < Y1; ++y)
      if (((y + phase) & 1) == 0) ACanvas.SetPixel(X, y, colour);
  };
  // The middle of the node's own indent cell: for level 2 and an indent of 18 that is 27, and the
  // branch runs from 27 to 35.
  const int x = (ALevel - 1) * indent + indent / 2;
  for (int xi = x; xi < ALevel * indent; ++xi)
    if (((xi + mid + phase) & 1) == 0) ACanvas.SetPixel(xi, mid, colour);
  const bool firstOfAll = ANode->Parent == fRoot.get() && !ANode->PrevSibling;
  // The upright starts at the middle for the very first row, as nothing is above it, and ends at
  // the middle for a last child. Otherwise it fills the row and meets the lines of its neighbours.
  vertical(x, firstOfAll ? mid : ATop, ANode->NextSibling ? ATop + h : mid + 1);
  // Walks up the parents, one column to the left each time. A parent with a later sibling needs
  // its upright carried through this row; after a last child the column stays empty.
  int level = ALevel - 1;
  for (PVirtualNode p = ANode->Parent; p && p != fRoot.get() && level >= 1; p = p->Parent, --level)
    if (p->NextSibling) vertical((level - 1) * indent + indent / 2, ATop, ATop + h);
}

void TBaseVirtualTree::Paint() {
  TZvCanvas* target = Canvas();
  if (!target) return;
  if (!fBitmapsReady) PrepareBitmaps();
  TCanvas c(target);
  const TRect client = ClientRect();
  c.Brush.SetColor(ColorToRGB(Color()));
  c.FillRect(client);
  if (fHeader.Options() & hoVisible) PaintHeader(c);
  const uint32_t paint = TreeOptionsBase()->PaintOptions();
  const bool full = TreeOptionsBase()->SelectionOptions() & toFullRowSelect;
  const bool focused = Focused();
  const int h = static_cast<int>(fDefaultNodeHeight);
  const int top = HeaderHeight();
  const TRect clip = c.ClipRect();
  // Keeps a row that is scrolled half out at the top from painting over the header, which is drawn
  // already.
  target->IntersectClipRect(Rect(0, top, client.Right, client.Bottom));
  int y = top - fOffsetY;
  for (PVirtualNode n = GetFirstVisible(); n && y < client.Bottom; n = GetNextVisible(n), y += h) {
    // Rows wholly above the area to be painted are passed, but still walked, as the position of
    // each row comes from counting those before it.
    if (y + h <= std::max(top, clip.Top)) continue;
    const int level = static_cast<int>(GetNodeLevel(n)) + ((paint & toShowRoot) ? 1 : 0);
    int x = level * static_cast<int>(fIndent) + fMargin;
    if (paint & toShowTreeLines) PaintTreeLines(c, n, y, level);
    if ((paint & toShowButtons) && (n->States & vsHasChildren) && level > 0) {
      TBitmap& b = (n->States & vsExpanded) ? fMinusBM : fPlusBM;
      const int cell = (level - 1) * static_cast<int>(fIndent);
      c.Draw(cell + (static_cast<int>(fIndent) - b.Width()) / 2, y + (h - b.Height()) / 2, b);
    }
    if (fStateImages) {
      const int s = DoGetImageIndex(n, ikState, fHeader.MainColumn());
      if (s >= 0) fStateImages->Draw(c, x, y + (h - fStateImages->Height()) / 2, s);
      x += fStateImages->Width() + 2;
    }
    const bool selected = (n->States & vsSelected) != 0;
    if (fImages) {
      const int i = DoGetImageIndex(n, selected ? ikSelected : ikNormal, fHeader.MainColumn());
      if (i >= 0) fImages->Draw(c, x, y + (h - fImages->Height()) / 2, i);
      x += fImages->Width() + 2;
    }
    const TRect cell = Rect(x, y, client.Right, y + h);
    const TRect content =
        full ? Rect(0, y, client.Right, y + h) : Rect(x, y, std::min(client.Right, x + ContentWidth(c, n, cell)), y + h);
    // The selection is drawn before the content so that the text lies on top. With toHideSelection
    // it disappears while the tree lacks the focus; otherwise it takes the unfocused colour.
    if (selected && !(!focused && (paint & toHideSelection))) {
      c.Brush.SetColor(ColorToRGB(focused ? Colors()->FocusedSelectionColor() : Colors()->UnfocusedSelectionColor()));
      c.FillRect(content);
    }
    // The selected text colour is asked for just when the focused selection lies behind it; over
    // an unfocused one the text keeps its normal colour.
    PaintNodeContent(c, n, cell, selected && focused);
  }
  // Drawn last, over the rows: a band of two pixels on the edge where the dragged nodes would go.
  // A drop onto the node itself shows no mark.
  if (fDropTarget && fDropMode != dmNowhere) {
    const TRect r = GetDisplayRect(fDropTarget);
    c.Brush.SetColor(ColorToRGB(Colors()->DropMarkColor()));
    if (fDropMode == dmAbove) c.FillRect(Rect(r.Left, r.Top, r.Right, r.Top + 2));
    else if (fDropMode == dmBelow) c.FillRect(Rect(r.Left, r.Bottom - 2, r.Right, r.Bottom));
  }
}

// ---------------------------------------------------------------------------
// Keyboard and mouse

void TBaseVirtualTree::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    // Asks for the arrow keys, which a dialog would otherwise use to move between controls.
    case WM_GETDLGCODE: Message.Result = DLGC_WANTARROWS; return;
    case WM_SETFOCUS:
    // The selection's colour depends on the focus, so gaining or losing it needs a repaint.
    case WM_KILLFOCUS: Invalidate(); break;
    case WM_VSCROLL: VScroll(Message); return;
    case WM_PAINT:
      // The bar is settled before the rows are drawn, because it can change both the offset and
      // the client width.
      if (fBarDirty) UpdateVertBar();
      break;
    case WM_TIMER:
      if (Message.WParam == kEditTimer) {
        // The node is read before the cancel clears it, and the cancel stops the timer so that it
        // fires once. The edit opens only if the node still has the focus.
        PVirtualNode n = fPendingEdit;
        CancelPendingEdit();
        if (n && n == fFocusedNode) EditNode(n, fHeader.MainColumn());
        return;
      }
      break;
    case WM_LBUTTONDBLCLK: CancelPendingEdit(); break;
  }
  TCustomControl::WndProc(Message);
}

void TBaseVirtualTree::KeyDown(uint16_t& Key, TShiftState Shift) {
  CancelPendingEdit();
  // The base class goes first; a key it sets to 0 falls to the default case and does nothing more
  // here.
  TCustomControl::KeyDown(Key, Shift);
  PVirtualNode f = fFocusedNode, to = nullptr;
  switch (Key) {
    case VK_UP: to = f ? GetPreviousVisible(f) : GetFirstVisible(); break;
    case VK_DOWN: to = f ? GetNextVisible(f) : GetFirstVisible(); break;
    case VK_HOME: to = GetFirstVisible(); break;
    case VK_END: to = GetLastVisible(); break;
    case VK_PRIOR:
    case VK_NEXT: {
      to = f ? f : GetFirstVisible();
      // Moves one page row by row and stops at the first or last row, so near the end it goes as
      // far as it can.
      for (int i = PageRows(); i > 0 && to; --i) {
        PVirtualNode s = Key == VK_NEXT ? GetNextVisible(to) : GetPreviousVisible(to);
        if (!s) break;
        to = s;
      }
      break;
    }
    case VK_LEFT:
      // Left closes an open node and, once closed, goes to its parent; Right below opens a closed
      // node and, once open, goes to its first child.
      if (f && Expanded(f)) SetExpanded(f, false);
      else if (f) to = NodeParent(f);
      break;
    case VK_RIGHT:
      if (f && HasChildren(f) && !Expanded(f)) SetExpanded(f, true);
      else if (f && f->FirstChild) to = f->FirstChild;
      break;
    case VK_F2:
      // When no edit opens, the key is left unhandled for others to use.
      if (!f || !EditNode(f, fHeader.MainColumn())) return;
      break;
    default: return;
  }
  if (to && to != f) {
    // Moving by key replaces the whole selection with the new row, also when several nodes may be
    // selected.
    ClearSelection();
    SetFocusedNode(to);
    SetSelected(to, true);
  }
  // Marks the key as used, even at the first or last row where nothing moved.
  Key = 0;
}

void TBaseVirtualTree::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // A click on the node that already had the focus (and the tree's
  // focus) is the slow click that edits it.
  const bool again = Focused() && !IsEditing();
  CancelPendingEdit();
  if (CanFocus() && !Focused()) SetFocus();
  TCustomControl::MouseDown(Button, Shift, X, Y);
  PVirtualNode n = GetNodeAt(X, Y);
  if (!n) return;
  const TRect b = ButtonRect(n);
  // The whole indent cell over the row's height counts as the button, not just the small square. A
  // click there opens or closes the node and leaves focus and selection alone.
  if (HasChildren(n) && X >= b.Left && X < b.Right) {
    SetExpanded(n, !Expanded(n));
    return;
  }
  if (Button == mbRight && !(TreeOptionsBase()->SelectionOptions() & toRightClickSelect)) return;
  if (Button == mbLeft && again && n == fFocusedNode && !(Shift & ssDouble) &&
      (TreeOptionsBase()->MiscOptions() & toEditable)) {
    // The edit waits for the timer, since this click may be the first half of a double click,
    // which cancels it, as a key, another click or the end of a drag does.
    fPendingEdit = n;
    SetTimer(Handle(), kEditTimer, fEditDelay);
  }
  ClearSelection();
  SetFocusedNode(n);
  SetSelected(n, true);
  // After the selection is set, because ProcessDrop later moves the selected nodes. False leaves
  // the drag to begin once the mouse has moved far enough.
  if (Button == mbLeft && !Dragging() && CanStartDrag(X, Y)) BeginDrag(false);
}

// ---------------------------------------------------------------------------
// Editing in place

TVTEdit::TVTEdit(TBaseVirtualTree* ATree) : TCustomEdit(ATree), fTree(ATree) {
  // Stays hidden until EditNode places it. The tree is its owner as well as its parent, and one
  // edit serves all nodes in turn.
  SetVisible(false);
  SetParent(ATree);
}

void TVTEdit::WndProc(TMessage& Message) {
  // The base class answers first, so the flags below are added to its result instead of being
  // overwritten by it.
  TCustomEdit::WndProc(Message);
  switch (Message.Msg) {
    // Enter and Escape belong to the edit, not to the form's buttons.
    case WM_GETDLGCODE: Message.Result |= DLGC_WANTALLKEYS | DLGC_WANTARROWS; break;
    // Leaving the edit keeps what was typed, as Enter does.
    case WM_KILLFOCUS:
      if (fTree->EditLink() == this) fTree->EndEditNode();
      break;
  }
}

void TVTEdit::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (Key == VK_RETURN || Key == VK_ESCAPE) {
    const bool accept = Key == VK_RETURN;
    // Taken before the edit closes and kept from the base class, so neither key has a second
    // effect.
    Key = 0;
    if (accept) fTree->EndEditNode();
    else fTree->CancelEditNode();
    return;
  }
  TCustomEdit::KeyDown(Key, Shift);
}

bool TBaseVirtualTree::DoCanEdit(PVirtualNode ANode, TColumnIndex AColumn) {
  // Editing is allowed unless a handler refuses, whereas DoDragAllowed refuses unless a handler
  // allows.
  bool allowed = true;
  if (OnEditing) OnEditing(this, ANode, AColumn, allowed);
  return allowed;
}

UnicodeString TBaseVirtualTree::DoGetEditText(PVirtualNode, TColumnIndex) { return UnicodeString(); }

void TBaseVirtualTree::DoNewText(PVirtualNode, TColumnIndex, const UnicodeString&) {}

TRect TBaseVirtualTree::EditRect(PVirtualNode ANode) {
  const TRect row = GetDisplayRect(ANode);
  // The edit reaches from the text to the right edge. For deeply indented nodes the left side is
  // held at one pixel before that edge, so the rectangle is never turned inside out.
  return Rect(std::min(ContentLeft(ANode), std::max(row.Right - 1, 0)), row.Top, row.Right, row.Bottom);
}

void TBaseVirtualTree::CancelPendingEdit() {
  if (!fPendingEdit) return;
  fPendingEdit = nullptr;
  if (HandleAllocated()) KillTimer(Handle(), kEditTimer);
}

// Opens the edit over the node, or answers false when the tree is not editable or the event
// refuses. An edit already open is closed first and its text stored.
bool TBaseVirtualTree::EditNode(PVirtualNode ANode, TColumnIndex AColumn) {
  if (!ANode || ANode == fRoot.get() || !(TreeOptionsBase()->MiscOptions() & toEditable)) return false;
  if (IsEditing()) EndEditNode();
  if (!DoCanEdit(ANode, AColumn)) return false;
  // Scrolled before EditRect is asked, as the rectangle depends on the offset.
  ScrollIntoView(ANode);
  if (!fEdit) fEdit = new TVTEdit(this);
  fEdit->SetText(DoGetEditText(ANode, AColumn));
  fEdit->SetBoundsRect(EditRect(ANode));
  fEditNode = ANode;
  fEditColumn = AColumn;
  // Shown before it is given the focus, because a hidden control cannot take it. The text is
  // selected last, so typing replaces it.
  fEdit->SetVisible(true);
  if (fEdit->CanFocus()) fEdit->SetFocus();
  fEdit->SelectAll();
  return true;
}

bool TBaseVirtualTree::EndEditNode() {
  if (!IsEditing()) return false;
  CloseEdit(true);
  return true;
}

bool TBaseVirtualTree::CancelEditNode() {
  if (!IsEditing()) return false;
  CloseEdit(false);
  return true;
}

void TBaseVirtualTree::CloseEdit(bool AAccept) {
  // Node, column and text are copied first: the fields are cleared before the events run, so a
  // handler finds the edit closed and may open another one.
  PVirtualNode node = fEditNode;
  const TColumnIndex column = fEditColumn;
  const UnicodeString text = fEdit->Text();
  // Closed before the focus comes back, so the edit's focus loss finds
  // nothing open.
  fEditNode = nullptr;
  if (fEdit->Focused() && CanFocus()) SetFocus();
  fEdit->SetVisible(false);
  if (AAccept) {
    DoNewText(node, column, text);
    if (OnEdited) OnEdited(this, node, column);
  } else if (OnEditCancelled) {
    OnEditCancelled(this, node, column);
  }
  Invalidate();
}

bool TBaseVirtualTree::CanStartDrag(int X, int Y) {
  PVirtualNode n = GetNodeAt(X, Y);
  return n && DoDragAllowed(n, fHeader.MainColumn());
}

bool TBaseVirtualTree::DoDragAllowed(PVirtualNode ANode, TColumnIndex AColumn) {
  bool allowed = false;
  if (OnDragAllowed) OnDragAllowed(this, ANode, AColumn, allowed);
  return allowed;
}

void TBaseVirtualTree::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
  TCustomControl::DragOver(Source, X, Y, State, Accept);
  // Drags from elsewhere keep the answer the base class gave. For its own drags the tree accepts
  // everywhere, also on empty space, where the target is null and the mode dmNowhere.
  if (Source != this) return;
  PVirtualNode old = fDropTarget;
  TDropMode oldMode = fDropMode;
  if (State == dsDragLeave) {
    fDropTarget = nullptr;
    fDropMode = dmNowhere;
  } else {
    fDropTarget = GetNodeAt(X, Y, &fDropMode);
  }
  Accept = true;
  // Mouse moves within the same zone of the same node cause no repaint.
  if (old != fDropTarget || oldMode != fDropMode) Invalidate();
}

void TBaseVirtualTree::DragDrop(TObject* Source, int X, int Y) {
  // Only a drag that left this tree carries its nodes.
  TVTDataObject data{this, {CF_VIRTUALTREE}};
  if (Source != this) data.Formats.clear();
  TDropMode mode = dmNowhere;
  fDropTarget = GetNodeAt(X, Y, &mode);
  uint32_t effect = fDragOperations & DROPEFFECT_MOVE ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
  // The data object lives on the stack, so a handler must not keep the pointer. For a foreign
  // source it is null and the formats are empty. The event alone is raised here; no node is moved.
  DoDragDrop(Source, Source == this ? &data : nullptr, data.Formats, 0, TPoint{X, Y}, effect, mode);
  fDropTarget = nullptr;
  fDropMode = dmNowhere;
  Invalidate();
}

void TBaseVirtualTree::DoEndDrag(TObject* Target, int X, int Y) {
  CancelPendingEdit();
  TCustomControl::DoEndDrag(Target, X, Y);
  fDropTarget = nullptr;
  fDropMode = dmNowhere;
  Invalidate();
}

void TBaseVirtualTree::DoDragDrop(TObject* ASource, const TVTDataObject* ADataObject, const TFormatArray& AFormats,
                                  TShiftState AShift, TPoint APt, uint32_t& AEffect, TDropMode AMode) {
  if (OnDragDrop) OnDragDrop(this, ASource, ADataObject, AFormats, AShift, APt, AEffect, AMode);
}

void TBaseVirtualTree::ProcessDrop(const TVTDataObject* ADataObject, PVirtualNode ATarget, uint32_t& AEffect,
                                   TVTNodeAttachMode AMode) {
  // Moves only nodes of this very tree. Anything else answers DROPEFFECT_NONE, so the caller can
  // see that nothing was taken.
  if (!ADataObject || ADataObject->Tree != this || AMode == amNoWhere) {
    AEffect = DROPEFFECT_NONE;
    return;
  }
  // With A and its child A1 both selected, just A is moved below; moving A1 as well would tear it
  // out of A and make it a sibling.
  std::vector<PVirtualNode> nodes = GetSortedSelection();
  // Nodes whose parent moves too go with it.
  std::erase_if(nodes, [&](PVirtualNode n) {
    return std::any_of(nodes.begin(), nodes.end(), [&](PVirtualNode o) { return o != n && IsAncestor(o, n); });
  });
  // After-inserts go in reverse so that they keep their order.
  if (AMode == amInsertAfter || AMode == amAddChildFirst) std::reverse(nodes.begin(), nodes.end());
  // A and B dropped after T go as B, then A, each right behind T, which gives T, A, B. MoveTo
  // checks each node on its own, so one that is refused does not stop the others.
  for (PVirtualNode n : nodes) MoveTo(n, ATarget, AMode);
}

// ---------------------------------------------------------------------------
// String tree

TCustomVirtualStringTree::TCustomVirtualStringTree(TComponent* AOwner) : TBaseVirtualTree(AOwner) {}

void TCustomVirtualStringTree::SetTextMargin(int AValue) {
  if (fTextMargin == AValue) return;
  fTextMargin = AValue;
  Invalidate();
}

UnicodeString TCustomVirtualStringTree::Text(PVirtualNode ANode, TColumnIndex AColumn) {
  if (!ANode || ANode == RootNode()) return u"";
  // Initialised first, so that data filled in by OnInitNode is there when OnGetText reads it. A
  // handler that leaves the text alone gives the default text.
  if (!(ANode->States & vsInitialized)) InitNode(ANode);
  UnicodeString text = fDefaultText;
  DoGetText(ANode, AColumn, ttNormal, text);
  return text;
}

void TCustomVirtualStringTree::DoGetText(PVirtualNode ANode, TColumnIndex AColumn, TVSTTextType ATextType,
                                         UnicodeString& AText) {
  if (OnGetText) OnGetText(this, ANode, AColumn, ATextType, AText);
}

int TCustomVirtualStringTree::DoGetImageIndex(PVirtualNode ANode, TVTImageKind AKind, TColumnIndex AColumn) {
  int index = -1;
  bool ghosted = false;
  if (OnGetImageIndex) OnGetImageIndex(this, ANode, AKind, AColumn, ghosted, index);
  return index;
}

UnicodeString TCustomVirtualStringTree::DoGetEditText(PVirtualNode ANode, TColumnIndex AColumn) {
  return Text(ANode, AColumn);
}

void TCustomVirtualStringTree::DoNewText(PVirtualNode ANode, TColumnIndex AColumn, const UnicodeString& AText) {
  // The tree stores no text itself. The handler must put the new text where OnGetText will find
  // it, or the old one shows again.
  if (OnNewText) OnNewText(this, ANode, AColumn, AText);
}

int TCustomVirtualStringTree::ContentWidth(TCanvas& ACanvas, PVirtualNode ANode, const TRect&) {
  // Measured in the font PaintNodeContent draws with, and with the text margin on both sides, so
  // that the selection encloses the text evenly.
  ACanvas.Font = Font();
  return ACanvas.TextWidth(Text(ANode, Header().MainColumn())) + 2 * fTextMargin;
}

void TCustomVirtualStringTree::PaintNodeContent(TCanvas& ACanvas, PVirtualNode ANode, const TRect& AContentRect,
                                                bool ASelected) {
  ACanvas.Font = Font();
  ACanvas.Font.SetColor(ASelected ? Colors()->SelectionTextColor() : Font().Color());
  // Begins one text margin inside the content, matching ContentWidth; on the right the text may
  // run to the edge of the window.
  TRect r = Rect(AContentRect.Left + fTextMargin, AContentRect.Top, AContentRect.Right, AContentRect.Bottom);
  ACanvas.Brush.SetStyle(bsClear);
  ACanvas.DrawText(Text(ANode, Header().MainColumn()), r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  ACanvas.Brush.SetStyle(bsSolid);
}

// ---------------------------------------------------------------------------
// The scroll-bar hook's class

namespace {
int gVirtualTreesStarts = 0;
}

void VirtualTreesInitialization() {
  // Calls are counted, so several users can each start and stop the unit: with two starts the
  // first registers the hook, and it stays until the second stop.
  if (gVirtualTreesStarts++ > 0) return;
  TStyleEngine::RegisterStyleHookClass(TVclStyleScrollBarsHook::kClassName, [](TControl* AControl) {
    return std::make_unique<TVclStyleScrollBarsHook>(AControl);
  });
}

void VirtualTreesFinalization() {
  // A stop without a start is ignored, which keeps the count from going below 0. The last stop
  // replaces the factory with an empty one.
  if (gVirtualTreesStarts == 0 || --gVirtualTreesStarts > 0) return;
  TStyleEngine::RegisterStyleHookClass(TVclStyleScrollBarsHook::kClassName, {});
}
