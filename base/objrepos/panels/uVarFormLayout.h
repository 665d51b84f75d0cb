// The variable-form layout: the automatic form layout of one definable
// panel, from the designed grid whatever grid the form's walk is on. Inside
// the panel a nested definable panel is walked as a scroll box and every
// framework tab sheet is a container.
#pragma once

#include "uLayout.h"

class TZvDefinablePanel;

class CFxVarFormLayout {
 public:
  CFxVarFormLayout() = delete;
  static void Stretch(TZvDefinablePanel* AStartFrom);
};

class TZvVarFormLayout : public TZvAutoLayout {
 public:
  using TZvAutoLayout::TZvAutoLayout;
  bool IsLayoutContainer(TControl* AControl) override;

 protected:
  void LayoutContainer(TWinControl* AContainer, const TZvAutoLayoutGridInfo& ANewGrid) override;
};
