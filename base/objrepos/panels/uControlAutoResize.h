// Widening before an automatic layout: under a start control every button,
// radio button, check box and combo button gets room for its caption and
// every group box for its children. Widths only grow; heights and
// positions stay.
#pragma once

class TControl;
class TWinControl;
class TZvGroupBox;

class TZvAutoResize {
 public:
  TZvAutoResize() = default;
  virtual ~TZvAutoResize() = default;
  // One walk over the start control's children, depth first.
  static void Resize(TWinControl* AStartFrom);

  // Whether the walk enters the container; every one by default.
  virtual bool CanWalkInto(TWinControl* AControl);
  void ResizeChildren(TWinControl* AParent);
  bool NeedsResize(TControl* AControl);
  void ResizeControl(TControl* AControl);
  void WidenGroupBox(TZvGroupBox* AGroupBox);
};
