// The lazy tree of a roll's records: one query per level, node texts from
// the roll, refreshing, opening a record's way down, and its picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../zcl_base/ZclBaseFixture.h"
#include "Filer.h"
#include "Forms.h"
#include "PictureCompare.h"
#include "uParams.h"
#include "uDataCol.h"
#include "uDataset.h"
#include "uBusinessStructure.h"
#include "uZvBusinessRollTreeView.h"
#include "uZvDBRollTreeView.h"
#include "iAppContext.h"
#include "uProfilerACe.h"
#include "uZvObjects.h"

namespace {

// Narrows text to ASCII for comparing and printing. A code unit of 128 or above becomes one '?',
// so "Vše" gives "V?e". Two names that differ just in accents compare equal here, so a check on
// accents has to compare UnicodeString directly.
std::string U8s(const UnicodeString& s) {
  std::string r;
  for (char16_t c : s) r += c < 128 ? static_cast<char>(c) : '?';
  return r;
}

// Records in memory with a parent field "Parent_ID"; every level query is
// counted and its filter kept.
class TFakeRoll : public TZvInterfacedObject,
                  public virtual IZvRoll,
                  public virtual IZvRollRecords,
                  public virtual IZvRollServicePaging,
                  public virtual IZvPsaPaging {
 public:
  // Parent holds the ID of the parent record. Ten zeros stand for "no parent" and put the record
  // on the first level.
  struct TRec {
    UnicodeString Parent;
    UnicodeString Name;
  };
  // Ordered by ID, so loops over it run in ID order and not by name. Tests change Parent in place
  // to move a record and erase an entry to leave its tree node without a record.
  std::map<UnicodeString, TRec> Records;
  // Counts calls of GetPersistAction. Look-ups and FindExact do not raise it, so node texts do not
  // disturb the query counts.
  int Queries = 0;
  // Replaced as a whole by SetFilter and kept after the query, so a test can inspect the filter of
  // the last level read.
  std::vector<std::pair<UnicodeString, UnicodeString>> LastFilter;
  UnicodeString LastSortKey;
  // Makes the look-up of a field value throw; the look-up that just asks whether an ID exists
  // still answers.
  bool ThrowOnLookUp = false;

  // Adding an ID again overwrites the record. The parent is not checked, which lets tests build
  // cycles such as X under Y and Y under X.
  void Add(const UnicodeString& AID, const UnicodeString& AParent, const UnicodeString& AName) {
    Records[AID] = {AParent, AName};
  }

  // IZvRoll: what the tree does not ask.
  bool FindExact(TZvParameters*) override { return false; }
  bool FindPart(TZvParameters*) override { return false; }
  void InitParams(TZvParameters*) override {}
  bool LookUp(TZvParameters*) override { return false; }
  bool Prefill(TZvParameters*, TZvPrefillingMethod) override { return false; }

  bool LookUp(const UnicodeString& AID) override { return Records.count(AID) > 0; }
  // An unknown ID answers false and leaves AResult as it was. A known ID with an unknown field
  // name answers true with a blank result, and NodeTexts relies on that difference.
  bool LookUp(const UnicodeString& AID, const UnicodeString& AFieldName, UnicodeString& AResult) override {
    if (ThrowOnLookUp) throw Exception(u"down");
    auto it = Records.find(AID);
    if (it == Records.end()) return false;
    AResult = AFieldName == u"Parent_ID" ? it->second.Parent : AFieldName == u"Name" ? it->second.Name : u"";
    return true;
  }
  // Answers the first child in ID order when asked by Parent_ID. No match, or another field name,
  // gives ten zeros, the same value that marks a missing parent.
  UnicodeString FindExact(const UnicodeString& AFieldName, const UnicodeString& AValue) override {
    for (auto& [id, r] : Records)
      if (AFieldName == u"Parent_ID" && r.Parent == AValue) return id;
    return u"0000000000";
  }
  // The roll is its own paging object, and NewPsa below answers the same object too. Filter, sort
  // key and query count therefore land where the tests read them, and a later level overwrites the
  // filter of the one before.
  IRef<IZvRollServicePaging> GetPaging() override { return IRef<IZvRollServicePaging>(this); }
  IRef<IZvPsaPaging> NewPsa() override { return IRef<IZvPsaPaging>(this); }

  // Drops the conditions but fails the running test if the tree does not ask to ignore missing
  // links.
  void SetConditions(TZvParameters*, bool AIgnoreMissingLink) override { EXPECT_TRUE(AIgnoreMissingLink); }
  // Copies names and values as strings, so the record of the filter does not depend on the
  // caller's list. Duplicate names are kept, in order.
  void SetFilter(TZvParameters* AFilterData) override {
    LastFilter.clear();
    for (TZvParameter* p : *AFilterData) LastFilter.push_back({p->Name(), p->GetAsString()});
  }
  void SetSortKey(const UnicodeString& ASortFieldName, TZRLDatasetSorting) override { LastSortKey = ASortFieldName; }
  // Defined after TFakeRows, because its body needs that class complete.
  IRef<IZvPersistAction> GetPersistAction(const UnicodeString& AFields) override;

  UnicodeString FilterValue(const UnicodeString& AName) const {
    for (auto& [n, v] : LastFilter)
      if (n == AName) return v;
    return u"<none>";
  }
};

// A forward cursor over rows prepared beforehand. GetPersistAction fills Rows, the reader moves
// At, and nothing sets At back, so a second reading needs a new object.
class TFakeRows : public TZvInterfacedObject, public virtual IZvPersistAction {
 public:
  std::vector<TZvRollTreeChild> Rows;
  size_t At = 0;
  // Hands out one row as the parameters ID and HasSubTree. Past the last row it answers false and
  // leaves AParams untouched, so an empty level ends on the first call.
  bool ReadLine(TZvParameters* AParams) override {
    if (At >= Rows.size()) return false;
    AParams->New<TZvStringParameter>(u"ID")->SetAsString(Rows[At].ID);
    AParams->New<TZvBooleanParameter>(u"HasSubTree")->SetAsBoolean(Rows[At].HasSubTree);
    ++At;
    return true;
  }
  bool ReadLine() override { return false; }
  TZvInputRowBuffer* GetInputParams() override { return nullptr; }
  void ReleaseAction() override {}
  TZvCustomRowBuffer* GetReadBuffer() override { return nullptr; }
  int32_t GetRowsAffected() override { return 0; }
  void Execute(bool) override {}
  void ExecuteSQL(const UnicodeString&, bool) override {}
  void Prepare(TZvRowBufferStructure*) override {}
  void Close() override {}
};

// Answers one level of the tree. The parent comes from the last SetFilter, so the filter must be
// set before this call. For the sample with parent 0000000000 the rows are A with HasSubTree true
// and B with false.
IRef<IZvPersistAction> TFakeRoll::GetPersistAction(const UnicodeString& AFields) {
  EXPECT_EQ(U8s(AFields), "ID;HasSubTree");
  ++Queries;
  const UnicodeString parent = FilterValue(u"@@Parent_ID");
  std::vector<std::pair<UnicodeString, UnicodeString>> children;  // name, id
  for (auto& [id, r] : Records)
    if (r.Parent == parent) children.push_back({r.Name, id});
  // Pairs sort by name and then by ID, so equal names still come in a fixed order. The sort key
  // from SetSortKey is just recorded and does not steer this.
  std::sort(children.begin(), children.end());
  auto rows = MakeObj<TFakeRows>();
  for (auto& [name, id] : children) {
    bool sub = false;
    // A child has a subtree when some record names it as parent. This scans the whole map per
    // child, which is fine for the few dozen records used here.
    for (auto& [cid, c] : Records) sub = sub || c.Parent == id;
    rows->Rows.push_back({id, sub});
  }
  return IRef<IZvPersistAction>(rows);
}

// Pads to the ten digits that record IDs have: Id(7) is "0000000007". Id(0) would equal the "no
// parent" value, so test records are numbered from 1.
UnicodeString Id(int n) {
  std::string s = std::to_string(n);
  s = std::string(10 - s.size(), '0') + s;
  return UnicodeString(s.begin(), s.end());
}

class RollTree : public ZclBaseTest {
 protected:
  // Sets the field names and the roll but does not fill the tree. A test adds its records first
  // and then calls Fill, so query counts start from zero.
  void SetUp() override {
    ZclBaseTest::SetUp();
    roll = MakeObj<TFakeRoll>();
    tree = std::make_unique<TZvBusinessRollTreeView>(nullptr);
    tree->SetFieldLink(u"Parent_ID");
    tree->SetFieldDisplay(u"Name");
    tree->SetFieldOrder(u"Name");
    tree->SetRootCaption(u"Vše");
    tree->SetRoll(IRef<IZvRoll>(roll));
  }
  // Top-level A with A1 (with A11 below, with A111) and A2; B alone.
  void Sample() {
    // The numbers do not follow the depth: A is 1, A1 is 2, A2 is 3, A11 is 4, A111 is 5 and B is
    // 6. The way down to A111 is therefore 1, 2, 4, 5.
    roll->Add(Id(1), u"0000000000", u"A");
    roll->Add(Id(2), Id(1), u"A1");
    roll->Add(Id(3), Id(1), u"A2");
    roll->Add(Id(4), Id(2), u"A11");
    roll->Add(Id(5), Id(4), u"A111");
    roll->Add(Id(6), u"0000000000", u"B");
  }
  // Gives one string per visible node: a space per level, the text in ASCII, and "+" if the node
  // is flagged as having children. The "+" shows the flag, not whether the node is expanded.
  std::vector<std::string> Shown() {
    std::vector<std::string> r;
    for (PVirtualNode n = tree->GetFirstVisible(); n; n = tree->GetNextVisible(n))
      r.push_back(std::string(tree->GetNodeLevel(n), ' ') + U8s(tree->Text(n)) +
                  (tree->HasChildren(n) ? "+" : ""));
    return r;
  }
  IRef<TFakeRoll> roll;
  // Declared after roll, so it is destroyed before the fixture lets go of its roll.
  std::unique_ptr<TZvBusinessRollTreeView> tree;
};

}  // namespace

