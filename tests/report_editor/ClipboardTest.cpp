// Copy, cut, delete, paste, and layout files.
#include <cstdio>
#include <cstring>
#include <fstream>

#include "EditorFixture.h"
#include "FileSupport.h"
#include "Filer.h"
#include "uZCLMessageBoxForm.h"
#include "uZCLLabel.h"
#include "uZRLMemoryStream.h"

// Each test starts from a Title band holding label A at 20, 10 and a Detail band without labels,
// with the editor in editing mode. The members are plain pointers into that first design; after
// Editor->Load the tests look controls up in the loaded report instead.
class TClipboardTest : public TEditorTest {
 protected:
  void SetUp() override {
    TEditorTest::SetUp();
    Title = Band(rbTitle, 80);
    Title->SetName(u"Title");
    Detail = Band(rbDetail, 60);
    Detail->SetName(u"Detail");
    A = Label(Title, 20, 10);
    A->SetName(u"A");
    Editor->SetEditing(true);
    Editor->OnClipboardStateChange = [this](TObject*) { ++ClipboardEvents; };
  }
  // Google Test's TempDir ends with a separator, so the name is simply appended.
  std::string TempFile(const char* AName) { return ::testing::TempDir() + AName; }
  TQRBand *Title = nullptr, *Detail = nullptr;
  TQRLabel* A = nullptr;
  int ClipboardEvents = 0;
};

TEST_F(TClipboardTest, CopyingNothingKeepsTheClipboard) {
  Editor->Select(A, false);
  // Gives the clipboard a known content first, so the later comparison does not depend on what an
  // earlier test left there.
  Editor->CopySelected();
  int64_t size = QRClipboardSize();
  ASSERT_GT(size, 0);
  Editor->UnselectAll();
  Editor->CopySelected();
  EXPECT_EQ(QRClipboardSize(), size);
  EXPECT_TRUE(Editor->ClipboardAvailable());
  // Two events for the test, although the second copy had nothing selected and left the content
  // alone.
  EXPECT_EQ(ClipboardEvents, 2);
}

TEST_F(TClipboardTest, PastingLabelsOntoBands) {
  Editor->Select(A, false);
  Editor->CopySelected();
  Editor->Select(Detail, false);
  Editor->Paste();
  ASSERT_EQ(Sel()->Count(), 1);
  auto* pasted = dynamic_cast<TQRLabel*>(Sel()->GetItem(0));
  ASSERT_NE(pasted, nullptr);
  EXPECT_EQ(pasted->Parent(), Detail);
  // The band is the parent but the report is the owner, which is what lets the report's
  // FindComponent find a pasted control by name.
  EXPECT_EQ(pasted->Owner(), Rep);
  // The copy does not keep the name A, which is taken in this report; it gets one made from the
  // class and a number, and the next paste gets the next number.
  EXPECT_EQ(pasted->Name(), u"QRLabel1");
  EXPECT_TRUE(Editor->Modified());
  // The pasted label is the target now: nothing is pasted onto it.
  int before = Detail->ControlCount();
  Editor->Paste();
  EXPECT_EQ(Detail->ControlCount(), before);
  Editor->Select(Detail, false);
  Editor->Paste();
  EXPECT_EQ(Detail->ControlCount(), before + 1);
  EXPECT_EQ(Sel()->GetItem(0)->Name(), u"QRLabel2");
  // The pasted control has a mouse handler, so the editor has hooked it up like the controls it
  // already had.
  EXPECT_TRUE(Sel()->GetItem(0)->OnMouseDown);
  // Two selected: the main control (the report) is no band, nothing goes.
  Editor->Select(Title, false);
  Editor->Select(Detail, true);
  int titles = Title->ControlCount(), details = Detail->ControlCount();
  Editor->Paste();
  EXPECT_EQ(Title->ControlCount(), titles);
  EXPECT_EQ(Detail->ControlCount(), details);
}

