// The MultiCash settings dialog as the host opens it: EditProperties loads
// the dialog from the driver's settings, shows it (the modal hook acts as
// the user on its controls) and saves it only when the user confirms.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Dialogs.h"
#include "FileSupport.h"
#include "ModalRunSupport.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "TestSupport.h"
#include "ZRLMessageBox.h"
#include "fMultiCashProperties.h"
#include "iKVORStylesACe.h"
#include "iZCLDialogs.h"
#include "uHBDBanks.h"
#include "uHBDExports.h"
#include "uHBDServices.h"
#include "uHBDSettings.h"
#include "uInteractiveACe.h"
#include "uMultiCashDriver.h"
#include "uParams.h"
#include "uZCLMessageBoxForm.h"
#include "uZvButton.h"
#include "uZvCheckBox.h"
#include "uZvComboBox.h"
#include "uZvDirectoryEdit.h"
#include "uZvEdit.h"
#include "uZvLabel.h"
#include "uZvPageControl.h"

namespace {

using TDlg = TZvMultiCashPropertiesDialog;

// Each test runs the exported EditProperties call from start to end with no real window. Settings
// fills the driver through InitDriverProperties, Edit installs a modal hook and makes the call,
// and the hook hands the live dialog to the test's lambda, which acts and checks while
// EditProperties is still running. Afterwards Blob gives the driver's settings as bytes and
// Setting gives one key, so a test can tell a save from a cancel. Message boxes opened on the way
// are answered from a script and recorded for Boxes.
class EditPropertiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Run.Start();
    D = std::make_unique<TZvMultiCashDriver>();
    // AfterConstruction is a step of its own that make_unique does not take, so the driver gets it
    // here before a test loads settings into it.
    D->AfterConstruction();
    ZvFileDialogScript::Reset();
  }
  // Resetting the file dialog script here as well as in SetUp keeps a folder answer that one test
  // queued and did not use from reaching the next test.
  void TearDown() override {
    ZvFileDialogScript::Reset();
    Run.Stop();
  }
  // Every value goes in as a string, bank and version numbers too, and passes through a stream
  // into the same export a host calls. A test that cares about the types of the keys has to build
  // its list itself.
  void Settings(std::initializer_list<std::pair<const char16_t*, UnicodeString>> kv) {
    THBDParamsPtr p = HBDNewParams();
    for (auto& [k, v] : kv) HBDSetParamStr(*p, k, v);
    TMemoryStream ms;
    HBDSaveParams(*p, ms);
    // A failed ASSERT returns from this helper alone: the test is marked as failed, but its body
    // goes on with whatever the driver holds.
    ASSERT_EQ(CFxHBDExports::InitDriverProperties(D.get(), ms.Memory(), int32_t(ms.Size())), 1);
  }
  // Two calls in a fixed order: the size first, then the data into a buffer of exactly that size.
  // Two blobs compare equal only if content and length both match.
  std::vector<uint8_t> Blob() {
    std::vector<uint8_t> b(CFxHBDExports::GetPropertiesSize(D.get()));
    CFxHBDExports::GetPropertiesData(D.get(), b.data(), int32_t(b.size()));
    return b;
  }
  // EditProperties with AUser acting on the shown dialog; boxes are
  // answered by the script.
  int32_t Edit(std::function<void(TDlg&)> AUser) {
    // The hook holds its own copy of AUser because it stays installed after Edit returns. It also
    // uses this fixture, so it must not run once the test is gone.
    ZvSetModalHook([AUser, this](TCustomForm* f) {
      // The cast separates the settings dialog from the boxes it raises. An OK clicked inside
      // AUser can open a box, which enters this hook again while the first call is still running
      // and falls through to the scripted answers.
      if (auto* d = dynamic_cast<TDlg*>(f)) {
        ++Shown;
        AUser(*d);
        return;
      }
      ZvScriptedModalHook(f);
    });
    // The tests below get 1 for OK and for Cancel alike, and 0 when nothing could be shown or the
    // dialog threw. The answer therefore does not tell whether anything was saved.
    return CFxHBDExports::EditProperties(D.get());
  }
  // Finds the bank by the number kept in the item's object pointer, not by its position, so the
  // order of the list does not matter.
  static void Choose(TDlg& d, TZvHBDBank ABank) {
    for (int i = 0; i < d.cbBank->Items()->Count(); ++i)
      if (reinterpret_cast<intptr_t>(d.cbBank->Items()->Objects(i)) == ABank) {
        d.cbBank->SetItemIndex(i);
        // The change handler is called by hand after the index is set, since it is what applies
        // the bank's rules to the other controls.
        d.cbBankChange(d.cbBank);
        return;
      }
    // This failure does not stop the test: the steps after it run with the bank chosen before.
    ADD_FAILURE() << "bank not offered: " << int(ABank);
  }
  // Unlike Choose, this runs no change handler and reports nothing when the version is not
  // offered; the selection then stays as it was.
  static void ChooseVersion(TDlg& d, TZvMultiCashVersion AVersion) {
    for (int i = 0; i < d.cbVersion->Items()->Count(); ++i)
      if (reinterpret_cast<intptr_t>(d.cbVersion->Items()->Objects(i)) == AVersion) d.cbVersion->SetItemIndex(i);
  }
  // With nothing selected ItemIndex is -1, which must not reach Get, so the answer is an empty
  // text.
  static std::string Text(TZvComboBox* c) { return c->ItemIndex() < 0 ? "" : S8(c->Items()->Get(c->ItemIndex())); }
  std::vector<TZvHeadlessDialogService::TBoxRecord> Boxes() { return ZvHeadlessDialogs().Boxes(); }
  std::string Setting(const char16_t* n) { return S8(HBDParamStr(D->Params(), n, u"<none>")); }

  TModalRun Run;
  std::unique_ptr<TZvMultiCashDriver> D;
  int Shown = 0;
};

}  // namespace

