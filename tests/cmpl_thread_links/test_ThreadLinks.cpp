// The cross-thread links of the panel grid's tasks: workers on their own
// threads read a business object's fields and a data set's current record
// through a window of this (the user-interface) thread, which pumps its
// messages while they wait.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "BusObjSupport.h"
#include "DB.h"
#include "Forms.h"
#include "WinApi.h"
#include "iDataProtection.h"
#include "uBusObj.h"
#include "uLinkBusinessObject.h"
#include "uHelperTField.h"
#include "uObjectHandles.h"
#include "uParams.h"
#include "uRowBuffer.h"
#include "uZvDataSetToEvaluator.h"
#include "uZvMemoryData.h"

namespace {

// Counts the link messages that reached the window, so a test can tell a call that was answered
// empty from one that was never sent. It is atomic and starts from 0 in each test's SetUp.
std::atomic<int> gMessages{0};

// Both link messages carry the id of a call record in WPARAM. The handler writes its answer into
// the TMessage, and returning that Result is what hands it to the blocked sender. The count goes
// up before handling, so failed calls are counted too.
LRESULT LinkWindowProc(HWND h, UINT Msg, WPARAM w, LPARAM l) {
  TMessage m{Msg, w, l, 0};
  if (Msg == WM_ZV_LINKBUSINESSOBJECT) {
    ++gMessages;
    ZvHandleLinkBusinessObjectMessage(m);
    return m.Result;
  }
  if (Msg == WM_ZV_LINKDATASET) {
    ++gMessages;
    TZvDataSetToEvaluator::HandledMesasges(m);
    return m.Result;
  }
  return DefWindowProcW(h, Msg, w, l);
}

// A firm that knows no field "Nothing" without failing.
class TLinkFirm : public TTestFirm {
 public:
  using TTestFirm::TTestFirm;
  // A null result is a different outcome from an exception, and the link has to carry both. The
  // name is compared without regard to case.
  TZvParameter* CreateFieldParamRec(const UnicodeString& AFieldName) override {
    return SameText(AFieldName, u"Nothing") ? nullptr : TTestFirm::CreateFieldParamRec(AFieldName);
  }
};

// What a worker thread saw: the text of a value or of the exception, with
// the exception's class.
struct TSeen {
  UnicodeString Text;
  // Stays "none" when the call ended without an exception.
  std::string Class = "none";
};

class ThreadLinks : public BusObjFixture {
 protected:
  void SetUp() override {
    BusObjFixture::SetUp();
    RegisterClassW(u"ZvLinkTestWindow", &LinkWindowProc);
    // The window belongs to the thread that creates it, so its messages run here and only while
    // this thread pumps.
    window = CreateWindowExW(0, u"ZvLinkTestWindow", u"", 0, 0, 0, 10, 10, 0);
    gMessages = 0;
    firm = MakeObj<TLinkFirm>(app.Context());
    firm->SetFieldValueAsString(u"Name", u"Alfa s.r.o.");
    firm->SetFieldValueAsString(u"Code", u"A-1");
    firm->SetFieldValueAsFloat(u"Amount", 1234.5);
  }
  void TearDown() override {
    // Some tests destroy the window themselves, hence the check.
    if (IsWindow(window)) DestroyWindow(window);
    // The firm was made from the application's context, so it is released before the base fixture
    // takes that down.
    firm = nullptr;
    BusObjFixture::TearDown();
  }

  // Runs AWork on a worker thread while this thread pumps.
  void OnWorker(const std::function<void()>& AWork) {
    // The flag is atomic because both threads use it while running. The exception pointer needs no
    // such care: it is read only after the join.
    std::atomic<bool> done{false};
    std::exception_ptr failure;
    std::thread worker([&] {
      try {
        // An exception leaving the thread's function would end the process, so it is caught here
        // and raised again on the test's thread. Control reaches the done flag either way, and the
        // loop below ends.
        AWork();
      } catch (...) {
        failure = std::current_exception();
      }
      done = true;
    });
    // A message sent from the worker blocks it until this thread handles it. Joining straight away
    // would leave the two waiting for each other, so the loop pumps until the work is finished.
    while (!done) {
      ZvPump();
      std::this_thread::yield();
    }
    worker.join();
    if (failure) std::rethrow_exception(failure);
  }

