/*
 * Moves objects, data sets and SQLite tables into and out of data trees. An object's class
 * identifier is stored on its node, and on loading the registered factories are asked in turn to
 * create an object of that class, which then reads the same node. Data sets and tables share a
 * layout of field definitions followed by rows, whose values are matched to fields by position,
 * not by name. The saving and loading halves must therefore change together, above all in how they
 * encode binary values. One global marshal, created at initialization, holds the factories.
 */
#include "uMarshal.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "FloatFormat.h"
#include "iBusinessStructure.h"
#include "iGenericsCollectionsFactory.h"
#include "iZRLObjects.h"
#include "iZRLStrings.h"
#include "iZRLZLibFunc.h"
#include "iZvMarshalDataSet.h"
#include "uZvSQLite3.h"

namespace {

constexpr const char16_t* SCannotCreateObject = u"Nepodařilo se vytvořit objekt třídy \"%s\".";
constexpr const char16_t* SInvalidSQLName = u"Název \"%s\" nelze použít v příkazu SQL.";
constexpr const char16_t* SBlobTooLarge = u"Hodnota pole \"%s\" je po rozbalení větší než %d MiB.";

// Null until uMarshalInitialization and again after uMarshalFinalization.
std::unique_ptr<TZvMarshal> gMarshal;

// Children of a node, in order.
template <class F>
void ForEachNodeChild(const IRef<IZvDataTreeNode>& ANode, F&& f) {
  // The next sibling is fetched only after the callback returns, so the callback must not delete
  // the node it is given: GetNext through a dead handle fails.
  for (auto c = ANode->GetFirstChild(); c; c = c->GetNext()) f(c);
}

// Table and column names cannot be bound as SQL parameters and are joined into the statement text,
// so each must pass here before that text is built.
void CheckSQLName(StringView AName) {
  if (!CFxStructure::ValidateNameForSQL(AName)) throw EZvMarshal(Format(SInvalidSQLName, {AName}));
}

// Changes only a to z, independent of locale, which suits SQL type keywords; accented letters stay
// as they are.
UnicodeString UpperAscii(UnicodeString s) {
  for (auto& c : s)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  return s;
}

bool HasText(const UnicodeString& s, StringView part) { return s.find(part) != UnicodeString::npos; }

// The SQLite column type written for a field type.
UnicodeString SQLiteColumnType(int32_t ADataType) {
  // Several field types fall together here, so the finer type is lost in a table: a zftDate column
  // is declared DOUBLE, which FieldTypeOfDeclared reads back as zftFloat.
  switch (ADataType) {
    case zftString:
    case zftWideString:
      return u"TEXT COLLATE ANSI";
    case zftSmallint:
    case zftInteger:
    case zftWord:
    case zftBoolean:
      return u"INTEGER";
    case zftFloat:
    case zftCurrency:
    case zftDate:
    case zftTime:
    case zftDateTime:
      return u"DOUBLE";
    case zftBytes:
    case zftVarBytes:
    case zftBlob:
      return u"BLOB";
    case zftMemo:
      return u"CLOB";
    case zftLargeint:
      return u"BIGINT";
    default:
      ZRL_ASSERT(false);
  }
  return {};
}

// The field type a table column is described by, from its declared type.
// Types outside the named ones follow the engine's affinity rules.
int32_t FieldTypeOfDeclared(const UnicodeString& ADeclared) {
  // Exact names are tested before parts of names. BIGINT has to be caught before the search for
  // INT, or it would become a 32-bit zftInteger. By the later tests VARCHAR(20) is text, TINYINT
  // is an integer, and a name matching nothing, such as NUMERIC, is a float.
  UnicodeString t = UpperAscii(ADeclared);
  if (t == u"INTEGER" || t == u"INT") return zftInteger;
  if (t == u"INT64" || t == u"BIGINT" || t == u"INT8") return zftLargeint;
  if (t == u"DOUBLE PRECISION" || t == u"DOUBLE" || t == u"FLOAT") return zftFloat;
  if (t == u"TEXT" || HasText(t, u"CHAR")) return zftString;
  if (t == u"BLOB") return zftBlob;
  if (t == u"CLOB") return zftMemo;
  if (t == u"NULL" || t.empty()) return zftString;
  if (HasText(t, u"INT")) return zftInteger;
  if (HasText(t, u"CLOB") || HasText(t, u"TEXT")) return zftString;
  if (HasText(t, u"BLOB")) return zftBlob;
  return zftFloat;
}

// Both data set directions assert on this list. Types in it without a case of their own in the
// copying switches, such as zftGuid and zftWideMemo, travel as text.
bool IsSupportedInDataSet(int32_t t) {
  switch (t) {
    case zftString: case zftSmallint: case zftInteger: case zftWord: case zftBoolean: case zftFloat:
    case zftCurrency: case zftDate: case zftTime: case zftDateTime: case zftBytes: case zftVarBytes:
    case zftBlob: case zftMemo: case zftWideString: case zftLargeint: case zftGuid: case zftTimeStamp:
    case zftWideMemo:
      return true;
    default:
      return false;
  }
}

// A memory stream that refuses to grow beyond a limit.
class TBoundedStream : public TMemoryStream {
 public:
  explicit TBoundedStream(int64_t ALimit) : fLimit(ALimit) {}
  int32_t Write(const void* buffer, int32_t count) override {
    // Checked before the write, so memory never grows past the limit. With a limit of 100 and the
    // position at 90, 10 more bytes are accepted and 11 throw.
    if (Position() + count > fLimit) throw fExceeded;
    return TMemoryStream::Write(buffer, count);
  }
  // Not derived from std::exception, so InflatedBlob can tell an oversized value from data that
  // merely fails to decompress.
  struct TExceeded {};

