// A test session with a SQLite table FIRM and its persistence class, the
// context to run routines and commands in, and small helpers.
#pragma once

#include <gtest/gtest.h>

#include "Backend.Db.Cmds.h"
#include "Backend.Db.Sql.h"
#include "Backend.Env.h"
#include "TestBackend.h"
#include "TestSupport.h"
#include "ZvErrorSupport.h"
#include "iGenericsCollectionsFactory.h"
#include "iZRLGuids.h"
#include "uError.h"

// Gives each test a session of its own with a FIRM table and a persistence class whose commands
// work on it. GoogleTest builds the fixture anew for each test, so the class ID, the sent keys and
// the recorded calls start fresh. The context shares the session and the sent keys with the
// fixture, so a test can run code in ctx and then look at their state.
class EntityDbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sql().Exec(
        u"create table FIRM(ID VARCHAR(10), NAME VARCHAR(40), VER INTEGER, PARENT VARCHAR(10), X1 VARCHAR(10),"
        u" X2 INTEGER);");
    DefineFirm(cls);
  }
  void DefineFirm(const TGUID& AClass) {
    auto& d = sql().DefineClass(AClass);
    d.CmdSelect = u"select ID, NAME, VER, PARENT{FieldNames} from FIRM where ID = :ID";
    d.CmdInsert = u"insert into FIRM(ID, NAME, VER{FieldNames}) values(:ID, :NAME, :VER{FieldValues})";
    // The version guards the row: an update with VER 1 makes it 2, so a second one still giving 1
    // matches no row.
    d.CmdUpdate = u"update FIRM set NAME=:NAME, VER=VER+1{FieldsAssignment} where ID=:ID and VER=:VER";
    d.CmdDelete = u"delete from FIRM where ID=:ID and VER=:VER";
    // Despite the name this returns one number, the row count, and no IDs.
    d.CmdAllIDs = u"select count(*) from FIRM";
  }
  TTestSQLSession& sql() { return *session->SQL; }
  UnicodeString Packed() const { return ZRLGuid::Pack(cls); }
  void AddFirm(const UnicodeString& AId, const UnicodeString& AName, const UnicodeString& AParent = u"") {
    sql().Exec(u"insert into FIRM(ID, NAME, VER, PARENT) values('" + AId + u"', '" + AName + u"', 1, '" + AParent +
               u"');");
  }
  int Count(const UnicodeString& AWhere = u"1=1") {
    TZvSQLite3Statement s(*sql().Database, u"select count(*) from FIRM where " + AWhere);
    s.Step();
    return static_cast<int>(s.ColumnInt64(0));
  }
  // A scripted command for every key that begins with APrefix.
  IRef<TTestScriptedCommand> Script(const UnicodeString& APrefix, const UnicodeString& ASQL = UnicodeString()) {
    // The lambda holds its own reference, so each matching key gets the same command object that
    // the test receives and can inspect.
    auto cmd = MakeObj<TTestScriptedCommand>(ASQL);
    sql().MakeCommand = [cmd, APrefix](const UnicodeString& AKey, const UnicodeString&) -> IRef<IZvSQLCommand> {
      return AKey.starts_with(APrefix) ? IRef<IZvSQLCommand>(cmd) : nullptr;
    };
    return cmd;
  }
  std::vector<UnicodeString>& DBCalls() { return session->DBConnection->Calls; }

  IRef<TTestSession> session = MakeObj<TTestSession>(MakeObj<TTestServer>(), MakeObj<TTestStorageData>());
  IRef<IZvHashSet<UnicodeString>> sentKeys = CFxHashSetFactory<UnicodeString>::New(0);
  // Must stay below session and sentKeys: members are initialised in the order of declaration, and
  // ctx is built from both.
  IRef<IContext> ctx = IRef<IContext>(MakeObj<TTestContext>(session, New::Empty(), sentKeys));
  TGUID cls = ZRLGuid::CreateNew();
};

// The message of what AProc raises.
template <class F>
std::string RaisedMessage(F&& AProc) {
  try {
    AProc();
  } catch (const Exception& e) {
    return S8(e.Message());
  }
  // Returned instead of an empty text, so a comparison with the expected message shows what went
  // wrong.
  return "(nothing raised)";
}

inline IRef<IRc<TZvInputRowBuffer>> FirmParams(const UnicodeString& AId, const UnicodeString& AName, int AVer) {
  auto p = TRc<TZvInputRowBuffer>::New(new TZvInputRowBuffer());
  p->Get()->NewStrData(u"ID", AId);
  p->Get()->NewStrData(u"NAME", AName);
  p->Get()->NewIntData(u"VER", AVer);
  return p;
}
