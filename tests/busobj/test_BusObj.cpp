/*
 * Tests the business object base through a small test firm: states and update blocks, change
 * notices, field access by code, name and path, binding to an object space, script hooks, monikers
 * and the SQL built from fields and keys. SetStr and GetStr go through the access by code, while
 * the path tests hand over a parameter whose name is the path. A new firm starts out as osInvalid,
 * so tests that write and watch the result first set the state to 0. Much of the wording checked
 * here is user-visible text, compared in full together with its error code.
 */
#include <gtest/gtest.h>

#include <thread>

#include "BusObjSupport.h"
#include "Lists.h"
#include "iZRLGuids.h"
#include "uError.h"
#include "uKeyDescriptions.h"
#include "uKeysDefinition.h"

namespace {

using TSink = TTestChangeSink;

IRef<TSink> Advise(TZvCustomBusinessObject& O) { return ZvTestAdvise(O); }

// The field is chosen by code, so the parameter's own name is a mere filler.
void SetStr(TZvCustomBusinessObject& O, int32_t ACode, const UnicodeString& AValue) {
  std::unique_ptr<TZvParameter> p(TZvParameter::CreateFromDataType(dtString, u"x"));
  p->SetAsString(AValue);
  O.InternalSetFieldValue(ACode, p.get(), false);
}

UnicodeString GetStr(TZvCustomBusinessObject& O, int32_t ACode, bool AIgnore = false) {
  std::unique_ptr<TZvParameter> p(TZvParameter::CreateFromDataType(dtString, u"x"));
  O.GetFieldValue(ACode, p.get(), AIgnore);
  return p->GetAsString();
}

template <class F>
void ExpectZvError(F&& AStep, int32_t ACode, const UnicodeString& AMessage) {
  ZvTestExpectError(std::forward<F>(AStep), ACode, AMessage);
}

class BusObj : public BusObjFixture {};

}  // namespace

TEST_F(BusObj, FreshObjectIsInvalidWithNullIdentity) {
  IRef<TTestFirm> f = NewFirm();
  EXPECT_EQ(f->GetState(), ZvMakeSet<TZvBusinessObjectStates>({osInvalid}));
  EXPECT_EQ(f->GetOID(), u"0000000000");
  EXPECT_EQ(f->GetVersion(), 0);
  EXPECT_EQ(f->GetDisplayName(), u"");
  EXPECT_EQ(f->GetDisplayTypeName(), u"Firma");
  // The two spaces are intended: the message puts the display name between them, and that of a
  // fresh object is empty.
  ExpectZvError([&] { f->CheckNotInvalid(); }, 7, u"Objekt  již není platný");
  f->IncludeInternalState(osLoading);
  f->IncludeInternalState(osSaving);
  // The message lists the transitional states that block the call, not the osInvalid the object
  // started with.
  ExpectZvError([&] { f->CheckNotInTransition(); }, 1510,
                u"Objekt je v přechodovém stavu (ClassName: TTestFirm States: osLoading osSaving)");
  EXPECT_TRUE(f->SupportsUserFields());
  IRef<TZvCustomBusinessObject> base = MakeObj<TZvCustomBusinessObject>(kTestFirmClass);
  EXPECT_FALSE(base->SupportsUserFields());
  EXPECT_EQ(base->ClassName(), u"TZvCustomBusinessObject");
}

TEST_F(BusObj, ConvertExceptionOfAbortAndOthers) {
  try {
    // ConvertException returns an exception pointer instead of throwing, so the test rethrows it
    // to look at its class and text.
    std::rethrow_exception(ConvertException(EAbort(u"x")));
  } catch (const EAbort& e) {
    // An abort stays an EAbort and gets a fixed text in place of its own. Other exceptions become
    // a fatal ZvError with code 0 that carries the original class name and message, as the second
    // half shows.
    EXPECT_EQ(UnicodeString(e.Message()), u"Operace byla přerušena (ABORT)");
  }
  try {
    std::rethrow_exception(ConvertException(EConvertError(u"x")));
  } catch (const ZvError& e) {
    EXPECT_EQ(e.ErrorCode(), 0);
    EXPECT_EQ(UnicodeString(e.Message()), u"Nastala chyba (EConvertError): x");
    EXPECT_EQ(e.Severity(), esFatal);
  }
}

TEST_F(BusObj, UpdateBlockAnnouncesOnce) {
  IRef<TTestFirm> f = NewFirm();
  f->SetStateForTest(0);
  IRef<TSink> s = Advise(*f);
  int changes = f->StateChanges;
  f->BeginUpdate();
  SetStr(*f, 1, u"A");
  SetStr(*f, 5, u"B");
  EXPECT_TRUE(s->Codes.empty());
  f->EndUpdate(true);
  // Two writes but one entry: inside a block the sink hears nothing, and on closing it is told
  // once, however many fields were written.
  EXPECT_EQ(s->Codes, std::vector<int32_t>{1});
  EXPECT_EQ(f->StateChanges, changes + 1);
  EXPECT_TRUE(ZvHasState(f->GetState(), osUpdated));

  // Closing without announcing keeps the change pending for the next block.
  IRef<TTestFirm> g = NewFirm();
  g->SetStateForTest(0);
  IRef<TSink> t = Advise(*g);
  g->BeginUpdate();
  SetStr(*g, 1, u"A");
  g->EndUpdate(false);
  EXPECT_TRUE(t->Codes.empty());
  // An empty block is enough to announce the change that the earlier EndUpdate(false) left
  // pending.
  g->BeginUpdate();
  g->EndUpdate(true);
  EXPECT_EQ(t->Codes, std::vector<int32_t>{1});

  // The same state again changes nothing and keeps the pending flag.
  g->BeginUpdate();
  SetStr(*g, 1, u"B");
  g->EndUpdate(false);
  int before = g->StateChanges;
  // Setting the state the object already has must not count as a change, nor clear the pending
  // flag as an announcement would.
  g->SetStateForTest(g->GetState());
  EXPECT_EQ(g->StateChanges, before);
  EXPECT_TRUE(g->GetInternalUpdate());
}