// One query is enough because HasSubTree arrives with the rows: A gets its button without its
// children being read.
TEST_F(RollTree, FillReadsTheFirstLevelWithOneQuery) {
  Sample();
  tree->Fill();
  EXPECT_EQ(roll->Queries, 1);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"V?e+", " A+", " B"}));
  EXPECT_EQ(U8s(roll->LastSortKey), "Name");
  EXPECT_TRUE(tree->IsRoot(tree->GetFirst()));
  EXPECT_TRUE(tree->IsRoot(nullptr));
  EXPECT_FALSE(tree->IsRoot(tree->FindNode(Id(1))));
  EXPECT_EQ(tree->NodeDataSize(), 16u);
}

// X and Y name each other as parent, so no record has the parent 0000000000. FindExact then
// answers ten zeros, and the tree must stop there without a level query.
TEST_F(RollTree, NoParentlessRecordGivesOneTopNodeWithoutButton) {
  roll->Add(Id(1), Id(2), u"X");
  roll->Add(Id(2), Id(1), u"Y");
  tree->Fill();
  EXPECT_EQ(roll->Queries, 0);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_FALSE(tree->HasChildren(tree->GetFirst()));
}

TEST_F(RollTree, ALevelOf50CostsOneQueryAndMarksChildrenWithChildren) {
  roll->Add(Id(1), u"0000000000", u"P");
  for (int i = 0; i < 50; ++i) roll->Add(Id(100 + i), Id(1), u"c" + Id(100 + i));
  // Gives a child to records 100, 105 and so on up to 145, so ten of the fifty nodes must carry a
  // button.
  for (int i = 0; i < 10; ++i) roll->Add(Id(200 + i), Id(100 + i * 5), u"g");
  tree->Fill();
  // Fill has already used a query for the first level, so the cost of expanding is measured as a
  // difference.
  const int before = roll->Queries;
  PVirtualNode p = tree->FindNode(Id(1));
  tree->SetExpanded(p, true);
  EXPECT_EQ(roll->Queries, before + 1);
  EXPECT_EQ(tree->ChildCount(p), 50u);
  int marked = 0;
  for (PVirtualNode c = p->FirstChild; c; c = c->NextSibling) marked += tree->HasChildren(c);
  EXPECT_EQ(marked, 10);
  // the level's filter names its parent; stale parent entries are replaced
  EXPECT_EQ(U8s(roll->FilterValue(u"@@Parent_ID")), U8s(Id(1)));
}

