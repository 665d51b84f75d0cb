// Whether a control sits on a site form, and the highlight colours read
// from the style behind the process's style slot.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "../zcl_edits/EditFixture.h"
#include "ExtCtrls.h"
#include "TestStyle.h"
#include "iControls.h"
#include "iKVORStylesACe.h"
#include "iZRLStyle.h"
#include "uAppContext.h"
#include "uZCLHighlightColors.h"

namespace {

// A form standing for a site form.
class TSiteFormDouble : public TForm, public virtual IZvSiteForm {
 public:
  using TForm::TForm;
};

// The check climbs from the control through its parents. A control counts when it or a parent
// below the top has the site form as owner; the top control itself is not examined.
TEST(SiteFormTest, OnlyControlsWithParentAndOwnerOnASiteFormCount) {
  // The reset runs before and after, and the inner block makes sure all forms are destroyed before
  // the second one.
  ZvResetHeadless();
  {
    TSiteFormDouble site(nullptr);
    // Declared after the site form and therefore destroyed first, so the panel it owns goes while
    // the parent panel still exists.
    TForm plain(nullptr);
    TSiteFormDouble owned(&site);
    EXPECT_FALSE(IsControlOnSiteForm(&site));
    EXPECT_FALSE(IsControlOnSiteForm(&owned)) << "the top control of the chain is never asked";
    EXPECT_FALSE(IsControlOnSiteForm(nullptr));
    auto* panel = new TPanel(&site);
    panel->SetParent(&site);
    auto* deep = new TPanel(&plain);  // owned by a plain form, inside the site form's panel
    deep->SetParent(panel);
    EXPECT_TRUE(IsControlOnSiteForm(panel));
    EXPECT_TRUE(IsControlOnSiteForm(deep)) << "its parent's owner is the site form";
    auto* elsewhere = new TPanel(&plain);
    elsewhere->SetParent(&plain);
    EXPECT_FALSE(IsControlOnSiteForm(elsewhere));
    // It sits directly on the site form, but without an owner it does not count. For the same
    // reason the test deletes it itself.
    auto* orphan = new TPanel(nullptr);
    orphan->SetParent(&site);
    EXPECT_FALSE(IsControlOnSiteForm(orphan)) << "no owner ends the walk";
    delete orphan;
  }
  ZvResetHeadless();
}

class HighlightColoursTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    // The colours are found in steps: from the style slot to the context, from there to the
    // extension registered under this IID, and then by name in Colors.
    Supports<IZvApplicationContextInternals>(Context)->RegisterExtension(
        IZvKvorStyleManagerACe::IID, IRef<IZvApplicationContextExtension>(Styles.get()));
    CurrentStyle() = Supports<IZvStyle>(Context);
  }
  void TearDown() override {
    // The slot is emptied before the context is disposed, so nothing can reach a disposed context
    // through it.
    CurrentStyle() = nullptr;
    if (auto d = Supports<IZvDisposable>(Context)) d->Dispose();
    ControlsTest::TearDown();
  }
  IRef<IZvApplicationContext> Context = IRef<IZvApplicationContext>(MakeObj<TZvApplicationContext>(nullptr));
  IRef<TEditTestStyles> Styles = MakeStyles();
  static IRef<TEditTestStyles> MakeStyles() {
    auto styles = MakeObj<TEditTestStyles>();
    // Every name has a different number, so a colour read under the wrong name cannot pass by
    // chance.
    styles->Colors = {{u"acl_ActiveEditedComponentBackgroundColor", 0x10}, {u"acl_ActiveRecordHavingFocusBack", 0x20},
                      {u"acl_GridGroupingColor", 0x30},          {u"acl_GridDynamicGroupingColor", 0x40},
                      {u"acl_SignalColor_Green", 0x50},          {u"acl_SignalColor_Yellow", 0x60},
                      {u"acl_SignalColor_Red", 0x70}};
    return styles;
  }
};

TEST_F(HighlightColoursTest, EachColourIsItsNamedStyleColour) {
  EXPECT_EQ(CFxHighlightColors::Highlight(), 0x10);
  EXPECT_EQ(CFxHighlightColors::Validation(), 0x20) << "platform styles off";
  EXPECT_EQ(CFxHighlightColors::GroupingColor(), 0x30);
  EXPECT_EQ(CFxHighlightColors::GridDynamicGroupingColor(), 0x40);
  EXPECT_EQ(CFxHighlightColors::SCMSuppliersColors(0), 0x50);
  EXPECT_EQ(CFxHighlightColors::SCMSuppliersColors(1), 0x60);
  EXPECT_EQ(CFxHighlightColors::SCMSuppliersColors(2), 0x70);
  // Asked records the names requested, and Highlight was the first call of this test.
  EXPECT_EQ(Styles->Asked.front(), u"acl_ActiveEditedComponentBackgroundColor");
}

TEST_F(HighlightColoursTest, WhiteAndThePlatformHighlightNeedNoStyleManager) {
  // The valid indexes are 0 to 2. One below and one above give white without a lookup, which the
  // empty Asked list confirms.
  EXPECT_EQ(CFxHighlightColors::SCMSuppliersColors(-1), 0xFFFFFF);
  EXPECT_EQ(CFxHighlightColors::SCMSuppliersColors(3), 0xFFFFFF);
  TStyleManager::SetSystemStyleEnabled(true);
  EXPECT_EQ(CFxHighlightColors::Validation(), StyleServices()->GetSystemColor(clHighlight));
  EXPECT_TRUE(Styles->Asked.empty());
  // Switched off again so that the next highlight comes from the custom style.
  TStyleManager::SetSystemStyleEnabled(false);
  // A custom style's own highlight, again without the style manager.
  struct THighlightStyle : TTestStyle {
    // Only the highlight differs from the usual system colours, so the value expected below can
    // come from nowhere else.
    TColor GetSystemColor(TColor AColor) const override { return AColor == clHighlight ? 0x00A5FF : ColorToRGB(AColor); }
  } custom;
  TStyleManager::SetStyle(&custom);
  EXPECT_EQ(CFxHighlightColors::Validation(), 0x00A5FF);
  EXPECT_TRUE(Styles->Asked.empty());
  // The style is a local object, so it has to be taken out of the style manager before the test
  // ends.
  TStyleManager::SetStyle(nullptr);
}

TEST_F(HighlightColoursTest, WithoutAContextInTheStyleSlotTheColoursRaise) {
  CurrentStyle() = nullptr;
  EXPECT_THROW(CFxHighlightColors::Highlight(), Exception) << "no application context in the style slot";
}

}  // namespace
