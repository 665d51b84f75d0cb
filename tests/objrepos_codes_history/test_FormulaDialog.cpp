// The code formula dialog shown modally through the generator's
// EditStructure: lengths typed key by key and kept within the code field,
// the preview, the body length OK refuses, the always-on form and the
// characters a prefix refuses.
#include <functional>

#include "../controls/ControlsFixture.h"
#include "CodesFixture.h"
#include "ModalRunSupport.h"
#include "PictureCompare.h"
#include "fFormulaCodeDialog.h"
#include "uCtlFunc.h"
#include "uZCLLabel.h"
#include "uZCLMessageBoxForm.h"
#include "uZvButton.h"
#include "uZvCheckBox.h"
#include "uZvEdit.h"
#include "uZvLabel.h"
#include "uZvNumEdit.h"
#include "uZvPanel.h"

namespace {

// Runs the modal formula dialog from inside a hook, because EditStructure does not return until
// the dialog closes. Each test stores its steps in User, calls EditStructure, and the hook passes
// the open dialog to those steps. Message boxes raised meanwhile come through the same hook, which
// notes their text and closes them with OK. User must therefore be set before EditStructure and
// has to end with a button that closes the dialog. The code field is 10 characters here, so the
// length limits are reached with short formulas.
class FormulaDialog : public ControlsTest, public CardsRig {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    run.Start();
    fFormulaCodeDialogInitialization();
    ZvSetModalHook([this](TCustomForm* AForm) {
      if (auto* box = dynamic_cast<TZCLMessageBoxForm*>(AForm)) {
        Boxes.push_back(box->MessageLabel()->Caption());
        box->SetModalResult(mrOk);
      } else if (auto* d = dynamic_cast<TZvFormulaCodeDialog*>(AForm)) {
        Shown = d;
        User(d);
        Shown = nullptr;
      }
    });
    // The rig's constructor has already described the field with 20 characters; that description
    // is dropped so the generator starts from 10.
    ForgetStructure(kCardClass);
    DescribeCodeField(kCardClass, 10);
    gen.Initialize(kCardClass, IRef<IZvObjectSpace>(space), nullptr);
  }
  void TearDown() override {
    fFormulaCodeDialogFinalization();
    run.Stop();
    ControlsTest::TearDown();
  }
  // Replaces the number in AEdit as a user does: focus, select, type.
  static void TypeInto(TCustomEdit* AEdit, const UnicodeString& AText) {
    AEdit->SetFocus();
    ZvPump();
    // Without the selection the typed digits could join the number already there instead of
    // replacing it.
    AEdit->SelectAll();
    ZvSimulateText(AText);
    ZvPump();
  }

  TModalRun run;
  TZvGenCodeManager gen;
  std::function<void(TZvFormulaCodeDialog*)> User;
  TZvFormulaCodeDialog* Shown = nullptr;
  std::vector<UnicodeString> Boxes;
};

TEST_F(FormulaDialog, LengthsStayWithinTheCodeField) {
  gen.SetFormula(u"ABC;3;A;4;XY;2;N;N;A");
  // Filled inside the hook and checked after the dialog has closed; -1 would show that the steps
  // never ran.
  int body = -1;
  UnicodeString rest, preview;
  User = [&](TZvFormulaCodeDialog* d) {
    EXPECT_EQ(d->Caption(), u"Předpis nového kódu");
    EXPECT_EQ(d->ClientHeight(), 270);
    EXPECT_EQ(d->lblPreview->Caption(), u"ABC0001XY");
    EXPECT_EQ(d->lblRestChars->Caption(), u"Zbývá 1 znaků.");
    ZvExpectPicture(d, "formula_dialog");
    // Prefix 3, body 4 and suffix 2 take 9 of 10 characters. A body of 6 would make 11, so the
    // dialog reports it and cuts the body to 5, which leaves 0.
    TypeInto(d->edBodyLen, u"6");
    body = d->GenCodeManager()->BodyCodeLen();
    rest = d->lblRestChars->Caption();
    preview = d->lblPreview->Caption();
    d->btnOK->Click();
  };
  ASSERT_TRUE(gen.EditStructure(nullptr, false));
  EXPECT_EQ(Boxes, std::vector<UnicodeString>{u"Délka předpisu přesáhla maximální počet znaků kódu."});
  EXPECT_EQ(body, 5);
  EXPECT_EQ(rest, u"Zbývá 0 znaků.");
  EXPECT_EQ(preview, u"ABC00001XY");
  EXPECT_EQ(gen.GetFormula(), u"ABC;3;A;5;XY;2;N;N;A");
}

