// The SQL of condition links: the fragments of 1,000 used links of a large
// definition (case marks with collation, five-branch "##CASEOR" blocks,
// date ranges, ten-word full-text values), and one "##CASEOR" block of 50
// branches expanded by a value of 25 items.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "DateUtils.h"
#include "UnitInit.h"
#include "iAppContext.h"
#include "uDynamicSQLConditionFinalSQL.h"
#include "uDynamicSQLConditionLink.h"
#include "uParams.h"

namespace {

// Makes condition links from descriptors held in memory and times the SQL they give.
// LinkBenchLarge fills a LinkBenchDefinition with four links for each of 250 numbers and sets
// their values; BM_LinkFinalSQL then asks all of them for their fragments under a fixed clock.
// BM_LinkExpandCaseOr50 goes around the links and calls the macro expansion of TZvFinalSQL
// directly. Both paths call this function first, and its static initializer runs InitializeUnits
// once.
void LinkBenchUnitsUp() {
  static const bool up = (InitializeUnits(), true);
  (void)up;
}

// Owns the descriptors and keeps references to the links made from them. A link is given a bare
// pointer to its descriptor, so Descs has to live at least as long as the links.
struct LinkBenchDefinition {
  std::vector<std::unique_ptr<TZvDynamicSQLConditionDesc>> Descs;
  std::vector<IRef<IZvConditionLink>> Links;
  ~LinkBenchDefinition() {
    // The destructor body runs before the members are destroyed, so the links are disposed while
    // their descriptors still exist.
    for (IRef<IZvConditionLink>& l : Links) Dispose<IZvConditionLink>::Now(l);
  }
  IRef<IZvConditionLink> Add(const UnicodeString& AID, TZvDynamicConditionDataType AType, int ASubtype,
                             TZvDynSQLConditionKind AKind, const UnicodeString& ASQL,
                             const std::vector<UnicodeString>& AParams) {
    auto d = std::make_unique<TZvDynamicSQLConditionDesc>();
    d->ID = AID;
    d->Caption = AID;
    d->DataType = AType;
    d->SpecialSubtype = ASubtype;
    TStringList sql, params;
    sql.SetText(ASQL);
    for (const UnicodeString& p : AParams) params.Add(p);
    d->NewKindParams(AKind)->SetSQL(sql);
    d->SetParams(params);
    // The descriptor lives on the heap and only its unique_ptr is moved into Descs below, so this
    // pointer stays valid when the vector grows.
    IRef<IZvConditionLink> l = TZvConditionLink::New(nullptr, d.get(), nullptr, nullptr, nullptr, nullptr, nullptr);
    // Selects the kind under which the SQL was stored above.
    l->SetUsedKind(AKind);
    Descs.push_back(std::move(d));
    Links.push_back(l);
    return l;
  }
};

std::unique_ptr<LinkBenchDefinition> LinkBenchLarge() {
  LinkBenchUnitsUp();
  auto def = std::make_unique<LinkBenchDefinition>();
  UnicodeString orBlock = u"##CASEOR {:VALUE} #\r\n";
  // Branch 3 becomes the line ##3#A.Kind = 3.
  for (int b = 1; b <= 5; ++b) orBlock += u"##" + IntToStr(b) + u"#A.Kind = " + IntToStr(b) + u"\r\n";
  orBlock += u"##END#\r\n";
  UnicodeString words = u"'";
  // The first word has no blank before it, which gives one quoted literal: 'word0 word1 ...
  // word9'.
  for (int w = 0; w < 10; ++w) words += (w ? u" word" : u"word") + IntToStr(w);
  words += u"'";
  for (int i = 0; i < 250; ++i) {
    const UnicodeString n = IntToStr(i);
    IRef<IZvConditionLink> c = def->Add(u"Name" + n, ctString, 0, ckSingle, u"<<A.Name" + n + u">> = {:VALUE}",
                                        {u"IgnoreCase=True"});
    // The value is passed as a finished SQL literal, so the apostrophe inside it is doubled.
    c->SetValue(u"'Nov''ák " + n + u"'");
    // Set to false in the link's own values although the descriptor says IgnoreCase=True, so both
    // places carry a setting.
    c->GetValueBag()->GetOrCreateParam(dtBoolean, u"{IGNORECASE}")->SetAsBoolean(false);
    def->Add(u"Kind" + n, ctSpecial, 14, ckSpecial, orBlock, {})->SetValues(0, u"1;3;5");
    IRef<IZvConditionLink> d =
        def->Add(u"Date" + n, ctDateTime, 0, ckRange, u"A.Date" + n + u" >= {:LOW} AND A.Date" + n + u" < {:HIGH}", {});
    // Runs through the types 2 to 11, 25 links for each: i = 13 gives 5.
    d->GetValueBag()->GetOrCreateParam(dtInteger, u"DATEFILTERTYPE")->SetAsInteger(2 + i % 10);
    IRef<IZvConditionLink> f =
        def->Add(u"Text" + n, ctString, 0, ckSingle, u"A.Note" + n + u" LIKE {:VALUE}", {u"FulltextAllow=1"});
    f->SetValue(words);
    f->GetValueBag()->GetOrCreateParam(dtBoolean, u"{FULLTEXTON}")->SetAsBoolean(true);
  }
  return def;
}

void BM_LinkFinalSQL(benchmark::State& state) {
  // Noon of the given day, as half a day is 0.5. Set before the links are built, so that code
  // reading this clock gets the same time in every run; ResetClock undoes it after the loop.
  SetFixedClock(EncodeDate(2024, 5, 15) + 0.5);
  std::unique_ptr<LinkBenchDefinition> def = LinkBenchLarge();
  size_t bytes = 0;
  for (auto _ : state) {
    for (const IRef<IZvConditionLink>& l : def->Links) {
      UnicodeString sql = l->GetFinalSQL();
      bytes += sql.size();
      benchmark::DoNotOptimize(sql);
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(def->Links.size()));
  // bytes sums the characters over all passes, so it is divided by passes times links.
  state.counters["chars/fragment"] =
      static_cast<double>(bytes) / static_cast<double>(state.iterations() * def->Links.size());
  ResetClock();
}
BENCHMARK(BM_LinkFinalSQL)->Unit(benchmark::kMillisecond);

void BM_LinkExpandCaseOr50(benchmark::State& state) {
  LinkBenchUnitsUp();
  UnicodeString block = u"A.X = 1 AND ##CASEOR {:VALUE} #\r\n";
  for (int b = 1; b <= 50; ++b) block += u"##" + IntToStr(b) + u"#A.Kind = " + IntToStr(b) + u"\r\n";
  block += u"##ELSE#\r\n1 = 1\r\n##END#\r\n AND A.Y = 2";
  UnicodeString value;
  // Takes the even numbers and leaves a separator after the last one: 2;4; and so on up to 50;
  // which makes 25 items for 50 branches.
  for (int b = 2; b <= 50; b += 2) value += IntToStr(b) + u";";
  TZvParameters values;
  values.NewFromDataType(dtString, u"{:VALUE}")->SetAsString(value);
  IRef<TZvFinalSQL> processor = MakeObj<TZvFinalSQL>();
  for (auto _ : state) {
    UnicodeString r = processor->ExpandCaseOrMacro(block, &values, false);
    benchmark::DoNotOptimize(r);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_LinkExpandCaseOr50)->Unit(benchmark::kMicrosecond);

}  // namespace