TEST_F(RollTree, FilterParentEntriesAreReplacedPerLevel) {
  Sample();
  TZvParameters filter;
  filter.New<TZvStringParameter>(u"@@Parent_ID")->SetAsString(u"stale");
  // Both parent entries must go: the plain one is replaced by the level's own parent, and this
  // combined one disappears.
  filter.New<TZvStringParameter>(u"@$Parent_ID;ID")->SetAsString(u"stale");
  filter.New<TZvStringParameter>(u"Kind")->SetAsString(u"k");
  tree->SetFilter(&filter);
  tree->Fill();
  EXPECT_EQ(U8s(roll->FilterValue(u"@@Parent_ID")), "0000000000");
  EXPECT_EQ(U8s(roll->FilterValue(u"@$Parent_ID;ID")), "<none>");
  EXPECT_EQ(U8s(roll->FilterValue(u"Kind")), "k");
  tree->SetExpanded(tree->FindNode(Id(1)), true);
  EXPECT_EQ(U8s(roll->FilterValue(u"@@Parent_ID")), U8s(Id(1)));
  // Kind and one parent entry remain. The count matters because FilterValue stops at the first
  // match and would not show a duplicate.
  EXPECT_EQ(roll->LastFilter.size(), 2u);
}

TEST_F(RollTree, AnEmptyLevelRemovesTheButton) {
  Sample();
  tree->Fill();
  PVirtualNode b = tree->FindNode(Id(6));
  // B has no children, so the flag is forced on here to make the expansion ask the roll and get no
  // rows.
  tree->SetHasChildren(b, true);  // as a stale flag would leave it
  tree->SetExpanded(b, true);
  EXPECT_FALSE(tree->HasChildren(b));
  EXPECT_EQ(tree->ChildCount(b), 0u);
}

