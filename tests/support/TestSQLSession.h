// The SQL side of a test backend session: prepared SQL commands over an
// in-process SQLite database (":memory:", one per session object), scripted
// commands for answers a database does not give at will, the persistence
// and extra-fields descriptors of test classes, held commands with their
// identifiers, and a recording profiler.
//
// An SQLite command runs the text its builder gave, binding its ":NAME"
// parameters from the row buffer's columns of that name, and fills result
// rows with the columns' types: INT/INTEGER 32-bit integers, BIGINT/INT64
// 64-bit ones, REAL/FLOAT/DOUBLE/NUMERIC floats, DATETIME/TIMESTAMP date
// times, BLOB blobs, MEMO memos, CHAR(n)/VARCHAR(n) texts of n characters,
// other texts 255 characters; an expression column takes the type of its
// first value.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "Backend.Types.h"
#include "iRc.h"
#include "uProfilerACe.h"
#include "uRepObj.h"
#include "uZvSQLite3.h"

// The common counters of the test commands.
class TTestSQLCommandBase : public TInterfacedObject, public virtual IZvSQLCommand {
 public:
  bool GetOpened() override { return fOpened; }
  UnicodeString GetSQL() override { return fSQL; }
  void SetSQL(const UnicodeString& AValue) override { fSQL = AValue; }
  void Close() override;
  void BindServerInputParams(TZvInputRowBuffer* AParams) override { ++Binds; }
  int32_t GetSQLCommandID() override { return 0; }
  bool Test(const UnicodeString& AOID) override;
  void ClearInputParametersIndexCache() override { ++IndexCacheClears; }

  int Closes = 0, Binds = 0, IndexCacheClears = 0;

 protected:
  UnicodeString fSQL;
  bool fOpened = false;
};

class TTestSQLiteCommand : public TTestSQLCommandBase {
 public:
  TTestSQLiteCommand(std::shared_ptr<TZvSQLite3Database> ADatabase, const UnicodeString& ASQL);
  bool GetEOF() override { return !fHasRow; }
  void Close() override;
  bool Load(const UnicodeString& AOID, TZvRowBuffer* AResult) override;
  void Execute(TZvRowBuffer* AParams, TZvMultiRowsBuffer* AResultRows) override;
  void PrepareStructure(TZvRowBufferStructure* AStructure, TZvRowBuffer* AParams) override;
  bool GetIsSelectSQL() override;
  void Fetch(TZvMultiRowsBuffer* ARowsBuffer) override;
  bool Next() override;
  bool Delete(const UnicodeString& AOID, int32_t AVersion) override;
  void Insert(TZvRowBuffer* AParams) override;
  bool Save(TZvRowBuffer* AParams) override;
  int32_t GetObjectCount() override;
  int32_t RowsAffected() override { return fRowsAffected; }

 private:
  // Binds every parameter: by name from AParams, else AValue(name).
  void Bind(TZvRowBuffer* AParams, const std::function<Variant(const UnicodeString&)>& AValue = nullptr);
  bool Run(TZvRowBuffer* AParams);
  // The result columns into AStructure (values of the current row for
  // expression columns).
  void DescribeColumns(TZvRowBufferStructure& AStructure);
  void FetchInto(TZvCustomRowBuffer& ABuffer);

  std::shared_ptr<TZvSQLite3Database> fDatabase;
  std::unique_ptr<TZvSQLite3Statement> fStatement;
  bool fHasRow = false;
  int32_t fRowsAffected = 0;
};

// Answers what the test sets: Save and Delete answer SaveResult and
// DeleteResult, Load raises LoadFailure when set (else finds no row), a
// select gives the rows of Rows (copied column by column).
class TTestScriptedCommand : public TTestSQLCommandBase {
 public:
  explicit TTestScriptedCommand(const UnicodeString& ASQL = UnicodeString()) { fSQL = ASQL; }
  bool GetEOF() override { return !Rows || fRow >= Rows->RowCount(); }
  bool Load(const UnicodeString& AOID, TZvRowBuffer* AResult) override;
  void Execute(TZvRowBuffer* AParams, TZvMultiRowsBuffer* AResultRows) override;
  void PrepareStructure(TZvRowBufferStructure* AStructure, TZvRowBuffer* AParams) override;
  bool GetIsSelectSQL() override { return static_cast<bool>(Rows); }
  void Fetch(TZvMultiRowsBuffer* ARowsBuffer) override;
  bool Next() override;
  bool Delete(const UnicodeString& AOID, int32_t AVersion) override;
  void Insert(TZvRowBuffer* AParams) override { ++Executes; }
  bool Save(TZvRowBuffer* AParams) override;
  int32_t GetObjectCount() override { return ObjectCount; }
  int32_t RowsAffected() override { return RowsAffectedValue; }

