/*
 * Holds the stored definitions of dynamic SQL sources and their companions: editing them in
 * memory, streaming them, finding them in the repository by GUID, and telling which program point
 * a source belongs to. A descriptor streams its base part first and its own members after it;
 * ReadData and WriteData must keep the same order, and fReadVersion tells which members an older
 * stream lacks. The iterators take packed GUIDs as item names and open the items they hand out.
 * The program-point look-ups walk these iterators once, into a cache under one lock that lasts
 * until FreeProgPoints. The initialization at the end registers the descriptor classes by number.
 */
#include "uDynamicSQLDescriptors.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "StringList.h"
#include "iZRLGuids.h"
#include "iZRLStrings.h"
#include "iAppContext.h"
#include "uCoreFunc.h"
#include "uDynamicSQLDescriptorAliasSQLJoin.h"
#include "uRepos.h"
#include "uSql.h"

namespace {

// The list keeps ownership. The pointer stays valid while the list grows, as only the unique_ptr
// moves in memory, and ends when the item is removed or the list cleared.
template <class T>
T* DynSqlItemAt(const std::vector<std::unique_ptr<T>>& AList, int AIndex) {
  if (AIndex < 0 || AIndex >= static_cast<int>(AList.size())) throw EListError(Format(SListIndexError, {AIndex}));
  return AList[static_cast<size_t>(AIndex)].get();
}

// Removes and frees the item; one of another container is left alone.
template <class T>
int DynSqlRemove(std::vector<std::unique_ptr<T>>& AList, const T* AItem) {
  // Compared by address, not by content. The returned position is the one the item had before the
  // removal, which DeleteDataSet needs for renumbering; -1 means nothing was removed.
  auto it = std::find_if(AList.begin(), AList.end(), [&](const std::unique_ptr<T>& p) { return p.get() == AItem; });
  if (it == AList.end()) return -1;
  const int pos = static_cast<int>(it - AList.begin());
  AList.erase(it);
  return pos;
}

// The line break is fixed here, not left to a default, because the text of these lists goes into
// the stream: the lines A and B are written as "A\r\nB\r\n".
std::unique_ptr<TStringList> DynSqlLines() {
  auto l = std::make_unique<TStringList>();
  l->SetLineBreak(u"\r\n");
  l->SetTrailingLineBreak(true);
  return l;
}

// The GUID's memory image: Data1 to Data3 little-endian, then Data4.
void DynSqlWriteGuid(TZvWriter& AWriter, const TGUID& AGuid) {
  uint8_t b[16];
  // Taken apart by shifts, so the result does not depend on the byte order of the machine: a D1 of
  // 0x11223344 gives the bytes 44 33 22 11.
  for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(AGuid.D1 >> (8 * i));
  for (int i = 0; i < 2; ++i) b[4 + i] = static_cast<uint8_t>(AGuid.D2 >> (8 * i));
  for (int i = 0; i < 2; ++i) b[6 + i] = static_cast<uint8_t>(AGuid.D3 >> (8 * i));
  std::copy(AGuid.D4, AGuid.D4 + 8, b + 8);
  AWriter.Write(b, 16);
}

// The exact inverse of DynSqlWriteGuid; the two must change together.
TGUID DynSqlReadGuid(TZvReader& AReader) {
  uint8_t b[16];
  AReader.Read(b, 16);
  TGUID g;
  // Each byte is widened to 32 bits before its shift. Left as a byte it would be promoted to a
  // signed int, and a top byte of 0x80 or more would be shifted into the sign bit.
  g.D1 = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
         static_cast<uint32_t>(b[3]) << 24;
  g.D2 = static_cast<uint16_t>(b[4] | b[5] << 8);
  g.D3 = static_cast<uint16_t>(b[6] | b[7] << 8);
  std::copy(b + 8, b + 16, g.D4);
  return g;
}

void DynSqlReadLines(TZvReader& AReader, TStrings& ALines) { ALines.SetText(AReader.ReadString()); }

}  // namespace

// ---------------------------------------------------------------------------
// Legislations

CFxLocalization::TKindSet NationalLocalizationToLegislatives(const UnicodeString& AText) {
  constexpr CFxLocalization::TKindSet all = CFxLocalization::KindBit(CFxLocalization::lkCzech) |
                                            CFxLocalization::KindBit(CFxLocalization::lkSlovak) |
                                            CFxLocalization::KindBit(CFxLocalization::lkSwitzer);
  // No text means no restriction, so it stands for all three; LegislativesToNationalLocalization
  // writes the full set back as an empty text.
  if (AText.empty()) return all;
  CFxLocalization::TKindSet r = 0;
  int pos = 1;
  for (;;) {
    // ZvNextToken moves pos along, starting from 1. An empty token ends the loop, so whatever
    // might follow one is not read.
    const UnicodeString token = ZvNextToken(AText, u",", pos);
    if (token.empty()) break;
    int kind = -1;
    // The index in ZvLocalizationCodes is used as the TKind value below, so the table and the
    // enumeration must keep the same order. Letter case does not matter; a code that is not in the
    // table meets the assertion.
    for (int k = 0; k < 3; ++k)
      if (AnsiSameText(token, ZvLocalizationCodes[k])) kind = k;
    ZRL_ASSERT(kind >= 0);
    r |= CFxLocalization::KindBit(static_cast<CFxLocalization::TKind>(kind));
  }
  return r;
}

UnicodeString LegislativesToNationalLocalization(CFxLocalization::TKindSet ASet) {
  UnicodeString r;
  // The three lowest bits are the three kinds. With all of them set the text stays empty, which
  // reads back as all; with two set, both codes are joined in the order of the table.
  if ((ASet & 7) == 7) return r;
  for (int k = 0; k < 3; ++k)
    if (ASet & CFxLocalization::KindBit(static_cast<CFxLocalization::TKind>(k))) r = ZvIncString(r, ZvLocalizationCodes[k]);
  return r;
}

// ---------------------------------------------------------------------------
// The common base

void TZvCustomDynamicDescriptor::ReadData(TZvReader& Reader) {
  TZvPersistCustomDescriptor::ReadData(Reader);
  System = Reader.ReadBoolean();
  // Streams below version 2 have no such text here. The member then keeps the value it had, so a
  // reused descriptor relies on ClearData for a fresh start.
  if (fReadVersion >= 2) NationalLocalization = Reader.ReadString();
}

void TZvCustomDynamicDescriptor::WriteData(TZvWriter& Writer) {
  TZvPersistCustomDescriptor::WriteData(Writer);
  Writer.WriteBoolean(System);
  Writer.WriteString(NationalLocalization);
}