TEST_F(RollTree, NodeTexts) {
  Sample();
  roll->Add(Id(7), u"0000000000", u"");  // blank display: look-up answers blank
  // The fake roll does not know this field, so the look-up succeeds with a blank value and the
  // text must come from Name.
  tree->SetFieldDisplaySubstitution(u"Missing");
  tree->Fill();
  EXPECT_EQ(U8s(tree->Text(tree->GetFirst())), "V?e");
  EXPECT_EQ(U8s(tree->Text(tree->FindNode(Id(1)))), "A");  // blank substitution falls back
  // The node was made by Fill and outlives its record. Its look-up now answers false, which must
  // give the "invalid record" text.
  roll->Records.erase(Id(6));
  EXPECT_EQ(tree->Text(tree->FindNode(Id(6))), u"Neplatný záznam");
  // An exception from the look-up must end in the same text and not leave Text.
  roll->ThrowOnLookUp = true;
  EXPECT_EQ(tree->Text(tree->FindNode(Id(1))), u"Neplatný záznam");
}

TEST_F(RollTree, RefreshNodeReloadsUnlessReloadIsDisabled) {
  Sample();
  tree->Fill();
  PVirtualNode a = tree->FindNode(Id(1));
  tree->SetExpanded(a, true);
  roll->Add(Id(8), Id(1), u"A3");
  tree->RefreshNode(a);
  // A3 reached the roll after A was expanded, so the count goes from 2 to 3 just by the refresh.
  EXPECT_EQ(tree->ChildCount(a), 3u);
  EXPECT_TRUE(tree->Expanded(a));

  tree->SetDisableRealodOnReopen(true);
  tree->Fill();
  // The node is looked up again after the second Fill; the pointer from before it is not used
  // further.
  a = tree->FindNode(Id(1));
  tree->SetExpanded(a, true);
  const int queries = roll->Queries;
  roll->Add(Id(9), Id(1), u"A4");
  tree->RefreshNode(a);
  // A3 was already in the roll when A was expanded this time, which makes three. A4 came later and
  // must stay unseen, with no further query.
  EXPECT_EQ(tree->ChildCount(a), 3u);
  EXPECT_EQ(roll->Queries, queries);
}

// The parents of 5 lead through 4 and 2 to 1, so those three nodes must be expanded in turn before
// node 5 can exist.
TEST_F(RollTree, DoOpenNodeExpandsTheWayDownAndSelects) {
  Sample();
  tree->Fill();
  ASSERT_EQ(tree->FindNode(Id(5)), nullptr);  // not made before its parent opens
  tree->DoOpenNode(Id(5), false);
  PVirtualNode n = tree->FindNode(Id(5));
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(tree->FocusedNode(), n);
  EXPECT_TRUE(tree->Selected(n));
  for (int id : {1, 2, 4}) EXPECT_TRUE(tree->Expanded(tree->FindNode(Id(id)))) << id;
  // The top node is level 0, then A is 1, A1 is 2, A11 is 3 and A111 is 4.
  EXPECT_EQ(tree->GetNodeLevel(n), 4u);
  EXPECT_FALSE(tree->Expanded(n));
}

TEST_F(RollTree, ACycleInTheParentsEndsTheWalk) {
  Sample();
  // Records 20 and 21 are each other's parent, so following the parents never reaches 0000000000.
  // The walk has to notice this and fall back to the first node.
  roll->Add(Id(20), Id(21), u"CA");
  roll->Add(Id(21), Id(20), u"CB");
  tree->Fill();
  tree->DoOpenNode(Id(20), false);
  EXPECT_EQ(tree->FocusedNode(), tree->GetFirst());
  // an unknown record goes to the first top-level node too
  tree->DoOpenNode(u"9999999999", false);
  EXPECT_EQ(tree->FocusedNode(), tree->GetFirst());
}