TEST_F(BusObj, NotificationsStopWhileBusyAndOnRaisingSink) {
  IRef<TTestFirm> f = NewFirm();
  f->SetStateForTest(0);
  IRef<TSink> first = Advise(*f);
  IRef<TSink> second = Advise(*f);
  // While osLoading is set the write still goes through, but the sinks are not told.
  f->IncludeInternalState(osLoading);
  SetStr(*f, 1, u"A");
  EXPECT_TRUE(first->Codes.empty());
  f->ExcludeInternalState(osLoading);
  first->Raise = true;
  EXPECT_THROW(SetStr(*f, 1, u"B"), Exception);
  // The sink notes the code before it raises, hence one entry. The exception then leaves SetStr,
  // so the sink advised second is not reached.
  EXPECT_EQ(first->Codes.size(), 1u);
  EXPECT_TRUE(second->Codes.empty());

  // A grouped write that fails announces, once, what it wrote before the
  // failure.
  IRef<TTestFirm> g = NewFirm();
  g->SetStateForTest(0);
  IRef<TSink> s = Advise(*g);
  // Code 5 is the field Code, so writing it fails. The list is worked through in order: Name is
  // already written when Code raises.
  g->Protected = {5};
  TZvParameters list;
  list.NewFromDataType(dtString, u"Name")->SetAsString(u"A");
  list.NewFromDataType(dtString, u"Code")->SetAsString(u"B");
  EXPECT_THROW(g->SetFieldValues(&list), ZvError);
  EXPECT_EQ(s->Codes, std::vector<int32_t>{1});
  EXPECT_TRUE(ZvHasState(g->GetState(), osUpdated));
  // The update count must return to 0 although the grouped write raised; a count left open would
  // hold back later notices.
  EXPECT_EQ(g->GetUpdateCount(), 0);
}

TEST_F(BusObj, ExtensionsAnswerQueriesInOrder) {
  IRef<TTestFirm> f = NewFirm();
  EXPECT_THROW(f->RegisterExtension(nullptr), EAssertionFailed);
  IRef<TTestCentralCache> one = MakeObj<TTestCentralCache>();
  IRef<TTestCentralCache> two = MakeObj<TTestCentralCache>();
  f->RegisterExtension(IRef<IInterface>(static_cast<IZvCentralCache*>(one.get())));
  f->RegisterExtension(IRef<IInterface>(static_cast<IZvCentralCache*>(two.get())));
  void* got = nullptr;
  ASSERT_EQ(static_cast<IZvBusinessObject*>(f.get())->QueryInterface(ITestCentralOnly::IID, &got), S_OK);
  EXPECT_EQ(static_cast<ITestCentralOnly*>(got)->Who(), u"central");
  // QueryInterface hands out a reference of its own, which has to be released here or the
  // extension would never be freed.
  static_cast<ITestCentralOnly*>(got)->_Release();
  EXPECT_EQ(one->Queries, 1);
  // Extensions are asked in the order of registration and the search ends at the first that
  // answers, so the second sees no query.
  EXPECT_EQ(two->Queries, 0);
}

TEST_F(BusObj, CountFieldNames) {
  // The test is for the ending #COUNT, without regard to case. The bare suffix counts too; a
  // longer, shorter or empty text does not.
  for (const char16_t* n : {u"#COUNT", u"Rows#count", u"x#Count"}) EXPECT_TRUE(ZvIsCountField(n));
  for (const char16_t* n : {u"#COUNTX", u"COUNT", u"#COUN", u""}) EXPECT_FALSE(ZvIsCountField(n));
}

namespace {
class TEval : public TZvKeyValueEvaluator {
 public:
  bool GetPrepared() const override { return Prepared; }
  TZvKeyValueResult EvalObject(const IRef<IZvBusinessObject>&, const UnicodeString&) override { return {}; }
  void OpenReportChannel(const IRef<IZvApplicationContext>&, const IRef<IZvObjectSpace>&) override {}
  void DropReportChannel() override {}
  // Public so that the test can mark an evaluator as taken; the pool learns of it through
  // GetPrepared.
  bool Prepared = false;
};
}  // namespace

TEST_F(BusObj, EvaluatorPoolPerThread) {
  ZvSetKeyValueEvaluatorFactory([] { return std::make_unique<TEval>(); });
  TZvKeyValueEvaluator* a = ZvGetKeyValueEvaluator();
  // An evaluator that is not prepared counts as free and is handed out again. Once a is marked as
  // prepared, the next request has to bring another one.
  EXPECT_EQ(ZvGetKeyValueEvaluator(), a);
  static_cast<TEval*>(a)->Prepared = true;
  TZvKeyValueEvaluator* b = ZvGetKeyValueEvaluator();
  EXPECT_NE(b, a);
  TZvKeyValueEvaluator* other = nullptr;
  std::thread([&] {
    other = ZvGetKeyValueEvaluator();
    // The pool belongs to the thread, so the thread must finalize its own before it ends.
    // Afterwards the pointer in other serves for comparison alone and is not followed.
    uBusObjFinalizeThread();
  }).join();
  EXPECT_NE(other, a);
  EXPECT_NE(other, b);
  // Empties this thread's pool and then removes the factory, so that later tests do not meet a
  // TEval.
  uBusObjFinalizeThread();
  ZvSetKeyValueEvaluatorFactory(nullptr);
}

