// The registry of named image lists: every picture of the framework's
// controls comes from one of its lists. It answers the core's
// IZvImageListACeBase identifier; ZvImageListACe() hands out the full
// interface of the registry that the current application context holds
// (nil when it holds none, or only the core's headless stand-in).
#pragma once

#include <cstdint>
#include <vector>

#include "Graphics.h"
#include "iZvImageListACe.h"

class TZCLImageList;
class TCustomImageList;

// The full interface; its identifier is the base's.
struct IZvImageListACe : public IZvImageListACeBase {
  // Takes the list over (it is freed with the registration); a name
  // registered already, in any letter case, is
  // EImageListDescriptorAlreadyExists.
  virtual void RegisterImageList(const UnicodeString& AName, TZCLImageList* AList, int32_t AGlyphCount,
                                 TColor AMaskColor) = 0;
  virtual int32_t ImageListCount() = 0;
  virtual bool ImageListExists(const UnicodeString& AName) = 0;
  // Loaded on first use; nil for a name not registered.
  virtual TZCLImageList* GetImageList(const UnicodeString& AName) = 0;
  // Frees the list; a name not registered does nothing.
  virtual void DeleteImageList(const UnicodeString& AName) = 0;
  // Glyphs per image; 1 for a name not registered.
  virtual int32_t GetGlyphCount(const UnicodeString& AName) = 0;
  // Clears AList and adds the named list's images in the order given; a
  // name not registered is EImageListACe and leaves AList as it was.
  virtual void FillImageListWithImages(TZCLImageList* AList, const UnicodeString& AGlobalImageListName,
                                       const std::vector<uint8_t>& AIndexes) = 0;
};

struct IZvImageListACeInternals : public virtual IInterface {
  static constexpr TGUID IID{0xC9DF1888, 0x48A3, 0x41A3, {0xB3, 0x01, 0x40, 0x04, 0x7E, 0x28, 0x58, 0x37}};
  // Runs the registry's start: every built-in list loaded anew.
  virtual void InitImageLists() = 0;
};

ZRL_DECLARE_EXCEPTION(EImageListACe, Exception);

inline constexpr const char16_t* SImageListNotExists = u"ImageList se jménem '%s' neexistuje";

// The registry of the process-wide application context.
IRef<IZvImageListACe> ZvImageListACe();
