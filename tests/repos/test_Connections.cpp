#include <gtest/gtest.h>

#include "Backend.Marshal.h"
#include "Backend.Repos.Types.h"
#include "TestSupport.h"
#include "iJSONSuperObjectFactory.h"
#include "iZALCrypt.h"
#include "iZRLBuffers.h"
#include "iZRLEncodings.h"
#include "iZRLGuids.h"
#include "uPersistent.h"

namespace {

struct Connections : ::testing::Test {
  TZvDatabaseType saved = ZvActualDatabaseType();
  ~Connections() override { ZvSetActualDatabaseTypeForTesting(saved); }
  static void On(TZvDatabaseType p) { ZvSetActualDatabaseTypeForTesting(p); }
};

TConnection Full() {
  TConnection c = Connection::CreateNew();
  c.Name = u"Účetnictví";
  c.Params.Value = u"SERVER NAME=db01/3051:/data/x.fdb\r\nPASSWORD=tajné\r\n";
  c.BackupFile = u"/zaloha/x.fbk";
  c.Locked = true;
  c.LockPassphrase.Value = u"heslo";
  c.ExclusiveLock = true;
  c.GeneratedOIDInfix = u"A7";
  c.OldGeneratedOIDInfix = u"B";
  c.CustomData->Get()->New<TZvStringParameter>(u"Key")->SetAsString(u"hodnota");
  c.State = RestoreDatabase;
  c.Customizations = {{CustomizeBeforeData, u"a.sql"}, {CustomizeOnEnd, u"b.sql"}};
  c.Demodata = u"demo";
  c.DataFile = u"data.zip";
  c.DBODirectory = u"dbo";
  c.AllowDropDatabase = true;
  c.CreateDatabase = true;
  c.Alias = u"Ucto";
  c.StartedRestore = true;
  c.NewSchemaOID = true;
  c.OldNewSchemaOID = true;
  c.IsMain = true;
  return c;
}

// A stream of an old version, written value by value.
struct OldStream {
  TMemoryStream s;
  std::unique_ptr<TZvWriter> w = std::make_unique<TZvWriter>(s, 256);
  void HexParams(const UnicodeString& AText) {
    w->WriteString(ZRLBuffer::BinToHex(ZALCrypt::Encrypt(ZRLEncoding::Convert(AText, 1250))));
  }
  TConnection Read() {
    w.reset();
    s.SetPosition(0);
    return Connection::Read(s);
  }
};

TEST_F(Connections, BinaryFormRoundTripsWithoutTheId) {
  TConnection c = Full();
  Variant v = Connection::ToVariant(c);
  const TBytes* bytes = v.ByteArray();
  ASSERT_NE(bytes, nullptr);
  // The version first, as a small integer value.
  EXPECT_EQ((*bytes)[0], vaInt8);
  EXPECT_EQ((*bytes)[1], 28);
  // Neither the parameters nor the pass phrase stand in the bytes in clear.
  std::string raw(bytes->begin(), bytes->end());
  EXPECT_EQ(raw.find("tajn"), std::string::npos);
  EXPECT_EQ(raw.find("heslo"), std::string::npos);

  TConnection back = Connection::FromVariant(v);
  EXPECT_TRUE(ZRLGuid::IsNull(back.Id));
  EXPECT_EQ(back.Params.Value, c.Params.Value);
  EXPECT_EQ(back.LockPassphrase.Value, u"heslo");
  back.Id = c.Id;
  EXPECT_TRUE(back == c);
  back.Customizations[1].FileName = u"B.sql";
  EXPECT_FALSE(back == c);

  // A leading marker before the version is skipped; a later version reads
  // as far as this one knows.
  for (int32_t lead : {76, 0}) {
    OldStream o;
    if (lead) o.w->WriteInteger(lead);
    o.w->WriteInteger(static_cast<int32_t>(lead ? 28 : 29));
    TMemoryStream whole;
    Connection::Write(whole, c);
    TBytes b = whole.Bytes();
    o.w->Write(b.data() + 2, static_cast<int32_t>(b.size() - 2));
    TConnection r = o.Read();
    r.Id = c.Id;
    EXPECT_TRUE(r == c) << lead;
  }
}

TEST_F(Connections, OldVersionsKeepTheEmptyValuesOfFieldsTheyLack) {
  {
    OldStream o;
    o.w->WriteInteger(static_cast<int32_t>(3));
    o.w->WriteString(u"Stará");
    o.HexParams(u"SERVER NAME=x:/d.fdb\r\nPASSWORD=žluť\r\n");
    o.w->WriteBoolean(true);
    o.w->WriteString(u"bak");
    o.w->WriteString(u"dropped2");
    o.w->WriteString(u"dropped3");
    TConnection c = o.Read();
    EXPECT_EQ(c.Name, u"Stará");
    EXPECT_EQ(c.Params.Value, u"SERVER NAME=x:/d.fdb\r\nPASSWORD=žluť\r\n");
    EXPECT_EQ(c.BackupFile, u"bak");
    EXPECT_FALSE(c.Locked);
    EXPECT_EQ(c.GeneratedOIDInfix, u"1");
    EXPECT_EQ(c.OldGeneratedOIDInfix, u"1");
    EXPECT_EQ(c.CustomData->Get()->Count(), 0);
    EXPECT_TRUE(c.Customizations.empty());
    EXPECT_FALSE(c.IsMain);
    EXPECT_EQ(c.State, ConnectionIsOK);
  }
  // Version 8: one-character infixes, a stored 4 (and any value the
  // enumeration lacks) asks for no database action.
  for (int32_t state : {4, 5, 2}) {
    OldStream o;
    o.w->WriteInteger(static_cast<int32_t>(8));
    o.w->WriteString(u"N");
    o.HexParams(u"A=1");
    o.w->WriteBoolean(false);
    o.w->WriteString(u"bak");
    o.w->WriteString(u"x");
    o.w->WriteString(u"y");
    o.w->WriteBoolean(true);
    o.w->WriteString(ZALPassword::Scramble(u"pp"));
    o.w->WriteBoolean(false);
    o.w->WriteString(u"Q");
    TZvParameters list;
    list.SetName(u"CustomData");
    list.New<TZvIntegerParameter>(u"N")->SetAsInteger(7);
    o.w->WriteObject(list);
    o.w->WriteString(u"R");
    o.w->WriteInteger(state);
    o.w->WriteBoolean(true);
    TConnection c = o.Read();
    EXPECT_EQ(c.State, state == 2 ? RestoreDatabase : ConnectionIsOK) << state;
    EXPECT_TRUE(c.Locked);
    EXPECT_EQ(c.LockPassphrase.Value, u"pp");
    EXPECT_EQ(c.GeneratedOIDInfix, u"Q");
    EXPECT_EQ(c.OldGeneratedOIDInfix, u"R");
    EXPECT_EQ(c.CustomData->Get()->ParamAsInteger(u"N", 0), 7);
  }
  // Version 20 carries the parameters as hexadecimal text of code page 1250.
  {
    OldStream o;
    o.w->WriteInteger(static_cast<int32_t>(20));
    o.w->WriteString(u"N");
    o.HexParams(u"PASSWORD=Řeřicha");
    o.w->WriteString(u"bak");
    o.w->WriteBoolean(false);
    o.w->WriteString(ZALPassword::Scramble(u""));
    o.w->WriteBoolean(false);
    o.w->WriteString(u"XY");
    TZvParameters list;
    list.SetName(u"CustomData");
    o.w->WriteObject(list);
    o.w->WriteString(u"Z");
    o.w->WriteInteger(static_cast<int32_t>(1));
    o.w->WriteListBegin();
    o.w->WriteString(u"c.sql");
    o.w->WriteInteger(static_cast<int32_t>(2));
    o.w->WriteListEnd();
    o.w->WriteString(u"demo");
    o.w->WriteString(u"data");
    o.w->WriteString(u"dbo");
    o.w->WriteBoolean(true);
    TConnection c = o.Read();
    EXPECT_EQ(c.Params.Value, u"PASSWORD=Řeřicha");
    EXPECT_EQ(c.GeneratedOIDInfix, u"XY");
    EXPECT_EQ(c.State, CreateNewDatabase);
    ASSERT_EQ(c.Customizations.size(), 1u);
    EXPECT_EQ(c.Customizations[0].Point, CustomizeAfterData);
    EXPECT_EQ(c.DBODirectory, u"dbo");
    EXPECT_TRUE(c.AllowDropDatabase);
    EXPECT_FALSE(c.CreateDatabase);
  }
}

TEST_F(Connections, MalformedBinaryInputFailsWithTheReadersErrors) {
  TMemoryStream whole;
  Connection::Write(whole, Full());
  const TBytes& b = whole.Bytes();
  // Every truncation fails cleanly; a forged byte count is refused before
  // anything is allocated.
  for (size_t n = 0; n < b.size(); n += 7) {
    TMemoryStream part(TBytes(b.begin(), b.begin() + n));
    EXPECT_THROW(Connection::Read(part), Exception) << n;
  }
  OldStream o;
  o.w->WriteInteger(static_cast<int32_t>(28));
  o.w->WriteString(u"N");
  o.w->WriteInteger(static_cast<int32_t>(0x7FFFFFF0));
  EXPECT_THROW(o.Read(), EReadError);
}

TEST_F(Connections, BannerRoundTripsAlsoAfterItsMarker) {
  TBanner b{45000.5, {1, 2, 3}, u"https://x"};
  Variant v = Banner::ToVariant(b);
  EXPECT_TRUE(Banner::FromVariant(v) == b);
  TBytes with = {vaInt8, 85};
  TBytes rest = *v.ByteArray();
  with.insert(with.end(), rest.begin(), rest.end());
  EXPECT_TRUE(Banner::FromVariant(VarArrayFromBytes(with)) == b);
  EXPECT_TRUE(Banner::Empty() == TBanner());
}

TEST_F(Connections, NewRecordsByPlatform) {
  On(dbMSSQL);
  TConnection m = Connection::CreateNew();
  EXPECT_FALSE(ZRLGuid::IsNull(m.Id));
  EXPECT_TRUE(m.NewSchemaOID && m.OldNewSchemaOID && m.CreateDatabase);
  EXPECT_EQ(m.GeneratedOIDInfix, u"");
  EXPECT_EQ(m.OldGeneratedOIDInfix, u"");
  On(dbFirebird);
  TConnection f = Connection::CreateNew();
  EXPECT_TRUE(f.CreateDatabase);
  EXPECT_FALSE(f.NewSchemaOID);
  EXPECT_EQ(f.GeneratedOIDInfix, u"1");
  On(dbOracle);
  EXPECT_FALSE(Connection::CreateNew().CreateDatabase);
  TConnection e = Connection::Empty();
  EXPECT_TRUE(ZRLGuid::IsNull(e.Id));
  EXPECT_EQ(S8(e.CustomData->Get()->Name()), "CustomData");
}

TEST_F(Connections, DefaultNamesAndParameters) {
  On(dbFirebird);
  auto named = [](std::initializer_list<const char16_t*> names) {
    TConnections l;
    for (auto n : names) {
      TConnection c = Connection::Empty();
      c.Name = n;
      l.push_back(c);
    }
    return l;
  };
  EXPECT_EQ(Connection::DefaultName({}), u"Data");
  EXPECT_EQ(Connection::DefaultName(named({u"Data"})), u"Data1");
  EXPECT_EQ(Connection::DefaultName(named({u"Data7", u"data2"})), u"Data8");
  EXPECT_EQ(Connection::DefaultName(named({u"Data2147483647", u"Data"})), u"Data2147483648");
  TConnections main = named({u"Main"});
  main[0].Params.Value = u"SERVER NAME=localhost:/db/Data3.FDB\r\n";
  EXPECT_EQ(Connection::DefaultName(main), u"Data4");
  On(dbOracle);  // the file name pattern is not used there
  EXPECT_EQ(Connection::DefaultName(main), u"Data");

  On(dbMSSQL);
  TConnectionParams p = Connection::DefaultParams(u"/db", u"Účetní data");
  EXPECT_EQ(Connection::ParamValue(p, u"DATABASE"), u"Ucetnidata");
  EXPECT_EQ(Connection::ParamValue(p, u"SERVER NAME"), u"localhost");
  EXPECT_EQ(Connection::ParamValue(p, u"AUTHENTICATION METHOD"), u"server");
  // Passwords of the templates are settings without a built-in value.
  EXPECT_EQ(Connection::ParamValue(p, u"PASSWORD"), u"");
  On(dbFirebird);
  Connection::SetDefaultPassword(dbFirebird, u"fbpass");
  p = Connection::DefaultParams(u"/db", u"Data");
  Connection::SetDefaultPassword(dbFirebird, u"");
  EXPECT_EQ(Connection::ParamValue(p, u"SERVER NAME"), u"localhost:/db/Data.FDB");
  EXPECT_EQ(Connection::ParamValue(p, u"ISC_DPB_PASSWORD"), u"fbpass");
}

TEST_F(Connections, ConnectionStringsPerPlatform) {
  struct Case {
    TZvDatabaseType platform;
    const char16_t* params;
    const char* server;
    int port;
    const char* database;
  } cases[] = {
      {dbMSSQL, u"SERVER NAME=srv,1444\r\nDATABASE=D\r\n", "srv", 1444, "D"},
      {dbMSSQL, u"", "localhost", 1433, ""},
      {dbFirebird, u"SERVER NAME=db01/3051:/data/x.fdb", "db01", 3051, "/data/x.fdb"},
      {dbFirebird, u"SERVER NAME=/data/x.fdb", "localhost", 3050, "/data/x.fdb"},
      {dbFirebird, u"SERVER NAME=[fe80::1]/3051:/d.fdb", "fe80::1", 3051, "/d.fdb"},
      {dbFirebird, u"SERVER NAME=srv:C:\\db\\x.fdb", "srv", 3050, "C:\\db\\x.fdb"},
      {dbOracle, u"SERVER NAME=(DESCRIPTION=(ADDRESS=(HOST = ora1)(PORT=1600))(CONNECT_DATA=(SID=kvor)))", "ora1",
       1600, "kvor"},
  };
  for (const auto& k : cases) {
    On(k.platform);
    TConnection c = Connection::Empty();
    c.Params.Value = k.params;
    UnicodeString server, db;
    int port = 0;
    Connection::ParseConnectionString(c, server, port, db);
    EXPECT_EQ(S8(server), k.server) << S8(k.params);
    EXPECT_EQ(port, k.port) << S8(k.params);
    EXPECT_EQ(S8(db), k.database) << S8(k.params);
  }
  On(dbOracle);
  TConnection o = Connection::Empty();
  o.Params.Value = u"SERVER NAME=(DESCRIPTION=(HOST=h)(CONNECT_DATA=(SID=s)))\r\nUSER NAME=KVOR\r\n";
  EXPECT_EQ(Connection::GetConnectionString(o), u"HOST: h, SID: s, USER: KVOR");
  On(dbMSSQL);
  o.Params.Value = u"SERVER NAME=srv\r\nDATABASE=D\r\n";
  EXPECT_EQ(Connection::GetConnectionString(o), u"srv\\D");
}

TEST_F(Connections, ValidationMessagesInOrder) {
  On(dbFirebird);
  TConnection main = Connection::CreateNew();
  main.Name = u"Data";
  main.IsMain = true;
  main.Params.Value = u"SERVER NAME=localhost:/db/a.fdb";
  main.Alias = u"1A";
  TConnection c = Connection::CreateNew();
  c.Name = u"data";
  c.Alias = u"1a";
  c.Params.Value = u"SERVER NAME=127.0.0.1:/DB/A.FDB";
  TConnections list{main, c};
  EXPECT_EQ(Connection::Validate(list, c),
            UnicodeString(SConnectionAliasFormat) + u"\r\nSpojení s názvem \"data\" již existuje.\r\n" +
                u"Spojení \"Data\" se již odkazuje na stejnou databázi.\r\n" +
                u"Spojení s názvem nebo aliasem \"1a\" již existuje.");
  // Without any other main record the main-connection text closes the list.
  list[0].IsMain = false;
  c.Alias = u"Ucto";
  c.Name = u"Jiná";
  c.Params.Value = u"SERVER NAME=other:/x.fdb";
  EXPECT_EQ(Connection::Validate(list, c), SConnectionNeedsMain);
  c.IsMain = true;
  EXPECT_EQ(Connection::Validate(list, c), u"");

  // Deleting a main record needs another main one, unless it is the only one.
  EXPECT_EQ(Connection::ValidateForDelete({main}, main), u"");
  TConnection other = c;
  other.IsMain = false;
  EXPECT_EQ(Connection::ValidateForDelete({other}, other), u"");
  EXPECT_EQ(Connection::ValidateForDelete({main, other}, main), SConnectionMainDelete);
  EXPECT_EQ(Connection::ValidateForDelete({main, c}, main), u"");
}

TEST_F(Connections, OIDInfixRules) {
  On(dbMSSQL);
  TConnection c = Connection::Empty();
  c.NewSchemaOID = true;
  c.GeneratedOIDInfix = u"a1";
  UnicodeString error, warning;
  EXPECT_FALSE(Connection::ValidateOIDInfix(c, error, warning));
  EXPECT_EQ(error, SConnectionOIDInfixChars);
  c.NewSchemaOID = false;  // no character check, but the platform warning
  EXPECT_TRUE(Connection::ValidateOIDInfix(c, error, warning));
  EXPECT_EQ(error, u"");
  EXPECT_EQ(warning, UnicodeString(SConnectionOIDMSSQLWarning) + u"\r\n\r\n" + SConnectionOIDTwoChars + u"\r\n");
  On(dbFirebird);
  c.GeneratedOIDInfix = u"ABC";
  EXPECT_TRUE(Connection::ValidateOIDInfix(c, error, warning));
  EXPECT_EQ(warning, UnicodeString(SConnectionOIDThreeChars) + u"\r\n");
  c.GeneratedOIDInfix = u"1";
  EXPECT_TRUE(Connection::ValidateOIDInfix(c, error, warning));
  EXPECT_EQ(warning, u"");
}

TEST_F(Connections, LookupsAndTheirErrors) {
  TConnection a = Connection::CreateNew(), b = Connection::CreateNew();
  a.Name = u"A";
  b.Name = u"B";
  b.Alias = u"Bee";
  TConnections list{a, b};
  int i = 0;
  EXPECT_TRUE(Connection::TryGet(list, b.Id, i));
  EXPECT_EQ(i, 1);
  EXPECT_EQ(Connection::Find(list, u"bee"), 1);
  EXPECT_EQ(Connection::Find(list, u"c"), -1);
  TGUID unknown = CreateGUID();
  try {
    Connection::GetConnection(list, unknown);
    FAIL();
  } catch (const TError& e) {
    EXPECT_EQ(e.Message(), u"Nebylo nalezeno spojení s ID " + ZRLGuid::Pack(unknown));
  }
  try {
    Connection::GetMainConnection(list);
    FAIL();
  } catch (const TError& e) {
    EXPECT_EQ(e.Message(), u"Nebylo nalezeno hlavní spojení");
  }
  list[1].IsMain = true;
  EXPECT_EQ(Connection::GetMainConnection(list).Name, u"B");
}

TEST_F(Connections, JSONForm) {
  TConnection c = Full();
  auto j = Connection::ToJSON(c);
  UnicodeString text = j->AsJson(false, false);
  // Members in their fixed order.
  const char16_t* order[] = {u"\"id\"",         u"\"name\"",  u"\"params\"",         u"\"backupFile\"",
                             u"\"locked\"",     u"\"exclusiveLock\"", u"\"customData\"", u"\"state\"",
                             u"\"customizations\"", u"\"DBODirectory\"", u"\"alias\"",   u"\"isMain\""};
  size_t at = 0;
  for (auto key : order) {
    size_t p = text.find(key);
    ASSERT_NE(p, UnicodeString::npos) << S8(key);
    EXPECT_GT(p + 1, at) << S8(key);
    at = p;
  }
  // No secret stands in the text, in clear or obfuscated as stored.
  c.Params.Value = u"SERVER NAME=db01/3051:/data/x.fdb\r\nISC_DPB_PASSWORD=tajné\r\nUSER NAME=SYSDBA\r\n";
  j = Connection::ToJSON(c);
  text = j->AsJson(false, false);
  const UnicodeString secrets[] = {u"tajn", u"heslo", u"PASSWORD", u"lockPassphrase", ZALPassword::Scramble(u"heslo")};
  for (const UnicodeString& secret : secrets) EXPECT_EQ(text.find(secret), UnicodeString::npos) << S8(secret);
  EXPECT_EQ(j->GetS(u"params.USER NAME"), u"SYSDBA");
  TConnection back = Connection::FromJSON(j);
  EXPECT_EQ(back.Params.Value, u"SERVER NAME=db01/3051:/data/x.fdb\r\nUSER NAME=SYSDBA\r\n");
  EXPECT_EQ(back.LockPassphrase.Value, u"");
  back.Params = c.Params;
  back.LockPassphrase = c.LockPassphrase;
  EXPECT_TRUE(back == c);
  // What is given is still taken.
  back = Connection::FromJSON(CFxJSONSuperObjectFactory::ParseString(
      u"{\"params\":{\"PASSWORD\":\"tajné\"},\"lockPassphrase\":\"heslo\"}", true));
  EXPECT_EQ(back.Params.Value, u"PASSWORD=tajné\r\n");
  EXPECT_EQ(back.LockPassphrase.Value, u"heslo");

  auto empty = Connection::FromJSON(CFxJSONSuperObjectFactory::ParseString(u"{}", true));
  EXPECT_FALSE(ZRLGuid::IsNull(empty.Id));
  empty.Id = TGUID();
  EXPECT_TRUE(empty == Connection::Empty());

  // A later member of one name wins; an empty value removes the line.
  auto p = Connection::FromJSON(
      CFxJSONSuperObjectFactory::ParseString(u"{\"params\":{\"A\":\"1\",\"B\":\"2\",\"A\":\"3\",\"B\":\"\"}}", true));
  EXPECT_EQ(p.Params.Value, u"A=3\r\n");
  for (const char16_t* bad : {u"{\"name\":5}", u"{\"locked\":\"A\"}", u"{\"state\":\"1\"}",
                              u"{\"customizations\":[{\"point\":9}]}", u"{\"params\":{\"A\":1}}"}) {
    EXPECT_THROW(Connection::FromJSON(CFxJSONSuperObjectFactory::ParseString(bad, true)), TError) << S8(bad);
  }
}

}  // namespace
