// The marshaller: objects by class identifier, data sets and SQLite tables
// in the data-set tree layout, and names refused before any SQL runs.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "FileSupport.h"
#include "MemDataSet.h"
#include "TestSupport.h"
#include "iBusinessStructure.h"
#include "iZRLZLibFunc.h"
#include "uMarshal.h"
#include "uZvSQLite3.h"

namespace {

// A small serializable object of the tests.
class TZvTestPoint : public TZvSerializableObject {
 public:
  int32_t X = 0;
  UnicodeString Label;

 protected:
  // The defaults here must match those in DoSave. A value equal to its default is left out of the
  // tree and comes back through the default given when reading.
  void DoLoad(const IRef<IZvDataTreeNode>& AData) override {
    X = AData->ReadInteger(u"X", 0);
    Label = AData->ReadString(u"Label", u"");
  }
  void DoSave(const IRef<IZvDataTreeNode>& AData) override {
    AData->WriteInteger(u"X", X, 0);
    AData->WriteString(u"Label", Label, u"");
  }
  void DoClear() override {
    X = 0;
    Label.clear();
  }
  bool DoSameAs(const IRef<IZvSerializable>& AObject) override {
    // The cast gives null both for a null reference and for an object of another class, so either
    // one compares as different.
    auto* o = dynamic_cast<TZvTestPoint*>(AObject.get());
    return o && o->X == X && o->Label == Label;
  }
};

// Registers a factory with the shared marshaller around each test, so the objects can be created
// from their class identifier.
class MarshalObjects : public ::testing::Test {
 protected:
  void SetUp() override {
    fFactory = MakeObj<TZvSerializableObjectFactory>();
    fFactory->RegisterClass<TZvTestPoint>();
    ZvMarshal().RegisterFactory(fFactory);
  }
  // The marshaller outlives the test. Without this the factory would stay registered and be found
  // by later tests.
  void TearDown() override { ZvMarshal().UnregisterFactory(fFactory); }
  IRef<TZvSerializableObjectFactory> fFactory;
};

// The value tag a node's binary form carries (after its name).
int ValueTag(const IRef<IZvDataTreeNode>& n) {
  // The tag is read from the saved bytes because a conversion such as GetAsInteger succeeds for
  // several stored types and would hide which one was used.
  TMemoryStream m;
  n->SaveToStream(m);
  const TBytes& b = m.Bytes();
  size_t k = 0;
  // Skips the name. For "F" the bytes are 6, 1, 'F', so k = 2 + 1 = 3. An unnamed node starts with
  // code 18 and a zero count, so k = 5. Names passed here are plain ASCII or empty.
  if (b[0] == 6)
    k = 2 + b[1];
  else
    k = 5 + 2 * (b[1] | b[2] << 8);  // code 18, UTF-16
  // The tag is preceded by a byte 2; if it is missing, the name was skipped wrongly.
  EXPECT_EQ(b[k], 2);
  return b[k + 1];
}

// Collects the child handles in tree order. A null node gives an empty list, so a missing child
// can be passed straight in.
std::vector<IRef<IZvDataTreeNode>> Children(const IRef<IZvDataTreeNode>& n) {
  std::vector<IRef<IZvDataTreeNode>> r;
  for (auto c = n ? n->GetFirstChild() : nullptr; c; c = c->GetNext()) r.push_back(c);
  return r;
}

// A tree with node "T" holding the given field definitions (name, type).
IRef<IZvDataTreeNode> TableTree(std::initializer_list<std::pair<const char16_t*, int>> defs) {
  auto root = ZvCreateBinaryDataTree();
  auto fd = root->AddChild(u"T")->AddChild(u"FieldDefs");
  for (auto& [name, type] : defs) {
    auto d = fd->AddChild(u"FieldDef");
    // The default is the empty string, so a field without a name would leave no Name node at all.
    d->WriteString(u"Name", name, u"");
    d->WriteInteger(u"DataType", type, 0);
  }
  return root;
}

// Expects the node "T" made by TableTree. The caller adds one child per column, in the order of
// the field definitions.
IRef<IZvDataTreeNode> AddRow(const IRef<IZvDataTreeNode>& root) {
  auto t = root->GetChild(u"T");
  auto rows = t->GetChild(u"Rows");
  // Rows is created with the first row, so a table without rows has no such node.
  // NoRowsCreatesTableOnly relies on that.
  if (!rows) rows = t->AddChild(u"Rows");
  return rows->AddChild(u"R");
}

// The name is joined into the SQL as it stands, so pass literal table names. With tracing on, this
// query is recorded like the others.
int64_t CountRows(TZvSQLite3Database& db, const UnicodeString& table) {
  TZvSQLite3Statement q(db, u"SELECT COUNT(*) FROM " + table);
  q.Step();
  return q.ColumnInt64(0);
}

}  // namespace

