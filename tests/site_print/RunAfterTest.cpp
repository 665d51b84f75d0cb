// The run-after controller over real configuration files in a package
// folder of the test: which file is read, the order and captions of the
// points, every key, a point chosen by its ActionID, the condition, the
// question, the modal mark, and a file others may change.
#include <sys/stat.h>

#include <unistd.h>

#include <fstream>
#include <functional>

#include "BusinessObjectStubs.h"
#include "FileSupport.h"
#include "iDataProtection.h"
#include "PrintRig.h"
#include "uRepChnl.h"
#include "uRunAfterController.h"

using namespace siteprint;

namespace {

// Stands for the saved document in the tests. Its OID is what RunTypeAction passes on to the
// print, where it turns up quoted as '0000000001' in the LINK_VALUES parameter.
class TObjectOne : public TZvBusinessObjectStub {
 public:
  UnicodeString OID = u"0000000001";
  UnicodeString GetOID() override { return OID; }
};

// A document whose every field is protected data.
class TProtectedObject : public TObjectOne, public TZvBusinessDataStub {
 public:
  // Throws for whatever field is asked, so a condition that names a field ends in EDataProtection
  // instead of a value.
  TZvParameter* CreateFieldParamRec(const UnicodeString&) override { throw EDataProtection(u"Chráněný údaj: Cena"); }
};

// Each test writes its configuration into a folder of its own, opens the form with SetUpForm and
// then goes through Points or RunTypeAction. Form stays null until SetUpForm, and both ways
// dereference it.
class RunAfter : public PrintRig {
 protected:
  void SetUp() override {
    PrintRig::SetUp();
    Temp = std::make_unique<TTempFolder>("olvar-runafter");
    Folder = Temp->Path();
    // The folder is a static setting of the class, so it outlives the test; TearDown has to clear
    // it or the next test would look into a folder that is no longer its own.
    TZvRunAfterPoints::SetFolder(UTF8ToString(Folder));
  }
  void TearDown() override {
    TZvRunAfterPoints::SetFolder(u"");
    PrintRig::TearDown();
    // Dropped last, after the static path is cleared and the base has finished its own teardown.
    Temp.reset();
  }
  // Writes the file owner-writable only (the mode AMode after writing).
  void Write(const std::string& AName, const std::string& AText, mode_t AMode = 0644) {
    // Plain concatenation: Folder has to end with a path separator.
    const std::string path = Folder + AName;
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // mode changes. The mode is set explicitly because the umask would otherwise shape it.
    std::ofstream(path, std::ios::binary) << AText;
    ::chmod(path.c_str(), AMode);
  }
  // The packed identifier of the site as UTF-8. It prefixes the section names and also stands in
  // the name of the site's own file.
  std::string X() const { return S8(Packed()); }
  // Loads anew on each call, so a test can change a file's mode or the folder and ask again on the
  // same form. The result refers to the controller's own list, not to a copy.
  const std::vector<std::unique_ptr<TZvRunAfterPoint>>& Points(TZvAspAction AAction) {
    TZvRunAfterController* c = Form->RunAfterController();
    c->LoadPoints(AAction);
    return c->Types()[AAction]->Points();
  }
  IRef<IZvBusinessObject> Object() { return IRef<IZvBusinessObject>(static_cast<IZvBusinessObject*>(TheObject.get())); }
  void SetUpForm() { Form = OpenPrint(); }
  std::unique_ptr<TTempFolder> Temp;
  std::string Folder;
  // Not owned here; the form comes from OpenPrint.
  TPrintSiteForm* Form = nullptr;
  IRef<TObjectOne> TheObject = MakeObj<TObjectOne>();
};

TEST_F(RunAfter, SubSectionsFollowTheMainOneInNameOrderWithTheirCaptions) {
  // The sections are out of order and in mixed letter case on purpose: b stands before A, one type
  // name is in small letters, and so is one action. The Insert section belongs to another type and
  // must not be counted among the UserAction points.
  Write("Actions.cfg", "[" + X() + ".UserAction]\nAction=PRINT\n[" + X() + ".useraction.b]\nAction=print\n[" + X() +
                           ".UserAction.A]\nAction=Export\nHint=Vytiskne přílohu\n[" + X() + ".Insert]\nAction=PRINT\n");
  SetUpForm();
  const auto& points = Points(asUserAction);
  ASSERT_EQ(points.size(), 3u);
  // The type part of a name comes out in one spelling even where the file has "useraction"; the
  // part after it keeps the file's letter case.
  const char* names[] = {"UserAction", "UserAction.A", "UserAction.b"};
  // Without a Caption key the main section takes the caption of the action type and a subsection
  // takes its own suffix.
  const char* captions[] = {"Uživ.funkce", "A", "b"};
  for (int i = 0; i < 3; ++i) {
    // The ActionID is the position after sorting: UserAction is 0, A is 1 and b is 2, although the
    // file has b before A.
    EXPECT_EQ(points[i]->ActionID(), i);
    EXPECT_EQ(S8(points[i]->Name()), names[i]);
    EXPECT_EQ(S8(points[i]->Caption()), captions[i]);
    EXPECT_EQ(S8(points[i]->Point()->DisplayName()), "InternalAction");
    EXPECT_EQ(points[i]->Point()->ID(), ZvRunAfterInternalActionID);
    EXPECT_EQ(points[i]->Point()->ReportProgramPoint(), kSiteProgramPoint);
    EXPECT_FALSE(points[i]->Point()->HasBO());
  }
  EXPECT_EQ(points[1]->Point()->Target(), atoExport);
  EXPECT_EQ(S8(points[1]->Hint()), "Vytiskne přílohu");
  EXPECT_EQ(Points(asInsert).size(), 1u);
  // A type with no section gives an empty list, not an error.
  EXPECT_EQ(Points(asDelete).size(), 0u);
  EXPECT_EQ(Text(ZvRunAfterInternalActionID), "{0F4BFEDC-013D-4010-AD2C-E0FEB6CD3F33}");
}

TEST_F(RunAfter, TheSitesOwnFileHidesTheCommonOne) {
  // The common file has two Update points. If the files were merged, Update.Dva would survive and
  // the count below would be 2.
  Write("Actions.cfg", "[" + X() + ".Update]\nAction=PRINT\n[" + X() + ".Update.Dva]\nAction=PRINT\n");
  Write("Actions." + X() + ".cfg", "[" + X() + ".Update]\nAction=EXPORT\nCaption=Vlastní\n");
  SetUpForm();
  const auto& points = Points(asUpdate);
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points[0]->Point()->Target(), atoExport);
  EXPECT_EQ(S8(points[0]->Caption()), "Vlastní");
}

