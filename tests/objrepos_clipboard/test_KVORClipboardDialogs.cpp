// The object clipboard's dialogs as a user meets them: the information
// dialog over a company whose clipboards hold records, the save wizard
// writing the clipboard file, the load wizard reading one back (and
// refusing a file of another company, a damaged or an oversized one), the
// folders each remembers per computer, and the agenda opened for a class.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>

#include "../objrepos_frames/DialogFixture.h"
#include "DescriptorLimit.h"
#include "DB.h"
#include "DynSqlStatementSupport.h"
#include "PictureCompare.h"
#include "aClasses.h"
#include "fKvorClipboardLoad.h"
#include "fKvorClipboardSave.h"
#include "fKvorClipboardShow.h"
#include "fListBoxDialog.h"
#include "iSites.h"
#include "iZRLSystem.h"
#include "uCtlFunc.h"
#include "iZRLGuids.h"
#include "uKVORClipboard.h"
#include "uXML.h"
#include "uZCLRadioGroup.h"
#include "uZvDBGrid.h"
#include "uZvEdit.h"
#include "uZvFilenameEdit.h"
#include "uZvLabel.h"
#include "uZvListBox.h"
#include "uZvMemoryData.h"
#include "uZvRadioButton.h"
#include "uZvRadioGroup.h"

namespace {

namespace fs = std::filesystem;

// These identifiers share all but their first number, so that number alone tells one test class or
// agenda from another.
const TGUID kDlgOrders{0x0B0B0001, 1, 2, {3, 4, 5, 6, 7, 8, 9, 1}};
const TGUID kDlgInvoices{0x0B0B0002, 1, 2, {3, 4, 5, 6, 7, 8, 9, 1}};
// Put creates a clipboard for this class with an empty record list, to show that an existing but
// empty clipboard gets no grid row.
const TGUID kDlgEmpty{0x0B0B0003, 1, 2, {3, 4, 5, 6, 7, 8, 9, 1}};
const TGUID kDlgOrdersSite{0x0B0B1001, 1, 2, {3, 4, 5, 6, 7, 8, 9, 1}};
const TGUID kDlgAccountingSite{0x0B0B1002, 1, 2, {3, 4, 5, 6, 7, 8, 9, 1}};
// A class of another installation: the object space's own check refuses it.
const TGUID kDlgUnknown{0x0B0B0004, 1, 2, {3, 4, 5, 6, 7, 8, 9, 1}};
// TKvorDlgSites does register an agenda for this class, yet the dialog is expected to refuse it in
// the same words as a class that has none. The refusal therefore cannot be explained by a gap in
// the site maps.
const TGUID kDlgBanned{0xFA579F6A, 0x0C3B, 0x494C, {0xBE, 0x2E, 0xF1, 0xB6, 0xC0, 0x1C, 0x20, 0x8D}};

// Stands for a business object where just the display name matters. That name is what the tests
// later find as ClassTypeName in a written file.
class TKvorDlgDummy : public TZvBusinessObjectStub {
 public:
  explicit TKvorDlgDummy(UnicodeString AName) : fName(std::move(AName)) {}
  UnicodeString GetDisplayTypeName() override { return fName; }

