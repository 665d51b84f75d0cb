// The condition list, its header, navigator, simple view and the order-by
// panel painted with the pinned fonts against their reviewed pictures,
// under the system and the framework style.
#include "../objrepos_condframes/CondFramesFixture.h"
#include "PictureCompare.h"
#include "PictureFonts.h"
#include "FileSupport.h"
#include "uObjects.h"
#include <filesystem>
#include <fstream>
#include "iLocalization.h"
#include "iZCLMessages.h"
#include "uCndListHeader.h"
#include "uFunc.h"
#include "uImageListACe.h"
#include "uOrderByPanel.h"

namespace {

// Gives fixed answers so that the pictures come out the same on each run; the two flags choose
// which mode the panel shows.
class TPictureStatement : public TCndStatement {
 public:
  bool SupportsObjectKeySorting() override { return Supports; }
  void FillListsWithObjectKeys(TStringList* ANames, TStringList* ACaptions) override {
    ANames->Add(u"NUMBER");
    ACaptions->Add(u"Číslo dokladu");
    ANames->Add(u"DATE");
    ACaptions->Add(u"Datum");
  }
  bool GetSortedByObjectKey() override { return Sorted; }
  // DATE is the second name added above, so the combo shows Datum and the picture does not rest on
  // the fallback to the first key.
  UnicodeString GetSortObjectKeyName() override { return u"DATE"; }
  UnicodeString GetOrderByDisplayText() override { return u"Datum dokladu, Číslo"; }
  bool Supports = false, Sorted = false;
};

struct CondListPictures : CondListTest {
  // Being a member, this is in place before SetUp runs and lasts until after TearDown, so all the
  // painting in a test falls within its life.
  TZvPictureFonts fonts;
  IRef<TPictureStatement> sorts = MakeObj<TPictureStatement>();
  TPanel* host = nullptr;
  TZvConditionListHeader* header = nullptr;

