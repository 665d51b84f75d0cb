// The visible receive: the statement file is picked in the file selection
// dialog over the import folder (the file's date beside its name), and the
// dialog keeps its place in the driver's settings.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "../zcl_base/ZclBaseFixture.h"
#include "FileSupport.h"
#include "ModalRunSupport.h"
#include "Forms.h"
#include "TestSupport.h"
#include "fFileSelectionDialog.h"
#include "iZCLDialogs.h"
#include "uHBDExports.h"
#include "uHBDServices.h"
#include "uHBDSettings.h"
#include "uInteractiveACe.h"
#include "uMultiCashDriver.h"
#include "uParams.h"
#include "uZvButton.h"
#include "uZvMemoryData.h"

namespace {

const char* kStatement =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\">"
    "<BkToCstmrStmt><GrpHdr><MsgId>M1</MsgId><CreDtTm>2024-01-31T10:00:00</CreDtTm></GrpHdr>"
    "<Stmt><LglSeqNb>7</LglSeqNb><Ntry><Amt Ccy=\"CZK\">1500.00</Amt><CdtDbtInd>CRDT</CdtDbtInd>"
    "<BookgDt><Dt>2024-01-30</Dt></BookgDt></Ntry></Stmt></BkToCstmrStmt></Document>";

// The file dialog stands on the framework's controls, which take their
// colours from the process's style: the shipped one, as the module's start
// sets it.
class VisibleImport : public ZclBaseTest {
 protected:
  // The base fixture comes up first and Run starts before the driver is completed, while TearDown
  // undoes these in reverse. Settings follows AfterConstruction because it writes into D.
  void SetUp() override {
    ZclBaseTest::SetUp();
    Run.Start();
    D.AfterConstruction();
    // Two .xml files, one .sta and one .zip make the expected row counts 2, 1 and 1, so a file
    // added here changes them. All four hold the same camt.053 text; the tests that list c.sta and
    // d.zip cancel the dialog.
    for (const char* f : {"a.xml", "b.xml", "c.sta", "d.zip"}) std::ofstream(Dir + f, std::ios::binary) << kStatement;
    Settings(1, false);
    CFxHBDExports::SetExtraProperty(&D, HBDKey::RunVisual, u"A");
  }
  // The statement mode (0 MT940, 1 camt.053) and whether statements come
  // in an archive.
  void Settings(int AMode, bool AZipped) {
    THBDParamsPtr p = HBDNewParams();
    HBDSetParamInt(*p, HBDKey::Bank, hbbCSOB_SK);
    HBDSetParamInt(*p, HBDKey::Version, mcv201);
    HBDSetParamInt(*p, HBDKey::SEPAStatementMode, AMode);
    // Both paths name the same folder, so the files listed depend on the mode and the archive flag
    // and not on where the driver looks.
    HBDSetParamStr(*p, HBDKey::SEPAImportPath, U16(Dir));
    HBDSetParamStr(*p, HBDKey::ImportPath, U16(Dir));
    HBDSetParamBool(*p, HBDKey::StatementZipped, AZipped);
    HBDSetParamStr(*p, HBDKey::ImportFileExt, u"STA");
    HBDSetParamInt(*p, HBDKey::ImportEncoding, 1);
    TMemoryStream ms;
    HBDSaveParams(*p, ms);
    CFxHBDExports::InitDriverProperties(&D, ms.Memory(), int32_t(ms.Size()));
  }
  void TearDown() override {
    Run.Stop();
    ZclBaseTest::TearDown();
  }
  // The user picks AName (or cancels when it is empty).
  int32_t Receive(const char16_t* AName) {
    // The hook runs inside ReceiveBankStatement, when a form goes modal. Its lambda has to return
    // void because ASSERT_TRUE leaves with a bare return. Forms of another type go to the scripted
    // hook.
    ZvSetModalHook([this, AName](TCustomForm* f) {
      auto* d = dynamic_cast<TZvFileSelectionDialog*>(f);
      if (!d) return ZvScriptedModalHook(f);
      // What the dialog shows is copied out before either button is clicked, so the tests can
      // compare it once Receive has returned.
      Caption = S8(d->Caption());
      Rows = d->dtMain->RecordCount();
      Description = S8(d->dtMainDescription->AsString());
      // Cancel is chosen by a null pointer; u"" would go on to Locate as a file name.
      if (!AName) return d->btnCancel->Click();
      ASSERT_TRUE(d->dtMain->Locate(u"FileName", Variant(UnicodeString(AName)), TLocateOptions{}));
      d->btnOK->Click();
    });
    return CFxHBDExports::ReceiveBankStatement(&D);
  }
  // Folder stands before Dir, which is initialised from its path. Destruction runs backwards, so D
  // goes before Run and the folder.
  TTempFolder Folder{"olvar-visimp"};
  const std::string Dir = Folder.Path();
  TModalRun Run;
  TZvMultiCashDriver D;
  std::string Caption, Description;
  // The -1 tells a dialog that never opened from one that listed no rows.
  int Rows = -1;
};

}  // namespace

TEST_F(VisibleImport, TheStatementIsPickedInTheDialogAndCancelEndsWithoutAWord) {
  ASSERT_GT(Receive(u"b.xml"), 0) << S8(HBDParamStr(D.Params(), HBDKey::ErrorMessage_NV, u""));
  EXPECT_EQ(Caption, "Vyberte prosím soubor výpisu");
  EXPECT_EQ(Rows, 2) << "only the statement extension";
  // With a start position of 0, rfind can match only at the beginning, so 0 means the text starts
  // with the prefix. The date after it is that of a file just written and is not compared.
  EXPECT_EQ(Description.rfind("Ze dne: ", 0), 0u) << Description;
  EXPECT_EQ(S8(HBDParamStr(D.Params(), HBDKey::StatementFileName, u"")), Dir + "b.xml");
  EXPECT_NE(D.Params().ParamByName(u"FileSelDialogForm"), nullptr) << "the dialog's place travels in the settings";
  EXPECT_TRUE(ZvHeadlessDialogs().Boxes().empty());

  EXPECT_EQ(Receive(nullptr), 0);
  EXPECT_TRUE(ZvHeadlessDialogs().Boxes().empty()) << "a cancelled pick needs no message";
}

TEST_F(VisibleImport, TheMT940StatementAndTheArchiveArePickedTheSameWay) {
  struct {
    int Mode;
    bool Zipped;
    const char* Caption;
    // Mode is 0 in both cases; Zipped alone moves the list from c.sta to d.zip and changes the
    // caption.
    int Rows;
  } cases[] = {{0, false, "Vyberte soubor výpisu.", 1}, {0, true, "Vyberte soubor archivu s výpisy.", 1}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.Caption);
    Settings(c.Mode, c.Zipped);
    ZvHeadlessDialogs().Reset();
    EXPECT_EQ(Receive(nullptr), 0);
    // Caption and Rows keep their values from the previous pass. Rows is 1 both times, so it is
    // the differing caption that proves the hook saw a new dialog.
    EXPECT_EQ(Caption, c.Caption);
    EXPECT_EQ(Rows, c.Rows) << "only the files of the extension (STA, ZIP)";
    EXPECT_EQ(Description.rfind("Ze dne: ", 0), 0u) << Description;
    EXPECT_TRUE(ZvHeadlessDialogs().Boxes().empty()) << "a cancelled pick needs no message";
  }
}
