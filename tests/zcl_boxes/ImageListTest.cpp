// The registry of named image lists: the built-in lists, lookups ignoring
// case, outside registrations, colour variants and copying chosen images.
#include <gtest/gtest.h>

#include "ZclBoxesFixture.h"
#include "uZvEdit.h"

namespace {

const char16_t* const kBuiltInLists[] = {
    u"ComponentImages", u"ButtonImages", u"ButtonImages2020", u"Button18x18Images2020", u"ButtonStoreImages2020",
    u"SearchImages2020", u"ExclamationTriangle", u"ShellActuality2020", u"RestrictionImages",
    u"RestrictionImages2020", u"EditorIcons", u"ToolbarImages", u"ToolsToolbarImages",
    u"ToolsToolbarDisableImages", u"RestrictionSharings", u"RestrictionSharings2020", u"WizardImages",
    u"MessageBoxTypeImages", u"MessageBoxTypeImagesSmall", u"DataBaseConnectionsImages", u"AccessRightsImages",
    u"ScriptingButtons", u"ClassExplorerImages", u"ExportEditorImages", u"CallCenterImages", u"EMailsImages",
    u"RolSiteImages", u"ScriptDebuggerImages", u"DBNavigatorImages", u"DBNavigatorImages2020",
    u"TreeNodeIcons1", u"TreeNodeIcons2", u"TreeNodeShell", u"DevDocHistoryImages", u"FieldTypesImages",
    u"DefsCompImages", u"XMLTreeImages", u"CommDocImages", u"CryptCertificateImages", u"POSPrintServerImages",
    u"ScriptDebuggerBookmarkImages", u"GraphImages", u"DynSqlEditorImages", u"StorageExplorerImages",
    u"MultigridInplaceEditorStyleImages", u"StateImages", u"SiteTopImages", u"PopupMenuImages",
    u"ConnectionColors", u"AgendaTileColors", u"AgendaPopupColors", u"AgendaPopupSelColors",
    u"AgengaTileImages", u"AgendaTileIndicatorImages", u"AgendaTileCloseImages", u"GridsImages2020",
    u"GridIndicators", u"QueryUncompleteConditions"};

TEST_F(ZclBoxesTest, StartLoadsEveryBuiltInListWithItsSizeAndCount) {
  EXPECT_EQ(Images->ImageListCount(), 58);
  struct {
    const char16_t* Name;
    int W, H, Count, Glyphs;
  } const rows[] = {
      {u"ComponentImages", 16, 16, 42, 1},        {u"ButtonImages", 40, 20, 30, 2},
      {u"RestrictionSharings2020", 340, 58, 3, 4}, {u"MultigridInplaceEditorStyleImages", 13, 14, 12, 3},
      {u"GridIndicators", 9, 7, 14, 1},           {u"QueryUncompleteConditions", 16, 16, 1, 1},
      {u"EMailsImages", 14, 16, 3, 1},
  };
  for (auto& r : rows) {
    TZCLImageList* l = Images->GetImageList(r.Name);
    ASSERT_NE(l, nullptr) << U8(r.Name);
    EXPECT_EQ(l->Width(), r.W) << U8(r.Name);
    EXPECT_EQ(l->Height(), r.H) << U8(r.Name);
    EXPECT_EQ(l->Count(), r.Count) << U8(r.Name);
    EXPECT_EQ(Images->GetGlyphCount(r.Name), r.Glyphs) << U8(r.Name);
  }
  EXPECT_EQ(Images->GetGlyphCount(u"buttonimages2020"), 4);
  EXPECT_EQ(Images->GetGlyphCount(u"NoSuchList"), 1);
  EXPECT_EQ(Images->GetImageList(u"NoSuchList"), nullptr);
  EXPECT_TRUE(Images->ImageListExists(u"cOMPONENTiMAGES"));
  EXPECT_EQ(Images->GetImageList(u"  COMPONENTIMAGES "), Images->GetImageList(u"ComponentImages"));
  EXPECT_THROW(Images->GetImageList(u"  "), Exception) << "an empty name is an assertion";

  // A lookup through the core's identifier answers the same registry.
  auto base = ZvQueryExtension<IZvImageListACeBase>(Context);
  EXPECT_EQ(dynamic_cast<IZvImageListACe*>(base.get()), Images.get());
}

// No shipped list holds a placeholder: a numbered cell (a one-colour frame
// one pixel inside a glyph, its number in the middle) shows in a control as
// a stray box. Every image a control asks for is a figure; the images no
// control asks for stay empty, so a wrong index shows nothing.
TEST_F(ZclBoxesTest, NoShippedListHoldsANumberedCellAndEveryUsedImageIsDrawn) {
  const uint32_t fuchsia = uint32_t(clFuchsia) & 0xFFFFFF;
  auto pixel = [](TBitmap& b, int x, int y) { return b.ScanLine(y)[x] & 0xFFFFFF; };
  auto numberedGlyph = [&](TBitmap& b, int l, int w) {
    const int h = b.Height();
    const uint32_t c = pixel(b, l + 1, 1);
    if (w < 3 || h < 3 || c == fuchsia || pixel(b, l, 0) == c) return false;
    for (int x = l + 1; x < l + w - 1; ++x)
      if (pixel(b, x, 1) != c || pixel(b, x, h - 2) != c) return false;
    for (int y = 1; y < h - 1; ++y)
      if (pixel(b, l + 1, y) != c || pixel(b, l + w - 2, y) != c) return false;
    return true;
  };
  auto drawn = [&](TBitmap& b, int w) {
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < w; ++x)
        if (pixel(b, x, y) != fuchsia) return true;
    return false;
  };
  TBitmap cell;
  cell.SetSize(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) cell.ScanLine(y)[x] = (y == 1 || y == 14 || x == 1 || x == 14) && y && x && y < 15 && x < 15
                                                           ? 0x0054A6
                                                           : fuchsia;
  ASSERT_TRUE(numberedGlyph(cell, 0, 16)) << "the check knows a numbered cell";

