/*
 * Shows a model of components as tree nodes and applies each change to both sides. Nodes are made
 * from the model when the tree asks for children, and each holds a bare pointer, so a node must go
 * before its component does. Adding asks the class first, then changes the model, then the tree.
 * Moving runs the other way: DoNodeMoving checks the rules and remembers the pair, the tree moves
 * the node, and DoNodeMoved repeats the move in the model. Keyboard moves and drops share that
 * path, with fMovedMethod telling how the node is attached to its target.
 */
#include "uZvComponentTreeView.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "Forms.h"
#include "TypInfo.h"
#include "uError.h"
#include "uFunc.h"

namespace {

constexpr const char* kUnit = "uZvComponentTreeView";
constexpr const char16_t* SZvClassRefusesParent = u"Třídu %s není možné zařadit do třídy %s!";
constexpr const char16_t* SZvMoveCaption = u"Upozornění";
constexpr const char16_t* SZvMoveRefused = u"Požadovaný přesun není možné provést.";
int gStarts = 0;

[[noreturn]] void ViewAssert(int ALine) { ZRLAssertFailed(u"Assertion failure", kUnit, ALine); }

// In these modes the target itself becomes the parent; in the insert modes the target's parent
// does.
bool IsChildMode(TVTNodeAttachMode AMode) { return AMode == amAddChildFirst || AMode == amAddChildLast; }

}  // namespace

TZvComponentTreeView::TZvComponentTreeView(TComponent* AOwner) : TZALVirtualStringTree(AOwner) {
  SetNodeDataSize(sizeof(TZvHierarchicalComponent*));
  OnDragAllowed = [this](TBaseVirtualTree*, PVirtualNode ANode, TColumnIndex, bool& AAllowed) {
    ViewDragAllowed(ANode, AAllowed);
  };
  OnDragDrop = [this](TBaseVirtualTree*, TObject*, const TVTDataObject* ADataObject, const TFormatArray& AFormats,
                      TShiftState, TPoint, uint32_t& AEffect, TDropMode AMode) {
    ViewDragDrop(ADataObject, AFormats, AEffect, AMode);
  };
}

TZvHierarchicalComponent* TZvComponentTreeView::NodeComponent(PVirtualNode ANode) const {
  void* data = GetNodeData(ANode);
  if (!data) return nullptr;
  // The node data is raw memory, so the pointer is copied out and in by bytes rather than through
  // a cast.
  TZvHierarchicalComponent* c = nullptr;
  std::memcpy(&c, data, sizeof c);
  return c;
}

void TZvComponentTreeView::SetNodeComponent(PVirtualNode ANode, TZvHierarchicalComponent* AComponent) {
  if (void* data = GetNodeData(ANode)) std::memcpy(data, &AComponent, sizeof AComponent);
}

PVirtualNode TZvComponentTreeView::FindNode(TZvHierarchicalComponent* AComponent) {
  for (PVirtualNode n = GetFirst(); n; n = GetNext(n))
    if (NodeComponent(n) == AComponent) return n;
  return nullptr;
}

// Replaces everything shown. The view stores ARoot but does not take it over, and a null root
// leaves an empty tree.
void TZvComponentTreeView::Load(TZvHierarchicalComponent* ARoot) {
  Clear();
  SetNodeDataSize(sizeof(TZvHierarchicalComponent*));
  fRootComponent = ARoot;
  // Clear has destroyed the nodes these pointed to.
  fMovedNode = fMovedToNode = nullptr;
  if (!ARoot) return;
  PVirtualNode top = AddChild(nullptr);
  SetNodeComponent(top, ARoot);
  // Initialised again so that its children are counted.
  ReinitNode(top, false);
  SetExpanded(top, true);
  Invalidate();
}

bool TZvComponentTreeView::IsHidden(TZvHierarchicalComponent* AComponent) {
  bool hidden = false;
  if (OnNodeIsHidden) OnNodeIsHidden(this, AComponent, hidden);
  return hidden;
}

// Counts what DoInitChildren will make nodes for, so both must use the same hidden test: five
// components with two hidden give 3. A handler that answers no to having children makes it 0
// whatever the model holds.
int TZvComponentTreeView::GetVisibleChildCount(TZvHierarchicalComponent* AComponent) {
  if (!AComponent) return 0;
  if (OnNodeHasChildren) {
    bool has = true;
    OnNodeHasChildren(this, AComponent, has);
    if (!has) return 0;
  }
  int count = AComponent->Count();
  if (OnNodeIsHidden)
    for (int i = 0; i < AComponent->Count(); ++i)
      if (IsHidden(AComponent->GetItem(i))) --count;
  return count;
}

