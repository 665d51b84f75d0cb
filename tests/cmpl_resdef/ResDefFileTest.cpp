// The exchange file of a restriction definition: exported through the
// save dialog, imported through the open dialog, with the checks and
// questions of the import (rules RD10 to RD14 of
// docs/contracts/restrictions.md).
#include <map>

#include "DescriptorLimit.h"
#include "FileSupport.h"
#include "ResDefFixture.h"
#include "iZRLStrings.h"

namespace {

// Fixture for writing and reading the exchange file in a temporary folder. The file name for each
// save or open dialog has to be queued before the call that shows it, and answers to message boxes
// likewise. Xml builds a file by hand, Import feeds it to the loader, and Exported supplies a
// definition for the opposite direction. Note the two kinds: Exported makes a cResDef_ReportSite
// definition, while Import expects kResKind unless told otherwise.
struct ResDefFile : ResDefRig {
  TTempFolder dir{"resdef"};
  // The packed text form of the program point. It goes into the files Xml builds and is also the
  // place the loader is told to expect, so an unchanged file matches.
  const UnicodeString P1 = ZRLGuid::Pack(kResP1);

  UnicodeString Path(const char* AName) { return U16(dir.Path() + AName); }
  // Binary mode keeps the bytes as given, including \r\n and the zero bytes of the picture case.
  // The stream is a temporary, so the file is closed and complete when the statement ends and can
  // be read at once.
  void Write(const std::string& AName, const std::string& AText) {
    std::ofstream(dir.Path() + AName, std::ios::binary) << AText;
  }
  // A file of the definition: the elements in their order, each replaced
  // or left out ("-") by AChange; the root as given.
  std::string Xml(const std::map<std::string, std::string>& AChange = {},
                  const std::string& ARoot = "KVOR-RESTRICTION-DEFINITION version=\"1.0\"") {
    // The defaults form a file that imports without any question, so a test changes just the
    // element it is about.
    const std::pair<std::string, std::string> base[] = {
        {"Name", "Dovoz"},       {"Note", "Poznámka"}, {"Kind", "1"},
        {"ProgramPoint", S8(P1)}, {"UniqueID", S8(ZRLGuid::Pack(kUnique))},
        {"DSQLValuesData", ""},  {"ColDefName", "Sloupce"}, {"ColDefIsGlobal", "1"}};
    std::string body;
    // Name and text are copies, so a change stays within this one call.
    for (auto [name, text] : base) {
      // A change replaces the text as it stands, without escaping, so a caller must pass text that
      // is already valid inside an element, unless broken XML is the point.
      auto it = AChange.find(name);
      if (it != AChange.end()) text = it->second;
      if (text == "-") continue;
      std::string tag = name;
      // A key with "@" before the element name changes the tag and leaves the text: {"@Kind",
      // "KIND"} gives <KIND>1</KIND>.
      if (auto r = AChange.find("@" + name); r != AChange.end()) tag = r->second;
      body += "<" + tag + ">" + text + "</" + tag + ">";
    }
    // The closing tag must not carry the attributes, so the root is cut at its first space. With
    // "OMEZENI" there is no space, find gives npos and substr takes the whole name.
    std::string root = ARoot.substr(0, ARoot.find(' '));
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<" + ARoot + ">" + body + "</" + root + ">\r\n";
  }
  // Writes AText to in.krs, replacing the file of an earlier call, queues its name and the
  // answers, and loads it for P1. The result is empty when the import is refused. A test that
  // expects a question has to pass its answer in AAnswers.
  IRef<IZvRestrictionDefinition> Import(const std::string& AText, TZvResDefKind AKind = kResKind,
                                        std::vector<int> AAnswers = {}) {
    Write("in.krs", AText);
    ZvFileDialogScript::PushName(Path("in.krs"));
    for (int a : AAnswers) ZvHeadlessDialogs().PushAnswer(a);
    return CFxResDef::LoadResDefFromXML(ctx, form, P1, AKind);
  }
  // Stores a definition of U1 and returns its object. The column fields and the values are filled
  // with something other than empty or false, so an element the export dropped would show up in
  // the comparison.
  IRef<resdefhost::TDefinition> Exported(const UnicodeString& AName = u"Filtr <&> č", const UnicodeString& ANote = u"") {
    const UnicodeString d = host.AddDef(AName, U1, kResP1, cResDef_ReportSite);
    resdefhost::TDefRec* r = host.Store.Def(d);
    r->Note = ANote;
    r->ColDefName = u"Sloupce";
    r->ColDefIsGlobal = true;
    TZvParameters container;
    // The values must be a real parameter container, here a list with one string C1, because the
    // import refuses bytes that do not load as one.
    container.NewFromDataType(dtList, u"")->NewFromDataType(dtString, u"C1")->SetAsString(u"'x'");
    r->Values = container.SaveToBytes();
    return fake.Def(d);
  }
  // The identifier Xml writes by default. It stays free until a test saves a definition that
  // carries it.
  static inline const TGUID kUnique{0x7E57AAAA, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x99}};
};