TEST_F(MarshalObjects, ClassIdentifierRoundTripAndClone) {
  auto p = MakeObj<TZvTestPoint>();
  // The identifier is the class name without its TZv prefix.
  EXPECT_EQ(S8(p->GetClassID()), "TestPoint");
  EXPECT_EQ(S8(p->GetDisplayName()), "TestPoint");
  EXPECT_EQ(S8(ZvMarshal().GetClassDisplayName(u"TestPoint")), "TestPoint");
  p->X = -4;
  p->Label = u"ž";
  auto root = ZvCreateBinaryDataTree();
  ZvMarshal().Save(root, u"P", p);
  ZvMarshal().Save(root, u"None", nullptr);  // nothing for no object
  // One child, "P": saving the null object left no empty node behind.
  ASSERT_EQ(Children(root).size(), 1u);
  EXPECT_EQ(S8(root->GetChild(u"P")->ReadStringAttribute(u"ClassID", u"")), "TestPoint");
  auto back = ZvMarshal().Load(root, u"P");
  EXPECT_TRUE(back->SameAs(p));
  EXPECT_FALSE(back->SameAs(nullptr));
  // A missing node gives a null object and does not raise, unlike an unknown class in the next
  // test.
  EXPECT_EQ(ZvMarshal().Load(root, u"Missing"), nullptr);
  auto clone = ZvMarshal().CloneObject(p);
  // Both sides are brought to the same interface type, so the comparison shows a separate object,
  // not just another view of `p`.
  EXPECT_NE(clone.get(), static_cast<IZvSerializable*>(p.get()));
  EXPECT_TRUE(clone->SameAs(p));
  // Loading clears first.
  p->Load(ZvCreateBinaryDataTree());
  EXPECT_EQ(p->X, 0);
}

TEST_F(MarshalObjects, UnknownClassRaises) {
  auto root = ZvCreateBinaryDataTree();
  root->WriteStringAttribute(u"ClassID", u"X", u"");
  // Without a name, Load reads the given node itself, which is why ClassID was written on the
  // root.
  EXPECT_RAISES(ZvMarshal().Load(root), EZvMarshal, u"Nepodařilo se vytvořit objekt třídy \"X\".");
  // Asking for the display name of an unknown class gives an empty string; creating an object of
  // it raises.
  EXPECT_EQ(S8(ZvMarshal().GetClassDisplayName(u"X")), "");
  // From here the factory is still registered but no longer knows the class, so creation fails as
  // it did for "X".
  fFactory->UnregisterClass(ZvSerializableClass<TZvTestPoint>());
  EXPECT_RAISES(ZvMarshal().CreateObject(u"TestPoint"), EZvMarshal,
                u"Nepodařilo se vytvořit objekt třídy \"TestPoint\".");
  EXPECT_THROW(fFactory->RegisterClass(nullptr), EAssertionFailed);
  // Registering again after removal is allowed. It also puts the class back, so the next line
  // fails as a duplicate.
  fFactory->RegisterClass<TZvTestPoint>();
  EXPECT_THROW(fFactory->RegisterClass<TZvTestPoint>(), EAssertionFailed);  // twice
}

TEST(ValidateNameForSQL, PlainNamesOnly) {
  // A name starts with a letter or an underscore; digits and `$` may follow. So "A_1$" passes
  // while "1A" and "$a" do not, and neither do quotes, spaces, line breaks or accented letters.
  for (const char16_t* ok : {u"A_1$", u"_x", u"a", u"Table9"}) EXPECT_TRUE(CFxStructure::ValidateNameForSQL(ok));
  for (const char16_t* bad : {u"", u"1A", u"a b", u"a\nb", u"žluť", u"A);DROP", u"$a", u"a-b", u"a\"b"})
    EXPECT_FALSE(CFxStructure::ValidateNameForSQL(bad)) << S8(bad);
}