void TZvCustomDynamicDescriptor::ClearData() {
  TZvPersistCustomDescriptor::ClearData();
  System = false;
  NationalLocalization.clear();
}

// ---------------------------------------------------------------------------
// Descriptions

TZvSQLJoinBindingResult TZvDynamicSQLAliasDesc::SQLJoinBinding() {
  // The join is read once and the result kept, so JoinSQL must be filled before the first call; a
  // later change of it is not seen. A blank join counts as done, with an empty binding.
  if (!fTryMakeMater) {
    if (ZvIsBlank(JoinSQL)) {
      fTryMakeMater = true;
    } else {
      IRef<IZvSQLJoin> join = MakeObj<TZvSQLJoin>();
      // For "JOIN Firms F ON F.ID = A.Firm_ID" the own alias is F, so the binding is alias A and
      // field Firm_ID. A false result leaves the flag unset, and the next call tries again.
      fTryMakeMater = join->FindParentBinding(JoinSQL, fSQLJoinBinding);
    }
  }
  return fSQLJoinBinding;
}

TZvDynamicSQLDatasetDesc::TZvDynamicSQLDatasetDesc() = default;
TZvDynamicSQLDatasetDesc::~TZvDynamicSQLDatasetDesc() = default;

TZvDynamicSQLFieldDesc* TZvDynamicSQLDatasetDesc::Fields(int AIndex) const { return DynSqlItemAt(fFields, AIndex); }
TZvDynamicSQLAliasDesc* TZvDynamicSQLDatasetDesc::Aliases(int AIndex) const {
  return DynSqlItemAt(fAliases, AIndex);
}

TZvDynamicSQLFieldDesc* TZvDynamicSQLDatasetDesc::NewField() {
  fFields.push_back(std::make_unique<TZvDynamicSQLFieldDesc>());
  // A random text serves as the expression until the caller sets one; ReadData overwrites it
  // straight away.
  fFields.back()->Expression = ZRLString::Random(8);
  return fFields.back().get();
}

// The field is freed with its removal, so AField must not be used afterwards. A field of another
// data set is left untouched.
void TZvDynamicSQLDatasetDesc::DeleteField(TZvDynamicSQLFieldDesc* AField) { DynSqlRemove(fFields, AField); }

TZvDynamicSQLAliasDesc* TZvDynamicSQLDatasetDesc::NewAlias() {
  fAliases.push_back(std::make_unique<TZvDynamicSQLAliasDesc>());
  return fAliases.back().get();
}

void TZvDynamicSQLDatasetDesc::DeleteAlias(TZvDynamicSQLAliasDesc* AAlias) { DynSqlRemove(fAliases, AAlias); }

// The first field with the name wins, without regard to case; null when there is none.
TZvDynamicSQLFieldDesc* TZvDynamicSQLDatasetDesc::FieldByName(const UnicodeString& AName) const {
  for (const auto& f : fFields)
    if (AnsiSameText(f->FieldName, AName)) return f.get();
  return nullptr;
}

// Collects the names written as :NAME in the SQL, each once, in the order of their first
// appearance. "x = :ID and y = :Code and z = :ID" gives "ID,Code". Names are compared with their
// case, so :ID and :id are both listed.
UnicodeString TZvDynamicSQLDatasetDesc::MasterFields() const {
  auto isNameChar = [](Char c) {
    return c == u'$' || c == u'_' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
  };
  std::vector<UnicodeString> names;
  const size_t n = SQL.size();
  for (size_t i = 0; i < n; ++i) {
    if (SQL[i] != u':') continue;
    size_t e = i + 1;
    while (e < n && isNameChar(SQL[e])) ++e;
    // A colon with no name character behind it gives no name. In "::X" the second colon ends that
    // empty name and is passed over with it, so X is not listed.
    if (e > i + 1) {
      UnicodeString name = SQL.substr(i + 1, e - i - 1);
      if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
    }
    // Scanning goes on after the character that ended the name.
    i = e;
  }
  UnicodeString r;
  for (const UnicodeString& s : names) r += (r.empty() ? u"" : u",") + s;
  return r;
}

// Checks that each FROM outside parentheses is followed, before the next such FROM or the end, by
// a {JOIN} mark and by a {WHERE} or {ANDWHERE} mark. For "FROM A {JOIN} {WHERE} UNION SELECT X
// FROM B {JOIN}" the first block passes, the second lacks its WHERE mark, and the result is false.
bool TZvDynamicSQLDatasetDesc::MatchingJoinWhereMarks() const {
  int depth = 0;
  // The flags start as true so that an SQL with no FROM at all passes.
  bool inBlock = false, where = true, join = true, all = true;
  for (TZvSqlTokenizer t(SQL); !t.Eof(); t.Next()) {
    IRef<IZvSqlTokenizerToken> tok = t.GetCurrent();
    switch (tok->GetToken()) {
      case zstLeftParen:
        ++depth;
        break;
      case zstRightParen:
        --depth;
        break;
      case zstFrom:
        // A FROM at a greater depth belongs to a subselect and opens no block of its own.
        if (depth == 0) {
          // A new FROM closes the block before it. Its result is gathered into "all" before the
          // two flags are reset for the new block, so one bad block is not forgotten.
          if (inBlock) all = all && where && join;
          inBlock = true;
          where = join = false;
        }
        break;
      case zstReplacement2:
        // Marks inside parentheses do not count for the outer block, nor do marks that stand
        // before the first FROM.
        if (depth == 0 && inBlock) {
          const UnicodeString mark = tok->GetValue();
          if (AnsiSameText(mark, u"{WHERE}") || AnsiSameText(mark, u"{ANDWHERE}")) where = true;
          else if (AnsiSameText(mark, u"{JOIN}")) join = true;
        }
        break;
      default:
        break;
    }
  }
  // The last block has no FROM after it to close it, so its flags are tested here.
  return all && (!inBlock || (where && join));
}

TZvDynamicSQLConditionKindParamDesc::TZvDynamicSQLConditionKindParamDesc(TZvDynSQLConditionKind AKind)
    : fKind(AKind), fSQL(DynSqlLines()) {}
TZvDynamicSQLConditionKindParamDesc::~TZvDynamicSQLConditionKindParamDesc() = default;
TStrings* TZvDynamicSQLConditionKindParamDesc::SQL() const { return fSQL.get(); }
// The lines are copied into the list already held, so a pointer taken from SQL() before stays
// good.
void TZvDynamicSQLConditionKindParamDesc::SetSQL(const TStrings& Value) { fSQL->Assign(Value); }

