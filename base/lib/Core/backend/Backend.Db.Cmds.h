// The entity backend's commands and replies: loading, testing, writing and
// counting entities, the session's transactions and tasks, and persist
// actions with paged reads of their rows. The client builds and sends
// them; Run executes inside the backend service.
//
// Writing commands and the count run in the implicit transaction of
// Transaction::Run; loads never open one. A cached load of an entity the
// context already sent answers only its key (TCachedMsg).
#pragma once

#include "Backend.Db.Types.h"
#include "Backend.Types.h"
#include "iRc.h"

// ---------------------------------------------------------------------------
// Interfaces

struct ILoadEntityCmd : public virtual ICmd {
  // The GUID the session uses to find the class's SQL descriptor; the entity routines such as
  // ExecuteLoadSQL take the same value as their APersistClassId.
  virtual TGUID PersistClassId() = 0;
  virtual UnicodeString ObjId() = 0;
  virtual bool Cached() = 0;
};
// ICmd is a virtual base here as in the other command interfaces, so a class that also reaches
// ICmd through another virtual path holds a single ICmd rather than two ambiguous ones.
struct IEntityExistsCmd : public virtual ICmd {
  virtual TGUID PersistClassId() = 0;
  virtual UnicodeString ObjId() = 0;
};
struct IDeleteEntityCmd : public virtual ICmd {
  virtual TGUID PersistClassId() = 0;
  virtual UnicodeString ObjId() = 0;
  // The version the caller believes the object has. ExecuteDeleteSQL hands such a version to the
  // command together with the identifier, and a DELETE statement that reports no success raises
  // the record-changed error.
  virtual int32_t ObjVer() = 0;
};
struct IInsertEntityCmd : public virtual ICmd {
  virtual TGUID PersistClassId() = 0;
  virtual IRef<IRc<TZvInputRowBuffer>> Params() = 0;
};
// No identifier or version stands beside the row: ExecuteUpdateSQL receives just the class and the
// values, so whatever the update statement needs to find its record must be among the named
// values.
struct IUpdateEntityCmd : public virtual ICmd {
  virtual TGUID PersistClassId() = 0;
  virtual IRef<IRc<TZvInputRowBuffer>> Params() = 0;
};
struct IEntityCountCmd : public virtual ICmd {
  virtual TGUID PersistClassId() = 0;
};
struct IStartTransactionCmd : public virtual ICmd {
  virtual TZvTransactionType TransactionType() = 0;
};
// Declares nothing of its own, so the kind of command is the whole request.
struct ICommitTransactionCmd : public virtual ICmd {};
struct IRollbackTransactionCmd : public virtual ICmd {};
// The interface exposes no data, although TCreateOIDCmd does send a class identifier.
struct ICreateOIDCmd : public virtual ICmd {};
struct IGetDBVersionCmd : public virtual ICmd {};
struct ISetClientIdentifierCmd : public virtual ICmd {
  virtual UnicodeString Value() = 0;
};
// The database is named by its connection's GUID, unlike the connection test, which sends its
// parameters as text.
struct ICreateDatabaseCmd : public virtual ICmd {
  virtual TGUID ConnectionId() = 0;
};
struct IDropDatabaseCmd : public virtual ICmd {
  virtual TGUID ConnectionId() = 0;
};
struct ISetRunningTestsCmd : public virtual ICmd {
  virtual bool IsRunning() = 0;
};
struct ITestConnectionCmd : public virtual ICmd {};

struct IExecuteActionCmd : public virtual ICmd {
  virtual TActionItem Action() = 0;
};
// Takes the same item as an execution, so a caller can ask for the columns of an action and then
// execute it without building a second description.
struct IPrepareActionCmd : public virtual ICmd {
  virtual TActionItem Action() = 0;
};
struct IExecuteActionNextDataCmd : public virtual ICmd {
  // The previous page's result: the held command and the budget asked for.
  virtual TActionResult Action() = 0;
};

struct ILoadEntityMsg : public virtual IMsg {
  virtual IRef<IRc<TZvRowBuffer>> Row() = 0;
  // The packed persistence class identifier followed by the object's.
  virtual UnicodeString Key() = 0;
};
struct IExecuteActionMsg : public virtual IMsg {
  virtual TActionResult Result() = 0;
};
// Has the same shape as the execution reply. In a result built by PrepareActionSQL the rows buffer
// carries the column structure but no fetched rows, and the hold identifier is empty.
struct IPrepareActionMsg : public virtual IMsg {
  virtual TActionResult Result() = 0;
};