// ---------------------------------------------------------------------------
// Data sets

TEST(MarshalDataSet, EmptyOpenDataSetRoundTrip) {
  TMemDataSet ds;
  ds.AddFieldDef({u"Name", zftString, 20});
  ds.AddFieldDef({u"N", zftInteger, 0});
  ds.Open();
  auto root = ZvCreateBinaryDataTree();
  ZvMarshal().SaveDataSet(root, u"D", &ds);
  auto node = root->GetChild(u"D");
  ASSERT_TRUE(node);
  auto defs = Children(node->GetChild(u"FieldDefs"));
  ASSERT_EQ(defs.size(), 2u);
  EXPECT_EQ(S8(defs[0]->ReadString(u"Name", u"")), "Name");
  // The type is stored as a number, and zftString is 1. Changing the numbers would change the
  // meaning of stored trees.
  EXPECT_EQ(defs[0]->ReadInteger(u"DataType", 0), 1);
  EXPECT_EQ(defs[0]->ReadInteger(u"Size", 0), 20);
  EXPECT_FALSE(defs[1]->GetChild(u"Size"));  // the default is not written
  // An open data set without records still writes an empty Rows node.
  ASSERT_TRUE(node->GetChild(u"Rows"));
  EXPECT_TRUE(Children(node->GetChild(u"Rows")).empty());

  TMemDataSet back;
  // The target starts open, with another field and a posted record. TMemDataSet asserts when
  // definitions change while it is open, so loading has to close it before rebuilding them.
  back.AddFieldDef({u"Old", zftMemo, 0});
  back.Open();
  back.Append();
  back.SetAsString(0, u"gone");
  back.Post();
  ZvMarshal().LoadDataSet(root, u"D", &back);
  EXPECT_TRUE(back.GetActive());
  ASSERT_EQ(back.GetFieldDefCount(), 2);
  EXPECT_EQ(S8(back.GetFieldDef(0).Name), "Name");
  EXPECT_EQ(back.GetFieldDef(0).DataType, zftString);
  EXPECT_EQ(back.GetFieldDef(0).Size, 20);
  // The old record went with the old definitions, and the empty Rows node added none.
  EXPECT_EQ(back.RecordCount(), 0);
}

TEST(MarshalDataSet, ValuesRoundTripByType) {
  TMemDataSet ds;
  ds.AddFieldDef({u"S", zftWideString, 10});
  ds.AddFieldDef({u"I", zftInteger, 0});
  ds.AddFieldDef({u"B", zftBoolean, 0});
  ds.AddFieldDef({u"F", zftDateTime, 0});
  ds.AddFieldDef({u"Blob", zftBlob, 0});
  ds.AddFieldDef({u"L", zftLargeint, 0});
  ds.Open();
  // A zero byte and bytes above 0x7F would be damaged if the blob were treated as text on the way.
  const TBytes blob{0, 1, 0xFF, 0x80, 'x'};
  // The first record holds the empty string, false and the empty blob; the second holds values
  // that the checks below can recognise.
  for (int i = 0; i < 2; ++i) {
    ds.Append();
    ds.SetAsString(0, i ? u"druhý" : u"");
    ds.SetAsInteger(1, -7 + i);
    ds.SetAsBoolean(2, i == 1);
    ds.SetAsFloat(3, 45000.25 + i);
    ds.SetAsBytes(4, i ? blob : TBytes{});
    ds.SetAsLargeInt(5, (int64_t(1) << 40) + i);
    ds.Post();
  }
  // The cursor is put on the second record, because saving walks through all of them and must come
  // back.
  ds.MoveTo(1);
  auto root = ZvCreateBinaryDataTree();
  ZvMarshal().SaveDataSet(root, u"D", &ds);
  EXPECT_EQ(ds.CurrentIndex(), 1);  // back on its bookmark
  auto rows = Children(root->GetChild(u"D")->GetChild(u"Rows"));
  ASSERT_EQ(rows.size(), 2u);
  auto f = Children(rows[1]);
  ASSERT_EQ(f.size(), 6u);
  EXPECT_EQ(S8(rows[1]->GetName()), "Row");
  EXPECT_EQ(S8(f[0]->GetName()), "Field");
  EXPECT_EQ(ValueTag(f[1]), bdtInteger);
  EXPECT_EQ(ValueTag(f[2]), bdtBoolean);
  EXPECT_EQ(ValueTag(f[3]), bdtFloat);
  // In this layout a blob travels as Base64 text: the bytes 00 01 FF 80 78 give seven characters
  // and one `=`. The SQLite layout further down stores raw data instead.
  EXPECT_EQ(ValueTag(f[4]), bdtString);
  EXPECT_EQ(S8(f[4]->GetAsString()), "AAH/gHg=");
  EXPECT_EQ(ValueTag(f[5]), bdtInt64);

  TMemDataSet back;
  // The target has no definitions of its own; fields and types come from the tree.
  ZvMarshal().LoadDataSet(root, u"D", &back);
  ASSERT_EQ(back.RecordCount(), 2);
  // Loading appends records, which moves the cursor to the last one, so it has to be returned to
  // the first before the data set is handed back.
  EXPECT_EQ(back.CurrentIndex(), 0);
  back.Next();
  EXPECT_EQ(S8(back.GetAsString(0)), "druhý");
  EXPECT_EQ(back.GetAsInteger(1), -6);
  EXPECT_TRUE(back.GetAsBoolean(2));
  // Exact comparison works here because a quarter has an exact binary form.
  EXPECT_EQ(back.GetAsFloat(3), 45001.25);
  EXPECT_EQ(back.GetAsBytes(4), blob);
  EXPECT_EQ(back.GetAsLargeInt(5), (int64_t(1) << 40) + 1);
}