TZvDynamicSQLConditionDesc::TZvDynamicSQLConditionDesc() : fParams(DynSqlLines()), fDescription(DynSqlLines()) {}
TZvDynamicSQLConditionDesc::~TZvDynamicSQLConditionDesc() = default;
TStrings* TZvDynamicSQLConditionDesc::Params() const { return fParams.get(); }
void TZvDynamicSQLConditionDesc::SetParams(const TStrings& Value) { fParams->Assign(Value); }
TStrings* TZvDynamicSQLConditionDesc::Description() const { return fDescription.get(); }
void TZvDynamicSQLConditionDesc::SetDescription(const TStrings& Value) { fDescription->Assign(Value); }

TZvDynamicSQLConditionKindParamDesc* TZvDynamicSQLConditionDesc::KindParams(int AIndex) const {
  return DynSqlItemAt(fKindParams, AIndex);
}

// Searches by kind and returns null when the condition has no entry for it, whereas KindParams
// goes by position and throws outside the range.
TZvDynamicSQLConditionKindParamDesc* TZvDynamicSQLConditionDesc::GetKindParams(TZvDynSQLConditionKind AKind) const {
  for (const auto& k : fKindParams)
    if (k->Kind() == AKind) return k.get();
  return nullptr;
}

// Keeps at most one entry for a kind: a second call returns the existing one with its SQL. When a
// stream names a kind twice, ReadData therefore overwrites the first text with the second.
TZvDynamicSQLConditionKindParamDesc* TZvDynamicSQLConditionDesc::NewKindParams(TZvDynSQLConditionKind AKind) {
  if (auto* k = GetKindParams(AKind)) return k;
  fKindParams.push_back(std::make_unique<TZvDynamicSQLConditionKindParamDesc>(AKind));
  return fKindParams.back().get();
}

// ---------------------------------------------------------------------------
// The definition

TZvDynamicSQLDescriptor::TZvDynamicSQLDescriptor(const IRef<IZvApplicationContext>& AAppContext)
    : TZvCustomDynamicDescriptor(AAppContext) {}

TZvDynamicSQLDescriptor::~TZvDynamicSQLDescriptor() = default;

TZvDynamicSQLDatasetDesc* TZvDynamicSQLDescriptor::DataSets(int AIndex) const {
  return DynSqlItemAt(fDataSets, AIndex);
}
TZvDynamicSQLConditionDesc* TZvDynamicSQLDescriptor::Conditions(int AIndex) const {
  return DynSqlItemAt(fConditions, AIndex);
}
TZvDynamicSQLKeyDesc* TZvDynamicSQLDescriptor::Keys(int AIndex) const { return DynSqlItemAt(fKeys, AIndex); }

TZvDynamicSQLDatasetDesc* TZvDynamicSQLDescriptor::NewDataSet() {
  fDataSets.push_back(std::make_unique<TZvDynamicSQLDatasetDesc>());
  // A random name until the caller gives one, so that the data set can be told from others by
  // DataSetByName meanwhile.
  fDataSets.back()->Name = ZRLString::Random(8);
  return fDataSets.back().get();
}

// Conditions and keys refer to a data set by its position, so the references must follow when the
// list closes up. With data sets 0 to 3 and number 1 deleted, the references 0, 1, 2, 3 become 0,
// 0, 1, 2.
void TZvDynamicSQLDescriptor::DeleteDataSet(TZvDynamicSQLDatasetDesc* ADataSet) {
  const int p = DynSqlRemove(fDataSets, ADataSet);
  // A data set of another definition was not removed, so the references must stay as they are.
  if (p < 0) return;
  auto renumber = [p](int32_t& ADataSet) {
    // What pointed at the deleted data set goes over to the first one. The second test cannot then
    // touch it, because 0 is never greater than p.
    if (ADataSet == p) ADataSet = 0;
    if (ADataSet > p) --ADataSet;
  };
  for (auto& c : fConditions) renumber(c->DataSet);
  for (auto& k : fKeys) renumber(k->DataSet);
}

TZvDynamicSQLConditionDesc* TZvDynamicSQLDescriptor::NewCondition() {
  fConditions.push_back(std::make_unique<TZvDynamicSQLConditionDesc>());
  fConditions.back()->ID = ZRLString::Random(8);
  return fConditions.back().get();
}

TZvDynamicSQLKeyDesc* TZvDynamicSQLDescriptor::NewKey() {
  fKeys.push_back(std::make_unique<TZvDynamicSQLKeyDesc>());
  fKeys.back()->ID = ZRLString::Random(8);
  return fKeys.back().get();
}

// Frees the condition; a ParentID in the remaining conditions is left as it is.
void TZvDynamicSQLDescriptor::DeleteCondition(TZvDynamicSQLConditionDesc* ACondition) {
  DynSqlRemove(fConditions, ACondition);
}
void TZvDynamicSQLDescriptor::DeleteKey(TZvDynamicSQLKeyDesc* AKey) { DynSqlRemove(fKeys, AKey); }

// The ID is compared without regard to case, unlike the one in GetKey. The first match is
// returned, or null.
TZvDynamicSQLConditionDesc* TZvDynamicSQLDescriptor::GetCondition(const UnicodeString& AName) const {
  for (const auto& c : fConditions)
    if (AnsiSameText(c->ID, AName)) return c.get();
  return nullptr;
}

// Both the ID, with its exact case, and the data set must match, so the same ID may be used for
// keys of different data sets.
TZvDynamicSQLKeyDesc* TZvDynamicSQLDescriptor::GetKey(const UnicodeString& AName, int32_t ADataSet) const {
  for (const auto& k : fKeys)
    if (k->ID == AName && k->DataSet == ADataSet) return k.get();
  return nullptr;
}

TZvDynamicSQLDatasetDesc* TZvDynamicSQLDescriptor::DataSetByName(const UnicodeString& AName) const {
  for (const auto& d : fDataSets)
    if (AnsiSameText(d->Name, AName)) return d.get();
  return nullptr;
}

// Frees the items as well, so pointers handed out by the New methods, the index methods and the
// searches end here.
void TZvDynamicSQLDescriptor::ClearLists() {
  fConditions.clear();
  fDataSets.clear();
  fKeys.clear();
}

void TZvDynamicSQLDescriptor::ClearData() {
  TZvCustomDynamicDescriptor::ClearData();
  ClearLists();
}

