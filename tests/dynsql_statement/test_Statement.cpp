// The statement: its build from a stored definition, data sets by the
// definition's index, the controller and its injections, the ORDER BY
// display, sorting by object key, report expressions in SQL and release.
#include "ObjectSpaceSupport.h"
#include "StatementRig.h"
#include "TestSQLSession.h"

namespace {

using Statement = StatementRig;

// A link whose selection cannot be dropped.
class FailingDropLink : public TZvConditionLink {
 public:
  using TZvConditionLink::Connect;
  // The exception stands for a failure while a link is being torn down; the test of Dispose adds
  // such a link to a real statement.
  void DropSelection() override { throw Exception(u"server is gone"); }
};

TEST_F(Statement, ControllerOfTheDefaultClassGetsItsInjectionsInOrder) {
  StorePlain();
  IRef<IZvDynamicSQL> s = New();
  ASSERT_EQ(controllers.size(), 1u);
  // The stored definition names no controller class, so the default class is the first one asked
  // for.
  EXPECT_EQ(classes->Created.front(), ZvDefaultDynSqlControllerCLSID);
  EXPECT_EQ(s->GetController().get(), static_cast<IZvDynamicSQLController*>(controllers[0].get()));
  // The whole list is compared, so the order counts: DoSetDefaultLinkParams comes last, when the
  // controller already has the resolver, the descriptor and the statement to work with.
  EXPECT_EQ(controllers[0]->Calls,
            (std::vector<UnicodeString>{u"inject SQLParameters", u"inject Resolver", u"inject ObjectSpace",
                                        u"inject Descriptor", u"inject DynamicSQL", u"inject AppContext",
                                        u"DoSetDefaultLinkParams"}));
  EXPECT_EQ(s->GetEventDispatcher()->ListenerCount(), 1);
  EXPECT_EQ(s->GetResolver()->GetDynSQL(), s);

  // A definition naming its own controller class gets that one.
  Store(kStmtOtherDefinition, [](TZvDynamicSQLDescriptor& d) {
    DataSet(d, u"MAIN");
    d.ControllerCLSID = kStmtOwnController;
  });
  // The returned statement isn't needed; what counts is the class the build asked for last.
  New(kStmtOtherDefinition);
  EXPECT_EQ(classes->Created.back(), kStmtOwnController);

  // One injection missing: the cast fails and nothing of the statement stays.
  const int32_t before = TZvDynamicSQL::LiveCount();
  // The rig's controller now no longer offers the descriptor injection. The build has already
  // begun when the cast fails, so the live count shows whether the half-built statement was let
  // go.
  withoutDescriptorInjection = true;
  EXPECT_THROW(New(), EIntfCastError);
  EXPECT_EQ(TZvDynamicSQL::LiveCount(), before);
  // No registered class at all fails the same way.
  classes->Makers.clear();
  EXPECT_THROW(New(), EIntfCastError);
}

TEST_F(Statement, UnknownDefinitionRaises2920) {
  const int32_t before = TZvDynamicSQL::LiveCount();
  ZvError e = RaisedZvError([&] { New(kStmtOtherDefinition); });
  EXPECT_EQ(e.ErrorCode(), 2920);
  EXPECT_EQ(e.Message(), u"DynSQL s identifikací " + ZRLGuid::Pack(kStmtOtherDefinition) + u" není v repozitoři");
  EXPECT_EQ(TZvDynamicSQL::LiveCount(), before);
  // The definition is looked up before a controller is made, so a failure here leaves no
  // controller behind.
  EXPECT_TRUE(controllers.empty());
}

// The definition has four data sets and the first is left out for its legislative. All indexes
// must still be those of the definition, with a gap at 0; if they moved up, conditions stored with
// DataSet 1 would land on ROWS instead of MAIN.
TEST_F(Statement, DataSetsKeepTheIndexOfTheirDescription) {
  Store(kStmtDefinition, [](TZvDynamicSQLDescriptor& d) {
    DataSet(d, u"SKONLY")->SetLegislatives(CFxLocalization::KindBit(CFxLocalization::lkSlovak));
    DataSet(d, u"MAIN");
    DataSet(d, u"ROWS")->Master = u"MAIN";
    // A master of only white space counts as no master, so LOOSE gets no data source.
    DataSet(d, u"LOOSE")->Master = u" \t";
    Condition(d, u"OnMain")->DataSet = 1;
    Condition(d, u"OnRows")->DataSet = 2;
  });
  IRef<IZvDynamicSQL> s = New();
  // GetDataSetCount counts the descriptions, 4, while the list holds the data sets really made, 3.
  // A loop over the count must therefore expect null, as for index 0.
  EXPECT_EQ(s->GetDataSetCount(), 4);
  ASSERT_EQ(s->GetDataSets()->Count(), 3);
  EXPECT_EQ(s->GetDataSet(0), nullptr);
  EXPECT_EQ(s->GetSQLAction(0), nullptr);
  // One action is made for each existing data set; the one left out costs none.
  EXPECT_EQ(space->Log, (std::vector<UnicodeString>{u"action 1 by user", u"action 1 by user", u"action 1 by user"}));
  for (int32_t i = 1; i < 4; ++i) {
    TZvCustomDataSet* ds = s->GetDataSet(i);
    ASSERT_NE(ds, nullptr);
    EXPECT_EQ(ds->Name(), s->GetDataSetDesc(i)->Name);
    EXPECT_EQ(ds->DataPointer(), s->GetDataSetDesc(i));
    // The actions are stored without a gap, so data set i has action i - 1: MAIN is index 1 and
    // action 0.
    EXPECT_EQ(s->GetSQLAction(i).get(),
              static_cast<IZvPersistAction*>(space->FreeSQL->Actions[static_cast<size_t>(i - 1)].get()));
    EXPECT_EQ(s->IndexOfDataSet(ds), i);
  }
  EXPECT_EQ(s->GetDataSetIndex(u"main"), 1);
  EXPECT_EQ(s->DataSetByName(u"main"), s->GetDataSet(1));
  // A data set that was left out is answered like an unknown name, although its description still
  // exists.
  EXPECT_EQ(s->GetDataSetIndex(u"SKONLY"), -1);
  EXPECT_EQ(s->GetDataSetIndex(u"nothing"), -1);
  // A data set that does not belong to the statement must give -1 and not the index of some other
  // one.
  TZvRawDataSet foreign(nullptr);
  EXPECT_EQ(s->IndexOfDataSet(&foreign), -1);
  // MAIN keeps its own conditions: its links carry MAIN's index.
  EXPECT_EQ(s->LinkByID(u"OnMain")->GetDataset(), s->GetDataSetIndex(u"MAIN"));
  EXPECT_EQ(s->LinkByID(u"OnRows")->GetDataset(), s->GetDataSetIndex(u"ROWS"));
  // Only the detail with a real master gets a data source.
  EXPECT_EQ(s->GetDataSet(2)->MasterSource(), s->GetDataSource(0));
  EXPECT_EQ(s->GetDataSource(0)->DataSet(), s->GetDataSet(1));
  EXPECT_EQ(s->GetDataSet(3)->MasterSource(), nullptr);
  // Data sources are counted on their own: ROWS alone has a master, so 0 is the only valid index.
  EXPECT_THROW(s->GetDataSource(1), EAssertionFailed);
  EXPECT_EQ(Obj(s)->GetDataSetLabel(u"rows"), u"ROWS label");
  EXPECT_EQ(Obj(s)->GetDataSetLabel(u"SKONLY"), u"");
  // The field is added after the build and is still found below, because the label is read from
  // the description at the time of the call.
  TZvDynamicSQLFieldDesc* f = s->GetDataSetDesc(2)->NewField();
  f->FieldName = u"Qty";
  f->DisplayLabel = u"Množství";
  // Data set and field are both matched without case. An unknown name on either side gives an
  // empty text and no error.
  EXPECT_EQ(Obj(s)->GetDataSetFieldLabel(u"rows", u"QTY"), u"Množství");
  EXPECT_EQ(Obj(s)->GetDataSetFieldLabel(u"rows", u"none"), u"");
  EXPECT_EQ(Obj(s)->GetDataSetFieldLabel(u"none", u"Qty"), u"");
}

TEST_F(Statement, RollServiceStatementLeavesOutTheUserParts) {
  Store(kStmtDefinition, [](TZvDynamicSQLDescriptor& d) {
    DataSet(d, u"MAIN");
    Condition(d, u"C1");
  });
  IRef<IZvDynamicSQL> full = New();
  // Both statements come from the same stored definition, so every difference between them is due
  // to the way they are built.
  IRef<IZvDynamicSQL> roll =
      TZvDynamicSQL::NewForRollService(kStmtDefinition, IRef<IZvObjectSpace>(space), TTestDynSqlDataSetFactory::Class(), false);
  // This statement doesn't come from New(), so the test adds it to made itself.
  made.push_back(roll);
  // The two links are C1 and the generated user expression. The roll service variant keeps C1
  // only.
  EXPECT_EQ(full->GetLinkCount(), 2);
  EXPECT_TRUE(full->LinkByID(u"UserDynSQLCondition"));
  EXPECT_EQ(roll->GetLinkCount(), 1);
  EXPECT_FALSE(roll->LinkByID(u"UserDynSQLCondition"));
}

TEST_F(Statement, OrderByDisplayText) {
  Store(kStmtDefinition, [](TZvDynamicSQLDescriptor& d) {
    DataSet(d, u"MAIN");
    Key(d, u"A");
    Key(d, u"B");
  });
  IRef<IZvDynamicSQL> s = New();
  // Two orders exist but neither is used, which gives the same text as having no orders at all.
  EXPECT_EQ(s->GetOrderByDisplayText(), u"Žádné");
  s->OrderById(u"B")->SetUsedKind(okDescending);
  s->OrderById(u"B")->SetOrder(1);
  s->OrderById(u"A")->SetUsedKind(okAscending);
  s->OrderById(u"A")->SetOrder(0);
  // The text follows the ranks, 0 for A and 1 for B, with plus for ascending and minus for
  // descending.
  EXPECT_EQ(s->GetOrderByDisplayText(), u"+A, -B");
  // A rank outside the orders' range comes after the ranked ones.
  s->OrderById(u"A")->SetOrder(7);
  EXPECT_EQ(s->GetOrderByDisplayText(), u"-B, +A");

  // Without any order.
  Store(kStmtOtherDefinition, [](TZvDynamicSQLDescriptor& d) { DataSet(d, u"MAIN"); });
  EXPECT_EQ(New(kStmtOtherDefinition)->GetOrderByDisplayText(), u"Žádné");
  // Single keys: the first used order's caption, else the first order's;
  // none at all is 2913.
  Store(kStmtOtherDefinition, [](TZvDynamicSQLDescriptor& d) {
    DataSet(d, u"MAIN");
    d.SingleKeys = true;
  });
  ZvError e = RaisedZvError([&] { New(kStmtOtherDefinition)->GetOrderByDisplayText(); });
  EXPECT_EQ(e.ErrorCode(), 2913);
  EXPECT_EQ(e.Severity(), esFatal);
  Store(kStmtOtherDefinition, [](TZvDynamicSQLDescriptor& d) {
    DataSet(d, u"MAIN");
    d.SingleKeys = true;
    Key(d, u"First");
    Key(d, u"Second");
  });
  IRef<IZvDynamicSQL> single = New(kStmtOtherDefinition);
  EXPECT_EQ(single->GetOrderByDisplayText(), u"First");
  single->OrderById(u"Second")->SetUsedKind(okDescending);
  // In this mode the caption stands alone: B's kind of order, descending, would otherwise show as
  // a minus before "Second".
  EXPECT_EQ(single->GetOrderByDisplayText(), u"Second");
}

TEST_F(Statement, SortingByObjectKeyClearsTheOrdersOnce) {
  Store(kStmtDefinition, [](TZvDynamicSQLDescriptor& d) {
    TZvDynamicSQLDatasetDesc* main = DataSet(d, u"MAIN");
    main->NewField()->FieldName = u"Code";
    Key(d, u"A");
    Key(d, u"B");
  });
  IRef<IZvDynamicSQL> s = New();
  s->OrderById(u"A")->SetUsedKind(okAscending);
  s->OrderById(u"A")->SetOrder(2);
  // Switching on drops both the use and the rank of the orders, so no old choice competes with
  // sorting by object key.
  s->SetSortedbyObjectKey(true);
  EXPECT_FALSE(s->OrderById(u"A")->GetUsed());
  EXPECT_EQ(s->OrderById(u"A")->GetOrder(), 0);
  s->OrderById(u"B")->SetUsedKind(okDescending);
  s->SetSortedbyObjectKey(true);  // no change: nothing cleared
  EXPECT_TRUE(s->OrderById(u"B")->GetUsed());
  // Switching off clears nothing either; an order chosen in the meantime stays used.
  s->SetSortedbyObjectKey(false);
  EXPECT_TRUE(s->OrderById(u"B")->GetUsed());

  // The keys of the sort class that are for search and name a MAIN field.
  TStringList names, descs;
  // The entry is there to show whether the lists were touched: it survives the call without a sort
  // class and is gone after the real fill.
  names.Add(u"kept");
  EXPECT_FALSE(s->SupportsObjectKeySorting());
  s->FillListsWithObjectKeys(&names, &descs);
  EXPECT_EQ(names.Count(), 1);  // null class: the lists stay as they were
  TTestStatementClassObject* cls = space->Object(kStmtClass);
  // Of the three keys only Code passes. Name is for search but MAIN describes no such field, and
  // CODE2 is internal.
  cls->Key(u"Code", u"Kód", ZvKeyFlags({kfForSearch}));
  cls->Key(u"Name", u"Název", ZvKeyFlags({kfForSearch}));
  cls->Key(u"CODE2", u"Interní", ZvKeyFlags({kfInternal}));
  s->SetSortObjectCLSID(kStmtClass);
  EXPECT_TRUE(s->SupportsObjectKeySorting());
  s->FillListsWithObjectKeys(&names, &descs);
  // The lists are replaced, not extended, and the name is stored in upper case. Names and
  // descriptions stay in step, one line for each key.
  EXPECT_EQ(names.Text(), u"CODE\r\n");
  EXPECT_EQ(descs.Text(), u"Kód\r\n");
}

TEST_F(Statement, ReportExpressionsInSQL) {
  StorePlain();
  IRef<IZvDynamicSQL> s = New();
  TTestQRServices qr;
  EXPECT_EQ(s->EvaluateQRExpresionsInSQL(u"a##QREXPRBEGIN#1+1##QREXPREND#b"), u"a2b");
  // The channel is created for the call and dropped at its end, with the evaluation in between.
  EXPECT_EQ(qr.Log, (std::vector<UnicodeString>{u"create", u"evaluator CH1", u"eval 1+1", u"drop CH1"}));
  qr.Log.clear();
  // Two blocks; an end mark before the first begin mark stays as text.
  EXPECT_EQ(s->EvaluateQRExpresionsInSQL(u"x##QREXPREND#y##QREXPRBEGIN#e##QREXPREND#z##QREXPRBEGIN#f##QREXPREND#"),
            u"x##QREXPREND#y2z2");
  qr.Log.clear();
  // No mark: no channel at all.
  EXPECT_EQ(s->EvaluateQRExpresionsInSQL(u"x##QREXPREND#y"), u"x##QREXPREND#y");
  EXPECT_EQ(s->EvaluateQRExpresionsInSQL(u"plain"), u"plain");
  EXPECT_TRUE(qr.Log.empty());
  // No end mark, and a result that is no text: 2922, the channel dropped.
  ZvError e = RaisedZvError([&] { s->EvaluateQRExpresionsInSQL(u"a##QREXPRBEGIN#1+1"); });
  EXPECT_EQ(e.ErrorCode(), 2922);
  EXPECT_EQ(e.Message(), u"Ve výrazu chybí ukončující sekvence QRExpression bloku: ##QRFUNCEND#");
  // The channel was already created when the missing end mark was found, so it has to be dropped
  // on the way out of the error as well.
  EXPECT_EQ(qr.Log.back(), u"drop CH1");
  // An integer 2 is refused although it could be written as text: only a text result may go into
  // the SQL.
  qr.Answer = [](const UnicodeString&) { return TQREvResult::Int(2); };
  e = RaisedZvError([&] { s->EvaluateQRExpresionsInSQL(u"a##QREXPRBEGIN#1+1##QREXPREND#b"); });
  EXPECT_EQ(e.ErrorCode(), 2922);
  // The evaluator reported no error of its own here, so the part after "chyba:" is empty; the next
  // case fills it.
  EXPECT_EQ(e.Message(), u"Nepodařilo se vyhodnotit výraz uvnitř SQL (výraz: 1+1, chyba: )");
  qr.Answer = [](const UnicodeString&) { return TQREvResult::Error(u"Neznámá proměnná: X"); };
  e = RaisedZvError([&] { s->EvaluateQRExpresionsInSQL(u"##QREXPRBEGIN#X##QREXPREND#"); });
  EXPECT_EQ(e.Message(), u"Nepodařilo se vyhodnotit výraz uvnitř SQL (výraz: X, chyba: Neznámá proměnná: X)");
  EXPECT_EQ(qr.Log.back(), u"drop CH1");
}

TEST_F(Statement, DisposeLeavesNothingAliveAndLogsAFailingDrop) {
  Store(kStmtDefinition, [](TZvDynamicSQLDescriptor& d) {
    DataSet(d, u"MAIN");
    DataSet(d, u"ROWS")->Master = u"MAIN";
    Condition(d, u"C1");
    Key(d, u"A");
  });
  // The counts before the test serve as the base, because the checks compare differences and must
  // hold whatever else is alive.
  const int32_t statements = TZvDynamicSQL::LiveCount(), resolvers = TZvDynamicSQLResolver::LiveCount(),
                links = TZvConditionLink::LiveCount(), orders = TZvOrderLink::LiveCount();
  {
    IRef<IZvDynamicSQL> s =
        TZvDynamicSQL::New(kStmtDefinition, IRef<IZvObjectSpace>(space), TTestDynSqlDataSetFactory::Class(), false);
    EXPECT_EQ(TZvDynamicSQL::LiveCount(), statements + 1);
    // The statement adds two links: C1 and the generated user expression.
    EXPECT_EQ(TZvConditionLink::LiveCount(), links + 2);
    IRef<FailingDropLink> failing = MakeObj<FailingDropLink>();
    // The failing link shares C1's description and gets the same surroundings as a link built by
    // the resolver.
    TZvDynamicSQLConditionDesc* desc = s->GetConditionDesc(0);
    failing->Connect(s->GetResolver(), desc, s->GetSelectionManager(), IRef<IZvObjectSpace>(space), s->GetController(),
                     s->GetAppContext(), s);
    IntfCast<IZvDynamicSQLLinksMakerInternal>(s->GetResolver())->LinksAdd(IRef<IZvConditionLink>(failing));
    // Without the test's own reference, the resolver's list is what holds the link when the
    // statement is disposed.
    failing = nullptr;
    // Dispose must swallow the failing drop and write it to the error log, so the log is caught in
    // memory to be read afterwards.
    TLogToMemory memory(ZvErrorLog());
    space->Log.clear();
    ::Dispose<IZvDynamicSQL>::Now(s);
    EXPECT_NE(memory.Text().find("server is gone"), std::string::npos);
    // The log was cleared just before, so these two entries are the actions of MAIN and ROWS. Both
    // are closed in spite of the failing link.
    EXPECT_EQ(space->Log, (std::vector<UnicodeString>{u"close action", u"close action"}));
  }
  EXPECT_EQ(controllers[0]->Calls.back(), u"Dispose");
  // The recorded controllers are let go before the counts are read, so no reference held through
  // them can keep an object alive.
  controllers.clear();
  EXPECT_EQ(TZvDynamicSQL::LiveCount(), statements);
  EXPECT_EQ(TZvDynamicSQLResolver::LiveCount(), resolvers);
  EXPECT_EQ(TZvConditionLink::LiveCount(), links);
  EXPECT_EQ(TZvOrderLink::LiveCount(), orders);
}

TEST_F(Statement, CloseClosesDataSetsAndActions) {
  StorePlain();
  IRef<IZvDynamicSQL> s = New();
  IRef<TTestStatementAction> action = space->FreeSQL->Actions[0];
  // The action gets an input first; otherwise the field count of 0 after Close would prove
  // nothing.
  action->Inputs.NewStrData(u"@{SQL}", u"SELECT 1");
  s->Close();
  EXPECT_EQ(action->Inputs.Structure().FieldCount(), 0);
  EXPECT_EQ(space->Log.back(), u"close action");
  // Another action takes the data set's place.
  IRef<TTestStatementAction> other = MakeObj<TTestStatementAction>(space->Log);
  s->ExchangeSQLAction(0, IRef<IZvPersistAction>(other));
  EXPECT_EQ(s->GetSQLAction(0).get(), static_cast<IZvPersistAction*>(other.get()));
  // Index 5 lies outside the single data set and must assert. A position of 0 from rfind means the
  // message begins with that text.
  EXPECT_EQ(Message([&] { s->ExchangeSQLAction(5, nullptr); }).rfind("Assertion failure", 0), 0u);
}

TEST_F(Statement, ScopesGoToTheDynamicSQLProfiler) {
  struct TStmtProfilerACe : public TTestProfilerACe {
    IRef<IZvProfiler> GetDynamicSQLProfiler() override { return DynamicSQL; }
    IRef<TTestProfiler> DynamicSQL = MakeObj<TTestProfiler>();
  };
  IRef<TStmtProfilerACe> ace = MakeObj<TStmtProfilerACe>();
  // The extension is registered before the statement is made, because creating the statement is
  // itself a profiled scope.
  app.Register(IZvProfilerACe::IID, IRef<IZvApplicationContextExtension>(ace));
  StorePlain();
  IRef<IZvDynamicSQL> s = New();
  TTestQRServices qr;
  // The integer answer makes the evaluation throw, so the list below also proves that the Exit
  // entry is written when a scope is left by an exception.
  qr.Answer = [](const UnicodeString&) { return TQREvResult::Int(1); };
  EXPECT_THROW(s->EvaluateQRExpresionsInSQL(u"##QREXPRBEGIN#1##QREXPREND#"), ZvError);
  EXPECT_EQ(ace->DynamicSQL->Calls,
            (std::vector<UnicodeString>{u"Enter DynamicSQL Create", u"Exit DynamicSQL Create",
                                        u"Enter DynamicSQL EvaluateQRExpresionsInSQL",
                                        u"Exit DynamicSQL EvaluateQRExpresionsInSQL"}));
  // The resolver must hold the very same profiler as the statement, or its scopes would be
  // reported elsewhere.
  EXPECT_EQ(IntfCast<IZvProfilerProperty>(s->GetResolver())->GetProfiler().get(),
            static_cast<IZvProfiler*>(ace->DynamicSQL.get()));
}

}  // namespace
