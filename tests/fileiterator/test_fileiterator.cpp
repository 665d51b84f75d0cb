/*
 * Runs TZCLFileIterator over a small real folder tree, which the fixture builds afresh for each
 * test. The shared iterator hands the names it finds to an add handler that collects them, and the
 * tests swap handlers or options, walk again and compare the sorted names. Handlers run inside
 * Iterate, so the tests also use them to cancel, throw or change settings while a walk is active.
 * The streaming test writes a form with an iterator on it, reads it back and checks that the
 * events reach the new form.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "FileSupport.h"
#include "Filer.h"
#include "Forms.h"
#include "uZCLFileIterator.h"

namespace {

// The working folder while it lives.
class TWorkingFolder {
 public:
  // If getcwd fails, fOld stays empty and the destructor then leaves the working folder alone.
  explicit TWorkingFolder(const std::string& APath) {
    char buf[4096];
    if (getcwd(buf, sizeof buf)) fOld = buf;
    EXPECT_EQ(chdir(APath.c_str()), 0);
  }
  // Goes back before the fixture's own members are destroyed, as locals of a test body die first.
  // A failed return is only recorded, since a fatal assertion cannot be used in a destructor.
  ~TWorkingFolder() {
    if (!fOld.empty() && chdir(fOld.c_str()) != 0) ADD_FAILURE() << "back to " << fOld;
  }

 private:
  std::string fOld;
};

// root/a.txt (5 bytes), root/sub/b.txt, root/sub/deep/a.txt, root/.cache/c.txt,
// root/loop -> root (a link back to the root).
class FileIterator : public ::testing::Test {
 protected:
  TTempFolder tmp{"olvar-iter"};
  std::string root;
  TZCLFileIterator it{nullptr};
  std::vector<std::u16string> added;

  void SetUp() override {
    root = tmp.Path() + "root";
    mkdir(root.c_str(), 0700);
    mkdir((root + "/sub").c_str(), 0700);
    mkdir((root + "/sub/deep").c_str(), 0700);
    mkdir((root + "/.cache").c_str(), 0700);
    std::ofstream(root + "/a.txt") << "hello";
    std::ofstream(root + "/sub/b.txt") << "b";
    std::ofstream(root + "/sub/deep/a.txt") << "a";
    std::ofstream(root + "/.cache/c.txt") << "c";
    // A walk that followed this link would enter the root again and report loop/a.txt as well.
    ASSERT_EQ(symlink(root.c_str(), (root + "/loop").c_str()), 0);
    it.SetRootFolder(U16(root));
    it.SetOnAddFile([this](TObject*, const UnicodeString& n, const TZCLFileInfo&) { added.push_back(n); });
  }
  // Sorts a copy: the order in which a folder lists its entries is not fixed, so the tests compare
  // sorted names.
  std::vector<std::u16string> Sorted() {
    auto v = added;
    std::sort(v.begin(), v.end());
    return v;
  }
  std::u16string R(const char* rel) { return U16(root) + u"/" + U16(rel); }
};

TEST_F(FileIterator, WalksEveryFileDepthFirstSkippingDotFoldersAndFolderLinks) {
  it.Iterate();
  EXPECT_EQ(Sorted(), (std::vector<std::u16string>{R("a.txt"), R("sub/b.txt"), R("sub/deep/a.txt")}));
  EXPECT_TRUE(it.IsIdle());
  // A trailing delimiter gives the same names.
  added.clear();
  it.SetRootFolder(U16(root + "/"));
  it.Iterate();
  EXPECT_EQ(Sorted(), (std::vector<std::u16string>{R("a.txt"), R("sub/b.txt"), R("sub/deep/a.txt")}));
}

TEST_F(FileIterator, OptionsChooseNamesDetailsAndDepth) {
  TZCLFileInfo seen;
  std::vector<int> sizes;
  it.SetOnAddFile([&](TObject*, const UnicodeString& n, const TZCLFileInfo& i) {
    added.push_back(n);
    sizes.push_back(i.Size);
    // Of the four files only root/a.txt has 5 bytes, so its size picks out the details to keep.
    if (i.Size == 5) seen = i;
  });
  it.SetOptions({fiDetails, fiRecurseFolders});  // bare names repeat across folders
  it.Iterate();
  EXPECT_EQ(Sorted(), (std::vector<std::u16string>{u"a.txt", u"a.txt", u"b.txt"}));
  added.clear();
  it.SetOptions({fiPath});
  it.Iterate();
  EXPECT_EQ(Sorted(), std::vector<std::u16string>{R("a.txt")});
  EXPECT_EQ(it.Options(), TZCLFileIteratorOptions{fiPath});
  std::sort(sizes.begin(), sizes.end());
  // sizes is not cleared between the walks: 5, 1 and 1 come from the first, 0 from the second.
  // That 0 also leaves seen as the first walk filled it.
  EXPECT_EQ(sizes, (std::vector<int>{0, 1, 1, 5}));  // details only while fiDetails
  EXPECT_NE(seen.Time, 0);
  EXPECT_TRUE(seen.Attr & faArchive);
}

TEST_F(FileIterator, QueryFiltersCancelStopsAndEventsBracketTheWalk) {
  std::vector<std::u16string> events;
  it.SetOnActivate([&](TObject*) { events.push_back(u"activate"); });
  it.SetOnTerminate([&](TObject*) { events.push_back(u"terminate"); });
  // can arrives as true, so the handler has to act just for the name it refuses.
  it.SetOnAddFileQuery([&](TObject*, const UnicodeString& n, const TZCLFileInfo&, bool& can) {
    if (n.find(u"b.txt") != std::u16string::npos) can = false;
  });
  it.Iterate();
  EXPECT_EQ(Sorted(), (std::vector<std::u16string>{R("a.txt"), R("sub/deep/a.txt")}));
  EXPECT_EQ(events, (std::vector<std::u16string>{u"activate", u"terminate"}));

  added.clear();
  it.SetOnAddFile([&](TObject*, const UnicodeString& n, const TZCLFileInfo&) {
    added.push_back(n);
    it.Cancel();
  });
  it.Iterate();
  // The count alone is checked, as which file comes first depends on the folder's listing.
  EXPECT_EQ(added.size(), 1u);
  EXPECT_EQ(it.Status(), fsIdle);
}

TEST_F(FileIterator, ChangesAndNestedWalksAreRefusedWhileActive) {
  int refusals = 0;
  // Both refusals are caught inside the handler, so the walk itself goes on until Cancel. Without
  // Cancel the three files would give 2 refusals each, 6 in all.
  it.SetOnAddFile([&](TObject*, const UnicodeString&, const TZCLFileInfo&) {
    try {
      it.SetOptions({});
    } catch (const EZCLFileIteratorError& e) {
      EXPECT_EQ(e.Message(), SZCLFileIteratorChangeWhileActive);
      ++refusals;
    }
    try {
      it.Iterate();
    } catch (const EZCLFileIteratorError& e) {
      EXPECT_EQ(e.Message(), SZCLFileIteratorBusy);
      ++refusals;
    }
    it.Cancel();
  });
  it.Iterate();
  EXPECT_EQ(refusals, 2);
  EXPECT_EQ(it.Options(), (TZCLFileIteratorOptions{fiPath, fiDetails, fiRecurseFolders}));
}

TEST_F(FileIterator, HandlerErrorsReachTheCallerAfterTerminateAndUnlistableRootsEndAtOnce) {
  bool terminated = false;
  it.SetOnTerminate([&](TObject*) { terminated = true; });
  it.SetOnAddFile([](TObject*, const UnicodeString&, const TZCLFileInfo&) { throw EAbort(u"stop"); });
  // The handler's exception passes through Iterate, yet by then the terminate event has run and
  // the iterator is idle again.
  EXPECT_THROW(it.Iterate(), EAbort);
  EXPECT_TRUE(terminated);
  EXPECT_TRUE(it.IsIdle());

  // The default root is a drive of the platform, a relative name here: the
  // working folder is never walked, even when it holds a "C:".
  TZCLFileIterator fresh(nullptr);
  EXPECT_EQ(fresh.RootFolder(), u"C:");
  // From here the relative name "C:" means a folder that exists and holds x.txt, so a walk of it
  // would show up as files == 1.
  TWorkingFolder here(tmp.Path());
  mkdir((tmp.Path() + "C:").c_str(), 0700);
  std::ofstream(tmp.Path() + "C:/x.txt") << "x";
  int events = 0, files = 0;
  fresh.SetOnActivate([&](TObject*) { ++events; });
  fresh.SetOnTerminate([&](TObject*) { ++events; });
  fresh.SetOnAddFile([&](TObject*, const UnicodeString&, const TZCLFileInfo&) { ++files; });
  fresh.Iterate();
  EXPECT_EQ(events, 2);
  EXPECT_EQ(files, 0);
  // Without an add handler nothing runs, not even the events.
  TZCLFileIterator idle(nullptr);
  idle.SetOnActivate([&](TObject*) { ++events; });
  idle.Iterate();
  EXPECT_EQ(events, 2);
}

// A form that publishes handlers of the iterator's events.
class TScanForm : public TForm {
 public:
  using TForm::TForm;
  std::vector<std::string> Calls;
  void ScanStarted(TObject*) { Calls.push_back("started"); }
  void FileFound(TObject*, const UnicodeString& AName, const TZCLFileInfo&) { Calls.push_back("found " + U8(AName)); }
  void FileQuery(TObject*, const UnicodeString&, const TZCLFileInfo&, bool&) { Calls.push_back("query"); }
};

void RegisterScanForm() {
  ZvRegisterControlClasses();
  uZCLFileIteratorInitialization();
  // Class info lasts for the whole process, so a second call must not build and register the class
  // again.
  if (ZvClassInfo<TScanForm>()) return;
  TZvClassBuilder<TScanForm>(u"TScanForm", ZvClassInfo<TForm>()).Owned().Method<&TScanForm::ScanStarted>(u"ScanStarted");
  ZCLPublishFileEventMethod<TZCLAddFileEvent, TScanForm, &TScanForm::FileFound>(u"FileFound");
  ZCLPublishFileEventMethod<TZCLAddFileQueryEvent, TScanForm, &TScanForm::FileQuery>(u"FileQuery");
  RegisterClass(ZvClassInfo<TScanForm>());
}

TEST_F(FileIterator, StreamsWithItsFormAndItsEventsCallTheReadFormsMethods) {
  ZvResetHeadless();
  RegisterScanForm();
  TScanForm source(nullptr);
  source.SetName(u"Scan");
  auto* iter = new TZCLFileIterator(&source);
  iter->SetName(u"Files");
  iter->SetRootFolder(U16(root + "/sub"));
  iter->SetOptions({fiDetails});
  // The handlers are bound to source here; after reading, the same methods must be bound to the
  // form that was read.
  iter->SetOnActivate(TZCLNotifyEvent::Bind<TScanForm, &TScanForm::ScanStarted>(&source));
  iter->SetOnAddFile(TZCLAddFileEvent::Bind<TScanForm, &TScanForm::FileFound>(&source));
  iter->SetOnAddFileQuery(TZCLAddFileQueryEvent::Bind<TScanForm, &TScanForm::FileQuery>(&source));
  TMemoryStream m;
  TWriter w(m);
  w.WriteRootComponent(&source);
  TMemoryStream in(m.Bytes());
  TReader r(in);
  std::unique_ptr<TComponent> read(r.ReadRootComponent(nullptr));
  auto* form = dynamic_cast<TScanForm*>(read.get());
  ASSERT_NE(form, nullptr);
  auto* iter2 = dynamic_cast<TZCLFileIterator*>(form->FindComponent(u"Files"));
  ASSERT_NE(iter2, nullptr);
  EXPECT_EQ(iter2->RootFolder(), U16(root + "/sub"));
  EXPECT_EQ(iter2->Options(), TZCLFileIteratorOptions{fiDetails});
  EXPECT_EQ(iter2->OnAddFile(), (TZCLAddFileEvent::Bind<TScanForm, &TScanForm::FileFound>(form)));
  EXPECT_FALSE(iter2->OnTerminate());
  iter2->Iterate();
  // fiDetails alone gives the bare name and stays in sub, so sub/deep/a.txt is missing. The query
  // runs before the add event.
  EXPECT_EQ(form->Calls, (std::vector<std::string>{"started", "query", "found b.txt"})) << "not recursing";
  EXPECT_TRUE(source.Calls.empty());
  // Empty options are stored too (a new iterator has all three).
  iter2->SetOptions({});
  iter2->SetRootFolder(u"C:");
  TMemoryStream m2;
  TWriter w2(m2);
  w2.WriteRootComponent(form);
  TMemoryStream in2(m2.Bytes());
  TReader r2(in2);
  std::unique_ptr<TComponent> again(r2.ReadRootComponent(nullptr));
  auto* iter3 = dynamic_cast<TZCLFileIterator*>(again->FindComponent(u"Files"));
  ASSERT_NE(iter3, nullptr);
  EXPECT_EQ(iter3->Options(), TZCLFileIteratorOptions{});
  EXPECT_EQ(iter3->RootFolder(), u"C:");
}

TEST_F(FileIterator, WhileLoadingAWalkingIteratorTakesItsSettings) {
  bool loaded = false;
  it.SetOnAddFile([&](TObject*, const UnicodeString&, const TZCLFileInfo&) {
    if (loaded) return;
    loaded = true;
    {
      // Marks the iterator as loading until the block ends, and in that state the setters accept
      // changes that they refuse during a walk. The next SetOptions must stay outside the block to
      // be refused.
      TComponentLoading loading(&it);
      it.SetOptions({fiPath});
      it.SetRootFolder(u"/read");
    }
    EXPECT_THROW(it.SetOptions({}), EZCLFileIteratorError) << "loaded, the walk's rule again";
    it.Cancel();
  });
  it.Iterate();
  EXPECT_TRUE(loaded);
  EXPECT_EQ(it.Options(), TZCLFileIteratorOptions{fiPath});
  EXPECT_EQ(it.RootFolder(), u"/read");
}

}  // namespace