void TZvDynamicSQLDescriptor::ReadData(TZvReader& Reader) {
  // The base part comes first in the stream and has to be read before fReadVersion is consulted
  // below.
  TZvCustomDynamicDescriptor::ReadData(Reader);
  // The loops below append, so reading into a used descriptor would otherwise mix old items with
  // new ones.
  ClearLists();
  const int32_t v = fReadVersion;
  Name = Reader.ReadString();
  ControllerCLSID = DynSqlReadGuid(Reader);
  // The flag may be missing from a stream. The next value is therefore only looked at: if it is no
  // boolean, it is already the count of the conditions, ReadBoolean is not called and SingleKeys
  // becomes false.
  const TValueType next = Reader.NextValue();
  SingleKeys = (next == vaFalse || next == vaTrue) && Reader.ReadBoolean();

  // Every element takes at least one byte: a count beyond the bytes left is
  // a forged stream and fails before anything is made for it.
  for (int32_t n = ZvReadByteCount(Reader); n > 0; --n) {
    TZvDynamicSQLConditionDesc* c = NewCondition();
    c->ID = Reader.ReadString();
    c->DataSet = Reader.ReadInteger();
    c->ParentID = Reader.ReadString();
    c->DataType = static_cast<TZvDynamicConditionDataType>(Reader.ReadInteger());
    // Streams up to version 5 carry one more text at this place. It is read and dropped to keep
    // the following values in step; WriteData does not write it, so what it writes must be marked
    // with a later version.
    if (v <= 5) Reader.ReadString();
    c->SpecialSubtype = Reader.ReadInteger();
    c->Caption = Reader.ReadString();
    DynSqlReadLines(Reader, *c->Params());
    c->Template = Reader.ReadString();
    c->Alias = Reader.ReadString();
    if (v >= 2) c->NationalLocalization = Reader.ReadString();
    // A list of pairs, a kind and its SQL, closed by an end mark instead of being preceded by a
    // count.
    Reader.CheckValue(vaList);
    while (!Reader.EndOfList()) {
      const int32_t kind = Reader.ReadInteger();
      // Tested before the cast, since the number comes from the stream. WriteData goes through the
      // kinds 0 to ZvDynSQLConditionKindCount - 1, so an entry outside them would be lost at the
      // next save.
      if (kind < 0 || kind >= ZvDynSQLConditionKindCount) throw EReadError(SInvalidPropertyValue);
      DynSqlReadLines(Reader, *c->NewKindParams(static_cast<TZvDynSQLConditionKind>(kind))->SQL());
    }
    // EndOfList only looks at the end mark; this takes it out of the stream, and without it the
    // next condition would start on the mark.
    Reader.CheckValue(vaNull);
  }

  for (int32_t n = ZvReadByteCount(Reader); n > 0; --n) {
    TZvDynamicSQLDatasetDesc* d = NewDataSet();
    d->Name = Reader.ReadString();
    d->SQL = Reader.ReadString();
    d->Master = Reader.ReadString();
    d->DisplayLabel = Reader.ReadString();
    if (v >= 2) d->NationalLocalization = Reader.ReadString();
    // Aliases come before fields, each group with its own count; WriteData keeps the same order.
    for (int32_t a = ZvReadByteCount(Reader); a > 0; --a) {
      TZvDynamicSQLAliasDesc* al = d->NewAlias();
      al->Alias = Reader.ReadString();
      al->CLSID = Reader.ReadString();
      al->Prefix = Reader.ReadString();
      al->Description = Reader.ReadString();
      // Below version 5 the join stays blank, and SQLJoinBinding then answers with an empty
      // binding.
      if (v >= 5) al->JoinSQL = Reader.ReadString();
    }
    for (int32_t f = ZvReadByteCount(Reader); f > 0; --f) {
      TZvDynamicSQLFieldDesc* fd = d->NewField();
      fd->Expression = Reader.ReadString();
      fd->FieldName = Reader.ReadString();
      fd->DisplayLabel = Reader.ReadString();
      fd->PackedCLSID = Reader.ReadString();
      fd->FieldSize = Reader.ReadInteger();
      fd->DataType = static_cast<TZvDataType>(Reader.ReadInteger());
      if (v >= 2) fd->NationalLocalization = Reader.ReadString();
    }
  }

  for (int32_t n = ZvReadByteCount(Reader); n > 0; --n) {
    TZvDynamicSQLKeyDesc* k = NewKey();
    k->ID = Reader.ReadString();
    k->SQL = Reader.ReadString();
    k->DataSet = Reader.ReadInteger();
    k->DisplayLabel = Reader.ReadString();
    if (v >= 2) k->NationalLocalization = Reader.ReadString();
    // Keys from streams below version 3 keep the value Hidden has in a new key.
    if (v >= 3) k->Hidden = Reader.ReadBoolean();
  }
}

// Writes the newest layout with no regard to fReadVersion, so an old definition is brought up to
// date by saving it. A member added here needs a new version and a matching test in ReadData, or
// streams already stored would be read out of step.
void TZvDynamicSQLDescriptor::WriteData(TZvWriter& Writer) {
  TZvCustomDynamicDescriptor::WriteData(Writer);
  Writer.WriteString(Name);
  DynSqlWriteGuid(Writer, ControllerCLSID);
  Writer.WriteBoolean(SingleKeys);

  Writer.WriteInteger(static_cast<int32_t>(fConditions.size()));
  for (const auto& c : fConditions) {
    Writer.WriteString(c->ID);
    Writer.WriteInteger(c->DataSet);
    Writer.WriteString(c->ParentID);
    Writer.WriteInteger(static_cast<int32_t>(c->DataType));
    Writer.WriteInteger(c->SpecialSubtype);
    Writer.WriteString(c->Caption);
    Writer.WriteString(c->Params()->Text());
    Writer.WriteString(c->Template);
    Writer.WriteString(c->Alias);
    Writer.WriteString(c->NationalLocalization);
    Writer.WriteListBegin();
    // Goes by the number of the kind, not by the order of creation: entries made for kinds 2 and 0
    // are written as 0 and 2, and have that order in KindParams after reading. Kinds without an
    // entry leave no trace.
    for (int kind = 0; kind < ZvDynSQLConditionKindCount; ++kind)
      if (auto* k = c->GetKindParams(static_cast<TZvDynSQLConditionKind>(kind))) {
        Writer.WriteInteger(static_cast<int32_t>(kind));
        Writer.WriteString(k->SQL()->Text());
      }
    Writer.WriteListEnd();
  }

  Writer.WriteInteger(static_cast<int32_t>(fDataSets.size()));
  for (const auto& d : fDataSets) {
    Writer.WriteString(d->Name);
    Writer.WriteString(d->SQL);
    Writer.WriteString(d->Master);
    Writer.WriteString(d->DisplayLabel);
    Writer.WriteString(d->NationalLocalization);
    Writer.WriteInteger(static_cast<int32_t>(d->AliasCount()));
    for (int a = 0; a < d->AliasCount(); ++a) {
      const TZvDynamicSQLAliasDesc* al = d->Aliases(a);
      Writer.WriteString(al->Alias);
      Writer.WriteString(al->CLSID);
      Writer.WriteString(al->Prefix);
      Writer.WriteString(al->Description);
      Writer.WriteString(al->JoinSQL);
    }
    Writer.WriteInteger(static_cast<int32_t>(d->FieldCount()));
    for (int f = 0; f < d->FieldCount(); ++f) {
      const TZvDynamicSQLFieldDesc* fd = d->Fields(f);
      Writer.WriteString(fd->Expression);
      Writer.WriteString(fd->FieldName);
      Writer.WriteString(fd->DisplayLabel);
      Writer.WriteString(fd->PackedCLSID);
      Writer.WriteInteger(fd->FieldSize);
      Writer.WriteInteger(static_cast<int32_t>(fd->DataType));
      Writer.WriteString(fd->NationalLocalization);
    }
  }

  Writer.WriteInteger(static_cast<int32_t>(fKeys.size()));
  for (const auto& k : fKeys) {
    Writer.WriteString(k->ID);
    Writer.WriteString(k->SQL);
    Writer.WriteInteger(k->DataSet);
    Writer.WriteString(k->DisplayLabel);
    Writer.WriteString(k->NationalLocalization);
    Writer.WriteBoolean(k->Hidden);
  }
}