TEST_F(FormulaDialog, OkRefusesAnEmptyBodyAndCancelKeepsTheFormula) {
  gen.SetFormula(u"F;1;A;4;;0;N;N;A");
  User = [&](TZvFormulaCodeDialog* d) {
    TypeInto(d->edBodyLen, u"0");
    d->btnOK->Click();
    // The refused OK must not let the form close, and the check below expects a single message
    // after both the click and this query. Cancel then ends the modal run.
    EXPECT_FALSE(d->CloseQuery()) << "the dialog stays open";
    EXPECT_EQ(Boxes, std::vector<UnicodeString>{u"Délka těla musí být větší než nula."});
    d->btnCancel->Click();
  };
  EXPECT_FALSE(gen.EditStructure(nullptr, false));
  EXPECT_EQ(gen.GetFormula(), u"F;1;A;4;;0;N;N;A");
}

TEST_F(FormulaDialog, APrefixRefusesTheMaskCharacters) {
  gen.SetFormula(u"F;3;A;4;;0;N;N;A");
  User = [&](TZvFormulaCodeDialog* d) {
    d->edPrefix->SetFocus();
    ZvPump();
    // "%" and "_" are wildcards of LIKE and ";" separates the fields of a formula, so in a prefix
    // they would change the mask or shift the fields.
    d->edPrefix->SelectAll();
    ZvSimulateText(u"A%_;B");
    ZvPump();
    EXPECT_EQ(d->edPrefix->Text(), u"AB");
    // A pasted text loses them too.
    d->edPrefix->SetText(u"A%B");
    EXPECT_EQ(d->edPrefix->Text(), u"AB");
    d->btnOK->Click();
  };
  ASSERT_TRUE(gen.EditStructure(nullptr, false));
  EXPECT_EQ(gen.PrefixStr(), u"AB");
  // The two letters are padded to the prefix length of 3, followed by four body places.
  EXPECT_EQ(gen.GetCodeMask(), u"AB ____%");
}

TEST_F(FormulaDialog, AlwaysOnHidesTheSwitchAndGenerationOffLocksTheRest) {
  gen.SetFormula(u"F;1;A;4;;0;N;N;N");
  User = [&](TZvFormulaCodeDialog* d) {
    EXPECT_FALSE(d->pnTop->Visible());
    EXPECT_EQ(d->ClientHeight(), 270 - 38);
    EXPECT_TRUE(d->chkIsUsed->Checked());
    // The formula has generation off, which drops prefix and suffix lengths, so the body takes all
    // 10 characters even though the box is now ticked.
    EXPECT_EQ(d->edBodyLen->Value(), 10.0) << "the body spans the code field";
    d->btnOK->Click();
  };
  ASSERT_TRUE(gen.EditStructure(nullptr, true));
  EXPECT_TRUE(gen.IsUsed());

  bool readOnly = false;
  User = [&](TZvFormulaCodeDialog* d) {
    EXPECT_TRUE(d->pnTop->Visible());
    EXPECT_FALSE(d->chkIsUsed->Checked());
    readOnly = ZvGetReadOnly(d->edBodyLen) && ZvGetReadOnly(d->edPrefix);
    d->btnCancel->Click();
  };
  // Set again because the first run switched generation on; this time the dialog must open with it
  // off.
  gen.SetFormula(u"F;1;A;4;;0;N;N;N");
  EXPECT_FALSE(gen.EditStructure(nullptr, false));
  EXPECT_TRUE(readOnly);
}

TEST_F(FormulaDialog, ANullClassHasNoGenerator) {
  // Built directly and not through EditStructure, so it has been given no class; asking for the
  // generator has to raise instead of returning null.
  TZvFormulaCodeDialog d(nullptr);
  EXPECT_THROW(d.GenCodeManager(), Exception);
}

}  // namespace