TEST_F(RunAfter, EveryKeyOfAPointIsRead) {
  std::string text;
  // Section is the suffix put after "Delete"; the empty one makes the main section.
  struct {
    const char* Section;
    const char* Lines;
  } sections[] = {
      {"", "Action=PRINT\nPrintMethod=file\nPrintFileType=xlsg\nPrintToFileCommand=lpr -P sklad\nDefinition=0000000042\n"
           "Condition=1=1\nQuestion=Tisknout?\n"},
      {".b", "Action=PRINT\nPrintMethod=EMAIL\nPrintFileType=PDFs\nPrintToFileCommand=ignored\n"},
      {".c", "Action=PRINT\nPrintMethod=FILE\nPrintFileType=foo\nDefinition=0000000000\n"},
      {".d", "Action=B2BEXPORT\nPrintMethod=FILE\nDefinition=   \n"},
      {".e", "Caption=Nic\n"},
      {".f", "Action=PRINT\nPrintMethod=PRINT\nPrintFileType=CSV\n"},
  };
  // The suffixes are already in name order, so the index in this array is also the index of the
  // loaded point.
  for (const auto& s : sections) text += "[" + X() + ".Delete" + s.Section + "]\n" + s.Lines;
  Write("Actions.cfg", text);
  SetUpForm();
  const auto& points = Points(asDelete);
  ASSERT_EQ(points.size(), 6u);
  TZvAfterSavePrintPoint* a = points[0]->Point();
  EXPECT_EQ(a->Target(), atoPrint);
  EXPECT_EQ(a->PrintTarget(), rtoFile);
  // The values are matched without regard to letter case: "file" and "xlsg" are recognised here,
  // "PDFs" below.
  EXPECT_EQ(a->PrintToFileKind(), pekExcelGraphic);
  EXPECT_EQ(S8(a->PrintToFileCommand()), "lpr -P sklad");
  EXPECT_EQ(S8(a->UseRollID()), "0000000042");
  // A definition with a real number is used directly, so the roll is not shown. A missing, blank
  // or all-zero one leaves ShowRoll on, as the points below check.
  EXPECT_FALSE(a->ShowRoll());
  // Only the first equals sign separates key and value, so Condition=1=1 gives "1=1".
  EXPECT_EQ(S8(points[0]->Condition()), "1=1");
  EXPECT_EQ(S8(points[0]->Question()), "Tisknout?");
  TZvAfterSavePrintPoint* b = points[1]->Point();
  EXPECT_EQ(b->PrintTarget(), rtoEmail);
  EXPECT_EQ(b->PrintToEmailKind(), pekPDFSigned);
  // The command belongs to printing into a file; with EMAIL it is dropped though the key is
  // present.
  EXPECT_EQ(S8(b->PrintToFileCommand()), "");
  EXPECT_TRUE(b->ShowRoll());
  // The unknown type "foo" falls back to PDF.
  EXPECT_EQ(points[2]->Point()->PrintToFileKind(), pekPDF);
  EXPECT_TRUE(points[2]->Point()->ShowRoll());
  EXPECT_EQ(points[3]->Point()->Target(), atoB2BExport);
  // An export does not take over PrintMethod: FILE stands in the section, yet the target remains
  // the preview.
  EXPECT_EQ(points[3]->Point()->PrintTarget(), rtoPreview);
  EXPECT_TRUE(points[3]->Point()->ShowRoll());
  // A definition of blanks only reads as the zero ID.
  EXPECT_EQ(S8(points[3]->Point()->UseRollID()), "0000000000");
  // A section without an Action still makes a point, one that does nothing when run.
  EXPECT_EQ(points[4]->Point()->Target(), atoNothing);
  EXPECT_EQ(S8(points[4]->Caption()), "Nic");
  EXPECT_EQ(points[5]->Point()->PrintTarget(), rtoPrint);
  // With PRINT the file type is not taken over: the kind is neither CSV nor the PDF fallback seen
  // above.
  EXPECT_EQ(points[5]->Point()->PrintToFileKind(), pekHTML);
}