// ---------------------------------------------------------------------------
// Companions

TZvTemplateDescriptor::TZvTemplateDescriptor(const IRef<IZvApplicationContext>& AAppContext)
    : TZvCustomDynamicDescriptor(AAppContext),
      fParams(DynSqlLines()),
      fDescription(DynSqlLines()),
      fConditionKinds(std::make_unique<TZvParameters>()) {}

TZvTemplateDescriptor::~TZvTemplateDescriptor() = default;

// The description precedes the parameters here and in WriteData. Both are lists of lines, so a
// swap on one side would read without an error and exchange their contents.
void TZvTemplateDescriptor::ReadData(TZvReader& Reader) {
  TZvCustomDynamicDescriptor::ReadData(Reader);
  Name = Reader.ReadString();
  DataType = Reader.ReadInteger();
  SpecialSubType = Reader.ReadInteger();
  Caption = Reader.ReadString();
  DynSqlReadLines(Reader, *fDescription);
  DynSqlReadLines(Reader, *fParams);
  DefaultAlias = Reader.ReadString();
  // Read into the object the descriptor already owns, not into a new one.
  Reader.ReadObject(fConditionKinds.get());
}

void TZvTemplateDescriptor::WriteData(TZvWriter& Writer) {
  TZvCustomDynamicDescriptor::WriteData(Writer);
  Writer.WriteString(Name);
  Writer.WriteInteger(DataType);
  Writer.WriteInteger(SpecialSubType);
  Writer.WriteString(Caption);
  Writer.WriteString(fDescription->Text());
  Writer.WriteString(fParams->Text());
  Writer.WriteString(DefaultAlias);
  Writer.WriteObject(*fConditionKinds);
}

void TZvTemplateDescriptor::ClearData() {
  TZvCustomDynamicDescriptor::ClearData();
  Name.clear();
  Caption.clear();
  DefaultAlias.clear();
  DataType = SpecialSubType = 0;
  // The owned lists are emptied, not replaced, so pointers to them remain valid after a clear.
  fDescription->Clear();
  fParams->Clear();
  fConditionKinds->Clear();
}

void TZvCustomProgPointDescriptor::ReadData(TZvReader& Reader) {
  TZvCustomDynamicDescriptor::ReadData(Reader);
  Name = Reader.ReadString();
}

void TZvCustomProgPointDescriptor::WriteData(TZvWriter& Writer) {
  TZvCustomDynamicDescriptor::WriteData(Writer);
  Writer.WriteString(Name);
}

void TZvCustomProgPointDescriptor::ClearData() {
  TZvCustomDynamicDescriptor::ClearData();
  Name.clear();
}

void TZvRepGroupDescriptor::ReadData(TZvReader& Reader) {
  TZvCustomProgPointDescriptor::ReadData(Reader);
  // Below version 4 there is no site in the stream, and SiteID keeps its value. The 16 bytes must
  // not be read then, as they would be taken from whatever follows.
  if (fReadVersion >= 4) SiteID = DynSqlReadGuid(Reader);
}

void TZvRepGroupDescriptor::WriteData(TZvWriter& Writer) {
  TZvCustomProgPointDescriptor::WriteData(Writer);
  DynSqlWriteGuid(Writer, SiteID);
}

void TZvRepGroupDescriptor::ClearData() {
  TZvCustomProgPointDescriptor::ClearData();
  SiteID = TGUID();
}

bool TZvCustomProgPointRelationDescriptor::Open(const TGUID& AMaster, const TGUID& AID, TZvTypeOpen ATypeOpen) {
  // Set before the base Open, because GetDescriptorKey builds the folder from it; the master of an
  // earlier call would lead to another program point's folder.
  fMaster = AMaster;
  return TZvCustomDynamicDescriptor::Open(AID, ATypeOpen);
}

bool TZvCustomProgPointRelationDescriptor::Delete(const TGUID& AMaster, const TGUID& AID) {
  fMaster = AMaster;
  return TZvCustomDynamicDescriptor::Delete(AID);
}

UnicodeString TZvCustomProgPointRelationDescriptor::GetDescriptorKey() {
  // Relations lie one level below the base key, in a folder named by the packed master, so the
  // same relation identifier can occur under several masters.
  return ZvIncludeTrailingKeyDelimiter(GetBaseKey()) + ZRLGuid::Pack(fMaster);
}

TZvBOFieldInfoDescriptor::TZvBOFieldInfoDescriptor(const IRef<IZvApplicationContext>& AAppContext)
    : TZvPersistCustomDescriptor(AAppContext) {}

TZvBOFieldInfoDescriptor::~TZvBOFieldInfoDescriptor() = default;

TZvBOFieldInfoDesc* TZvBOFieldInfoDescriptor::FieldInfo(int AIndex) const { return DynSqlItemAt(fFieldInfo, AIndex); }

TZvBOFieldInfoDesc* TZvBOFieldInfoDescriptor::NewFieldInfo(int32_t AFieldCode, int32_t ASecurityMask,
                                                           bool AWithNull) {
  auto same = std::find_if(fFieldInfo.begin(), fFieldInfo.end(),
                           [&](const std::unique_ptr<TZvBOFieldInfoDesc>& f) { return f->FieldCode() == AFieldCode; });
  // One entry for a field code: an earlier one is freed, not altered, so a pointer to it is no
  // longer valid, and the new entry goes to the end of the list.
  if (same != fFieldInfo.end()) fFieldInfo.erase(same);
  fFieldInfo.push_back(std::make_unique<TZvBOFieldInfoDesc>(AFieldCode, ASecurityMask, AWithNull));
  return fFieldInfo.back().get();
}

