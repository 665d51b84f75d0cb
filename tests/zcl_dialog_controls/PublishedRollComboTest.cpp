// The published roll combo edit: its before-validate event in validations
// (after the standard parameters, the roll's own after the handler) and in
// type-ahead requests, nothing outside both, the counted hook, the picture.
#include "../zcl_rollcombo/RollComboFixture.h"
#include "PictureCompare.h"

namespace {

struct TSeen {
  bool Result;
  TZvValidate Type;
  std::vector<UnicodeString> Names;
};

class PublishedRollCombo : public RollComboTest {
 protected:
  void SetUp() override {
    RollComboTest::SetUp();
    edit->OnBeforeValidate = [this](TObject*, bool& AResult, TZvParameters* AParams, TZvValidate AType) {
      TSeen s{AResult, AType, {}};
      for (int i = 0; i < AParams->Count(); ++i) s.Names.push_back((*AParams)[i]->Name());
      seen.push_back(s);
      // The handler's parameter goes to the roll as left here.
      AParams->GetOrCreateParam(dtString, u"Mine")->SetAsString(u"handler");
    };
  }
  std::vector<TSeen> seen;
};

TEST_F(PublishedRollCombo, AValidationFiresOnceAfterTheStandardParameters) {
  for (TZvValidate type : {vkFindExact, vkCorrectSelected}) {
    SCOPED_TRACE(static_cast<int>(type));
    seen.clear();
    edit->SetText(u"ABD02");
    edit->RollValidate(type);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].Result);
    EXPECT_EQ(seen[0].Type, type);
    EXPECT_EQ(seen[0].Names, (std::vector<UnicodeString>{u"_ID", u"_Text", u"_ForcedField", u"_MultiChoice",
                                                          u"_Rect", u"_TextField"}));
    if (type == vkFindExact) {
      // The roll saw the handler's parameter, then its own.
      EXPECT_EQ(Roll().LastNames, (std::vector<UnicodeString>{u"_ID", u"_Text", u"_ForcedField", u"_MultiChoice",
                                                               u"_Rect", u"_TextField", u"Mine", u"_RollOwn"}));
    }
  }
}

TEST_F(PublishedRollCombo, AWhispererRequestFiresWithFalseAndOutsideBothNothing) {
  TZvParameters params;
  EXPECT_TRUE(edit->PrepareWhispererParameters(&params, vkFindPart));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_FALSE(seen[0].Result);
  EXPECT_EQ(seen[0].Type, vkFindPart);
  seen.clear();
  TZvParameters outside;
  edit->FillRollParameters(&outside, u"", u"AB", vkFindPart);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(outside.IndexOfName(u"_RollOwn"), -1);
  EXPECT_GE(outside.IndexOfName(u"_Text"), 0);
  EXPECT_TRUE(edit->AdmitChangeOnValidate());
}

TEST_F(PublishedRollCombo, TheHookRegistrationIsCounted) {
  bool before = TStyleEngine::IsStyleHookRegistered(u"TZvRollComboEdit", u"TZCLCustEditStyleHook");
  uZvRollComboEditInitialization();
  uZvRollComboEditFinalization();
  EXPECT_TRUE(TStyleEngine::IsStyleHookRegistered(u"TZvRollComboEdit", u"TZCLCustEditStyleHook"));
  EXPECT_TRUE(before);
}

TEST_F(PublishedRollCombo, ThePicture) {
  TZvPictureFonts fonts;
  form->SetClientSize(150, 80);
  form->SetColor(clBtnFace);
  other->SetTop(200);  // below the picture, holding the focus
  label->SetVisible(false);
  edit->SetText(u"ABC01");
  edit->RollValidate(vkFindExact);
  other->SetFocus();
  ZvPump();
  ZvExpectPicture(form, "roll-combo-edit");
}

}  // namespace
