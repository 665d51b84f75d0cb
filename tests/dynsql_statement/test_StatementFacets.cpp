// The statement's facets: the limit and aliased joins of MAIN, the tweak
// join's operations and saved form, the runtime filters passed to the
// resolver, the copy of the conditions kept after a preparation; and a
// rebuild of a statement.
#include "StatementRig.h"
#include "iSimpleIOC.h"

namespace {

// Every test of this fixture starts from the same definition: MAIN with the alias Own, two
// conditions and one key. Each test makes its statement itself, so none sees the changes of
// another.
struct StatementFacets : StatementRig {
  StatementFacets() {
    Store(kStmtDefinition, [](TZvDynamicSQLDescriptor& d) {
      TZvDynamicSQLDatasetDesc* main = DataSet(d, u"MAIN");
      main->NewAlias()->Alias = u"Own";
      Condition(d, u"C1");
      Condition(d, u"C2");
      Key(d, u"A");
    });
  }
};

TEST_F(StatementFacets, LimitOfMain) {
  IRef<IZvDynamicSQL> s = New();
  // The limit is set through one interface and read through another. Both work on the description
  // of MAIN, where 25 shows up as well.
  IntfCast<IZvDynamicSQLLimit>(s)->Setup(25);
  EXPECT_EQ(IntfCast<IZvDynamicSQLLimitKeeper>(s)->GetCount(), 25);
  EXPECT_EQ(s->GetDescriptor()->DataSetByName(u"MAIN")->Limit, 25);
  IntfCast<IZvDynamicSQLLimit>(s)->Setup(0);
  EXPECT_EQ(IntfCast<IZvDynamicSQLLimitKeeper>(s)->GetCount(), 0);
}

TEST_F(StatementFacets, AliasedJoins) {
  IRef<IZvDynamicSQL> s = New();
  IRef<IZvDynamicSQLAliasedJoins> joins = IntfCast<IZvDynamicSQLAliasedJoins>(s);
  joins->Add(u"X", u"LEFT JOIN T X ON X.ID = A.T_ID");
  EXPECT_TRUE(joins->Exists(u"x"));
  // "x" collides with the join added above and "OWN" with the alias of the definition, each in
  // another case. The message repeats the alias as the caller wrote it.
  for (const char16_t* alias : {u"x", u"OWN"}) {
    try {
      joins->Add(alias, u"JOIN Y");
      ADD_FAILURE() << "no error";
    } catch (const EDynamicSQLAliasedJoinAlreadyExists& e) {
      EXPECT_EQ(e.Message(), UnicodeString(u"Alias ") + alias + u" je již definovaný");
    }
  }
  TZvDynamicSQLDatasetDesc* main = s->GetDescriptor()->DataSetByName(u"MAIN");
  // The two refused joins left nothing behind: the aliases are Own and X.
  ASSERT_EQ(main->AliasCount(), 2);
  EXPECT_EQ(main->Aliases(1)->JoinSQL, u"LEFT JOIN T X ON X.ID = A.T_ID");
  // This mark separates joins added at run time from those of the definition; Clear takes X away
  // and leaves Own.
  EXPECT_TRUE(main->Aliases(1)->Clearable);
  joins->Clear();
  EXPECT_FALSE(joins->Exists(u"x"));
  EXPECT_TRUE(joins->Exists(u"own"));
  EXPECT_EQ(main->AliasCount(), 1);
}

TEST_F(StatementFacets, TweaksAreTheTweakJoins) {
  IRef<IZvDynamicSQL> s = New();
  // Taken before any tweak exists, as the value the later hash has to differ from.
  const UnicodeString plain = s->GetIdentHash();
  IRef<IZvTweakJoin> tweak = IntfCast<IZvTweakJoin>(s);
  // The two selects get different kinds so that one kind can be cleared on its own further down.
  tweak->Add(u"SELECT Parent_ID FROM P1", gbhtScripting);
  tweak->Add(u"SELECT Parent_ID FROM P2", gbhtSpecfilters);
  EXPECT_NE(tweak->SQL().find(u"UNION ALL"), UnicodeString::npos);
  EXPECT_EQ(tweak->SQLJoinTable().substr(0, 5), u"(SELE");
  EXPECT_NE(tweak->SQLJoin(u"A").find(u"ON A.ID = FASTSEARCHFILTER.Parent_ID"), UnicodeString::npos);
  EXPECT_EQ(tweak->SQLJoinExpression(u"M"), u"M.ID = FASTSEARCHFILTER.Parent_ID");
  // The identity hash is the resolver's followed by the tweak join's.
  const UnicodeString resolver = s->GetResolver()->GetIdentHash();
  const UnicodeString hashed = s->GetIdentHash();
  EXPECT_NE(hashed, plain);
  // Both halves have the same length, and the first is the resolver's. Tweaks change only the
  // second half, so the hash without tweaks begins with the same text.
  EXPECT_EQ(hashed.size(), 2 * resolver.size());
  EXPECT_EQ(hashed.substr(0, resolver.size()), resolver);
  EXPECT_EQ(plain.substr(0, resolver.size()), resolver);

  // Saved while both selects are present. Loading it after ClearAll must bring both back, in a
  // form that saves to the same text and gives the same hash.
  const UnicodeString saved = IntfCast<IZvTweakPersistence>(s)->Save();
  tweak->Clear(gbhtSpecfilters);
  EXPECT_EQ(tweak->SQL().find(u"P2"), UnicodeString::npos);
  tweak->ClearAll();
  EXPECT_EQ(tweak->SQL(), u"");
  IntfCast<IZvTweakPersistence>(s)->Load(saved);
  EXPECT_EQ(IntfCast<IZvTweakPersistence>(s)->Save(), saved);
  EXPECT_EQ(s->GetIdentHash(), hashed);
}

TEST_F(StatementFacets, RuntimeFiltersWithoutTheirLinksAreNotAvailable) {
  IRef<IZvDynamicSQL> s = New();
  try {
    // The statement passes the call on to its resolver, so the exception and its text are the
    // resolver's own.
    IntfCast<IZvDynamicSQLExactFilter>(s)->SetUp(u"A.Code", dtString);
    ADD_FAILURE() << "no error";
  } catch (const EDynamicSQLSeekPagingNotAvailable& e) {
    EXPECT_EQ(e.Message(), u"DynamicSQLConditionLinkRuntimeExactFilter is not available");
  }
  EXPECT_THROW(IntfCast<IZvDynamicSQLLikeFilter>(s)->SetUp(u"A.Name", dtString), EDynamicSQLSeekPagingNotAvailable);
  EXPECT_THROW(IntfCast<IZvDynamicSQLSeekPaging>(s)->Deactivate(), EDynamicSQLSeekPagingNotAvailable);
  EXPECT_THROW(IntfCast<IZvDynamicSQLRollFilter>(s)->SetUp(static_cast<TZvParameters*>(nullptr)),
               EDynamicSQLRollFilterNotAvailable);
  // This facet shares the exception type of the roll filter, not the one of seek paging.
  EXPECT_THROW(IntfCast<IZvDynamicSQLConditionLinkRuntimeSpecRollFilter>(s)->Clear(),
               EDynamicSQLRollFilterNotAvailable);
}

TEST_F(StatementFacets, ConditionAfterPrepareIsOffAndEmptyAtFirst) {
  IRef<IZvDynamicSQL> s = New();
  IRef<IZvSaveConditionAfterPrepare> save = IntfCast<IZvSaveConditionAfterPrepare>(s);
  EXPECT_FALSE(save->GetEnabled());
  EXPECT_EQ(save->GetCondition(), nullptr);
  // Enabling does not make a copy by itself; GetCondition stays null until a preparation has run.
  save->SetEnabled(true);
  EXPECT_TRUE(save->GetEnabled());
  EXPECT_EQ(save->GetCondition(), nullptr);
}

TEST_F(StatementFacets, RebuildStartsFromTheStoredDefinition) {
  IRef<IZvDynamicSQL> s = New();
  // The used link and the added join are changes of this statement only, so both must be gone
  // after the rebuild.
  Use(s->LinkByID(u"C1"), u"'x'");
  IntfCast<IZvDynamicSQLAliasedJoins>(s)->Add(u"X", u"JOIN X");
  // Holding the old resolver keeps its memory in use, so the new one can't get the same address
  // and the comparison below is reliable.
  IRef<IZvDynamicSQLResolver> before = s->GetResolver();
  IntfCast<IZvDynamicSQLInternal>(s)->Rebuild();
  EXPECT_NE(s->GetResolver(), before);
  EXPECT_EQ(before->GetLinkCount(), 0);  // the old resolver was disposed
  before = nullptr;
  EXPECT_FALSE(s->LinkByID(u"C1")->GetUsed());
  EXPECT_FALSE(IntfCast<IZvDynamicSQLAliasedJoins>(s)->Exists(u"X"));
  EXPECT_EQ(s->GetDataSets()->Count(), 1);
  EXPECT_EQ(s->GetDataSet(0)->Name(), u"MAIN");
  ASSERT_EQ(controllers.size(), 2u);
  EXPECT_EQ(controllers[0]->Calls.back(), u"Dispose");
  // The count is still one and not two: the rebuild leaves only one listener although two
  // controllers have been made.
  EXPECT_EQ(s->GetEventDispatcher()->ListenerCount(), 1);
  EXPECT_EQ(s->GetController().get(), static_cast<IZvDynamicSQLController*>(controllers[1].get()));
}

}  // namespace

