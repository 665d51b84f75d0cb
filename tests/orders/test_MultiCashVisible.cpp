// A visible run of the MultiCash driver asks the user through the dialog
// service: the common payee-account description, the day's SEPA sequence
// number, and whether the day's last file may be overwritten.
#include <cstdio>
#include <fstream>
#include <functional>

#include "Forms.h"
#include "OrderTestSupport.h"
#include "StdCtrls.h"
#include "ZRLMessageBox.h"
#include "fInput.h"
#include "iZCLDialogs.h"
#include "uInteractiveACe.h"

namespace {

const char* kDescCaption = "Zadejte společný popis účtu příjemce";

// The visible run with the headless dialog service: each input dialog gets
// the next scripted text typed into its edit, then the next scripted
// modal result; the dialogs' captions, descriptions and start texts are kept.
class MultiCashVisible : public MultiCashFiles {
 protected:
  void SetUp() override {
    MultiCashFiles::SetUp();
    // A run with a user: the process context's interactive extension.
    Supports<IZvApplicationContextInternals>(AppContext())
        ->RegisterExtension(IZvInteractiveACe::IID, IRef<IZvApplicationContextExtension>(Interactive));
    Dialogs().Reset();
    fHook = ZvModalHook();
    ZvSetModalHook([this](TCustomForm* AForm) {
      auto* edit = dynamic_cast<TCustomEdit*>(AForm->FindComponent(u"edInput"));
      auto* label = dynamic_cast<TCustomLabel*>(AForm->FindComponent(u"lblDescription"));
      if (edit) {
        Asked.push_back({S8(AForm->Caption()), label ? S8(label->Caption()) : "", S8(edit->Text())});
        if (!Typed.empty()) {
          edit->SetText(U16(Typed.front()));
          Typed.erase(Typed.begin());
        }
      }
      ZvScriptedModalHook(AForm);
    });
    CFxHBDExports::SetExtraProperty(D.get(), HBDKey::RunVisual, u"A");
  }
  void TearDown() override {
    Supports<IZvApplicationContextInternals>(AppContext())->UnregisterExtension(IZvInteractiveACe::IID, true);
    ZvSetModalHook(fHook);
    TZvMultiCashDriver::SetSEPAWriter(nullptr);
    Dialogs().Reset();
    MultiCashFiles::TearDown();
  }
  static TZvHeadlessDialogService& Dialogs() { return ZvHeadlessDialogs(); }
  struct TAsked {
    std::string caption, description, start;
  };
  std::vector<TAsked> Asked;
  std::vector<std::string> Typed;
  IRef<TZvInteractiveACe> Interactive = MakeObj<TZvInteractiveACe>();

 private:
  TZvModalHook fHook;
};

const std::string kSepaRow =
    "<Row><Position>4</Position><Amount>10</Amount><CurrencyCode>EUR</CurrencyCode><CountryCode>DE</CountryCode>"
    "<TargetBankAccount>DE89370400440532013000</TargetBankAccount><SEPAPayment>A</SEPAPayment></Row>";

}  // namespace

TEST_F(MultiCashVisible, PayeeAccountDescriptionIsAskedOnceAndCancelEndsTheExport) {
  Settings({{HBDKey::EnterBeneficiaryAccount, u"A"}});
  // The run-time property is no answer in a visible run.
  CFxHBDExports::SetExtraProperty(D.get(), HBDKey::BeneficiaryAccount, u"Nepouzito");
  Typed = {"Spolecny"};
  Dialogs().SetAnswers({mrOk});
  ASSERT_EQ(Send(Order(LocalRow("1") + LocalRow("2"))), 1)
      << Setting(HBDKey::ErrorMessage_NV) << (Dialogs().Boxes().empty() ? "" : S8(Dialogs().Boxes()[0].Info.Text));
  ASSERT_EQ(Asked.size(), 1u);  // one description for every row
  EXPECT_EQ(Asked[0].caption, kDescCaption);
  EXPECT_EQ(Asked[0].description, "");
  EXPECT_EQ(Asked[0].start, "");
  const std::string f = ReadFile(Dir + "24_01_31_01.SKI");
  size_t first = f.find("\r\nUK: 0987654321 Spolecny\r\n");
  EXPECT_NE(first, std::string::npos) << f;
  EXPECT_NE(f.find("\r\nUK: 0987654321 Spolecny\r\n", first + 1), std::string::npos) << f;

  // Cancel: no file, no message, and the send answers false.
  Asked.clear();
  Typed = {"Jiny"};
  Dialogs().Reset();
  Dialogs().SetAnswers({mrCancel});
  EXPECT_EQ(Send(Order(LocalRow("3"))), 0);
  EXPECT_EQ(Asked.size(), 1u);
  EXPECT_EQ(ListDir(Dir), std::vector<std::string>{"24_01_31_01.SKI"});
  EXPECT_TRUE(Dialogs().Boxes().empty());
  EXPECT_EQ(Setting(HBDKey::ErrorMessage_NV), "");

  // In a run without a user the input dialog shows nothing and answers
  // true with the value unchanged.
  Interactive->SetToNonInteractive();
  Asked.clear();
  Typed = {"Jiny"};
  UnicodeString value = u"Beze změny";
  EXPECT_TRUE(ZvInputDialog(nullptr, u"Titulek", u"", value));
  EXPECT_EQ(value, u"Beze změny");
  EXPECT_TRUE(Asked.empty());
}