 private:
  int64_t fLimit;
  TExceeded fExceeded;
};

// A blob value on its way into a table: inflated when it is a zlib stream,
// as it is otherwise.
TBytes InflatedBlob(const TBytes& AData, StringView AColumn) {
  // The header test below reads the first two bytes. For 0x78 0x9C the low four bits of the first
  // are 8, the high four are 7, and 0x789C is 30876, or 31 times 996, so inflating is tried.
  if (AData.empty()) return {};
  // Bytes without a zlib header are no zlib stream: spare the attempt.
  if (AData.size() < 2 || (AData[0] & 0x0F) != 8 || (AData[0] >> 4) > 7 || ((AData[0] << 8) | AData[1]) % 31 != 0)
    return AData;
  TPointerStream src(AData.data(), AData.size());
  TBoundedStream dst(kZvMarshalMaxBlobBytes);
  try {
    ZRLZLibFunc::Decompress(&src, &dst, 0);
  } catch (const TBoundedStream::TExceeded&) {
    throw EZvMarshal(Format(SBlobTooLarge, {AColumn, int(kZvMarshalMaxBlobBytes / (1024 * 1024))}));
  } catch (const std::exception&) {
    // Ordinary data can pass the header test by chance. When it then fails to inflate, whatever
    // was written to dst is dropped and the original bytes are kept.
    return AData;
  }
  return std::move(dst.Bytes());
}

// A blob on its way from a table into a tree. LoadSQLite3Table inflates a
// value that is a zlib stream, so a blob that itself holds one (compressed
// data stored as it is) goes into the tree compressed once more, and the
// table it is loaded into gets the very bytes this one held.
TBytes BlobForTree(const TBytes& AData, StringView AColumn) {
  bool inflates;
  try {
    // InflatedBlob returns its input unchanged when there is nothing to inflate, so a difference
    // means that loading would strip a layer. Bytes starting with 0x61 fail the header test and go
    // into the tree as they are.
    inflates = InflatedBlob(AData, AColumn) != AData;
  } catch (const EZvMarshal&) {
    inflates = true;  // too large once inflated: a zlib stream all the same
  }
  if (!inflates) return AData;
  TPointerStream src(AData.data(), AData.size());
  TMemoryStream packed;
  ZRLZLibFunc::Compress(&src, &packed, 0, 6);
  return packed.Bytes();
}

// A value on its way into a column of a numeric class. SQLite keeps what a
// column is given, so a table that SaveSQLite3Table read may hold a text, a
// fraction or a wide integer in a column of any declared type (dates as
// ISO texts, for one): each is bound as what it is, for the column's own
// affinity to treat it as it did when it was first stored, instead of being
// read as 0, cut to its integer part or to its low 32 bits.
void BindNumber(TZvSQLite3Statement& AStatement, int AParam, const IRef<IZvDataTreeNode>& AValue, bool AInteger) {
  // Zero is ambiguous: it may be a real number or a text that is no number. "0.0" parses and is
  // bound as a number, while "2024-01-05" does not and is bound as text.
  const double f = AValue->GetAsFloat();
  if (f == 0) {
    const UnicodeString s = AValue->GetAsString();
    double number;
    // Invariant settings keep the result independent of the user's decimal separator.
    if (!TryStrToFloat(s, number, TFormatSettings::Invariant())) {
      AStatement.BindText(AParam, s);
      return;
    }
  }
  // The float only decides the case; the integer is read again by GetAsInt64, because a double
  // cannot hold every integer above 2^53. In an integer column 7 is bound as an integer and 2.5 as
  // a double.
  if (AInteger && std::trunc(f) == f)
    AStatement.BindInt64(AParam, AValue->GetAsInt64());
  else
    AStatement.BindDouble(AParam, f);
}

}  // namespace

