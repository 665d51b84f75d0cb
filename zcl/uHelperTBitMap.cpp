#include "uHelperTBitMap.h"

#include "iImageListACe.h"
#include "uZCLImageList.h"

void TBitmapHelper::LoadFromImageList(TBitmap& ABitmap, const UnicodeString& AImageListName, int AIndex) {
  IRef<IZvImageListACe> images = ZvImageListACe();
  if (!images) return;
  TZCLImageList* list = images->GetImageList(AImageListName);
  if (!list) throw EImageListACe(Format(SImageListNotExists, {AImageListName}));
  CopyFromImageList(ABitmap, list, AIndex, clFuchsia);
}

void TBitmapHelper::CopyFromImageList(TBitmap& ABitmap, TImageList* AImageList, int AIndex, TColor ATransparentColor) {
  if (!AImageList || AIndex < 0 || AIndex >= AImageList->Count()) return;
  ABitmap.SetSize(AImageList->Width(), AImageList->Height());
  TCanvas& c = ABitmap.Canvas();
  c.Brush.SetColor(clFuchsia);
  c.FillRect(Rect(0, 0, ABitmap.Width(), ABitmap.Height()));
  AImageList->Draw(c, 0, 0, AIndex);
  ABitmap.SetTransparentMode(tmFixed);
  ABitmap.SetTransparent(true);
  ABitmap.SetTransparentColor(ATransparentColor);
}