TEST_F(RunAfter, RunTypeRunsTheChosenPointOrAllOfThem) {
  std::string text = "[" + X() + ".UserAction]\nCaption=Bez akce\n";
  // Together with the main section this makes four points: 0 has no action, and 1 to 3 are a, b
  // and c.
  for (const char* s : {".a", ".b", ".c"}) text += "[" + X() + ".UserAction" + s + "]\nAction=PRINT\n";
  Write("Actions.cfg", text);
  SetUpForm();
  // ActionID 2 means the section .b, so exactly one print opens.
  Form->RunTypeAction(asUserAction, Object(), 2);
  ASSERT_EQ(Shown->Opened.size(), 1u);
  EXPECT_EQ(Form->Hooks.front(), "BeforePrint {3D4E8D71-C7DD-435B-AF3A-20FE4097C800}");
  // The parameters are nested: LINK_VALUES holds ID, whose Values is the quoted OID of the object.
  auto* link = dynamic_cast<TZvParameters*>(Shown->Opened[0]->Params.ParamByName(u"LINK_VALUES"));
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(S8(dynamic_cast<TZvParameters*>(link->ParamByName(u"ID"))->ParamAsString(u"Values", u"")), "'0000000001'");
  // Emptied so that the count below covers the second run alone.
  Shown->Opened.clear();
  // All: the point without an action does nothing.
  Form->RunTypeAction(asUserAction, Object(), -1);
  EXPECT_EQ(Shown->Opened.size(), 3u);
}

TEST_F(RunAfter, TheConditionAndTheQuestionDecide) {
  // Four points, one case each: 0 has a true condition, 1 a false one, 2 a condition that cannot
  // be parsed, and 3 only a question.
  Write("Actions.cfg", "[" + X() + ".Insert]\nAction=PRINT\nCondition=1=1\n[" + X() +
                           ".Insert.b]\nAction=PRINT\nCondition=1=2\n[" + X() + ".Insert.c]\nAction=PRINT\nCondition=1 +\n[" +
                           X() + ".Insert.d]\nAction=PRINT\nQuestion=Vytisknout fakturu?\n");
  SetUpForm();
  // The answer must be queued before the run, because the question is asked inside RunTypeAction.
  ZvHeadlessDialogs().PushAnswer(mrNo);
  Form->RunTypeAction(asInsert, Object(), -1);
  // Only the true condition printed; the broken one stayed silent; No skipped.
  EXPECT_EQ(Shown->Opened.size(), 1u);
  const auto boxes = ZvHeadlessDialogs().Boxes();
  // The only box is the question of point 3, which shows that the broken condition of point 2
  // raised no message.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(S8(boxes[0].Info.Caption), "Otázka");
  EXPECT_EQ(S8(boxes[0].Info.Text), "Vytisknout fakturu?");
  ZvHeadlessDialogs().PushAnswer(mrYes);
  // ActionID 3 is the point with the question. Answered Yes this time, it raises the total from 1
  // to 2.
  Form->RunTypeAction(asInsert, Object(), 3);
  EXPECT_EQ(Shown->Opened.size(), 2u);
}