// ---------------------------------------------------------------------------
// TZvSerializableObject

void TZvSerializableObject::Load(const IRef<IZvDataTreeNode>& AData) {
  // Resets fLoading on every way out, including an exception from Clear or DoLoad.
  struct TGuard {
    bool& f;
    ~TGuard() { f = false; }
  } guard{fLoading};
  fLoading = true;
  // Old content goes first, so a nil AData leaves the object cleared rather than unchanged.
  Clear();
  if (AData) DoLoad(AData);
}

HRESULT TZvSerializableObject::QueryInterface(const TGUID& iid, void** obj) {
  if (ZvGetInterface<IZvSerializable>(this, iid, obj)) return S_OK;
  return TInterfacedObject::QueryInterface(iid, obj);
}

void TZvSerializableObject::Save(const IRef<IZvDataTreeNode>& AData) {
  ZRL_ASSERT(AData);
  DoSave(AData);
}

bool TZvSerializableObject::SameAs(const IRef<IZvSerializable>& AObject) {
  if (!AObject) return false;
  // The class identifiers are compared first, so DoSameAs is called only with an object that
  // reports the same class.
  return GetClassID() == AObject->GetClassID() && DoSameAs(AObject);
}

// ---------------------------------------------------------------------------
// TZvSerializableObjectFactory

TZvSerializableObjectFactory::TZvSerializableObjectFactory()
    : fClasses(CFxCollectionsFactory<TZvSerializableObjectClass>::NewStrings()) {
  fClasses->SetSorted(true);
}

void TZvSerializableObjectFactory::RegisterClass(TZvSerializableObjectClass AClass) {
  ZRL_ASSERT(AClass);
  UnicodeString id = AClass->ClassID();
  // A class identifier may be registered only once; a second registration fails the assertion.
  ZRL_ASSERT(fClasses->IndexOf(id) < 0);
  fClasses->AddData(id, AClass);
}

void TZvSerializableObjectFactory::UnregisterClass(TZvSerializableObjectClass AClass) {
  ZRL_ASSERT(AClass);
  // Removal goes by class identifier, and an unregistered one is ignored.
  int i = fClasses->IndexOf(AClass->ClassID());
  if (i >= 0) fClasses->Delete(i);
}

IRef<IZvSerializable> TZvSerializableObjectFactory::CreateObject(StringView AClassID) {
  int i = fClasses->IndexOf(UnicodeString(AClassID));
  // Null for an unknown class is no error here: it lets TZvMarshal::CreateObject go on to the next
  // factory.
  return i < 0 ? nullptr : fClasses->GetDataValue(i)->Create();
}

UnicodeString TZvSerializableObjectFactory::GetClassDisplayName(StringView AClassID) {
  int i = fClasses->IndexOf(UnicodeString(AClassID));
  return i < 0 ? UnicodeString() : fClasses->GetDataValue(i)->ClassDisplayName();
}

