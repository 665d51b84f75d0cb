// The framework's virtual string tree: the framework's colours under a
// custom style, the framework's expand triangles in place of the pack's
// buttons, an immediate repaint after keyboard paging and a repaint on the
// framework's style-changed message.
#pragma once

#include "VirtualTrees.h"

// The pack's colours, or under a custom style the style's and the style
// manager's.
class TZALVTColors : public TVTColors {
 public:
  using TVTColors::TVTColors;
  TColor GetColor(int AIndex) override;
};

class TZALCustVirtualStringTree : public TCustomVirtualStringTree {
 public:
  explicit TZALCustVirtualStringTree(TComponent* AOwner) : TCustomVirtualStringTree(AOwner) {}
  void WndProc(TMessage& Message) override;

 protected:
  TVTColors* NewColors() override { return new TZALVTColors(this); }
  void PrepareBitmaps() override;
};

// Style services are on and the active style is not the system style.
bool ZALVirtualTreeStyled();