TEST_F(EditPropertiesTest, AnEmptyListShowsTheDefaultsAndCancelLeavesTheSettingsByteForByte) {
  Settings({{HBDKey::ShortAccountName, u"Ucet"}});
  // Taken after the load, so the comparison at the end is between two blobs the driver itself
  // wrote.
  const std::vector<uint8_t> before = Blob();
  EXPECT_EQ(Edit([](TDlg& d) {
              EXPECT_EQ(S8(d.Caption()), "MultiCash - nastavení parametrů");
              EXPECT_EQ(d.pgcMain->ActivePage(), d.tabImport);
              EXPECT_FALSE(d.tabSignature->TabVisible());
              EXPECT_EQ(d.GetBank(), hbbNone);
              EXPECT_EQ(d.cbBank->ItemIndex(), -1);
              EXPECT_EQ(d.GetVersion(), mcvNone);
              // The versions depend on the bank, so without a bank there is nothing to offer but
              // the item for no version.
              EXPECT_EQ(d.cbVersion->Items()->Count(), 1) << "only the item of no version";
              EXPECT_EQ(Text(d.cbSEPAMode), "Nepoužívat SEPA ISO XML");
              EXPECT_EQ(Text(d.cbSEPAOrderEncoding), "UTF_8");
              EXPECT_EQ(Text(d.cbSEPAOrderFormat), "pain.001.001.03");
              EXPECT_EQ(Text(d.cbStatementFileAfterProcess), "Ponechat v původní složce");
              EXPECT_EQ(Text(d.cbImportEncoding), "WINDOWS_1250");
              EXPECT_EQ(S8(d.edStatementZipExt->Text()), "ZIP");
              EXPECT_EQ(S8(d.edOrderFileExt->Text()), "SKI");
              EXPECT_EQ(S8(d.edNumberDelimiter->Text()), ",");
              EXPECT_EQ(S8(d.edShortAccountName->Text()), "Ucet");
              EXPECT_TRUE(d.chkTrimZeros->Checked());
              EXPECT_TRUE(d.chkRecogniseBankAccount->Checked());
              EXPECT_TRUE(d.chkRemoveDiacritics->Checked());
              EXPECT_FALSE(d.chkStatementZipped->Checked());
              EXPECT_TRUE(d.edStatementFileMoveToDirectory->ReadOnly());
              // The bank-dependent options stay hidden without their bank.
              EXPECT_FALSE(d.chkMT940SEPA->Visible());
              EXPECT_FALSE(d.chkUniCreditBussinesNet->Visible());
              EXPECT_FALSE(d.edConnectCustomerID->Visible());
              // Captions and hints the user reads.
              EXPECT_EQ(S8(d.lblSEPAOrderEncoding->Caption()), "Kódování  SEPA XML:");
              // The caption has two spaces before SEPA and the hint has one; both are compared
              // character by character.
              EXPECT_EQ(S8(d.lblSEPAOrderEncoding->Hint()), "Kódování SEPA XML:");
              EXPECT_EQ(S8(d.edDefaultImportFileName->Hint()),
                        "Jméno souboru včetně přípony, ze kterého se přednostně provede import bankovních výpisů.");
              EXPECT_TRUE(d.edDefaultImportFileName->Visible());
              EXPECT_TRUE(d.cbExportEncoding->Visible());
              EXPECT_EQ(S8(d.TabGeneral->Caption()), "Ob&ecné");
              EXPECT_EQ(S8(d.btnDefault->Caption()), "&Výchozí");
              // The user edits, then cancels.
              d.edShortAccountName->SetText(u"Jiny");
              // Both edits differ from what was loaded, so a Cancel that saved anyway would change
              // the blob.
              d.chkTrimZeros->SetChecked(false);
              d.btnCancel->Click();
            }),
            1);
  // The checks above live in the lambda and would pass unnoticed if the dialog never opened; this
  // count proves that it did.
  EXPECT_EQ(Shown, 1);
  EXPECT_EQ(Blob(), before);
}