// Checks the written text piece by piece, then imports the same file and compares the definition
// with the exported one.
TEST_F(ResDefFile, ExportWritesTheEightElementsInOrder) {
  // RD10
  IRef<resdefhost::TDefinition> def = Exported();
  // Moves the stream off its start. An export that wrote from the current position would lose the
  // first five bytes, and one that rewound without restoring would fail the position check below.
  def->Values.SetPosition(5);
  ZvFileDialogScript::PushName(Path("out.krs"));
  EXPECT_TRUE(CFxResDef::SaveResDefToXML(ctx, form, IRef<IZvRestrictionDefinition>(def)));
  ASSERT_EQ(ZvFileDialogScript::Calls().size(), 1u);
  const auto call = ZvFileDialogScript::Calls()[0];
  EXPECT_EQ(call.ClassName, u"TZCLSaveDialog");
  EXPECT_EQ(call.Title, u"Vyberte cílový soubor pro uložení omezení");
  EXPECT_EQ(call.FileName, u"Filtr <&> č");
  EXPECT_NE(call.Filter.find(u"*.krs"), UnicodeString::npos);
  EXPECT_EQ(def->Values.Position(), 5);  // the stream's own position stays

  std::string text = ReadFile(dir.Path() + "out.krs");
  // A UTF-8 byte order mark is allowed but not required; it is cut off so that the XML declaration
  // can be looked for at position 0.
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"", 0), 0u) << text;
  EXPECT_NE(text.find("<KVOR-RESTRICTION-DEFINITION version=\"1.0\">"), std::string::npos) << text;
  const std::string base64 = S8(ZRLBase64::EncodeBase64(def->Values.ToBytes()));
  // The name shows both conversions at once: "<&>" must be escaped as entities and "č" must be the
  // two UTF-8 bytes C4 8D. Kind 4 is the number of cResDef_ReportSite.
  const std::string elements[] = {"<Name>Filtr &lt;&amp;&gt; \xC4\x8D</Name>",
                                  "<Note></Note>",
                                  "<Kind>4</Kind>",
                                  "<ProgramPoint>" + S8(P1) + "</ProgramPoint>",
                                  "<UniqueID>" + S8(def->GetUniqueID()) + "</UniqueID>",
                                  "<DSQLValuesData>" + base64 + "</DSQLValuesData>",
                                  "<ColDefName>Sloupce</ColDefName>",
                                  "<ColDefIsGlobal>1</ColDefIsGlobal>"};
  size_t at = 0;
  // Each search starts where the last match ended, so an element that is present but out of order
  // fails as well.
  for (const std::string& e : elements) {
    size_t found = text.find(e, at);
    ASSERT_NE(found, std::string::npos) << e << "\n" << text;
    at = found + e.size();
  }
  // The Base64 text has to be one unbroken line, padded to whole groups of four characters.
  EXPECT_EQ(base64.find_first_of("\r\n"), std::string::npos);
  EXPECT_EQ(base64.size() % 4, 0u);

  // The file imports as the same definition, its stream byte for byte.
  ZvFileDialogScript::PushName(Path("out.krs"));
  // The kind in the file equals the expected one, so no question comes up, as the empty box list
  // at the end confirms; the result does not depend on this answer.
  ZvHeadlessDialogs().PushAnswer(mrYes);
  IRef<IZvRestrictionDefinition> back = CFxResDef::LoadResDefFromXML(ctx, form, P1, cResDef_ReportSite);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->GetName(), u"Filtr <&> č");
  EXPECT_EQ(back->GetKind(), cResDef_ReportSite);
  EXPECT_EQ(back->GetDSQLValues()->ToBytes(), def->Values.ToBytes());
  EXPECT_TRUE(back->GetColDefIsGlobal());
  EXPECT_TRUE(Boxes().empty());
}