// ---------------------------------------------------------------------------
// Entity commands

// The object identifier, or the name of a column of a row loaded one level
// up ("variable.column") that holds it.
class TLoadEntityCmd : public TCmd, public virtual ILoadEntityCmd {
 public:
  static IRef<ILoadEntityCmd> New(const TGUID& APersistClassId, const UnicodeString& AObjId, bool ACached);
  TGUID PersistClassId() override { return fPersistClassId; }
  UnicodeString ObjId() override { return fObjId; }
  bool Cached() override { return fCached; }
  IRef<IMsg> Run(const IRef<IContext>& AContext) override;
  // Serialize and Deserialize must handle the same fields in the same order and with matching
  // types; a field added to one side alone shifts everything read after it.
  void Serialize(const IRef<IZvTCPWriter>& AWriter) override;
  void Deserialize(const IRef<IZvTCPReader>& AReader) override;

 private:
  TGUID fPersistClassId{};
  // Kept as the text that was given: for an identifier taken from a row loaded earlier, ObjId()
  // returns the reference, such as "order.CUSTOMER", and not the value found there.
  UnicodeString fObjId;
  bool fCached = false;
};

// Carries the same class and identifier as a load but no cached flag, since its interface asks
// about existence and not about a row.
class TEntityExistsCmd : public TCmd, public virtual IEntityExistsCmd {
 public:
  static IRef<IEntityExistsCmd> New(const TGUID& APersistClassId, const UnicodeString& AObjId);
  TGUID PersistClassId() override { return fPersistClassId; }
  UnicodeString ObjId() override { return fObjId; }
  IRef<IMsg> Run(const IRef<IContext>& AContext) override;
  void Serialize(const IRef<IZvTCPWriter>& AWriter) override;
  void Deserialize(const IRef<IZvTCPReader>& AReader) override;

 private:
  TGUID fPersistClassId{};
  UnicodeString fObjId;
};

// The one entity command here that sends a version as a field of its own; the update has to carry
// its version, if it uses one, inside the row of values.
class TDeleteEntityCmd : public TCmd, public virtual IDeleteEntityCmd {
 public:
  static IRef<IDeleteEntityCmd> New(const TGUID& APersistClassId, const UnicodeString& AObjId, int32_t AObjVer);
  TGUID PersistClassId() override { return fPersistClassId; }
  UnicodeString ObjId() override { return fObjId; }
  int32_t ObjVer() override { return fObjVer; }
  IRef<IMsg> Run(const IRef<IContext>& AContext) override;
  void Serialize(const IRef<IZvTCPWriter>& AWriter) override;
  void Deserialize(const IRef<IZvTCPReader>& AReader) override;

 private:
  TGUID fPersistClassId{};
  UnicodeString fObjId;
  int32_t fObjVer = 0;
};

// Insert and update: the class and one row of named values.
class TEntityParamsCmd : public TCmd {
 public:
  // Written once for both derived commands, so an insert and an update have the same layout on the
  // wire. The registered command type is what tells them apart, and a change here affects both.
  void Serialize(const IRef<IZvTCPWriter>& AWriter) override;
  void Deserialize(const IRef<IZvTCPReader>& AReader) override;

 protected:
  // Protected because this base implements neither command interface; each derived class answers
  // PersistClassId and Params from these fields itself.
  TGUID fPersistClassId{};
  // Refers to no row in a newly made object, so Params() has a row to return just after New or
  // Deserialize has supplied one.
  IRef<IRc<TZvInputRowBuffer>> fParams;
};

class TInsertEntityCmd : public TEntityParamsCmd, public virtual IInsertEntityCmd {
 public:
  static IRef<IInsertEntityCmd> New(const TGUID& APersistClassId, const IRef<IRc<TZvInputRowBuffer>>& AParams);
  TGUID PersistClassId() override { return fPersistClassId; }
  // Returns another reference to the command's counted row, not a copy of its values, so a change
  // made through it is also seen by the command.
  IRef<IRc<TZvInputRowBuffer>> Params() override { return fParams; }
  IRef<IMsg> Run(const IRef<IContext>& AContext) override;
};

class TUpdateEntityCmd : public TEntityParamsCmd, public virtual IUpdateEntityCmd {
 public:
  static IRef<IUpdateEntityCmd> New(const TGUID& APersistClassId, const IRef<IRc<TZvInputRowBuffer>>& AParams);
  TGUID PersistClassId() override { return fPersistClassId; }
  IRef<IRc<TZvInputRowBuffer>> Params() override { return fParams; }
  IRef<IMsg> Run(const IRef<IContext>& AContext) override;
};