TEST_F(MultiCashVisible, SEPASequenceNumberIsAskedAndCancelEndsTheSend) {
  std::vector<int32_t> sequences;
  TZvMultiCashDriver::SetSEPAWriter(
      [&](TZvHBDPaymentOrder&, TZvParameters&, TZvParameters&, int32_t ASequence, UnicodeString& AResult) {
        sequences.push_back(ASequence);
        AResult = u"SEPA hotovo";
        return true;
      });
  Settings({{HBDKey::SEPAOrderMode, IntToStr(hbsmSEPAForEU)}, {HBDKey::Version, IntToStr(mcv201)}});
  CFxHBDExports::SetExtraProperty(D.get(), HBDKey::FileOrderSEPA, u"5");  // not asked in a visible run

  struct Case {
    const char* typed;
    int answer;
    int32_t sent;  // -1: the SEPA writer is not called
    int32_t result;
    const char* box;  // the caption of the one box shown, "" for none
    const char* said = "";  // in the error box
  } cases[] = {
      {"7", mrOk, 7, 1, "SEPA XML"},
      {" 12 ", mrOk, 12, 1, "SEPA XML"},
      {"7", mrCancel, -1, 0, ""},  // nor is the local file written: the send is not done
      {"sedm", mrOk, -1, 0, "Chyba", "\"sedm\" není číslo"},
      // The name holds three digits: 1234 would be cut to the file of 123.
      {"1234", mrOk, -1, 0, "Chyba", "\"1234\" musí být od 0 do 999"},
      {"-1", mrOk, -1, 0, "Chyba", "\"-1\" musí být od 0 do 999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    for (const std::string& f : ListDir(Dir)) std::remove((Dir + f).c_str());
    sequences.clear();
    Asked.clear();
    Dialogs().Reset();
    Typed = {c.typed};
    Dialogs().SetAnswers({c.answer, mrOk});
    EXPECT_EQ(Send(Order(LocalRow("1") + kSepaRow)), c.result) << Setting(HBDKey::ErrorMessage_NV);
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0].caption, "SEPA XMLParametry výstupu");
    EXPECT_EQ(Asked[0].description, "Pořadové číslo v rámci dne:");
    EXPECT_EQ(Asked[0].start, "0");
    EXPECT_EQ(sequences, c.sent < 0 ? std::vector<int32_t>{} : std::vector<int32_t>{c.sent});
    std::vector<std::string> boxes;
    for (const auto& b : Dialogs().Boxes())
      if (S8(b.Info.Caption) != "MultiCash") boxes.push_back(S8(b.Info.Caption));
    EXPECT_EQ(boxes, *c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{});
    if (c.result == 0) {
      EXPECT_TRUE(ListDir(Dir).empty());  // a send not done writes nothing
    }
    if (c.result == 0 && *c.box) {
      ASSERT_FALSE(Dialogs().Boxes().empty());
      EXPECT_NE(S8(Dialogs().Boxes()[0].Info.Text).find(c.said), std::string::npos);
    }
  }
}

TEST_F(MultiCashVisible, TheDaysLastFileIsOverwrittenOnlyWhenTheUserSaysYes) {
  Settings({});
  char name[32];
  for (int n = 1; n <= 99; ++n) {
    std::snprintf(name, sizeof name, "24_01_31_%02d.SKI", n);
    std::ofstream(Dir + name, std::ios::binary) << "old";
  }
  const std::string last = Dir + "24_01_31_99.SKI";
  Dialogs().SetAnswers({mrNo});
  EXPECT_EQ(Send(Order(LocalRow("1"))), 0);
  EXPECT_EQ(ReadFile(last), "old");
  ASSERT_EQ(Dialogs().Boxes().size(), 1u);  // the question only
  EXPECT_EQ(S8(Dialogs().Boxes()[0].Info.Text), "Soubor " + last + " existuje.\r\nOpravdu jej chcete přepsat?");

  Dialogs().Reset();
  Dialogs().SetAnswers({mrYes, mrOk});
  EXPECT_EQ(Send(Order(LocalRow("1"))), 1);
  EXPECT_NE(ReadFile(last), "old");
  EXPECT_EQ(ListDir(Dir).size(), 99u);
  EXPECT_TRUE(Asked.empty());  // no input dialog without the description setting
}
