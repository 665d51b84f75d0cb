// The registry of named image lists: 58 built-in lists loaded from the
// module's bitmap resources when each is first asked for, and lists other
// code registers. Names are compared ignoring letter case.
#pragma once

#include <memory>
#include <vector>

#include "ZvResources.h"
#include "iImageListACe.h"
#include "uAppContext.h"

class TZCLImageList;

// One named list, created and loaded on first use; it owns the list.
class TZvImageListDescription {
 public:
  TZvImageListDescription(const UnicodeString& AImageListName, int32_t AGlyphcount, int32_t AWidth, int32_t AHeight,
                          const UnicodeString& AResourceName, TColor AMaskColor);
  TZvImageListDescription(const UnicodeString& AImageListName, int32_t AGlyphcount, int32_t AWidth, int32_t AHeight,
                          const UnicodeString& AResourceName, TColor AMaskColor, HINSTANCE AHInstance);
  virtual ~TZvImageListDescription();
  TZvImageListDescription(const TZvImageListDescription&) = delete;
  TZvImageListDescription& operator=(const TZvImageListDescription&) = delete;

  TZCLImageList* GetImageList();
  // The list has been made (asked for, reloaded or adopted).
  bool Loaded() const { return fImageList != nullptr; }
  // Clears and loads an existing list again, or creates and loads it.
  void ReloadImages();
  HINSTANCE GetHInstance() const { return fHInstance ? fHInstance : HInstance(); }

  const UnicodeString& ImageListName() const { return fImageListName; }
  int32_t Glyphcount() const { return fGlyphcount; }
  int32_t Width() const { return fWidth; }
  int32_t Height() const { return fHeight; }
  const UnicodeString& ResourceName() const { return fResourceName; }
  int32_t ColorForACL() const { return fColorForACL; }
  void SetColorForACL(int32_t AValue) { fColorForACL = AValue; }
  // Takes an outside list over (for lists registered from outside).
  void AdoptImageList(TZCLImageList* AList);

 protected:
  // The resource strip cut into images; a colour variant
  // (resource "_" number) replaces it when the module has one.
  virtual void LoadImages();

 private:
  UnicodeString fImageListName;
  int32_t fGlyphcount;
  int32_t fWidth, fHeight;
  UnicodeString fResourceName;
  TColor fMaskColor;
  std::unique_ptr<TZCLImageList> fImageList;
  HINSTANCE fHInstance = 0;
  int32_t fColorForACL = 0;
};

ZRL_DECLARE_EXCEPTION(EImageListDescriptorAlreadyExists, Exception);

class TZvImageListACe : public TZvApplicationContextExtension,
                        public virtual IZvImageListACe,
                        public virtual IZvImageListACeInternals {
 public:
  TZvImageListACe();
  ~TZvImageListACe() override;

  void RegisterImageList(const UnicodeString& AName, TZCLImageList* AList, int32_t AGlyphCount,
                         TColor AMaskColor) override;
  int32_t ImageListCount() override { return static_cast<int32_t>(fImageListDesc.size()); }
  bool ImageListExists(const UnicodeString& AName) override { return Find(AName) != nullptr; }
  TZCLImageList* GetImageList(const UnicodeString& AName) override;
  void DeleteImageList(const UnicodeString& AName) override;
  void ReLoadComponentImages() override;
  int32_t GetGlyphCount(const UnicodeString& AName) override;
  void FillImageListWithImages(TZCLImageList* AList, const UnicodeString& AGlobalImageListName,
                               const std::vector<uint8_t>& AIndexes) override;
  void SetColorForACL(int32_t AValue) override { fColorForACL = AValue; }
  void InitImageLists() override { DoInit(); }

 protected:
  void DoInit() override;
  void DoDispose() override;

 private:
  TZvImageListDescription* Find(const UnicodeString& AName);
  void Add(std::unique_ptr<TZvImageListDescription> ADescription);
  std::vector<std::unique_ptr<TZvImageListDescription>> fImageListDesc;
  int32_t fColorForACL = 0;
};

// The compiled-in pictures of the built-in lists (one bitmap resource per
// list and the variant "GRIDINDICATORS_1").
const TZvResource* ZCLResourceTable(size_t& ACount);

void uImageListACeInitialization();
void uImageListACeFinalization();