TEST(MarshalDataSet, ExtraValuesIgnoredMissingNodesLeaveItClosed) {
  auto root = ZvCreateBinaryDataTree();
  auto d = root->AddChild(u"D");
  auto def = d->AddChild(u"FieldDefs")->AddChild(u"FieldDef");
  def->WriteString(u"Name", u"A", u"");
  def->WriteInteger(u"DataType", zftInteger, 0);
  auto row = d->AddChild(u"Rows")->AddChild(u"Row");
  row->AddChild(u"Field")->SetAsInteger(5);
  // The data set has one field, so this second value has no column to go to and is dropped without
  // an error.
  row->AddChild(u"Field")->SetAsString(u"beyond the last field");
  TMemDataSet ds;
  ZvMarshal().LoadDataSet(root, u"D", &ds);
  ASSERT_EQ(ds.RecordCount(), 1);
  EXPECT_EQ(ds.GetAsInteger(0), 5);

  // The data set is open and filled from the load above. A missing node must still close it and
  // clear its definitions, so old content is not taken for loaded content.
  ZvMarshal().LoadDataSet(root, u"Missing", &ds);
  EXPECT_FALSE(ds.GetActive());
  EXPECT_EQ(ds.GetFieldDefCount(), 0);
  ZvMarshal().SaveDataSet(root, u"X", nullptr);  // nothing for no data set
  EXPECT_FALSE(root->GetChild(u"X"));
}

// ---------------------------------------------------------------------------
// SQLite tables

TEST(MarshalSQLite, LoadCreatesAndInsertsThroughBoundParameters) {
  auto root = TableTree({{u"A", zftString}, {u"B", zftInteger}, {u"C", zftBlob}});
  auto r = AddRow(root);
  // The quote and the semicolon would break or extend a statement built from text. As a bound
  // parameter the value is stored unchanged.
  r->AddChild(u"F")->SetAsString(u"it's; DROP TABLE T");
  r->AddChild(u"F")->SetAsInteger(42);
  r->AddChild(u"F")->SetAsData({1, 2, 3});
  TZvSQLite3Database db(u":memory:");
  // Tracing is switched on before the load, so the list holds every statement the marshaller runs.
  db.SetTraceSQL(true);
  ZvMarshal().LoadSQLite3Table(root, u"T", &db, u"T");
  ASSERT_EQ(db.TracedSQL().size(), 2u);
  // Shows the mapping of field types to column types. Text columns also get the ANSI collation,
  // which the sorting test below depends on.
  EXPECT_EQ(S8(db.TracedSQL()[0]), "CREATE TABLE T (\r\nA TEXT COLLATE ANSI,\r\nB INTEGER,\r\nC BLOB\r\n)");
  EXPECT_EQ(S8(db.TracedSQL()[1]), "INSERT INTO T (A, B, C) VALUES (:A, :B, :C)");
  TZvSQLite3Statement q(db, u"SELECT A, B, C FROM T");
  ASSERT_TRUE(q.Step());
  EXPECT_EQ(S8(q.ColumnText(0)), "it's; DROP TABLE T");
  EXPECT_EQ(q.ColumnInt64(1), 42);
  EXPECT_EQ(q.ColumnBlob(2), (TBytes{1, 2, 3}));
  EXPECT_FALSE(q.Step());
}