TEST_F(BusObj, SystemFieldsAndRegistration) {
  TZvBusinessFieldDescRecord r;
  r.Name = u"Owner_ID";
  r.DataType = dtString;
  r.Size = 10;
  r.Code = 50;
  TTestFirm::TheClass().RegisterFieldStructure(kTestFirmClass, r);
  // Registration resets the record it was given, so that one variable can serve for several
  // fields. What is not set again before the next call has its default value, such as size -1 and
  // width 1.
  EXPECT_EQ(r.Name, u"");
  EXPECT_EQ(r.Size, -1);
  EXPECT_EQ(r.DisplayWidth, 1);
  EXPECT_EQ(r.fDisplayFormat, u"<Default>");
  r.Name = u"Other_ID";
  r.DataType = dtString;
  // Both names end in _ID and both fields are strings, so the size decides: with 10 the field is
  // marked fkAnsiCaseSensitive, with 11 it is not.
  r.Size = 11;
  r.Code = 51;
  TTestFirm::TheClass().RegisterFieldStructure(kTestFirmClass, r);
  IRef<TTestFirm> f = NewFirm();
  EXPECT_TRUE(ZvHasFieldKind(f->GetFieldDesc(50)->Kind, fkAnsiCaseSensitive));
  EXPECT_FALSE(ZvHasFieldKind(f->GetFieldDesc(51)->Kind, fkAnsiCaseSensitive));
  EXPECT_TRUE(ZvHasFieldKind(f->GetFieldDesc(19998)->Kind, fkAnsiCaseSensitive));

  struct {
    int32_t Code;
    const char16_t* Caption;
  } const system[] = {{19999, u"Název"}, {19998, u"Vlastní ID"}, {19996, u"ID třídy"}, {19000, u"Verze objektu"}};
  for (const auto& s : system) EXPECT_EQ(f->GetFieldDesc(s.Code)->fDisplayLabel, s.Caption);
  PZvBusinessFieldDescRecord d = nullptr;
  // Code 19995 comes with revisions. A class without them has the four system fields in the table
  // above; turning revisions on adds 19991 to 19995, which makes nine.
  EXPECT_FALSE(f->FindFieldDesc(19995, d));

  // With revisions: nine system fields.
  constexpr TGUID kRev{0xB0B0F3F3, 0x3, 0x3, {3, 3, 3, 3, 3, 3, 3, 3}};
  TTestFirmClass rev;
  rev.Revisions = true;
  rev.RegisterStructure(kRev);
  IRef<TZvCustomBusinessObject> o = MakeObj<TZvCustomBusinessObject>(kRev, rev, app.Context());
  for (int32_t c : {19999, 19998, 19996, 19000, 19995, 19994, 19993, 19992, 19991})
    EXPECT_TRUE(o->FindFieldDesc(c, d)) << c;
  EXPECT_EQ(o->GetFieldDesc(19992)->CLSID,
            (TGUID{0x6DD78C10, 0x363B, 0x11D4, {0xA0, 0xB8, 0x00, 0x10, 0x60, 0x90, 0x27, 0x21}}));
  // Keeps the extra structure from staying registered for the tests that follow.
  TZvBusinessObjectClass::UnregisterStructure(kRev);
}

TEST_F(BusObj, NamesRouteToTheirStructure) {
  IRef<TTestFirm> f = NewFirm();
  PZvBusinessFieldDescRecord d = nullptr;
  // A lower-case u_ is enough to send the lookup to the user-defined structure, unlike the prefix
  // test at field registration, which minds the case.
  EXPECT_FALSE(f->FindFieldDesc(UnicodeString(u"u_Note"), d));  // the (empty) user-defined structure
  EXPECT_TRUE(TZvCustomBusinessObject::IsUserFieldName(u"u_Note"));
  EXPECT_FALSE(TZvCustomBusinessObject::IsUserFieldName(u"a_Note"));
  EXPECT_EQ(f->GetUserFieldCount(), 0);
  EXPECT_EQ(f->GetUserFieldsStructure()->GetCount(), 0);
}

TEST_F(BusObj, FieldCodesAndDescriptions) {
  IRef<TTestFirm> f = NewFirm();
  // The lookup ignores case, a leading @ and an index in brackets, so these four spellings lead to
  // code 1.
  for (const char16_t* n : {u"Name", u"@name", u"NAME", u"Name[3]"}) EXPECT_EQ(f->GetFieldCode(n), 1);
  // The ways to ask differ on unknown input: GetFieldCode returns 0, GetFieldDesc raises, and
  // GetFieldName returns a text with the code in it.
  EXPECT_EQ(f->GetFieldCode(u""), 0);
  EXPECT_EQ(f->GetFieldCode(u"Nothing"), 0);
  ExpectZvError([&] { f->GetFieldDesc(800000); }, 1511, u"Neznámá položka TTestFirm.Code=800000");
  EXPECT_EQ(f->GetFieldName(77), u"Neznámá položka (77)");
  EXPECT_EQ(f->GetFieldName(5), u"Code");
  EXPECT_EQ(f->GetFieldDesc(5)->fDisplayLabel, u"Kód");
}

TEST_F(BusObj, SystemCodesAndUnknownCodes) {
  IRef<TTestFirm> f = NewFirm();
  EXPECT_EQ(GetStr(*f, 19996), ZRLGuid::Pack(kTestFirmClass));
  SetStr(*f, 19996, u"x");
  // The class id follows from the object's class, so the write above was dropped without an error.
  EXPECT_EQ(GetStr(*f, 19996), ZRLGuid::Pack(kTestFirmClass));
  EXPECT_EQ(GetStr(*f, 19998), u"0000000000");
  EXPECT_EQ(GetStr(*f, 19992), u"0000000000");
  SetStr(*f, 555, u"x");  // ignored
  // Unknown codes are treated unevenly: a write passes silently, a read raises.
  ExpectZvError([&] { GetStr(*f, 555); }, 1511, u"Neznámá položka TTestFirm.Code=555");
}

