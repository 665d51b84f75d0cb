// The framework's tree view: under a custom style the platform's buttons
// go and every node with children gets the framework's small triangle,
// selected nodes take the framework's colours, and hit tests over the
// window's scroll bars answer the bars. The triangle painter is shared
// with the framework's other tree controls.
#pragma once

#include "ComCtrls.h"

class TBitmap;

// Paints one expand button (a 9-pixel triangle, right-pointing when
// collapsed, down-right when expanded) centred into a bitmap of any size.
// AHot is accepted and changes nothing.
void ZvTreeViewPaintButton(TBitmap* ABitmap, bool AExpanded, bool ASelected, bool AHot);

class TZCLCustTreeView : public TTreeView {
 public:
  using TTreeView::TTreeView;
  bool UseDragImages() const { return fUseDragImages; }
  void SetUseDragImages(bool AValue) { fUseDragImages = AValue; }
  TImageList* GetDragImages() override;
  void WndProc(TMessage& Message) override;
  // The framework's button of the node, drawn on the tree's canvas.
  void PaintNodeButton(TTreeNode* ANode);

 protected:
  void CreateParams(TCreateParams& AParams) override;
  bool IsCustomDrawn(TCustomDrawTarget ATarget, TCustomDrawStage AStage) override;
  bool CustomDrawItem(TTreeNode* ANode, TCustomDrawState AState, TCustomDrawStage AStage,
                      bool& APaintImages) override;

 private:
  bool fUseDragImages = false;
};

class TZCLTreeView : public TZCLCustTreeView {
 public:
  using TZCLCustTreeView::TZCLCustTreeView;
};

void uZCLTreeViewInitialization();
void uZCLTreeViewFinalization();
