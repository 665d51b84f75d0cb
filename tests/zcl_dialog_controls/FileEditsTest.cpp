// The file-name and directory edits: where the dialog starts, the events
// that move or stop it, bound edits, refused drop-downs, the stored
// properties, the directory edit's browser and character test, the button
// images and colours in the style modes, counted hook registrations and
// the pictures.
#include "DialogControlsFixture.h"
#include "iZRLFileUtils.h"
#include "uZvDirectoryEdit.h"

namespace {

// Each test runs with the directory edit's unit started on top of the fixture's own setup. Starts
// and ends are counted, so a test that calls either one itself must leave the count as it found it
// for TearDown.
class FileEdits : public DialogControlsTest {
 protected:
  void SetUp() override {
    DialogControlsTest::SetUp();
    uZvDirectoryEditInitialization();
  }
  void TearDown() override {
    DialogControlsTest::TearDown();
    uZvDirectoryEditFinalization();
  }
  // The form is both owner and parent of the new edit, so tests keep plain pointers and delete
  // nothing. Tests that place two or more controls pass a different ATop for each to keep them
  // apart.
  template <class T>
  T* Place(int ATop = 10) {
    auto* e = new T(form.get());
    e->SetBounds(10, ATop, 160, 21);
    e->SetParent(form.get());
    return e;
  }
  // Goes through the edit's own button, so the read-only check, the events and the dialog run in
  // the order a user's click gives them.
  static void Click(TZCLCustButtonedEdit* AEdit) { AEdit->Button()->Click(); }
};

// The start path is chosen by rank: a non-empty text first, then InitialDir, then the documents
// folder. The chosen path is then split into the folder and the name that the dialog receives.
TEST_F(FileEdits, TheDialogStartsFromTextInitialDirOrTheDocumentsFolder) {
  // The documents folder depends on the machine, so the expected folder and name are worked out at
  // run time instead of being written into the table.
  UnicodeString docs = ZRLFile::GetSpecialFolderLocation(CSIDL_PERSONAL);
  UnicodeString docsFolder, docsName;
  ZCLSplitPath(docs, docsFolder, docsName);
  // The split happens at the last slash, so the trailing slash matters: "/data/" is all folder
  // with an empty name, while "/data" gives folder "/" and name "data". In the last row the text
  // wins although InitialDir is set too.
  struct Case {
    UnicodeString Text, InitialDir, Folder, Name;
  } cases[] = {
      {u"", u"/data/", u"/data/", u""},
      {u"", u"/data", u"/", u"data"},
      {u"", u"", docsFolder, docsName},
      {u"/srv/in/a.xml", u"/data/", u"/srv/in/", u"a.xml"},
  };
  auto* e = Place<TZCLFilenameEdit>();
  // One edit serves all rows, so each row sets both the text and InitialDir and nothing carries
  // over from the row before.
  for (const Case& c : cases) {
    SCOPED_TRACE(U8(c.InitialDir));
    e->SetText(c.Text);
    e->SetInitialDir(c.InitialDir);
    Click(e);
    auto call = LastCall();
    EXPECT_EQ(call.ClassName, u"TOpenDialog");
    EXPECT_EQ(call.Folder, c.Folder);
    EXPECT_EQ(call.FileName, c.Name);
    EXPECT_EQ(call.Title, u"Vyberte soubor:");
    EXPECT_EQ(call.Filter, u"All files (*.*)|*.*");
    EXPECT_EQ(call.Owner, form->Handle());
    EXPECT_EQ(e->Text(), c.Text);  // cancelled: no answer
  }
  // The kinds pick their dialogs; the stored options reach the dialog.
  e->SetText(u"");
  e->SetInitialDir(Folder);
  // Replaces the whole set, so the default ofHideReadOnly must be gone from the bits compared
  // below.
  e->SetDialogOptions({ofOverwritePrompt});
  for (auto [kind, name] : {std::pair{TZCLFilenameEdit::dkSave, u"TSaveDialog"},
                            std::pair{TZCLFilenameEdit::dkOpenPicture, u"TOpenPictureDialog"},
                            std::pair{TZCLFilenameEdit::dkSavePicture, u"TSavePictureDialog"}}) {
    e->SetDialogKind(kind);
    Click(e);
    EXPECT_EQ(LastCall().ClassName, name);
    EXPECT_EQ(LastCall().Options, ZvOpenOptionBits({ofOverwritePrompt}));
  }
  e->SetDialogKind(TZCLFilenameEdit::dkOpen);
  // Queues one answer for the next dialog. The name has no folder, and the edit is expected to end
  // up with the initial directory in front of it.
  ZvFileDialogScript::PushName(u"a.txt");
  Click(e);
  EXPECT_EQ(e->FileName(), Folder + u"a.txt");
  EXPECT_TRUE(e->Modified());
}

// Both events get the name and the action flag by reference. OnBeforeDialog can change where the
// dialog starts or prevent it, and OnAfterDialog can change or drop the answer before it becomes
// the text.
TEST_F(FileEdits, TheEventsMoveOrStopTheDialog) {
  auto* e = Place<TZCLFilenameEdit>();
  e->SetInitialDir(Folder);
  // The handler's name replaces the start taken from InitialDir and is split in the same way, into
  // "/srv/out/" and "b.txt".
  e->OnBeforeDialog = [](TObject*, UnicodeString& AName, bool&) { AName = u"/srv/out/b.txt"; };
  Click(e);
  EXPECT_EQ(LastCall().Folder, u"/srv/out/");
  EXPECT_EQ(LastCall().FileName, u"b.txt");
  // The count is needed because LastCall would still return the previous dialog if the next click
  // opened none.
  size_t calls = ZvFileDialogScript::Calls().size();
  e->OnBeforeDialog = [](TObject*, UnicodeString&, bool& AAction) { AAction = false; };
  Click(e);
  EXPECT_EQ(ZvFileDialogScript::Calls().size(), calls);
  // After a confirmed dialog, a cleared flag keeps the text; a changed name is taken.
  e->OnBeforeDialog = nullptr;
  // A known text, so that an answer wrongly taken over would show.
  e->SetText(u"keep");
  e->OnAfterDialog = [](TObject*, UnicodeString&, bool& AAction) { AAction = false; };
  // An answer must be queued here. Without it the dialog would count as cancelled, and the text
  // would stay for that reason instead of the cleared flag.
  ZvFileDialogScript::PushName(Folder + u"a.txt");
  Click(e);
  EXPECT_EQ(e->Text(), u"keep");
  e->OnAfterDialog = [](TObject*, UnicodeString& AName, bool&) { AName += u".bak"; };
  ZvFileDialogScript::PushName(Folder + u"a.txt");
  Click(e);
  EXPECT_EQ(e->Text(), Folder + u"a.txt.bak");
}

TEST_F(FileEdits, ABoundEditEditsTheRecordAndPostsTheChoice) {
  auto* e = Place<TZCLFilenameEdit>();
  e->SetDataSource(source);
  e->SetDataField(u"Path");
  EXPECT_EQ(e->Text(), u"/old");
  // The record gets a real folder first, because the dialog starts from the edit's text and the
  // bare "b.rtf" queued below is completed from there.
  table->Edit();
  table->FieldByName(u"Path")->SetAsString(Folder);
  table->Post();
  // Later expectations build on this text, so the test stops here if the edit did not follow the
  // record.
  ASSERT_EQ(e->Text(), Folder);
  ZvFileDialogScript::PushName(u"b.rtf");
  Click(e);
  // The record was posted above, so it is the choice itself that put the data set into edit mode.
  EXPECT_EQ(table->State(), dsEdit);
  EXPECT_TRUE(e->Modified());
  // Posting brings the edit's pending text into the field; the test never writes the new name to
  // the field itself.
  table->Post();
  EXPECT_EQ(table->FieldByName(u"Path")->AsString(), Folder + u"b.rtf");
}

// A field that takes no value keeps the name the dialog gave out of the
// edit: the field's value stays shown and stored, the record unedited,
// also while the record is in edit mode, and the edit can be left.
TEST_F(FileEdits, ABoundEditOverAReadOnlyFieldKeepsTheFieldsName) {
  auto* e = Place<TZCLFilenameEdit>();
  auto* next = Place<TEdit>(40);
  e->SetDataSource(source);
  e->SetDataField(u"Path");
  table->FieldByName(u"Path")->SetReadOnly(true);
  // Browse mode has to come first: the second pass calls Edit and the record stays in edit mode
  // until the Post after the loop.
  for (bool editing : {false, true}) {
    SCOPED_TRACE(editing);
    if (editing) table->Edit();
    e->SetFocus();
    ZvPump();
    // A confirmed answer is queued in both passes, so an unchanged text means the name was refused
    // and not that the dialog was cancelled.
    ZvFileDialogScript::PushName(Folder + u"b.rtf");
    Click(e);
    EXPECT_EQ(e->Text(), u"/old");
    if (!editing) {
      EXPECT_FALSE(e->Modified());
    }
    EXPECT_EQ(table->State(), editing ? dsEdit : dsBrowse);
    ExpectFocusMovesTo(next);
  }
  table->Post();
  EXPECT_EQ(table->FieldByName(u"Path")->AsString(), u"/old");
}

// Covers two ways in and two reasons to refuse: the button of a read-only file edit, and a direct
// DropDown call on a disabled directory edit.
TEST_F(FileEdits, AReadOnlyOrDisabledEditShowsNoDialog) {
  auto* e = Place<TZCLFilenameEdit>();
  auto* d = Place<TZvDirectoryEdit>(40);
  e->SetReadOnly(true);
  d->SetEnabled(false);
  Click(e);
  d->DropDown(true);
  EXPECT_TRUE(ZvFileDialogScript::Calls().empty());
}

TEST_F(FileEdits, StoredPropertiesOfTheFilenameEdit) {
  auto* e = Place<TZCLFilenameEdit>();
  // A property without a stored function counts as stored. A missing property is reported as a
  // failure here, because the false returned for it would otherwise satisfy the EXPECT_FALSE
  // checks below.
  auto stored = [e](const char16_t* AName) {
    const TZvPropInfo* p = ZvClassInfoOf(e)->FindProp(AName);
    EXPECT_NE(p, nullptr) << U8(AName);
    return p && (!p->IsStored || p->IsStored(e));
  };
  EXPECT_FALSE(stored(u"DialogTitle"));
  EXPECT_FALSE(stored(u"Filter"));
  e->SetDialogTitle(u"x");
  e->SetFilter(u"x");
  EXPECT_TRUE(stored(u"DialogTitle"));
  EXPECT_TRUE(stored(u"Filter"));
  // Neither Text nor FileName is stored, even with a name in the edit, unlike the title and the
  // filter, which are stored once they differ from their defaults.
  e->SetText(u"/a/b.txt");
  EXPECT_FALSE(stored(u"Text"));
  EXPECT_FALSE(stored(u"FileName"));
  EXPECT_EQ(ZvClassInfoOf(e)->FindProp(u"FilterIndex")->Default.AsInteger(), 1);
  EXPECT_EQ(e->DialogOptions(), TOpenOptions{ofHideReadOnly});
  // The directory edit differs from the file edit in this property: its options are to be stored
  // even when nobody has changed them.
  auto* d = Place<TZCLDirectoryEdit>(40);
  EXPECT_TRUE(ZvClassInfoOf(d)->FindProp(u"DialogOptions")->IsStored(d));
}

TEST_F(FileEdits, TheDirectoryEditAsksTheBrowserAndTheDataSet) {
  auto* d = Place<TZvDirectoryEdit>();
  d->SetText(Folder + u"sub");
  // One answer for two clicks: the first click takes it, and the second finds the queue empty and
  // acts as a cancelled dialog.
  ZvFileDialogScript::PushFolder(Folder);
  Click(d);
  auto call = LastCall();
  EXPECT_EQ(call.Title, u"Zvolte příslušný adresář:");
  EXPECT_EQ(call.Folder, Folder + u"sub");
  EXPECT_EQ(call.Owner, form->Handle());
  EXPECT_EQ(d->Text(), U16(Dir));
  EXPECT_TRUE(d->Modified());
  // Cancel keeps the text.
  Click(d);
  EXPECT_EQ(d->Text(), U16(Dir));
  // Unbound, the edit accepts the character. Once it is bound below, the field decides, and it
  // refuses x but takes y.
  EXPECT_TRUE(d->IsValidChar(u'x'));
  d->SetDataSource(source);
  d->SetDataField(u"Path");
  EXPECT_FALSE(d->IsValidChar(u'x'));
  EXPECT_TRUE(d->IsValidChar(u'y'));
  // Typed: the refused character stays out of the text.
  d->SetFocus();
  // With everything selected, an accepted character replaces the whole text. So y must give just
  // "y", while the refused x must leave both the text and the selection as they were.
  d->SelectAll();
  d->Perform(WM_CHAR, u'x', 0);
  EXPECT_EQ(d->Text(), u"/old");
  d->Perform(WM_CHAR, u'y', 0);
  EXPECT_EQ(d->Text(), u"y");
}

TEST_F(FileEdits, ButtonImagesAndColoursInTheStyleModes) {
  auto styles = UseStyles({{u"acl_EditButtonHot", 0x0000AA},
                           {u"acl_EditBackEnabled", 0x00BB00},
                           {u"acl_EditBackDisabled", 0xCC0000},
                           {u"acl_EditBackFocused", 0x0D0D0D}});
  auto* e = Place<TZCLFilenameEdit>();
  auto* d = Place<TZvDirectoryEdit>(40);
  // The casts give the list one element type, since the two edits share only a base class and the
  // list could not be deduced from their own types.
  for (TZCLCustFileNameEdit* x : {static_cast<TZCLCustFileNameEdit*>(e), static_cast<TZCLCustFileNameEdit*>(d)}) {
    x->SetDefaultButtonImages();
    EXPECT_EQ(x->Button()->ImageIndex(), 32);
    EXPECT_EQ(x->Button()->DisabledImageIndex(), 30);
    EXPECT_EQ(x->Button()->HotImageIndex(), 34);
    EXPECT_EQ(x->Button()->PressedImageIndex(), 32);
  }
  // In the "off" and "system" modes the hot colour alone comes from the style table and the rest
  // are clFuchsia. In "custom" all four come from the table, but hot equals the normal back colour
  // 0x00BB00 and not the 0x0000AA of acl_EditButtonHot.
  struct Case {
    const char* Mode;
    TColor Normal, Disabled, Hot, Focused;
  } cases[] = {{"off", clFuchsia, clFuchsia, 0x0000AA, clFuchsia},
               {"system", clFuchsia, clFuchsia, 0x0000AA, clFuchsia},
               {"custom", 0x00BB00, 0xCC0000, 0x00BB00, 0x0D0D0D}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Mode);
    SwitchMode(c.Mode);
    // The colours are worked out again by this call, so it has to follow each switch of the mode
    // before they are read.
    d->UpdateButtonColors();
    EXPECT_EQ(d->EditButtonNormalColor(), c.Normal);
    EXPECT_EQ(d->EditButtonDisabledColor(), c.Disabled);
    EXPECT_EQ(d->EditButtonHotColor(), c.Hot);
    EXPECT_EQ(d->EditButtonFocusedColor(), c.Focused);
  }
  // Without the style manager the hot colour falls back as well.
  TEditTestStyles::Unregister();
  // Keeps the fixture's flag in step with the unregistration done by hand just above.
  StylesRegistered = false;
  SwitchMode("off");
  d->UpdateButtonColors();
  EXPECT_EQ(d->EditButtonHotColor(), clFuchsia);
}