void TZvComponentTreeView::DoInitNode(PVirtualNode AParent, PVirtualNode ANode, TVirtualNodeInitStates& AInitStates) {
  TZALVirtualStringTree::DoInitNode(AParent, ANode, AInitStates);
  // A node can be initialised again; its old children go first, or they would stand beside the
  // newly made ones.
  DeleteChildren(ANode);
  if (GetVisibleChildCount(NodeComponent(ANode)) > 0) AInitStates |= ivsHasChildren;
  else AInitStates &= ~ivsHasChildren;
}

void TZvComponentTreeView::DoInitChildren(PVirtualNode ANode, unsigned& AChildCount) {
  TZALVirtualStringTree::DoInitChildren(ANode, AChildCount);
  TZvHierarchicalComponent* c = NodeComponent(ANode);
  const int visible = GetVisibleChildCount(c);
  AChildCount = static_cast<unsigned>(visible);
  // Also covers a node without a component, for which the count is 0, so c is not null below.
  if (visible == 0) return;
  for (int i = 0; i < c->Count(); ++i) {
    TZvHierarchicalComponent* child = c->GetItem(i);
    if (IsHidden(child)) continue;
    PVirtualNode n = AddChild(ANode);
    // The node is marked as initialised by hand because its component is only set on the next
    // line; the flag for its own children is then set here too.
    n->States |= vsInitialized;
    SetNodeComponent(n, child);
    if (GetVisibleChildCount(child) > 0) n->States |= vsHasChildren;
  }
}

void TZvComponentTreeView::DoGetText(PVirtualNode ANode, TColumnIndex AColumn, TVSTTextType ATextType,
                                     UnicodeString& AText) {
  TZALVirtualStringTree::DoGetText(ANode, AColumn, ATextType, AText);
  // Real columns keep the text the base class gave. The display name serves the other case, such
  // as a tree without columns.
  if (AColumn >= 0 && AColumn < Header().ColumnCount()) return;
  if (TZvHierarchicalComponent* c = NodeComponent(ANode)) AText = c->GetDisplayName();
}

int TZvComponentTreeView::DoGetImageIndex(PVirtualNode ANode, TVTImageKind AKind, TColumnIndex AColumn) {
  // Images belong to the first column, or to the tree when the index is negative for no column.
  if (AColumn > 0) return -1;
  TZvHierarchicalComponent* c = NodeComponent(ANode);
  if (!c) return -1;
  switch (AKind) {
    case ikNormal:
    case ikSelected: return c->GetImageIndex();
    case ikState: return c->GetStateIndex();
    case ikOverlay: return -1;
  }
  return -1;
}

void TZvComponentTreeView::FocusOnly(PVirtualNode ANode) {
  ClearSelection();
  SetFocusedNode(ANode);
  SetSelected(ANode, true);
}

PVirtualNode TZvComponentTreeView::AddComponentToFocusedNode(TZvHierarchicalComponentClass AClass) {
  if (!AClass) ViewAssert(83);
  if (fReadOnly || !FocusedNode()) return nullptr;
  return AddComponentToNode(FocusedNode(), AClass);
}

// Returns null for a read-only view or a node without a component, and throws when the class
// refuses the parent. A refusal leaves both model and tree as they were.
PVirtualNode TZvComponentTreeView::AddComponentToNode(PVirtualNode ANode, TZvHierarchicalComponentClass AClass) {
  if (!ANode) ViewAssert(450);
  if (!AClass) ViewAssert(451);
  if (fReadOnly) return nullptr;
  TZvHierarchicalComponent* parent = NodeComponent(ANode);
  if (!parent) return nullptr;
  {
    // A class answers for its instances: one made without an owner asks,
    // and goes before anything is added.
    std::unique_ptr<TZvHierarchicalComponent> probe(AClass(nullptr));
    if (!probe->CanAcceptParent(parent))
      throw ZvError(kZvClassRefusesParent, SZvClassRefusesParent, esSerious,
                    {probe->ClassName(), parent->ClassName()});
  }
  // Expanding comes before the model grows. Child nodes are built from the model on demand, so a
  // later expansion could make a node for the new component in addition to the one added below.
  SetExpanded(ANode, true);
  TZvHierarchicalComponent* component = AClass(fRootComponent);
  // The handler runs while the component has its owner but no parent yet, so it can be set up
  // before it joins the model.
  DoAfterCreateComponent(component);
  parent->Add(component);
  PVirtualNode node = AddChild(ANode);
  node->States |= vsInitialized;
  SetNodeComponent(node, component);
  if (GetVisibleChildCount(component) > 0) node->States |= vsHasChildren;
  FocusOnly(node);
  fLastInsertedClass = AClass;
  DoAfterAddComponent(node);
  return node;
}

