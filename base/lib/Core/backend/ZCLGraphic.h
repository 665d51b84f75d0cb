// The little of the graphics layer that stored pictures need before the
// component layer stands: signatures of icon and bitmap data, and icon and
// bitmap objects holding their file bytes. A bitmap becomes an icon as an
// icon file of one image holding the bitmap's pixels.
#pragma once

#include "Classes.h"

class ZCLGraphic {
 public:
  ZCLGraphic() = delete;
  // True when the stream (from its position) starts with the signature;
  // the position is kept.
  static bool IsItIco(TStream& AStream);
  static bool IsItBmp(TStream& AStream);
};

// A picture kept as the bytes of its file.
class TZvGraphicData : public TObject {
 public:
  // The rest of the stream from its position.
  void LoadFromStream(TStream& AStream);
  void SaveToStream(TStream& AStream) const;
  const TBytes& Data() const { return fData; }
  void SetData(TBytes AData) { fData = std::move(AData); }
  bool Empty() const { return fData.empty(); }

 protected:
  TBytes fData;
};

class TZvIconData : public TZvGraphicData {};

class TZvBitmapData : public TZvGraphicData {
 public:
  // Width and height of the bitmap's header (0 when it has none).
  int32_t Width() const;
  int32_t Height() const;
  // An icon file of one image: the bitmap's header and pixels (height
  // doubled, as icon images count the mask) and an empty mask. EConvertError
  // when the data is no bitmap with an information header.
  static void ConvertBitmapToIcon(const TZvBitmapData& ABitmap, TZvIconData& AIcon);
};