// A character XML 1.0 cannot carry is refused before any file is made;
// every character it can carry goes there and back.
TEST_F(ResDefFile, CharactersXMLCannotCarryAreRefusedWithTheirReason) {
  struct TCase {
    const char16_t* Name;
    const char16_t* Note;
    const char* Reason;  // empty: exported and imported as it was
  };
  const TCase cases[] = {
      {u"Filtr", u"a\u0001b", "Text prvku \"Note\" obsahuje znak U+0001, který nelze zapsat do XML."},
      {u"Filtr \u001B", u"", "Text prvku \"Name\" obsahuje znak U+001B, který nelze zapsat do XML."},
      {u"Filtr \uFFFE", u"", "Text prvku \"Name\" obsahuje znak U+FFFE, který nelze zapsat do XML."},
      {u"Filtr \xD800", u"", "Text prvku \"Name\" obsahuje znak U+D800, který nelze zapsat do XML."},
      {u"Filtr \U0001F600\t\uE000\uFFFD", u"ř\u00A0\u0085", ""},
  };
  for (const TCase& c : cases) {
    IRef<resdefhost::TDefinition> def = Exported(c.Name, c.Note);
    // Clears the boxes of the case before, so the comparison below sees just this case's message.
    ZvHeadlessDialogs().Reset();
    ZvFileDialogScript::PushName(Path(*c.Reason ? "refused.krs" : "carried.krs"));
    const bool saved = CFxResDef::SaveResDefToXML(ctx, form, IRef<IZvRestrictionDefinition>(def));
    if (*c.Reason) {
      EXPECT_FALSE(saved) << c.Reason;
      EXPECT_EQ(BoxTexts(), std::vector<std::string>{std::string("Chyba|") + c.Reason});
      // An empty folder proves that not even a partial file was made. This works because the
      // refused cases stand before the accepted one, which leaves carried.krs behind; a new
      // refused case belongs above it.
      EXPECT_TRUE(ListDir(dir.Path()).empty()) << c.Reason;
      continue;
    }
    ASSERT_TRUE(saved);
    ZvFileDialogScript::PushName(Path("carried.krs"));
    ZvHeadlessDialogs().PushAnswer(mrYes);
    IRef<IZvRestrictionDefinition> back = CFxResDef::LoadResDefFromXML(ctx, form, P1, cResDef_ReportSite);
    ASSERT_TRUE(back) << S8(BoxTexts().empty() ? u"" : U16(BoxTexts()[0]));
    EXPECT_EQ(back->GetName(), c.Name);
    EXPECT_EQ(back->GetNote(), c.Note);
  }
}