TEST(MarshalSQLite, NoRowsCreatesTableOnly) {
  auto root = TableTree({{u"A", zftInteger}});
  TZvSQLite3Database db(u":memory:");
  db.SetTraceSQL(true);
  ZvMarshal().LoadSQLite3Table(root, u"T", &db, u"T");
  // Only the CREATE ran; without rows no INSERT is prepared.
  EXPECT_EQ(db.TracedSQL().size(), 1u);
  EXPECT_EQ(CountRows(db, u"T"), 0);
  // No node, no definitions: nothing runs.
  ZvMarshal().LoadSQLite3Table(root, u"Other", &db, u"U");
  ZvMarshal().LoadSQLite3Table(TableTree({}), u"T", &db, u"U");
  // One CREATE and one count query make two, so neither of the two loads into U reached the
  // database.
  EXPECT_EQ(db.TracedSQL().size(), 2u);  // the count above only
}

TEST(MarshalSQLite, BadNamesRaiseBeforeAnySQL) {
  TZvSQLite3Database db(u":memory:");
  db.SetTraceSQL(true);
  // The field name closes the column list and starts another command. Names cannot be bound as
  // parameters, so they are checked before the statement is put together.
  EXPECT_RAISES(ZvMarshal().LoadSQLite3Table(TableTree({{u"A);DROP", zftInteger}}), u"T", &db, u"T"), EZvMarshal,
                u"Název \"A);DROP\" nelze použít v příkazu SQL.");
  EXPECT_THROW(ZvMarshal().LoadSQLite3Table(TableTree({{u"A", zftInteger}}), u"T", &db, u"T; DROP"), EZvMarshal);
  auto root = ZvCreateBinaryDataTree();
  EXPECT_THROW(ZvMarshal().SaveSQLite3Table(root, u"T", &db, u"sqlite_master--"), EZvMarshal);
  // An empty trace covers all three calls: the bad field, the bad target table and the bad source
  // table.
  EXPECT_TRUE(db.TracedSQL().empty());
  // Saving checks the name before it adds the node, so the tree is left unchanged too.
  EXPECT_FALSE(root->GetFirstChild());
}

TEST(MarshalSQLite, ZlibBlobsStoredInflatedOthersAsTheyAre) {
  const TBytes plain{'h', 'e', 'l', 'l', 'o', 0, 'w'};
  TMemoryStream src(plain), packed;
  ZRLZLibFunc::Compress(&src, &packed, 0, 6);
  auto root = TableTree({{u"C", zftBlob}});
  AddRow(root)->AddChild(u"F")->SetAsData(packed.Bytes());
  AddRow(root)->AddChild(u"F")->SetAsData({0x78, 0x9C, 1, 2});  // a zlib head, then nonsense
  // An empty value becomes a blob of length zero, which SQL tells apart from the NULL of the next
  // row; typeof() below shows the difference.
  AddRow(root)->AddChild(u"F")->SetAsData({});
  AddRow(root);  // no value: NULL
  TZvSQLite3Database db(u":memory:");
  ZvMarshal().LoadSQLite3Table(root, u"T", &db, u"T");
  // Ordering by ROWID returns the rows in the order they were inserted, which the step-by-step
  // checks rely on.
  TZvSQLite3Statement q(db, u"SELECT C, typeof(C) FROM T ORDER BY ROWID");
  ASSERT_TRUE(q.Step());
  EXPECT_EQ(q.ColumnBlob(0), plain);
  ASSERT_TRUE(q.Step());
  EXPECT_EQ(q.ColumnBlob(0), (TBytes{0x78, 0x9C, 1, 2}));
  ASSERT_TRUE(q.Step());
  EXPECT_EQ(S8(q.ColumnText(1)), "blob");
  ASSERT_TRUE(q.Step());
  EXPECT_EQ(S8(q.ColumnText(1)), "null");
}