// ---------------------------------------------------------------------------
// TZvMarshal: objects

void TZvMarshal::RegisterFactory(const IRef<IZvSerializableFactory>& AFactory) { fFactories.push_back(AFactory); }

void TZvMarshal::UnregisterFactory(const IRef<IZvSerializableFactory>& AFactory) {
  // Removes one entry only, so a factory registered twice stays registered once.
  auto it = std::find(fFactories.begin(), fFactories.end(), AFactory);
  if (it != fFactories.end()) fFactories.erase(it);
}

IRef<IZvSerializable> TZvMarshal::CreateObject(StringView AClassID) {
  // Runs over a copy, so a factory may register or unregister factories during the call without
  // invalidating the loop. The earliest registered factory that returns an object wins.
  for (auto& f : std::vector<IRef<IZvSerializableFactory>>(fFactories))
    if (auto o = f->CreateObject(AClassID)) return o;
  throw EZvMarshal(Format(SCannotCreateObject, {AClassID}));
}

UnicodeString TZvMarshal::GetClassDisplayName(StringView AClassID) {
  for (auto& f : std::vector<IRef<IZvSerializableFactory>>(fFactories)) {
    UnicodeString s = f->GetClassDisplayName(AClassID);
    // An empty name counts as not known here, and the next factory is asked.
    if (!s.empty()) return s;
  }
  return {};
}

void TZvMarshal::Save(const IRef<IZvDataTreeNode>& AData, const IRef<IZvSerializable>& AObject) {
  ZRL_ASSERT(AData);
  ZRL_ASSERT(AObject);
  // Load picks the class by this attribute. It sits on the same node as the object's own data, so
  // a DoSave must not use the attribute name ClassID for anything else.
  AData->WriteStringAttribute(u"ClassID", AObject->GetClassID(), u"");
  AObject->Save(AData);
}

void TZvMarshal::Save(const IRef<IZvDataTreeNode>& AData, StringView AName, const IRef<IZvSerializable>& AObject) {
  ZRL_ASSERT(AData);
  // A nil object adds no child, and the named Load then finds none and returns nil.
  if (AObject) Save(AData->AddChild(AName), AObject);
}

IRef<IZvSerializable> TZvMarshal::Load(const IRef<IZvDataTreeNode>& AData) {
  if (!AData) return nullptr;
  auto o = CreateObject(AData->ReadStringAttribute(u"ClassID", u""));
  o->Load(AData);
  return o;
}

IRef<IZvSerializable> TZvMarshal::Load(const IRef<IZvDataTreeNode>& AData, StringView AName) {
  ZRL_ASSERT(AData);
  return Load(AData->GetChild(AName));
}

// The copy goes through a temporary tree, so it carries just what the class saves and loads, and
// the class must be known to a registered factory or CreateObject throws.
IRef<IZvSerializable> TZvMarshal::CloneObject(const IRef<IZvSerializable>& AObject) {
  if (!AObject) return nullptr;
  auto root = ZvCreateBinaryDataTree();
  Save(root, AObject);
  return Load(root);
}

// ---------------------------------------------------------------------------
// TZvMarshal: data sets

