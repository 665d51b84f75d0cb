// The print menu list, the shortcut links and the secured controls.
#include "SiteFormRig.h"

#include "iRtti.h"
#include "TypInfo.h"
#include "uSiteControlsSecurity.h"
#include "uSitePrintMenuList.h"

using namespace siteform;

namespace {

// Exercises the print menu list, the access of scripts to properties, and what a site form gives
// its link manager and its security items. The list tests work on bare objects without a form. The
// link tests build a form on the stack and drive ConnectToAppContext, AfterSiteCreated and
// InitSite by hand in that order, then let CreateLink ask the form for its links. TLinkedSiteForm
// registers as many links as its Links field says, so one class serves both the choice of links
// and the refusal.
TEST(SitePrintMenuList, IdentifiersAreCutToAGuidTextAndFoundExactly) {
  TZvSitePrintMenuList list;
  // The braced GUID text takes 38 characters and XY makes it 40; Add keeps the first 38 as the Id.
  const UnicodeString id40 = u"{01234567-89AB-CDEF-0123-456789ABCDEF}XY";
  ASSERT_EQ(id40.size(), 40u);
  list.Add(id40, u"Faktura");
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.GetItem(0)->Id(), id40.substr(0, 38));
  int index = -1;
  // Find does not cut its argument as Add does, so the 40 characters miss, and a miss leaves index
  // at its old value.
  EXPECT_FALSE(list.Find(id40, index));
  EXPECT_EQ(index, -1);
  EXPECT_TRUE(list.Find(id40.substr(0, 38), index));
  EXPECT_EQ(index, 0);
  // Letter case counts.
  list.Add(u"dodaci-list", u"Dodací list");
  EXPECT_FALSE(list.Find(u"DODACI-LIST", index));
  EXPECT_TRUE(list.Find(u"dodaci-list", index));
  EXPECT_EQ(index, 1);
  // The same identifier twice is a fault of the site.
  EXPECT_THROW(list.Add(u"dodaci-list", u"Znovu"), EAssertionFailed);
  EXPECT_EQ(list.Count(), 2);
}

TEST(SitePrintMenuList, AVerifyFunctionHidesButFindStillFinds) {
  TZvSitePrintMenuList list;
  bool allowed = false;
  list.Add(u"a", u"Vždy");
  // The function captures allowed by reference and its answer is not kept, so changing the
  // variable later changes CanPrint without touching the list.
  list.Add(u"b", u"Podle práva", [&allowed] { return allowed; }, TGUID{1, 2, 3, {4}});
  EXPECT_TRUE(list.GetItem(0)->CanPrint());
  EXPECT_FALSE(list.GetItem(1)->CanPrint());
  int index = -1;
  EXPECT_TRUE(list.Find(u"b", index));
  allowed = true;
  EXPECT_TRUE(list.GetItem(1)->CanPrint());
  EXPECT_EQ(list.GetItem(1)->ProgramReportPoint(), (TGUID{1, 2, 3, {4}}));
}

TEST(SitePrintMenuList, ScriptsSeeTheItemsByHandleAndTheirProperties) {
  TZvSitePrintMenuList list;
  list.Add(u"a", u"Faktura");
  TZvSitePrintMenuListItem* item = list.GetItem(0);
  const NativeInt handle = item->ToScriptingInstance();
  // The handle is not the object's address, so a plain cast would not give the item back;
  // FromScriptingInstance does.
  EXPECT_NE(handle, reinterpret_cast<NativeInt>(item));
  EXPECT_EQ(TObjectHelper::FromScriptingInstance(handle), item);
  EXPECT_EQ(CFxRTTI::GetPropValue(item, u"Caption").AsString(), u"Faktura");
  EXPECT_EQ(CFxRTTI::GetPropValue(&list, u"Count").AsInteger(), 1);
  TZvSiteControlsSecurityItem secured(TGUID{5}, TGUID{6});
  EXPECT_EQ(CFxRTTI::GetPropValue(&secured, u"Operation").AsString(), ZRLGuid::ToString(TGUID{6}));
}

class SiteFormLinks : public SiteFormRig {};

// A site captioned "A" with a link of its own beside the basic one.
class TCaptionedClass : public TSiteFormClass {
 public:
  bool WithLinks = true;
  void GetSiteFormInfo(TZvSiteInfoRec& AInfo, const TGUID& ASite) const override {
    TSiteFormClass::GetSiteFormInfo(AInfo, ASite);
    AInfo.Caption = u"A";
  }
};

class TLinkedSiteForm : public TTestSiteForm {
 public:
  using TTestSiteForm::TTestSiteForm;
  int Links = 2;
  void RegisterShellSelfLinks(TZvShellSelfLinksManager* AManager) override {
    // With 2 both lines register a link, with 1 only the basic one, and with 0 the base class is
    // not called at all.
    if (Links >= 1) TSiteForm::RegisterShellSelfLinks(AManager);
    if (Links >= 2) AManager->RegisterLink(u"open:B", u"B", u"Zástupce pohledu B.");
  }
};

TEST_F(SiteFormLinks, TheChoiceOffersTheCaptionAndTheSuffixedNames) {
  TCaptionedClass cls;
  TTrace trace;
  TLinkedSiteForm form(nullptr, trace, &cls);
  form.ConnectToAppContext(App.Context());
  form.AfterSiteCreated();
  form.InitSite(IRef<IZvSite>(Site));
  TZvShellSelfLinksManager* links = form.ShellSelfLinkManager();
  // The choice picks the second option.
  ZvHeadlessDialogs().SetDefaultModalResult(mrOk);
  links->CreateLink();
  ASSERT_EQ(links->Count(), 2);
  // The basic link takes the given caption alone, the second joins it with its own name: A and B
  // give "A - B".
  EXPECT_EQ(links->LinkNames(u"A"), (std::vector<UnicodeString>{u"A", u"A - B"}));
  EXPECT_EQ(links->Item(0)->Description(), u"Základní zástupce agendy.");
  // Called again, the links are asked afresh (not doubled).
  links->CreateLink();
  EXPECT_EQ(links->Count(), 2);
}

TEST_F(SiteFormLinks, ASiteWithoutLinksSaysSo) {
  TTrace trace;
  TLinkedSiteForm form(nullptr, trace);
  // Has to be set before CreateLink, which is when the form is asked for its links.
  form.Links = 0;
  form.ConnectToAppContext(App.Context());
  form.AfterSiteCreated();
  form.InitSite(IRef<IZvSite>(Site));
  form.ShellSelfLinkManager()->CreateLink();
  const auto boxes = ZvHeadlessDialogs().Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Info.Text, u"Agenda neumí vytvořit zástupce.");
  EXPECT_TRUE(Shell->Links.empty());
}

TEST_F(SiteFormLinks, SecurityItemsAreCheckedOnceAtTheFirstShowing) {
  TTestSiteForm* form = Open();
  form->FormShow(form);
  form->FormShow(form);
  // The default item: registered once, and refused (no rights service in
  // the context answers).
  ASSERT_EQ(form->SecurityItemCount(), 1);
  // A second check at the second FormShow would leave two entries here.
  ASSERT_EQ(form->Denied.size(), 1u);
  EXPECT_EQ(form->Denied[0].first, form->SecurityItem(0)->SecurityPoint());
}

}  // namespace