// Needs the class alone: ExecuteCountSQL takes no filter and counts through the class's CmdAllIDs
// template.
class TEntityCountCmd : public TCmd, public virtual IEntityCountCmd {
 public:
  static IRef<IEntityCountCmd> New(const TGUID& APersistClassId);
  TGUID PersistClassId() override { return fPersistClassId; }
  IRef<IMsg> Run(const IRef<IContext>& AContext) override;
  // One GUID is the whole body, and the reader below must take exactly that. The other commands
  // with a single value follow the same inline pattern.
  void Serialize(const IRef<IZvTCPWriter>& AWriter) override { AWriter->WriteGuid(fPersistClassId); }
  void Deserialize(const IRef<IZvTCPReader>& AReader) override { fPersistClassId = AReader->ReadGuid(); }

 private:
  TGUID fPersistClassId{};
};

// ---------------------------------------------------------------------------
// Session commands

class TStartTransactionCmd : public TCmd, public virtual IStartTransactionCmd {
 public:
  static IRef<IStartTransactionCmd> New(TZvTransactionType ATransactionType);
  TZvTransactionType TransactionType() override { return fTransactionType; }
  IRef<IMsg> Run(const IRef<IContext>& AContext) override;
  // The form written here must be one that Deserialize can check against the enumeration, so a new
  // transaction type has to be covered by both.
  void Serialize(const IRef<IZvTCPWriter>& AWriter) override;
  // A type outside the enumeration fails the assertion.
  void Deserialize(const IRef<IZvTCPReader>& AReader) override;

 private:
  // The type a newly made object has before New or Deserialize sets another one.
  TZvTransactionType fTransactionType = taReadCommited;
};

// Has no fields and therefore overrides neither Serialize nor Deserialize, leaving both to TCmd. A
// field added here would need both overrides, or it would be lost on the way to the backend.
class TCommitTransactionCmd : public TCmd, public virtual ICommitTransactionCmd {
 public:
  static IRef<ICommitTransactionCmd> New() { return MakeObj<TCommitTransactionCmd>(); }
  IRef<IMsg> Run(const IRef<IContext>& AContext) override;
};

class TRollbackTransactionCmd : public TCmd, public virtual IRollbackTransactionCmd {
 public:
  static IRef<IRollbackTransactionCmd> New() { return MakeObj<TRollbackTransactionCmd>(); }
  IRef<IMsg> Run(const IRef<IContext>& AContext) override;
};

class TCreateOIDCmd : public TCmd, public virtual ICreateOIDCmd {
 public:
  static IRef<ICreateOIDCmd> New(const TGUID& AClassId);
  IRef<IMsg> Run(const IRef<IContext>& AContext) override;
  void Serialize(const IRef<IZvTCPWriter>& AWriter) override { AWriter->WriteGuid(fClassId); }
  void Deserialize(const IRef<IZvTCPReader>& AReader) override { fClassId = AReader->ReadGuid(); }

 private:
  // Travels with the command but has no accessor, so code that holds an ICreateOIDCmd cannot read
  // the class back; Run works on the field directly.
  TGUID fClassId{};
};

// Like the commit and rollback commands it has nothing to write, and New can therefore build it
// inline without arguments.
class TGetDBVersionCmd : public TCmd, public virtual IGetDBVersionCmd {
 public:
  static IRef<IGetDBVersionCmd> New() { return MakeObj<TGetDBVersionCmd>(); }
  IRef<IMsg> Run(const IRef<IContext>& AContext) override;
};

class TSetClientIdentifierCmd : public TCmd, public virtual ISetClientIdentifierCmd {
 public:
  static IRef<ISetClientIdentifierCmd> New(const UnicodeString& AValue);
  UnicodeString Value() override { return fValue; }
  IRef<IMsg> Run(const IRef<IContext>& AContext) override;
  void Serialize(const IRef<IZvTCPWriter>& AWriter) override { AWriter->WriteString(fValue); }
  void Deserialize(const IRef<IZvTCPReader>& AReader) override { fValue = AReader->ReadString(); }

 private:
  // An empty string is a valid value on the wire and is what a newly made object holds, so the
  // command itself does not tell "empty" from "not set".
  UnicodeString fValue;
};