namespace {

// A preparation that records what the statement hands it and keeps the
// statement's saved choices as its copy of the conditions, with one more
// member of an unused link.
class RecordingPrepare : public TInterfacedObject,
                         public virtual IZvDynamicSQLPrepare,
                         public virtual IZvSaveConditionAfterPrepare,
                         public virtual IZvProfilerInjection2 {
 public:
  // The warning is there from the start, so a test can see whether the statement passes the errors
  // on to its caller.
  explicit RecordingPrepare(std::vector<UnicodeString>& ALog) : fLog(ALog) { fErrors.Add(u"warning 1"); }
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    OLVAR_TEST_ANSWER(IZvDynamicSQLPrepare)
    OLVAR_TEST_ANSWER(IZvSaveConditionAfterPrepare)
    OLVAR_TEST_ANSWER(IZvProfilerInjection2)
    return TInterfacedObject::QueryInterface(iid, obj);
  }
  // A null list of data sets is accepted and gives an empty text. The pairs are joined without a
  // separator, which is readable only while a single data set is passed.
  void Execute(const IRef<IZvDynamicSQL>& ADynamicSQL, TZvParameters* ADataSets) override {
    UnicodeString sets;
    for (int32_t i = 0; ADataSets && i < ADataSets->Count(); ++i)
      sets += ADataSets->GetParam(i)->Name() + u"=" + ADataSets->GetParam(i)->GetAsString();
    fLog.push_back(u"Execute " + sets + (fEnabled ? u" keeping" : u""));
    // The failure comes after the log entry and before the copy is written, so it looks like a
    // preparation that broke off midway.
    if (Fail) throw Exception(u"prepare failed");
    ADynamicSQL->SaveToParam(&fCondition);
    // SaveToParam must run first, because it makes the CONDITIONS member that C2 is added to.
    fCondition.ParamByName(u"CONDITIONS")->NewFromDataType(dtString, u"C2");
  }
  UnicodeString CompleteFieldAggregation(const UnicodeString&, const IRef<IZvStrings<UnicodeString>>&,
                                         const UnicodeString&, const UnicodeString&, const UnicodeString&,
                                         bool) override {
    return UnicodeString();
  }
  TStrings* GetErrors() override { return &fErrors; }
  void BuildFrom(UnicodeString&, TZvDynamicSQLDatasetDesc*, const IRef<IZvObjectSpace>&) override {}
  bool GetEnabled() override { return fEnabled; }
  void SetEnabled(bool AValue) override { fEnabled = AValue; }
  // The copy is offered only while keeping is on, even though Execute has filled it in any case.
  TZvParameters* GetCondition() override { return fEnabled ? &fCondition : nullptr; }
  void SetProfiler2(const IRef<IZvProfiler>&, const UnicodeString& APacked) override {
    fLog.push_back(u"profiler '" + APacked + u"'");
  }
  // The flag is static because the statement makes the preparation through the registry and the
  // test has no object to set it on. It outlasts each instance, so whoever sets it must reset it.
  static inline bool Fail = false;