// Two starts and two ends per unit: after the first end the hook must still be there, and after
// the second the state must be what it was before the unit was started.
TEST_F(FileEdits, HookRegistrationsAreCountedPerClass) {
  struct Unit {
    const char16_t* ControlClass;
    void (*Start)();
    void (*End)();
  } units[] = {{u"TZCLFilenameEdit", uZCLFilenameEditInitialization, uZCLFilenameEditFinalization},
               {u"TZCLDirectoryEdit", uZCLDirectoryEditInitialization, uZCLDirectoryEditFinalization},
               {u"TZvDirectoryEdit", uZvDirectoryEditInitialization, uZvDirectoryEditFinalization}};
  // The fixture's start is undone first, so the units start from nothing here.
  uZvDirectoryEditFinalization();
  for (const Unit& u : units) {
    SCOPED_TRACE(U8(u.ControlClass));
    // The earlier state is remembered instead of assumed to be unregistered, and the last check in
    // the loop compares with it.
    bool before = TStyleEngine::IsStyleHookRegistered(u.ControlClass, u"TZCLCustEditStyleHook");
    u.Start();
    u.Start();
    EXPECT_TRUE(TStyleEngine::IsStyleHookRegistered(u.ControlClass, u"TZCLCustEditStyleHook"));
    u.End();
    EXPECT_TRUE(TStyleEngine::IsStyleHookRegistered(u.ControlClass, u"TZCLCustEditStyleHook"));
    u.End();
    EXPECT_EQ(TStyleEngine::IsStyleHookRegistered(u.ControlClass, u"TZCLCustEditStyleHook"), before);
  }
  // Gives back the start undone above, so that the finalization in TearDown has its matching
  // initialization.
  uZvDirectoryEditInitialization();
}