TEST(MarshalSQLite, SaveClassifiesColumnsAndValues) {
  TZvSQLite3Database db(u":memory:");
  db.Execute(u"CREATE TABLE E (A INTEGER)");
  auto root = ZvCreateBinaryDataTree();
  ZvMarshal().SaveSQLite3Table(root, u"E", &db, u"E");
  EXPECT_FALSE(root->GetFirstChild());  // an empty table adds nothing

  db.Execute(
      u"CREATE TABLE T (I INT, L INT64, G BIGINT, D DOUBLE, V VARCHAR(10), B BLOB, M CLOB, N NUMERIC, "
      u"X TEXT COLLATE ANSI)");
  // Execute runs both statements of the one text; the trailing comment must not be taken for a
  // third.
  db.Execute(
      u"INSERT INTO T VALUES (1, 1099511627776, 1099511627776, 2.5, 'v', x'0102', 'memo', 3, 'x');\n"
      u"INSERT INTO T VALUES (1099511627776, 2, NULL, NULL, NULL, NULL, NULL, NULL, NULL); -- both run");
  EXPECT_THROW(db.Execute(u"INSERT INTO Missing VALUES (1)"), EZvSQLite3);
  ZvMarshal().SaveSQLite3Table(root, u"Out", &db, u"T");
  auto defs = Children(root->GetChild(u"Out")->GetChild(u"FieldDefs"));
  ASSERT_EQ(defs.size(), 9u);
  // Types follow the declared column types, in the order of the CREATE: INT gives 3, both INT64
  // and BIGINT 25, DOUBLE and NUMERIC 6, VARCHAR and TEXT 1, BLOB 15, CLOB 16.
  const int expected[] = {3, 25, 25, 6, 1, 15, 16, 6, 1};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(defs[i]->ReadInteger(u"DataType", 0), expected[i]) << i;
  EXPECT_EQ(S8(defs[6]->ReadString(u"Name", u"")), "M");
  auto rows = Children(root->GetChild(u"Out")->GetChild(u"Rows"));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(S8(rows[0]->GetName()), "R");
  auto a = Children(rows[0]), b = Children(rows[1]);
  EXPECT_EQ(S8(a[0]->GetName()), "F");
  // The value 1 fits 32 bits, so the INT column stores a plain integer here. The second row has
  // 2^40 in the same column and gets the wide tag, so the choice is made per value.
  EXPECT_EQ(ValueTag(a[0]), bdtInteger);
  EXPECT_EQ(ValueTag(a[1]), bdtInt64);
  EXPECT_EQ(a[1]->GetAsInt64(), int64_t(1) << 40);
  EXPECT_EQ(a[2]->GetAsInt64(), int64_t(1) << 40);
  EXPECT_EQ(ValueTag(a[3]), bdtFloat);
  EXPECT_EQ(ValueTag(a[5]), bdtData);
  EXPECT_EQ(a[5]->GetAsData(), (TBytes{1, 2}));
  EXPECT_EQ(ValueTag(a[6]), bdtString);
  EXPECT_EQ(S8(a[6]->GetAsString()), "memo");
  // Wide integers keep their width; NULLs are the zero of the column's class.
  EXPECT_EQ(ValueTag(b[0]), bdtInt64);
  EXPECT_EQ(b[0]->GetAsInt64(), int64_t(1) << 40);
  EXPECT_EQ(ValueTag(b[1]), bdtInt64);  // all of an INT64 column
  EXPECT_EQ(ValueTag(b[3]), bdtFloat);
  // The NULL in the DOUBLE column is written as 0.0, so the tree does not keep the difference
  // between NULL and zero.
  EXPECT_EQ(b[3]->GetAsFloat(), 0.0);
  EXPECT_EQ(ValueTag(b[4]), bdtString);
  EXPECT_EQ(ValueTag(b[5]), bdtData);
  EXPECT_EQ(ValueTag(b[6]), bdtString);
}