TEST_F(RollTree, RefreshNodeExShowsTheRecordUnderItsNewParent) {
  Sample();
  tree->Fill();
  tree->DoOpenNode(Id(3), false);  // A2 under A
  PVirtualNode a = tree->FindNode(Id(1));
  roll->Records[Id(3)].Parent = Id(6);  // moved under B
  // Takes the node of the old parent and the ID of the new one, since the record has to leave the
  // first and appear under the second.
  tree->RefreshNodeEx(a, Id(6));
  PVirtualNode moved = tree->FindNode(Id(3));
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(tree->NodeID(tree->NodeParent(moved)), Id(6));
  EXPECT_TRUE(tree->Expanded(tree->FindNode(Id(6))));
  // A keeps A1 alone, so the record was moved and not shown twice.
  EXPECT_EQ(tree->ChildCount(tree->FindNode(Id(1))), 1u);
}

TEST_F(RollTree, InterfacesAnswer) {
  IInterface* i = static_cast<IZvRollTreeView*>(tree.get());
  void* p = nullptr;
  for (const TGUID& g : {IZvRollTreeView::IID, IZvBusinessRollTreeViewCondition::IID, IZvRollKeeper::IID,
                         IZvRollInjection::IID}) {
    EXPECT_EQ(i->QueryInterface(g, &p), S_OK);
    EXPECT_NE(p, nullptr);
  }
  // The cast is needed because the IZvRoll part of the fake roll can lie at another address than
  // the object itself.
  EXPECT_EQ(tree->GetRoll().get(), static_cast<IZvRoll*>(roll.get()));
}

TEST_F(RollTree, ThePictureOfThreeLevels) {
  Sample();
  auto form = ZclMakeForm(220, 180);
  TZvBusinessRollTreeView* t = tree.get();
  t->SetParent(form.get());
  t->SetBounds(10, 10, 200, 160);
  t->Fill();
  t->DoOpenNode(Id(4), false);  // A and A1 open, A11 selected with its button
  ZvPump();
  ZvExpectPicture(form.get(), "roll-tree");
  // The form is a local and ends with this test body, while the tree belongs to the fixture and
  // would outlive it. The pointer t must not be used after this.
  tree.reset();  // before its parent
}

// The bound tree: a data set of the same records as the fake roll, whose
// posted rows write their parent back into the roll (the server's side).
namespace {

// One record as the data set holds it, with its own copies of the values. Edits stay in the copy
// until Save writes the parent back into the roll.
class TRollItem : public TZvMonikerData {
 public:
  // With a null roll or an ID the roll does not hold, Name and Parent_ID exist but are not
  // assigned from a record.
  TRollItem(TFakeRoll* ARoll, const UnicodeString& AID) : fRoll(ARoll) {
    Values.New<TZvStringParameter>(u"ID")->SetAsString(AID);
    Values.New<TZvStringParameter>(u"Name");
    Values.New<TZvStringParameter>(u"Parent_ID");
    if (ARoll && ARoll->Records.count(AID)) {
      Values.ParamByName(u"Name")->SetAsString(ARoll->Records[AID].Name);
      Values.ParamByName(u"Parent_ID")->SetAsString(ARoll->Records[AID].Parent);
    }
  }
  // Copies values out by name; a requested name without a value here is skipped and stays as it
  // was. SetFieldValues does the same in the other direction.
  void GetFieldValues(TZvParameters* AParams) override {
    for (TZvParameter* p : *AParams)
      if (TZvParameter* v = Values.ParamByName(p->Name())) p->Assign(v);
  }
  void SetFieldValues(TZvParameters* AParams) override {
    for (TZvParameter* p : *AParams)
      if (TZvParameter* v = Values.ParamByName(p->Name())) v->Assign(p);
  }
  // Writes back the parent and nothing else. The tree reads its levels from the roll and not from
  // the data set, so without this a posted change would not move the record there.
  void Save() override {
    if (fRoll) fRoll->Records[GetID()].Parent = Values.ParamByName(u"Parent_ID")->GetAsString();
  }
  UnicodeString Validate(UnicodeString& Msg, bool& ACanSave) override {
    Msg = u"";
    ACanSave = true;
    return u"";
  }
  UnicodeString GetID() override { return Values.ParamByName(u"ID")->GetAsString(); }
  UnicodeString GetMonikerOID() override { return GetID(); }
  UnicodeString GetKey() override { return GetID(); }
  TZvParameters Values;

