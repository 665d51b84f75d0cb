#include "Backend.Repos.Types.h"

#include <algorithm>
#include <mutex>

#include "Backend.Marshal.h"
#include "aRunConsts.h"
#include "GuidUtils.h"
#include "StringList.h"
#include "iJSONSuperObjectFactory.h"
#include "iZALCrypt.h"
#include "iZRLBuffers.h"
#include "iZRLEncodings.h"
#include "iZRLGuids.h"
#include "iZRLStrings.h"
#include "uCoreFunc.h"
#include "uPersistent.h"
#include "uRegex.h"

const char16_t* const ConnectionStateIdents[4] = {u"OK", u"Create", u"Restore", u"Update"};
const char16_t* const ConnectionStateCaptions[4] = {u"OK", u"Nová databáze", u"Obnova", u"Update"};
const char16_t* const CustomizationPointCaptions[4] = {u"Na začátku tvorby databáze", u"Před vložením dat",
                                                       u"Po vložení dat", u"Na konci tvorby databáze"};

namespace {

constexpr int kFirebirdPort = 3050;
constexpr int kOraclePort = 1521;
constexpr int kMSSQLPort = 1433;

IRef<IRc<TZvParameters>> NewCustomData() {
  auto* list = new TZvParameters();
  list->SetName(u"CustomData");
  return TRc<TZvParameters>::New(list);
}

UnicodeString ReadParams(TZvReader& r, int32_t v) {
  if (v > 20) {
    TBytes b(ZvReadByteCount(r));
    if (!b.empty()) r.Read(b.data(), static_cast<int32_t>(b.size()));
    TBytes plain = ZALCrypt::Decrypt(b);
    return BytesToUnicode(plain.data(), plain.size());
  }
  TBytes hex;
  ZRLBuffer::HexToBin(r.ReadString(), hex);
  TBytes plain = ZALCrypt::Decrypt(hex);
  if (v == 20) {
    // The system code page of the installations that wrote version 20.
    return ZRLEncoding::NewEncoding(1250)->GetString(plain);
  }
  UnicodeString text = ZRLEncoding::ZvAnsi().GetString(plain);
  return ZRLEncoding::NewEncoding(1250)->GetString(ZRLEncoding::Convert(text, 1250));
}

// An old single-character field: the first character of the text written.
UnicodeString ReadChar(TZvReader& r) {
  UnicodeString s = r.ReadString();
  return s.substr(0, std::min<size_t>(s.size(), 1));
}

TConnectionState StateOf(int32_t v) {
  // Values the enumeration lacks (the 4 and 5 of old versions among them)
  // ask for no database action.
  return v >= 0 && v <= 3 ? static_cast<TConnectionState>(v) : ConnectionIsOK;
}

TCustomizationPoint PointOf(int32_t v, bool AFromJSON) {
  if (v < 0 || v > 3) {
    if (AFromJSON) throw TError(Format(SConnectionJSONMemberType, {u"point"}));
    throw EReadError(SInvalidPropertyValue);
  }
  return static_cast<TCustomizationPoint>(v);
}

// Search of a case-insensitive pattern; group 1 when it took part.
bool SearchNumber(const UnicodeString& APattern, const UnicodeString& AText, bool& AHasNumber, int64_t& ANumber) {
  TZvRegEx re;
  re.SetOptions(PreOpt(preCaseLess));
  re.SetRegEx(APattern);
  re.SetSubject(AText);
  if (!re.Match()) return false;
  UnicodeString g = re.SubExpressionCount() >= 1 ? re.GetSubExpressions(1) : UnicodeString();
  AHasNumber = !g.empty();
  ANumber = AHasNumber ? StrToInt64Def(g, 0) : 0;
  return true;
}

UnicodeString OracleKey(const UnicodeString& AServerName, const UnicodeString& AKey) {
  TZvRegEx re;
  re.SetOptions(PreOpt(preCaseLess));
  re.SetRegEx(u"\\(\\b" + AKey + u"\\b\\s*=\\s*([^)]+)\\)");
  re.SetSubject(AServerName);
  if (!re.Match() || re.SubExpressionCount() < 1) return UnicodeString();
  return Trim(re.GetSubExpressions(1));
}

void AppendItem(UnicodeString& AList, const UnicodeString& AItem) {
  if (!AList.empty()) AList += u", ";
  AList += AItem;
}

std::unique_ptr<TStringList> ParamLines(const TConnectionParams& AParams) {
  auto l = std::make_unique<TStringList>();
  l->SetText(AParams.Value);
  return l;
}

std::mutex& PasswordsMutex() {
  static std::mutex m;
  return m;
}
UnicodeString& PasswordSlot(TZvDatabaseType p) {
  static UnicodeString slots[3];
  return slots[p <= dbMSSQL ? p : 0];
}

UnicodeString ComparableConnectionString(const TConnection& c) {
  UnicodeString s = Connection::GetConnectionString(c);
  if (ZvActualDatabaseType() == dbOracle) return StringReplace(s, u"127.0.0.1", u"localhost", rfReplaceAll);
  s = StringReplace(s, u"127.0.0.1:", u"", rfReplaceAll | rfIgnoreCase);
  return StringReplace(s, u"localhost:", u"", rfReplaceAll | rfIgnoreCase);
}

}  // namespace