TEST(MarshalSQLite, CollationsAndRoundTripThroughAFile) {
  TTempFolder dir("olvar-marshal");
  const UnicodeString file = U16(dir.Path() + "m.db");
  {
    // The inner scope closes the database before the command-line tool opens the same file.
    TZvSQLite3Database db(file);
    auto root = TableTree({{u"Name", zftString}, {u"Big", zftLargeint}, {u"Memo", zftMemo}});
    // Plain byte order would give Zebra, cena, Ábel, čára. The expected order differs at every
    // place, so it can come only from the ANSI collation.
    for (const char16_t* s : {u"čára", u"Zebra", u"cena", u"Ábel"}) {
      auto r = AddRow(root);
      r->AddChild(u"F")->SetAsString(s);
      r->AddChild(u"F")->SetAsInt64(int64_t(1) << 40);
      r->AddChild(u"F")->SetAsString(u"m");
    }
    ZvMarshal().LoadSQLite3Table(root, u"T", &db, u"T");
    TZvSQLite3Statement q(db, u"SELECT Name FROM T ORDER BY Name");
    UnicodeString order;
    while (q.Step()) order += q.ColumnText(0) + u" ";
    EXPECT_EQ(S8(order), "Ábel cena čára Zebra ");
    // The explicit COLLATE replaces the collation of the column for this comparison, so 'ZEBRA'
    // matches "Zebra" regardless of case.
    TZvSQLite3Statement ic(db, u"SELECT COUNT(*) FROM T WHERE Name = 'ZEBRA' COLLATE ansi_ic");
    ASSERT_TRUE(ic.Step());
    EXPECT_EQ(ic.ColumnInt64(0), 1);

    auto back = ZvCreateBinaryDataTree();
    ZvMarshal().SaveSQLite3Table(back, u"T", &db, u"T");
    auto defs = Children(back->GetChild(u"T")->GetChild(u"FieldDefs"));
    EXPECT_EQ(defs[0]->ReadInteger(u"DataType", 0), zftString);
    EXPECT_EQ(defs[1]->ReadInteger(u"DataType", 0), zftLargeint);  // written as BIGINT
    EXPECT_EQ(defs[2]->ReadInteger(u"DataType", 0), zftMemo);
    auto r0 = Children(Children(back->GetChild(u"T")->GetChild(u"Rows"))[0]);
    EXPECT_EQ(r0[1]->GetAsInt64(), int64_t(1) << 40);
  }
  // The engine's own tool reads what the marshaller wrote.
  std::string cmd = "sqlite3 '" + dir.Path() + "m.db' \"SELECT name FROM sqlite_master WHERE type='table'\" 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_TRUE(p);
  char buf[256] = {};
  // One byte less than the buffer is read, so the zeroed last byte stays as terminator.
  size_t n = fread(buf, 1, sizeof(buf) - 1, p);
  int rc = pclose(p);
  // The command sends its error output to the same pipe, so the shell's "not found" can be read
  // here. A missing tool skips the test; other failures go on to the checks below.
  if (rc != 0 && std::string(buf, n).find("not found") != std::string::npos) GTEST_SKIP() << "no sqlite3 tool";
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(std::string(buf, n), "T\n");
}

namespace {

// A stream of `size` zero bytes, held nowhere.
class TZeroStream : public TStream {
 public:
  explicit TZeroStream(int64_t size) : fSize(size) {}
  // Returns what is left when less than `count` remains, and 0 at the end, which tells the
  // compressor to stop. With size 10 and position 8, a request for 4 gives 2.
  int32_t Read(void* buffer, int32_t count) override {
    int32_t n = static_cast<int32_t>(std::min<int64_t>(count, fSize - fPos));
    std::memset(buffer, 0, n);
    fPos += n;
    return n;
  }
  int32_t Write(const void*, int32_t) override { return 0; }
  int64_t Seek(int64_t offset, TSeekOrigin origin) override {
    fPos = origin == soBeginning ? offset : origin == soCurrent ? fPos + offset : fSize + offset;
    return fPos;
  }
  int64_t GetSize() override { return fSize; }

 private:
  int64_t fSize, fPos = 0;
};

}  // namespace

TEST(MarshalSQLite, BlobInflatingBeyondTheBoundIsRefused) {
  // One byte over the limit is the smallest size that must be refused. The stream makes its zeros
  // on demand, so the input takes no memory.
  TZeroStream zeros(kZvMarshalMaxBlobBytes + 1);
  TMemoryStream packed;
  ZRLZLibFunc::Compress(&zeros, &packed, 0, 1);
  auto root = TableTree({{u"C", zftBlob}});
  // A good row goes first, to show what is left in the table when the second one raises.
  AddRow(root)->AddChild(u"F")->SetAsData({1});
  AddRow(root)->AddChild(u"F")->SetAsData(packed.Bytes());
  TZvSQLite3Database db(u":memory:");
  EXPECT_RAISES(ZvMarshal().LoadSQLite3Table(root, u"T", &db, u"T"), EZvMarshal,
                u"Hodnota pole \"C\" je po rozbalení větší než 256 MiB.");
  // The failed load is not undone as a whole: the table and the row inserted before the error
  // remain.
  EXPECT_EQ(CountRows(db, u"T"), 1);  // the rows before it only
}