TEST_F(BusObj, UpdateFieldsTakesSystemParameters) {
  IRef<TTestFirm> f = NewFirm();
  TZvParameters list;
  list.NewFromDataType(dtInteger, u"ObjVersion")->SetAsInteger(5);
  list.NewFromDataType(dtString, u"ID")->SetAsString(u"X");
  list.NewFromDataType(dtString, u"Whatever")->SetAsString(u"Y");
  list.NewFromDataType(dtString, u"Name")->SetAsString(u"Z");
  f->UpdateFields(&list, false, false);
  EXPECT_EQ(f->GetVersion(), 5);
  // The ID in the list is passed over, while ObjVersion is taken. Whatever is reported as unknown
  // without stopping the update, so of the four parameters Name alone counts as a write.
  EXPECT_EQ(f->GetOID(), u"0000000000");
  EXPECT_EQ(f->Unknown, std::vector<UnicodeString>{u"Whatever"});
  EXPECT_EQ(f->Writes, 1);
  EXPECT_EQ(GetStr(*f, 1), u"Z");
}

TEST_F(BusObj, ReferencesOfNonReferenceFields) {
  IRef<TTestFirm> f = NewFirm();
  ExpectZvError([&] { f->ResolveReference(1); }, 1521, u"Požadována položka typu odkaz");
  ExpectZvError([&] { f->ResolveCollectionReference(1); }, 1521, u"Požadována položka typu odkaz");
}

TEST_F(BusObj, ExcludeDisabledFieldsWithoutProtection) {
  IRef<TTestFirm> f = NewFirm();
  TZvParameters list;
  list.NewFromDataType(dtString, u"Name");
  IRef<IRc<TZvParameters>> enabled;
  // With nothing protected the result is false, the output stays null and the list is left as it
  // was, so a caller goes on with its own list.
  EXPECT_FALSE(f->ExcludeDisabledFields(&list, enabled, false, false));
  EXPECT_FALSE(enabled);
  EXPECT_EQ(list.Count(), 1);
}

// ---------------------------------------------------------------------------
// Paths

class BusObjPaths : public BusObj {
 protected:
  void SetUp() override {
    // The base SetUp has to come first, because NewFirm relies on what the fixture prepares.
    BusObj::SetUp();
    firm = NewFirm();
    firm->SetStateForTest(0);
    rows = MakeObj<TTestCollection>();
    firm->Collections[8] = IRef<IZvBusinessMonikerCollection>(rows);
  }
  // Each tuple gives code, name and position of a row. The position is a field of the row and need
  // not agree with its place in the collection.
  void AddRows(std::initializer_list<std::tuple<const char16_t*, const char16_t*, int32_t>> ARows) {
    for (auto [c, n, p] : ARows)
      rows->Rows.push_back(MakeObj<TBoundMoniker>(kTestRowClass, IRef<IZvBusinessObject>(NewRow(c, n, p))));
  }
  UnicodeString Read(const UnicodeString& APath, TZvDataType AType = dtString) {
    std::unique_ptr<TZvParameter> p(TZvParameter::CreateFromDataType(AType, APath));
    firm->GetFieldValueRec(p.get(), 0, false);
    // The name doubles as the path, so it must still be the full path after the value has been
    // read.
    EXPECT_EQ(p->Name(), APath);
    return p->GetAsString();
  }
  IRef<TTestFirm> firm;
  IRef<TTestCollection> rows;
};

TEST_F(BusObjPaths, FirstAndLastByPosition) {
  AddRows({{u"A", u"a", 5}, {u"B", u"b", 2}, {u"C", u"c", 2}});
  // FIRST means the lowest position, not the first place: of 5, 2 and 2 the lowest is 2, and the
  // earlier of the two rows wins, index 1.
  EXPECT_EQ(firm->GetInternalIndex(IRef<IZvBusinessMonikerCollection>(rows), u"Rows[FIRST]"), 1);
  rows->Rows.clear();
  AddRows({{u"A", u"a", 1}, {u"B", u"b", 7}, {u"C", u"c", 7}});
  // LAST looks for the highest position, and here too the earlier row wins a tie: 1, 7 and 7 give
  // index 1, not 2.
  EXPECT_EQ(firm->GetInternalIndex(IRef<IZvBusinessMonikerCollection>(rows), u"Rows[last]"), 1);
  EXPECT_EQ(firm->GetInternalIndex(IRef<IZvBusinessMonikerCollection>(rows), u"Rows[2]"), 2);
  // A plain number is used as a zero-based index, while text that is neither a number nor FIRST or
  // LAST gives -1.
  EXPECT_EQ(firm->GetInternalIndex(IRef<IZvBusinessMonikerCollection>(rows), u"Rows[x]"), -1);
  // Rows that are no data rows: the first and the last.
  IRef<TTestCollection> plain = MakeObj<TTestCollection>();
  for (int i = 0; i < 3; ++i) plain->Rows.push_back(MakeObj<TBoundMoniker>(kTestFirmClass, nullptr));
  EXPECT_EQ(firm->GetInternalIndex(IRef<IZvBusinessMonikerCollection>(plain), u"FIRST"), 0);
  EXPECT_EQ(firm->GetInternalIndex(IRef<IZvBusinessMonikerCollection>(plain), u"LAST"), 2);
}

