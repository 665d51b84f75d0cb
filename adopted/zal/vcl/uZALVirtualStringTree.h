// The framework's virtual string tree as forms use it: its properties
// registered for streams and the object inspector (node height and
// indent 18, margins 4), the string tree's options, column visibility by
// position, and the scroll-bar style hook registered while the unit runs.
#pragma once

#include "uZALCustVirtualStringTree.h"

class TZALVirtualStringTree : public TZALCustVirtualStringTree {
 public:
  explicit TZALVirtualStringTree(TComponent* AOwner) : TZALCustVirtualStringTree(AOwner) {}
  TStringTreeOptions* TreeOptions() { return TZALCustVirtualStringTree::TreeOptions(); }
  void SetTreeOptions(TStringTreeOptions* AValue) { TreeOptions()->Assign(AValue); }
  // Adds coVisible to, or removes it from, the header column at APosition.
  void SetColumnVisible(int APosition, bool AVisible);

  // The registered properties' accessors.
  int NodeHeightProp() const { return static_cast<int>(DefaultNodeHeight()); }
  void SetNodeHeightProp(int AValue) { SetDefaultNodeHeight(static_cast<unsigned>(AValue)); }
  int EditDelayProp() const { return static_cast<int>(EditDelay()); }
  void SetEditDelayProp(int AValue) { SetEditDelay(static_cast<unsigned>(AValue)); }
  int IndentProp() const { return static_cast<int>(Indent()); }
  void SetIndentProp(int AValue) { SetIndent(static_cast<unsigned>(AValue)); }
  int NodeDataSizeProp() const { return static_cast<int>(NodeDataSize()); }
  void SetNodeDataSizeProp(int AValue) { SetNodeDataSize(static_cast<unsigned>(AValue)); }
  int RootNodeCountProp() const { return static_cast<int>(RootNodeCount()); }
  void SetRootNodeCountProp(int AValue) { SetRootNodeCount(static_cast<unsigned>(AValue)); }
};

void uZALVirtualStringTreeInitialization();
void uZALVirtualStringTreeFinalization();
