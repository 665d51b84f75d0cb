// A tree of hierarchical components in which a user adds, deletes and
// moves components under the rules the components state themselves; the
// view keeps the tree's nodes and the component model in step. Each
// node's data is one reference to its component.
#pragma once

#include <functional>

#include "uBaseObjects.h"
#include "uZALVirtualStringTree.h"

class TZvComponentTreeView;

using TZvAfterAddComponentEvent = std::function<void(TZvComponentTreeView* Sender, PVirtualNode& ANode)>;
using TZvAfterCreateComponentEvent =
    std::function<void(TZvComponentTreeView* Sender, TZvHierarchicalComponent*& AComponent)>;
using TZvComponentTreeViewNodeTestEvent =
    std::function<void(TZvComponentTreeView* Sender, TZvHierarchicalComponent* AComponent, bool& AResult)>;

enum TZvMoveDirection { mdUp, mdDown, mdLeft, mdRight };

// The error of a class that refuses its parent.
inline constexpr int kZvClassRefusesParent = 2603;

class TZvComponentTreeView : public TZALVirtualStringTree {
 public:
  explicit TZvComponentTreeView(TComponent* AOwner);

  // Shows ARoot as the one top node, expanded.
  void Load(TZvHierarchicalComponent* ARoot);
  TZvHierarchicalComponent* RootComponent() const { return fRootComponent; }
  // The component a node holds; nullptr for none.
  TZvHierarchicalComponent* NodeComponent(PVirtualNode ANode) const;
  // The shown node of a component; nullptr when its node is not made.
  PVirtualNode FindNode(TZvHierarchicalComponent* AComponent);

  PVirtualNode AddComponentToFocusedNode(TZvHierarchicalComponentClass AClass);
  // Creates a component of the class (owned by the root component) as
  // the node's component's last child; error 2603 when the class refuses
  // that parent.
  PVirtualNode AddComponentToNode(PVirtualNode ANode, TZvHierarchicalComponentClass AClass);
  void DeleteFocusedNode();
  // False (after a warning) when the move is not possible.
  bool MoveFocusedNode(TZvMoveDirection ADirection);

  bool ReadOnly() const { return fReadOnly; }
  void SetReadOnly(bool AValue) { fReadOnly = AValue; }
  TZvHierarchicalComponentClass LastInsertedClass() const { return fLastInsertedClass; }
  TVTNodeAttachMode MovedMethod() const { return fMovedMethod; }

  // Components shown below AComponent.
  int GetVisibleChildCount(TZvHierarchicalComponent* AComponent);

  TZvAfterAddComponentEvent AfterAddComponent;
  TZvAfterCreateComponentEvent AfterCreateComponent;
  TZvComponentTreeViewNodeTestEvent OnNodeHasChildren;
  TZvComponentTreeViewNodeTestEvent OnNodeIsHidden;

 protected:
  virtual void DoAfterCreateComponent(TZvHierarchicalComponent* AComponent);
  virtual void DoAfterAddComponent(PVirtualNode ANode);
  void DoInitNode(PVirtualNode AParent, PVirtualNode ANode, TVirtualNodeInitStates& AInitStates) override;
  void DoInitChildren(PVirtualNode ANode, unsigned& AChildCount) override;
  void DoGetText(PVirtualNode ANode, TColumnIndex AColumn, TVSTTextType ATextType, UnicodeString& AText) override;
  int DoGetImageIndex(PVirtualNode ANode, TVTImageKind AKind, TColumnIndex AColumn) override;
  void InternalConnectNode(PVirtualNode ANode, PVirtualNode ATarget, TVTNodeAttachMode AMode) override;
  bool DoNodeMoving(PVirtualNode ANode, PVirtualNode ATarget) override;
  void DoNodeMoved(PVirtualNode ANode) override;
  // A read-only view renames nothing either.
  bool DoCanEdit(PVirtualNode ANode, TColumnIndex AColumn) override;

 private:
  bool IsHidden(TZvHierarchicalComponent* AComponent);
  void SetNodeComponent(PVirtualNode ANode, TZvHierarchicalComponent* AComponent);
  void FocusOnly(PVirtualNode ANode);
  // The view's own drag handlers.
  void ViewDragAllowed(PVirtualNode ANode, bool& AAllowed);
  void ViewDragDrop(const TVTDataObject* ADataObject, const TFormatArray& AFormats, uint32_t& AEffect,
                    TDropMode AMode);

  TZvHierarchicalComponent* fRootComponent = nullptr;
  TZvHierarchicalComponentClass fLastInsertedClass = nullptr;
  PVirtualNode fMovedNode = nullptr;
  PVirtualNode fMovedToNode = nullptr;
  TVTNodeAttachMode fMovedMethod = amNoWhere;
  bool fReadOnly = false;
  bool fNodeMoved = false;
};

void uZvComponentTreeViewInitialization();
void uZvComponentTreeViewFinalization();