void TZvMarshal::SaveDataSet(const IRef<IZvDataTreeNode>& AData, StringView AName, IZvMarshalDataSet* ADataSet) {
  ZRL_ASSERT(AData);
  if (!ADataSet) return;
  IZvMarshalDataSet& ds = *ADataSet;
  // A closed set is opened and stays open afterwards.
  if (!ds.GetActive()) ds.Open();
  TBookmark mark = ds.GetBookmark();
  // Puts the cursor back when the function ends, normally or by an exception. Errors are swallowed
  // because an exception leaving a destructor would end the program.
  struct TBack {
    IZvMarshalDataSet& ds;
    TBookmark& mark;
    ~TBack() {
      try {
        ds.GotoBookmark(mark);
      } catch (...) {
      }
    }
  } back{ds, mark};
  ds.First();
  auto node = AData->AddChild(AName);
  auto defs = node->AddChild(u"FieldDefs");
  for (int i = 0; i < ds.GetFieldDefCount(); ++i) {
    TZvMarshalFieldDef d = ds.GetFieldDef(i);
    auto n = defs->AddChild(u"FieldDef");
    n->WriteString(u"Name", d.Name, u"");
    n->WriteInteger(u"DataType", d.DataType, 0);
    n->WriteInteger(u"Size", d.Size, 0);
  }
  auto rows = node->AddChild(u"Rows");
  const int count = ds.GetFieldCount();
  std::vector<int32_t> types(count);
  for (int f = 0; f < count; ++f) {
    // The types are read once, before the rows, so an unsupported field stops the save before any
    // row is written.
    types[f] = ds.GetFieldDataType(f);
    ZRL_ASSERT(IsSupportedInDataSet(types[f]));
  }
  while (!ds.Eof()) {
    auto row = rows->AddChild(u"Row");
    for (int f = 0; f < count; ++f) {
      auto v = row->AddChild(u"Field");
      switch (types[f]) {
        case zftSmallint: case zftInteger: case zftWord:
          v->SetAsInteger(ds.GetAsInteger(f));
          break;
        case zftBoolean:
          v->SetAsBoolean(ds.GetAsBoolean(f));
          break;
        case zftFloat: case zftCurrency: case zftDate: case zftTime: case zftDateTime: case zftTimeStamp:
          v->SetAsFloat(ds.GetAsFloat(f));
          break;
        case zftBytes: case zftVarBytes: case zftBlob:
          // Binary values are stored as Base64 text, which LoadDataSet decodes. The SQLite methods
          // store bytes directly, so the two layouts are not interchangeable for blobs.
          v->SetAsString(ZRLBase64::EncodeBase64(ds.GetAsBytes(f)));
          break;
        case zftLargeint:
          v->SetAsInt64(ds.GetAsLargeInt(f));
          break;
        default:  // the text kinds
          v->SetAsString(ds.GetAsString(f));
      }
    }
    ds.Next();
  }
}

void TZvMarshal::LoadDataSet(const IRef<IZvDataTreeNode>& AData, StringView AName, IZvMarshalDataSet* ADataSet) {
  ZRL_ASSERT(AData);
  ZRL_ASSERT(ADataSet);
  IZvMarshalDataSet& ds = *ADataSet;
  if (ds.GetActive()) {
    if (!ds.IsEmpty()) {
      ds.First();
      // The deletions run between Edit and Post, and a failure cancels them before the exception
      // goes on.
      ds.Edit();
      try {
        while (!ds.IsEmpty()) ds.Delete();
      } catch (...) {
        ds.Cancel();
        throw;
      }
      ds.Post();
    }
    ds.Close();
  }
  // Happens before the tree is searched, so when the named node is missing the set ends up closed
  // and without field definitions.
  ds.ClearFieldDefs();
  auto node = AData->GetChild(AName);
  if (!node) return;
  auto defs = node->GetChild(u"FieldDefs");
  if (!defs) return;
  ForEachNodeChild(defs, [&](const IRef<IZvDataTreeNode>& d) {
    TZvMarshalFieldDef def{d->ReadString(u"Name", u""), d->ReadInteger(u"DataType", 0), d->ReadInteger(u"Size", 0),
                           false};
    ZRL_ASSERT(IsSupportedInDataSet(def.DataType));
    ds.AddFieldDef(def);
  });
  ds.Open();
  auto rows = node->GetChild(u"Rows");
  if (!rows) return;
  const int count = ds.GetFieldCount();
  std::vector<int32_t> types(count);
  // Types come from the opened set, not from the tree, because the setters below act on its actual
  // fields.
  for (int f = 0; f < count; ++f) types[f] = ds.GetFieldDataType(f);
  ds.Edit();
  try {
    ForEachNodeChild(rows, [&](const IRef<IZvDataTreeNode>& row) {
      ds.Append();
      // Counts fields in step with the values. A row with fewer values than fields leaves the
      // remaining ones as Append made them.
      int f = 0;
      // Values beyond the last field are not read.
      for (auto v = row->GetFirstChild(); v && f < count; v = v->GetNext(), ++f) {
        switch (types[f]) {
          case zftSmallint: case zftInteger: case zftWord:
            ds.SetAsInteger(f, v->GetAsInteger());
            break;
          case zftBoolean:
            ds.SetAsBoolean(f, v->GetAsBoolean());
            break;
          case zftFloat: case zftCurrency: case zftDate: case zftTime: case zftDateTime: case zftTimeStamp:
            ds.SetAsFloat(f, v->GetAsFloat());
            break;
          case zftBytes: case zftVarBytes: case zftBlob:
            ds.SetAsBytes(f, ZRLBase64::DecodeBase64(v->GetAsString()));
            break;
          case zftLargeint:
            ds.SetAsLargeInt(f, v->GetAsInt64());
            break;
          default:
            ds.SetAsString(f, v->GetAsString());
        }
      }
    });
  } catch (...) {
    // Gives up the pending edit before the error reaches the caller.
    ds.Cancel();
    throw;
  }
  ds.Post();
  ds.First();
}