class TCreateDatabaseCmd : public TCmd, public virtual ICreateDatabaseCmd {
 public:
  static IRef<ICreateDatabaseCmd> New(const TGUID& AConnectionId);
  TGUID ConnectionId() override { return fConnectionId; }
  IRef<IMsg> Run(const IRef<IContext>& AContext) override;
  void Serialize(const IRef<IZvTCPWriter>& AWriter) override { AWriter->WriteGuid(fConnectionId); }
  void Deserialize(const IRef<IZvTCPReader>& AReader) override { fConnectionId = AReader->ReadGuid(); }

 private:
  TGUID fConnectionId{};
};

// Has the same body as TCreateDatabaseCmd, one connection GUID, so the command type alone decides
// between creating and dropping. Keep the two registrations distinct.
class TDropDatabaseCmd : public TCmd, public virtual IDropDatabaseCmd {
 public:
  static IRef<IDropDatabaseCmd> New(const TGUID& AConnectionId);
  TGUID ConnectionId() override { return fConnectionId; }
  IRef<IMsg> Run(const IRef<IContext>& AContext) override;
  void Serialize(const IRef<IZvTCPWriter>& AWriter) override { AWriter->WriteGuid(fConnectionId); }
  void Deserialize(const IRef<IZvTCPReader>& AReader) override { fConnectionId = AReader->ReadGuid(); }

 private:
  TGUID fConnectionId{};
};

class TSetRunningTestsCmd : public TCmd, public virtual ISetRunningTestsCmd {
 public:
  static IRef<ISetRunningTestsCmd> New(bool AIsRunning);
  bool IsRunning() override { return fIsRunning; }
  IRef<IMsg> Run(const IRef<IContext>& AContext) override;
  void Serialize(const IRef<IZvTCPWriter>& AWriter) override { AWriter->WriteBoolean(fIsRunning); }
  void Deserialize(const IRef<IZvTCPReader>& AReader) override { fIsRunning = AReader->ReadBoolean(); }

 private:
  // False until set, so an object that has not been filled does not claim that tests are running.
  bool fIsRunning = false;
};

class TTestConnectionCmd : public TCmd, public virtual ITestConnectionCmd {
 public:
  static IRef<ITestConnectionCmd> New(const UnicodeString& AConnectionParams);
  IRef<IMsg> Run(const IRef<IContext>& AContext) override;
  void Serialize(const IRef<IZvTCPWriter>& AWriter) override { AWriter->WriteString(fConnectionParams); }
  void Deserialize(const IRef<IZvTCPReader>& AReader) override { fConnectionParams = AReader->ReadString(); }

 private:
  // Without an accessor in ITestConnectionCmd: the text is passed to New, crosses the wire and is
  // then available to Run alone.
  UnicodeString fConnectionParams;
};

// ---------------------------------------------------------------------------
// Action commands

// Before the work, the item's parameters gain "OBJID" (its object
// identifier, resolved in the context's environment) when it has a
// non-empty one, and "@{SQL}" when it carries an SQL text.
class TExecuteActionCmd : public TCmd, public virtual IExecuteActionCmd {
 public:
  static IRef<IExecuteActionCmd> New(const TActionItem& AnAction);
  TActionItem Action() override { return fAction; }
  // The item's flag; an item read from the wire does not carry it.
  bool GetTriggeredByUser() override { return fAction.TriggeredByUser; }
  IRef<IMsg> Run(const IRef<IContext>& AContext) override;
  // The item writes itself, so its wire layout is changed in TActionItem and not here.
  // TPrepareActionCmd sends the same item and changes along with it.
  void Serialize(const IRef<IZvTCPWriter>& AWriter) override { fAction.Serialize(AWriter); }
  void Deserialize(const IRef<IZvTCPReader>& AReader) override;

 private:
  TActionItem fAction;
};

// Unlike TExecuteActionCmd it does not override GetTriggeredByUser, so the item's flag has no
// effect on what this command answers there.
class TPrepareActionCmd : public TCmd, public virtual IPrepareActionCmd {
 public:
  static IRef<IPrepareActionCmd> New(const TActionItem& AnAction);
  TActionItem Action() override { return fAction; }
  IRef<IMsg> Run(const IRef<IContext>& AContext) override;
  void Serialize(const IRef<IZvTCPWriter>& AWriter) override { fAction.Serialize(AWriter); }
  void Deserialize(const IRef<IZvTCPReader>& AReader) override;

 private:
  TActionItem fAction;
};