TEST_F(BusObjPaths, CountsKeysAndDottedReads) {
  AddRows({{u"A", u"first", 1}, {u"B", u"second", 2}, {u"B", u"third", 3}});
  EXPECT_EQ(Read(u"Rows#COUNT", dtInteger), u"3");
  // For a link the count tells whether it is set; this one is not, so it is 0.
  EXPECT_EQ(Read(u"Firm_ID#COUNT", dtInteger), u"0");
  // The part in brackets searches for a row whose Code is B. The rows at 1 and 2 both match and
  // the first found is taken, hence second.
  EXPECT_EQ(Read(u"Rows[Code|B].Name"), u"second");
  EXPECT_EQ(Read(u"Rows[Nothing|B]"), u"0000000000");
  // A search without a match raises nothing. A field read beyond it is empty, while the path that
  // ends at the row reads as a null id.
  EXPECT_EQ(Read(u"Rows[Code|Z].Name"), u"");
  // A count is not written.
  std::unique_ptr<TZvParameter> n(TZvParameter::CreateFromDataType(dtInteger, u"Firm_ID#COUNT"));
  n->SetAsInteger(5);
  firm->SetFieldValueRec(n.get(), 0);
  EXPECT_EQ(GetStr(*firm, 7), u"0000000000");
}

TEST_F(BusObjPaths, NullLinksAndNonReferences) {
  // A moniker without an object behind it: reading through it gives an empty text, and the write
  // below is dropped without an error.
  firm->Links[7] = MakeObj<TBoundMoniker>(kTestFirmClass, nullptr);
  EXPECT_EQ(Read(u"Firm_ID.Name"), u"");
  std::unique_ptr<TZvParameter> w(TZvParameter::CreateFromDataType(dtString, u"Firm_ID.Name"));
  w->SetAsString(u"x");
  firm->SetFieldValueRec(w.get(), 0);
  EXPECT_EQ(w->Name(), u"Firm_ID.Name");
  std::unique_ptr<TZvParameter> p(TZvParameter::CreateFromDataType(dtString, u"Name.X"));
  ExpectZvError([&] { firm->GetFieldValueRec(p.get(), 0, false); }, 1521, u"Požadována položka typu odkaz");
  // The name is put back even when the walk raises; otherwise the caller would be left with a
  // shortened path.
  EXPECT_EQ(p->Name(), u"Name.X");
  ExpectZvError([&] { firm->GetFieldValueAsString(u"Blob"); }, 1556, u"Nepovolený datový typ.");
}

TEST_F(BusObjPaths, LongTextsAreCutAndTemplatesSkipFailures) {
  SetStr(*firm, 1, u"a text longer than twenty characters");
  // The text form is cut to 20 characters, and the t of twenty is the twentieth. The stored value
  // is not what is being checked here.
  EXPECT_EQ(firm->GetFieldValueAsString(u"Name"), u"a text longer than t");
  firm->Protected = {5};
  TZvParameters tpl;
  tpl.NewFromDataType(dtString, u"Code")->SetAsString(u"C");
  tpl.NewFromDataType(dtString, u"Note")->SetAsString(u"N");
  // A template skips a field it cannot write and goes on with the next, so Note arrives although
  // Code before it failed. SetFieldValues, by contrast, stops at the first failure.
  firm->SetFieldsFromTemplate(&tpl);
  EXPECT_EQ(GetStr(*firm, 6), u"N");
  EXPECT_EQ(GetStr(*firm, 5), u"");
}

TEST_F(BusObjPaths, CollectionRowsRebind) {
  AddRows({{u"A", u"a", 1}, {u"B", u"b", 2}});
  firm->SetFieldValueAsString(u"Rows[1]", u"ROW0000009");
  // Through SetFieldValueAsString the row keeps its object. SetFieldValueRec with the same path
  // and value rebinds the row: it takes the new OID and lets go of the object.
  EXPECT_TRUE(rows->Rows[1]->Object);
  std::unique_ptr<TZvParameter> p(TZvParameter::CreateFromDataType(dtString, u"Rows[1]"));
  p->SetAsString(u"ROW0000009");
  firm->SetFieldValueRec(p.get(), 0);
  EXPECT_FALSE(rows->Rows[1]->Object);
  EXPECT_EQ(rows->Rows[1]->OID, u"ROW0000009");
}

TEST_F(BusObjPaths, DescriptionsOfPaths) {
  TStringList paths;
  paths.Add(u"Name");
  paths.Add(u"Rows#COUNT");
  IRef<IZvFieldsStructure> s = firm->GetFieldDescriptions(&paths, fsBoth);
  ASSERT_EQ(s->GetCount(), 2);
  EXPECT_EQ(s->GetDesc(0)->Name, u"Name");
  EXPECT_EQ(s->GetDesc(0)->Code, 1);
  EXPECT_EQ(s->GetDesc(1)->Name, u"Rows#COUNT");
  EXPECT_EQ(s->GetDesc(1)->DataType, dtInteger);
  // A head of the other source: one entry, a reset record named by the path.
  TStringList other;
  other.Add(u"Name");
  other.Add(u"Firm_ID.Name");
  IRef<IZvFieldsStructure> u = firm->GetFieldDescriptions(&other, fsUser);
  // There is one entry per path, in the order of the paths, even for a path that was not resolved.
  // Without the reset record the later indexes would no longer match.
  ASSERT_EQ(u->GetCount(), 2);
  EXPECT_EQ(u->GetDesc(1)->Name, u"Firm_ID.Name");
  EXPECT_EQ(u->GetDesc(1)->Code, 0);
  EXPECT_EQ(u->GetDesc(1)->DataType, dtUnknown);
  EXPECT_EQ(firm->GetFieldDescription(u"Code").Name, u"Code");
}