  void SetUp() override {
    statement = sorts;
    CondListTest::SetUp();
  }
  // The shipped image lists, so the navigator's buttons show their glyphs.
  IRef<IZvApplicationContextExtension> ImageListExtension() override { return ImagesImpl; }
  // Made together with the fixture, so it is ready when SetUp runs.
  IRef<TZvImageListACe> ImagesImpl = MakeObj<TZvImageListACe>();
  // The same names serve SwitchMode and end the picture names, so a new mode needs pictures of its
  // own.
  static std::vector<const char*> Modes() { return {"system", "custom"}; }
  // A host holding the header above the list, as a site's restriction page does.
  void Host() {
    host = new TPanel(form.get());
    host->SetParent(form.get());
    host->SetBevelOuter(bvNone);
    host->SetBounds(0, 0, 400, 90 + 290);
    header = new TZvConditionListHeader(form.get());
    header->SetParent(host);
    header->SetAlign(alTop);
    // The list moves from the form into the host and fills what the header leaves of its 380
    // pixels.
    list->SetParent(host);
    list->SetAlign(alClient);
    list->SetConnectedConditionListHeader(header);
    header->SetSwitchState(fvAll);
  }
  void Conditions() {
    TRecCndLink* hidden = Link(u"H", {u"Hidden=1"});
    // Caption takes no link and applies to the one made just before, so it has to follow its own
    // Link call directly.
    Caption(u"Středisko (skrytá)");
    Use(hidden);
    TRecCndLink* parent = Link(u"P");
    Caption(u"Firma");
    Use(parent);
    TRecCndLink* child = Link(u"C", {}, ctString, parent);
    Caption(u"Město firmy");
    TRecCndLink* number = Link(u"N", {u"SingleSetupOnly=1", u"ForceSupportNegation=1"}, ctInteger);
    Caption(u"Číslo dokladu");
    number->SetUsedKind(ckSingle);
    number->SetValue(u"1250");
    TRecCndLink* plain = Link(u"X");
    Caption(u"Popis");
    Fill({hidden, parent, child, number, plain});
  }
};

TEST_F(CondListPictures, TheListWithItsHeaderAndNavigator) {
  for (const char* mode : Modes()) {
    SCOPED_TRACE(mode);
    SwitchMode(mode);
    Host();
    Conditions();
    ASSERT_EQ(Rows(), "Středisko (skrytá),Firma,Město firmy,Číslo dokladu,Popis");
    list->ShowNavigator(true);
    list->SetItemIndex(RowIndex(u"Číslo dokladu"));
    // The picture is meant to show the row with its frame open; without a frame it would be
    // compared for nothing.
    ASSERT_NE(Row(u"Číslo dokladu")->Frame(), nullptr);
    list->SetFocus();
    header->Perform(WM_ZV_STYLECHANGED, 0, 0);
    // Pending focus and paint messages are worked off first, so the picture shows the settled
    // state.
    ZvPump();
    ZvExpectPicture(host, std::string("list-") + mode);
    // Unfocused, the selected unchecked row loses the active colour.
    list->SetItemIndex(RowIndex(u"Popis"));
    list->SetFocus();
    ZvPump();
    ZvExpectPicture(host, std::string("list-focused-plain-") + mode);
    header->SearchBox()->SetFocus();
    ZvPump();
    ZvExpectPicture(host, std::string("list-unfocused-") + mode);
    // A parent destroys the controls it holds. The list is needed for the next mode, so it goes
    // back to the form before the host is deleted, while the header goes with the host.
    list->SetParent(form.get());
    delete host;
    host = nullptr;
    list->Clear();
  }
}

TEST_F(CondListPictures, TheSimpleView) {
  TTempFolder dir("olvar-cndlist-pictures");
  std::ofstream(dir.Path() + "ZELVO.CFG") << "[Client]\nInstructionVideoHostCZ=video.example.cz\n[Server]\nPort=8090\n";
  LoadConfiguration(U16(dir.Path()));
  for (const char* mode : Modes()) {
    SCOPED_TRACE(mode);
    SwitchMode(mode);
    auto* panel = new TZvOrderByPanel(form.get());
    panel->SetParent(form.get());
    panel->SetDynamicSQL(IRef<IZvDynamicSQL>(statement));
    list->SetOrderByPanel(panel);
    list->SetBounds(0, 0, 400, 330);
    Conditions();
    list->PassRestrictionTextNote(u"Faktury za květen\r\nPřijaté faktury střediska Brno, bez dobropisů a záloh, "
                                  u"seřazené podle data dokladu.");
    list->PassColumnDefinitionName(u"Účetní pohled");
    list->SetButtonCaption(u"Upravit omezení");
    // An empty handler is enough: without one the list shows no button.
    list->OnButtonClick = [](TObject*) {};
    list->SetSimpleViewRegime(true);
    ZvPump();
    ZvExpectPicture(list, std::string("simple-") + mode);
    list->SetSimpleViewRegime(false);
    // The panel is detached before it is deleted, and a new one is made for the next mode.
    list->SetOrderByPanel(nullptr);
    delete panel;
    list->Clear();
  }
  // The file is removed first, so that loading again does not bring back the video host for later
  // tests.
  std::filesystem::remove(dir.Path() + "ZELVO.CFG");
  LoadConfiguration(U16(dir.Path()));
}

TEST_F(CondListPictures, TheOrderByPanelInBothModes) {
  for (const char* mode : Modes()) {
    SCOPED_TRACE(mode);
    SwitchMode(mode);
    // Two modes by two kinds of panel give four pictures, from orderby-text-system to
    // orderby-key-custom.
    for (bool byKey : {false, true}) {
      // The flags are set before the panel is initialized, which is when it decides between the
      // link and the combo.
      sorts->Supports = byKey;
      sorts->Sorted = byKey;
      auto* panel = new TZvOrderByPanel(form.get());
      panel->SetParent(form.get());
      panel->SetBounds(0, 0, 420, 55);
      panel->SetDynamicSQL(IRef<IZvDynamicSQL>(statement));
      panel->InitializePanel();
      panel->CorrectInfoText();
      panel->Perform(WM_ZV_STYLECHANGED, 0, 0);
      ZvPump();
      ZvExpectPicture(panel, std::string("orderby-") + (byKey ? "key-" : "text-") + mode);
      delete panel;
    }
  }
}

}  // namespace