TEST_F(TClipboardTest, PastingABandMergesIt) {
  // A band with its label: the copy holds the band alone, the label inside.
  Title->SetColor(clYellow);
  Editor->Select(Title, false);
  Editor->Select(A, true);
  Editor->CopySelected();
  // The label is inside the selected band, so copying drops it from the selection; otherwise it
  // would be taken twice, once with its band and once alone.
  EXPECT_EQ(Sel()->Count(), 1);
  const int bands = Rep->ControlCount();
  Editor->Select(Detail, false);
  Editor->Paste();
  EXPECT_EQ(Rep->ControlCount(), bands);
  // The target took the copy's settings and its label.
  EXPECT_EQ(Detail->Color(), clYellow);
  ASSERT_EQ(Detail->ControlCount(), 1);
  // The label on Detail is a new object, and the original A is not moved.
  EXPECT_NE(Detail->Controls(0), A);
  ASSERT_EQ(Sel()->Count(), 1);
  EXPECT_EQ(Sel()->GetItem(0), Detail);
  // A child band goes in as a child.
  auto* child = new TQRChildBand(Rep);
  child->SetName(u"Child");
  child->SetParent(Rep);
  // ParentBand ties the child to Title. Pasting its copy onto Detail has to make the same tie
  // there, and the original child must not be the one that is moved.
  child->SetParentBand(Title);
  Editor->Select(child, false);
  Editor->CopySelected();
  Editor->Select(Detail, false);
  Editor->Paste();
  ASSERT_NE(Detail->ChildBand(), nullptr);
  EXPECT_NE(Detail->ChildBand(), child);
}

TEST_F(TClipboardTest, DeletingFreesEachSelectedControlOnce) {
  auto* b = Label(Detail, 5, 5);
  auto* c = Label(Detail, 60, 5);
  int freed = 0;
  // Counts the controls that tell it they are being freed. It has no owner and lives on the stack,
  // so it outlasts the deletion it watches.
  struct TWatch : TComponent {
    int* Count;
    TWatch(int* ACount) : TComponent(nullptr), Count(ACount) {}
    void Notification(TComponent*, TOperation Op) override {
      if (Op == opRemove) ++*Count;
    }
  } watch(&freed);
  for (TComponent* x : {static_cast<TComponent*>(A), static_cast<TComponent*>(b), static_cast<TComponent*>(c)})
    x->FreeNotification(&watch);
  // The band of A is selected too: A goes with it, once.
  Editor->Select(Title, false);
  Editor->Select(b, true);
  Editor->Select(c, true);
  // Put into the list directly, so that the selection surely holds both the band and the label on
  // it when DeleteSelected runs.
  Sel()->Add(A);
  Editor->DeleteSelected();
  // A, b and c make three; Title itself is not watched, so its removal is not counted.
  EXPECT_EQ(freed, 3);
  EXPECT_EQ(Sel()->Count(), 0);
  EXPECT_EQ(Rep->FindComponent(u"Title"), nullptr);
}

TEST_F(TClipboardTest, LayoutFilesRoundTrip) {
  std::string path = TempFile("layout.qrl");
  Editor->Save(UTF8ToString(path));
  Editor->Load(UTF8ToString(path));
  auto* report = dynamic_cast<TQuickRep*>(Editor->Controls(0));
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(Editor->MainControl(), report);
  EXPECT_EQ(report->Name(), u"Report");
  EXPECT_NE(report->FindComponent(u"A"), nullptr);
  // Loading a layout leaves the design marked as modified.
  EXPECT_TRUE(Editor->Modified());
  // The report is selected with its eight handles.
  ASSERT_EQ(Sel()->Count(), 1);
  EXPECT_EQ(Sel()->GetItem(0), report);
  EXPECT_EQ(VisibleHandles().size(), 8u);
  std::remove(path.c_str());
}

