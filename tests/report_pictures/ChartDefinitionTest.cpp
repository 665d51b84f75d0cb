// The chart's data definitions: identities, lookups, copies, the prepared
// statement and the stored form "Item".
#include <algorithm>

#include "Filer.h"
#include "TestSupport.h"
#include "TypInfo.h"
#include "qrGraph.h"

namespace {

// A component that stores a definition as a published object.
class TDefinitionHolder : public TComponent {
 public:
  explicit TDefinitionHolder(TComponent* AOwner) : TComponent(AOwner) {}
  // The list is a member of the holder, so the pointer is valid only while the holder lives.
  TZVTabDefine* Definitions() { return &fDefinitions; }

 private:
  TZVTabDefine fDefinitions;
};

// The static is initialised on the first call only, so a test may call this again without
// registering the classes twice.
void RegisterHolder() {
  static bool done = [] {
    QRGraphInitialization();
    TZvClassBuilder<TDefinitionHolder>(u"TDefinitionHolder", ZvClassInfo<TComponent>())
        .Owned()
        .ObjectProp<TZVTabDefine>(u"ZVTabDefine", &TDefinitionHolder::Definitions);
    RegisterClass(ZvClassInfo<TDefinitionHolder>());
    return true;
  }();
  (void)done;
}

TBytes Stored(TDefinitionHolder& AHolder) {
  TMemoryStream out;
  {
    // The writer's scope ends before the bytes are taken, so whatever it writes on destruction is
    // in them too.
    TWriter w(out);
    w.WriteRootComponent(&AHolder);
  }
  return out.Bytes();
}

// Compares single bytes, so it finds names stored as narrow text; the same word in UTF-16 would
// not match.
bool Contains(const TBytes& ABytes, const std::string& AText) {
  return std::search(ABytes.begin(), ABytes.end(), AText.begin(), AText.end()) != ABytes.end();
}

TEST(ChartDefinitions, ItemsAreFoundAndFreedByTheirIdentity) {
  TZVTabDefine d;
  TZVTabDefineItem* a = d.Add();
  TZVTabDefineItem* b = d.Add();
  EXPECT_EQ(a->PackGUID.size(), 26u);
  EXPECT_NE(a->PackGUID, b->PackGUID);
  EXPECT_TRUE(a->Caption.empty() && a->SQL.empty() && a->PreparedSQL.empty());
  EXPECT_EQ(d.FindOfGUID(b->PackGUID), b);
  // The comparison is exact.
  const UnicodeString other = LowerCase(b->PackGUID) != b->PackGUID ? LowerCase(b->PackGUID) : UpperCase(b->PackGUID);
  // An identity without letters is the same in both cases; there is then no differing text to look
  // up.
  if (other != b->PackGUID) { EXPECT_EQ(d.FindOfGUID(other), nullptr); }
  d.DeleteOfGUID(u"none");
  EXPECT_EQ(d.Count(), 2);
  // The item is freed with its entry, so a must not be used from here on; b moves up to index 0.
  d.DeleteOfGUID(a->PackGUID);
  ASSERT_EQ(d.Count(), 1);
  EXPECT_EQ(d.GetItem(0), b);
  d.Clear();
  EXPECT_EQ(d.Count(), 0);
}

TEST(ChartDefinitions, ThePreparedStatementStandsInUnlessBlank) {
  TZVTabDefine d;
  TZVTabDefineItem* item = d.Add();
  item->SQL = u"'select 1'";
  IZvExpressionPrepared* prepared = nullptr;
  ASSERT_EQ(item->QueryInterface(IZvExpressionPrepared::IID, reinterpret_cast<void**>(&prepared)), S_OK);
  EXPECT_EQ(prepared->GetExpression(), u"'select 1'");
  prepared->SetExpression(u"'select 2'");
  EXPECT_EQ(item->PreparedSQL, u"'select 2'");
  EXPECT_EQ(prepared->GetExpression(), u"'select 2'");
  EXPECT_EQ(prepared->OrigExpression(), u"'select 1'");
  // Two spaces count as blank: the text is set, yet SQL is what the item answers with.
  prepared->SetExpression(u"  ");
  EXPECT_EQ(item->PreparedExpression(), u"'select 1'");
}

TEST(ChartDefinitions, AssigningCopiesEveryItemAsAnObjectOfItsOwn) {
  TZVTabDefine source, dest;
  // An item already in the target shows that Assign replaces the list: 2 items afterwards, not 3.
  dest.Add()->Caption = u"old";
  for (int i = 0; i < 2; ++i) {
    TZVTabDefineItem* item = source.Add();
    item->Caption = u"Série " + IntToStr(i);
    item->SQL = u"'select " + IntToStr(i) + u"'";
    item->PreparedSQL = u"prepared " + IntToStr(i);
  }
  dest.Assign(&source);
  ASSERT_EQ(dest.Count(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_NE(dest.GetItem(i), source.GetItem(i));
    EXPECT_EQ(dest.GetItem(i)->PackGUID, source.GetItem(i)->PackGUID);
    EXPECT_EQ(dest.GetItem(i)->Caption, source.GetItem(i)->Caption);
    EXPECT_EQ(dest.GetItem(i)->SQL, source.GetItem(i)->SQL);
    EXPECT_EQ(dest.GetItem(i)->PreparedSQL, source.GetItem(i)->PreparedSQL);
  }
  // Changing and then freeing the source items would show in dest if the two lists shared an
  // object or a text.
  source.GetItem(0)->Caption = u"changed";
  source.Clear();
  EXPECT_EQ(dest.GetItem(0)->Caption, u"Série 0");
  // Assigning a list to itself must keep its items; clearing the target before copying would leave
  // 0 here.
  dest.Assign(&dest);
  EXPECT_EQ(dest.Count(), 2);
}

TEST(ChartDefinitions, TheStoredFormReplacesTheItemsAndOmitsAnEmptyList) {
  RegisterHolder();
  TDefinitionHolder holder(nullptr);
  holder.SetName(u"Holder");
  // Neither the holder's name nor its class or property name contains "Item", so a match can come
  // only from a stored list.
  EXPECT_FALSE(Contains(Stored(holder), "Item"));
  for (int i = 0; i < 2; ++i) {
    TZVTabDefineItem* item = holder.Definitions()->Add();
    item->Caption = u"Řada " + IntToStr(i);
    item->SQL = u"'select ' + '" + IntToStr(i) + u"'";
    // Set so that the empty value read back below proves the statement was left out of the stream,
    // not merely unset.
    item->PreparedSQL = u"not stored";
  }
  const TBytes bytes = Stored(holder);
  EXPECT_TRUE(Contains(bytes, "Item"));
  TDefinitionHolder copy(nullptr);
  copy.Definitions()->Add()->Caption = u"old";
  TMemoryStream in(bytes);
  TReader r(in);
  r.ReadRootComponent(&copy);
  ASSERT_EQ(copy.Definitions()->Count(), 2);
  for (int i = 0; i < 2; ++i) {
    const TZVTabDefineItem* a = holder.Definitions()->GetItem(i);
    const TZVTabDefineItem* b = copy.Definitions()->GetItem(i);
    EXPECT_EQ(b->PackGUID, a->PackGUID);
    EXPECT_EQ(b->Caption, a->Caption);
    EXPECT_EQ(b->SQL, a->SQL);
    EXPECT_TRUE(b->PreparedSQL.empty());
  }
}

}  // namespace