TEST_F(EditPropertiesTest, TheBankDecidesTheArchiveTheOptionsAndThePainVersion) {
  Settings({});
  Edit([](TDlg& d) {
    Choose(d, hbbTatra_SK);
    EXPECT_TRUE(d.chkStatementZipped->Checked());
    EXPECT_EQ(S8(d.edStatementZipExt->Text()), "C53");
    EXPECT_TRUE(d.chkMT940SEPA->Visible());
    // Checked here so that the hiding further down has something to clear.
    d.chkMT940SEPA->SetChecked(true);
    EXPECT_EQ(Text(d.cbSEPAOrderFormat), "pain.001.001.03");
    // Unchecked by hand so that the next bank change has to check it again; otherwise the box
    // would simply still be checked from the Tatra bank.
    d.chkStatementZipped->SetChecked(false);
    Choose(d, hbbCSOB_SK);
    EXPECT_TRUE(d.chkStatementZipped->Checked()) << "leaving the Tatra bank checks the box again";
    EXPECT_EQ(S8(d.edStatementZipExt->Text()), "ZIP");
    EXPECT_FALSE(d.chkMT940SEPA->Visible());
    EXPECT_FALSE(d.chkMT940SEPA->Checked()) << "a hidden option is unchecked";
    EXPECT_TRUE(d.edForeignAccountPrefix->Visible());
    EXPECT_EQ(d.GetVersion(), mcv201) << "the bank's default version";
    Choose(d, hbbUniCredit_SK);
    EXPECT_TRUE(d.chkStructuredBankStatement->Visible());
    EXPECT_TRUE(d.chkUniCreditBussinesNet->Visible());
    EXPECT_FALSE(d.edForeignAccountPrefix->Visible());
    EXPECT_EQ(Text(d.cbSEPAOrderFormat), "pain.001.001.02");
    // A driver of another country offers its own banks.
    d.SetOfferedBanks({hbbUniCredit_CZ, hbbKB_CZ, hbbHSBC_CZ, hbbUBS_CH});
    // The order matters: the format before the loop is 02, and the rows then expect 03, 02, 09 and
    // 02. Each step changes the value, so a format left over from the previous bank fails its row.
    struct {
      TZvHBDBank Bank;
      const char* Format;
      bool CustomerID;
    } cases[] = {{hbbKB_CZ, "pain.001.001.03", false},
                 {hbbUniCredit_CZ, "pain.001.001.02", false},
                 {hbbUBS_CH, "pain.001.001.09", false},
                 {hbbHSBC_CZ, "pain.001.001.02", true}};
    for (auto& c : cases) {
      SCOPED_TRACE(int(c.Bank));
      Choose(d, c.Bank);
      EXPECT_EQ(Text(d.cbSEPAOrderFormat), c.Format);
      EXPECT_EQ(d.edConnectCustomerID->Visible(), c.CustomerID);
    }
    d.btnCancel->Click();
  });
  EXPECT_EQ(Shown, 1);
}

