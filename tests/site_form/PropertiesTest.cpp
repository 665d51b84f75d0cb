// Stored properties, global parameters and the copying of a user's site
// settings to another user.
#include "SiteFormRig.h"

#include "Menus.h"

using namespace siteform;

namespace {

// Checks how a site form's settings travel through parameter lists, how its global parameters are
// published at activation, and how one user's settings are copied to another. The saving and
// loading tests open a form, pass a plain TZvParameters to it and look at both sides. The
// distribute tests first put a store of user properties into the object space, then call the form
// and read from the store what was saved and for whom.
class SiteFormProperties : public SiteFormRig {};

// Keeps the order of the list, so a caller can check order as well as presence.
std::vector<std::string> NamesOf(TZvParameters& AParams) {
  std::vector<std::string> names;
  for (int i = 0; i < AParams.Count(); ++i) names.push_back(S8(AParams.GetParam(i)->Name()));
  return names;
}

TEST_F(SiteFormProperties, AnEmptyListGivesTheDefaults) {
  TTestSiteForm* form = Open();
  EXPECT_TRUE(form->NeedsEnlargeColumns());
  EXPECT_TRUE(form->miViewFastSearch->Checked());
  EXPECT_FALSE(form->miShowMultiGridInfoPanels->Checked());
  // Loading the empty list itself takes the form's own version.
  TZvParameters empty;
  form->LoadingProperties(&empty);
  EXPECT_EQ(form->LoadingPropertiesVersion(), 1);
  EXPECT_TRUE(form->miViewFastSearch->Checked());
}

TEST_F(SiteFormProperties, SavingWritesTheNamesInOrderAndARoundTripKeepsThem) {
  TTestSiteForm* form = Open();
  // Both items are turned away from their defaults, true and false, so a later load that ignored
  // the list would be noticed.
  form->miViewFastSearch->SetChecked(false);
  form->miShowMultiGridInfoPanels->SetChecked(true);
  TZvParameters saved;
  form->SavingProperties(&saved);
  const std::vector<std::string> names = NamesOf(saved);
  // Stops the test before begin() + 5 could run past the end. Only the first five names have a
  // fixed order; more may follow.
  ASSERT_GE(names.size(), 5u);
  const std::vector<std::string> first(names.begin(), names.begin() + 5);
  EXPECT_EQ(first, (std::vector<std::string>{"LoadingPropertiesVersion", "AfterSavePrintManager",
                                             "miShowMultiGridInfoPanels", "miViewFastSearch", "RollComboEdits"}));
  EXPECT_EQ(saved.ParamAsInteger(u"LoadingPropertiesVersion", 0), 1);
  // These two entries are parameter lists themselves. A missing entry and one that is a plain
  // value both end as null in the cast.
  EXPECT_NE(dynamic_cast<TZvParameters*>(saved.ParamByName(u"AfterSavePrintManager")), nullptr);
  EXPECT_NE(dynamic_cast<TZvParameters*>(saved.ParamByName(u"RollComboEdits")), nullptr);

  // A new form of the site reads them back.
  Site->Release();
  // A new site object over the same context, so the settings can reach the second form only
  // through the saved list.
  Site = MakeObj<TTestSiteObject>(Trace, IRef<IZvContext>(Context));
  TTestSiteForm* again = Open(&saved);
  // True for a form opened without stored properties, false once a saved list was loaded.
  EXPECT_FALSE(again->NeedsEnlargeColumns());
  EXPECT_FALSE(again->miViewFastSearch->Checked());
  EXPECT_TRUE(again->miShowMultiGridInfoPanels->Checked());
  // Saving twice leaves one list of each name.
  again->SavingProperties(&saved);
  std::vector<std::string> after = NamesOf(saved);
  // adjacent_find sees only neighbours, so equal names must first be brought together.
  std::sort(after.begin(), after.end());
  EXPECT_EQ(std::adjacent_find(after.begin(), after.end()), after.end()) << ::testing::PrintToString(NamesOf(saved));
}

TEST_F(SiteFormProperties, AHiddenItemIsNeitherWrittenNorRead) {
  TTestSiteForm* form = Open();
  form->miShowMultiGridInfoPanels->SetVisible(false);
  form->miShowMultiGridInfoPanels->SetChecked(true);
  TZvParameters saved;
  form->SavingProperties(&saved);
  EXPECT_FALSE(saved.ParamExist(u"miShowMultiGridInfoPanels"));
  TZvParameters stored;
  // The stored value contradicts the item's checked state, so the item still being checked
  // afterwards proves that loading passed over it.
  stored.GetOrCreateParam(dtBoolean, u"miShowMultiGridInfoPanels")->SetAsBoolean(false);
  form->LoadingProperties(&stored);
  EXPECT_TRUE(form->miShowMultiGridInfoPanels->Checked());
}

TEST_F(SiteFormProperties, CheckedActionsTravelUnderTheirNames) {
  TTestSiteForm* form = Open();
  auto* action = new TZvAction(form);
  action->SetName(u"actShowClosed");
  action->SetChecked(true);
  TZvParameters saved;
  form->SavingPropertiesCheckedAction(&saved, action);
  EXPECT_TRUE(saved.ParamAsBoolean(u"actShowClosed", false));
  // Clears the check first; otherwise the true after loading could be left over from before.
  form->SetDefaultPropertiesCheckedAction(action);
  EXPECT_FALSE(action->Checked());
  form->LoadingPropertiesCheckedAction(&saved, action);
  EXPECT_TRUE(action->Checked());
  // A list without the name does not leave the action alone: loading turns the check off.
  TZvParameters none;
  form->LoadingPropertiesCheckedAction(&none, action);
  EXPECT_FALSE(action->Checked());
  action->SetVisible(false);
  TZvParameters hidden;
  form->SavingPropertiesCheckedAction(&hidden, action);
  EXPECT_EQ(hidden.Count(), 0);
}

TEST_F(SiteFormProperties, GlobalParametersArePublishedUnderTheSiteKey) {
  TTestSiteForm* form = Open();
  form->Published["Period"] = Variant(u"2024-03");
  form->FormActivate(form);
  // The site's GUID is part of the key, which keeps a Period published by another site apart from
  // this one.
  const UnicodeString key = u"Site_" + ZRLGuid::ToString(kSiteCLSID) + u"_Period";
  ASSERT_TRUE(Glob->Params.ParamExist(key));
  EXPECT_EQ(Glob->Params.ParamAsString(key, u""), u"2024-03");
  EXPECT_EQ(form->GlobChanges, 1);
  // The same value again: nothing changed.
  form->FormActivate(form);
  EXPECT_EQ(form->GlobChanges, 1);
  EXPECT_EQ(Glob->Params.Count(), 1);
  // A new value replaces the stored one under the same name.
  form->Published["Period"] = Variant(u"2024-04");
  form->FormActivate(form);
  EXPECT_EQ(form->GlobChanges, 2);
  EXPECT_EQ(Glob->Params.Count(), 1);
  EXPECT_EQ(Glob->Params.ParamAsString(key, u""), u"2024-04");
  EXPECT_TRUE(form->IsDiffrentGlobParams(&Glob->Params));
}

class SiteFormDistribute : public SiteFormProperties {
 protected:
  void SetUp() override {
    SiteFormProperties::SetUp();
    Space->Classes[CLSID_ZvUserPropertiesStore] = IRef<IZvBusinessClass>(Store);
  }
  // Built together with the fixture, so it already exists when SetUp puts it into the object
  // space.
  IRef<TUserPropertiesStore> Store = MakeObj<TUserPropertiesStore>();
};

TEST_F(SiteFormDistribute, EqualUsersLeaveEverythingAlone) {
  TTestSiteForm* form = Open();
  TZvParameters params;
  params.GetOrCreateParam(dtString, u"kept")->SetAsString(u"ano");
  form->DistributeSiteSettings(IRef<IZvContext>(Context), u"novak", u"novak", &params);
  EXPECT_EQ(params.ParamAsString(u"kept", u""), u"ano");
  EXPECT_TRUE(Store->Saved.empty());
  // The first condition guards back(), which must not be called on an empty list.
  EXPECT_TRUE(Space->Asked.empty() || Space->Asked.back() != S8(ZRLGuid::ToString(CLSID_ZvUserPropertiesStore)));
}

TEST_F(SiteFormDistribute, DifferentUsersCopyTheKeysThatLoad) {
  TTestSiteForm* form = Open();
  const std::string p = S8(Packed());
  Store->Put("novak", "Sites\\" + p).GetOrCreateParam(dtInteger, u"LargeWidth")->SetAsInteger(800);
  // Stored with nothing in it, and copied all the same: what counts is that the key loads, not
  // that it holds values.
  Store->Put("novak", "RollPopupContainers\\" + p);
  // "RollFormContainers\..." is not stored for the source: skipped.
  Store->Names[{"novak", "SiteDetailDefinitions\\" + p}] = {u"Detail1", u"Missing"};
  Store->Put("novak", "Detail1");
  Store->Names[{"novak", "UserGridColumns\\" + p}] = {u"Grid1"};
  Store->Put("novak", "Grid1");
  TZvParameters params;
  params.GetOrCreateParam(dtString, u"old")->SetAsString(u"x");
  TLogToMemory log(*ZvLogByName(u"SiteOperation"), u"[Log.SiteOperation]\r\nEnabled=1\r\nLevel=9\r\n");
  form->DistributeSiteSettings(IRef<IZvContext>(Context), u"novak", u"svoboda", &params);
  // For different users the caller's list is emptied, while equal users keep it, as the test above
  // shows.
  EXPECT_EQ(params.Count(), 0);
  EXPECT_EQ(Store->Saved, (std::vector<std::string>{"svoboda:Sites\\" + p, "svoboda:RollPopupContainers\\" + p,
                                                    "svoboda:Detail1", "svoboda:Grid1"}));
  // Put serves as a reader here: for a key already stored it gives back the stored list, so 800 is
  // the copied value.
  EXPECT_EQ(Store->Put("svoboda", "Sites\\" + p).ParamAsInteger(u"LargeWidth", 0), 800);
  const std::string text = log.Text();
  EXPECT_NE(text.find("novak -> svoboda"), std::string::npos) << text;
  EXPECT_NE(text.find("Detail1"), std::string::npos) << text;
}

}  // namespace