// A file that cannot be made is told in Czech with its reason, and answers
// false; a file already there stays as it was.
TEST_F(ResDefFile, AFileThatCannotBeWrittenIsToldAndNothingChanges) {
  // An ordinary file used as a folder in the path makes the save fail whatever rights the account
  // running the test has.
  Write("plain.txt", "obsah");
  Write("old.krs", "původní");
  IRef<resdefhost::TDefinition> def = Exported();
  ZvFileDialogScript::PushName(Path("plain.txt/out.krs"));
  EXPECT_FALSE(CFxResDef::SaveResDefToXML(ctx, form, IRef<IZvRestrictionDefinition>(def)));
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Chyba|Soubor \"" + S8(Path("plain.txt/out.krs")) +
                                                 "\" se nepodařilo uložit.\r\nČást cesty není složka."});
  EXPECT_EQ(ReadFile(dir.Path() + "plain.txt"), "obsah");
  // A character the file cannot carry fails before the old file is touched.
  ZvHeadlessDialogs().Reset();
  IRef<resdefhost::TDefinition> bad = Exported(u"Filtr \u0001");
  ZvFileDialogScript::PushName(Path("old.krs"));
  EXPECT_FALSE(CFxResDef::SaveResDefToXML(ctx, form, IRef<IZvRestrictionDefinition>(bad)));
  // The old content survives because the text is checked before the target is opened for writing.
  EXPECT_EQ(ReadFile(dir.Path() + "old.krs"), "původní");
  // The two are plain.txt and old.krs, so neither failed export left a temporary file.
  EXPECT_EQ(ListDir(dir.Path()).size(), 2u) << "no side file is left";
}

// No conditions is a valid state and must not be confused with damaged ones: the element is
// written empty and reads back as a stream of size 0, without an error.
TEST_F(ResDefFile, AnEmptyStreamTravelsEmpty) {
  IRef<resdefhost::TDefinition> def = Exported();
  def->Values.Clear();
  // Exported sets this flag to true, so the test covers the other value, written as 0.
  def->SetColDefIsGlobal(false);
  ZvFileDialogScript::PushName(Path("empty.krs"));
  ASSERT_TRUE(CFxResDef::SaveResDefToXML(ctx, form, IRef<IZvRestrictionDefinition>(def)));
  const std::string text = ReadFile(dir.Path() + "empty.krs");
  EXPECT_NE(text.find("<DSQLValuesData></DSQLValuesData>"), std::string::npos) << text;
  EXPECT_NE(text.find("<ColDefIsGlobal>0</ColDefIsGlobal>"), std::string::npos) << text;
  ZvFileDialogScript::PushName(Path("empty.krs"));
  IRef<IZvRestrictionDefinition> back = CFxResDef::LoadResDefFromXML(ctx, form, P1, cResDef_ReportSite);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->GetDSQLValues()->Size(), 0);
}

TEST_F(ResDefFile, NothingToExportOrACancelledDialog) {
  // RD11
  EXPECT_FALSE(CFxResDef::SaveResDefToXML(ctx, form, nullptr));
  EXPECT_EQ(BoxTexts(),
            std::vector<std::string>{"Chyba|Není vybraná žádná definice omezení, uložení do souboru nelze provést."});
  EXPECT_EQ(Boxes()[0].Info.Type, mdError);
  // The missing definition is reported before any dialog is shown, so this part needs no queued
  // file name.
  EXPECT_TRUE(ZvFileDialogScript::Calls().empty());
  ZvHeadlessDialogs().Reset();
  // Cancelling is not an error: both directions return false or an empty reference, show no box
  // and leave the folder empty.
  ZvFileDialogScript::PushCancel();
  EXPECT_FALSE(CFxResDef::SaveResDefToXML(ctx, form, IRef<IZvRestrictionDefinition>(Exported())));
  ZvFileDialogScript::PushCancel();
  EXPECT_FALSE(CFxResDef::LoadResDefFromXML(ctx, form, P1, kResKind));
  EXPECT_EQ(ZvFileDialogScript::Calls().back().Title, u"Vyberte soubor s omezením");
  EXPECT_EQ(ZvFileDialogScript::Calls().back().ClassName, u"TZCLOpenDialog");
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(ListDir(dir.Path()).empty());
}