TEST_F(EditPropertiesTest, StoredArchiveKeysWinOverTheTatraRuleAndDefaultsComeBack) {
  // ZZZ and N contradict what choosing the Tatra bank sets, which is C53 and a checked box.
  // Loading must therefore apply the stored keys last, or not run the rule over them.
  Settings({{HBDKey::Bank, IntToStr(hbbTatra_SK)},
            {HBDKey::Version, IntToStr(mcv301)},
            {HBDKey::StatementZipExt, u"ZZZ"},
            {HBDKey::StatementZipped, u"N"},
            {HBDKey::MT940SEPA, u"A"},
            {HBDKey::ImportPath, u"/data/in"}});
  Edit([](TDlg& d) {
    EXPECT_EQ(d.GetBank(), hbbTatra_SK);
    EXPECT_EQ(d.GetVersion(), mcv301);
    EXPECT_EQ(S8(d.edStatementZipExt->Text()), "ZZZ");
    EXPECT_FALSE(d.chkStatementZipped->Checked());
    EXPECT_TRUE(d.chkMT940SEPA->Checked());
    EXPECT_EQ(S8(d.edImportPath->Text()), "/data/in");
    // The defaults replace the loaded values in the controls. The extension becomes ZIP, not C53,
    // because the bank is cleared as well.
    d.btnDefault->Click();
    EXPECT_EQ(d.GetBank(), hbbNone);
    EXPECT_EQ(S8(d.edImportPath->Text()), "");
    EXPECT_EQ(S8(d.edStatementZipExt->Text()), "ZIP");
    EXPECT_TRUE(d.chkTrimZeros->Checked());
    EXPECT_FALSE(d.chkMT940SEPA->Visible());
    d.btnCancel->Click();
  });
}