 private:
  // Not owned, and null in items made by CreateDataItem. The roll has to outlive the items that
  // point to it.
  TFakeRoll* fRoll;
};

class TRollItems : public TZvDataDataSet {
 public:
  explicit TRollItems(TFakeRoll* ARoll) : TZvDataDataSet(nullptr), fRoll(ARoll) {}
  // Closes while this class is still whole: once the base destructor runs, virtual calls no longer
  // reach the overrides below.
  ~TRollItems() override {
    Destroying();
    Close();
  }
  IRef<IZvFieldsStructure> GetFieldDescriptions(TStrings*) override {
    IRef<TZvStructure> s = MakeObj<TZvStructure>();
    int code = 1;
    for (const char16_t* n : {u"ID", u"Name", u"Parent_ID"}) {
      TZvBusinessFieldDescRecord r;
      r.Name = n;
      // The counter is raised before use, so ID, Name and Parent_ID get the codes 2, 3 and 4.
      r.Code = ++code;
      r.DataType = dtString;
      r.Size = 20;
      r.Kind = ZvFieldKinds({fkPersistent});
      r.SetDisplayLabel(n);
      r.DisplayWidth = 10;
      s->RegisterField(r);
    }
    return IRef<IZvFieldsStructure>(s);
  }
  // Rebuilds the row with one empty parameter per field name, typed like the field. The fields
  // must exist by then, since FieldByName is used without a check.
  void PrepareRow(TStrings* AFieldNames, TZvParameters* ARow) override {
    ARow->ClearMembers();
    for (int i = 0; i < AFieldNames->Count(); ++i)
      ARow->Add(ZvCreateParamFromFieldType(FieldByName(AFieldNames->Strings(i))->DataType(), AFieldNames->Strings(i)));
  }
  TZvDataItem* CreateDataItem() override { return new TRollItem(nullptr, u""); }
  IRef<IZvCustomDataCollection> CreateCollection() override {
    return IRef<IZvCustomDataCollection>(MakeObj<TZvDataCollection>(this));
  }
  void AddItem(TZvDataItem* AItem, bool) override { Collection()->AddItem(AItem); }
  // Loads the records in ID order as copies. Records added to the roll afterwards do not appear
  // until the data set is opened again.
  void DoOpen() override {
    for (auto& [id, r] : fRoll->Records) AddItem(new TRollItem(fRoll, id), true);
  }
  // Notes the ID before seeking, so a seek that fails is noted too. Tests can then tell "no move
  // asked" from "asked but stayed".
  bool SeekID(const UnicodeString& AID) override {
    Sought.push_back(U8s(AID));
    return TZvDataDataSet::SeekID(AID);
  }
  UnicodeString ID() { return FieldByName(u"ID")->AsString(); }
  std::vector<std::string> Sought;

 private:
  TFakeRoll* fRoll;
};

class DBRollTree : public ZclBaseTest {
 protected:
  void SetUp() override {
    ZclBaseTest::SetUp();
    roll = MakeObj<TFakeRoll>();
    roll->Add(Id(1), u"0000000000", u"A");
    roll->Add(Id(2), Id(1), u"A1");
    roll->Add(Id(3), Id(1), u"A2");
    roll->Add(Id(6), u"0000000000", u"B");
    ds = std::make_unique<TRollItems>(roll.get());
    source = std::make_unique<TDataSource>(nullptr);
    source->SetDataSet(ds.get());
    tree = std::make_unique<TZvDBRollTreeView>(nullptr);
    tree->SetFieldLink(u"Parent_ID");
    tree->SetFieldDisplay(u"Name");
    tree->SetFieldOrder(u"Name");
    tree->SetRootCaption(u"Vše");
    tree->SetRoll(IRef<IZvRoll>(roll));
    // Linked last, when the fields and the roll are set. The data set is still closed here;
    // opening it is what fills the tree, so these tests do not call Fill.
    tree->SetDataSource(source.get());
  }
  // Releases the tree, then the source, then the data set, so that nothing outlives what it points
  // to. It must happen before the base tears down, because members would otherwise live until the
  // fixture's destructor.
  void TearDown() override {
    tree.reset();
    source.reset();
    ds.reset();
    ZclBaseTest::TearDown();
  }
  std::vector<std::string> Shown() {
    std::vector<std::string> r;
    for (PVirtualNode n = tree->GetFirstVisible(); n; n = tree->GetNextVisible(n))
      r.push_back(std::string(tree->GetNodeLevel(n), ' ') + U8s(tree->Text(n)) +
                  (tree->HasChildren(n) ? "+" : ""));
    return r;
  }
  IRef<TFakeRoll> roll;
  std::unique_ptr<TRollItems> ds;
  std::unique_ptr<TDataSource> source;
  std::unique_ptr<TZvDBRollTreeView> tree;
};

}  // namespace

