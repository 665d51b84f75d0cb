// Named images with size variants and an image list of fixed size filled
// from them: the collection keeps, per name, the pictures of every size it
// was given; the virtual image list takes, for its size, the best variant
// of each image (the smallest at least that large, else the largest),
// scaled to its size.
#pragma once

#include <memory>
#include <vector>

#include "VclGraphics.h"

class TImageCollection : public TComponent {
 public:
  explicit TImageCollection(TComponent* AOwner) : TComponent(AOwner) {}
  ~TImageCollection() override;
  // Adds an image of that name with its variants (each of another size).
  void Add(const UnicodeString& AName, std::vector<std::unique_ptr<TBitmap>> AVariants);
  int Count() const { return static_cast<int>(fItems.size()); }
  int IndexOf(StringView AName) const;
  const UnicodeString& Name(int AIndex) const { return fItems.at(static_cast<size_t>(AIndex)).Name; }
  int VariantCount(int AIndex) const { return static_cast<int>(fItems.at(static_cast<size_t>(AIndex)).Variants.size()); }
  // The variant chosen for the size.
  const TBitmap* BestVariant(int AIndex, int AWidth, int AHeight) const;
  // The image at the size: the best variant scaled (nearest pixel); the
  // transparent colour stays transparent.
  void GetBitmap(int AIndex, int AWidth, int AHeight, TBitmap& AResult) const;

 private:
  struct TItem {
    UnicodeString Name;
    std::vector<std::unique_ptr<TBitmap>> Variants;
  };
  std::vector<TItem> fItems;
};

// An image list of fixed size over a collection; with AutoFill every image
// of the collection is in it, in the collection's order.
class TVirtualImageList : public TImageList {
 public:
  explicit TVirtualImageList(TComponent* AOwner) : TImageList(AOwner) {}
  TImageCollection* ImageCollection() const { return fCollection; }
  void SetImageCollection(TImageCollection* AValue);
  bool AutoFill() const { return fAutoFill; }
  void SetAutoFill(bool AValue);
  // Resizes and fills again from the collection.
  void SetSize(int AWidth, int AHeight);
  // Fills the list again (after the collection changed).
  void UpdateImages();

 private:
  TImageCollection* fCollection = nullptr;
  bool fAutoFill = false;
};