TEST_F(EditPropertiesTest, OKIsRefusedUntilBankVersionFolderAndFileNameAreRight) {
  // The spaces around the name are deliberate: they show at the end that this text is saved as it
  // stands, while the folder for moved files is trimmed.
  Settings({{HBDKey::RunAfterExport, u" run.sh "}});
  // The answers are used up in order: no bank, no version, no folder, then the question about the
  // file name twice, first refused with No and then accepted with Yes.
  ZvHeadlessDialogs().SetAnswers({mrOk, mrOk, mrOk, mrNo, mrYes});
  EXPECT_EQ(Edit([](TDlg& d) {
              d.btnOK->Click();
              // A refused OK has to leave the result at mrNone, because any other value would end
              // the modal loop.
              EXPECT_EQ(d.ModalResult(), mrNone);
              EXPECT_EQ(d.pgcMain->ActivePage(), d.TabGeneral);
              EXPECT_EQ(d.ActiveControl(), d.cbBank);
              Choose(d, hbbTatra_SK);  // no default version
              // Moves away from the general page so that the check below proves that validation
              // brings the user back to the field at fault.
              d.pgcMain->SetActivePage(d.tabExport);
              d.btnOK->Click();
              EXPECT_EQ(d.ModalResult(), mrNone);
              EXPECT_EQ(d.pgcMain->ActivePage(), d.TabGeneral);
              EXPECT_EQ(d.ActiveControl(), d.cbVersion);
              ChooseVersion(d, mcv301);
              // The move action needs its folder.
              d.cbStatementFileAfterProcess->SetItemIndex(1);
              // Setting the index alone is not relied on here: the handler is run by hand, and it
              // is what makes the folder edit writable.
              d.cbStatementFileAfterProcessChange(nullptr);
              EXPECT_FALSE(d.edStatementFileMoveToDirectory->ReadOnly());
              // Spaces count as an empty folder, so validation has to trim before it tests.
              d.edStatementFileMoveToDirectory->SetText(u"   ");
              // What the modal loop asks when OK closes the dialog.
              EXPECT_FALSE(d.DoValidate());
              EXPECT_EQ(d.pgcMain->ActivePage(), d.tabImport);
              EXPECT_EQ(d.ActiveControl(), d.edStatementFileMoveToDirectory);
              d.edStatementFileMoveToDirectory->SetText(u" /data/done ");
              // A default file without a dot: No refuses, Yes saves.
              d.edDefaultImportFileName->SetText(u"vypis");
              EXPECT_FALSE(d.DoValidate());
              EXPECT_EQ(d.ActiveControl(), d.edDefaultImportFileName);
              // Typed into a hidden edit to show that a save writes this key empty for a bank that
              // does not use it, whatever the control holds.
              d.edConnectCustomerID->SetText(u"skryte");  // hidden: not for this bank
              d.btnOK->Click();
            }),
            1);
  std::vector<TZvHeadlessDialogService::TBoxRecord> boxes = Boxes();
  // An ASSERT, because the lines below index the list up to 4; five boxes also mean that each
  // scripted answer was used once.
  ASSERT_EQ(boxes.size(), 5u);
  EXPECT_EQ(S8(boxes[0].Info.Caption), "Chyba");
  EXPECT_EQ(S8(boxes[0].Info.Text), "Nebyla vybrána banka.");
  EXPECT_EQ(boxes[0].Info.Type, mdError);
  EXPECT_EQ(S8(boxes[1].Info.Text), "Nebyla vybrána verze.");
  EXPECT_EQ(S8(boxes[2].Info.Caption), "Upozornění");
  EXPECT_EQ(S8(boxes[2].Info.Text), "Není vyplněna složka pro přesunutí souboru výpisu po zpracování. ");
  EXPECT_EQ(S8(boxes[3].Info.Text),
            "Jméno defaultního importního souboru neobsahuje příponu. Přejete si přesto parametry uložit?");
  EXPECT_EQ(boxes[3].Info.Buttons, mdbYesNo);
  EXPECT_EQ(boxes[3].Result, mrNo);
  EXPECT_EQ(boxes[4].Result, mrYes);

  // Saved: the list was cleared and every key written in its order.
  EXPECT_EQ(Setting(HBDKey::Bank), S8(IntToStr(hbbTatra_SK)));
  // The version is stored as its number: mcv301, chosen above, is written as 2.
  EXPECT_EQ(Setting(HBDKey::Version), "2");
  EXPECT_EQ(Setting(HBDKey::StatementFileAfterProcess), "1");
  EXPECT_EQ(Setting(HBDKey::StatementFileMoveToDirectory), "/data/done");
  EXPECT_EQ(Setting(HBDKey::DefaultImportFileName), "vypis");
  EXPECT_EQ(Setting(HBDKey::RunAfterExport), " run.sh ") << "texts are saved untrimmed";
  EXPECT_EQ(Setting(HBDKey::ConnectCustomerID), "");
  // No extension was stored, so C53 comes from choosing the Tatra bank in the dialog.
  EXPECT_EQ(Setting(HBDKey::StatementZipExt), "C53");
  EXPECT_EQ(Setting(HBDKey::SupportEncoding), "A");
  // Collects the names in list order but takes only those the key table knows as settings; Find
  // gives null for an unknown name.
  std::vector<std::string> keys;
  for (TZvParameter* p : D->Params())
    if (const TZvHBDKeyInfo* info = CFxHBDSettingKeys::Find(p->Name()); info && info->Kind == hkkSetting)
      keys.push_back(S8(p->Name()));
  // Comparing the vectors checks the set of keys and their order together. A key added to, removed
  // from or moved within the save must change here too.
  const std::vector<std::string> expected = {
      "SupportEncoding", "ImportEncoding", "ExportEncoding", "SupportDefaultImportFileName",
      "DefaultImportFileName", "SupportExportSignature", "StatementFileAfterProcess",
      "StatementFileMoveToDirectory", "ExportPath", "ImportPath", "RunAfterExport", "RunBeforeImport", "TrimZeros",
      "ShortAccountName", "ExportFileExt", "ForeignExportFileExt", "ImportFileExt", "CreateForeignOrder", "Bank",
      "Version", "ForeignAccountPrefix", "UseBookDate", "RecogniseOwnBankAccount", "StructuredBankStatement",
      "EnterBeneficiaryAccount", "NumberDelimiter", "UniCreditBusinessNet", "MT940SEPA", "SEPAExportPath",
      "SEPAImportPath", "SEPAExportFileExt", "SEPAImportFileExt", "SEPAOrderMode", "SEPAStatementMode",
      "SEPAOrderEncoding", "ZvHBDStatementZipExt", "ZvHBDStatementZipped", "ZvHBDRemoveDiacritics",
      "ZvHBDSubstCountryCodes", "ZvHBDConnectCustomerID", "ZvHBDSEPAOrderFormat"};
  EXPECT_EQ(keys, expected);
}