  bool SaveResult = true, DeleteResult = true;
  UnicodeString LoadFailure;
  std::shared_ptr<TZvParamMultiRowsBuffer> Rows;
  int32_t RowsAffectedValue = 1, ObjectCount = 0;
  int Executes = 0;
  // The parameter columns of each Execute ("A;B").
  std::vector<UnicodeString> ExecutedColumns;

 private:
  int32_t fRow = 0;
};

// Records EnterProc and ExitProc as "Enter <class> <method>" and
// "Exit <class> <method>".
class TTestProfiler : public TInterfacedObject, public virtual IZvProfiler {
 public:
  void EnterProc(const UnicodeString& AClassName, const UnicodeString& AMethodName,
                 const IRef<IZvMethodData>&) override {
    Calls.push_back(u"Enter " + AClassName + u" " + AMethodName);
  }
  void ExitProc(const UnicodeString& AClassName, const UnicodeString& AMethodName,
                const IRef<IZvMethodData>&) override {
    Calls.push_back(u"Exit " + AClassName + u" " + AMethodName);
    if (FailExit) throw Exception(u"profiler exit failed");
  }
  bool GetEnabled() override { return Enabled; }
  bool Enabled = true;
  bool FailExit = false;  // every ExitProc raises after recording
  std::vector<UnicodeString> Calls;
};

class TTestSQLSession : public TInterfacedObject {
 public:
  // The descriptors belong to AAppContext, else to a context of its own.
  explicit TTestSQLSession(const IRef<IZvApplicationContext>& AAppContext = nullptr);
  ~TTestSQLSession() override;

  // Runs setup statements on the session's database.
  void Exec(const UnicodeString& ASQL) { Database->Execute(ASQL); }
  // The class's persistence descriptor, made on first use.
  TZvPersistSQLClassDescriptor& DefineClass(const TGUID& APersistClassId);
  void SetExtraFields(const TGUID& APersistClassId, const std::vector<UnicodeString>& ANames);

  IRef<IRc<TZvPersistSQLClassDescriptor>> GetPersistDescriptor(const TGUID& APersistClassId);
  IRef<IRc<TZvBOExtraFieldsDescriptor>> GetExtraFieldsDescriptor(const TGUID& APersistClassId);
  // A command kept under its key is given again unless its text depended
  // on the parameters; else the builder makes the text and MakeCommand (or
  // SQLite) the command.
  TPair<bool, IRef<IZvSQLCommand>> GetSQLCommand(const UnicodeString& AKey,
                                                 const std::function<UnicodeString(bool&)>& ABuilder);
  UnicodeString HoldSQLCommand(const UnicodeString& AKey, const TGUID& APersistClassId, int32_t ACode,
                               const TMaybe<UnicodeString>& AObjId, const TPair<bool, IRef<IZvSQLCommand>>& ACommand);
  // A record without command for an unknown identifier.
  THoldSQLCommand GetHoldSQLCommand(const UnicodeString& AHoldId);
  // Closes and forgets the held command.
  void ReleaseHoldSQLCommand(const UnicodeString& AHoldId);

  // Commands made so far that are still open.
  int OpenCommands() const;
  int HeldCommands() const { return static_cast<int>(fHeld.size()); }

  std::shared_ptr<TZvSQLite3Database> Database;
  // When set and answering a command, that command is used for the key.
  std::function<IRef<IZvSQLCommand>(const UnicodeString& AKey, const UnicodeString& ASQL)> MakeCommand;
  std::vector<UnicodeString> Keys;      // every key asked for, in order
  std::vector<UnicodeString> BuiltSQL;  // every text a builder gave
  std::vector<bool> BuilderFlags;
  std::vector<IRef<IZvSQLCommand>> Made;

 private:
  IRef<IZvApplicationContext> fAppContext;
  bool fOwnContext = false;
  std::map<TGUID, IRef<IRc<TZvPersistSQLClassDescriptor>>> fClasses;
  std::map<TGUID, IRef<IRc<TZvBOExtraFieldsDescriptor>>> fExtraFields;
  std::map<UnicodeString, IRef<IZvSQLCommand>> fPrepared;
  std::map<UnicodeString, THoldSQLCommand> fHeld;
  int fHoldCounter = 0;
};