void TZvComponentTreeView::DoAfterCreateComponent(TZvHierarchicalComponent* AComponent) {
  // The handler may hand back another component; the one made is kept.
  TZvHierarchicalComponent* c = AComponent;
  if (AfterCreateComponent) AfterCreateComponent(this, c);
}

// Adds the children a component's class asks for. Each goes through AddComponentToNode and so
// comes back here for children of its own; the chain ends at a class that lists none.
void TZvComponentTreeView::DoAfterAddComponent(PVirtualNode ANode) {
  if (AfterAddComponent) AfterAddComponent(this, ANode);
  TZvHierarchicalComponent* c = NodeComponent(ANode);
  if (!c) return;
  TZvHierarchicalComponentClassArray classes;
  c->AppendChildComponents(classes);
  if (classes.empty()) return;
  for (TZvHierarchicalComponentClass k : classes) AddComponentToNode(ANode, k);
  // Each child added took the focus, so it is given back to the node the user asked for.
  FocusOnly(ANode);
}

void TZvComponentTreeView::DeleteFocusedNode() {
  PVirtualNode f = FocusedNode();
  // The first node is the root component and cannot be deleted here.
  if (fReadOnly || !f || f == GetFirst()) return;
  TZvHierarchicalComponent* c = NodeComponent(f);
  if (!c || !c->CanDelete()) return;
  // The node goes first, since it still points to the component and the tree could read it while
  // repainting.
  DeleteNode(f);
  // Leaves its parent and frees its children.
  delete c;
}

// Up and down swap places with a sibling, left puts the node after its parent, and right makes it
// the last child of the sibling above.
bool TZvComponentTreeView::MoveFocusedNode(TZvMoveDirection ADirection) {
  bool result = false;
  PVirtualNode f = FocusedNode();
  TZvHierarchicalComponent* c = NodeComponent(f);
  if (!fReadOnly && f && c && c->CanChangePosition()) {
    // DoNodeMoving sets this flag during MoveTo. It is cleared first because without a suitable
    // sibling or level MoveTo is not called, and an old success would be reported.
    fNodeMoved = false;
    auto move = [&](PVirtualNode ATarget, TVTNodeAttachMode AMode) {
      // Set before MoveTo, as DoNodeMoving reads it to find the new parent.
      fMovedMethod = AMode;
      MoveTo(f, ATarget, AMode);
    };
    switch (ADirection) {
      case mdUp:
        if (f->PrevSibling) move(f->PrevSibling, amInsertBefore);
        break;
      case mdDown:
        if (f->NextSibling) move(f->NextSibling, amInsertAfter);
        break;
      case mdLeft:
        // The root is at level 0 and its children at level 1; moving one of those left would put
        // it beside the root.
        if (GetNodeLevel(f) > 1) move(f->Parent, amInsertAfter);
        break;
      case mdRight:
        if (f->PrevSibling) move(f->PrevSibling, amAddChildLast);
        break;
    }
    result = fNodeMoved;
    FocusOnly(f);
  }
  if (!result) ZvShowMessage(SZvMoveCaption, SZvMoveRefused, mdWarning, dynamic_cast<TForm*>(GetParentForm(this)));
  return result;
}

void TZvComponentTreeView::InternalConnectNode(PVirtualNode ANode, PVirtualNode ATarget, TVTNodeAttachMode AMode) {
  fMovedMethod = AMode;
  TZALVirtualStringTree::InternalConnectNode(ANode, ATarget, AMode);
}

