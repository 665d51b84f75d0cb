// The combo box and memo under test: a shown form over an in-memory table
// (text "Name", integer "Count", wide memo "Note", binary blob "Data" and the
// protected text "Secret" and memo "SecretNote"), the shipped style manager
// and image-list registry, and the units of both controls started.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "../zcl_boxes/ZclBoxesFixture.h"
#include "Clipbrd.h"
#include "Clock.h"
#include "PictureCompare.h"
#include "PictureFonts.h"
#include "RxMemDS.h"
#include "ZvSound.h"
#include "iDatasetDataProtection.h"
#include "uDataSetLinks.h"
#include "uZCLComboBox.h"
#include "uZCLMemo.h"
#include "uZvComboBox.h"
#include "uZvMemo.h"

// The table: the fields named in Hidden are protected from this user;
// reading a blob fails with EInvalidOperation while FailBlobReads is set.
class TTextCtrlsTable : public TRxMemoryData, public virtual IZvDatasetDataProtection {
 public:
  explicit TTextCtrlsTable(TComponent* AOwner) : TRxMemoryData(AOwner) {}
  // Looks the name up in Hidden on every call, so a test may change the set at any time; the
  // second argument plays no part.
  bool Accessible(const UnicodeString& AFieldName, const UnicodeString&) override {
    return Hidden.count(AFieldName) == 0;
  }
  bool AccessibleByField(TField* AField) override { return Accessible(AField->FieldName(), u""); }
  std::unique_ptr<TStream> CreateBlobStream(TField* Field, TBlobStreamMode Mode) override {
    // Only reading fails. A stream opened for writing still works, so blobs can be filled while
    // the flag is set.
    if (FailBlobReads && Mode == bmRead) throw EInvalidOperation(u"Obsah nelze přečíst");
    return TRxMemoryData::CreateBlobStream(Field, Mode);
  }
  std::set<UnicodeString> Hidden{u"Secret", u"SecretNote"};
  bool FailBlobReads = false;
};

// Records the steps of the edit-operation protocol of either control.
template <class TBase>
class TTextCtrlsJournal : public TBase {
 public:
  using TBase::TBase;
  // Steps in the order in which they ran, added to until a test clears it.
  std::vector<std::string> Journal;
  // Runs inside AfterPaste once the step is recorded; it may look at the state of that moment or
  // raise to make the step fail.
  std::function<void()> OnAfterPaste;
  // This step and the After steps only record and do not go on to TBase, so the control's own work
  // in them is left out. The Before steps do call it.
  void EditOperationFailed() override { Journal.push_back("EditOperationFailed"); }
  void AfterPaste() override {
    Journal.push_back("AfterPaste");
    if (OnAfterPaste) OnAfterPaste();
  }
  void AfterCut() override { Journal.push_back("AfterCut"); }
  void AfterUndo() override { Journal.push_back("AfterUndo"); }
  void AfterClear() override { Journal.push_back("AfterClear"); }
  void AfterUnboundEdit() override { Journal.push_back("AfterUnboundEdit"); }
  void BeforeCut() override {
    // Recorded ahead of the base call, because that call may veto the cut with an exception and
    // the entry must be there even then.
    Journal.push_back("BeforeCut");
    TBase::BeforeCut();
  }
  void BeforePaste() override {
    Journal.push_back("BeforePaste");
    TBase::BeforePaste();
  }
  void BeforeUndo() override {
    Journal.push_back("BeforeUndo");
    TBase::BeforeUndo();
  }
  void BeforeClear() override {
    Journal.push_back("BeforeClear");
    TBase::BeforeClear();
  }
  // Every cut the control's own window received, with its parameters.
  std::vector<std::pair<WPARAM, LPARAM>> Cuts;
  // Sees only what reaches the control's own window. The inner edit of a combo box is a separate
  // window, so an entry here means that the combo itself was sent a cut.
  void Dispatch(TMessage& M) override {
    if (M.Msg == WM_CUT) Cuts.emplace_back(M.WParam, M.LParam);
    TBase::Dispatch(M);
  }
};
using TTextCtrlsMemo = TTextCtrlsJournal<TZvMemo>;
using TTextCtrlsCombo = TTextCtrlsJournal<TZvComboBox>;

class TextCtrlsTest : public ZclBoxesTest {
 protected:
  void SetUp() override {
    ZclBoxesTest::SetUp();
    // Both units are started before the first control is made, and the clipboard, beep and message
    // box records are emptied so that a test finds only its own entries.
    uZvMemoInitialization();
    uZvComboBoxInitialization();
    ZvResetClipboard();
    ZvClearBeepLog();
    ZvClearMessageBoxRecords();
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(50, 50, 400, 300);
    form->Show();
    table = new TTextCtrlsTable(form.get());
    table->FieldDefs().Add(u"Name", ftWideString, 20);
    table->FieldDefs().Add(u"Count", ftInteger);
    table->FieldDefs().Add(u"Note", ftWideMemo);
    table->FieldDefs().Add(u"Data", ftBlob);
    table->FieldDefs().Add(u"Secret", ftWideString, 20);
    table->FieldDefs().Add(u"SecretNote", ftWideMemo);
    table->Open();
    table->FieldByName(u"Note")->SetDisplayLabel(u"Poznámka");
    // The values follow the order of the field definitions, so Name is "N" and Count is 7.
    // AppendRecord also posts, which leaves the table browsing on this one record.
    table->AppendRecord({Variant(u"N"), Variant(7), Variant(u"první\r\ndruhá"), Variant(u"bin"), Variant(u"tajné"),
                         Variant(u"tajná poznámka")});
    source = new TDataSource(form.get());
    source->SetDataSet(table);
    other = new TEdit(form.get());
    other->SetBounds(10, 250, 100, 21);
    other->SetParent(form.get());
    ZvPump();
  }
  void TearDown() override {
    // The form goes first and takes the table, the source and the controls with it, while the
    // units they rely on are still running.
    form.reset();
    ZvResetClipboard();
    uZvComboBoxFinalization();
    uZvMemoFinalization();
    ZclBoxesTest::TearDown();
  }
  template <class T>
  T* Place(int L, int T_, int W, int H, TWinControl* AParent = nullptr) {
    // The form owns the control whatever parent is given, so a test must not delete it.
    auto* c = new T(form.get());
    c->SetParent(AParent ? AParent : form.get());
    c->SetBounds(L, T_, W, H);
    return c;
  }
  template <class T>
  T* Bind(T* AControl, const UnicodeString& AField) {
    AControl->SetDataSource(source);
    AControl->SetDataField(AField);
    return AControl;
  }
  void SetField(const UnicodeString& AField, const Variant& AValue) {
    // Changes the current record from outside any control and posts at once, so the table is
    // browsing again afterwards.
    table->Edit();
    table->FieldByName(AField)->SetValue(AValue);
    table->Post();
  }
  std::unique_ptr<TForm> form;
  // This pointer and the two below belong to the form and dangle once TearDown has reset it.
  TTextCtrlsTable* table = nullptr;
  TDataSource* source = nullptr;
  TEdit* other = nullptr;
};