 private:
  UnicodeString fName;
};

// The host's accounting class: journal identifiers start with "J",
// requests with "R".
class TKvorDlgAccounting : public TInterfacedObject,
                           public virtual IZvBusinessClass,
                           public virtual IZvAccountingOIDFilter {
 public:
  int32_t ObjectCount() override { return 0; }
  UnicodeString GetObjectDisplayName(const UnicodeString&) override { return {}; }
  TGUID GetSecurityID() override { return {}; }
  void AllOIDs(TStrings*) override {}
  UnicodeString GetDisplayTypeName() override { return u"Účetnictví"; }
  // Filters the caller's list in place. From J000000001, J000000002 and R000000001, a journal call
  // leaves the two J entries and a request call leaves the R entry. An identifier such as
  // X000000001 survives neither call, which gives the case with nothing to show.
  void FilterOIDs(TStrings* AOIDs, bool AJournal) override {
    // Runs from the end because Delete moves the later entries down. A forward loop would skip the
    // entry that follows a deleted one.
    for (int i = AOIDs->Count() - 1; i >= 0; --i)
      if (AOIDs->Strings(i)[0] != (AJournal ? u'J' : u'R')) AOIDs->Delete(i);
  }
};

class TKvorDlgSpace : public TTestStatementSpace {
 public:
  using TTestStatementSpace::TTestStatementSpace;
  // Turns a packed class identifier into an object that can name itself. The load tests depend on
  // the failure branch: a file holding one class that fails here has to be refused as a whole.
  IRef<IZvBusinessObject> GetDummyObject(const UnicodeString& APacked) override {
    const TGUID g = ZRLGuid::Unpack(APacked);
    // The null identifier fails like the unknown one, so a CLSID element that unpacks to null must
    // lead to the same refusal box as a foreign class.
    if (g == kDlgUnknown || ZRLGuid::IsNull(g)) ZRLAssertFailed(u"Assertion failure", "uObjectSpaces.cpp", 1);
    // The three known classes get names of their own and the rest share the last one. The names
    // for orders and invoices must match the outlines expected from FileOutline.
    const char16_t* name = g == kDlgOrders ? u"Objednávka" : g == kDlgInvoices ? u"Faktura"
                           : g == ZvAccountingBusinessClass ? u"Účetní záznam" : u"Ostatní";
    return IRef<IZvBusinessObject>(MakeObj<TKvorDlgDummy>(name));
  }
  // Answers for the accounting filter class, whose constant is a different one from
  // ZvAccountingBusinessClass, under which the records are stored. Any other class gets null and
  // so has no filter to split its records.
  IRef<IZvBusinessClass> GetBusinessClass(const TGUID& ACLSID) override {
    if (ACLSID == ZvAccountingFilterClass) return IRef<IZvBusinessClass>(Accounting);
    return nullptr;
  }
  IRef<TKvorDlgAccounting> Accounting = MakeObj<TKvorDlgAccounting>();
};

class TKvorDlgCache : public TFakeCompanyCache {
 public:
  // Both getters read the members at call time, and the wizards compare a file's header with what
  // they return.
  UnicodeString GetCompanyName() override { return Name; }
  UnicodeString GetOrgIdentNumber() override { return Number; }
  // Hands out whatever wrapper the member holds at the time of the call, so a test can swap
  // Wrapper for a fresh one and the next dialog works on that.
  IRef<IZvKVORClipboardWrapper> GetKVORClipboardWraper() override { return IRef<IZvKVORClipboardWrapper>(Wrapper); }
  // These two values must stay equal to the defaults of ClipFile. If they drift apart, the load
  // tests that expect success get the other-company refusal instead.
  UnicodeString Name = u"Stavby Brno a.s.", Number = u"25512345";
  IRef<TZvKVORClipboardWrapper> Wrapper = MakeObj<TZvKVORClipboardWrapper>();
};

// The session context: its clones keep the object space.
class TKvorDlgContext : public TFakeContext {
 public:
  TKvorDlgContext(IRef<IZvCompanyCache> ACache, IRef<IZvApplicationContext> AApp, IRef<IInterface> ASpace)
      : TFakeContext(std::move(ACache), std::move(AApp)), Space(std::move(ASpace)) {}
  IRef<IInterface> GetObjectSpace() override { return Space; }
  // The flag is ignored, and the clone shares the cache, application and space with its source. A
  // dialog working on a clone therefore changes the same clipboards that OIDs reads afterwards.
  IRef<IZvContext> Clone(bool) override { return MakeObj<TKvorDlgContext>(Cache, App, Space); }
  IRef<IInterface> Space;
};

// Orders and invoices show in their own agendas; the accounting class in one
// that the accounting split replaces.
class TKvorDlgSites : public CFxSite {
 public:
  // Fills both directions of the class and agenda mapping. The orders agenda is entered for two
  // classes, orders and the banned one. Invoices get no entry, and WhatCannotBeShownIsSaid relies
  // on that for its first case.
  void LoadSitesBOs(const TAppContext&, const TZvSiteMap& ASitesBOs, const TZvSiteMap& ABOsSites) const override {
    for (auto [bo, site] : {std::pair{kDlgOrders, kDlgOrdersSite}, std::pair{ZvAccountingBusinessClass, kDlgAccountingSite},
                            std::pair{kDlgBanned, kDlgOrdersSite}}) {
      ABOsSites->AddData(ZRLGuid::Pack(bo), ZRLGuid::Pack(site));
      ASitesBOs->AddData(ZRLGuid::Pack(site), ZRLGuid::Pack(bo));
    }
  }
};

// Collects what the show callback received, so the checks can run after the dialog has closed.
// Calls starts at zero and tells a callback that did not run from one that ran with empty data.
struct TKvorShown {
  int Calls = 0;
  TGUID Site{};
  std::vector<UnicodeString> IDs;
  UnicodeString Comment;
  bool HadContext = false;
};

class KvorClipboardDialogs : public DialogTest {
 protected:
  // The base set-up runs first because the space and the session context are built from its
  // Context. The clipboard cache and the space must exist before Ctx, which takes both.
  void SetUp() override {
    DialogTest::SetUp();
    // The process number keeps test processes running side by side out of each other's folder.
    // Removing the folder first clears what an aborted run with the same number may have left.
    dir = fs::temp_directory_path() / ("olvar-kvor-dlg-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    Clip = MakeObj<TKvorDlgCache>();
    space = MakeObj<TKvorDlgSpace>(Context);
    Ctx = MakeObj<TKvorDlgContext>(IRef<IZvCompanyCache>(Clip), Context, IRef<IInterface>(IRef<IZvObjectSpace>(space)));
    // The site class is registered by address and the object is a member of this fixture, so
    // TearDown has to unregister it before the fixture is destroyed.
    CFxSite::SetClass(&sites);
    // Called after every change of the site class, here and in TearDown, so that site maps loaded
    // for one class are not carried over to the next.
    CFxSite::FreeSitesBOs();
  }
  void TearDown() override {
    CFxSite::SetClass(nullptr);
    CFxSite::FreeSitesBOs();
    fs::remove_all(dir);
    // Releases in the reverse order of SetUp, the context before the space and cache it refers to,
    // and all three before the base takes down its own context.
    Ctx = nullptr;
    space = nullptr;
    Clip = nullptr;
    DialogTest::TearDown();
  }
  // Sets the records of a class to exactly AOIDs, replacing earlier ones, so a loop may call it
  // again to restore its starting state. An empty list still creates the clipboard, which differs
  // from a class that has none.
  TZvKVORClipboard* Put(const TGUID& AClass, std::initializer_list<const char16_t*> AOIDs) {
    TZvKVORClipboard* c = Clip->Wrapper->GetOrCreateClipboard(IRef<IZvObjectSpace>(space), ZRLGuid::Pack(AClass));
    TStringList l;
    for (const char16_t* s : AOIDs) l.Add(s);
    c->ReplaceOIDs(&l);
    return c;
  }
  // Lists the records in clipboard order. A class without a clipboard and one with an empty
  // clipboard both give an empty list, so a check on this result cannot tell them apart.
  std::vector<UnicodeString> OIDs(const TGUID& AClass) {
    std::vector<UnicodeString> r;
    if (TZvKVORClipboard* c = Clip->Wrapper->FindClipboard(ZRLGuid::Pack(AClass)))
      for (int i = 0; i < c->GetOIDCount(); ++i) r.push_back(c->GetOID(i));
    return r;
  }
  UnicodeString Path(const char* AName) const { return UnicodeString(U16((dir / AName).string())); }
  // Types into an edit key by key, over what it held.
  static void TypeInto(TWinControl* AEdit, const UnicodeString& AText) {
    // Simulated keys go to the focused control, so the focus has to move before any key is sent.
    AEdit->SetFocus();
    // A control that is not a TCustomEdit gets no selection here, and the delete key below would
    // then not clear its whole text.
    if (auto* e = dynamic_cast<TCustomEdit*>(AEdit)) e->SelectAll();
    // Deleting explicitly matters when AText is empty: typing nothing would otherwise leave the
    // old text in place, and the cases with an empty description or file name would test the wrong
    // thing.
    ZvSimulateKey(VK_DELETE);
    ZvSimulateText(AText);
    ZvPump();
  }
  // The three casts give null for any other form. The hooks use that to find out which dialog has
  // just opened.
  static TZvKVORClipboardSaveDialog* AsSave(TCustomForm* F) { return dynamic_cast<TZvKVORClipboardSaveDialog*>(F); }
  static TZvKVORClipboardLoadDialog* AsLoad(TCustomForm* F) { return dynamic_cast<TZvKVORClipboardLoadDialog*>(F); }
  static TZvKvorClipboardShowDialog* AsShow(TCustomForm* F) { return dynamic_cast<TZvKvorClipboardShowDialog*>(F); }
  // The dialogs' forms act as AUser says; boxes are answered by the script.
  void Act(std::function<void(TCustomForm*)> AUser) {
    // The hook stays in place until the next call. The lambdas passed in capture the test's locals
    // by reference, so a dialog may be opened only while those locals are alive, and a new
    // scenario needs its own Act first.
    ZvSetModalHook([AUser](TCustomForm* f) {
      // Message boxes are forms too and reach the same hook. They are taken out first, so AUser
      // does not see them and the answers queued with PushAnswer are used up in order.
      if (dynamic_cast<TZCLMessageBoxForm*>(f)) return ZvScriptedModalHook(f);
      AUser(f);
    });
  }
  // The texts of the boxes shown so far.
  static std::vector<UnicodeString> BoxTexts() {
    // The log of boxes grows until Reset is called, so a test that compares the whole list resets
    // it before the step it examines. An entry reads as caption, slash, text.
    std::vector<UnicodeString> r;
    for (const auto& b : ZvHeadlessDialogs().Boxes()) r.push_back(b.Info.Caption + u" / " + b.Info.Text);
    return r;
  }
  // Saves through the information dialog: the wizard's file page filled
  // with ADescription and AFile, the first page's choice AWhole.
  // A description APasted lands in the edit whole, as a paste puts it.
  bool SaveThroughDialog(const UnicodeString& ADescription, const UnicodeString& AFile, bool AWhole = false,
                         std::function<void(TZvKvorClipboardShowDialog*)> ABefore = nullptr, bool APasted = false) {
    // Tells whether the save wizard appeared, not whether a file was written. A refused or failed
    // save also gives true, so callers check the file or the boxes themselves.
    bool savedShown = false;
    // The hook runs nested. Clicking the save button in the information dialog opens the wizard,
    // which calls this lambda again for its second branch; the close click follows once the wizard
    // is gone.
    Act([&](TCustomForm* f) {
      if (auto* show = AsShow(f)) {
        if (ABefore) ABefore(show);
        show->btnSave->Click();
        show->btnClose->Click();
      } else if (auto* save = AsSave(f)) {
        savedShown = true;
        // The wizard opens on page 0 only when there is a choice to make. With one filled class it
        // starts on page 1, and an extra click on Next would submit the file page before it is
        // filled.
        if (save->Frame.Pages->ActivePageIndex() == 0) {
          // Item 1 stands for every class and item 0 for the current one.
          save->rgSelect->SetItemIndex(AWhole ? 1 : 0);
          save->navWizard->NextButton()->Click();
        }
        if (APasted)
          save->edDescription->SetText(ADescription);
        else
          TypeInto(save->edDescription, ADescription);
        TypeInto(save->edFileName, AFile);
        save->navWizard->NextButton()->Click();
        // A page that refuses its input, or a write that fails, may leave the wizard open with no
        // result. Cancelling ends it, so that the information dialog gets control back.
        if (save->ModalResult() == mrNone) save->SetModalResult(mrCancel);
      }
    });
    ZvKvorClipboardShowDialog(IRef<IZvContext>(Ctx), nullptr, nullptr);
    return savedShown;
  }
  // The root's children of a written file: names, and the CLSIDs of the
  // class elements.
  static std::vector<UnicodeString> FileOutline(const UnicodeString& AFile) {
    auto doc = ZvCreateXMLDOMDocument();
    doc->LoadFromFile(AFile, true);
    doc->OpenRoot();
    std::vector<UnicodeString> r{doc->GetElementName()};
    // The count is taken once, while the root is the open element. Inside the loop the position
    // moves to a child, where the same call would count something else.
    for (int i = 0, n = doc->GetElementCount(); i < n; ++i) {
      // Returns to the root on each round, because OpenElement of the previous round left the
      // document positioned in a child.
      doc->OpenRoot();
      doc->OpenElement(i);
      const UnicodeString name = doc->GetElementName();
      // A class element is outlined by its type name and any other by its text. A file with orders
      // gives the root at index 0, Description, CompanyName and OrgIdentNumber at 1 to 3, and
      // classes from index 4 on.
      r.push_back(name == u"KVORClipboards" ? name + u":" + doc->ReadAsString(u"ClassTypeName", u"")
                                            : name + u"=" + doc->GetElementText());
    }
    return r;
  }
  // The stream is a temporary that is closed at the end of the statement, so the text is on disk
  // before a dialog opens the file. An existing file is overwritten.
  void WriteFile(const char* AName, const std::string& AText) const { std::ofstream(dir / AName) << AText; }
  // Builds one class element as text. Nothing is escaped, so names and items must not contain XML
  // markup, and the record identifiers in AItems are separated by CR LF.
  static std::string ClassElement(const TGUID& AClass, const char* AName, const std::string& AItems) {
    return "<KVORClipboards><CLSID>" + U8(ZRLGuid::Pack(AClass)) + "</CLSID><ClassTypeName>" + AName +
           "</ClassTypeName><Items>" + AItems + "</Items></KVORClipboards>";
  }
  std::string ClipFile(const std::string& ABody, const char* AName = "Stavby Brno a.s.",
                       const char* ANumber = "25512345") const {
    // With the default name and number the header matches TKvorDlgCache and the file counts as the
    // company's own. Tests for a foreign file change one of them or both. An empty ABody gives a
    // valid file without classes.
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><KVORClipboard><Description>Přenos</Description>") +
           "<CompanyName>" + AName + "</CompanyName><OrgIdentNumber>" + ANumber + "</OrgIdentNumber>" + ABody +
           "</KVORClipboard>";
  }
  // Runs the load wizard on AFile; AOnInfo sees the information page.
  bool Load(const UnicodeString& AFile, std::function<void(TZvKVORClipboardLoadDialog*)> AOnInfo = nullptr,
            bool AAdd = false) {
    // Three outcomes are handled: Next closes the wizard by itself, the file page stays, or the
    // information page opens and is confirmed. In the first two AOnInfo is not called, so values
    // it should set keep their initial state.
    Act([&](TCustomForm* f) {
      auto* load = AsLoad(f);
      if (!load) return;
      TypeInto(load->edFileName, AFile);
      load->navWizard->NextButton()->Click();
      if (load->ModalResult() != mrNone) return;
      if (load->Frame.Pages->ActivePageIndex() != 1) {  // the file page refused the name
        load->SetModalResult(mrCancel);
        return;
      }
      // Runs before the add option is touched, so the callback sees the mode as the dialog chose
      // it. It is also the moment when the file has been shown but not yet loaded.
      if (AOnInfo) AOnInfo(load);
      if (AAdd) load->rbAdd->SetChecked(true);
      load->navWizard->NextButton()->Click();
      // Ends a wizard that stayed open after the last Next, so that a refusal at that point makes
      // Load return false instead of leaving the form without a result.
      if (load->ModalResult() == mrNone) load->SetModalResult(mrCancel);
    });
    return ZvKVORClipboardLoadWizard(nullptr, IRef<IZvContext>(Ctx));
  }
  fs::path dir;
  IRef<TKvorDlgCache> Clip;
  IRef<TKvorDlgSpace> space;
  IRef<TKvorDlgContext> Ctx;
  TKvorDlgSites sites;
};

TEST_F(KvorClipboardDialogs, OneClassSavesFromTheFilePageWithBackDisabled) {
  Put(kDlgOrders, {u"0000000001", u"0000000002"});
  Put(kDlgEmpty, {});
  // The starting values differ from the expected ones, so the test fails if the hook does not
  // reach a dialog.
  int rows = -1, startPage = -1;
  bool backEnabled = true;
  UnicodeString nextCaption;
  Act([&](TCustomForm* f) {
    if (auto* show = AsShow(f)) {
      rows = show->Grid.RowCount();
      show->btnSave->Click();
      show->btnClose->Click();
    } else if (auto* save = AsSave(f)) {
      // Page and button state are read before anything is typed or clicked, since they describe
      // how the wizard opens when there is nothing to choose between.
      startPage = save->Frame.Pages->ActivePageIndex();
      backEnabled = save->navWizard->BackButton()->Enabled();
      TypeInto(save->edDescription, u"Objednávky pro Zlín");
      TypeInto(save->edFileName, Path("orders.xml"));
      save->navWizard->NextButton()->Click();
    }
  });
  EXPECT_TRUE(ZvKvorClipboardShowDialog(IRef<IZvContext>(Ctx), nullptr, nullptr));
  EXPECT_EQ(rows, 1);  // the class with no record is not listed
  EXPECT_EQ(startPage, 1);
  EXPECT_FALSE(backEnabled);
  EXPECT_EQ(FileOutline(Path("orders.xml")),
            (std::vector<UnicodeString>{u"KVORClipboard", u"Description=Objednávky pro Zlín",
                                        u"CompanyName=Stavby Brno a.s.", u"OrgIdentNumber=25512345",
                                        u"KVORClipboards:Objednávka"}));
  // Checks the raw first line, because FileOutline goes through the XML reader and does not show
  // the declaration.
  std::ifstream in(dir / "orders.xml");
  std::string head;
  std::getline(in, head);
  EXPECT_NE(head.find("version=\"1.0\""), std::string::npos) << head;
  EXPECT_NE(head.find("UTF-8"), std::string::npos) << head;
}

TEST_F(KvorClipboardDialogs, TheChoiceSavesTheCurrentClassOrEveryClassInGridOrder) {
  struct TCase {
    bool Whole;
    std::vector<UnicodeString> Classes;
  };
  // Both rounds place the cursor on the last row, the invoices. Saving everything must still list
  // orders first, while saving the current class must give invoices alone, so the first row cannot
  // be taken by mistake.
  for (const TCase& c : {TCase{true, {u"KVORClipboards:Objednávka", u"KVORClipboards:Faktura"}},
                         TCase{false, {u"KVORClipboards:Faktura"}}}) {
    Put(kDlgOrders, {u"0000000001"});
    Put(kDlgInvoices, {u"0000000007", u"0000000008"});
    const UnicodeString file = Path(c.Whole ? "whole.xml" : "current.xml");
    EXPECT_TRUE(SaveThroughDialog(u"Výběr", file, c.Whole, [](TZvKvorClipboardShowDialog* d) { d->Grid.mdtInfo->Last(); }));
    std::vector<UnicodeString> outline = FileOutline(file);
    // Guards the iterator arithmetic below: the root and three header elements fill indexes 0 to
    // 3, and begin() + 4 is valid only if they are there.
    ASSERT_GE(outline.size(), 4u);
    EXPECT_EQ(std::vector<UnicodeString>(outline.begin() + 4, outline.end()), c.Classes) << c.Whole;
  }
}

TEST_F(KvorClipboardDialogs, TheFilePageKeepsItsPlaceUntilDescriptionAndFileAreFine) {
  Put(kDlgOrders, {u"0000000001"});
  WriteFile("old.xml", "old content");
  struct TCase {
    UnicodeString Description, File;
    // Answers queued for the message boxes of the case, in the order the boxes appear. An empty
    // list means no question is expected.
    std::vector<int> Answers;
    bool Closes;
    UnicodeString Box;
  };
  // The second case has blanks for a description and no file. It gets the box about the file,
  // which shows that the blanks passed the description check and that this check comes first.
  const TCase cases[] = {
      {u"", Path("a.xml"), {}, false, u"Neplatný popisek / Položka \"popisek\" musí být vyplněna."},
      {u"   ", u"", {}, false, u"Neplatný soubor / Cesta a název souboru pro uložení musí být vyplněny."},
      {u"x", Path("old.xml"), {mrNo}, false,
       u"Upozornění / Soubor " + Path("old.xml") + u" již existuje.\r\nPřejete si jej přepsat?"},
      {u"   ", Path("blank.xml"), {}, true, u""},  // blanks are a description
  };
  for (const TCase& c : cases) {
    ZvHeadlessDialogs().Reset();
    for (int a : c.Answers) ZvHeadlessDialogs().PushAnswer(a);
    int pageAfter = -1;
    bool closed = false;
    Act([&](TCustomForm* f) {
      auto* save = AsSave(f);
      if (!save) return;
      TypeInto(save->edDescription, c.Description);
      TypeInto(save->edFileName, c.File);
      save->navWizard->NextButton()->Click();
      // Read right after Next, while the form still exists. A refused entry and an accepted one
      // both leave the file page active, so the modal result is what separates them.
      pageAfter = save->Frame.Pages->ActivePageIndex();
      closed = save->ModalResult() == mrOk;
      if (!closed) save->SetModalResult(mrCancel);
    });
    bool current = false;
    UnicodeString description, file;
    // The wizard is opened directly, with 1 as the third argument, and starts on the file page.
    // This is why the hook can type at once and a single Next is enough to close it.
    EXPECT_EQ(ZvKVORClipboardSaveWizard(nullptr, IRef<IZvContext>(Ctx), 1, current, description, file), c.Closes);
    EXPECT_EQ(pageAfter, 1);
    EXPECT_EQ(closed, c.Closes);
    const std::vector<UnicodeString> boxes = BoxTexts();
    if (c.Box.empty()) {
      EXPECT_TRUE(boxes.empty());
      EXPECT_EQ(description, c.Description);
    } else {
      // Stops the test here if no box was shown, because the next line reads the first element.
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0], c.Box);
    }
  }
  // Answering no to the overwrite question must leave the earlier content as it was.
  std::ifstream old(dir / "old.xml");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), "old content");
}

