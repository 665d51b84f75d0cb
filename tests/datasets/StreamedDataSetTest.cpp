// A data set and its field read from a component stream (L1, S2): the
// Active the stream gives waits for Loaded, which comes once the whole tree
// stands, the field that follows the data set in the stream and its
// reference to it included; a read that fails opens nothing.
#include <gtest/gtest.h>

#include "DB.h"
#include "Filer.h"
#include "RxMemDS.h"
#include "TypInfo.h"

namespace {

std::vector<std::u16string>* gStreamedLoads = nullptr;

// The table notes, when it is loaded, what stood at that moment.
class TStreamedTable : public TRxMemoryData {
 public:
  explicit TStreamedTable(TComponent* AOwner) : TRxMemoryData(AOwner) {}
  int FieldsAtLoaded = -1;
  bool ActiveBeforeLoaded = true;
  int LoadedCount = 0;

 protected:
  void Loaded() override {
    FieldsAtLoaded = FieldCount();
    ActiveBeforeLoaded = Active();
    ++LoadedCount;
    if (gStreamedLoads) gStreamedLoads->push_back(Name());
    TRxMemoryData::Loaded();
  }
};

class TStreamedIdField : public TIntegerField {
 public:
  explicit TStreamedIdField(TComponent* AOwner) : TIntegerField(AOwner) {}

 protected:
  void Loaded() override {
    if (gStreamedLoads) gStreamedLoads->push_back(Name());
    TIntegerField::Loaded();
  }
};

class TStreamedForm : public TComponent {
 public:
  explicit TStreamedForm(TComponent* AOwner) : TComponent(AOwner) {}
  void GetChildren(const TGetChildProc& Proc, TComponent*) override {
    for (int i = 0; i < ComponentCount(); ++i) Proc(Components(i));
  }
};

void RegisterStreamedClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  TZvClassBuilder<TDataSet>(u"TDataSet", nullptr);
  TZvClassBuilder<TStreamedTable>(u"TStreamedTable", ZvClassInfo<TDataSet>())
      .Owned()
      .Prop(u"Active", &TDataSet::Active, &TDataSet::SetActive)
      .Default(false);
  TZvClassBuilder<TStreamedIdField>(u"TStreamedIdField", nullptr)
      .Owned()
      .Prop(u"FieldName", &TField::FieldName, &TField::SetFieldName)
      .ObjectProp<TDataSet>(u"DataSet", &TField::DataSet, &TField::SetDataSet);
  TZvClassBuilder<TStreamedForm>(u"TStreamedForm", nullptr).Owned();
  RegisterClass(ZvClassInfo<TStreamedTable>());
  RegisterClass(ZvClassInfo<TStreamedIdField>());
}

// The form: the table first, then its field, the table left open.
TBytes StreamedForm() {
  TStreamedForm form(nullptr);
  form.SetName(u"Form1");
  auto* t = new TStreamedTable(&form);
  t->SetName(u"Table1");
  auto* f = new TStreamedIdField(&form);
  f->SetName(u"Table1ID");
  f->SetFieldName(u"ID");
  f->SetDataSet(t);
  t->Open();
  TMemoryStream m;
  TWriter w(m);
  w.WriteRootComponent(&form);
  return m.Bytes();
}

// L1 S2: the streamed Active opens the table in Loaded, with the field
// that came after it in the stream and was tied to it by a fix-up.
TEST(StreamedDataSet, ActiveFromTheStreamOpensInLoadedWithTheWholeTree) {
  RegisterStreamedClasses();
  const TBytes bytes = StreamedForm();
  std::vector<std::u16string> loads;
  gStreamedLoads = &loads;
  TMemoryStream in(bytes);
  TReader r(in);
  TStreamedForm target(nullptr);
  r.ReadRootComponent(&target);
  gStreamedLoads = nullptr;

  auto* t = dynamic_cast<TStreamedTable*>(target.FindComponent(u"Table1"));
  auto* f = dynamic_cast<TStreamedIdField*>(target.FindComponent(u"Table1ID"));
  ASSERT_TRUE(t && f);
  EXPECT_FALSE(t->ActiveBeforeLoaded);
  EXPECT_EQ(t->FieldsAtLoaded, 1);  // the field stood and was tied before Loaded
  EXPECT_EQ(t->LoadedCount, 1);
  EXPECT_EQ(loads, (std::vector<std::u16string>{u"Table1", u"Table1ID"}));
  ASSERT_TRUE(t->Active());
  EXPECT_EQ(t->FieldCount(), 1);
  EXPECT_EQ(t->Fields()[0], f);  // the streamed field, no default one in its place
  t->AppendRecord({Variant(42)});
  EXPECT_EQ(f->AsInteger(), 42);
}

// S2: a read that fails calls no Loaded, so the streamed Active opens
// nothing.
TEST(StreamedDataSet, AFailedReadCallsNoLoadedAndOpensNothing) {
  RegisterStreamedClasses();
  TBytes bytes = StreamedForm();
  // The field's class name made unknown: the read fails after the table.
  const std::string from = "TStreamedIdField", to = "TStreamedIdFieldX";
  auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
  ASSERT_NE(at, bytes.end());
  ASSERT_EQ(*(at - 1), from.size());  // the name's length byte
  *(at - 1) = static_cast<uint8_t>(to.size());
  bytes.insert(at + static_cast<std::ptrdiff_t>(from.size()), 'X');

  std::vector<std::u16string> loads;
  gStreamedLoads = &loads;
  TMemoryStream in(bytes);
  TReader r(in);
  TStreamedForm target(nullptr);
  EXPECT_THROW(r.ReadRootComponent(&target), EClassNotFound);
  gStreamedLoads = nullptr;
  EXPECT_TRUE(loads.empty());
  for (int i = 0; i < target.ComponentCount(); ++i)
    if (auto* t = dynamic_cast<TDataSet*>(target.Components(i))) { EXPECT_FALSE(t->Active()); }
}

}  // namespace