TEST_F(EditPropertiesTest, SavingWithoutTheHSBCBankEmptiesTheCustomerIDAndTheBrowserFillsTheFolder) {
  Settings({{HBDKey::ConnectCustomerID, u"ABC1"}});
  TTempFolder temp("olvar-dlg");
  const UnicodeString folder = U16(temp.Path());
  const UnicodeString bare = folder.substr(0, folder.size() - 1);  // the browser answers without the slash
  // Queues one folder for the one click on the browse button below.
  ZvFileDialogScript::PushFolder(folder);
  EXPECT_EQ(Edit([&](TDlg& d) {
              d.SetOfferedBanks({hbbKB_CZ, hbbHSBC_CZ, hbbSlSp_SK});
              Choose(d, hbbHSBC_CZ);
              EXPECT_EQ(S8(d.edConnectCustomerID->Text()), "ABC1");
              EXPECT_TRUE(d.edConnectCustomerID->Visible());
              Choose(d, hbbKB_CZ);
              EXPECT_FALSE(d.edConnectCustomerID->Visible());
              // With no version to pick, OK would be refused, which is why the test moves on to
              // another bank.
              EXPECT_EQ(d.cbVersion->Items()->Count(), 0) << "no MultiCash version for this bank";
              Choose(d, hbbSlSp_SK);  // a bank with a default version, so OK may close
              d.edImportPath->Button()->Click();
              EXPECT_EQ(d.edImportPath->Text(), bare);
              d.btnOK->Click();
            }),
            1);
  EXPECT_EQ(Setting(HBDKey::ConnectCustomerID), "");
  EXPECT_EQ(Setting(HBDKey::ImportPath), S8(bare));
  // One edit feeds two keys: the import path is also written as the SEPA import path.
  EXPECT_EQ(Setting(HBDKey::SEPAImportPath), S8(bare));
  EXPECT_EQ(Setting(HBDKey::Bank), S8(IntToStr(hbbSlSp_SK)));
}

TEST_F(EditPropertiesTest, ARunWithoutAUserAnswersZeroAndKeepsTheSettings) {
  Settings({{HBDKey::ImportPath, u"/data/in"}});
  const std::vector<uint8_t> before = Blob();
  Run.Interactive->SetToNonInteractive();
  // The lambda would confirm and save if it ever ran, so an unchanged blob and a count of zero
  // show that the dialog was not opened at all.
  EXPECT_EQ(Edit([](TDlg& d) { d.btnOK->Click(); }), 0);
  EXPECT_EQ(Shown, 0);
  EXPECT_EQ(Blob(), before);
}

// A dialog that fails while it is shown (a colour its painting asks for is
// in no colour list): the user is told why in an error box, the settings
// stay as they were and the export answers false; an abort says nothing.
TEST_F(EditPropertiesTest, ADialogThatFailsTellsTheUserWhyAndKeepsTheSettings) {
  Settings({{HBDKey::ImportPath, u"/data/in"}});
  const std::vector<uint8_t> before = Blob();
  ZvHeadlessDialogs().Reset();
  // The hook runs where the modal loop would, so an exception thrown here takes the same way out
  // as one thrown while the dialog is shown. The export has to turn it into 0 rather than let it
  // reach the host.
  EXPECT_EQ(Edit([](TDlg&) {
              throw EZvKVORColorNotDefined(
                  u"Nebyla nalezena žádná definice barvy acl_EditBackEnabled ve stylovém ACL souboru ani v souboru "
                  u"výchozích barev (default.acl).");
            }),
            0);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].Info.Type, mdError);
  EXPECT_EQ(S8(Boxes()[0].Info.Caption), "Chyba");
  EXPECT_EQ(S8(Boxes()[0].Info.Text),
            "Při otevírání nastavení ovladače došlo k chybě:\r\nNebyla nalezena žádná definice barvy "
            "acl_EditBackEnabled ve stylovém ACL souboru ani v souboru výchozích barev (default.acl).");
  EXPECT_EQ(Blob(), before);
  // Clears the box of the first run; otherwise the check for no boxes after the abort would fail
  // on it.
  ZvHeadlessDialogs().Reset();
  EXPECT_EQ(Edit([](TDlg&) { throw EAbort(u"Operation aborted"); }), 0);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(Blob(), before);
}