// ---------------------------------------------------------------------------
// Records

bool TConnection::operator==(const TConnection& o) const {
  if (!(Id == o.Id && Name == o.Name && Params == o.Params && BackupFile == o.BackupFile && Locked == o.Locked &&
        LockPassphrase == o.LockPassphrase && ExclusiveLock == o.ExclusiveLock &&
        GeneratedOIDInfix == o.GeneratedOIDInfix && OldGeneratedOIDInfix == o.OldGeneratedOIDInfix))
    return false;
  if (CustomData.get() != o.CustomData.get()) {
    if (!CustomData || !o.CustomData) return false;
    if (!ZvCompareParameters(CustomData->Get(), o.CustomData->Get())) return false;
  }
  return State == o.State && Customizations == o.Customizations && Demodata == o.Demodata &&
         DataFile == o.DataFile && DBODirectory == o.DBODirectory && AllowDropDatabase == o.AllowDropDatabase &&
         CreateDatabase == o.CreateDatabase && Alias == o.Alias && StartedRestore == o.StartedRestore &&
         NewSchemaOID == o.NewSchemaOID && OldNewSchemaOID == o.OldNewSchemaOID && IsMain == o.IsMain;
}

TConnection Connection::Empty() {
  TConnection c;
  c.GeneratedOIDInfix = u"1";
  c.OldGeneratedOIDInfix = u"1";
  c.CustomData = NewCustomData();
  return c;
}

TConnection Connection::CreateNew() {
  TConnection c = Empty();
  c.Id = CreateGUID();
  TZvDatabaseType p = ZvActualDatabaseType();
  c.CreateDatabase = p == dbFirebird || p == dbMSSQL;
  c.NewSchemaOID = c.OldNewSchemaOID = p == dbMSSQL;
  if (c.NewSchemaOID) {
    c.GeneratedOIDInfix.clear();
    c.OldGeneratedOIDInfix.clear();
  }
  return c;
}

// ---------------------------------------------------------------------------
// Binary form