// ---------------------------------------------------------------------------
// TZvMarshal: SQLite tables

void TZvMarshal::SaveSQLite3Table(const IRef<IZvDataTreeNode>& AData, StringView AName, TZvSQLite3Database* ADatabase,
                                  StringView ATableName) {
  ZRL_ASSERT(AData);
  ZRL_ASSERT(ADatabase);
  CheckSQLName(ATableName);
  TZvSQLite3Statement q(*ADatabase, u"SELECT * FROM " + UnicodeString(ATableName) + u" ORDER BY ROWID");
  // A table without rows adds nothing to the tree, so a later load from it finds no node and
  // creates no table.
  if (!q.Step()) return;
  auto node = AData->AddChild(AName);
  auto defs = node->AddChild(u"FieldDefs");
  const int count = q.ColumnCount();
  std::vector<int32_t> types(count);
  std::vector<UnicodeString> declared(count);
  for (int c = 0; c < count; ++c) {
    declared[c] = UpperAscii(q.ColumnDeclType(c));
    types[c] = FieldTypeOfDeclared(declared[c]);
    auto d = defs->AddChild(u"FieldDef");
    d->WriteInteger(u"DataType", types[c], 0);
    d->WriteString(u"Name", q.ColumnName(c), u"");
  }
  auto rows = node->AddChild(u"Rows");
  // The Step above has already fetched the first row, so the body has to run before the next Step.
  do {
    auto row = rows->AddChild(u"R");
    for (int c = 0; c < count; ++c) {
      auto v = row->AddChild(u"F");
      // SQLite types each value, not the column, so the storage class is asked for every cell; a
      // text in an INTEGER column is saved as text.
      switch (q.ColumnType(c)) {
        case svtInteger: {
          int64_t i = q.ColumnInt64(c);
          // 7 in an INTEGER column is kept as a 32-bit value, while 3000000000 exceeds INT32_MAX
          // and is kept as 64-bit.
          if (types[c] == zftLargeint || i < INT32_MIN || i > INT32_MAX)
            v->SetAsInt64(i);
          else
            v->SetAsInteger(static_cast<int32_t>(i));
          break;
        }
        case svtFloat:
          v->SetAsFloat(q.ColumnDouble(c));
          break;
        case svtText:
          v->SetAsString(q.ColumnText(c));
          break;
        case svtBlob:
          // A CLOB column is loaded with BindText, so even a value stored as a blob is saved as
          // text here.
          if (declared[c] == u"CLOB")
            v->SetAsString(q.ColumnText(c));
          else
            v->SetAsData(BlobForTree(q.ColumnBlob(c), q.ColumnName(c)));
          break;
        default:  // NULL: the zero value of the column's class (text for a column of no type)
          // NULL itself is not recorded, and after a load the column holds zero or an empty value.
          // The default branch serves zftString and zftMemo, the only other types
          // FieldTypeOfDeclared returns.
          switch (types[c]) {
            case zftInteger: v->SetAsInteger(0); break;
            case zftLargeint: v->SetAsInt64(0); break;
            case zftFloat: v->SetAsFloat(0); break;
            case zftBlob: v->SetAsData({}); break;
            default: v->SetAsString(u"");
          }
      }
    }
  } while (q.Step());
}