TEST_F(DBRollTree, OpeningFillsAndTheTreeFollowsTheCurrentRecord) {
  ds->Open();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"V?e+", " A+", " B"}));
  // moving the data set opens the record's way in the tree
  ASSERT_TRUE(ds->Locate(u"ID", Id(2), TLocateOptions()));
  ASSERT_NE(tree->FocusedNode(), nullptr);
  // A is not expanded after opening, so node 2 can have the focus only if the tree opened A by
  // itself.
  EXPECT_EQ(U8s(tree->NodeID(tree->FocusedNode())), U8s(Id(2)));
  ds->Close();
  EXPECT_EQ(tree->GetFirst(), nullptr);
}

TEST_F(DBRollTree, SelectingANodeMovesTheDataSetButTheTopNodeLeavesIt) {
  ds->Open();
  PVirtualNode b = tree->FindNode(Id(6));
  ASSERT_NE(b, nullptr);
  tree->SetFocusedNode(b);
  EXPECT_EQ(U8s(ds->ID()), U8s(Id(6)));
  tree->SetFocusedNode(tree->GetFirst());  // the top node, "Vše"
  EXPECT_EQ(U8s(ds->ID()), U8s(Id(6)));
  // The unchanged ID above would also result from a failed seek. A single entry in the list proves
  // that the top node caused none.
  EXPECT_EQ(ds->Sought, (std::vector<std::string>{U8s(Id(6))}));  // the top node asks no move
  EXPECT_EQ(tree->FocusedNode(), tree->GetFirst());
}

TEST_F(DBRollTree, APostedParentChangeMovesTheRecordUnderItsExpandedNewParent) {
  ds->Open();
  // Nodes below A are made when A opens, so without this FindNode would not find record 3.
  tree->SetExpanded(tree->FindNode(Id(1)), true);
  tree->SetFocusedNode(tree->FindNode(Id(3)));  // A2, under A
  ASSERT_EQ(U8s(ds->ID()), U8s(Id(3)));
  ds->Edit();
  ds->FieldByName(u"Parent_ID")->SetAsString(Id(6));  // to B, which had no children
  ds->Post();
  // A keeps its "+" because A1 is still there. B gains one, and A2 is visible at level 2, so B was
  // also expanded.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"V?e+", " A+", "  A1", " B+", "  A2"}));
  PVirtualNode moved = tree->FindNode(Id(3));
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->Parent, tree->FindNode(Id(6)));
  EXPECT_TRUE(tree->Expanded(tree->FindNode(Id(6))));
}

TEST_F(DBRollTree, DataSourceAndLinkControl) {
  EXPECT_EQ(tree->GetDataSource(), source.get());
  EXPECT_EQ(tree->DataLink()->PackageTreeView(), tree.get());
  IZvDataLinkControl* c = nullptr;
  ASSERT_EQ(tree->QueryInterface(IZvDataLinkControl::IID, reinterpret_cast<void**>(&c)), S_OK);
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->GetDataLinkEnabled());
  // Switching through the interface must reach the same link that DataLink() answers.
  c->SetDataLinkEnabled(false);
  EXPECT_FALSE(tree->DataLink()->GetEnabled());
}

namespace {

// Keeps entries and exits in one list, so their order shows how the steps nest.
class TStepProfiler : public TZvInterfacedObject, public virtual IZvProfiler {
 public:
  void EnterProc(const UnicodeString& AClass, const UnicodeString& AMethod, const IRef<IZvMethodData>&) override {
    Calls.push_back("Enter " + U8s(AClass) + " " + U8s(AMethod));
  }
  void ExitProc(const UnicodeString& AClass, const UnicodeString& AMethod, const IRef<IZvMethodData>&) override {
    Calls.push_back("Exit " + U8s(AClass) + " " + U8s(AMethod));
  }
  std::vector<std::string> Calls;
};

class TStepProfilerACe : public TZvProfilerACe {
 public:
  IRef<IZvProfiler> GetCPNTProfiler() override { return Component; }
  // Created together with the object, so a profiler is there as soon as the extension is
  // registered.
  IRef<TStepProfiler> Component = MakeObj<TStepProfiler>();
};

}  // namespace

TEST_F(RollTree, StepsRunInsideTheComponentProfiler) {
  IRef<TStepProfilerACe> ace = MakeObj<TStepProfilerACe>();
  auto internals = Supports<IZvApplicationContextInternals>(AppContext());
  ASSERT_TRUE(internals);
  internals->RegisterExtension(IZvProfilerACe::IID, IRef<IZvApplicationContextExtension>(ace));
  // The component's name is what the profiler gets as the class name, so it opens the expected
  // entries.
  tree->SetName(u"trRoll");
  Sample();
  tree->Fill();
  // The text itself is not needed; the call is there to produce the DoGetText pair.
  tree->Text(tree->FindNode(Id(1)));
  // The context is shared by the application, so the profiler is taken out before the check. The
  // local reference keeps the recorded calls readable.
  internals->UnregisterExtension(IZvProfilerACe::IID, false);
  // GetIDsByParent must lie inside DoInitChildren: the level's query is entered after it and left
  // before it.
  EXPECT_EQ(ace->Component->Calls,
            (std::vector<std::string>{"Enter trRoll DoInitChildren", "Enter trRoll GetIDsByParent",
                                      "Exit trRoll GetIDsByParent", "Exit trRoll DoInitChildren",
                                      "Enter trRoll DoGetText", "Exit trRoll DoGetText"}));
}