  // The evaluator's two calls for one field.
  static TSeen Read(IZvBusinessData* AData, const UnicodeString& AField) {
    // The same steps serve the direct and the linked read, which makes their results comparable.
    // The parameter made by the first call is owned here and filled by the second. The particular
    // exception classes are caught ahead of Exception because the first matching handler wins.
    TSeen r;
    try {
      std::unique_ptr<TZvParameter> p(AData->CreateFieldParamRec(AField));
      if (!p) return {u"(nil)", "none"};
      AData->GetFieldValueRec(p.get(), 0, false);
      r.Text = p->GetAsString();
    } catch (const EDataProtection& e) {
      r = {e.Message(), "EDataProtection"};
    } catch (const EZvLinkBusinessObject& e) {
      r = {e.Message(), "EZvLinkBusinessObject"};
    } catch (const Exception& e) {
      r = {e.Message(), "Exception"};
    }
    return r;
  }
  TSeen ReadOnWorker(const IRef<IZvLinkBusinessObject>& ALink, const UnicodeString& AField) {
    TSeen r;
    // Read catches the exceptions on the worker itself, so the class noted is the one the link
    // raised there.
    OnWorker([&] { r = Read(dynamic_cast<IZvBusinessData*>(ALink.get()), AField); });
    return r;
  }
  IRef<IZvLinkBusinessObject> Link() { return ZvCreateLinkBusinessObject(IRef<IZvBusinessObject>(firm), window); }

