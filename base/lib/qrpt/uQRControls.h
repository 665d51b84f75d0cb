// Building the report engine's forms in code: a control of a kind, named,
// on its parent, at its bounds.
#pragma once

#include "Controls.h"

// The rectangle at a point with a size.
inline TRect ZvQRBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  return Rect(ALeft, ATop, ALeft + AWidth, ATop + AHeight);
}

template <class T>
T* ZvQRChild(TComponent* AOwner, TWinControl* AParent, const char16_t* AName, const TRect& ABounds) {
  auto* c = new T(AOwner);
  c->SetName(AName);
  c->SetParent(AParent);
  c->SetBounds(ABounds.Left, ABounds.Top, ABounds.Width(), ABounds.Height());
  return c;
}