TEST_F(ResDefFile, TheReaderAcceptsLooseFiles) {
  // RD12: the root's name and version are not checked, element names
  // match in any letter case, missing ones keep their initial values.
  struct TCase {
    const char* What;
    std::string Text;
    // The flag is expected per case, since an absent element and the text "True" both read as
    // false while "1" reads as true.
    bool ColDefIsGlobal;
  } cases[] = {
      {"another root without version", Xml({}, "OMEZENI"), true},
      {"names in other letter case", Xml({{"@Name", "name"}, {"@Kind", "KIND"}}), true},
      {"no ColDefIsGlobal", Xml({{"ColDefIsGlobal", "-"}}), false},
      {"True is not a Boolean here", Xml({{"ColDefIsGlobal", "True"}}), false},
  };
  for (const TCase& c : cases) {
    IRef<IZvRestrictionDefinition> d = Import(c.Text);
    ASSERT_TRUE(d) << c.What << ": " << ::testing::PrintToString(BoxTexts());
    EXPECT_EQ(d->GetName(), u"Dovoz") << c.What;
    EXPECT_EQ(d->GetKind(), kResKind) << c.What;
    EXPECT_EQ(d->GetColDefIsGlobal(), c.ColDefIsGlobal) << c.What;
    EXPECT_EQ(d->GetNote(), u"Poznámka") << c.What;
  }
  // The boxes are not reset between the cases, so this one check covers all four.
  EXPECT_TRUE(Boxes().empty());

  // The imported one is the current user's own, unsaved, and a blank note
  // is replaced.
  IRef<IZvRestrictionDefinition> d = Import(Xml({{"Note", "   "}}));
  ASSERT_TRUE(d);
  // Three spaces count as blank, so the note is replaced by a fixed text that tells where the
  // definition came from.
  EXPECT_EQ(d->GetNote(), u"Omezení naimportováno z externího souboru.");
  EXPECT_EQ(d->GetUser_ID()->GetOID(), U1);
  EXPECT_EQ(dynamic_cast<resdefhost::TDefinition*>(d.get())->UserMonikerClass, CLSID_ZvUsers);
  EXPECT_EQ(d->GetVisibilityKind(), cResDef_ForUserOnly);
  EXPECT_EQ(d->GetUniqueID(), ZRLGuid::Pack(kUnique));
  // The import just builds the object; storing it is left to the caller.
  EXPECT_TRUE(host.Of("save").empty());
}