TEST(MarshalSQLite, TableRoundTripKeepsWhatSQLiteHeld) {
  // SQLite keeps what a column is given: wide integers in INTEGER, texts
  // and fractions in numeric columns, NULLs in a column of no type.
  TZvSQLite3Database db(u":memory:");
  db.Execute(u"CREATE TABLE T (I INTEGER, J INT, R REAL, D DATE, S VARCHAR(40), B BLOB, U)");
  db.Execute(
      u"INSERT INTO T VALUES (1099511627776, -9223372036854775807, 1.5, '2024-01-02', "
      u"'Žluťoučký \"kůň\" ''x''', x'00FF', NULL);\n"
      u"INSERT INTO T VALUES ('abc', 2.5, 'n/a', 45292.25, NULL, NULL, 7);\n"
      u"INSERT INTO T VALUES (-5, 0, 0, '0', '', x'', 'u');");
  auto root = ZvCreateBinaryDataTree();
  ZvMarshal().SaveSQLite3Table(root, u"T", &db, u"T");
  // Loads into a second table of the same database, so the result can be read beside the source.
  ZvMarshal().LoadSQLite3Table(root, u"T", &db, u"U");
  // quote() shows the stored type as well as the value: texts in quotes, blobs as X'..', reals
  // with a decimal point. A number turned into text would be noticed.
  TZvSQLite3Statement q(db, u"SELECT quote(I), quote(J), quote(R), quote(D), quote(S), quote(B) FROM U ORDER BY ROWID");
  std::vector<std::string> rows;
  while (q.Step()) {
    std::string r;
    for (int c = 0; c < 6; ++c) r += S8(q.ColumnText(c)) + "|";
    rows.push_back(r);
  }
  // In the last row the text '0' went into a DATE column, which SQLite gives numeric affinity, so
  // it was stored as the number 0 and comes back as 0.0. '2024-01-02' is no number and stays text.
  const std::vector<std::string> expected = {
      "1099511627776|-9223372036854775807|1.5|'2024-01-02'|'Žluťoučký \"kůň\" ''x'''|X'00FF'|",
      "'abc'|2.5|'n/a'|45292.25|''|X''|",  // a NULL text and blob come back as their zero values
      "-5|0|0.0|0.0|''|X''|"};
  EXPECT_EQ(rows, expected);
}

TEST(MarshalSQLite, ABlobHoldingAZlibStreamComesBackAsItWas) {
  const TBytes plain{'h', 'e', 'l', 'l', 'o', 0, 'w'};
  TMemoryStream src(plain), packed;
  ZRLZLibFunc::Compress(&src, &packed, 0, 6);
  TZvSQLite3Database db(u":memory:");
  db.Execute(u"CREATE TABLE T (B BLOB)");
  // Loading inflates a zlib blob, as shown above, so a packed blob taken from a table could come
  // back as "hello", a zero byte and "w". The other two are a false zlib head and plain bytes.
  for (const TBytes& b : {packed.Bytes(), TBytes{0x78, 0x9C, 1, 2}, plain}) {
    TZvSQLite3Statement ins(db, u"INSERT INTO T VALUES (:B)");
    ins.BindBlob(1, b);
    ins.Step();
  }
  auto root = ZvCreateBinaryDataTree();
  ZvMarshal().SaveSQLite3Table(root, u"T", &db, u"T");
  ZvMarshal().LoadSQLite3Table(root, u"T", &db, u"U");
  // Both tables were filled from empty in the same order, so equal ROWIDs pair each blob with its
  // copy. The comparison gives 1 for equal bytes.
  TZvSQLite3Statement q(db, u"SELECT U.B = T.B FROM T JOIN U ON U.ROWID = T.ROWID ORDER BY T.ROWID");
  std::vector<int64_t> same;
  while (q.Step()) same.push_back(q.ColumnInt64(0));
  // Three ones also show that no row was lost in the join.
  EXPECT_EQ(same, (std::vector<int64_t>{1, 1, 1}));
}