TEST_F(FileEdits, ThePicturesInTheThreeStyleModes) {
  TZvPictureFonts fonts;
  UseStyles({{u"acl_EditButtonHot", 0xF0D8B0},
             {u"acl_EditBackEnabled", 0xFFFFFF},
             {u"acl_EditBackDisabled", 0xE8E8E8},
             {u"acl_EditBackFocused", 0xFFF8E8},
             {u"acl_EditFocusFrame", 0xC06000},
             {u"acl_EditFrameDisabled", 0xA0A0A0}},
            0x707070);
  form->SetClientSize(360, 110);
  auto* file = Place<TZCLFilenameEdit>(10);
  file->SetText(u"/data/vypisy/leden.txt");
  auto* hot = Place<TZvDirectoryEdit>(40);
  hot->SetText(u"/data/import");
  auto* disabled = Place<TZvDirectoryEdit>(70);
  disabled->SetText(u"/data/archiv");
  disabled->SetEnabled(false);
  for (const char* mode : {"off", "system", "custom"}) {
    SCOPED_TRACE(mode);
    SwitchMode(mode);
    for (TZCLCustFileNameEdit* e : {static_cast<TZCLCustFileNameEdit*>(file), static_cast<TZCLCustFileNameEdit*>(hot),
                                    static_cast<TZCLCustFileNameEdit*>(disabled)}) {
      // Images and colours are set again for each edit after the mode switch, and Invalidate makes
      // sure the new ones are painted before the comparison.
      e->Images();
      e->SetDefaultButtonImages();
      e->UpdateButtonColors();
      e->Invalidate();
    }
    // Puts the middle edit's button into its hot state without a real mouse, so one picture shows
    // a normal, a hot and a disabled edit.
    hot->Button()->Glyph()->Perform(CM_MOUSEENTER, 0, 0);
    ZvPump();
    ZvExpectPicture(form.get(), std::string("file-edits-") + mode);
    // Ends the hot state, so the next mode starts from a button the mouse has not entered.
    hot->Button()->Glyph()->Perform(CM_MOUSELEAVE, 0, 0);
  }
}

}  // namespace