void Connection::Write(TStream& AStream, const TConnection& c) {
  TZvWriter w(AStream, 256);
  w.WriteInteger(CurrentVersion);
  w.WriteString(c.Name);
  TBytes params = ZALCrypt::Encrypt(UnicodeToBytes(c.Params.Value));
  w.WriteInteger(static_cast<int32_t>(params.size()));
  if (!params.empty()) w.Write(params.data(), static_cast<int32_t>(params.size()));
  w.WriteString(c.BackupFile);
  w.WriteBoolean(c.Locked);
  w.WriteString(ZALPassword::Scramble(c.LockPassphrase.Value));
  w.WriteBoolean(c.ExclusiveLock);
  w.WriteString(c.GeneratedOIDInfix);
  if (c.CustomData) {
    w.WriteObject(*c.CustomData->Get());
  } else {
    auto empty = NewCustomData();
    w.WriteObject(*empty->Get());
  }
  w.WriteString(c.OldGeneratedOIDInfix);
  w.WriteInteger(static_cast<int32_t>(c.State));
  w.WriteListBegin();
  for (const auto& cu : c.Customizations) {
    w.WriteString(cu.FileName);
    w.WriteInteger(static_cast<int32_t>(cu.Point));
  }
  w.WriteListEnd();
  w.WriteString(c.Demodata);
  w.WriteString(c.DataFile);
  w.WriteString(c.DBODirectory);
  w.WriteBoolean(c.AllowDropDatabase);
  w.WriteBoolean(c.CreateDatabase);
  w.WriteString(c.Alias);
  w.WriteBoolean(c.StartedRestore);
  w.WriteBoolean(c.NewSchemaOID);
  w.WriteBoolean(c.OldNewSchemaOID);
  w.WriteBoolean(c.IsMain);
  w.FlushBuffer();
}

TConnection Connection::Read(TStream& AStream) {
  TConnection c = Empty();
  TZvReader r(AStream, 4096);
  int32_t v = r.ReadInteger();
  if (v == LeadingMarker) v = r.ReadInteger();
  if (v < 1) throw EReadError(SInvalidPropertyValue);
  v = std::min(v, CurrentVersion);

  c.Name = r.ReadString();
  c.Params.Value = ReadParams(r, v);
  if (v <= 8) r.ReadBoolean();
  c.BackupFile = r.ReadString();
  if (v >= 2 && v <= 8) r.ReadString();
  if (v >= 3 && v <= 8) r.ReadString();
  if (v >= 4) {
    c.Locked = r.ReadBoolean();
    c.LockPassphrase.Value = ZALPassword::Unscramble(r.ReadString());
    c.ExclusiveLock = r.ReadBoolean();
  }
  if (v >= 5) c.GeneratedOIDInfix = v >= 12 ? r.ReadString() : ReadChar(r);
  if (v >= 6) r.ReadObject(c.CustomData->Get());
  if (v >= 7) c.OldGeneratedOIDInfix = v >= 12 ? r.ReadString() : ReadChar(r);
  if (v >= 8) c.State = StateOf(r.ReadInteger());
  if (v >= 8 && v <= 11) r.ReadBoolean();
  if (v >= 10 && v <= 11) {
    r.ReadString();
    r.ReadString();
    r.ReadInteger();
  }
  if (v == 11) {
    r.ReadBoolean();
    for (int i = 0; i < 5; ++i) r.ReadString();
  }
  if (v >= 14) {
    r.CheckValue(vaList);
    while (!r.EndOfList()) {
      TCustomization cu;
      cu.FileName = r.ReadString();
      cu.Point = PointOf(r.ReadInteger(), false);
      c.Customizations.push_back(std::move(cu));
    }
    r.ReadValue();
  }
  if (v >= 15) c.Demodata = r.ReadString();
  if (v == 16) r.ReadBoolean();
  if (v >= 17) c.DataFile = r.ReadString();
  if (v >= 18) c.DBODirectory = r.ReadString();
  if (v >= 19) c.AllowDropDatabase = r.ReadBoolean();
  if (v >= 22) c.CreateDatabase = r.ReadBoolean();
  if (v >= 25) c.Alias = r.ReadString();
  if (v >= 26) c.StartedRestore = r.ReadBoolean();
  if (v >= 27) {
    c.NewSchemaOID = r.ReadBoolean();
    c.OldNewSchemaOID = r.ReadBoolean();
  }
  if (v >= 28) c.IsMain = r.ReadBoolean();
  return c;
}

Variant Connection::ToVariant(const TConnection& AConnection) {
  TMemoryStream s;
  Write(s, AConnection);
  s.SetPosition(0);
  return Utils::StreamToVariant(s);
}