TEST_F(ResDefFile, AnotherKindIsImportedOnlyWhenTheUserSaysSo) {
  // RD13: no "Kind" reads as 0.
  const std::string withoutKind = Xml({{"Kind", "-"}});
  // Answering No gives two boxes, the question and then the notice that nothing was imported, and
  // an empty result.
  EXPECT_FALSE(Import(withoutKind, kResKind, {mrNo}));
  auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].Info.Caption, u"Upozornění");
  EXPECT_EQ(S8(boxes[0].Info.Text),
            "Druh importovaného omezení je \"Definice filtrování a označování v číselnících\", zde je ale očekáván "
            "druh \"Definice omezení v dokladových agendách\".\r\nPřejete si je přesto importovat?");
  EXPECT_EQ(boxes[0].Info.Type, mdConfirm);
  EXPECT_EQ(boxes[0].Info.Buttons, mdbYesNo);
  EXPECT_EQ(boxes[0].Info.Default, 0);
  EXPECT_EQ(S8(boxes[1].Info.Caption) + "|" + S8(boxes[1].Info.Text),
            "Informační sdělení|Omezení nebylo ze souboru importováno.");
  EXPECT_EQ(boxes[1].Info.Type, mdInformation);

  // Without the reset the two boxes of the first half would be counted below.
  ZvHeadlessDialogs().Reset();
  IRef<IZvRestrictionDefinition> d = Import(withoutKind, kResKind, {mrYes});
  ASSERT_TRUE(d);
  // After Yes the definition takes the kind expected at this place, not the 0 read from the file.
  EXPECT_EQ(d->GetKind(), kResKind);
  EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(ResDefFile, RefusedFilesEndInTheImportErrorAndNothing) {
  // RD14
  TZvProgPointDescriptor point(app.Context());
  // Stores a name for kResP2 so that the refusal can say where the file belongs. The identifier
  // "unknown" below gets no such record, and its message therefore ends after the first sentence.
  ASSERT_TRUE(point.Open(kResP2, toWriteOnly));
  point.Name = u"Faktury vydané";
  point.Flush();
  const TGUID unknown{0x7E570003, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x03}};
  const std::string mismatch = "Chyba|Omezení ve zvoleném souboru nepatří k tomuto místu v programu.";
  const std::string damaged =
      "Chyba|Chyba při importu omezení.\r\nPodmínky omezení v souboru (prvek \"DSQLValuesData\") jsou poškozené.";
  TZvParameters container;
  container.NewFromDataType(dtList, u"")->NewFromDataType(dtString, u"C1")->SetAsString(u"'x'");
  const std::string base64 = S8(ZRLBase64::EncodeBase64(container.SaveToBytes()));
  // A complete container followed by one extra byte. It is correct Base64 and its beginning loads,
  // so the case passes only if the reader also checks that nothing is left over.
  TBytes trailing = container.SaveToBytes();
  trailing.push_back(7);
  // One refused file with the single box it must produce. The picture is given with its length,
  // 16, because it contains zero bytes that would otherwise end the string early.
  struct TCase {
    const char* What;
    std::string Text;
    // Caption and text joined by "|", the form BoxTexts returns. Syntax errors include the
    // position: the unfinished document has 29 characters of root tag and 6 of <Name>, so the
    // parser gives up at column 36, just past its end.
    std::string Box;
  } cases[] = {
      {"letters in Kind", Xml({{"Kind", "abc"}}), "Chyba|Chyba při importu omezení.\r\nNeplatný druh omezení \"abc\"."},
      {"Kind 7", Xml({{"Kind", "7"}}), "Chyba|Chyba při importu omezení.\r\nNeplatný druh omezení 7."},
      {"Kind -1", Xml({{"Kind", "-1"}}), "Chyba|Chyba při importu omezení.\r\nNeplatný druh omezení -1."},
      {"a known program point", Xml({{"ProgramPoint", S8(ZRLGuid::Pack(kResP2))}}),
       mismatch + "\r\nImportované omezení je určeno pro: \r\nFaktury vydané"},
      {"an unknown program point", Xml({{"ProgramPoint", S8(ZRLGuid::Pack(unknown))}}), mismatch},
      {"no program point", Xml({{"ProgramPoint", "-"}}), mismatch},
      {"a document type", "<?xml version=\"1.0\"?><!doctype x [<!ENTITY e SYSTEM \"/etc/passwd\">]>" + Xml(),
       "Chyba|Chyba při importu omezení.\r\n" + S8(SZvResDefFileDoctype)},
      {"17 MB", Xml({{"Note", std::string(17 * 1024 * 1024, 'x')}}),
       "Chyba|Chyba při importu omezení.\r\nSoubor je příliš velký."},
      // Conditions that no statement could be loaded from never come in
      // as other conditions or none.
      {"no Base64", Xml({{"DSQLValuesData", "@@@"}}), damaged},
      {"Base64 cut short", Xml({{"DSQLValuesData", base64.substr(0, base64.size() - 1)}}), damaged},
      {"Base64 with a stray character", Xml({{"DSQLValuesData", base64.substr(0, 8) + "." + base64.substr(8)}}),
       damaged},
      {"bytes of no stream", Xml({{"DSQLValuesData", "AAECAwQFBgc="}}), damaged},
      {"plain text", Xml({{"DSQLValuesData", "aGVsbG8gd29ybGQ="}}), damaged},
      {"a stream with bytes after it", Xml({{"DSQLValuesData", S8(ZRLBase64::EncodeBase64(trailing))}}), damaged},
      {"no XML", "<KVOR-RESTRICTION-DEFINITION><Name>",
       "Chyba|Chyba při importu omezení.\r\nSoubor není platný dokument XML (řádek 1, sloupec 36)."},
      {"a picture", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
       "Chyba|Chyba při importu omezení.\r\nSoubor není platný dokument XML (řádek 1, sloupec 1)."},
      {"an empty file", "", "Chyba|Chyba při importu omezení.\r\nSoubor není platný dokument XML (řádek 1, sloupec 1)."},
  };
  // No answers are queued, because each of these files must be refused with one error box and
  // without a question.
  for (const TCase& c : cases) {
    ZvHeadlessDialogs().Reset();
    EXPECT_FALSE(Import(c.Text)) << c.What;
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.Box}) << c.What;
    // The check above does not stop the test, so a case without a box gets here too; at() then
    // throws instead of reading past the end.
    EXPECT_EQ(Boxes().at(0).Info.Type, mdError) << c.What;
  }
  // A file that cannot be opened is told with the system's reason.
  ZvHeadlessDialogs().Reset();
  // The file must be written before the descriptors run out, since writing it needs one as well.
  Write("closed.krs", Xml());
  ZvFileDialogScript::PushName(Path("closed.krs"));
  {
    // The block keeps this object alive for the one import and no longer, so the code after it can
    // open files again.
    TNoFreeDescriptor none;
    EXPECT_FALSE(CFxResDef::LoadResDefFromXML(ctx, form, P1, kResKind));
  }
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Chyba|Chyba při importu omezení.\r\nSoubor \"" +
                                                 S8(Path("closed.krs")) +
                                                 "\" se nepodařilo otevřít.\r\nJe otevřeno příliš mnoho souborů."});
  // The stream of the cases' conditions itself comes in whole.
  ZvHeadlessDialogs().Reset();
  // The counterpart of the damaged cases: the same Base64 text unaltered is accepted, so those
  // were refused for their alteration and not for the container itself.
  IRef<IZvRestrictionDefinition> d = Import(Xml({{"DSQLValuesData", base64}}));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->GetDSQLValues()->ToBytes(), container.SaveToBytes());
  EXPECT_TRUE(Boxes().empty());
}