TEST_F(KvorClipboardDialogs, AFailedSaveWritesNothingAndKeepsTheOldFile) {
  Put(kDlgOrders, {u"0000000001", u"0000000002", u"0000000003"});
  // A folder two levels below one that does not exist cannot be made.
  const UnicodeString deep = Path("missing/deeper/x.xml");
  ZvHeadlessDialogs().Reset();
  SaveThroughDialog(u"Popis", deep);
  EXPECT_EQ(BoxTexts(), (std::vector<UnicodeString>{
                            u"Ukládání KVOR schránky / Není možné uložit obsah KVOR schránky, protože nelze vytvořit "
                            u"soubor \"" + deep + u"\"."}));
  // The failed save must not leave the upper folder behind either.
  EXPECT_FALSE(fs::exists(dir / "missing"));
  // The write fails half-way: the file size limit of the process stops it.
  WriteFile("keep.xml", "the old clipboard");
  ZvHeadlessDialogs().Reset();
  ZvHeadlessDialogs().PushAnswer(mrYes);  // replace the existing file
  struct rlimit old {};
  ::getrlimit(RLIMIT_FSIZE, &old);
  // Going over the file size limit raises this signal, which by default ends the process. When it
  // is ignored, the write fails with an error instead and the dialog can report it.
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // The XML declaration and the header already need more than 64 bytes, so the write starts and
  // then breaks off. Lowering just the soft limit allows the test to raise it again afterwards.
  small.rlim_cur = 64;
  ::setrlimit(RLIMIT_FSIZE, &small);
  SaveThroughDialog(u"Popis", Path("keep.xml"));
  ::setrlimit(RLIMIT_FSIZE, &old);
  // The signal handler comes back after the limit, so that no write in between can end the
  // process. The checks also wait until here, since test output redirected to a file would run
  // into the same limit.
  std::signal(SIGXFSZ, previous);
  const std::vector<UnicodeString> boxes = BoxTexts();
  // The first box is the overwrite question answered above, the second the failure itself.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1], u"Ukládání KVOR schránky / Soubor \"" + Path("keep.xml") + u"\" se nepodařilo uložit.");
  std::ifstream kept(dir / "keep.xml");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "the old clipboard");
  size_t files = 0;
  // Counts regular files by adding true as one. Only keep.xml may remain, so a temporary file left
  // by the broken write would make the count 2.
  for (const auto& e : fs::directory_iterator(dir)) files += e.is_regular_file();
  EXPECT_EQ(files, 1u);  // no side file left behind

  // A description XML cannot carry: the reason, and no file.
  ZvHeadlessDialogs().Reset();
  // The text is set in one piece because the escape character cannot be relied on to arrive
  // through simulated typing, where it may act as a key.
  SaveThroughDialog(u"Popis \u001B", Path("control.xml"), false, nullptr, true);
  EXPECT_EQ(BoxTexts(), (std::vector<UnicodeString>{u"Ukládání KVOR schránky / Soubor \"" + Path("control.xml") +
                                                    u"\" se nepodařilo uložit.\r\nText prvku \"Description\" "
                                                    u"obsahuje znak U+001B, který nelze zapsat do XML."}));
  EXPECT_FALSE(fs::exists(dir / "control.xml"));
  // Every character it can carry goes there and back.
  ZvHeadlessDialogs().Reset();
  SaveThroughDialog(u"Popis\t\U0001F600 ř", Path("carried.xml"), false, nullptr, true);
  // Index 1 is the description. The tab is allowed in XML although it is a control character, and
  // the emoji takes two UTF-16 units, so the round trip covers both.
  EXPECT_EQ(FileOutline(Path("carried.xml"))[1], u"Description=Popis\t\U0001F600 ř");
}

