// The framework's string tree: it keeps the column layout it was designed
// with, can go back to it, and follows the user's choice of vertical grid
// lines. The layout travels as a short text, "position=width;" per column
// in column order ("0=120;1=80;2=200;").
#pragma once

#include "uZALVirtualStringTree.h"

class TBaseVirtualTree;

// The layout text of the tree's header columns; empty without columns.
UnicodeString ZvGetTreeViewProperties(TBaseVirtualTree* ATree);
// Applies a layout text: the n-th "position=width" pair sets column n.
// Runs of ";" count as one separator, pairs with an empty part and pairs
// past the last column are skipped, numbers that do not parse count 0.
void ZvSetTreeViewProperties(TBaseVirtualTree* ATree, const UnicodeString& AText);

class TZvVirtualStringTree : public TZALVirtualStringTree {
 public:
  explicit TZvVirtualStringTree(TComponent* AOwner) : TZALVirtualStringTree(AOwner) {}
  // The layout text as it stood when the tree was loaded.
  const UnicodeString& DefaultSetting() const { return fDefaultSetting; }
  void RestoreFromDefaultSetting() { ZvSetTreeViewProperties(this, fDefaultSetting); }
  void Loaded() override;

 private:
  UnicodeString fDefaultSetting;
};

void uZvVirtualStringTreeInitialization();
void uZvVirtualStringTreeFinalization();
