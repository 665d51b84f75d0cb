// Picking a file of a folder: the listing (masks, regular files only, the
// order), the answer of OK and Cancel, the description column, the wait
// window, and the place and column widths the dialog keeps in the caller's
// settings list.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../zcl_base/ZclBaseFixture.h"
#include "DB.h"
#include "FileSupport.h"
#include "ModalRunSupport.h"
#include "Forms.h"
#include "TestSupport.h"
#include "fFileSelectionDialog.h"
#include "iZCLDialogs.h"
#include "uParams.h"
#include "uZCLMessageBoxForm.h"
#include "uZvButton.h"
#include "uZvDBNavigator.h"
#include "uZvDBGrid.h"
#include "uZvMemoryData.h"
#include "uZvWaitWinManager.h"

namespace {

using TDlg = TZvFileSelectionDialog;

// What the user saw in the shown dialog.
struct TSeen {
  std::vector<std::string> Names;
  std::string Current;
  std::vector<std::string> Descriptions;
  bool DescriptionVisible = false;
  TFormBorderStyle Border = TFormBorderStyle::bsNone;
  TRect Bounds;
  std::vector<int> Widths;
  int WaitItems = -1;
};

// The dialogs stand on the framework's controls, which take their colours
// from the process's style: the shipped one, as in a run of the module.
class FileSelection : public ZclBaseTest {
 protected:
  void SetUp() override {
    ZclBaseTest::SetUp();
    Run.Start();
    Imp = Dir + "imp";
    ::mkdir(Imp.c_str(), 0755);
    for (const char* f : {"a.sta", "B.STA", "c.txt", "README"}) Touch(Imp + "/" + f);
    ::mkdir((Imp + "/sub").c_str(), 0755);
    Touch(Imp + "/sub/x.sta");
    ::mkfifo((Imp + "/p.sta").c_str(), 0644);
  }
  void TearDown() override {
    Run.Stop();
    ZclBaseTest::TearDown();
  }
  static void Touch(const std::string& APath) { std::ofstream(APath) << "x"; }
  // Shows the dialog; AUser acts (after what was seen is taken).
  UnicodeString Pick(const std::string& AFolder, const UnicodeString& AMask,
                     std::function<void(TDlg&)> AUser = [](TDlg& d) { d.btnOK->Click(); },
                     TZvGetFileDescriptionRoutine ARoutine = nullptr, const UnicodeString& APreselect = u"",
                     TZvParameters* AParams = nullptr) {
    Seen = {};
    Shown = 0;
    ZvSetModalHook([this, AUser](TCustomForm* f) {
      auto* d = dynamic_cast<TDlg*>(f);
      if (!d) return ZvScriptedModalHook(f);
      ++Shown;
      TZvMemoryDataset* t = d->dtMain;
      Seen.Current = t->IsEmpty() ? "" : S8(d->dtMainFileName->AsString());
      Seen.Border = d->BorderStyle();
      Seen.Bounds = d->BoundsRect();
      Seen.DescriptionVisible = d->grdList->Columns()->Items(1)->Visible();
      for (int i = 0; i < d->grdList->Columns()->Count(); ++i) Seen.Widths.push_back(d->grdList->Columns()->Items(i)->Width());
      Seen.WaitItems = ZvWaitWinManager().Count();
      TBookmark keep = t->Bookmark();
      for (t->First(); !t->Eof(); t->Next()) {
        Seen.Names.push_back(S8(d->dtMainFileName->AsString()));
        Seen.Descriptions.push_back(S8(d->dtMainDescription->AsString()));
      }
      if (!t->IsEmpty()) t->GotoBookmark(keep);
      AUser(*d);
    });
    return ZvGetFileFromDirectory(nullptr, u"Vyberte", U16(AFolder), AMask, ARoutine, APreselect, AParams);
  }
  using TNames = std::vector<std::string>;
  TTempFolder Folder{"olvar-sel"};
  const std::string Dir = Folder.Path();
  std::string Imp;
  TSeen Seen;
  int Shown = 0;
  TModalRun Run;
};

UnicodeString SizeOfFile(const UnicodeString& AFileName, const TZCLFileInfo& AInfo) {
  return u"size " + IntToStr(AInfo.Size);
}
UnicodeString FromTheDriver(const UnicodeString& AFileName, const TZCLFileInfo&) {
  return Format(u"Ze dne: %s", {FormatDateTime(u"dd.mm.yyyy", Now())});
}
int gRaiseAfter = 0;
UnicodeString RaisesOnTheSecond(const UnicodeString&, const TZCLFileInfo&) {
  if (++gRaiseAfter == 2) throw Exception(u"unreadable");
  return u"ok";
}

}  // namespace