void TZvBOFieldInfoDescriptor::DeleteFieldInfo(TZvBOFieldInfoDesc* AFieldInfo) { DynSqlRemove(fFieldInfo, AFieldInfo); }

void TZvBOFieldInfoDescriptor::ReadData(TZvReader& Reader) {
  fFieldInfo.clear();
  TZvPersistCustomDescriptor::ReadData(Reader);
  for (int32_t n = ZvReadByteCount(Reader); n > 0; --n) {
    // The three values are read in separate statements on purpose of order: as arguments of one
    // call they could be evaluated in any order, and the stream would be read wrongly.
    const int32_t code = Reader.ReadInteger();
    const int32_t mask = Reader.ReadInteger();
    const bool withNull = Reader.ReadBoolean();
    fFieldInfo.push_back(std::make_unique<TZvBOFieldInfoDesc>(code, mask, withNull));
  }
}

void TZvBOFieldInfoDescriptor::WriteData(TZvWriter& Writer) {
  TZvPersistCustomDescriptor::WriteData(Writer);
  Writer.WriteInteger(static_cast<int32_t>(fFieldInfo.size()));
  for (const auto& f : fFieldInfo) {
    Writer.WriteInteger(f->FieldCode());
    Writer.WriteInteger(f->SecurityMask());
    Writer.WriteBoolean(f->WithNull());
  }
}

// ---------------------------------------------------------------------------
// Iterators

template <class D>
TZvDynSqlGuidIterator<D>::TZvDynSqlGuidIterator(const IRef<IZvApplicationContext>& AAppContext,
                                                const UnicodeString& AKey)
    : TZvCustomDescriptorIterator(
          AAppContext, [](const IRef<IZvApplicationContext>& c) { return new D(c); }, AKey) {}

template <class D>
TZvCustomDescriptor* TZvDynSqlGuidIterator<D>::GetItemByName(const UnicodeString& AName) {
  TZvCustomDescriptor* d = TZvCustomDescriptorIterator::GetItemByName(AName);
  // The name of an item is its packed GUID, which gives the key to open. A non-null return says
  // that the item was found; the result of Open is not passed on.
  if (d) static_cast<D*>(d)->Open(ZRLGuid::Unpack(AName), toReadOnly);
  return d;
}

template <class D>
TZvCustomDescriptor* TZvDynSqlGuidIterator<D>::GetItemByNameFree(const UnicodeString& AName) {
  // The caller becomes the owner of this descriptor. Until then the unique_ptr holds it, so an
  // exception from Unpack or Open does not leak it.
  std::unique_ptr<TZvCustomDescriptor> d(TZvCustomDescriptorIterator::GetItemByNameFree(AName));
  if (d) static_cast<D*>(d.get())->Open(ZRLGuid::Unpack(AName), toReadOnly);
  return d.release();
}

template <class D>
D* TZvDynSqlGuidIterator<D>::NewByGuid(const TGUID& AGuid) {
  auto* d = static_cast<D*>(NewItem(ZRLGuid::Pack(AGuid)));
  // Opened for writing under the same GUID that names it, so GetItemByName can later derive the
  // GUID back from the name.
  if (d) d->Open(AGuid, toWriteOnly);
  return d;
}

template <class D>
bool TZvDynSqlGuidIterator<D>::DeleteByGuid(const TGUID& AGuid) {
  for (int i = 0; i < GetCount(); ++i) {
    auto* d = static_cast<D*>(GetItems(i));
    // Compares the identifier of the descriptor itself and then deletes by the name at the same
    // index. The loop is left at once, so the change in the list cannot upset the index.
    if (d && d->GetSQLID() == AGuid) return DeleteItem(fNames->Strings(i));
  }
  return false;
}

// The template's methods are defined here and not in the header, so an iterator over another
// descriptor class needs its own line to be linked.
template class TZvDynSqlGuidIterator<TZvDynamicSQLDescriptor>;
template class TZvDynSqlGuidIterator<TZvProgPointDescriptor>;

std::unique_ptr<TZvDynamicSQLIterator> TZvDynamicSQLIterator::Create(const IRef<IZvApplicationContext>& AAppContext) {
  std::unique_ptr<TZvDynamicSQLIterator> it(new TZvDynamicSQLIterator(AAppContext));
  // Called on the finished object and not from the constructor, where a virtual call would not
  // reach the overrides of a derived class.
  it->Init();
  return it;
}

std::unique_ptr<TZvProgPointIterator> TZvProgPointIterator::Create(const IRef<IZvApplicationContext>& AAppContext) {
  std::unique_ptr<TZvProgPointIterator> it(new TZvProgPointIterator(AAppContext));
  it->Init();
  return it;
}

TZvCustomProgPointRelationsIterator::TZvCustomProgPointRelationsIterator(
    const IRef<IZvApplicationContext>& AAppContext, const TGUID& AMaster, const UnicodeString& ABaseKey)
    : TZvCustomDescriptorIterator(AAppContext, nullptr, ZvIncludeTrailingKeyDelimiter(ABaseKey) + ZRLGuid::Pack(AMaster)),
      fMaster(AMaster) {}

void TZvCustomProgPointRelationsIterator::FillNames() {
  fKey = ZvIncludeTrailingKeyDelimiter(GetBaseKey()) + ZRLGuid::Pack(fMaster);
  // Listing makes the folder (the program point's key) when it is missing.
  GetRepository();
  FillNamesFrom(fKey);
}

TZvCustomDescriptor* TZvCustomProgPointRelationsIterator::GetItemByName(const UnicodeString& AName) {
  TZvCustomDescriptor* d = TZvCustomDescriptorIterator::GetItemByName(AName);
  // Opened with the master of this iterator, since a relation's identifier alone does not say in
  // which folder it lies.
  if (d) static_cast<TZvCustomProgPointRelationDescriptor*>(d)->Open(fMaster, ZRLGuid::Unpack(AName), toReadOnly);
  return d;
}

TZvCustomDescriptor* TZvCustomProgPointRelationsIterator::GetItemByNameFree(const UnicodeString& AName) {
  std::unique_ptr<TZvCustomDescriptor> d(TZvCustomDescriptorIterator::GetItemByNameFree(AName));
  if (d) static_cast<TZvCustomProgPointRelationDescriptor*>(d.get())->Open(fMaster, ZRLGuid::Unpack(AName), toReadOnly);
  return d.release();
}