// ---------------------------------------------------------------------------
// Binding, hooks and monikers

TEST_F(BusObj, ConnectingTwiceOrToARefusingSpace) {
  IRef<TTestFirm> f = SpaceFirm(false);
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->GetConnected());
  f->SetStateForTest(0);
  ExpectZvError([&] { f->ConnectToObjectSpace([&](TObject*) { return IRef<IZvObjectSpace>(space); }); }, 1509,
                u"Funkce není přístupná");
  // The second connection is refused before it touches the object, so the state is still the 0 set
  // above.
  EXPECT_EQ(f->GetState(), 0);
  IRef<TZvObjectSpace> refusing = MakeObj<TZvObjectSpace>(app.Context(), false);
  // The refusal comes from the space, which was created with false, and it must leave the object
  // unconnected.
  IRef<TTestFirm> g = NewFirm();
  ExpectZvError([&] { g->ConnectToObjectSpace([&](TObject*) { return IRef<IZvObjectSpace>(refusing); }); }, 1551,
                u"Business objekty ani třídy nejsou povoleny");
  EXPECT_FALSE(g->GetConnected());
}

TEST_F(BusObj, AppContextPreference) {
  IRef<TTestFirm> f = NewFirm();
  EXPECT_EQ(f->GetAppContext().get(), app.Context().get());
  IRef<TTestFirm> g = SpaceFirm(false);
  EXPECT_TRUE(g->GetAppContext());
}

TEST_F(BusObj, MetaDataKeepsTheFirstType) {
  IRef<TTestFirm> f = NewFirm();
  f->SetMetaData(u"m", 5);
  // The entry was created as an integer and stays one: the text 7 is converted on the way in, so
  // GetMetaDataInt finds it.
  f->SetMetaData(u"m", UnicodeString(u"7"));
  EXPECT_EQ(f->GetMetaDataInt(u"m").Value(), 7);
  EXPECT_TRUE(f->GetMetaDataStr(u"none").IsNothing());
}

TEST_F(BusObj, HooksAroundAWrite) {
  // Set before the object is made, because the answer whether a hook exists is kept after the
  // first question.
  central->Engine->Hooks = {u"_AfterSetFieldValue_PreHook", u"AfterSetFieldValue_PreHook",
                            u"_AfterSetFieldValue_Hook", u"AfterSetFieldValue_Hook"};
  IRef<TTestFirm> f = SpaceFirm(true);
  f->SetStateForTest(0);
  IRef<TTestEngine> e = central->Engine;
  int writesAtHook = -1;
  e->OnRun = [&](const UnicodeString& h) {
    if (h == u"_AfterSetFieldValue_Hook") writesAtHook = f->Writes;
  };
  e->Calls.clear();
  SetStr(*f, 1, u"A");
  EXPECT_EQ(e->Runs(), (std::vector<UnicodeString>{u"run _AfterSetFieldValue_PreHook", u"run AfterSetFieldValue_PreHook",
                                                   u"run _AfterSetFieldValue_Hook", u"run AfterSetFieldValue_Hook"}));
  // The count taken inside the hook shows the order: the write is already done when the first hook
  // without Pre in its name runs.
  EXPECT_EQ(writesAtHook, 1);
  e->Calls.clear();
  f->IncludeInternalState(osLoading);
  SetStr(*f, 1, u"B");
  // While loading, the two hooks with a leading underscore still run and the other two are
  // skipped.
  EXPECT_EQ(e->Runs(),
            (std::vector<UnicodeString>{u"run _AfterSetFieldValue_PreHook", u"run _AfterSetFieldValue_Hook"}));
  f->ExcludeInternalState(osLoading);
  // An original value that cannot be read is handed on empty.
  e->Calls.clear();
  // Reading code 555 raises, so its old value cannot be fetched for the hooks. That must neither
  // stop the write nor cost one of the four hook calls.
  EXPECT_NO_THROW(SetStr(*f, 555, u"x"));
  EXPECT_EQ(e->Runs().size(), 4u);
  // A raising pre hook stops the write.
  e->OnRun = [](const UnicodeString& h) {
    if (h == u"AfterSetFieldValue_PreHook") throw Exception(u"script");
  };
  EXPECT_THROW(SetStr(*f, 1, u"C"), Exception);
  // The value is the B written while loading, as the raise in the pre hook kept C from being
  // stored.
  EXPECT_EQ(GetStr(*f, 1), u"B");
}

TEST_F(BusObj, HasScriptIsAskedOncePerHook) {
  central->Engine->Hooks = {u"AfterGetFieldValue_Hook"};
  IRef<TTestFirm> f = SpaceFirm(true);
  IRef<TTestEngine> e = central->Engine;
  e->Calls.clear();
  for (int i = 0; i < 1000; ++i) GetStr(*f, 1);
  // A thousand reads run the hook a thousand times, but the question whether it exists is put
  // once.
  EXPECT_EQ(std::count(e->Calls.begin(), e->Calls.end(), u"has AfterGetFieldValue_Hook"), 1);
  EXPECT_EQ(e->Runs().size(), 1000u);
  // The base class runs no hooks.
  IRef<TZvCustomBusinessObject> base = MakeObj<TZvCustomBusinessObject>(kTestFirmClass, TZvCustomBusinessObject::Class(),
                                                                        app.Context());
  EXPECT_FALSE(base->GetScriptingEngine());
}