// The next page of a held result: the previous page's result names the
// held command, the budget (0 the whole rest, below 0 nothing: the command
// is only released) and the columns.
class TExecuteActionNextDataCmd : public TCmd, public virtual IExecuteActionNextDataCmd {
 public:
  static IRef<IExecuteActionNextDataCmd> New(const TActionResult& AAction);
  TActionResult Action() override { return fAction; }
  IRef<IMsg> Run(const IRef<IContext>& AContext) override;
  // Written by the result's own Serialize, the one TExecuteActionMsg uses for its reply, so the
  // answer to one page and the request for the next share a layout.
  void Serialize(const IRef<IZvTCPWriter>& AWriter) override { fAction.Serialize(AWriter); }
  void Deserialize(const IRef<IZvTCPReader>& AReader) override;

 private:
  // Holds the previous page's TActionResult and not an action item, although the accessor is
  // called Action() as in the other two commands.
  TActionResult fAction;
};

// ---------------------------------------------------------------------------
// Replies

class TLoadEntityMsg : public TMsg, public virtual ILoadEntityMsg {
 public:
  // The row's columns by name (case-insensitive); an unknown name is empty.
  class TEnv : public TInterfacedObject, public virtual IEnv {
   public:
    // Takes the reference by value and moves it into the field, so a caller that passes a
    // temporary pays for no extra reference count.
    explicit TEnv(IRef<IRc<TZvRowBuffer>> ARow) : fRow(std::move(ARow)) {}
    Variant Apply(const UnicodeString& AName) override;

   private:
    // A counted reference of its own: the environment can outlive the message that made it, and
    // the row stays alive with it.
    IRef<IRc<TZvRowBuffer>> fRow;
  };

  static IRef<ILoadEntityMsg> New(const IRef<IRc<TZvRowBuffer>>& ARow, const UnicodeString& AKey);
  IRef<IRc<TZvRowBuffer>> Row() override { return fRow; }
  UnicodeString Key() override { return fKey; }
  // Each call makes a new environment, but all of them read the same row.
  IRef<IEnv> NewEnv() override { return MakeObj<TEnv>(fRow); }
  void Serialize(const IRef<IZvTCPWriter>& AWriter) override;
  void Deserialize(const IRef<IZvTCPReader>& AReader) override;

 private:
  IRef<IRc<TZvRowBuffer>> fRow;
  UnicodeString fKey;
};

// The result rows' columns by name, on the current row.
class TActionRowsEnv : public TInterfacedObject, public virtual IEnv {
 public:
  explicit TActionRowsEnv(IRef<IRc<TZvParamMultiRowsBuffer>> ARows) : fRows(std::move(ARows)) {}
  // The answer follows the buffer's cursor: with the cursor on the first row a name yields that
  // row's value, and after a move the same environment yields the next row's. Code that shares the
  // buffer must therefore mind who moves it.
  Variant Apply(const UnicodeString& AName) override;

 private:
  IRef<IRc<TZvParamMultiRowsBuffer>> fRows;
};

class TExecuteActionMsg : public TMsg, public virtual IExecuteActionMsg {
 public:
  using TEnv = TActionRowsEnv;
  static IRef<IExecuteActionMsg> New(const TActionResult& AResult);
  TActionResult Result() override { return fResult; }
  // The environment gets just the rows. The hold identifier, the affected count and the other
  // parts of the result are reached through Result().
  IRef<IEnv> NewEnv() override { return MakeObj<TEnv>(fResult.Rows); }
  void Serialize(const IRef<IZvTCPWriter>& AWriter) override { fResult.Serialize(AWriter); }
  void Deserialize(const IRef<IZvTCPReader>& AReader) override { fResult.Deserialize(AReader); }

 private:
  TActionResult fResult;
};

// Repeats the body of TExecuteActionMsg under a type of its own, so a receiver can tell a reply
// that describes columns from one that carries data.
class TPrepareActionMsg : public TMsg, public virtual IPrepareActionMsg {
 public:
  using TEnv = TActionRowsEnv;
  static IRef<IPrepareActionMsg> New(const TActionResult& AResult);
  TActionResult Result() override { return fResult; }
  IRef<IEnv> NewEnv() override { return MakeObj<TEnv>(fResult.Rows); }
  void Serialize(const IRef<IZvTCPWriter>& AWriter) override { fResult.Serialize(AWriter); }
  void Deserialize(const IRef<IZvTCPReader>& AReader) override { fResult.Deserialize(AReader); }

 private:
  // Kept by value, while its Rows member is a counted reference; copies handed out by Result()
  // therefore share one rows buffer and its cursor.
  TActionResult fResult;
};

// Registers the nineteen commands and three replies of the entity backend.
void BackendDbInitialization();
void BackendDbFinalization();