  HWND window = 0;
  IRef<TLinkFirm> firm;
};

TEST_F(ThreadLinks, FieldsReadThroughTheLinkEqualTheDirectReads) {
  IRef<IZvLinkBusinessObject> link = Link();
  // The names cover set values, a field that was given none, an unknown name and the one that
  // answers null. The direct read is the yardstick, so an error counts as equal when its class and
  // text match.
  for (const char16_t* field : {u"Name", u"Code", u"Amount", u"Datum", u"NoSuchField", u"Nothing"}) {
    SCOPED_TRACE(S8(field));
    TSeen direct = Read(firm.get(), field);
    TSeen linked = ReadOnWorker(link, field);
    EXPECT_EQ(linked.Text, direct.Text);
    EXPECT_EQ(linked.Class, direct.Class);
  }
  EXPECT_EQ(ReadOnWorker(link, u"Name").Text, u"Alfa s.r.o.");
  EXPECT_EQ(ReadOnWorker(link, u"Nothing").Text, u"(nil)");
  // A refusal on the window's thread arrives as the same class and text.
  firm->ProtectName = true;
  TSeen direct = Read(firm.get(), u"Name");
  ASSERT_EQ(direct.Class, "EDataProtection");
  TSeen linked = ReadOnWorker(link, u"Name");
  EXPECT_EQ(linked.Class, "EDataProtection");
  EXPECT_EQ(linked.Text, direct.Text);
  // No call record may be left behind, neither by the reads that succeeded nor by those that
  // raised.
  EXPECT_EQ(TZvLinkCallRecords::Count(), 0u);
}

TEST_F(ThreadLinks, ForbiddenTypesTravelAsBits) {
  struct Case {
    TZvDataTypes set;
    int64_t bits;
  };
  // Each type is the bit of its ordinal: dtString is bit 1 and dtInt64 bit 25, so the set is 2 +
  // 33554432 = 33554434. The last case gives 1 + 65536.
  for (Case k : {Case{ZvTypeSet({dtString, dtInt64}), 33554434}, Case{0, 0},
                 Case{ZvTypeSet({dtUnknown, dtMemo}), (1 << 0) | (1 << 16)}}) {
    TWMZvLinkBusinessObject r;
    r.Params.resize(2);
    // The second argument is the slot in Params, which has to exist already, hence the resize.
    // Slot 1 shows that the index is respected.
    r.ConvertTZvDataTypesToInteger(k.set, 1);
    EXPECT_EQ(r.Params[1].AsInt64(), k.bits);
    EXPECT_EQ(r.ConvertIntegerToTZvDataTypes(1), k.set);
  }
  // Bits above the last data type are ignored.
  TWMZvLinkBusinessObject r;
  // The shift binds tighter than the bitwise or, so this is bit 40 plus bit 1. Only bit 1,
  // dtString, comes back.
  r.Params = {Variant(int64_t(1) << 40 | 2)};
  EXPECT_EQ(r.ConvertIntegerToTZvDataTypes(0), TZvDataTypes(1) << dtString);
}

TEST_F(ThreadLinks, WindowSideAnswersByTheRecordsName) {
  struct Case {
    const char16_t* func;
    LRESULT answer;
  };
  // The function's name is matched without regard to case, and a name the window side does not
  // serve answers 0.
  for (Case k : {Case{u"createfieldparamrec", 1}, Case{u"CreateFieldParamRec", 1}, Case{u"SetFieldValueRec", 0},
                 Case{u"GetOID", 0}}) {
    SCOPED_TRACE(S8(k.func));
    TWMZvLinkBusinessObject r;
    // The record names the object by a handle, not by its address.
    r.BO = TZvObjectHandles::HandleOf(firm.get());
    r.Func = k.func;
    r.Params = {Variant(UnicodeString(u"Name"))};
    int64_t id = TZvLinkCallRecords::Add(TZvLinkCallRecords::rkBusinessObject, &r);
    // Starts at a value that is neither answer, so a message that was never handled cannot pass
    // for one.
    LRESULT answer = -1;
    OnWorker([&] { answer = SendMessageW(window, WM_ZV_LINKBUSINESSOBJECT, static_cast<WPARAM>(id), 0); });
    TZvLinkCallRecords::Remove(id);
    EXPECT_EQ(answer, k.answer);
    // A parameter is handed back exactly when the answer is 1. It then belongs to the caller, who
    // deletes it; deleting null does nothing.
    EXPECT_EQ(r.DataP != nullptr, k.answer == 1);
    delete r.DataP;
  }
  // An id that is no live record, or one of the other kind, reaches nothing.
  TWMZvLinkBusinessObject r;
  r.BO = TZvObjectHandles::HandleOf(firm.get());
  r.Func = u"CreateFieldParamRec";
  r.Params = {Variant(UnicodeString(u"Name"))};
  // The record itself is complete and would be served, but it is registered as the data-set kind
  // while the business-object message is sent.
  int64_t id = TZvLinkCallRecords::Add(TZvLinkCallRecords::rkDataSet, &r);
  // Sent from the window's own thread, the message runs the window procedure directly, so no
  // worker or pump is needed.
  EXPECT_EQ(SendMessageW(window, WM_ZV_LINKBUSINESSOBJECT, static_cast<WPARAM>(id), 0), 0);
  EXPECT_EQ(SendMessageW(window, WM_ZV_LINKBUSINESSOBJECT, static_cast<WPARAM>(id + 1000), 0), 0);
  TZvLinkCallRecords::Remove(id);
  EXPECT_EQ(r.DataP, nullptr);
}

TEST_F(ThreadLinks, AGoneWindowAnswersNotResponse) {
  IRef<IZvLinkBusinessObject> link = Link();
  // The window goes after the link was made, so the link holds a handle that no longer leads
  // anywhere. The call raises instead of waiting.
  DestroyWindow(window);
  TSeen seen = ReadOnWorker(link, u"Name");
  EXPECT_EQ(seen.Class, "EZvLinkBusinessObject");
  EXPECT_EQ(seen.Text, u"Handled object not response");
  EXPECT_EQ(TZvLinkCallRecords::Count(), 0u);
}

TEST_F(ThreadLinks, OtherOperationsFailWithoutSending) {
  IRef<IZvLinkBusinessObject> link = Link();
  auto* bo = dynamic_cast<IZvBusinessObject*>(link.get());
  ASSERT_NE(bo, nullptr);
  std::string seen;
  OnWorker([&] {
    try {
      // Only the field reads travel. Other methods raise an assertion on the calling thread, and
      // the message count of 0 below shows that nothing was sent.
      bo->GetOID();
    } catch (const EAssertionFailed& e) {
      seen = S8(e.Message());
    } catch (const Exception& e) {
      seen = "other: " + S8(e.Message());
    }
  });
  EXPECT_NE(seen.find("Assertion failure"), std::string::npos) << seen;
  EXPECT_NE(seen.find("uLinkBusinessObject"), std::string::npos) << seen;
  auto* data = dynamic_cast<IZvBusinessData*>(link.get());
  EXPECT_THROW(data->GetCount(), EAssertionFailed);
  IRef<IRc<TZvParameters>> enabled;
  EXPECT_THROW(data->ExcludeDisabledFields(nullptr, enabled, false, false), EAssertionFailed);
  EXPECT_EQ(gMessages.load(), 0);
  // Only framework business objects can be linked.
  EXPECT_THROW(ZvCreateLinkBusinessObject(IRef<IZvBusinessObject>(MakeObj<TZvBusinessObjectStub>()), window),
               EInvalidCast);
}

// ---------------------------------------------------------------------------
// The data-set view

class TViewData : public TZvMemoryDataset {
 public:
  using TZvMemoryDataset::TZvMemoryDataset;
  UnicodeString GetFieldDisplayText(const UnicodeString& AFieldName) override {
    if (SameText(AFieldName, u"Secret")) return SZvProtectedFieldText;
    return TZvMemoryDataset::GetFieldDisplayText(AFieldName);
  }
  TFieldToEvaluatorData GetFieldToEvaluatorData(const UnicodeString& AFieldName) override {
    // This raises where the display text above answers the mask, so the two ways of reading a
    // protected field can be told apart.
    if (SameText(AFieldName, u"Secret")) throw EDataProtection_CannotRead(u"Položka Secret je chráněna");
    return TZvMemoryDataset::GetFieldToEvaluatorData(AFieldName);
  }
};

class DataSetView : public ThreadLinks {
 protected:
  void SetUp() override {
    ThreadLinks::SetUp();
    data = new TViewData(nullptr);
    data->FieldDefs().Add(u"Name", ftWideString, 20);
    data->FieldDefs().Add(u"Amount", ftInteger);
    data->FieldDefs().Add(u"Secret", ftWideString, 20);
    data->Open();
    data->AppendRecord({Variant(u"A"), Variant(int32_t(1)), Variant(u"x")});
    data->AppendRecord({Variant(u"B"), Variant(int32_t(2)), Variant(u"y")});
    // The views are pinned to the current record, so the tests start from a known one, "A".
    data->First();
  }
  void TearDown() override {
    // A test that frees the data set early sets the pointer to null, which makes this delete
    // harmless.
    delete data;
    ThreadLinks::TearDown();
  }
  // Hides the fixture's static Read of the same name. Both calls run in one piece of work, and
  // each sends its own message.
  std::pair<TFieldToEvaluatorData, UnicodeString> Read(IZvDataSetToEvaluator* AView, const UnicodeString& AField) {
    std::pair<TFieldToEvaluatorData, UnicodeString> r;
    OnWorker([&] {
      r.first = AView->GetFieldToEvaluatorData(AField);
      r.second = AView->GetFieldDisplayText(AField);
    });
    return r;
  }
  TViewData* data = nullptr;
};

TEST_F(DataSetView, PinnedToTheRecordOfItsCreation) {
  IRef<TZvDataSetToEvaluator> view = MakeObj<TZvDataSetToEvaluator>(data, window);
  auto a = Read(view.get(), u"Name");
  EXPECT_EQ(a.first.DataType, ftWideString);
  EXPECT_EQ(a.first.DataString, u"A");
  EXPECT_EQ(a.second, u"A");
  EXPECT_EQ(Read(view.get(), u"Amount").first.DataInt, 1);
  // Once the data set stands on another record, the view answers an unknown type and an empty text
  // rather than the values of "B". Going back to the first record makes it answer again.
  data->Next();
  auto b = Read(view.get(), u"Name");
  EXPECT_EQ(b.first.DataType, ftUnknown);
  EXPECT_EQ(b.second, u"");
  data->First();
  EXPECT_EQ(Read(view.get(), u"Name").first.DataString, u"A");
  EXPECT_EQ(Read(view.get(), u"Missing").first.DataType, ftUnknown);
  UnicodeString secret;
  OnWorker([&] { secret = view->GetProtectedDisplayText(u"Secret"); });
  EXPECT_EQ(secret, u"*****");
  EXPECT_EQ(TZvLinkCallRecords::Count(), 0u);
}

TEST_F(DataSetView, ARefusalArrivesAsItsClass) {
  IRef<TZvDataSetToEvaluator> view = MakeObj<TZvDataSetToEvaluator>(data, window);
  std::string cls;
  UnicodeString text;
  OnWorker([&] {
    try {
      // The exception is raised on the window's thread, yet the worker catches it by its own class
      // and with its text intact.
      view->GetFieldData(u"Secret");
    } catch (const EDataProtection& e) {
      cls = "EDataProtection";
      text = e.Message();
    } catch (const Exception& e) {
      cls = "Exception";
    }
  });
  EXPECT_EQ(cls, "EDataProtection");
  EXPECT_EQ(text, u"Položka Secret je chráněna");
}

TEST_F(DataSetView, ARecordBeingInsertedIsNamedByItsBuffer) {
  // The new record is not posted yet, so the view can only hold on to its buffer. After Cancel
  // that buffer no longer stands for a record, and the answer is empty.
  data->Append();
  data->FieldByName(u"Name")->SetAsString(u"C");
  IRef<TZvDataSetToEvaluator> view = MakeObj<TZvDataSetToEvaluator>(data, window);
  EXPECT_EQ(Read(view.get(), u"Name").first.DataString, u"C");
  data->Cancel();
  EXPECT_EQ(Read(view.get(), u"Name").first.DataType, ftUnknown);
}

TEST_F(DataSetView, AFreedDataSetOrAGoneWindowAnswersEmpty) {
  IRef<TZvDataSetToEvaluator> view = MakeObj<TZvDataSetToEvaluator>(data, window);
  delete data;
  // Keeps TearDown from freeing the data set a second time.
  data = nullptr;
  auto r = Read(view.get(), u"Name");
  EXPECT_EQ(r.first.DataType, ftUnknown);
  EXPECT_EQ(r.second, u"");
  // Two messages, one for each call in Read: the window was still there and found no data set
  // behind the handle.
  EXPECT_EQ(gMessages.load(), 2);  // asked, and answered empty

  data = new TViewData(nullptr);
  data->FieldDefs().Add(u"Name", ftWideString, 20);
  data->Open();
  data->AppendRecord({Variant(u"A")});
  IRef<TZvDataSetToEvaluator> other = MakeObj<TZvDataSetToEvaluator>(data, window);
  // Unlike the business-object link, which raises when its window is gone, the view answers an
  // unknown type.
  DestroyWindow(window);
  EXPECT_EQ(Read(other.get(), u"Name").first.DataType, ftUnknown);
}

}  // namespace