// A layout that cannot be saved says why in Czech and keeps the file
// that was there; the user read the file stream's English text.
TEST_F(TClipboardTest, ALayoutThatCannotBeSavedSaysWhy) {
  TTempFolder dir("olvar-qrl-save");
  const std::string kept = dir.Path() + "kept.qrl";
  WriteFileBytes(kept, std::string("the old layout"));
  EXPECT_EQ(RaisedMessage([&] { Editor->Save(UTF8ToString(dir.Path() + "no-such-dir/x.qrl")); }),
            u"Rozvržení sestavy nelze uložit: Soubor nebo složka neexistuje.");
  {
    // The limit lasts for this block only. The layout is longer than 100 bytes, so the write fails
    // part of the way through, after the folder and name have proved usable.
    TFileSizeLimit limit(100);
    EXPECT_EQ(RaisedMessage([&] { Editor->Save(UTF8ToString(kept)); }),
              u"Rozvržení sestavy nelze uložit: Soubor by byl větší, než systém dovoluje.");
  }
  EXPECT_EQ(ReadFile(kept), "the old layout");
  // One entry means that the failed saves left no partial or temporary file beside the old layout.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

// A layout read back is the layout saved: its bands stand where they
// stood, a control at its band's edge stays there, and saved again it
// gives the same bytes.
TEST_F(TClipboardTest, ALayoutReadsBackAsItWasSaved) {
  auto* edge = Label(Detail, 0, 0);
  edge->SetName(u"Edge");
  edge->SetCaption(u"Příliš žluťoučký kůň");
  auto* memo = new TQRMemo(Rep);
  memo->SetName(u"Memo");
  memo->SetParent(Title);
  memo->SetBounds(0, 30, 60, 20);
  memo->Lines()->Add(u"úpěl ďábelské ódy");
  // Goes through the editor at the time of the call, so the same lambda gives the bytes of the
  // first design and, after Load, of the one read back. The size is passed along because the
  // stream may contain zero bytes.
  auto saved = [this] {
    TZRLMemoryStream s;
    Editor->SaveToStream(&s);
    return std::string(reinterpret_cast<const char*>(s.Memory()), size_t(s.Size()));
  };
  const std::string before = saved();
  // Positions are copied out before Load, because the later checks are made on the report that was
  // read.
  const TPoint title{Title->Left(), Title->Top()}, detail{Detail->Left(), Detail->Top()};
  // If both bands stood at the same height, the comparison below could not tell a kept layout from
  // bands piled on each other.
  ASSERT_GT(detail.Y, title.Y);
  const std::string path = TempFile("edges.qrl");
  Editor->Save(UTF8ToString(path));
  Editor->Load(UTF8ToString(path));
  auto* report = dynamic_cast<TQuickRep*>(Editor->MainControl());
  ASSERT_NE(report, nullptr);
  struct TPlace {
    const char16_t* Name;
    int Left, Top;
  };
  for (const TPlace& c : {TPlace{u"Title", title.X, title.Y}, TPlace{u"Detail", detail.X, detail.Y},
                          TPlace{u"Edge", 0, 0}, TPlace{u"Memo", 0, 30}, TPlace{u"A", 20, 10}}) {
    auto* read = dynamic_cast<TControl*>(report->FindComponent(c.Name));
    ASSERT_NE(read, nullptr) << S8(c.Name);
    EXPECT_EQ(read->Left(), c.Left) << S8(c.Name);
    EXPECT_EQ(read->Top(), c.Top) << S8(c.Name);
  }
  EXPECT_TRUE(saved() == before) << "saved again, the layout has other bytes";
  std::remove(path.c_str());
}

namespace {

// Both helpers copy the value in the machine's byte order, which is the order of a resource file
// on little-endian machines.
void Put16(std::string& AOut, uint16_t AValue) { AOut.append(reinterpret_cast<const char*>(&AValue), 2); }
void Put32(std::string& AOut, uint32_t AValue) { AOut.append(reinterpret_cast<const char*>(&AValue), 4); }

// A 32-bit resource file: the empty first entry, then the form's stream
// as RCDATA named "TFORMX".
std::string ResourceFile(const std::string& AData) {
  std::string out;
  // The sizes come first: no data, and a header of 32 bytes, made of 8 for the two sizes, 4 each
  // for a numeric type and name, and 16 for the fixed fields that end on the next line.
  Put32(out, 0), Put32(out, 32), Put16(out, 0xFFFF), Put16(out, 0), Put16(out, 0xFFFF), Put16(out, 0);
  Put32(out, 0), Put16(out, 0), Put16(out, 0), Put32(out, 0), Put32(out, 0);
  std::string header;
  // The marker 0xFFFF says that a number follows in place of a name; 10 is the RCDATA type. The
  // entry's own name is then written as text with a closing zero.
  Put16(header, 0xFFFF), Put16(header, 10);
  for (char16_t ch : std::u16string(u"TFORMX")) Put16(header, ch);
  Put16(header, 0);
  while ((header.size() + 8) % 4) Put16(header, 0);
  // The padding above counts the 8 bytes of the two size fields, which are not in `header` yet.
  // For "TFORMX" the header has 4 + 12 + 2 = 18 bytes, 26 with the sizes, so one 16-bit zero
  // brings it to 28. These 16 bytes make it 44, the header size written next.
  Put32(header, 0), Put16(header, 0x30), Put16(header, 0), Put32(header, 0), Put32(header, 0);
  Put32(out, uint32_t(AData.size())), Put32(out, uint32_t(header.size() + 8));
  // The padding after the data is not part of the data size written above.
  out += header + AData;
  while (out.size() % 4) out += '\0';
  return out;
}

}  // namespace

TEST_F(TClipboardTest, AFormResourceFileLoadsItsReport) {
  // A form holding a report (with a band and a data source it owns).
  TMemoryStream form;
  {
    TForm f(nullptr);
    f.SetName(u"FormX");
    auto* rep = new TQuickRep(&f);
    rep->SetName(u"Inner");
    rep->SetParent(&f);
    // Owned by the form although its parent is the report, as in a form made by a designer.
    auto* band = new TQRBand(&f);
    band->SetName(u"InnerBand");
    band->SetParent(rep);
    (new TDataSource(&f))->SetName(u"Source");
    TWriter w(form);
    w.WriteRootComponent(&f);
  }
  std::string path = TempFile("form.res");
  {
    // The stream is closed at the end of the block, so the file is complete before the editor
    // opens it.
    std::ofstream out(path, std::ios::binary);
    out << ResourceFile(std::string(form.Bytes().begin(), form.Bytes().end()));
  }
  Editor->Load(UTF8ToString(path));
  ASSERT_EQ(Editor->ControlCount(), 1);
  auto* report = dynamic_cast<TQuickRep*>(Editor->Controls(0));
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->Name(), u"Inner");
  EXPECT_EQ(Editor->MainControl(), report);
  // FindComponent looks through owned components, so finding the band and the data source here
  // means that loading passed them from the form to the report.
  EXPECT_NE(report->FindComponent(u"InnerBand"), nullptr);
  EXPECT_NE(report->FindComponent(u"Source"), nullptr);
  std::remove(path.c_str());
}

