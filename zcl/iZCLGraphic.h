// Pictures of any kind stored with their kind: the multi-format image
// stream (the class name's length as a signed 32-bit little-endian number,
// the class name in single bytes, then the graphic's own stream form), and
// the making of empty graphics of each kind (ZCLGraphic::NewGraphic,
// declared with the detection in the core's ZCLGraphic).
#pragma once

#include "ZCLGraphic.h"

class TPicture;
class TGraphic;

class ZCLMultiFormatImage {
 public:
  ZCLMultiFormatImage() = delete;
  static UnicodeString GetFileExt(TGraphicType AType) { return ZCLGraphic::GetFileExt(AType); }
  static UnicodeString GetFileExt(const UnicodeString& AClassName) {
    return ZCLGraphic::GetFileExt(ZCLGraphic::GetImageGraphicType(AClassName));
  }
  // The name a graphic's kind is stored under ("TPNGImage", "TBitmap", ...).
  static UnicodeString GraphicClassName(TGraphic* AGraphic);
  // A new empty graphic of the stored kind; nil when the header is short,
  // empty, longer than the stream or names no known class. The stream then
  // stands behind the header.
  static TGraphic* CreateGraphicFromZCLMultiFormatImageStream(TStream* AStream);
  // The stored picture into APicture; without a graphic the picture stays
  // as it was. Errors of the graphic's own loading pass on.
  static void LoadFromStream(TPicture* APicture, TStream* AStream);
  // APicture must hold a graphic.
  static void SaveToStream(TPicture* APicture, TStream* AStream);
};