TConnection Connection::FromVariant(const Variant& AValue) {
  TMemoryStream s;
  Utils::VariantToStream(AValue, s);
  s.SetPosition(0);
  return Read(s);
}

Variant Banner::ToVariant(const TBanner& ABanner) {
  TMemoryStream s;
  {
    TZvWriter w(s, 256);
    w.WriteInteger(static_cast<int32_t>(1));
    ZvWriteDate(w, ABanner.SaveTime);
    w.WriteInteger(static_cast<int32_t>(ABanner.Image.size()));
    if (!ABanner.Image.empty()) w.Write(ABanner.Image.data(), static_cast<int32_t>(ABanner.Image.size()));
    w.WriteString(ABanner.Link);
  }
  s.SetPosition(0);
  return Utils::StreamToVariant(s);
}

TBanner Banner::FromVariant(const Variant& AValue) {
  TMemoryStream s;
  Utils::VariantToStream(AValue, s);
  s.SetPosition(0);
  TBanner b;
  TZvReader r(s, 4096);
  if (r.ReadInteger() == LeadingMarker) r.ReadInteger();
  b.SaveTime = ZvReadDate(r);
  b.Image.resize(ZvReadByteCount(r));
  if (!b.Image.empty()) r.Read(b.Image.data(), static_cast<int32_t>(b.Image.size()));
  b.Link = r.ReadString();
  return b;
}

// ---------------------------------------------------------------------------
// JSON form

IRef<IZvJSONSuperObject> Connection::ToJSON(const TConnection& c) {
  auto o = CFxJSONSuperObjectFactory::CreateJSON();
  o->PutS(u"id", GUIDToString(c.Id));
  o->PutS(u"name", c.Name);
  auto params = CFxJSONSuperObjectFactory::CreateJSON();
  auto lines = ParamLines(c.Params);
  for (int i = 0; i < lines->Count(); ++i) {
    UnicodeString line = (*lines)[i];
    size_t eq = line.find(u'=');
    UnicodeString name = eq == UnicodeString::npos ? line : line.substr(0, eq);
    // The form leaves the record's protected store: no secret goes into it.
    if (name.empty() || ZvIsSecretName(name)) continue;
    params->AsObject()->PutS(name, eq == UnicodeString::npos ? UnicodeString() : line.substr(eq + 1));
  }
  o->PutO(u"params", params);
  o->PutS(u"backupFile", c.BackupFile);
  o->PutB(u"locked", c.Locked);
  o->PutB(u"exclusiveLock", c.ExclusiveLock);
  o->PutS(u"generatedOIDInfix", c.GeneratedOIDInfix);
  o->PutS(u"oldGeneratedOIDInfix", c.OldGeneratedOIDInfix);
  TBytes custom = c.CustomData ? c.CustomData->Get()->SaveToBytes() : NewCustomData()->Get()->SaveToBytes();
  o->PutS(u"customData", ZRLBase64::EncodeBase64(custom));
  o->PutI(u"state", static_cast<int64_t>(c.State));
  auto arr = CFxJSONSuperObjectFactory::CreateJSONArray({});
  for (const auto& cu : c.Customizations) {
    auto e = CFxJSONSuperObjectFactory::CreateJSON();
    e->PutI(u"point", static_cast<int64_t>(cu.Point));
    e->PutS(u"fileName", cu.FileName);
    arr->AsArray()->Add(e);
  }
  o->PutO(u"customizations", arr);
  o->PutS(u"demodata", c.Demodata);
  o->PutS(u"dataFile", c.DataFile);
  o->PutS(u"DBODirectory", c.DBODirectory);
  o->PutB(u"allowDropDatabase", c.AllowDropDatabase);
  o->PutB(u"createDatabase", c.CreateDatabase);
  o->PutS(u"alias", c.Alias);
  o->PutB(u"startedRestore", c.StartedRestore);
  o->PutB(u"newSchemaOID", c.NewSchemaOID);
  o->PutB(u"oldNewSchemaOID", c.OldNewSchemaOID);
  o->PutB(u"isMain", c.IsMain);
  return o;
}

