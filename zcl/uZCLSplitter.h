// The component layer's splitter: painted in the framework style's colours,
// a background and a centre line that thickens under the mouse.
#pragma once

#include "ExtCtrls.h"

enum TZCLSplitterColor { scDivider, scPaper, scColor, scInvisible };

class TZCLCustSplitter : public TSplitter {
 public:
  explicit TZCLCustSplitter(TComponent* AOwner);
  TZCLSplitterColor SplitterColor() const { return fSplitterColor; }
  void SetSplitterColor(TZCLSplitterColor AValue);
  bool MouseOn() const { return FMouseOn; }
  void Paint() override;
  // The colours of the kind: by name from the style manager, else Color.
  TColor GetBackColor();
  virtual TColor GetLineColor();
  virtual TColor GetLineColorOver();

 protected:
  void Dispatch(TMessage& Message) override;

 private:
  TColor StyleColor(const char16_t* AName);
  bool FMouseOn = false;
  TZCLSplitterColor fSplitterColor = scPaper;
};

class TZCLSplitter : public TZCLCustSplitter {
 public:
  explicit TZCLSplitter(TComponent* AOwner);
};

void uZCLSplitterInitialization();
void uZCLSplitterFinalization();