// Confirming the dialog writes the keys it shows and keeps the others the
// settings held, in their types: the Swiss writer's clearing number, the
// older names, a host's own keys. What a call left there goes with it, and
// a key the dialog writes takes the dialog's value.
TEST_F(EditPropertiesTest, OKKeepsTheKeysTheDialogDoesNotShow) {
  // Built by hand instead of with Settings, which would store every value as a string, while this
  // test also checks that integers and booleans keep their types.
  THBDParamsPtr p = HBDNewParams();
  HBDSetParamInt(*p, HBDKey::Bank, hbbSlSp_SK);
  HBDSetParamInt(*p, HBDKey::Version, 2);
  // A string with leading zeros: turned into a number on the way it would come back as 762.
  HBDSetParamStr(*p, HBDKey::BankIID, u"00762");
  HBDSetParamInt(*p, HBDKey::UsedBank, hbbUBS_CH);
  HBDSetParamStr(*p, u"HostAccountID", u"ucet 7");
  HBDSetParamBool(*p, u"HostFlag", true);
  HBDSetParamStr(*p, HBDKey::ImportPath, u"/data/in");
  // Differs from the import path on purpose. The dialog writes its import path to both keys, so
  // "/data/in" must replace it.
  HBDSetParamStr(*p, HBDKey::SEPAImportPath, u"/data/camt");
  HBDSetParamStr(*p, HBDKey::Result_State, u"N");
  HBDSetParamStr(*p, HBDKey::ErrorMessage_NV, u"Výpis nebyl načten.");
  HBDSetParamStr(*p, HBDKey::StatementFileName, u"/data/in/a.sta");
  TMemoryStream ms;
  HBDSaveParams(*p, ms);
  ASSERT_EQ(CFxHBDExports::InitDriverProperties(D.get(), ms.Memory(), int32_t(ms.Size())), 1);
  ZvHeadlessDialogs().Reset();
  // Nothing is edited: the stored bank and version already satisfy validation, so OK closes
  // without a box.
  EXPECT_EQ(Edit([](TDlg& d) { d.btnOK->Click(); }), 1);
  EXPECT_EQ(Shown, 1);
  // The message is evaluated only when the check fails, so the first box is read only if there is
  // one.
  EXPECT_TRUE(Boxes().empty()) << S8(Boxes()[0].Info.Text);
  // As the host stores it.
  const std::vector<uint8_t> b = Blob();
  TMemoryStream in(TBytes(b.begin(), b.end()));
  THBDParamsPtr stored = HBDNewParams();
  HBDLoadParams(*stored, in);
  // The expected texts 55 and 28 are the numbers of hbbUBS_CH and hbbSlSp_SK set above, and a true
  // boolean reads back as "A".
  struct {
    const char16_t* Key;
    TZvDataType Type;
    const char* Value;
  } const kept[] = {
      {HBDKey::BankIID, dtString, "00762"},  {HBDKey::UsedBank, dtInteger, "55"},
      {u"HostAccountID", dtString, "ucet 7"}, {u"HostFlag", dtBoolean, "A"},
      {HBDKey::Bank, dtInteger, "28"},        {HBDKey::SEPAImportPath, dtString, "/data/in"},
  };
  for (const auto& k : kept) {
    SCOPED_TRACE(S8(k.Key));
    const TZvParameter* m = stored->ParamByName(k.Key);
    // Stops the test at a missing key, since the next line dereferences the pointer.
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetDataType(), k.Type);
    EXPECT_EQ(S8(HBDParamStr(*stored, k.Key, u"")), k.Value);
  }
  // The first three were put in above and must be dropped. The last was not set here, so the save
  // must not bring it in either.
  for (const char16_t* gone : {HBDKey::Result_State, HBDKey::ErrorMessage_NV, HBDKey::StatementFileName,
                               HBDKey::SupportNonVisualExecution})
    EXPECT_FALSE(stored->ParamExist(gone)) << S8(gone);
}