namespace {

// The member of that name when present; TError when its JSON type is not
// the one asked for.
IRef<IZvJSONSuperObject> Member(const IRef<IZvJSONSuperObjectTableString>& AObj, StringView AName,
                                TZvJSONDataType AType) {
  auto m = AObj->GetO(AName);
  if (!m) return nullptr;
  if (m->GetDataType() != AType) throw TError(Format(SConnectionJSONMemberType, {UnicodeString(AName)}));
  return m;
}

void JsonString(const IRef<IZvJSONSuperObjectTableString>& o, StringView n, UnicodeString& AField) {
  if (auto m = Member(o, n, jtString)) AField = m->AsString();
}
void JsonBool(const IRef<IZvJSONSuperObjectTableString>& o, StringView n, bool& AField) {
  if (auto m = Member(o, n, jtBoolean)) AField = m->AsBoolean();
}

}  // namespace

TConnection Connection::FromJSON(const IRef<IZvJSONSuperObject>& AValue) {
  TConnection c = Empty();
  if (!AValue || AValue->GetDataType() != jtObject) throw TError(Format(SConnectionJSONMemberType, {u""}));
  auto o = AValue->AsObject();
  if (auto id = Member(o, u"id", jtString)) {
    c.Id = StringToGUID(id->AsString());
  } else {
    c.Id = CreateGUID();
  }
  JsonString(o, u"name", c.Name);
  if (auto p = Member(o, u"params", jtObject)) {
    TStringList lines;
    auto e = p->AsObject()->GetEnumerator();
    while (e->MoveNext()) {
      auto entry = e->GetCurrent();
      auto value = entry->GetValue();
      if (!value || value->GetDataType() != jtString)
        throw TError(Format(SConnectionJSONMemberType, {u"params." + entry->GetName()}));
      lines.SetValues(entry->GetName(), value->AsString());
    }
    c.Params.Value = lines.Count() > 0 ? lines.Text() : UnicodeString();
  }
  JsonString(o, u"backupFile", c.BackupFile);
  JsonBool(o, u"locked", c.Locked);
  JsonString(o, u"lockPassphrase", c.LockPassphrase.Value);
  JsonBool(o, u"exclusiveLock", c.ExclusiveLock);
  JsonString(o, u"generatedOIDInfix", c.GeneratedOIDInfix);
  JsonString(o, u"oldGeneratedOIDInfix", c.OldGeneratedOIDInfix);
  if (auto cd = Member(o, u"customData", jtString)) {
    auto list = NewCustomData();
    list->Get()->LoadFromBytes(ZRLBase64::DecodeBase64(cd->AsString()));
    c.CustomData = list;
  }
  if (auto st = Member(o, u"state", jtInt)) c.State = StateOf(static_cast<int32_t>(std::clamp<int64_t>(st->AsInteger(), -1, 4)));
  if (auto cs = Member(o, u"customizations", jtArray)) {
    auto arr = cs->AsArray();
    c.Customizations.resize(arr->GetLength());
    for (int i = 0; i < arr->GetLength(); ++i) {
      auto e = arr->GetO(i);
      if (!e || e->GetDataType() != jtObject) throw TError(Format(SConnectionJSONMemberType, {u"customizations"}));
      auto eo = e->AsObject();
      if (auto pt = Member(eo, u"point", jtInt))
        c.Customizations[i].Point = PointOf(static_cast<int32_t>(std::clamp<int64_t>(pt->AsInteger(), -1, 4)), true);
      JsonString(eo, u"fileName", c.Customizations[i].FileName);
    }
  }
  JsonString(o, u"demodata", c.Demodata);
  JsonString(o, u"dataFile", c.DataFile);
  JsonString(o, u"DBODirectory", c.DBODirectory);
  JsonBool(o, u"allowDropDatabase", c.AllowDropDatabase);
  JsonBool(o, u"createDatabase", c.CreateDatabase);
  JsonString(o, u"alias", c.Alias);
  JsonBool(o, u"startedRestore", c.StartedRestore);
  JsonBool(o, u"newSchemaOID", c.NewSchemaOID);
  JsonBool(o, u"oldNewSchemaOID", c.OldNewSchemaOID);
  JsonBool(o, u"isMain", c.IsMain);
  return c;
}

