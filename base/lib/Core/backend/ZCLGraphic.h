// What stored pictures need below the window layer: the kinds of pictures
// by signature and by class name, and icon and bitmap objects holding their
// file bytes. A bitmap becomes an icon as an
// icon file of one image holding the bitmap's pixels.
#pragma once

#include "Classes.h"

// The kinds of stored pictures.
enum TGraphicType { gtUnknown, gtGif, gtBmp, gtJpg, gtPng, gtIco, gtEmf };

class TGraphic;

// The kind of a picture from the first bytes of a stream or from the class
// name of its graphic. Signatures are read at their absolute positions
// (the stream's position does not matter and is kept); a stream shorter
// than a signature does not carry it. Class names compare exactly.
class ZCLGraphic {
 public:
  ZCLGraphic() = delete;
  static bool IsItGif(TStream& AStream);
  static bool IsItBmp(TStream& AStream);
  static bool IsItJpg(TStream& AStream);
  static bool IsItPng(TStream& AStream);
  static bool IsItIco(TStream& AStream);
  static bool IsItEmf(TStream& AStream);
  static bool IsItGif(const UnicodeString& AClassName);
  static bool IsItBmp(const UnicodeString& AClassName);
  static bool IsItJpg(const UnicodeString& AClassName);
  static bool IsItPng(const UnicodeString& AClassName);
  static bool IsItIco(const UnicodeString& AClassName);
  static bool IsItEmf(const UnicodeString& AClassName);
  // The first four bytes are the icon signature.
  static bool IsItIco(const TBytes& ABytes);
  static bool IsItImage(TStream& AStream);
  // GIF, BMP, JPG, PNG, ICO, EMF tried in that order.
  static TGraphicType GetImageGraphicType(TStream& AStream);
  static TGraphicType GetImageGraphicType(const UnicodeString& AClassName);
  // The extension with its dot; "" for gtUnknown.
  static UnicodeString GetFileExt(TGraphicType AType);
  // New empty graphics (nil for gtUnknown), made by the component layer
  // (iZCLGraphic), which defines them.
  static TGraphic* NewGraphic(TGraphicType AType);
  // Of the stream's kind, loaded from its start when ALoad; the position
  // is kept.
  static TGraphic* NewGraphic(TStream* AStream, bool ALoad);
  static TGraphic* NewGraphic(const UnicodeString& AClassName);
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
