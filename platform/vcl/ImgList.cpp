#include "ImgList.h"

#include <climits>

TImageCollection::~TImageCollection() = default;

void TImageCollection::Add(const UnicodeString& AName, std::vector<std::unique_ptr<TBitmap>> AVariants) {
  TItem item;
  item.Name = AName;
  for (auto& v : AVariants)
    if (v && !v->Empty()) item.Variants.push_back(std::move(v));
  fItems.push_back(std::move(item));
}

int TImageCollection::IndexOf(StringView AName) const {
  for (size_t i = 0; i < fItems.size(); ++i)
    if (SameText(fItems[i].Name, AName)) return static_cast<int>(i);
  return -1;
}

const TBitmap* TImageCollection::BestVariant(int AIndex, int AWidth, int AHeight) const {
  if (AIndex < 0 || AIndex >= Count()) return nullptr;
  const TBitmap* best = nullptr;
  const TBitmap* largest = nullptr;
  for (auto& v : fItems[static_cast<size_t>(AIndex)].Variants) {
    if (!largest || v->Width() * v->Height() > largest->Width() * largest->Height()) largest = v.get();
    if (v->Width() >= AWidth && v->Height() >= AHeight &&
        (!best || v->Width() * v->Height() < best->Width() * best->Height()))
      best = v.get();
  }
  return best ? best : largest;
}

void TImageCollection::GetBitmap(int AIndex, int AWidth, int AHeight, TBitmap& AResult) const {
  AResult.SetSize(AWidth, AHeight);
  const TBitmap* src = BestVariant(AIndex, AWidth, AHeight);
  for (int y = 0; y < AHeight; ++y)
    for (int x = 0; x < AWidth; ++x) {
      TColor c = clFuchsia;
      if (src) c = src->Pixel(x * src->Width() / AWidth, y * src->Height() / AHeight);
      AResult.SetPixel(x, y, c);
    }
}

void TVirtualImageList::SetImageCollection(TImageCollection* AValue) {
  fCollection = AValue;
  UpdateImages();
}

void TVirtualImageList::SetAutoFill(bool AValue) {
  fAutoFill = AValue;
  UpdateImages();
}

void TVirtualImageList::SetSize(int AWidth, int AHeight) {
  TImageList::SetSize(AWidth, AHeight);
  UpdateImages();
}

void TVirtualImageList::UpdateImages() {
  Clear();
  if (!fCollection || !fAutoFill || Width() <= 0 || Height() <= 0) return;
  for (int i = 0; i < fCollection->Count(); ++i) {
    TBitmap b;
    fCollection->GetBitmap(i, Width(), Height(), b);
    AddMasked(b, clFuchsia);
  }
}