TZvCustomProgPointRelationDescriptor* TZvCustomProgPointRelationsIterator::NewRelation(const TGUID& AGuid) {
  auto* d = static_cast<TZvCustomProgPointRelationDescriptor*>(NewItem(ZRLGuid::Pack(AGuid)));
  if (d) d->Open(fMaster, AGuid, toWriteOnly);
  return d;
}

bool TZvCustomProgPointRelationsIterator::DeleteRelation(const TGUID& AGuid) {
  for (int i = 0; i < GetCount(); ++i)
    if (ZRLGuid::Unpack(fNames->Strings(i)) == AGuid) return DeleteItem(fNames->Strings(i));
  return false;
}

std::unique_ptr<TZvProgPointRelationsIterator> TZvProgPointRelationsIterator::Create(
    const IRef<IZvApplicationContext>& AAppContext, const TGUID& AMaster) {
  std::unique_ptr<TZvProgPointRelationsIterator> it(new TZvProgPointRelationsIterator(AAppContext, AMaster));
  // Needed after construction so that FillNames and CreateDescriptor, both overridden, can be
  // reached.
  it->Init();
  return it;
}

TZvCustomDescriptor* TZvProgPointRelationsIterator::CreateDescriptor() {
  return new TZvProgPointRelationDescriptor(fAppContext);
}

// ---------------------------------------------------------------------------
// Preset conditions

namespace {

// "CONDITIONS" / <ID>, new; an ID already there fails with its own text.
TZvParameter* DynSqlNewCondition(TZvParameter* AParams, const UnicodeString& AConditionID) {
  ZRL_ASSERT(AParams);
  ZRL_ASSERT(!AConditionID.empty());
  TZvParameter* conditions = AParams->ParamByName(u"CONDITIONS");
  // An ID used twice stops here before anything is added, so the condition set earlier keeps its
  // values.
  ZRL_ASSERT_MSG(!conditions || !conditions->ParamExist(AConditionID), AConditionID);
  if (!conditions) conditions = AParams->NewFromDataType(dtList, u"CONDITIONS");
  return conditions->NewFromDataType(dtList, AConditionID);
}

}  // namespace

UnicodeString CFxDynSqlConditionHelper::GetConditionStringFromList(TStrings* AList) {
  // An empty or null list still gives one literal, the empty one, so the place where the values go
  // is never left blank.
  if (!AList || AList->Count() == 0) return u"''";
  UnicodeString r;
  for (int i = 0; i < AList->Count(); ++i) {
    if (i > 0) r += u"\r\n";
    // A literal with its inner apostrophes doubled: an item is a value, it
    // never ends the literal early.
    r += QuotedStr(AList->Get(i));
  }
  return r;
}

void CFxDynSqlConditionHelper::AddListCondition(TZvParameters* AParams, const UnicodeString& AConditionID,
                                                TStrings* AList) {
  // A null list is refused here, although GetConditionStringFromList would accept it; an empty
  // list is allowed and stored as two apostrophes.
  ZRL_ASSERT(AList);
  TZvParameter* c = DynSqlNewCondition(AParams, AConditionID);
  c->NewFromDataType(dtInteger, u"UsedKind")->SetAsInteger(ckList);
  c->NewFromDataType(dtString, u"ValueList")->SetAsString(GetConditionStringFromList(AList));
}

void CFxDynSqlConditionHelper::AddSingleCondition(TZvParameter* AParams, const UnicodeString& AConditionID,
                                                  const UnicodeString& AValue, bool AQuoted) {
  TZvParameter* c = DynSqlNewCondition(AParams, AConditionID);
  c->NewFromDataType(dtInteger, u"UsedKind")->SetAsInteger(ckSingle);
  TZvParameter* values = c->NewFromDataType(dtList, u"Values");
  // With AQuoted the value becomes a literal, so B'C is stored as 'B''C'. Without it the text is
  // taken as it stands, and the caller must pass something that is already complete SQL.
  values->NewFromDataType(dtString, u"{:VALUE}")->SetAsString(AQuoted ? QuotedStr(AValue) : AValue);
}

void CFxDynSqlConditionHelper::AddRangeCondition(TZvParameter* AParams, const UnicodeString& AConditionID,
                                                 double AValueLow, double AValueHigh) {
  TZvParameter* c = DynSqlNewCondition(AParams, AConditionID);
  c->NewFromDataType(dtInteger, u"UsedKind")->SetAsInteger(ckRange);
  TZvParameter* values = c->NewFromDataType(dtList, u"Values");
  // The bounds are stored as unquoted number texts under the names of their placeholders. They are
  // not compared, so a low bound above the high one is kept as given.
  values->NewFromDataType(dtString, u"{:LOW}")->SetAsString(ZvFloatToIBStr(AValueLow));
  values->NewFromDataType(dtString, u"{:HIGH}")->SetAsString(ZvFloatToIBStr(AValueHigh));
}

// ---------------------------------------------------------------------------
// Program-point look-ups

namespace {

// Loaded is kept apart from the maps, so a repository without program points is not walked again
// at every look-up. There is one cache for the process, filled with the context of the first
// look-up; later contexts do not change it.
struct TDynSqlProgPoints {
  std::mutex Lock;
  bool Loaded = false;
  // Packed program point -> its name; packed definition -> its program point.
  std::map<UnicodeString, UnicodeString> ProgPoints, Relations;
};

TDynSqlProgPoints& DynSqlProgPoints() {
  static TDynSqlProgPoints caches;
  return caches;
}

// Runs under the lock. A failure leaves what was read; later look-ups use
// it until FreeProgPoints.
void DynSqlEnsureProgPoints(TDynSqlProgPoints& c, const IRef<IZvApplicationContext>& AAppContext) {
  if (c.Loaded) return;
  c.Loaded = true;
  // Both maps are emptied first so that the walk starts from nothing.
  c.ProgPoints.clear();
  c.Relations.clear();
  auto points = TZvProgPointIterator::Create(AAppContext);
  for (int i = 0; i < points->GetCount(); ++i) {
    auto* p = static_cast<TZvProgPointDescriptor*>(points->GetItems(i));
    if (!p) continue;
    const TGUID point = p->GetSQLID();
    const UnicodeString packed = ZRLGuid::Pack(point);
    // The keys are packed GUIDs in the form Pack gives, and DynSqlLookUp compares them exactly.
    c.ProgPoints[packed] = p->Name;
    auto relations = TZvProgPointRelationsIterator::Create(AAppContext, point);
    for (int r = 0; r < relations->GetCount(); ++r) {
      auto* rel = static_cast<TZvCustomProgPointRelationDescriptor*>(relations->GetItems(r));
      // A definition related to two program points keeps the one read last, since each assignment
      // replaces the one before.
      if (rel) c.Relations[ZRLGuid::Pack(rel->GetSQLID())] = packed;
    }
  }
}

UnicodeString DynSqlLookUp(const IRef<IZvApplicationContext>& AAppContext, bool ARelations,
                           const UnicodeString& AKey, const UnicodeString& ADefault) {
  TDynSqlProgPoints& c = DynSqlProgPoints();
  std::lock_guard<std::mutex> guard(c.Lock);
  DynSqlEnsureProgPoints(c, AAppContext);
  const auto& list = ARelations ? c.Relations : c.ProgPoints;
  auto it = list.find(AKey);
  // The text is copied into the result before the guard lets the lock go, so FreeProgPoints on
  // another thread cannot take it away.
  return it == list.end() ? ADefault : it->second;
}

}  // namespace