TEST_F(RunAfter, TheModalMarkIsPutBackAlsoWhenAPointFails) {
  Write("Actions.cfg", "[" + X() + ".Insert]\nAction=PRINT\n[" + X() + ".Insert.b]\nAction=PRINT\n");
  SetUpForm();
  bool modalWhilePrinting = false;
  // The hook runs in the middle of the print, the one moment when the modal mark can be seen set.
  // The throw then takes the path on which the mark must still be put back.
  Form->RaiseInBeforePrint = [&] {
    modalWhilePrinting = Context->Modal();
    throw Exception(u"Tisk selhal");
  };
  EXPECT_FALSE(Context->Modal());
  EXPECT_RAISES(Form->RunTypeAction(asInsert, Object(), -1), Exception, u"Tisk selhal");
  EXPECT_TRUE(modalWhilePrinting);
  EXPECT_FALSE(Context->Modal());
  // The failure stopped the points after it.
  EXPECT_EQ(std::count(Form->Hooks.begin(), Form->Hooks.end(), "BeforePrint {3D4E8D71-C7DD-435B-AF3A-20FE4097C800}"), 1);
}

TEST_F(RunAfter, AFileOthersMayChangeGivesNoPoints) {
  // The content is valid; the mode alone has to refuse the file. The last step proves it by
  // loading the same text under 0600.
  Write("Actions.cfg", "[" + X() + ".UserAction]\nAction=PRINT\n", 0666);
  SetUpForm();
  TLogToMemory memory(*ZvLogByName(u"SiteOperation"), u"[Log.SiteOperation]\r\nEnabled=1\r\nLevel=9\r\n");
  EXPECT_TRUE(Points(asUserAction).empty());
  // The refusal is not silent: the log names the file.
  EXPECT_NE(memory.Text().find("Actions.cfg"), std::string::npos) << memory.Text();
  ::chmod((Folder + "Actions.cfg").c_str(), 0620);
  // Write permission for the group alone is enough to refuse the file.
  EXPECT_TRUE(Points(asUserAction).empty());
  ::chmod((Folder + "Actions.cfg").c_str(), 0600);
  EXPECT_EQ(Points(asUserAction).size(), 1u);
}

// Files and folders another user could have planted or may change: a link
// in the file's place (even to a file of ours), a file of another uid, a
// folder others may write to without the sticky bit. A sticky folder of
// that kind holds our own file safely.
TEST_F(RunAfter, PlantedFilesAndOpenFoldersGiveNoPoints) {
  const std::string text = "[" + X() + ".UserAction]\nAction=PRINT\n";
  // A file that passes the checks on content, owner and mode, under a name the controller does not
  // look for. The links below point to it, so only their being links can refuse them.
  Write("trusted.cfg", text, 0600);
  // Plant prepares a folder given with its trailing slash; Points is the number of points expected
  // from it.
  struct Case {
    const char* Name;
    std::function<void(const std::string&)> Plant;
    size_t Points;
  };
  // Writes an acceptable file, so that in the folder cases the mode of the folder is the only
  // thing left to object to.
  auto file = [&](const std::string& AFolder, const std::string& AName) {
    const std::string path = AFolder + AName;
    std::ofstream(path, std::ios::binary) << text;
    ::chmod(path.c_str(), 0600);
    return path;
  };
  // The case with another uid needs a process allowed to give files away. Its ASSERT inside the
  // lambda leaves only the lambda, so the loop below goes on after a failure.
  const Case cases[] = {
      {"common file a link", [&](const std::string& F) { ::symlink((Folder + "trusted.cfg").c_str(), (F + "Actions.cfg").c_str()); }, 0},
      {"site file a link",
       [&](const std::string& F) {
         // The common file here is acceptable and still gives no point: a refused site file does
         // not fall back to the common one.
         file(F, "Actions.cfg");
         ::symlink((Folder + "trusted.cfg").c_str(), (F + "Actions." + X() + ".cfg").c_str());
       },
       0},
      {"file of another uid", [&](const std::string& F) { ASSERT_EQ(::chown(file(F, "Actions.cfg").c_str(), 65534, 65534), 0); }, 0},
      {"folder others may write",
       [&](const std::string& F) {
         file(F, "Actions.cfg");
         ::chmod(F.c_str(), 0777);
       },
       0},
      {"folder its group may write",
       [&](const std::string& F) {
         file(F, "Actions.cfg");
         ::chmod(F.c_str(), 0770);
       },
       0},
      {"sticky folder others may write",
       [&](const std::string& F) {
         file(F, "Actions.cfg");
         ::chmod(F.c_str(), 01777);
       },
       1},
  };
  SetUpForm();
  for (const Case& c : cases) {
    // The position in the array names the subfolder, so nothing planted by one case is seen by the
    // next. The loop variable must stay a reference, since a copy would break the pointer
    // subtraction.
    const std::string folder = Folder + std::to_string(&c - cases) + "/";
    ::mkdir(folder.c_str(), 0755);
    c.Plant(folder);
    TZvRunAfterPoints::SetFolder(UTF8ToString(folder));
    // Made anew for each case, so the folder name found below comes from this load.
    TLogToMemory memory(*ZvLogByName(u"SiteOperation"), u"[Log.SiteOperation]\r\nEnabled=1\r\nLevel=9\r\n");
    EXPECT_EQ(Points(asUserAction).size(), c.Points) << c.Name;
    if (c.Points == 0) {
      EXPECT_NE(memory.Text().find(folder), std::string::npos) << c.Name << "\n" << memory.Text();
    }
    ::chmod(folder.c_str(), 0755);
  }
}

}  // namespace