  for (const char16_t* name : kBuiltInLists) {
    TZCLImageList* l = Images->GetImageList(name);
    ASSERT_NE(l, nullptr) << U8(name);
    const int glyphs = Images->GetGlyphCount(name), w = l->Width() / glyphs;
    for (int index = 0; index < l->Count(); ++index) {
      l->GetBitmap(index, cell);
      for (int g = 0; g < glyphs; ++g)
        EXPECT_FALSE(numberedGlyph(cell, g * w, w)) << U8(name) << " image " << index << " glyph " << g;
    }
  }

  // The images the controls ask for: the combo and roll buttons' arrows and
  // the ellipsis, the calculator, calendar and folder of the buttoned edits,
  // the history button's clock, the message box's copy button and its type
  // pictures, the definable panel's mark, the wizard title, the roll
  // popup's loading sign, the navigator's seven glyphs, the grid's line
  // button and indicators, the popup menu's figures and the colour lists.
  const struct {
    const char16_t* List;
    int First, Last;
  } used[] = {{u"ComponentImages", 0, 5},      {u"ComponentImages", 18, 35},    {u"ButtonImages", 24, 24},
              {u"ButtonImages", 27, 27},       {u"MessageBoxTypeImages", 0, 5}, {u"MessageBoxTypeImagesSmall", 0, 5},
              {u"ToolbarImages", 27, 27},      {u"WizardImages", 0, 0},         {u"DBNavigatorImages", 6, 6},
              {u"DBNavigatorImages2020", 0, 6}, {u"GridsImages2020", 0, 1},     {u"GridIndicators", 0, 13},
              {u"PopupMenuImages", 0, 11},     {u"ConnectionColors", 0, 10},    {u"AgendaTileColors", 0, 10},
              {u"AgendaPopupColors", 0, 10},   {u"AgendaPopupSelColors", 0, 10}};
  for (const auto& u : used) {
    TZCLImageList* l = Images->GetImageList(u.List);
    ASSERT_NE(l, nullptr) << U8(u.List);
    for (int index = u.First; index <= u.Last; ++index) {
      l->GetBitmap(index, cell);
      EXPECT_TRUE(drawn(cell, l->Width())) << U8(u.List) << " " << index << " is drawn";
    }
  }
}

// Every built-in list, cut from its strip at its first use, holds what
// loading it at the registry's start gave: the same size and the same
// pixels of every image, also in the colour set before the first use.
TEST_F(ZclBoxesTest, AListFirstUsedHoldsWhatStartUpLoaded) {

  ASSERT_EQ(std::size(kBuiltInLists), size_t(Images->ImageListCount()));
  // The start-up's way: the list made and loaded right away.
  auto loadedAtStart = [](const char16_t* AName, const UnicodeString& AResource, TZCLImageList& AFirstUsed,
                          int32_t AColor) {
    TZvImageListDescription d(AName, 1, AFirstUsed.Width(), AFirstUsed.Height(), AResource, clFuchsia);
    d.SetColorForACL(AColor);
    d.ReloadImages();
    TZCLImageList* start = d.GetImageList();
    ASSERT_EQ(start->Count(), AFirstUsed.Count()) << U8(AName);
    for (int i = 0; i < start->Count(); ++i)
      EXPECT_EQ(ZclImagePixels(AFirstUsed, i), ZclImagePixels(*start, i)) << U8(AName) << " image " << i;
  };
  for (const char16_t* name : kBuiltInLists) {
    TZCLImageList* first = Images->GetImageList(name);
    ASSERT_NE(first, nullptr) << U8(name);
    EXPECT_GT(first->Count(), 0) << U8(name);
    const UnicodeString resource =
        UnicodeString(name) == u"MultigridInplaceEditorStyleImages" ? u"MultigridInPlaceEditorStyleImages" : name;
    loadedAtStart(name, resource, *first, 0);
  }
  // A colour chosen while a list is still unused applies at its first use.
  auto fresh = MakeObj<TZvImageListACe>();
  fresh->InitImageLists();
  fresh->SetColorForACL(1);
  fresh->ReLoadComponentImages();
  TZCLImageList* grid = fresh->GetImageList(u"GridIndicators");
  ASSERT_NE(grid, nullptr);
  loadedAtStart(u"GridIndicators", u"GridIndicators", *grid, 1);
  EXPECT_NE(ZclImagePixels(*grid, 0), ZclImagePixels(*Images->GetImageList(u"GridIndicators"), 0));
}