// ---------------------------------------------------------------------------
// Names, parameters and lookups

UnicodeString Connection::ParamValue(const TConnectionParams& AParams, const UnicodeString& AName) {
  return ParamLines(AParams)->Values(AName);
}

UnicodeString Connection::DefaultName(const TConnections& AConnections) {
  // Wide: a stored name may carry the largest Integer, whose next one is the default.
  int64_t n = -1;
  if (!AConnections.empty()) {
    bool oracle = ZvActualDatabaseType() == dbOracle;
    for (const auto& c : AConnections) {
      bool hasNumber = false;
      int64_t number = 0;
      if (SearchNumber(u"Data(\\d+)?", c.Name, hasNumber, number))
        n = std::max<int64_t>(n, hasNumber && number < INT64_MAX ? number + 1 : 1);
      if (!oracle && SearchNumber(u"SERVER\\s+Name\\s*=.*\\bData(\\d+)?.FDB", c.Params.Value, hasNumber, number))
        n = std::max<int64_t>(n, hasNumber && number < INT64_MAX ? number + 1 : 1);
    }
  }
  return n < 0 ? UnicodeString(u"Data") : u"Data" + IntToStr(n);
}

void Connection::SetDefaultPassword(TZvDatabaseType APlatform, const UnicodeString& APassword) {
  std::lock_guard<std::mutex> g(PasswordsMutex());
  PasswordSlot(APlatform) = APassword;
}

UnicodeString Connection::DefaultPassword(TZvDatabaseType APlatform) {
  std::lock_guard<std::mutex> g(PasswordsMutex());
  return PasswordSlot(APlatform);
}

TConnectionParams Connection::DefaultParams(const UnicodeString& ADatabaseDir, const UnicodeString& AName) {
  TStringList l;
  switch (ZvActualDatabaseType()) {
    case dbFirebird:
      l.Add(u"SERVER NAME=localhost:" + ZvComposePath({ADatabaseDir, AName}) + u".FDB");
      l.Add(u"ISC_DPB_USER_NAME=SYSDBA");
      l.Add(u"ISC_DPB_PASSWORD=" + DefaultPassword(dbFirebird));
      break;
    case dbOracle:
      l.Add(u"SERVER NAME=(DESCRIPTION=(ADDRESS_LIST=(ADDRESS=(PROTOCOL=TCP)(HOST=localhost)(PORT=1521)))"
            u"(CONNECT_DATA=(SID=kvor)(SERVER=DEDICATED)))");
      l.Add(u"USER NAME=KVOR");
      l.Add(u"PASSWORD=" + DefaultPassword(dbOracle));
      break;
    case dbMSSQL: {
      UnicodeString db = ZRLEncoding::RemoveDiacritics(AName);
      db.erase(std::remove(db.begin(), db.end(), u' '), db.end());
      l.Add(u"SERVER NAME=localhost");
      l.Add(u"USER NAME=sa");
      l.Add(u"PASSWORD=" + DefaultPassword(dbMSSQL));
      l.Add(u"DATABASE=" + db);
      l.Add(u"AUTHENTICATION METHOD=server");
      break;
    }
  }
  return TConnectionParams{l.Text()};
}

bool Connection::TryGet(const TConnections& AConnections, const TGUID& AId, int& AIndex) {
  for (size_t i = 0; i < AConnections.size(); ++i) {
    if (AConnections[i].Id == AId) {
      AIndex = static_cast<int>(i);
      return true;
    }
  }
  AIndex = -1;
  return false;
}

TConnection Connection::GetConnection(const TConnections& AConnections, const TGUID& AId) {
  int i;
  if (!TryGet(AConnections, AId, i)) throw TError(Format(SConnectionNotFound, {ZRLGuid::Pack(AId)}));
  return AConnections[i];
}