TEST_F(TClipboardTest, SavingWithoutAMainControlWritesAnEmptyFile) {
  std::string path = TempFile("empty.qrl");
  Editor->SetMainControl(nullptr);
  Editor->Save(UTF8ToString(path));
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  // Opened at its end, the file's position is its size. A file that could not be opened would give
  // -1, so 0 also shows that it was written.
  EXPECT_EQ(int(in.tellg()), 0);
  std::remove(path.c_str());
}

TEST_F(TClipboardTest, AFileOfNeitherKindShowsErrorAndKeepsTheDesign) {
  const std::string path = TempFile("junk.qrl");
  // Another layout, saved whole, to be cut short.
  std::string other;
  {
    TZRLMemoryStream s;
    Editor->SaveToStream(&s);
    other.assign(reinterpret_cast<const char*>(s.Memory()), size_t(s.Size()));
  }
  // Added after `other` was saved, so the design differs from the cut layouts, and a partly loaded
  // one could not pass for it.
  Label(Detail, 5, 5)->SetName(u"Unsaved");
  TZRLMemoryStream before;
  Editor->SaveToStream(&before);
  // No layout at all, one cut in half, and one short of its last three bytes, where nearly
  // everything can be read before the failure.
  for (const std::string& text : {std::string("this is no layout at all"), other.substr(0, other.size() / 2),
                                  other.substr(0, other.size() - 3)}) {
    SCOPED_TRACE(text.size());
    // The temporary stream closes at the end of this statement, before Load reads the file.
    std::ofstream(path, std::ios::binary) << text;
    std::vector<UnicodeString> shown;
    // Answers modal forms in place of a user: notes the text of a message box and ends the form
    // with OK, so the test does not wait.
    ZvSetModalHook([&](TCustomForm* f) {
      if (auto* box = dynamic_cast<TZCLMessageBoxForm*>(f)) shown.push_back(box->MessageLabel()->Caption());
      f->SetModalResult(mrOk);
    });
    Editor->Load(UTF8ToString(path));
    // Has to be taken off in each round, since the hook refers to `shown`, which ends with the
    // loop body.
    ZvSetModalHook(nullptr);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], u"error");
    // The design the user had, unsaved label and all, is the editor's again.
    TZRLMemoryStream after;
    Editor->SaveToStream(&after);
    ASSERT_EQ(after.Size(), before.Size());
    EXPECT_EQ(std::memcmp(after.Memory(), before.Memory(), size_t(before.Size())), 0);
  }
  std::remove(path.c_str());
}

