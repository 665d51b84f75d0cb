// One table of the standard controls for review pictures and benchmarks:
// each entry makes one control with a caption or content worth seeing.
// A new control joins the gallery with one line in the table.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Forms.h"

struct TZvGalleryEntry {
  const char* Name;
  // Makes the control, owned by AOwner; the caller parents and places it.
  std::function<TControl*(TComponent* AOwner)> Make;
};

// The table, in the order the pictures show it.
const std::vector<TZvGalleryEntry>& ZvControlGallery();

// Fills AParent with ACount controls of the gallery (cycling through the
// table) in cells of AColumns columns, each control within its cell of
// kGalleryCellWidth x kGalleryCellHeight; the controls made, in order.
inline constexpr int kGalleryCellWidth = 160, kGalleryCellHeight = 90;
std::vector<TControl*> ZvFillGallery(TWinControl* AParent, int ACount, int AColumns);
// A shown form in clBtnFace with the whole table in AColumns columns.
std::unique_ptr<TForm> ZvMakeGalleryForm(int AColumns);
