/*
 * Holds named image lists as descriptions, each owning its list and creating it when first asked
 * for. Starting up registers the built-in table; the pictures are cut from bitmap resources later,
 * in the colour number the description then carries. Other code can register a finished list,
 * which passes to the registry. Resources must be registered by the unit's initialization before a
 * built-in list is first asked for. A change of colour number reaches the descriptions only
 * through ReLoadComponentImages.
 */
#include "uImageListACe.h"

#include "iZRLStyle.h"
#include "uZCLBitmap.h"
#include "uZCLEdit.h"
#include "uZCLImageList.h"

namespace {

// Width and Height become the size of one picture in the list. Glyphs is only reported through
// GetGlyphCount; it plays no part in cutting the strip.
struct TZvBuiltInImageList {
  const char16_t* Name;
  int32_t Glyphs, Width, Height;
  const char16_t* Resource;  // nullptr: the list's name
};

// In registration order.
const TZvBuiltInImageList kBuiltInImageLists[] = {
    {u"ComponentImages", 1, 16, 16, nullptr},
    {u"ButtonImages", 2, 40, 20, nullptr},
    {u"ButtonImages2020", 4, 64, 16, nullptr},
    {u"Button18x18Images2020", 4, 72, 18, nullptr},
    {u"ButtonStoreImages2020", 4, 96, 24, nullptr},
    {u"SearchImages2020", 4, 96, 24, nullptr},
    {u"ExclamationTriangle", 1, 24, 24, nullptr},
    {u"ShellActuality2020", 4, 64, 16, nullptr},
    {u"RestrictionImages", 1, 14, 14, nullptr},
    {u"RestrictionImages2020", 1, 16, 16, nullptr},
    {u"EditorIcons", 2, 48, 24, nullptr},
    {u"ToolbarImages", 1, 16, 16, nullptr},
    {u"ToolsToolbarImages", 1, 20, 20, nullptr},
    {u"ToolsToolbarDisableImages", 1, 20, 20, nullptr},
    {u"RestrictionSharings", 1, 42, 42, nullptr},
    {u"RestrictionSharings2020", 4, 340, 58, nullptr},
    {u"WizardImages", 1, 32, 32, nullptr},
    {u"MessageBoxTypeImages", 1, 32, 32, nullptr},
    {u"MessageBoxTypeImagesSmall", 1, 24, 24, nullptr},
    {u"DataBaseConnectionsImages", 1, 75, 75, nullptr},
    {u"AccessRightsImages", 1, 16, 16, nullptr},
    {u"ScriptingButtons", 2, 40, 20, nullptr},
    {u"ClassExplorerImages", 1, 16, 16, nullptr},
    {u"ExportEditorImages", 1, 16, 16, nullptr},
    {u"CallCenterImages", 1, 16, 16, nullptr},
    {u"EMailsImages", 1, 14, 16, nullptr},
    {u"RolSiteImages", 2, 32, 16, nullptr},
    {u"ScriptDebuggerImages", 1, 16, 16, nullptr},
    {u"DBNavigatorImages", 2, 28, 13, nullptr},
    {u"DBNavigatorImages2020", 4, 64, 16, nullptr},
    {u"TreeNodeIcons1", 1, 11, 11, nullptr},
    {u"TreeNodeIcons2", 1, 16, 16, nullptr},
    {u"TreeNodeShell", 1, 16, 16, nullptr},
    {u"DevDocHistoryImages", 1, 16, 16, nullptr},
    {u"FieldTypesImages", 1, 16, 16, nullptr},
    {u"DefsCompImages", 1, 16, 16, nullptr},
    {u"XMLTreeImages", 1, 16, 16, nullptr},
    {u"CommDocImages", 1, 16, 16, nullptr},
    {u"CryptCertificateImages", 1, 16, 16, nullptr},
    {u"POSPrintServerImages", 1, 32, 32, nullptr},
    {u"ScriptDebuggerBookmarkImages", 1, 11, 14, nullptr},
    {u"GraphImages", 1, 25, 25, nullptr},
    {u"DynSqlEditorImages", 1, 16, 16, nullptr},
    {u"StorageExplorerImages", 1, 16, 16, nullptr},
    {u"MultigridInplaceEditorStyleImages", 3, 13, 14, u"MultigridInPlaceEditorStyleImages"},
    {u"StateImages", 1, 16, 16, nullptr},
    {u"SiteTopImages", 4, 120, 30, nullptr},
    {u"PopupMenuImages", 4, 25, 25, nullptr},
    {u"ConnectionColors", 1, 20, 18, nullptr},
    {u"AgendaTileColors", 1, 20, 18, nullptr},
    {u"AgendaPopupColors", 1, 25, 25, nullptr},
    {u"AgendaPopupSelColors", 1, 25, 25, nullptr},
    {u"AgengaTileImages", 1, 18, 18, nullptr},
    {u"AgendaTileIndicatorImages", 1, 14, 14, nullptr},
    {u"AgendaTileCloseImages", 1, 16, 16, nullptr},
    {u"GridsImages2020", 1, 16, 16, nullptr},
    {u"GridIndicators", 1, 9, 7, nullptr},
    {u"QueryUncompleteConditions", 1, 16, 16, nullptr},
};

// The table registered at initialization, remembered so that finalization unregisters the same
// one; null while none is registered.
const TZvResource* gResourceTable = nullptr;

// The styled edits' button images: "ComponentImages" of the registry the
// style slot's context holds (none under the headless stand-in).
TImageList* RegistryComponentImages() {
  IRef<IZvImageListACe> images = ZvImageListACe();
  return images ? images->GetImageList(u"ComponentImages") : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// TZvImageListDescription

TZvImageListDescription::TZvImageListDescription(const UnicodeString& AImageListName, int32_t AGlyphcount,
                                                 int32_t AWidth, int32_t AHeight, const UnicodeString& AResourceName,
                                                 TColor AMaskColor)
    : TZvImageListDescription(AImageListName, AGlyphcount, AWidth, AHeight, AResourceName, AMaskColor, 0) {}

// An instance of 0 means the module's own: GetHInstance replaces it on each use.
TZvImageListDescription::TZvImageListDescription(const UnicodeString& AImageListName, int32_t AGlyphcount,
                                                 int32_t AWidth, int32_t AHeight, const UnicodeString& AResourceName,
                                                 TColor AMaskColor, HINSTANCE AHInstance)
    : fImageListName(AImageListName),
      fGlyphcount(AGlyphcount),
      fWidth(AWidth),
      fHeight(AHeight),
      fResourceName(AResourceName),
      fMaskColor(AMaskColor),
      fHInstance(AHInstance) {}

TZvImageListDescription::~TZvImageListDescription() = default;

// The description keeps ownership. The pointer stays good across reloads and ends with the
// description, when the list is deleted from the registry or the registry is set up anew or
// disposed.
TZCLImageList* TZvImageListDescription::GetImageList() {
  if (!fImageList) ReloadImages();
  return fImageList.get();
}

void TZvImageListDescription::AdoptImageList(TZCLImageList* AList) { fImageList.reset(AList); }

void TZvImageListDescription::ReloadImages() {
  if (fImageList) {
    // An existing list is emptied and refilled rather than replaced, so that pointers handed out
    // earlier keep working.
    fImageList->Clear();
  } else {
    fImageList = std::make_unique<TZCLImageList>(nullptr);
    fImageList->SetSize(fWidth, fHeight);
  }
  LoadImages();
}

void TZvImageListDescription::LoadImages() {
  if (fResourceName.empty()) return;
  UnicodeString name = fResourceName;
  // With colour number 1, "GridIndicators" is first looked up as "GridIndicators_1"; a module
  // without that bitmap gives the plain one. Number 0 or below goes straight to the plain name.
  if (fColorForACL > 0) {
    UnicodeString variant = name + u"_" + IntToStr(fColorForACL);
    if (FindResourceW(GetHInstance(), variant, RT_BITMAP)) name = variant;
  }
  TZvBitmap bitmap;
  bitmap.LoadFromResourceName(GetHInstance(), name);
  bitmap.SetTransparentColor(clFuchsia);
  fImageList->AddMasked(bitmap, fMaskColor);
}

// ---------------------------------------------------------------------------
// TZvImageListACe

TZvImageListACe::TZvImageListACe() {
  Expose<IZvImageListACeBase>();
  Expose<IZvImageListACeInternals>();
}

TZvImageListACe::~TZvImageListACe() = default;

void TZvImageListACe::DoInit() {
  TZvApplicationContextExtension::DoInit();
  // The number is reset before the lists are registered, because ReLoadComponentImages copies it
  // into every built-in description. Lists registered by other code are dropped and freed here as
  // well, also when this is reached through InitImageLists.
  fColorForACL = 0;
  fImageListDesc.clear();
  ReLoadComponentImages();
}

void TZvImageListACe::DoDispose() {
  fImageListDesc.clear();
  TZvApplicationContextExtension::DoDispose();
}

// Names match with ASCII letters in either case, compared in place: the
// start looks up each of the built-in lists among the others, twice.
TZvImageListDescription* TZvImageListACe::Find(const UnicodeString& AName) {
  for (auto& d : fImageListDesc)
    if (SameText(d->ImageListName(), AName)) return d.get();
  return nullptr;
}

void TZvImageListACe::Add(std::unique_ptr<TZvImageListDescription> ADescription) {
  UnicodeString name = Trim(ADescription->ImageListName());
  ZRL_ASSERT(!name.empty());
  // Names must be unique without regard to letter case, since Find returns the first match and a
  // second entry would never be reached.
  if (Find(name))
    throw EImageListDescriptorAlreadyExists(Format(u"Pokus o druhou registraci ImageListu s názvem %s", {name}));
  fImageListDesc.push_back(std::move(ADescription));
}

void TZvImageListACe::ReLoadComponentImages() {
  for (const TZvBuiltInImageList& e : kBuiltInImageLists) {
    // The first run registers the list; later runs find it and only hand over the new colour
    // number.
    TZvImageListDescription* d = Find(e.Name);
    if (!d) {
      Add(std::make_unique<TZvImageListDescription>(e.Name, e.Glyphs, e.Width, e.Height,
                                                    e.Resource ? e.Resource : e.Name, clFuchsia));
      // Add appends at the end, so the new description is the last one.
      d = fImageListDesc.back().get();
    }
    d->SetColorForACL(fColorForACL);
    // Most runs (a driver's call among them) draw none of these pictures:
    // a list is cut from its strip when it is first asked for, in the
    // colour set here; a list already in use is loaded again at once.
    if (d->Loaded()) d->ReloadImages();
  }
}

// The picture size is taken from the list itself. Ownership passes only in the last step, after
// the name has been accepted; from then on the caller must not delete the list.
void TZvImageListACe::RegisterImageList(const UnicodeString& AName, TZCLImageList* AList, int32_t AGlyphCount,
                                        TColor AMaskColor) {
  ZRL_ASSERT(!AName.empty());
  ZRL_ASSERT(AList);
  auto d = std::make_unique<TZvImageListDescription>(AName, AGlyphCount, AList->Width(), AList->Height(), u"",
                                                      AMaskColor);
  // A refused registration leaves the list with the caller.
  Add(std::move(d));
  fImageListDesc.back()->AdoptImageList(AList);
}

TZCLImageList* TZvImageListACe::GetImageList(const UnicodeString& AName) {
  UnicodeString name = Trim(AName);
  ZRL_ASSERT(!name.empty());
  TZvImageListDescription* d = Find(name);
  // An unknown name gives null, not an exception. The first request for a built-in list loads its
  // pictures here.
  return d ? d->GetImageList() : nullptr;
}

void TZvImageListACe::DeleteImageList(const UnicodeString& AName) {
  UnicodeString name = LowerCase(AName);
  for (auto it = fImageListDesc.begin(); it != fImageListDesc.end(); ++it)
    if (LowerCase((*it)->ImageListName()) == name) {
      // Frees the description and with it the list, so pointers obtained earlier are no longer
      // valid. The loop must end here because the iterator is gone too; an unknown name changes
      // nothing.
      fImageListDesc.erase(it);
      return;
    }
}

int32_t TZvImageListACe::GetGlyphCount(const UnicodeString& AName) {
  TZvImageListDescription* d = Find(AName);
  // An unknown name counts as one glyph, so a caller that divides by the result never divides by
  // zero on that account.
  return d ? d->Glyphcount() : 1;
}

void TZvImageListACe::FillImageListWithImages(TZCLImageList* AList, const UnicodeString& AGlobalImageListName,
                                              const std::vector<uint8_t>& AIndexes) {
  ZRL_ASSERT(AList);
  // Checked before the target is cleared, so an unknown source name leaves the target as it was.
  if (!Find(AGlobalImageListName)) throw EImageListACe(Format(SImageListNotExists, {AGlobalImageListName}));
  AList->Clear();
  TIcon icon;
  // Pictures are added in the order of the indexes, not of the source: {5, 2} adds picture 5 first
  // and picture 2 second, and a repeated index is added again. No indexes leave the target empty.
  for (uint8_t index : AIndexes) {
    TZCLImageList* source = Find(AGlobalImageListName)->GetImageList();
    source->GetIcon(index, icon);
    AList->AddIcon(&icon);
  }
}

// ---------------------------------------------------------------------------

IRef<IZvImageListACe> ZvImageListACe() {
  // The current style's context goes first, if the style offers one; otherwise the application's
  // is used.
  IRef<IZvApplicationContext> context = Supports<IZvApplicationContext>(CurrentStyle());
  if (!context) context = AppContext();
  auto base = ZvQueryExtension<IZvImageListACeBase>(context);
  // The extension is found under its base interface and then cast to the full one. The result is
  // null when there is no such extension or it does not offer the full interface, so callers must
  // check it.
  return IRef<IZvImageListACe>(dynamic_cast<IZvImageListACe*>(base.get()));
}

void uImageListACeInitialization() {
  size_t count = 0;
  gResourceTable = ZCLResourceTable(count);
  // The bitmaps must be registered before any built-in list is loaded, since LoadImages finds them
  // by name.
  ZvRegisterResources(HInstance(), gResourceTable, count);
  ZvSetComponentImagesSource(&RegistryComponentImages);
}

void uImageListACeFinalization() {
  // Reverse order of the initialization: the edits lose their source of pictures before the
  // resources behind it are unregistered.
  ZvSetComponentImagesSource(nullptr);
  if (gResourceTable) ZvUnregisterResources(HInstance(), gResourceTable);
  gResourceTable = nullptr;
}