// An identifier from the file is kept while it is free and valid, and replaced without a message
// otherwise.
TEST_F(ResDefFile, ATakenUniqueIdentifierIsReplaced) {
  IRef<IZvRestrictionDefinition> first = Import(Xml());
  ASSERT_TRUE(first);
  EXPECT_EQ(first->GetUniqueID(), ZRLGuid::Pack(kUnique));
  // Saving is what makes the identifier taken. Importing the file twice without this step would
  // keep kUnique both times.
  first->Save();
  IRef<IZvRestrictionDefinition> second = Import(Xml());
  ASSERT_TRUE(second);
  EXPECT_NE(second->GetUniqueID(), ZRLGuid::Pack(kUnique));
  EXPECT_TRUE(ZRLGuid::IsValidPackedGUID(second->GetUniqueID()));
  EXPECT_EQ(second->GetName(), first->GetName());
  // One that is no identifier at all gets a new one too.
  IRef<IZvRestrictionDefinition> third = Import(Xml({{"UniqueID", "nic"}}));
  ASSERT_TRUE(third);
  // The text "nic" does not block the import; the definition gets a newly made valid identifier
  // instead.
  EXPECT_TRUE(ZRLGuid::IsValidPackedGUID(third->GetUniqueID()));
  EXPECT_TRUE(Boxes().empty());
}

}  // namespace

