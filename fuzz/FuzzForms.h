// A form of the given size, shown, that lives as long as the fuzz target:
// the controls an input is typed or pasted into sit on it.
#pragma once

#include "Forms.h"

inline TForm* FuzzShownForm(int AWidth, int AHeight) {
  auto* f = new TForm(nullptr);
  f->SetBounds(0, 0, AWidth, AHeight);
  f->Show();
  return f;
}