 private:
  std::vector<UnicodeString>& fLog;
  bool fEnabled = false;
  TZvParameters fCondition;
  TStringList fErrors;
};

TEST_F(StatementFacets, PrepareRunsANewPreparationAndKeepsTheUsedConditions) {
  std::vector<UnicodeString> log;
  // The registry is shared by all statements, so the exchange must be undone even when an ASSERT
  // leaves the test early. Declared after the log, this guard is destroyed first, and the maker
  // that refers to the log is out of the registry before the log goes.
  struct TRestore {
    ~TRestore() { TZvDynamicSQL::Registry()->RestoreAll(); }
  } restore;
  TZvDynamicSQL::Registry()->Exchange(ZvDynSqlKeyPrepare,
                                      [&log] { return IRef<IInterface>(MakeObj<RecordingPrepare>(log)); });
  IRef<IZvDynamicSQL> s = New();
  Use(s->LinkByID(u"C1"), u"'x'");
  s->Prepare();
  // Prepare without arguments asks for MAIN with the field ID. The profiler is handed over before
  // Execute runs.
  EXPECT_EQ(log, (std::vector<UnicodeString>{u"profiler ''", u"Execute MAIN=ID"}));
  IRef<IZvSaveConditionAfterPrepare> save = IntfCast<IZvSaveConditionAfterPrepare>(s);
  EXPECT_EQ(save->GetCondition(), nullptr);

  save->SetEnabled(true);
  TStringList errors;
  TZvParameters sets;
  sets.NewFromDataType(dtString, u"MAIN")->SetAsString(u"ID;Name");
  s->Prepare(&sets, &errors);
  // The word "keeping" shows that the setting made on the statement reached the new preparation
  // before Execute.
  EXPECT_EQ(log.back(), u"Execute MAIN=ID;Name keeping");
  EXPECT_EQ(errors.Text(), u"warning 1\r\n");
  TZvParameters* kept = save->GetCondition();
  ASSERT_NE(kept, nullptr);
  // The copy keeps the used link; the unused link's member is gone.
  TZvParameter* conditions = kept->ParamByName(u"CONDITIONS");
  ASSERT_NE(conditions, nullptr);
  EXPECT_NE(conditions->ParamByName(u"C1"), nullptr);
  // The preparation added C2 on purpose. As that link is not used, the statement must have removed
  // the member from the copy.
  EXPECT_EQ(conditions->ParamByName(u"C2"), nullptr);

  // A failing preparation leaves the last copy as it was.
  RecordingPrepare::Fail = true;
  // Each Prepare makes a new preparation, so a statement that took it over before Execute
  // succeeded would lose its copy here.
  EXPECT_THROW(s->Prepare(), Exception);
  RecordingPrepare::Fail = false;
  // The pointer is compared, not only the content: the same object must still be held.
  EXPECT_EQ(save->GetCondition(), kept);
}

}  // namespace