// Decides whether the model allows the move, before the tree changes anything. An insert beside
// the root is refused because the root's component has no parent to insert into.
bool TZvComponentTreeView::DoNodeMoving(PVirtualNode ANode, PVirtualNode ATarget) {
  TZvHierarchicalComponent* moved = NodeComponent(ANode);
  TZvHierarchicalComponent* target = NodeComponent(ATarget);
  bool allowed = false;
  if (moved && target && fMovedMethod != amNoWhere && moved->CanChangePosition()) {
    TZvHierarchicalComponent* parent = IsChildMode(fMovedMethod) ? target : target->Parent();
    // Reordering under the same parent needs no new consent from the component, while a new parent
    // must be accepted.
    allowed = parent && moved->CanMove(parent) && (parent == moved->Parent() || moved->CanAcceptParent(parent));
  }
  if (allowed) {
    fMovedNode = ANode;
    fMovedToNode = ATarget;
  }
  fNodeMoved = allowed;
  return allowed;
}

bool TZvComponentTreeView::DoCanEdit(PVirtualNode ANode, TColumnIndex AColumn) {
  return !fReadOnly && TZALVirtualStringTree::DoCanEdit(ANode, AColumn);
}

void TZvComponentTreeView::DoNodeMoved(PVirtualNode ANode) {
  TZALVirtualStringTree::DoNodeMoved(ANode);
  // Only the node approved in DoNodeMoving is carried over to the model.
  if (ANode != fMovedNode) return;
  TZvHierarchicalComponent* moved = NodeComponent(fMovedNode);
  TZvHierarchicalComponent* target = NodeComponent(fMovedToNode);
  // Cleared at once, so that one approval serves one move.
  fMovedNode = fMovedToNode = nullptr;
  if (!moved || !target) return;
  // Removal comes first and the target's index is read afterwards, when it already allows for the
  // gap. Moving A after C in A, B, C leaves B, C; C is then at 1, and inserting at 2 gives B, C,
  // A.
  if (TZvHierarchicalComponent* old = moved->Parent()) old->Remove(moved);
  switch (fMovedMethod) {
    case amInsertBefore: target->Parent()->Insert(target->GetItemIndex(), moved); break;
    case amInsertAfter: target->Parent()->Insert(target->GetItemIndex() + 1, moved); break;
    case amAddChildFirst: target->Insert(0, moved); break;
    case amAddChildLast: target->Add(moved); break;
    case amNoWhere: break;
  }
}

void TZvComponentTreeView::ViewDragAllowed(PVirtualNode ANode, bool& AAllowed) {
  // The root stays where it is, so it cannot be dragged.
  AAllowed = !fReadOnly && NodeComponent(ANode) != fRootComponent;
}

void TZvComponentTreeView::ViewDragDrop(const TVTDataObject* ADataObject, const TFormatArray& AFormats,
                                        uint32_t& AEffect, TDropMode AMode) {
  PVirtualNode target = DropTargetNode();
  // Only nodes of this very tree are taken: a drop here is a move inside one model.
  if (!ADataObject || ADataObject->Tree != this || !target) return;
  AEffect = DROPEFFECT_MOVE;
  TVTNodeAttachMode attach = amNoWhere;
  switch (AMode) {
    case dmAbove: attach = amInsertBefore; break;
    case dmOnNode: attach = amAddChildLast; break;
    case dmBelow: attach = amInsertAfter; break;
    case dmNowhere: attach = amNoWhere; break;
  }
  // Nothing stands beside the root: above it means first inside it.
  if (NodeComponent(target) == fRootComponent) attach = attach == amInsertBefore ? amAddChildFirst : amAddChildLast;
  // The drop goes on only if the data carries the tree's own format.
  if (std::find(AFormats.begin(), AFormats.end(), CF_VIRTUALTREE) == AFormats.end()) return;
  fMovedMethod = attach;
  ProcessDrop(ADataObject, target, AEffect, attach);
}

void uZvComponentTreeViewInitialization() {
  if (gStarts++ > 0) return;
  uZALVirtualStringTreeInitialization();
  // Finalization leaves the class registered, so a later first start finds it and must not build
  // it again.
  if (!ZvClassInfo<TZvComponentTreeView>()) {
    using T = TZvComponentTreeView;
    TZvClassBuilder<T>(u"TZvComponentTreeView", ZvClassInfo<TZALVirtualStringTree>())
        .Owned()
        .Prop(u"ReadOnly", &T::ReadOnly, &T::SetReadOnly)
        .Default(false);
  }
}

void uZvComponentTreeViewFinalization() {
  if (gStarts == 0 || --gStarts > 0) return;
  uZALVirtualStringTreeFinalization();
}