int Connection::Find(const TConnections& AConnections, const UnicodeString& AName) {
  for (size_t i = 0; i < AConnections.size(); ++i) {
    const auto& c = AConnections[i];
    if (AnsiSameText(c.Name, AName) || (!ZRLString::IsBlank(c.Alias) && AnsiSameText(c.Alias, AName)))
      return static_cast<int>(i);
  }
  return -1;
}

int Connection::FindMainConnection(const TConnections& AConnections) {
  for (size_t i = 0; i < AConnections.size(); ++i)
    if (AConnections[i].IsMain) return static_cast<int>(i);
  return -1;
}

TConnection Connection::GetMainConnection(const TConnections& AConnections) {
  int i = FindMainConnection(AConnections);
  if (i < 0) throw TError(SMainConnectionNotFound);
  return AConnections[i];
}

// ---------------------------------------------------------------------------
// Validation

UnicodeString Connection::ValidateAlias(const TConnection& AConnection) {
  if (AConnection.Alias.empty() || ZRLRegEx::Match(AConnection.Alias, u"^[a-zA-Z]{1}[a-zA-Z0-9_]*$"))
    return UnicodeString();
  return SConnectionAliasFormat;
}

UnicodeString Connection::Validate(const TConnections& AConnections, const TConnection& c) {
  std::vector<UnicodeString> messages;
  if (auto m = ValidateAlias(c); !m.empty()) messages.push_back(m);
  for (const auto& o : AConnections) {
    if (o.Id != c.Id && AnsiSameText(o.Name, c.Name)) {
      messages.push_back(Format(SConnectionNameExists, {c.Name}));
      break;
    }
  }
  UnicodeString mine = ComparableConnectionString(c);
  for (const auto& o : AConnections) {
    if (o.Id != c.Id && AnsiSameText(ComparableConnectionString(o), mine)) {
      messages.push_back(Format(SConnectionSameDatabase, {o.Name}));
      break;
    }
  }
  if (!c.Alias.empty()) {
    for (const auto& o : AConnections) {
      if (o.Id != c.Id && (AnsiSameText(o.Alias, c.Alias) || AnsiSameText(o.Name, c.Alias))) {
        messages.push_back(Format(SConnectionAliasExists, {c.Alias}));
        break;
      }
    }
  }
  if (!c.IsMain) {
    bool otherMain = std::any_of(AConnections.begin(), AConnections.end(),
                                 [&](const TConnection& o) { return o.Id != c.Id && o.IsMain; });
    if (!otherMain) messages.push_back(SConnectionNeedsMain);
  }
  UnicodeString r;
  for (size_t i = 0; i < messages.size(); ++i) r += (i ? u"\r\n" : u"") + messages[i];
  return r;
}

UnicodeString Connection::ValidateForDelete(const TConnections& AConnections, const TConnection& c) {
  if (!c.IsMain || AConnections.size() <= 1) return UnicodeString();
  bool otherMain = std::any_of(AConnections.begin(), AConnections.end(),
                               [&](const TConnection& o) { return o.Id != c.Id && o.IsMain; });
  return otherMain ? UnicodeString() : UnicodeString(SConnectionMainDelete);
}

bool Connection::ValidateOIDInfix(const TConnection& c, UnicodeString& AError, UnicodeString& AWarning) {
  AError.clear();
  AWarning.clear();
  static const UnicodeString allowed = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  if (c.NewSchemaOID) {
    for (Char ch : c.GeneratedOIDInfix) {
      if (allowed.find(ch) == UnicodeString::npos) {
        AError = SConnectionOIDInfixChars;
        return false;
      }
    }
  }
  bool mssql = ZvActualDatabaseType() == dbMSSQL;
  if (!c.NewSchemaOID && mssql) AWarning += UnicodeString(SConnectionOIDMSSQLWarning) + u"\r\n";
  if (c.NewSchemaOID && !mssql) AWarning += UnicodeString(SConnectionOIDOtherWarning) + u"\r\n";
  size_t len = c.GeneratedOIDInfix.size();
  if (!AWarning.empty() && len > 1) AWarning += u"\r\n";
  if (len == 2) AWarning += UnicodeString(SConnectionOIDTwoChars) + u"\r\n";
  if (len > 2) AWarning += UnicodeString(SConnectionOIDThreeChars) + u"\r\n";
  return true;
}