TEST_F(FileSelection, TheMasksListRegularFilesOfTheFolderSortedWithoutRegardToCase) {
  struct {
    const char16_t* Mask;
    TNames Names;
  } cases[] = {
      {u"*.sta", {"a.sta", "B.STA"}},
      {u"*.STA;*.txt", {"a.sta", "B.STA", "c.txt"}},
      {u"*.txt;*.sta", {"a.sta", "B.STA", "c.txt"}},
      {u"*.*", {"a.sta", "B.STA", "c.txt", "README"}},
      {u"?.sta", {"a.sta", "B.STA"}},
      {u"", {}},
      {u" ; ", {}},
      {u"*.zip", {}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(S8(c.Mask));
    Pick(Imp, c.Mask, [](TDlg& d) { d.btnCancel->Click(); });
    EXPECT_EQ(Shown, 1);
    EXPECT_EQ(Seen.Names, c.Names) << "never the subfolder, its files or the pipe";
  }
  // A dot in a folder's name does not hide a file without an extension.
  const std::string dotted = Dir + "im.port";
  ::mkdir(dotted.c_str(), 0755);
  Touch(dotted + "/README");
  Pick(dotted, u"*.*", [](TDlg& d) { d.btnCancel->Click(); });
  EXPECT_EQ(Seen.Names, TNames{"README"});
  // A hidden file is listed like any other.
  Touch(dotted + "/.skryty.sta");
  Pick(dotted, u"*.sta", [](TDlg& d) { d.btnCancel->Click(); });
  EXPECT_EQ(Seen.Names, TNames{".skryty.sta"});
  ::unlink((dotted + "/.skryty.sta").c_str());
  // A link to a regular file is listed like the file.
  ASSERT_EQ(::symlink((Imp + "/a.sta").c_str(), (dotted + "/link.sta").c_str()), 0);
  ::symlink((Imp + "/p.sta").c_str(), (dotted + "/pipe.sta").c_str());
  Pick(dotted, u"*.sta", [](TDlg& d) { d.btnCancel->Click(); });
  EXPECT_EQ(Seen.Names, TNames{"link.sta"});
}

TEST_F(FileSelection, OKAnswersThePathOfTheCurrentFileAndEverythingElseNothing) {
  auto okOn = [](const char16_t* AName) {
    return [AName](TDlg& d) {
      ASSERT_TRUE(d.dtMain->Locate(u"FileName", Variant(UnicodeString(AName)), TLocateOptions{}));
      d.btnOK->Click();
    };
  };
  EXPECT_EQ(S8(Pick(Imp, u"*.sta", okOn(u"B.STA"))), Imp + "/B.STA");
  EXPECT_EQ(S8(Pick(" " + Imp + "/ ", u"*.sta", okOn(u"B.STA"))), Imp + "/B.STA") << "blanks around the folder";
  EXPECT_EQ(Pick(Imp, u"*.sta", [](TDlg& d) { d.btnCancel->Click(); }), u"");
  EXPECT_EQ(Pick(Imp, u"*.sta", [](TDlg& d) { d.SetModalResult(mrAbort); }), u"");
  EXPECT_EQ(Pick(Imp, u"*.zip"), u"") << "OK on an empty list";
  EXPECT_EQ(Pick(Dir + "missing", u"*.*"), u"");
  EXPECT_EQ(Shown, 1) << "a missing folder still shows the (empty) dialog";
  EXPECT_TRUE(Seen.Names.empty());

  // The preselected name is found exactly: its case counts.
  Pick(Imp, u"*.sta", [](TDlg& d) { d.btnCancel->Click(); }, nullptr, u"A.STA");
  EXPECT_EQ(Seen.Current, "a.sta");
  EXPECT_EQ(S8(Pick(Imp, u"*.sta", [](TDlg& d) { d.btnOK->Click(); }, nullptr, u"B.STA")), Imp + "/B.STA");
  EXPECT_EQ(Seen.Current, "B.STA");

  // A long name comes back whole.
  const std::string longName = std::string(196, 'n') + ".sta";
  Touch(Imp + "/" + longName);
  EXPECT_EQ(S8(Pick(Imp, u"*.sta", okOn(U16(longName).c_str()))), Imp + "/" + longName);
}

TEST_F(FileSelection, ADoubleClickConfirmsOnlyWhileOKIsEnabled) {
  EXPECT_EQ(S8(Pick(Imp, u"*.txt", [](TDlg& d) { d.grdList->OnDblClick(d.grdList); })), Imp + "/c.txt");
  EXPECT_EQ(Pick(Imp, u"*.txt",
                 [](TDlg& d) {
                   d.btnOK->SetEnabled(false);
                   d.grdList->OnDblClick(d.grdList);
                   EXPECT_EQ(d.ModalResult(), mrNone);
                   d.btnCancel->Click();
                 }),
            u"");
}

TEST_F(FileSelection, TheDescriptionColumnAndTheWaitWindow) {
  Pick(Imp, u"*.sta", [](TDlg& d) { d.btnCancel->Click(); });
  EXPECT_FALSE(Seen.DescriptionVisible);
  EXPECT_EQ(Seen.Descriptions, (TNames{"", ""}));
  Pick(Imp, u"*.sta", [](TDlg& d) { d.btnCancel->Click(); }, &SizeOfFile);
  EXPECT_TRUE(Seen.DescriptionVisible);
  EXPECT_EQ(Seen.Descriptions, (TNames{"size 1", "size 1"}));
  Pick(Imp, u"*.txt", [](TDlg& d) { d.btnCancel->Click(); }, &FromTheDriver);
  EXPECT_EQ(Seen.Descriptions, TNames{S8(Format(u"Ze dne: %s", {FormatDateTime(u"dd.mm.yyyy", Now())}))});
  EXPECT_EQ(Seen.WaitItems, 0) << "the wait window is gone before the dialog shows";

  // The wait window shows while the folder is listed, and closes also
  // when the routine raises (the dialog is not shown then).
  static int waitDuring = -1;
  static UnicodeString waitCaption, waitText;
  struct Probe {
    static UnicodeString Run(const UnicodeString&, const TZCLFileInfo&) {
      waitDuring = ZvWaitWinManager().Count();
      if (const TZvWaitItem* top = ZvWaitWinManager().Top()) {
        waitCaption = top->Caption;
        waitText = top->Text;
      }
      return u"";
    }
  };
  Pick(Imp, u"*.txt", [](TDlg& d) { d.btnCancel->Click(); }, &Probe::Run);
  EXPECT_EQ(waitDuring, 1);
  EXPECT_EQ(S8(waitCaption), "Načítání dat");
  EXPECT_EQ(S8(waitText), "Probíhá načítání dat.");
  gRaiseAfter = 0;
  EXPECT_EQ(S8(RaisedMessage([&] { Pick(Imp, u"*.*", [](TDlg&) {}, &RaisesOnTheSecond); })), "unreadable");
  EXPECT_EQ(Shown, 0);
  EXPECT_EQ(ZvWaitWinManager().Count(), 0);
}

TEST_F(FileSelection, TheSettingsListKeepsPlaceAndColumnWidths) {
  // Without a list: the fixed border, the last column takes the free width.
  Pick(Imp, u"*.sta", [](TDlg& d) { d.btnCancel->Click(); }, &SizeOfFile);
  EXPECT_EQ(Seen.Border, bsDialog);
  ASSERT_EQ(Seen.Widths.size(), 2u);
  const int designedFirst = Seen.Widths[0];
  EXPECT_GT(Seen.Widths[1], 150);

  TZvParameters settings;
  // The first showing with a list keeps the designed place and widths.
  Pick(Imp, u"*.sta",
       [](TDlg& d) {
         d.grdList->Columns()->Items(0)->SetWidth(200);
         d.grdList->Columns()->Items(1)->SetWidth(150);
         d.SetBounds(30, 40, 500, 350);
         d.btnCancel->Click();  // stored also after Cancel
       },
       &SizeOfFile, u"", &settings);
  EXPECT_EQ(Seen.Border, bsSizeable);
  EXPECT_EQ(Seen.Widths[0], designedFirst);
  const std::vector<int> designed = Seen.Widths;
  const TRect designedBounds = Seen.Bounds;
  auto* form = dynamic_cast<TZvParameters*>(settings.ParamByName(u"FileSelDialogForm"));
  ASSERT_NE(form, nullptr);
  for (const char16_t* n : {u"Top", u"Left", u"Width", u"Height", u"State"}) {
    ASSERT_NE(form->ParamByName(n), nullptr) << S8(n);
    EXPECT_EQ(form->ParamByName(n)->GetDataType(), dtInteger) << S8(n);
  }
  EXPECT_EQ(form->ParamByName(u"Top")->GetAsInteger(), 40);
  EXPECT_EQ(form->ParamByName(u"Left")->GetAsInteger(), 30);
  EXPECT_EQ(form->ParamByName(u"Width")->GetAsInteger(), 500);
  EXPECT_EQ(S8(form->ParamByName(u"GridColumns")->GetAsString()), "200;150;");

  // The next showing brings them back; a place off the screen is clamped.
  form->ParamByName(u"Left")->SetAsInteger(900);
  Pick(Imp, u"*.sta", [](TDlg& d) { d.btnOK->Click(); }, &SizeOfFile, u"", &settings);
  EXPECT_EQ(Seen.Border, bsSizeable);
  EXPECT_EQ(Seen.Bounds, Rect(1024 - 500, 40, 1024, 390));
  EXPECT_EQ(Seen.Widths, (std::vector<int>{200, 150}));

  // A damaged value restores only what fits: no number, no width and the
  // entries beyond the columns are passed over.
  form->ParamByName(u"GridColumns")->SetAsString(u"a;-5;300;9");
  Pick(Imp, u"*.sta", [](TDlg& d) { d.btnOK->Click(); }, &SizeOfFile, u"", &settings);
  EXPECT_EQ(Seen.Widths, designed);
  form->ParamByName(u"GridColumns")->SetAsString(u"120;x;");
  Pick(Imp, u"*.sta", [](TDlg& d) { d.btnOK->Click(); }, &SizeOfFile, u"", &settings);
  EXPECT_EQ(Seen.Widths, (std::vector<int>{120, designed[1]}));

  // A stored size of nothing keeps the designed one: the dialog never
  // shows as no window, nor stores that size again.
  for (int nothing : {0, -50}) {
    SCOPED_TRACE(nothing);
    form->ParamByName(u"Width")->SetAsInteger(nothing);
    form->ParamByName(u"Height")->SetAsInteger(nothing);
    Pick(Imp, u"*.sta", [](TDlg& d) { d.btnOK->Click(); }, &SizeOfFile, u"", &settings);
    EXPECT_EQ(Seen.Bounds.Width(), designedBounds.Width());
    EXPECT_EQ(Seen.Bounds.Height(), designedBounds.Height());
    EXPECT_EQ(form->ParamByName(u"Width")->GetAsInteger(), designedBounds.Width());
    EXPECT_EQ(form->ParamByName(u"Height")->GetAsInteger(), designedBounds.Height());
  }
}
// Keys as the keyboard sends them once the dialog is up: the list has the
// focus, the arrows move through the rows, Enter takes the row moved to.
TEST_F(FileSelection, TheArrowsMoveThroughTheListAndEnterTakesTheRow) {
  struct {
    std::vector<uint16_t> Keys;
    const char* Chosen;
  } const cases[] = {
      {{VK_DOWN, VK_DOWN, VK_RETURN}, "c.txt"},
      {{VK_DOWN, VK_DOWN, VK_DOWN, VK_UP, VK_RETURN}, "c.txt"},
      {{VK_RETURN}, "a.sta"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Chosen);
    UnicodeString focused;
    UnicodeString chosen = Pick(Imp, u"*.*", [&](TDlg& d) {
      ZvPump();
      if (TWinControl* f = TWinControl::FindControl(GetFocus())) focused = f->Name();
      for (uint16_t k : c.Keys) {
        ZvSimulateKey(k);
        ZvPump();
      }
      if (d.ModalResult() == mrNone) d.btnCancel->Click();
    });
    EXPECT_EQ(focused, u"grdList");
    EXPECT_EQ(chosen, U16(Imp + "/" + c.Chosen));
  }
}

// The program offers no find dialog: the navigator's find button and
// Ctrl+F in the list say so in a box, and the dialog stays as it was.
TEST_F(FileSelection, FindingInTheListSaysItIsNotOfferedHere) {
  const std::function<void(TDlg&)> finds[] = {
      [](TDlg& d) { d.dbNavigator->GetButton(zvnbFind)->Click(); },
      [](TDlg&) {
        ZvSimulateKey('F', ssCtrl);
        ZvPump();
      },
  };
  for (size_t i = 0; i < std::size(finds); ++i) {
    SCOPED_TRACE(i);
    ZvHeadlessDialogs().Reset();
    int open = -1;
    UnicodeString chosen = Pick(Imp, u"*.sta", [&](TDlg& d) {
      ZvPump();
      ZvSimulateKey(VK_DOWN);
      ZvPump();
      finds[i](d);
      open = d.ModalResult() == mrNone;
      d.btnOK->Click();
    });
    const auto boxes = ZvHeadlessDialogs().Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Info.Text, u"Hledání v seznamu zde není k dispozici.");
    EXPECT_EQ(boxes[0].Info.Caption, u"Informační sdělení");
    EXPECT_EQ(open, 1);
    EXPECT_EQ(chosen, U16(Imp + "/B.STA"));
  }
}