UnicodeString CFxDynSql::GetProgPointName(const IRef<IZvApplicationContext>& AAppContext, const TGUID& AProgPoint) {
  return GetProgPointName(AAppContext, ZRLGuid::Pack(AProgPoint));
}

UnicodeString CFxDynSql::GetProgPointName(const IRef<IZvApplicationContext>& AAppContext,
                                          const UnicodeString& AProgPoint) {
  return DynSqlLookUp(AAppContext, false, AProgPoint, UnicodeString());
}

UnicodeString CFxDynSql::GetProgPointForDynSource(const IRef<IZvApplicationContext>& AAppContext,
                                                  const TGUID& ADynSource) {
  return GetProgPointForDynSource(AAppContext, ZRLGuid::Pack(ADynSource));
}

UnicodeString CFxDynSql::GetProgPointForDynSource(const IRef<IZvApplicationContext>& AAppContext,
                                                  const UnicodeString& ADynSource) {
  // An unknown definition gives the packed null GUID, not an empty text as an unknown name does,
  // so callers have to compare with NullPacked.
  return DynSqlLookUp(AAppContext, true, ADynSource, ZRLGuid::NullPacked());
}

void CFxDynSql::FillProgPointGuids(const IRef<IZvApplicationContext>& AAppContext,
                                   const IRef<IZvStrings<UnicodeString>>& AGuids) {
  ZRL_ASSERT(AGuids);
  // Cleared before the cache is loaded, so after a failure the caller holds an empty list and no
  // old entries.
  AGuids->Clear();
  TDynSqlProgPoints& c = DynSqlProgPoints();
  std::lock_guard<std::mutex> guard(c.Lock);
  DynSqlEnsureProgPoints(c, AAppContext);
  // The points are added in the order of their packed GUIDs. The lock is held meanwhile and is not
  // recursive, so AddData must not lead back to a look-up here.
  for (const auto& [point, name] : c.ProgPoints) AGuids->AddData(point, name);
}

// To be called after program points or relations have changed: the iterators above do not touch
// this cache, and look-ups would go on giving the old answers. The next look-up loads it again.
void CFxDynSql::FreeProgPoints() {
  TDynSqlProgPoints& c = DynSqlProgPoints();
  std::lock_guard<std::mutex> guard(c.Lock);
  c.Loaded = false;
  c.ProgPoints.clear();
  c.Relations.clear();
}

UnicodeString CFxDynSql::GetDynSourceName(const IRef<IZvApplicationContext>& AAppContext, const TGUID& ADynSource) {
  TZvDynamicSQLDescriptor d(AAppContext);
  // The whole definition is read for its name, without a cache. An empty result means either that
  // it could not be opened or that its name is empty.
  return d.Open(ADynSource, toReadOnly) ? d.Name : UnicodeString();
}

bool CFxDynSql::ExistConditionByName(const UnicodeString& AConditionName, const TGUID& ADynSource) {
  // There is no context among the parameters, so the process's own is used, unlike in
  // GetDynSourceName.
  TZvDynamicSQLDescriptor d(AppContext());
  return d.Open(ADynSource, toReadOnly) && d.GetCondition(AConditionName) != nullptr;
}

// ---------------------------------------------------------------------------
// Unit

void uDynamicSQLDescriptorsInitialization() {
  // The classes are described from the base downwards, because each builder takes the description
  // of its parent.
  TZvClassRef persist = ZvClassInfo<TZvPersistCustomDescriptor>();
  TZvClassRef dynamic =
      TZvClassBuilder<TZvCustomDynamicDescriptor>(u"TZvCustomDynamicDescriptor", persist).Info();
  TZvClassRef progPoint =
      TZvClassBuilder<TZvCustomProgPointDescriptor>(u"TZvCustomProgPointDescriptor", dynamic).Info();
  TZvClassRef relation =
      TZvClassBuilder<TZvCustomProgPointRelationDescriptor>(u"TZvCustomProgPointRelationDescriptor", dynamic).Info();
  const int32_t* id = ZvDynamicSQLDescriptorIDs;
  // The position in ZvDynamicSQLDescriptorIDs decides the number a class gets, so reordering
  // either side would give a class the number of another. The three intermediate classes above
  // serve as parents and get no number.
  ZvRegisterPersistentClass(id[0], TZvClassBuilder<TZvDynamicSQLDescriptor>(u"TZvDynamicSQLDescriptor", dynamic).Info());
  ZvRegisterPersistentClass(id[1], TZvClassBuilder<TZvTemplateDescriptor>(u"TZvTemplateDescriptor", dynamic).Info());
  ZvRegisterPersistentClass(id[2],
                            TZvClassBuilder<TZvProgPointDescriptor>(u"TZvProgPointDescriptor", progPoint).Info());
  ZvRegisterPersistentClass(id[3], TZvClassBuilder<TZvRepGroupDescriptor>(u"TZvRepGroupDescriptor", progPoint).Info());
  ZvRegisterPersistentClass(
      id[4], TZvClassBuilder<TZvProgPointRelationDescriptor>(u"TZvProgPointRelationDescriptor", relation).Info());
  ZvRegisterPersistentClass(
      id[5], TZvClassBuilder<TZvRepGroupRelationDescriptor>(u"TZvRepGroupRelationDescriptor", relation).Info());
  ZvRegisterPersistentClass(
      id[6], TZvClassBuilder<TZvBOFieldInfoDescriptor>(u"TZvBOFieldInfoDescriptor", persist).Info());
}

void uDynamicSQLDescriptorsFinalization() { CFxDynSql::FreeProgPoints(); }