TEST_F(TClipboardTest, StreamsNamingOtherClassesAreRefusedBeforeAnythingIsMade) {
  struct TCase {
    const char16_t* Root;
    const char16_t* Child;
  };
  // A root that is no layout component, a child of an unknown class, and a child whose class is
  // real but has no place in a layout.
  for (const TCase& c : {TCase{u"TForm", nullptr}, TCase{u"TQRBand", u"TNoSuchClass"}, TCase{u"TQRBand", u"TForm"}}) {
    SCOPED_TRACE(S8(c.Root));
    TZRLMemoryStream s;
    {
      TWriter w(s);
      // A hand-written stream: signature, class, name, no properties,
      // the child (if any), end.
      uint8_t sig[4] = {'T', 'P', 'F', '0'};
      w.Write(sig, 4);
      w.WriteStr(c.Root);
      w.WriteStr(u"X");
      // Ends the property list; the last WriteListEnd ends the list of children. A child carries
      // the same two lists of its own, hence the two ends after its name.
      w.WriteListEnd();
      if (c.Child) {
        w.WriteStr(c.Child);
        w.WriteStr(u"Y");
        w.WriteListEnd();
        w.WriteListEnd();
      }
      w.WriteListEnd();
    }
    s.SetPosition(0);
    int forms = Screen()->FormCount();
    EXPECT_THROW(QRReadLayoutComponent(s), EClassNotFound);
    // The form count is unchanged, so the class was refused without a form being left behind.
    EXPECT_EQ(Screen()->FormCount(), forms);
  }
}

namespace {

// A placeable label with an event, as a host's control would publish one.
class TQREventLabel : public TQRLabel {
 public:
  explicit TQREventLabel(TComponent* AOwner) : TQRLabel(AOwner, u"TQREventLabel") {}
  TZvNotifyEvent OnPing;
};

// Describes and registers the class on the first call; later calls return the same description. It
// must have run before a stream naming the class is read.
TZvClassRef EventLabelClass() {
  static TZvClassRef info = [] {
    TZvClassBuilder<TQREventLabel> b(u"TQREventLabel", ZvClassInfo<TQRLabel>());
    b.Owned().Event<&TQREventLabel::OnPing>(u"OnPing");
    RegisterEditorControl(b.Info());
    return b.Info();
  }();
  return info;
}

}  // namespace

TEST_F(TClipboardTest, EventNamesInAStreamStayUnbound) {
  EventLabelClass();
  TZRLMemoryStream s;
  {
    TWriter w(s);
    uint8_t sig[4] = {'T', 'P', 'F', '0'};
    w.Write(sig, 4);
    w.WriteStr(u"TQREventLabel");
    w.WriteStr(u"L");
    w.WriteStr(u"OnPing");
    // An event is stored as the name of a method, written as an identifier after the property's
    // name.
    w.WriteIdent(u"Evil");
    w.WriteListEnd();
    w.WriteListEnd();
  }
  // The plain reader binds names to the root's methods (and knows none).
  s.SetPosition(0);
  {
    TReader plain(s);
    // The delete is there for the case where a component is returned after all, so that the
    // failing test would not leak it.
    EXPECT_THROW(delete plain.ReadRootComponent(nullptr), EReadError);
  }
  // The failed read left the stream somewhere past its start.
  s.SetPosition(0);
  std::unique_ptr<TComponent> read(QRReadLayoutComponent(s));
  auto* label = dynamic_cast<TQREventLabel*>(read.get());
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->Name(), u"L");
  // The component is read in full and the method name is passed over, so the event stays empty
  // instead of the whole layout being refused.
  EXPECT_FALSE(label->OnPing);
}
