/*
 * Tests the structures that describe the fields and keys of a business class: what registration
 * refuses or fills in, how removal closes gaps, how filtered clones are cached, and how a manager
 * keeps one structure per class id. Field and Key build minimal records, which the tests register
 * in a TClassStructure, in a free-standing new structure, or in one fetched from the manager. The
 * manager behind StructureManager::Read is shared between tests, so those that create class
 * structures in it take fresh class ids and remove them at the end.
 */
#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "StringList.h"
#include "TestSupport.h"
#include "iFormatSettings.h"
#include "iZRLGuids.h"
#include "uBusinessStructure.h"
#include "uError.h"

namespace {

// Sets just code, name and type and leaves the rest at the record's defaults, so that the tests
// can see what RegisterField fills in. The code matters: 800001 counts as an extra field, 1000 as
// a fixed one.
TZvBusinessFieldDescRecord Field(int32_t ACode, const UnicodeString& AName, TZvDataType AType = dtString) {
  TZvBusinessFieldDescRecord r;
  r.Code = ACode;
  r.Name = AName;
  r.DataType = AType;
  return r;
}

TZvBusinessKeyDescRecord Key(const UnicodeString& AName) {
  TZvBusinessKeyDescRecord k;
  k.SetName(AName);
  return k;
}

// A class structure outside a manager: cached clones and the structure hold
// each other, so the holder releases the clones at its end, as a manager does.
struct TClassStructure {
  IRef<TZvManagerStructure> s = MakeObj<TZvManagerStructure>(ZRLGuid::CreateNewPacked());
  ~TClassStructure() { s->ClearClonedStructures(); }
  TZvManagerStructure* operator->() const { return s.get(); }
  operator IRef<IZvFieldsStructure>() const { return IRef<IZvFieldsStructure>(s); }
};

// Built in place in the caller, so the destructor that clears the clones runs once, at the end of
// the holder's life. As a temporary, as in NewClassStructure()->IsEmpty(), it lasts to the end of
// that expression.
TClassStructure NewClassStructure() { return TClassStructure(); }

// Expects a ZvError of the class, code and message.
template <class E, class F>
void ExpectZvError(F&& AStmt, int ACode, const char* AMessage) {
  // An exception of another class than E is not caught here; it leaves the helper and fails the
  // test by itself.
  try {
    AStmt();
    ADD_FAILURE() << "nothing raised, expected " << ACode;
  } catch (const E& e) {
    EXPECT_EQ(e.ErrorCode(), ACode);
    EXPECT_EQ(e.Severity(), esFatal);
    EXPECT_EQ(S8(e.Message()), AMessage);
  }
}

TEST(BusinessStructure, FieldNameAndCodeChecks) {
  auto s = NewClassStructure();
  ExpectZvError<ZvError>([&] { s->RegisterField(Field(1000, u"U_X")); }, 1544,
                         "Název fixní položky nesmí začínat uživatelským prefixem. Chyba nastala u položky Name=U_X.");
  EXPECT_EQ(s->GetCount(), 0);  // a refused field leaves nothing behind
  s->RegisterField(Field(800001, u"U_X"));
  EXPECT_EQ(s->GetExtraFldCount(), 1);
  NewClassStructure()->RegisterField(Field(1000, u"u_X"));  // the prefix test minds the case

  IRef<IZvStructureDefinition> fresh;
  // A structure from CreateNewStructure has no prefix test: the U_X with code 1000 that was
  // refused above is accepted here.
  StructureManager::Read([&](const IRef<IZvStructureManager>& m) { m->CreateNewStructure(fresh); });
  fresh->RegisterField(Field(1000, u"U_X"));

  s->RegisterField(Field(7, u"Name"));
  // Names are compared without case, so NAME clashes with Name even though code 8 is free.
  ExpectZvError<ZvError>([&] { s->RegisterField(Field(8, u"NAME")); }, 1545, "Duplicitní název položky Name=NAME");
  PZvBusinessFieldDescRecord d = nullptr;
  ASSERT_TRUE(s->FindDescByName(u"name", d));
  EXPECT_EQ(d->Code, 7);
  ExpectZvError<ZvError>([&] { s->RegisterField(Field(7, u"Other")); }, 1526, "Duplicitní kód položky Code=7");

  auto link = Field(20, u"Link", dtInteger);
  link.Kind = ZvFieldKinds({fkObjectLink});
  ExpectZvError<ZvError>([&] { s->RegisterField(link); }, 1532,
                         "Pro položku typu odkaz chybí identifikace třídy Code=20");
  link.CLSID = ZRLGuid::CreateNew();
  // The refusal for the missing class left code 20 free, so the same record registers once it has
  // a CLSID. Registration then overrides the dtInteger it came with: a link is stored as a string
  // of size and width 10.
  s->RegisterField(link);
  ASSERT_TRUE(s->FindDesc(20, d));
  EXPECT_EQ(d->DataType, dtString);
  EXPECT_EQ(d->Size, 10);
  EXPECT_EQ(d->DisplayWidth, 10);
  EXPECT_FALSE(ZRLGuid::IsNull(d->CLSID));
}

TEST(BusinessStructure, FieldDefaultsByDataType) {
  TFormatSettings fs = ZRLFormatSettings::New();
  fs.ShortDateFormat = u"d/m/yyyy";
  ZRLFormatSettings::SetThreadSettings(fs);
  // The structure takes the thread's format settings when it is made, so it has to be created
  // between the two SetThreadSettings calls for the test to tell them apart.
  auto s = NewClassStructure();
  fs.ShortDateFormat = u"dd/mm/yyyy hh";
  ZRLFormatSettings::SetThreadSettings(fs);  // a later change does not reach the structure
  s->RegisterField(Field(1, u"D", dtDateTime));
  s->RegisterField(Field(2, u"I", dtInteger));
  s->RegisterField(Field(3, u"S", dtString));
  s->RegisterField(Field(4, u"F", dtFloat));
  // Neither extra survives registration: the expected row for code 5 has size 1 instead of 7 and a
  // null CLSID, as the field is no link.
  auto guided = Field(5, u"B", dtBoolean);
  guided.CLSID = ZRLGuid::CreateNew();
  guided.Size = 7;
  s->RegisterField(guided);
  // Without this the changed date format would stay in force for later tests on the same thread.
  ZRLFormatSettings::ResetThread();

  struct {
    int code, size, width;
    const char* chars;
    TZvFieldAlignment align;
  } cases[] = {
      {1, 8, 8, "[0-9/.]", faLeftJustify}, {2, 1, 1, "[0-9+-]", faRightJustify}, {3, -1, 1, ".", faLeftJustify},
      {4, -1, 1, "[0-9+-.,]", faRightJustify}, {5, 1, 1, ".", faLeftJustify},
  };
  for (const auto& c : cases) {
    PZvBusinessFieldDescRecord d = nullptr;
    ASSERT_TRUE(s->FindDesc(c.code, d));
    EXPECT_EQ(d->Size, c.size) << c.code;
    EXPECT_EQ(d->DisplayWidth, c.width) << c.code;
    EXPECT_EQ(S8(d->ValidChars), c.chars) << c.code;
    EXPECT_EQ(d->Alignment, c.align) << c.code;
    EXPECT_TRUE(ZRLGuid::IsNull(d->CLSID)) << c.code;
  }
  PZvBusinessFieldDescRecord d = nullptr;
  ASSERT_TRUE(s->FindDesc(1, d));
  EXPECT_EQ(S8(d->fDisplayFormat), "d/m/yyyy");
}

TEST(BusinessStructure, CloneServicesDropUniqueCodes) {
  auto s = NewClassStructure();
  s->RegisterField(Field(1, u"A"));
  EXPECT_TRUE(s->GetHasUniqueCodes());
  s->AddField(Field(2, u"B"), u"");
  // AddField takes the repeated code 1, where RegisterField would raise; what it costs is the
  // unique-codes flag.
  s->AddField(Field(1, u"C"), u"");
  EXPECT_FALSE(s->GetHasUniqueCodes());
  EXPECT_FALSE(s->GetCloned());  // a class structure never counts as cloned

  IRef<TZvStructure> fresh = MakeObj<TZvNewStructure>();
  fresh->AddField(Field(1, u"A"), u"Renamed");
  fresh->AddField(Field(1, u"B"), u"");
  EXPECT_TRUE(fresh->GetCloned());
  EXPECT_FALSE(fresh->GetHasUniqueCodes());
  int32_t code = 0;
  EXPECT_TRUE(fresh->FindCode(u"renamed", code));
  // Repeated codes are allowed here but repeated names are not: b clashes with B regardless of
  // case.
  EXPECT_THROW(fresh->AddField(Field(3, u"b"), u""), ZvError);
  // Looks up C in the source without case and adds it under the new name Z. With Renamed and B
  // that makes the three fields counted below, as the unknown name adds nothing.
  EXPECT_TRUE(fresh->AddFieldByName(s, u"c", u"Z"));
  EXPECT_FALSE(fresh->AddFieldByName(s, u"none", u""));
  EXPECT_EQ(fresh->GetCount(), 3);
}

TEST(BusinessStructure, KeyChecks) {
  auto s = NewClassStructure();
  s->RegisterKey(Key(u"K"));
  ExpectZvError<ZvHiddenError>([&] { s->RegisterKey(Key(u"k")); }, 1525, "Duplicitní klíč Name=k");
  EXPECT_FALSE(s->TryRegisterKey(Key(u"K")));
  EXPECT_TRUE(s->TryRegisterKey(Key(u"Second")));
  EXPECT_EQ(s->GetKeyCount(), 2);

  EXPECT_RAISES(s->RegisterKey(Key(u"1a")), EZvInvalidKeyName,
                u"Klíč 1a nemá platný název. Název musí začínat písmenem nebo podtržítkem a může obsahovat "
                u"alfanumerické znaky bez diakritiky a podtržítko.");
  auto noSql = Key(u"Free text");
  noSql.Flags = ZvKeyFlags({kfNoSQLFragment});
  s->RegisterKey(noSql);  // no SQL name needed without a fragment
  // kfNoSQLFragment says the key has no SQL, so a fragment or a non-zero Map contradicts it. Each
  // is tried alone, and the count of 3 afterwards shows that neither attempt left a key behind.
  auto bad = Key(u"Other text");
  bad.Flags = ZvKeyFlags({kfNoSQLFragment});
  bad.fSQL = u"A.X";
  EXPECT_THROW(s->RegisterKey(bad), EZvInvalidKeyStructure);
  bad.fSQL.clear();
  bad.Map = 1;
  EXPECT_THROW(s->RegisterKey(bad), EZvInvalidKeyStructure);
  EXPECT_EQ(s->GetKeyCount(), 3);

  int32_t i = -1;
  EXPECT_TRUE(s->IndexOfName(u"second", i));
  EXPECT_EQ(i, 1);
  s->UnregisterKey(u"k");
  // Removing K at index 0 moves Second from 1 to 0, so an index obtained before a removal is no
  // longer valid.
  EXPECT_TRUE(s->IndexOfName(u"SECOND", i));
  EXPECT_EQ(i, 0);

  // Keys only: the fields interface is not empty, the keys one is not either.
  EXPECT_FALSE(s->IsEmpty());
  EXPECT_FALSE(s->IsKeysEmpty());
  auto fieldsOnly = NewClassStructure();
  fieldsOnly->RegisterField(Field(1, u"A"));
  EXPECT_TRUE(fieldsOnly->IsKeysEmpty());
  EXPECT_TRUE(NewClassStructure()->IsEmpty());

  try {
    s->CloneKeys();
    ADD_FAILURE();
  } catch (const EAssertionFailed& e) {
    EXPECT_NE(S8(e.Message()).find("Assertion failure"), std::string::npos);
    EXPECT_NE(S8(e.Message()).find("uBusinessStructure"), std::string::npos);
  }
}

TEST(BusinessStructure, RemovalRenumbersFields) {
  auto s = NewClassStructure();
  for (int c : {1, 2, 800005, 4}) s->RegisterField(Field(c, u"F" + IntToStr(c)));
  EXPECT_EQ(s->GetExtraFldCount(), 1);
  s->UnregisterField(2);
  s->UnregisterField(99);  // unknown: nothing
  s->UnregisterField(800005);
  EXPECT_EQ(s->GetCount(), 2);
  EXPECT_EQ(s->GetExtraFldCount(), 0);
  // The records left are F1 and F4, so F4 moves up to index 1. The lookups by code and by name
  // must follow and return this very record, which the pointer comparisons check.
  EXPECT_EQ(s->GetDesc(1)->Code, 4);
  PZvBusinessFieldDescRecord d = nullptr;
  ASSERT_TRUE(s->FindDesc(4, d));
  EXPECT_EQ(d, s->GetDesc(1));
  ASSERT_TRUE(s->FindDescByName(u"f4", d));
  EXPECT_EQ(d, s->GetDesc(1));
  EXPECT_FALSE(s->HasField(2));
  TStringList names;
  s->FillNames(&names, false);
  EXPECT_EQ(S8(names.CommaText()), "F1,F4");
}

TEST(BusinessStructure, FilteredClonesAndTheirCache) {
  auto s = NewClassStructure();
  auto hist = Field(150, u"H");
  hist.Kind = ZvFieldKinds({fkPersistent, fkHistory});
  s->RegisterField(Field(50, u"A"));
  s->RegisterField(hist);
  s->RegisterField(Field(200, u"B"));
  EXPECT_TRUE(s->GetHasHistoryField());

  TZvStructureCloneRecord f;
  // With ToCode left at its default the range from 100 takes in no field at all, not everything
  // above 100.
  f.FldCodes.FromCode = 100;
  auto none = s->Clone(&f);
  EXPECT_EQ(none->GetCount(), 0);
  // The upper bound is exclusive: of the codes 50, 150 and 200, the range 100 to 200 keeps 150
  // alone.
  f.FldCodes.ToCode = 200;
  auto mid = s->Clone(&f);
  ASSERT_EQ(mid->GetCount(), 1);
  EXPECT_EQ(mid->GetDesc(0), s->GetDesc(1));  // the source's own record
  EXPECT_TRUE(mid->GetCloned());
  EXPECT_EQ(mid->GetClsid(), s->GetClsid());
  // A copy at another address finds the same clone, so the cache goes by the filter's contents and
  // not by its pointer.
  TZvStructureCloneRecord same = f;
  EXPECT_EQ(s->Clone(&same), mid);

  TZvStructureCloneRecord kinds;
  kinds.IncludedKinds = ZvFieldKinds({fkHistory});
  EXPECT_EQ(s->Clone(&kinds)->GetCount(), 1);
  kinds.Clear();
  kinds.ExcludedKinds = ZvFieldKinds({fkPersistent, fkHistory});
  EXPECT_EQ(s->Clone(&kinds)->GetCount(), 2);
  EXPECT_EQ(s->Clone(nullptr)->GetCount(), 3);

  // Different bytes with the same rotate-and-xor value.
  TZvStructureCloneRecord a, b;
  a.FldCodes.ToCode = 0x00010000;
  b.FldCodes.ToCode = 0x04000000;
  ASSERT_EQ(TZvManagerStructure::CloneCacheKey(a), TZvManagerStructure::CloneCacheKey(b));
  // Equal cache keys must not be taken for equal filters; the cache has to compare the records
  // too, or the second call would get the clone made for the first.
  EXPECT_NE(s->Clone(&a), s->Clone(&b));

  // A fresh structure never caches its clones.
  IRef<TZvStructure> fresh = MakeObj<TZvNewStructure>();
  fresh->AddField(Field(1, u"X"), u"");
  EXPECT_NE(fresh->Clone(nullptr), fresh->Clone(nullptr));
}

class StructureManagerTest : public ::testing::Test {
 protected:
  IRef<IZvStructureManager> Manager() {
    IRef<IZvStructureManager> r;
    // The reference is copied out of the callback, so the manager can be used after Read has
    // returned.
    StructureManager::Read([&](const IRef<IZvStructureManager>& m) { r = m; });
    return r;
  }
};

TEST_F(StructureManagerTest, OneStructurePerClass) {
  auto m = Manager();
  ASSERT_TRUE(m);
  const TGUID cls = ZRLGuid::CreateNew();
  IRef<IZvBOFieldsStructure> a;
  IRef<IZvKeysStructure> b;
  m->GetStructure(cls, a);
  m->GetStructureByClsid(ZRLGuid::Pack(cls), b);
  ASSERT_TRUE(a);
  // Both are brought to the same interface first, because pointers to different interfaces of one
  // object may differ in address.
  EXPECT_EQ(Supports<IZvStructure>(a).get(), Supports<IZvStructure>(b).get());
  EXPECT_EQ(S8(a->GetClsid()), S8(ZRLGuid::Pack(cls)));

  Supports<IZvStructureDefinition>(a)->RegisterField(Field(1, u"A"));
  TZvStructureCloneRecord f;
  auto clone = a->Clone(&f);
  EXPECT_EQ(a->Clone(&f), clone);
  auto service = Supports<IZvStructureManagerService>(m);
  // A reset empties the structure in place: the reference a stays usable and the manager still
  // finds it, but its cached clones are dropped. The old clone is still held here, so the new one
  // cannot reuse its address and the comparison is sound.
  service->ResetStructure(cls);
  EXPECT_EQ(a->GetCount(), 0);
  EXPECT_NE(a->Clone(&f), clone);
  IRef<IZvStructure> found;
  EXPECT_TRUE(m->FindStructure(cls, found));

  service->RemoveStructure(cls);
  service->RemoveStructure(ZRLGuid::CreateNew());  // none: nothing
  service->ResetStructure(ZRLGuid::CreateNew());
  // Removal takes the structure out of the manager without ending it, since a still holds it. The
  // next request therefore has to build another one.
  EXPECT_FALSE(m->FindStructure(cls, found));
  IRef<IZvBOFieldsStructure> again;
  m->GetStructure(cls, again);
  EXPECT_NE(Supports<IZvStructure>(again).get(), Supports<IZvStructure>(a).get());
  service->RemoveStructure(cls);
}

TEST_F(StructureManagerTest, NullStructureIsShared) {
  auto m = Manager();
  IRef<IZvFieldsStructure> a;
  IRef<IZvKeysStructure> b;
  m->GetNullStructure(a);
  m->GetNullStructure(b);
  EXPECT_EQ(Supports<IZvStructure>(a).get(), Supports<IZvStructure>(b).get());
  EXPECT_EQ(S8(a->GetClsid()), std::string(26, '0'));
  IRef<IZvStructure> none;
  EXPECT_FALSE(m->FindStructureByClsid(ZRLGuid::NullPacked(), none));
}

TEST_F(StructureManagerTest, ConcurrentFirstRequestsMakeOneStructure) {
  auto m = Manager();
  const UnicodeString cls = ZRLGuid::CreateNewPacked();
  // Sized beforehand so that each thread writes its own element and no lock is needed.
  std::vector<IZvStructure*> seen(8);
  std::atomic<int> ready{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&, i] {
      // Each thread waits here until the eighth has arrived, so that the first requests for the
      // class fall as close together as possible.
      ++ready;
      while (ready.load() < 8) std::this_thread::yield();
      IRef<IZvStructure> s;
      m->GetStructureByClsid(cls, s);
      seen[static_cast<size_t>(i)] = s.get();
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(std::set<IZvStructure*>(seen.begin(), seen.end()).size(), 1u);
  Supports<IZvStructureManagerService>(m)->RemoveStructure(ZRLGuid::Unpack(cls));
}

TEST_F(StructureManagerTest, ManagerEndReleasesClonesAndStructures) {
  struct TProbeManager : TZvStructureManager {};
  // Declared outside the block to outlive both the manager and s. The class id read at the end
  // then shows that a clone keeps its source structure alive.
  IRef<IZvFieldsStructure> clone;
  {
    IRef<IZvStructureManager> m(MakeObj<TProbeManager>());
    IRef<IZvBOFieldsStructure> s;
    m->GetStructureByClsid(u"X", s);
    Supports<IZvStructureDefinition>(s)->RegisterField(Field(1, u"A"));
    clone = s->Clone(nullptr);
    EXPECT_EQ(clone->GetCount(), 1);
  }
  // The reset at the manager's end emptied the structure the clone keeps.
  EXPECT_EQ(Supports<IZvStructure>(clone)->GetClsid(), u"X");
}

}  // namespace