namespace {

// A tree on a form with a data source beside it, as a form file holds them.
class RollTreeFormFile : public ZclBaseTest {
 protected:
  // The form in roots owns the source and the tree, so the returned pointer is valid as long as
  // the fixture keeps that form. The names let ReadBack and the tests find the parts again.
  TZvDBRollTreeView* Make() {
    roots.push_back(std::make_unique<TForm>(nullptr));
    TForm* root = roots.back().get();
    root->SetName(u"Form1");
    auto* source = new TDataSource(root);
    source->SetName(u"Source1");
    auto* tree = new TZvDBRollTreeView(root);
    tree->SetName(u"Tree1");
    tree->SetParent(root);
    return tree;
  }
  // Writes the tree's form, keeps the bytes and reads them back as a new one.
  TZvDBRollTreeView* ReadBack(TZvDBRollTreeView* ATree) {
    TMemoryStream out;
    TWriter w(out);
    // Writes the whole form and not just the tree, because the tree's data source is a sibling
    // that the file must hold too.
    w.WriteRootComponent(ATree->Owner());
    written = out.Bytes();
    TMemoryStream in(out.Bytes());
    TReader r(in);
    // The new form is kept beside the original. If the root read is not a form, the entry is null
    // and the caller gets null.
    roots.emplace_back(dynamic_cast<TForm*>(r.ReadRootComponent(nullptr)));
    if (!roots.back()) return nullptr;
    return dynamic_cast<TZvDBRollTreeView*>(roots.back()->FindComponent(u"Tree1"));
  }
  // A plain byte search in what the last ReadBack wrote. It matches a name inside a longer one as
  // well, so pick names that do not occur in others.
  bool Holds(const char* AName) const {
    const std::string name(AName);
    return std::search(written.begin(), written.end(), name.begin(), name.end()) != written.end();
  }
  std::vector<std::unique_ptr<TForm>> roots;
  TBytes written;
};

}  // namespace

TEST_F(RollTreeFormFile, TheTreesSettingsAndDataSourceComeBackFromAFormFile) {
  TZvDBRollTreeView* tree = Make();
  // Untouched: the defaults stay out, whether it filters is always said.
  TZvDBRollTreeView* plain = ReadBack(tree);
  ASSERT_NE(plain, nullptr);
  EXPECT_FALSE(Holds("DisableRealodOnReopen"));
  EXPECT_FALSE(Holds("NodeDataSize"));
  EXPECT_FALSE(Holds("FieldLink"));
  EXPECT_TRUE(Holds("FilteringEnabled"));
  // The size was not in the file, so the 16 comes from the new tree's own default.
  EXPECT_EQ(plain->NodeDataSize(), 16u);
  EXPECT_FALSE(plain->FilteringEnabled());
  EXPECT_EQ(plain->GetDataSource(), nullptr);

  tree->SetFieldLink(u"Parent_ID");
  tree->SetFieldDisplay(u"Name");
  tree->SetFieldOrder(u"Code");
  tree->SetRootCaption(u"Všechny účty");
  tree->SetFilteringEnabled(true);
  tree->SetDisableRealodOnReopen(true);
  tree->SetDataSource(static_cast<TDataSource*>(tree->Owner()->FindComponent(u"Source1")));
  TZvDBRollTreeView* read = ReadBack(tree);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->FieldLink(), u"Parent_ID");
  EXPECT_EQ(read->FieldDisplay(), u"Name");
  EXPECT_EQ(read->GetFieldOrder(), u"Code");
  EXPECT_EQ(read->GetRootCaption(), u"Všechny účty");
  EXPECT_TRUE(read->FilteringEnabled());
  EXPECT_TRUE(read->DisableRealodOnReopen());
  EXPECT_EQ(read->NodeDataSize(), 16u);
  ASSERT_NE(read->GetDataSource(), nullptr);
  // Both forms are alive and both have a Source1. Comparing with the one on the new form shows
  // that the link was not tied to the original.
  EXPECT_EQ(read->GetDataSource(), read->Owner()->FindComponent(u"Source1")) << "its own form's source";
}