class TZclWatchedImageList : public TZCLImageList {
 public:
  TZclWatchedImageList(bool* AFreed) : TZCLImageList(nullptr), fFreed(AFreed) {}
  ~TZclWatchedImageList() override { *fFreed = true; }

 private:
  bool* fFreed;
};

TEST_F(ZclBoxesTest, OutsideListsAreOwnedAndASecondNameIsRefused) {
  bool freed = false;
  auto* own = new TZclWatchedImageList(&freed);
  own->SetSize(20, 10);
  Images->RegisterImageList(u"MyList", own, 2, clFuchsia);
  EXPECT_EQ(Images->ImageListCount(), 59);
  EXPECT_EQ(Images->GetImageList(u"mylist"), own);
  EXPECT_EQ(Images->GetGlyphCount(u"MYLIST"), 2);

  TZCLImageList* first = Images->GetImageList(u"ComponentImages");
  TZCLImageList second(nullptr);
  try {
    Images->RegisterImageList(u"componentimages", &second, 1, clFuchsia);
    FAIL() << "a second registration must be refused";
  } catch (const EImageListDescriptorAlreadyExists& e) {
    EXPECT_EQ(e.Message(), u"Pokus o druhou registraci ImageListu s názvem componentimages");
  }
  EXPECT_EQ(Images->GetImageList(u"ComponentImages"), first);
  EXPECT_EQ(Images->ImageListCount(), 59);

  Images->DeleteImageList(u"MYLIST");
  EXPECT_TRUE(freed);
  EXPECT_FALSE(Images->ImageListExists(u"MyList"));
  Images->DeleteImageList(u"MyList");  // not registered: nothing
  EXPECT_EQ(Images->ImageListCount(), 58);
}

TEST_F(ZclBoxesTest, AColourVariantReplacesOnlyTheListThatHasOne) {
  TZCLImageList* grid = Images->GetImageList(u"GridIndicators");
  TZCLImageList* component = Images->GetImageList(u"ComponentImages");
  std::vector<TColor> gridBefore = ZclImagePixels(*grid, 0), componentBefore = ZclImagePixels(*component, 0);

  Images->SetColorForACL(1);
  EXPECT_EQ(ZclImagePixels(*grid, 0), gridBefore) << "applied at the next reload only";
  Images->ReLoadComponentImages();
  EXPECT_EQ(Images->GetImageList(u"GridIndicators"), grid) << "the same list, loaded again";
  EXPECT_EQ(grid->Count(), 14);
  EXPECT_NE(ZclImagePixels(*grid, 0), gridBefore) << "loaded from GRIDINDICATORS_1";
  EXPECT_EQ(ZclImagePixels(*component, 0), componentBefore);
  EXPECT_EQ(component->Count(), 42) << "cleared before loading again";

  Images->SetColorForACL(0);
  Images->ReLoadComponentImages();
  EXPECT_EQ(ZclImagePixels(*grid, 0), gridBefore);
}

TEST_F(ZclBoxesTest, ChosenImagesAreCopiedInTheOrderGiven) {
  TZCLImageList target(nullptr);
  TBitmap old(16, 16);
  target.AddMasked(old, clFuchsia);
  TZCLImageList* toolbar = Images->GetImageList(u"ToolbarImages");
  Images->FillImageListWithImages(&target, u"toolbarimages", {3, 0});
  ASSERT_EQ(target.Count(), 2) << "cleared first";
  EXPECT_EQ(ZclImagePixels(target, 0), ZclImagePixels(*toolbar, 3));
  EXPECT_EQ(ZclImagePixels(target, 1), ZclImagePixels(*toolbar, 0));

  EXPECT_THROW(Images->FillImageListWithImages(&target, u"Nope", {0}), EImageListACe);
  EXPECT_EQ(target.Count(), 2) << "an unknown name leaves the list alone";
}

TEST_F(ZclBoxesTest, DisposingFreesEveryList) {
  bool freed = false;
  auto* own = new TZclWatchedImageList(&freed);
  Images->RegisterImageList(u"Mine", own, 1, clFuchsia);
  Supports<IZvDisposable>(Context)->Dispose();
  EXPECT_TRUE(freed);
}

TEST_F(ZclBoxesTest, StyledEditsTakeTheirButtonImagesFromTheRegistry) {
  SwitchMode("custom");
  auto form = ZclMakeForm(200, 100);
  auto* e = new TZvEdit(form.get());
  e->SetBounds(10, 40, 121, 21);
  e->SetParent(form.get());
  e->SetFocus();
  ZvPump();
  EXPECT_EQ(e->Images(), Images->GetImageList(u"ComponentImages"));
}

}  // namespace