void TZvMarshal::LoadSQLite3Table(const IRef<IZvDataTreeNode>& AData, StringView AName, TZvSQLite3Database* ADatabase,
                                  StringView ATableName) {
  ZRL_ASSERT(AData);
  ZRL_ASSERT(ADatabase);
  auto node = AData->GetChild(AName);
  if (!node) return;
  auto defs = node->GetChild(u"FieldDefs");
  if (!defs || !defs->GetFirstChild()) return;
  CheckSQLName(ATableName);
  UnicodeString columns, names, params;
  std::vector<int32_t> types;
  std::vector<UnicodeString> colNames;
  ForEachNodeChild(defs, [&](const IRef<IZvDataTreeNode>& d) {
    UnicodeString name = d->ReadString(u"Name", u"");
    CheckSQLName(name);
    int32_t t = d->ReadInteger(u"DataType", 0);
    UnicodeString colType = SQLiteColumnType(t);
    // Puts separators before every column but the first. For ID as zftInteger and Name as
    // zftString the lists become "ID INTEGER" and "Name TEXT COLLATE ANSI", then "ID, Name", then
    // ":ID, :Name".
    if (!types.empty()) {
      columns += u",\r\n";
      names += u", ";
      params += u", ";
    }
    columns += name + u" " + colType;
    names += name;
    params += u":" + name;
    types.push_back(t);
    colNames.push_back(name);
  });
  const UnicodeString table(ATableName);
  // The table must not exist yet. It is created even when the tree has no rows for it.
  ADatabase->Execute(u"CREATE TABLE " + table + u" (\r\n" + columns + u"\r\n)");
  auto rows = node->GetChild(u"Rows");
  if (!rows || !rows->GetFirstChild()) return;
  TZvSQLite3Statement ins(*ADatabase, u"INSERT INTO " + table + u" (" + names + u") VALUES (" + params + u")");
  const int count = static_cast<int>(types.size());
  ForEachNodeChild(rows, [&](const IRef<IZvDataTreeNode>& row) {
    // Resetting a statement keeps its bindings in SQLite. Clearing them makes the columns missing
    // from a short row NULL instead of repeating the previous row's values.
    ins.ClearBindings();
    int c = 0;
    for (auto v = row->GetFirstChild(); v && c < count; v = v->GetNext(), ++c) {
      // SQLite numbers parameters from 1 in order of first appearance, which is the column order
      // used to build the statement.
      const int p = c + 1;
      switch (types[c]) {
        case zftString: case zftWideString: case zftMemo:
          ins.BindText(p, v->GetAsString());
          break;
        case zftBoolean:
          ins.BindInteger(p, v->GetAsInteger());
          break;
        case zftSmallint: case zftInteger: case zftWord:
          BindNumber(ins, p, v, true);
          break;
        case zftFloat: case zftCurrency: case zftDate: case zftTime: case zftDateTime:
          BindNumber(ins, p, v, false);
          break;
        case zftBytes: case zftVarBytes: case zftBlob:
          // Takes off the extra compression BlobForTree may have added. A plain zlib stream placed
          // in the tree by other means is inflated too.
          ins.BindBlob(p, InflatedBlob(v->GetAsData(), colNames[c]));
          break;
        case zftLargeint:
          ins.BindInt64(p, v->GetAsInt64());
          break;
      }
    }
    ins.Step();
    ins.Reset();
  });
}

// ---------------------------------------------------------------------------

TZvMarshal& ZvMarshal() {
  // Fails when called before initialization or after finalization.
  ZRL_ASSERT(gMarshal);
  return *gMarshal;
}

void uMarshalInitialization() { gMarshal = std::make_unique<TZvMarshal>(); }
// Releases the marshal with its factory references, so a reference obtained from ZvMarshal must
// not be used after this.
void uMarshalFinalization() { gMarshal.reset(); }