TEST_F(BusObj, VarHooksReadBack) {
  central->Engine->Hooks = {u"_GetFieldRollInfo_Hook", u"_CanModifyField_Hook"};
  IRef<TTestFirm> f = SpaceFirm(true);
  TGUID g = kTestRowClass;
  int32_t mask = 6;
  // The class id and the mask go to the script by reference and are read back. This engine changes
  // neither, so they must come out as they went in.
  EXPECT_TRUE(f->Run_GetFieldRollInfo_Hook(1, g, mask, true));
  EXPECT_EQ(g, kTestRowClass);
  EXPECT_EQ(mask, 6);
  Variant args = f->CreateScriptingArgs({static_cast<const TObject*>(f.get()), 1, true});
  int before = VarArrayHighBound(args, 1);
  f->RunHookVar(u"_CanModifyField_Hook", args);
  // RunHookVar hands the array back one element shorter, so an index taken from the high bound
  // before the call is one too high afterwards.
  EXPECT_EQ(VarArrayHighBound(args, 1), before - 1);
  // Replaces the whole array, as a script may do, instead of changing one element. The answer must
  // then be read from element 2 of the new array, here false.
  central->Engine->WriteBack = [](const UnicodeString&, Variant& A) {
    Variant r = VarArrayCreate(0, 2, varVariant);
    r.SetElement(0, A.GetElement(0));
    r.SetElement(1, A.GetElement(1));
    r.SetElement(2, Variant(false));
    A = r;
  };
  EXPECT_FALSE(f->Run_CanModifyField_Hook(1));
}

TEST_F(BusObj, ProfilerScopesCarryThePackedClass) {
  IRef<TTestBOProfilerACe> ace = MakeObj<TTestBOProfilerACe>();
  IRef<TTestProfiler> prof = ace->BO;
  app.Register(IZvProfilerACe::IID, IRef<IZvApplicationContextExtension>(ace));
  IRef<TTestFirm> f = NewFirm();
  // Drops what was recorded while the firm was being created, so that the two entries expected
  // below belong to the step.
  prof->Calls.clear();
  EXPECT_THROW(f->RunProfiled(u"Step", [] { throw Exception(u"x"); }), Exception);
  UnicodeString p = ZRLGuid::Pack(kTestFirmClass);
  // The exit is recorded although the step raised, so enter and exit stay paired.
  EXPECT_EQ(prof->Calls, (std::vector<UnicodeString>{u"Enter " + p + u" Step", u"Exit " + p + u" Step"}));
}

TEST_F(BusObj, MonikersOwnedAndOwn) {
  IRef<TTestFirm> f = NewFirm();
  IRef<IZvBusinessMoniker> a = f->CreateMoniker();
  IRef<IZvBusinessMoniker> b = f->CreateMoniker();
  EXPECT_NE(a.get(), b.get());
  EXPECT_EQ(dynamic_cast<TBoundMoniker*>(a.get())->Object.get(), static_cast<IZvBusinessObject*>(f.get()));
  int managed = f->GetManagedMonikers()->Count();  // the two revision monikers
  EXPECT_EQ(managed, 2);
  // Both monikers are bound to the firm and would keep it alive, so they have to go before f is
  // let go below. The log is cleared afterwards, which keeps their own release out of it.
  a = nullptr;
  b = nullptr;
  maker->Log->clear();
  f->CreateOwnedMoniker(1, kTestRowClass, u"one");
  f->CreateOwnedMoniker(1, kTestRowClass, u"two");
  f->CreateManagedMoniker(kTestRowClass, u"three");
  // The two revision monikers, two owned and one managed make five. Both owned ones stay although
  // they were created with the same field code.
  EXPECT_EQ(f->GetManagedMonikers()->Count(), 5);
  f = nullptr;
  // When the firm ends, its monikers go in the order they were made, each released and then
  // cleared. The first two pairs have no name, being the revision monikers.
  EXPECT_EQ(*maker->Log, (std::vector<UnicodeString>{u"release ", u"clear ", u"release ", u"clear ", u"release one",
                                                     u"clear one", u"release two", u"clear two", u"release three",
                                                     u"clear three"}));
}

TEST_F(BusObj, OwnershipNeedsAName) {
  IRef<TTestFirm> owner = NewFirm();
  IRef<TTestFirm> f = NewFirm();
  f->SetUpMonikerClient(owner.get());
  // A client without a moniker name does not make an owner; ownership needs both.
  EXPECT_FALSE(f->IsOwned());
  EXPECT_FALSE(f->Owner());
  EXPECT_EQ(f->OwnerClassID(), TGUID{});
  f->SetUpMonikerName(u"Rows");
  EXPECT_TRUE(f->IsOwned());
  EXPECT_EQ(f->OwnerClassID(), kTestFirmClass);
  EXPECT_EQ(f->MonikerName(), u"Rows");
  // The firm does not keep its owner alive. The owner's end has to clear the link in the firm, or
  // it would point to a dead object.
  owner = nullptr;  // the owner is gone: no dangling owner
  EXPECT_EQ(f->GetUpMonikerClient(), nullptr);
  EXPECT_FALSE(f->IsOwned());
}

TEST_F(BusObj, PersistentFieldSQL) {
  IRef<TTestFirm> f = NewFirm();
  UnicodeString sql;
  f->GetPersistentFieldSQLFragment(nullptr, sql);
  EXPECT_EQ(sql, u"A.ID, A.ObjVersion, A.Name, A.Code, A.Amount, A.Datum, A.Note, A.Firm_ID");
}