namespace {

// The report channels of the application context: made and dropped.
class TRecordingChannels : public TZvApplicationContextExtension, public virtual IZvRepChnlACe {
 public:
  // Makes the interface available on the object, which is registered under the same interface ID
  // in the test.
  TRecordingChannels() { Expose<IZvRepChnlACe>(); }
  std::vector<std::string> Calls;
  UnicodeString CreateChannel(const IRef<IZvObjectSpace>&) override {
    Calls.push_back("create");
    // The fixed ID comes back in DropChannel, which ties the drop to the channel made here.
    return u"RUNAFTER-1";
  }
  // Forwards to the other overload, so the record is the same "create" whichever one is called.
  UnicodeString CreateChannel(const IRef<IZvObjectSpace>& AObjectSpace, const IRef<IZvValueCrossCache>&) override {
    return CreateChannel(AObjectSpace);
  }
  void DropChannel(const UnicodeString& AChannelID) override { Calls.push_back("drop " + S8(AChannelID)); }
  IRef<TZvReportChannel> ChannelByID(const UnicodeString&) override { return nullptr; }
};

TEST_F(RunAfter, TheConditionsShareOneReportChannelDroppedWithTheController) {
  auto channels = MakeObj<TRecordingChannels>();
  // Registered before the form opens, so the controller finds these channels when it first needs
  // one.
  App.Register(IZvRepChnlACe::IID, IRef<IZvApplicationContextExtension>(channels));
  Write("Actions.cfg", "[" + X() + ".Update]\nAction=PRINT\nCondition=2>1\n[" + X() +
                           ".Update.b]\nAction=PRINT\nCondition=2<1\n");
  SetUpForm();
  Form->RunTypeAction(asUpdate, Object(), -1);
  Form->RunTypeAction(asUpdate, Object(), -1);
  // Two runs over one true and one false condition: one print for each run.
  EXPECT_EQ(Shown->Opened.size(), 2u);
  // Both conditions in both runs got by with a single channel, and it has not been dropped between
  // the runs.
  EXPECT_EQ(channels->Calls, std::vector<std::string>{"create"});
  // Releasing the site takes the controller with it, and only then is the channel dropped.
  Site->Release();
  EXPECT_EQ(channels->Calls, (std::vector<std::string>{"create", "drop RUNAFTER-1"}));
}

}  // namespace

namespace {

TEST_F(RunAfter, AConditionOverProtectedDataSaysSoAndSkipsThePoint) {
  // [Cena] reads a field of the object, and TProtectedObject answers by throwing.
  Write("Actions.cfg", "[" + X() + ".Insert]\nAction=PRINT\nCondition=[Cena] > 0\n");
  SetUpForm();
  auto object = MakeObj<TProtectedObject>();
  Form->RunTypeAction(asInsert, IRef<IZvBusinessObject>(static_cast<IZvBusinessObject*>(object.get())), -1);
  EXPECT_TRUE(Shown->Opened.empty());
  const auto boxes = ZvHeadlessDialogs().Boxes();
  // Unlike a condition with broken syntax, which is skipped silently, protected data is reported
  // in an error box. The point is skipped in both cases.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Info.Caption, ZvApplicationTitle());
  EXPECT_NE(S8(boxes[0].Info.Text).find("Chráněný údaj"), std::string::npos) << S8(boxes[0].Info.Text);
  EXPECT_EQ(boxes[0].Info.Type, mdError);
}

}  // namespace