namespace {

// A statement's conditions of every kind of value go into a definition,
// through the file and back into a fresh statement unchanged.
TEST_F(ResDefFile, EveryKindOfConditionTravelsThroughTheFile) {
  // Stores the definition that both statements are created from: a text condition T, three
  // conditions with a range kind, a Boolean, a user-written SQL condition and the sort key A.
  Store(kStmtDefinition, [](TZvDynamicSQLDescriptor& d) {
    DataSet(d, u"MAIN");
    Condition(d, u"T");
    for (TZvDynamicSQLConditionDesc* c :
         {Condition(d, u"N", ctInteger), Condition(d, u"F", ctExtended), Condition(d, u"D", ctDateTime)}) {
      TStringList range;
      // The condition's own ID forms the column name, so N gets "A.N BETWEEN {:LOW} AND {:HIGH}".
      range.SetText(u"A." + c->ID + u" BETWEEN {:LOW} AND {:HIGH}");
      c->NewKindParams(ckRange)->SetSQL(range);
    }
    Condition(d, u"B", ctBoolean);
    Condition(d, u"U", ctDynUserSQL);
    Key(d, u"A");
  });
  IRef<IZvDynamicSQL> s = New();
  // Accented letters, doubled quotes, the wildcards % and _, a semicolon and a comment mark must
  // all come back exactly as typed.
  Use(s->LinkByID(u"T"), u"'Příliš žluťoučký kůň ''úpěl'' 50% _a; --'");
  IRef<IZvConditionLink> n = s->LinkByID(u"N");
  n->SetUsedKind(ckRange);
  n->SetValue(u"-3");
  n->SetValueHigh(u"999999999");
  Use(s->LinkByID(u"F"), u"1.25");
  IRef<IZvConditionLink> d = s->LinkByID(u"D");
  d->SetUsedKind(ckRange);
  // The date condition keeps its range as named parameters of several types in its value bag, not
  // in the plain low and high values used for N.
  TZvParameter* bag = d->GetValueBag();
  bag->GetOrCreateParam(dtInteger, u"DATEFROMTOFILTERTYPE")->SetAsInteger(0);
  // The half day is noon, and the upper bound 45423 is the following midnight, so a time of day
  // lost on the way would change the value.
  bag->GetOrCreateParam(dtDateTime, u"DATEFROM")->SetAsDateTime(45422.5);
  bag->GetOrCreateParam(dtDateTime, u"DATETO")->SetAsDateTime(45423);
  bag->GetOrCreateParam(dtString, u"{DATESWITHTIME}")->SetAsString(u"1");
  bag->GetOrCreateParam(dtBoolean, u"{ISNEGATION}")->SetAsBoolean(true);
  Use(s->LinkByID(u"B"), u"'A'");
  IRef<IZvConditionLink> u = s->LinkByID(u"U");
  u->SetUsedKind(ckSingle);
  u->GetValueBag()->GetOrCreateParam(dtString, u"DYNUSERSQL")->SetAsString(u"A.X LIKE 'č%' /* ř */");
  u->GetValueBag()->GetOrCreateParam(dtString, u"DYNUSERNAME")->SetAsString(u"Výraz č. 1");
  s->SetSortObjectKeyName(u"A");
  // Taken before the export, as the state the second statement has to reach.
  const TBytes expected = StateOf(s);

  IRef<resdefhost::TDefinition> def = Exported(u"Všechny druhy – ěščřžýáíé");
  // Must come before the save; until then the definition holds just the small container from
  // Exported.
  CFxResDef::PutDynSQLDataIntoResDefinition(s, IRef<IZvRestrictionDefinition>(def));
  ZvFileDialogScript::PushName(Path("all.krs"));
  ASSERT_TRUE(CFxResDef::SaveResDefToXML(ctx, form, IRef<IZvRestrictionDefinition>(def)));
  ZvFileDialogScript::PushName(Path("all.krs"));
  ZvHeadlessDialogs().PushAnswer(mrYes);
  IRef<IZvRestrictionDefinition> back = CFxResDef::LoadResDefFromXML(ctx, form, P1, cResDef_ReportSite);
  ASSERT_TRUE(back) << (BoxTexts().empty() ? "" : BoxTexts()[0]);
  EXPECT_EQ(back->GetName(), u"Všechny druhy – ěščřžýáíé");
  EXPECT_EQ(back->GetDSQLValues()->ToBytes(), def->Values.ToBytes());
  // A fresh statement has none of the values set above, so whatever it holds after loading came
  // through the file.
  IRef<IZvDynamicSQL> t = New();
  ASSERT_TRUE(CFxResDef::LoadDynSqlData2(ctx, t, back));
  EXPECT_EQ(StateOf(t), expected);
  // These checks read single values through the links, so the test does not rest on the StateOf
  // comparison alone and a failure names the condition concerned.
  EXPECT_EQ(t->LinkByID(u"T")->GetValue(), u"'Příliš žluťoučký kůň ''úpěl'' 50% _a; --'");
  EXPECT_EQ(t->LinkByID(u"D")->GetValueBag()->ParamAsDateTime(u"DATEFROM", 0), 45422.5);
  EXPECT_EQ(t->LinkByID(u"U")->GetValueBag()->ParamAsString(u"DYNUSERNAME", u""), u"Výraz č. 1");
  EXPECT_EQ(t->GetSortObjectKeyName(), u"A");
}

}  // namespace