namespace {
class TKeys : public TInterfacedObject, public virtual IZvKeysDefinition {
 public:
  // Points into this object, so the definition must be held for as long as the descriptions are in
  // use.
  TZvKeyDescriptions* GetKeyDescriptions() override { return &Keys; }
  void FillKeyNames(TStrings*) override {}
  void Assign(const IRef<IZvKeysDefinition>&) override {}
  TZvKeyDescriptions Keys;
};
TZvBusinessKeyDescRecord Key(const char16_t* AName, const char16_t* ASQL, TZvKeyDataType AType, uint8_t AMap,
                             bool ANoSQL = false) {
  // Fills the record directly and checks nothing, which lets the tests build keys with a blank
  // fragment or an unknown type.
  TZvBusinessKeyDescRecord k;
  k.fName = AName;
  k.fSQL = ASQL;
  k.DataType = AType;
  k.Map = AMap;
  if (ANoSQL) k.Flags = ZvKeyFlags({kfNoSQLFragment});
  return k;
}
}  // namespace

TEST_F(BusObj, PersistentFieldSQLWithKeysAndRevisions) {
  IRef<TTestFirm> f = NewFirm();
  IRef<TKeys> keys = MakeObj<TKeys>();
  keys->Keys.Add(Key(u"NAME", u"A.Name", ktString, 1));
  // The text goes in and comes out: the fragment adds the fields it does not find yet. A.ID and
  // A.Name are already there, the latter as a key, so neither is repeated.
  UnicodeString sql = u"A.ID,A.Name as NAME";
  f->GetPersistentFieldSQLFragment(IRef<IZvKeysDefinition>(keys), sql);
  EXPECT_EQ(sql, u"A.ID,A.Name as NAME, A.ObjVersion, A.Code, A.Amount, A.Datum, A.Note, A.Firm_ID");

  constexpr TGUID kRev{0xB0B0F4F4, 0x4, 0x4, {4, 4, 4, 4, 4, 4, 4, 4}};
  TTestFirmClass rev;
  rev.Revisions = true;
  rev.RegisterStructure(kRev);
  IRef<TZvCustomBusinessObject> o = MakeObj<TZvCustomBusinessObject>(kRev, rev, app.Context());
  // Emptied first, as the call adds to the text it is given.
  sql.clear();
  o->GetPersistentFieldSQLFragment(nullptr, sql);
  EXPECT_EQ(sql, u"A.ID, A.ObjVersion, A.Name, A.Code, A.Amount, A.Datum, A.Note, A.Firm_ID, A.Revided_ID, "
                 u"A.RevisionDescription, A.RevisionDate$DATE, A.RevisionAuthor_ID, A.Revision");
  // The object goes before the structure it was built on is unregistered.
  o = nullptr;
  TZvBusinessObjectClass::UnregisterStructure(kRev);
}

TEST_F(BusObj, CollectionKeyFields) {
  IRef<TTestFirm> f = NewFirm();
  int32_t action = 0;
  UnicodeString sql;
  IRef<TKeys> keys = MakeObj<TKeys>();
  keys->Keys.Add(Key(u"K", u"A.Name", ktString, (1 << 2) | (1 << 3)));
  f->BuildCollectionKeyFields(IRef<IZvKeysDefinition>(keys), 10, action, sql);
  // The 10 passed in is a default and is not merged: the key's map, 4 + 8 = 12, replaces it. A map
  // of 0, as in the next case, keeps the 10.
  EXPECT_EQ(action, 12);
  EXPECT_EQ(sql, u"A.ID,A.Name as K");
  IRef<TKeys> nosql = MakeObj<TKeys>();
  nosql->Keys.Add(Key(u"N", u"", ktInteger, 0, true));
  f->BuildCollectionKeyFields(IRef<IZvKeysDefinition>(nosql), 10, action, sql);
  // A key without a fragment still needs its column, so a constant 0 takes its place under the
  // key's name.
  EXPECT_EQ(sql, u"A.ID,0 as N");
  EXPECT_EQ(action, 10);
  IRef<TKeys> clash = MakeObj<TKeys>();
  clash->Keys.Add(Key(u"K", u"a", ktString, 1));
  // The maps 1 and 2 have no bit in common, so no single action serves both keys and the call
  // raises.
  clash->Keys.Add(Key(u"L", u"b", ktString, 2));
  ExpectZvError([&] { f->BuildCollectionKeyFields(IRef<IZvKeysDefinition>(clash), 0, action, sql); }, 1523,
                u"Nepodporovaná sekvence klíčů");
  IRef<TKeys> blank = MakeObj<TKeys>();
  // A fragment of blanks counts as empty. The key is refused because it lacks the flag that allows
  // it to have no SQL.
  blank->Keys.Add(Key(u"K", u"  ", ktString, 1));
  ExpectZvError([&] { f->BuildCollectionKeyFields(IRef<IZvKeysDefinition>(blank), 0, action, sql); }, 1552,
                u"Klíč K třídy TTestFirm má prázdný SQL fragment!");
  IRef<TKeys> unknown = MakeObj<TKeys>();
  // kfNoSQLFragment excuses the empty fragment but not the unknown data type, which raises an
  // error of its own.
  unknown->Keys.Add(Key(u"K", u"", ktUnknown, 1, true));
  ExpectZvError([&] { f->BuildCollectionKeyFields(IRef<IZvKeysDefinition>(unknown), 0, action, sql); }, 1559,
                u"Klíč K třídy TTestFirm je neznámého datového typu!");
}

TEST_F(BusObj, FastSearchRetries) {
  std::vector<int32_t> waits;
  // The wait is a static function shared by the objects, so a recorder can stand in for real
  // sleeping and show whether a retry took place.
  TZvCustomBusinessObject::SetFastSearchWait([&](int32_t ms) { waits.push_back(ms); });
  IRef<TTestFirm> f = NewFirm();
  f->FastSearchActualize();  // no fast-search services: one successful attempt
  EXPECT_TRUE(waits.empty());
  // Must be replaced before the test returns: the recorder refers to the local waits, and a later
  // retry would write to a vector that is gone.
  TZvCustomBusinessObject::SetFastSearchWait([](int32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); });
}