// ---------------------------------------------------------------------------
// Connection strings

UnicodeString Connection::GetConnectionString(const TConnection& c) {
  UnicodeString server = ParamValue(c.Params, u"SERVER NAME");
  switch (ZvActualDatabaseType()) {
    case dbFirebird:
      return server;
    case dbOracle: {
      UnicodeString r;
      UnicodeString host = OracleKey(server, u"HOST"), sid = OracleKey(server, u"SID");
      if (!host.empty()) AppendItem(r, Format(u"HOST: %s", {host}));
      if (!sid.empty()) AppendItem(r, Format(u"SID: %s", {sid}));
      if (host.empty() && sid.empty()) r = server;
      AppendItem(r, Format(u"USER: %s", {ParamValue(c.Params, u"USER NAME")}));
      return r;
    }
    case dbMSSQL:
      return server + u"\\" + ParamValue(c.Params, u"DATABASE");
  }
  ZRL_ASSERT(false);
  return UnicodeString();
}

void Connection::Firebird_ParseConnectionString(const UnicodeString& AText, UnicodeString& AServer, int& APort,
                                                UnicodeString& ADatabase) {
  AServer.clear();
  APort = kFirebirdPort;
  ADatabase.clear();
  UnicodeString text = AText;
  bool bracketed = false;
  size_t open = text.find(u'['), close = text.find(u']');
  if (open != UnicodeString::npos && close != UnicodeString::npos && open < close) {
    AServer = text.substr(open, close - open + 1);
    // A placeholder host the pattern below accepts, so that a bracketed
    // address (IPv6) may carry colons.
    text = u"AdditionServerNameForProcessRegExp" + text.substr(close + 1);
    bracketed = true;
  }
  TZvRegEx re;
  re.SetOptions(PreOpt(preSingleLine));
  re.SetRegEx(u"^(?:([^`~!@#$%^&*()=+_\\[\\]{}\\\\|;:'\",<>/?]{2,})(?:/(\\d+))?:)?(.*)$");
  re.SetSubject(text);
  if (!re.Match()) {
    ADatabase = text;
    return;
  }
  if (!bracketed) AServer = re.GetSubExpressions(1);
  UnicodeString port = re.GetSubExpressions(2);
  if (!port.empty()) APort = StrToIntDef(port, kFirebirdPort);
  ADatabase = re.GetSubExpressions(3);
}

void Connection::ParseConnectionString(const TConnection& c, UnicodeString& AServer, int& APort,
                                       UnicodeString& ADatabase) {
  UnicodeString server = ParamValue(c.Params, u"SERVER NAME");
  switch (ZvActualDatabaseType()) {
    case dbFirebird:
      Firebird_ParseConnectionString(server, AServer, APort, ADatabase);
      if (AServer.size() >= 2 && AServer.front() == u'[' && AServer.back() == u']')
        AServer = AServer.substr(1, AServer.size() - 2);
      break;
    case dbOracle:
      AServer = OracleKey(server, u"HOST");
      APort = StrToIntDef(OracleKey(server, u"PORT"), kOraclePort);
      ADatabase = OracleKey(server, u"SID");
      break;
    case dbMSSQL: {
      size_t comma = server.find(u',');
      AServer = server.substr(0, comma);
      APort = comma == UnicodeString::npos ? kMSSQLPort : StrToIntDef(Trim(server.substr(comma + 1)), kMSSQLPort);
      ADatabase = ParamValue(c.Params, u"DATABASE");
      break;
    }
    default:
      ZRL_ASSERT(false);
  }
  if (AServer.empty()) AServer = u"localhost";
}