TEST_F(KvorClipboardDialogs, AFileOfAnotherCompanyIsRefusedBeforeAnythingChanges) {
  Put(kDlgOrders, {u"0000000001"});
  // One field is wrong at a time, so a check that compared just the name or just the number would
  // let one of the two files through.
  for (auto [name, number] : {std::pair{"Jiná firma s.r.o.", "25512345"}, std::pair{"Stavby Brno a.s.", "99999999"}}) {
    WriteFile("other.xml", ClipFile(ClassElement(kDlgOrders, "Objednávka", "0000000005\r\n"), name, number));
    ZvHeadlessDialogs().Reset();
    EXPECT_FALSE(Load(Path("other.xml")));
    EXPECT_EQ(BoxTexts(), (std::vector<UnicodeString>{UnicodeString(u"Chyba při načítání souboru / ") +
                                                      SZvKvorLoadOtherCompany}));
    EXPECT_EQ(OIDs(kDlgOrders), (std::vector<UnicodeString>{u"0000000001"}));
  }
}

TEST_F(KvorClipboardDialogs, AFileWithAClassOfNoneOfOursIsRefusedWholeWithItsName) {
  Put(kDlgOrders, {u"0000000001"});
  struct TCase {
    const char* Name;
    TGUID Class;
    const char* TypeName;
    // The text the box should name, or null when the file gives no class name and the packed
    // identifier has to stand in for it.
    const char16_t* Shown;
  } cases[] = {
      {"unknown class, named", kDlgUnknown, "Zakázka", u"Zakázka"},
      {"unknown class, unnamed", kDlgUnknown, "", nullptr},
      {"the null class", ZRLGuid::Null, "Nic", u"Nic"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The known class first: nothing of it may be taken either.
    WriteFile("foreign.xml", ClipFile(ClassElement(kDlgOrders, "Objednávka", "0000000005\r\n") +
                                      ClassElement(c.Class, c.TypeName, "0000000007\r\n")));
    ZvHeadlessDialogs().Reset();
    EXPECT_FALSE(Load(Path("foreign.xml")));
    const UnicodeString shown = c.Shown ? UnicodeString(c.Shown) : ZRLGuid::Pack(c.Class);
    EXPECT_EQ(BoxTexts(), (std::vector<UnicodeString>{UnicodeString(u"Chyba při načítání souboru / ") +
                                                      Format(SZvKvorLoadUnknownClass, {shown})}));
    // The orders element comes first in the file and is valid, so an unchanged clipboard proves
    // that classes are checked before the first one is applied.
    EXPECT_EQ(OIDs(kDlgOrders), (std::vector<UnicodeString>{u"0000000001"}));
  }
  // A class named by no packed identifier at all, with or without its name.
  for (auto [clsid, name, shown] : {std::tuple{"not-a-class", "Cizí", u"Cizí"}, std::tuple{"", "", u""},
                                    std::tuple{"abc", "", u"abc"}}) {
    SCOPED_TRACE(clsid);
    // The element is written out by hand because ClassElement packs a real identifier and cannot
    // produce a malformed one. The box names the type name if there is one, otherwise the raw
    // CLSID text, which may be empty.
    WriteFile("foreign.xml", ClipFile(ClassElement(kDlgOrders, "Objednávka", "0000000005\r\n") +
                                      "<KVORClipboards><CLSID>" + clsid + "</CLSID><ClassTypeName>" + name +
                                      "</ClassTypeName><Items>0000000007\r\n</Items></KVORClipboards>"));
    ZvHeadlessDialogs().Reset();
    EXPECT_FALSE(Load(Path("foreign.xml")));
    EXPECT_EQ(BoxTexts(), (std::vector<UnicodeString>{UnicodeString(u"Chyba při načítání souboru / ") +
                                                      Format(SZvKvorLoadUnknownClass, {shown})}));
    EXPECT_EQ(OIDs(kDlgOrders), (std::vector<UnicodeString>{u"0000000001"}));
  }
}

TEST_F(KvorClipboardDialogs, ReplaceAndAddReachTheClipboards) {
  WriteFile("in.xml", ClipFile(ClassElement(kDlgOrders, "Objednávka", "0000000005\r\n0000000006\r\n")));
  Put(kDlgOrders, {u"0000000001"});
  UnicodeString description, company;
  int rows = -1;
  // Starts as true, the opposite of what is expected, so the check cannot pass without the
  // information page having been reached.
  bool readOnly = true;
  // No mode is selected here, so this load also shows that replacing is the default when the class
  // already has a clipboard.
  EXPECT_TRUE(Load(Path("in.xml"), [&](TZvKVORClipboardLoadDialog* d) {
    description = d->lblDescription->Caption();
    company = d->lblCompany->Caption();
    rows = d->Grid.RowCount();
    readOnly = ZvGetReadOnly(d->rbReplace);
  }));
  EXPECT_EQ(description, u"Popiska: \"Přenos\".");
  EXPECT_EQ(company, u"Určen pro firmu \"Stavby Brno a.s.\" s IČO \"25512345\".");
  EXPECT_EQ(rows, 1);
  EXPECT_FALSE(readOnly);
  EXPECT_EQ(OIDs(kDlgOrders), (std::vector<UnicodeString>{u"0000000005", u"0000000006"}));
  // Puts the single record back, since the first load replaced it. Adding then has to keep
  // 0000000001 in front and append the two loaded records after it.
  Put(kDlgOrders, {u"0000000001"});
  EXPECT_TRUE(Load(Path("in.xml"), nullptr, true));
  EXPECT_EQ(OIDs(kDlgOrders), (std::vector<UnicodeString>{u"0000000001", u"0000000005", u"0000000006"}));
}

// What is loaded is what the information page showed and checked: a file
// changed or gone while the page is open changes nothing of it.
TEST_F(KvorClipboardDialogs, TheShownFileIsLoadedEvenWhenItChangesMeanwhile) {
  const std::string shown = ClipFile(ClassElement(kDlgOrders, "Objednávka", "0000000005\r\n"));
  // This text would fail both the company check and the class check. If the wizard read the file
  // again on the last step, the load would be refused or bring in 0000000009.
  const std::string foreign = ClipFile(ClassElement(kDlgOrders, "Objednávka", "0000000009\r\n") +
                                           ClassElement(kDlgUnknown, "Zakázka", "0000000007\r\n"),
                                       "Jiná firma s.r.o.", "99999999");
  for (bool removed : {false, true}) {
    SCOPED_TRACE(removed ? "removed" : "replaced");
    WriteFile("in.xml", shown);
    Put(kDlgOrders, {u"0000000001"});
    ZvHeadlessDialogs().Reset();
    // The callback runs between the display of the information page and the final Next, which is
    // the interval in which the file changes.
    EXPECT_TRUE(Load(Path("in.xml"), [&](TZvKVORClipboardLoadDialog*) {
      if (removed) fs::remove(dir / "in.xml");
      else WriteFile("in.xml", foreign);
    }));
    EXPECT_EQ(OIDs(kDlgOrders), (std::vector<UnicodeString>{u"0000000005"}));
    EXPECT_TRUE(BoxTexts().empty());
  }
}

TEST_F(KvorClipboardDialogs, ClassesWithoutClipboardsFixTheModeAndAdd) {
  WriteFile("new.xml", ClipFile(ClassElement(kDlgInvoices, "Faktura", "0000000009\r\n")));
  bool replaceReadOnly = false, addReadOnly = false;
  int count = -1;
  EXPECT_TRUE(Load(Path("new.xml"), [&](TZvKVORClipboardLoadDialog* d) {
    replaceReadOnly = ZvGetReadOnly(d->rbReplace);
    addReadOnly = ZvGetReadOnly(d->rbAdd);
    count = d->Grid.mdtItemsCount->AsInteger();
    // Checked inside the callback because the dialog is not available after Load returns. With no
    // clipboard for invoices there is nothing to replace, so the mode is append although the test
    // selected nothing.
    EXPECT_EQ(d->UpdateMethod(), acuAppend);
  }));
  EXPECT_TRUE(replaceReadOnly);
  EXPECT_TRUE(addReadOnly);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(OIDs(kDlgInvoices), (std::vector<UnicodeString>{u"0000000009"}));
}

TEST_F(KvorClipboardDialogs, AHeaderWithoutClassesShowsAnEmptyGridAndChangesNothing) {
  Put(kDlgOrders, {u"0000000001"});
  WriteFile("empty.xml", ClipFile(""));
  int rows = -1;
  UnicodeString description;
  EXPECT_TRUE(Load(Path("empty.xml"), [&](TZvKVORClipboardLoadDialog* d) {
    rows = d->Grid.RowCount();
    description = d->lblDescription->Caption();
  }));
  // The initial -1 separates an empty grid from a page that was not reached. The load itself
  // succeeds, as a file with no classes is valid.
  EXPECT_EQ(rows, 0);
  EXPECT_EQ(description, u"Popiska: \"Přenos\".");
  EXPECT_EQ(OIDs(kDlgOrders), (std::vector<UnicodeString>{u"0000000001"}));
}

TEST_F(KvorClipboardDialogs, DamagedMissingAndOversizedFilesAreRefused) {
  Put(kDlgOrders, {u"0000000001"});
  // A file that is not XML is refused, in the dialog's words, where the
  // information page would show it; so is a picture.
  WriteFile("bad.xml", "<KVORClipboard><Description>x</Descr");
  // The length is passed explicitly because the literal contains zero bytes, at which a plain C
  // string would end.
  WriteFile("picture.xml", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
  // One the user may not read is told with the system's reason.
  WriteFile("closed.xml", ClipFile(ClassElement(kDlgOrders, "Objednávka", "0000000005\r\n")));
  // The expected positions follow from the files. In bad.xml the two opening tags take 15 and 13
  // characters and x is the 29th, so the broken closing tag starts at column 30. The picture fails
  // on its first byte, column 1.
  const struct {
    const char* File;
    UnicodeString Box;
    bool Closed;
  } cases[] = {
      {"bad.xml", u"Soubor není platný dokument XML (řádek 1, sloupec 30).", false},
      {"picture.xml", u"Soubor není platný dokument XML (řádek 1, sloupec 1).", false},
      {"closed.xml", Format(SZvKvorLoadOpenFailed, {Path("closed.xml"), u"Je otevřeno příliš mnoho souborů."}), true},
  };
  for (const auto& c : cases) {
    const char* const file = c.File;
    const UnicodeString& box = c.Box;
    ZvHeadlessDialogs().Reset();
    // Keeps its marker text unless an exception gets out of Next, so the check below proves that
    // the dialog turned the failure into a box.
    std::string raised = "(nothing)";
    int rows = -1;
    Act([&](TCustomForm* f) {
      auto* load = AsLoad(f);
      if (!load) return;
      TypeInto(load->edFileName, Path(file));
      try {
        // The object exists only inside the try block, and only for the case that needs it. Typing
        // the file name before and reading the grid after therefore run with normal descriptor
        // limits.
        std::optional<TNoFreeDescriptor> none;
        if (c.Closed) none.emplace();
        // Calls the wizard's step directly inside the try block, so that an exception leaving it
        // is caught and reported with the file name.
        load->navWizard->Next();
      } catch (const Exception& e) {
        raised = U8(e.Message());
      }
      rows = load->Grid.RowCount();
      load->SetModalResult(mrCancel);
    });
    EXPECT_FALSE(ZvKVORClipboardLoadWizard(nullptr, IRef<IZvContext>(Ctx)));
    EXPECT_EQ(raised, "(nothing)") << file;
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(BoxTexts(), (std::vector<UnicodeString>{UnicodeString(u"Chyba při načítání souboru / ") + box})) << file;
  }
  EXPECT_EQ(OIDs(kDlgOrders), (std::vector<UnicodeString>{u"0000000001"}));
  // A missing file keeps the first page.
  ZvHeadlessDialogs().Reset();
  EXPECT_FALSE(Load(Path("nothing.xml")));
  EXPECT_EQ(BoxTexts(), (std::vector<UnicodeString>{UnicodeString(u"Neplatný soubor / ") + SZvKvorLoadNoFile}));
  // So does a pipe, refused before it is opened: its read would wait for a
  // writer for ever.
  ASSERT_EQ(::mkfifo((dir / "pipe.xml").c_str(), 0600), 0);
  ZvHeadlessDialogs().Reset();
  EXPECT_FALSE(Load(Path("pipe.xml")));
  EXPECT_EQ(BoxTexts(), (std::vector<UnicodeString>{u"Neplatný soubor / Soubor \"" + Path("pipe.xml") +
                                                    u"\" není běžný soubor."}));
  // Anything above 32 MB is no clipboard file: refused before it is read.
  {
    // The inner block closes the stream before the file is resized, so its buffered text is
    // already written. The header is valid, which leaves size as the reason for the refusal.
    std::ofstream big(dir / "big.xml");
    big << ClipFile("");
  }
  // Extends the file with zero bytes to 34,603,008, which is above the limit of 33,554,432,
  // without the test having to write that much data.
  fs::resize_file(dir / "big.xml", 33u * 1024 * 1024);
  ZvHeadlessDialogs().Reset();
  EXPECT_FALSE(Load(Path("big.xml")));
  EXPECT_EQ(BoxTexts(), (std::vector<UnicodeString>{u"Chyba při načítání souboru / Soubor je příliš velký."}));
  EXPECT_EQ(OIDs(kDlgOrders), (std::vector<UnicodeString>{u"0000000001"}));
}

TEST_F(KvorClipboardDialogs, EachComputerKeepsItsOwnFolders) {
  Put(kDlgOrders, {u"0000000001"});
  fs::create_directories(dir / "here");
  const UnicodeString machine = ZRLSystem::GetMachineName();
  // The two wizards build their parameter names in opposite order: the save wizard puts the
  // computer name before InitialDirectory, the load wizard after it. Stored folders are found only
  // if that order is kept.
  const UnicodeString saveKey = u"CustModalDlg\\ZvKVORClipboardSaveWizard\\";
  const UnicodeString loadKey = u"CustModalDlg\\ZvKVORClipboardLoadWizard\\";
  // Another computer's folders, stored before.
  Clip->At(saveKey).NewFromDataType(dtString, u"PC2\\InitialDirectory")->SetAsString(u"/elsewhere/");
  Clip->At(loadKey).NewFromDataType(dtString, u"InitialDirectory\\PC2")->SetAsString(u"/elsewhere/");
  // No folder of this computer yet: the wizard starts in the personal one.
  UnicodeString initial;
  // Reads the proposed path and cancels, so that the look itself does not save a file. It is used
  // before and after a real save.
  auto readInitial = [&](TCustomForm* f) {
    if (auto* s = AsSave(f)) {
      initial = s->edFileName->FileName();
      s->SetModalResult(mrCancel);
    }
  };
  Act(readInitial);
  bool current = false;
  UnicodeString d, n;
  ZvKVORClipboardSaveWizard(nullptr, IRef<IZvContext>(Ctx), 1, current, d, n);
  const UnicodeString home = ZRLSystem::GetEnvironmentVariable(u"HOME");
  // The personal folder is expected with one trailing slash: /home/user becomes /home/user/, while
  // a value that already ends in a slash, or an empty one, stays as it is.
  EXPECT_EQ(initial, home.empty() || home.back() == u'/' ? home : home + u"/");
  SaveThroughDialog(u"a", Path("here/a.xml"));
  TZvParameters& save = Clip->At(saveKey);
  ASSERT_NE(save.ParamByName(machine + u"\\InitialDirectory"), nullptr);
  EXPECT_EQ(save.ParamByName(machine + u"\\InitialDirectory")->GetAsString(), Path("here/"));
  // The other computer's entry must survive the save, so the wizard has to write its own parameter
  // and leave the rest of the group alone.
  ASSERT_NE(save.ParamByName(u"PC2\\InitialDirectory"), nullptr);
  EXPECT_EQ(save.ParamByName(u"PC2\\InitialDirectory")->GetAsString(), u"/elsewhere/");
  // The next save starts in this computer's folder.
  Act(readInitial);
  ZvKVORClipboardSaveWizard(nullptr, IRef<IZvContext>(Ctx), 1, current, d, n);
  EXPECT_EQ(initial, Path("here/"));
  // Placed in the subfolder so that the folder remembered by the load wizard can be told from the
  // test's main folder.
  WriteFile("here/in.xml", ClipFile(""));
  EXPECT_TRUE(Load(Path("here/in.xml")));
  TZvParameters& load = Clip->At(loadKey);
  ASSERT_NE(load.ParamByName(u"InitialDirectory\\" + machine), nullptr);
  EXPECT_EQ(load.ParamByName(u"InitialDirectory\\" + machine)->GetAsString(), Path("here/"));
  ASSERT_NE(load.ParamByName(u"InitialDirectory\\PC2"), nullptr);
}

TEST_F(KvorClipboardDialogs, ShowingAClassOpensItsAgendaWithTheMarkedRecords) {
  // The records are deliberately not in ascending order, so the comparison below also proves that
  // the callback receives them in clipboard order.
  Put(kDlgOrders, {u"0000000003", u"0000000001"});
  TKvorShown shown;
  Act([&](TCustomForm* f) {
    if (auto* show = AsShow(f)) {
      // The key has to reach the grid, so the grid takes the focus first. Enter on it shows the
      // class and closes the dialog, which is why no close click follows.
      show->grdList->SetFocus();
      ZvSimulateKey(VK_RETURN);
      ZvPump();
    }
  });
  EXPECT_TRUE(ZvKvorClipboardShowDialog(IRef<IZvContext>(Ctx), nullptr,
                                        [&](TObject*, const IRef<IZvContext>& C, const TGUID& S, TStrings* L,
                                            const UnicodeString& A) {
                                          ++shown.Calls;
                                          shown.HadContext = C != nullptr;
                                          shown.Site = S;
                                          for (int i = 0; i < L->Count(); ++i) shown.IDs.push_back(L->Strings(i));
                                          shown.Comment = A;
                                        }));
  EXPECT_EQ(shown.Calls, 1);
  EXPECT_TRUE(shown.HadContext);
  EXPECT_EQ(shown.Site, kDlgOrdersSite);
  EXPECT_EQ(shown.IDs, (std::vector<UnicodeString>{u"0000000003", u"0000000001"}));
  EXPECT_EQ(shown.Comment, u"Omezení dle položek KVOR schránky");
}

TEST_F(KvorClipboardDialogs, AccountingRecordsOpenTheAgendaOfTheirKind) {
  struct TCase {
    std::vector<const char16_t*> OIDs;
    int Choice;  // the list dialog's item chosen: -1 none shown, -2 cancelled
    TGUID Site;
    std::vector<UnicodeString> Shown;
    std::vector<UnicodeString> Items;
  };
  const TGUID none{};
  // A choice is offered only if both kinds are present. Choice 1 on two journal entries and one
  // request opens the requests agenda with R000000001 alone, and a single kind goes straight to
  // its agenda.
  const TCase cases[] = {
      {{u"J000000001", u"J000000002", u"R000000001"}, 1, ZvAccountingRequestsSite, {u"R000000001"},
       {u"Účetní deník (2 záznamů)", u"Účetní žádosti (1 záznamů)"}},
      {{u"J000000001", u"J000000002", u"R000000001"}, 0, ZvAccountingJournalSite, {u"J000000001", u"J000000002"}, {}},
      {{u"J000000001", u"R000000001"}, -2, none, {}, {}},
      {{u"J000000001"}, -1, ZvAccountingJournalSite, {u"J000000001"}, {}},
      {{u"R000000002"}, -1, ZvAccountingRequestsSite, {u"R000000002"}, {}},
  };
  for (const TCase& c : cases) {
    TZvKVORClipboard* clip = Clip->Wrapper->GetOrCreateClipboard(IRef<IZvObjectSpace>(space), ZRLGuid::Pack(ZvAccountingBusinessClass));
    TStringList ids;
    for (const char16_t* s : c.OIDs) ids.Add(s);
    clip->ReplaceOIDs(&ids);
    TKvorShown shown;
    int listShown = 0;
    bool stayed = false;
    std::vector<UnicodeString> items;
    Act([&](TCustomForm* f) {
      if (auto* show = AsShow(f)) {
        show->btnShow->Click();
        // Tells a show that closed the dialog from one that was given up. In the second case the
        // dialog is still running and the hook must close it itself.
        stayed = show->ModalResult() == mrNone;
        if (stayed) show->btnClose->Click();
      } else if (auto* list = dynamic_cast<TZvListBoxDialog*>(f)) {
        ++listShown;
        for (int i = 0; i < list->lbSetup->Items()->Count(); ++i) items.push_back(list->lbSetup->Items()->Strings(i));
        EXPECT_EQ(list->Caption(), u"Zobrazit záznamy z agendy");
        EXPECT_EQ(list->Height(), 200);  // asked for 150: the minimum height wins
        EXPECT_EQ(list->lbSetup->ItemIndex(), 0);  // the first item is chosen on show
        if (c.Choice == -2) {
          list->btnCancel->Click();
        } else {
          // Finds the item by the number stored with it, 0 for the journal and 1 for requests, and
          // not by position, because the list sorts its captions.
          for (int i = 0; i < list->lbSetup->Items()->Count(); ++i)
            if (reinterpret_cast<intptr_t>(list->lbSetup->Items()->Objects(i)) == c.Choice) list->lbSetup->SetItemIndex(i);
          list->btnOK->Click();
        }
      }
    });
    ZvKvorClipboardShowDialog(IRef<IZvContext>(Ctx), nullptr,
                              [&](TObject*, const IRef<IZvContext>&, const TGUID& S, TStrings* L, const UnicodeString&) {
                                ++shown.Calls;
                                shown.Site = S;
                                for (int i = 0; i < L->Count(); ++i) shown.IDs.push_back(L->Strings(i));
                              });
    EXPECT_EQ(listShown, c.Choice == -1 ? 0 : 1) << c.Choice;
    // Only the first case lists the expected captions; for the others an empty list means that
    // they are not compared.
    if (!c.Items.empty()) {
      EXPECT_EQ(items, c.Items);
    }
    if (c.Choice == -2) {
      EXPECT_EQ(shown.Calls, 0);
      EXPECT_TRUE(stayed);  // a cancelled choice keeps the dialog open, silently
      EXPECT_TRUE(BoxTexts().empty());
    } else {
      EXPECT_EQ(shown.Calls, 1);
      EXPECT_EQ(shown.Site, c.Site);
      EXPECT_EQ(shown.IDs, c.Shown);
    }
    // Clears the boxes at the end of the round, since the cancelled case expects none at all.
    ZvHeadlessDialogs().Reset();
  }
}

TEST_F(KvorClipboardDialogs, WhatCannotBeShownIsSaid) {
  struct TCase {
    TGUID Class;
    std::vector<const char16_t*> OIDs;
    const char16_t* Box;
  };
  const TCase cases[] = {
      {kDlgInvoices, {u"0000000001"}, u"Upozornění / Tato agenda nelze zobrazit."},  // no agenda registered
      {kDlgBanned, {u"0000000001"}, u"Upozornění / Tato agenda nelze zobrazit."},
      {ZvAccountingBusinessClass, {u"X000000001"}, u"Upozornění / Neexistují žádné záznamy k zobrazení."},
  };
  for (const TCase& c : cases) {
    // A fresh wrapper leaves the class under test as the only row, so the double click cannot land
    // on a class from the previous case.
    Clip->Wrapper = MakeObj<TZvKVORClipboardWrapper>();
    TZvKVORClipboard* clip = Clip->Wrapper->GetOrCreateClipboard(IRef<IZvObjectSpace>(space), ZRLGuid::Pack(c.Class));
    TStringList ids;
    for (const char16_t* s : c.OIDs) ids.Add(s);
    clip->ReplaceOIDs(&ids);
    ZvHeadlessDialogs().Reset();
    int calls = 0;
    Act([&](TCustomForm* f) {
      if (auto* show = AsShow(f)) {
        // Calls the handler itself, which covers the double click as a further way to show a class
        // beside the button and the Enter key.
        show->grdListDblClick(show->grdList);
        // A refused show leaves the dialog open. Cancelling it also accounts for the false result
        // expected below.
        if (show->ModalResult() == mrNone) show->SetModalResult(mrCancel);
      }
    });
    EXPECT_FALSE(ZvKvorClipboardShowDialog(IRef<IZvContext>(Ctx), nullptr,
                                           [&](TObject*, const IRef<IZvContext>&, const TGUID&, TStrings*,
                                               const UnicodeString&) { ++calls; }));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(BoxTexts(), (std::vector<UnicodeString>{c.Box}));
  }
}

TEST_F(KvorClipboardDialogs, F8ClearsTheCurrentClassAfterTheQuestion) {
  Put(kDlgOrders, {u"0000000001"});
  Put(kDlgInvoices, {u"0000000002"});
  // The order matters: answering no must leave both classes for the second round, and answering
  // yes then removes the orders.
  for (int answer : {mrNo, mrYes}) {
    ZvHeadlessDialogs().Reset();
    ZvHeadlessDialogs().PushAnswer(answer);
    int rows = -1;
    bool showReadOnly = false, loadReadOnly = true;
    Act([&](TCustomForm* f) {
      if (auto* show = AsShow(f)) {
        // Moves to the orders explicitly, because F8 acts on the current row and the final checks
        // expect the invoices to survive.
        show->Grid.mdtInfo->First();
        show->grdList->SetFocus();
        ZvSimulateKey(0x77);  // F8
        ZvPump();
        rows = show->Grid.RowCount();
        showReadOnly = ZvGetReadOnly(show->btnShow);
        loadReadOnly = ZvGetReadOnly(show->btnLoad);
        show->SetModalResult(mrCancel);
      }
    });
    ZvKvorClipboardShowDialog(IRef<IZvContext>(Ctx), nullptr, nullptr);
    ASSERT_EQ(ZvHeadlessDialogs().Boxes().size(), 1u);
    const auto box = ZvHeadlessDialogs().Boxes()[0].Info;
    EXPECT_EQ(box.Caption + u" / " + box.Text, u"Otázka / Opravdu chcete vymazat aktuální položku?");
    // One class is left even after the yes, so showing stays available in both rounds. The state
    // with nothing left is covered by AnEmptyClipboardLeavesOnlyLoading.
    EXPECT_EQ(rows, answer == mrYes ? 1 : 2);
    EXPECT_FALSE(showReadOnly);
    EXPECT_FALSE(loadReadOnly);
  }
  EXPECT_TRUE(OIDs(kDlgOrders).empty());
  EXPECT_EQ(OIDs(kDlgInvoices), (std::vector<UnicodeString>{u"0000000002"}));
}

TEST_F(KvorClipboardDialogs, AnEmptyClipboardLeavesOnlyLoading) {
  // Each flag starts as the opposite of its expected value, so a dialog that did not open fails
  // all four checks.
  bool show = false, clear = false, save = false, load = true;
  Act([&](TCustomForm* f) {
    if (auto* d = AsShow(f)) {
      show = ZvGetReadOnly(d->btnShow);
      clear = ZvGetReadOnly(d->btnClear);
      save = ZvGetReadOnly(d->btnSave);
      load = ZvGetReadOnly(d->btnLoad);
      d->SetModalResult(mrCancel);
    }
  });
  ZvKvorClipboardShowDialog(IRef<IZvContext>(Ctx), nullptr, nullptr);
  EXPECT_TRUE(show);
  EXPECT_TRUE(clear);
  EXPECT_TRUE(save);
  EXPECT_FALSE(load);
}

TEST(KvorListBoxDialog, OkNeedsAChosenItem) {
  std::unique_ptr<TZvListBoxDialog> d(TZvCustomModalDialog::Create<TZvListBoxDialog>(nullptr));
  EXPECT_EQ(d->Caption(), u"ListBoxDialog");
  EXPECT_EQ(d->Constraints().MinWidth, 200);
  EXPECT_EQ(d->Constraints().MinHeight, 200);
  // The object slot carries a plain number cast to a pointer, which must not be dereferenced.
  // SelectedObject hands the same number back.
  d->lbSetup->Items()->AddObject(u"Žádosti", reinterpret_cast<TObject*>(intptr_t{1}));
  d->lbSetup->Items()->AddObject(u"Deník", reinterpret_cast<TObject*>(intptr_t{0}));
  EXPECT_EQ(d->lbSetup->Items()->Strings(0), u"Deník");  // sorted
  // No item is selected yet, and validation has to refuse that, as there would be no number to
  // return.
  EXPECT_FALSE(d->DoValidate());
  d->lbSetup->SetItemIndex(1);
  EXPECT_TRUE(d->DoValidate());
  // After sorting, index 1 is the item that was added first, and its stored number 1 has moved
  // along with it.
  EXPECT_EQ(d->SelectedObject(), 1);
}

}  // namespace

namespace {

TEST_F(KvorClipboardDialogs, Pictures) {
  Put(kDlgOrders, {u"0000000001", u"0000000002"});
  Put(kDlgInvoices, {u"0000000007"});
  // One J record and two R records, so that showing this class opens the list dialog, which the
  // last picture needs.
  Put(ZvAccountingBusinessClass, {u"J000000001", u"R000000001", u"R000000002"});
  WriteFile("in.xml", ClipFile(ClassElement(kDlgOrders, "Objednávka", "0000000005\r\n0000000006\r\n") +
                               ClassElement(kDlgInvoices, "Faktura", "0000000009\r\n")));
  Act([&](TCustomForm* f) {
    if (auto* show = AsShow(f)) {
      ZvExpectPicture(show, "kvor-show-dialog");
      // The clicks run one after the other, and each opens a nested dialog handled by a branch
      // below. The three branches end by cancelling, so the information dialog is still open for
      // the next click.
      show->btnSave->Click();
      show->btnLoad->Click();
      show->Grid.mdtInfo->Last();
      show->btnShow->Click();
      show->SetModalResult(mrCancel);
    } else if (auto* save = AsSave(f)) {
      ZvExpectPicture(save, "kvor-save-page0");
      // Three classes hold records, so this wizard begins on the choice page and needs one Next to
      // reach the file page.
      save->navWizard->NextButton()->Click();
      TypeInto(save->edDescription, u"Přenos do pobočky");
      // A fixed path keeps the picture the same on any machine. The wizard is cancelled
      // afterwards, so nothing is written there.
      TypeInto(save->edFileName, u"/data/kvor/prenos.xml");
      ZvExpectPicture(save, "kvor-save-page1");
      save->SetModalResult(mrCancel);
    } else if (auto* load = AsLoad(f)) {
      TypeInto(load->edFileName, Path("in.xml"));
      const UnicodeString shown = load->edFileName->Text();
      load->edFileName->SetText(u"/data/kvor/prenos.xml");  // the picture names no temporary folder
      ZvExpectPicture(load, "kvor-load-page0");
      // The real path has to return before Next, because the file page refuses a name that does
      // not exist and the second picture would show the wrong page.
      load->edFileName->SetText(shown);
      load->navWizard->NextButton()->Click();
      ZvExpectPicture(load, "kvor-load-page1");
      load->SetModalResult(mrCancel);
    } else if (auto* list = dynamic_cast<TZvListBoxDialog*>(f)) {
      ZvExpectPicture(list, "kvor-list-dialog");
      list->btnCancel->Click();
    }
  });
  ZvKvorClipboardShowDialog(IRef<IZvContext>(Ctx), nullptr, nullptr);
}

}  // namespace
