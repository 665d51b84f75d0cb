// The entity backend's database work inside the backend service: loading,
// inserting, updating, deleting and counting the rows of one persistence
// class, and running persist actions (once, per batch row, or only
// prepared) with paged reading of their rows. Only the backend service
// calls these: they need its execution context and database session.
//
// SQL text comes from the class's templates in the repository. Extra-field
// names are pasted into the templates unquoted, so each must pass
// CFxStructure::ValidateNameForSQL first; values always go as bound
// parameters. A persist action's text parameters ("@" names, "@{SQL}") are
// pasted into the action's SQL once, never scanned again: the backend takes
// commands only from authenticated clients of the installation.
#pragma once

#include <functional>

#include "Backend.Db.Types.h"
#include "Backend.Types.h"
#include "iRc.h"
#include "uRowBuffer.h"

inline constexpr const char16_t* SZvRecordChanged = u"Záznam byl změněn jiným uživatelem";
inline constexpr const char16_t* SZvBatchNoRowAffected =
    u"Příkaz v dávce se nevykonal, záznam byl změněn jiným uživatelem.";
inline constexpr const char16_t* SZvBatchManyRowsAffected = u"Příkaz v dávce se vykonal více něž jednou.";
inline constexpr const char16_t* SZvInvalidExtraField = u"Neplatný název doplňkové položky \"%s\" třídy %s.";

constexpr int ZvErrRecordChanged = 18;
constexpr int ZvErrBatchRowsAffected = 1110;

// One column of the buffer's current row as a variant: text and memo as
// strings, integer as a 32-bit integer, float as a double, 64-bit integer
// as such, blob as a byte array holding exactly its bytes (a null value
// reads as the getters give it: empty text, 0, no bytes); other types give
// an empty variant.
Variant RowBufferValueToVariant(TZvCustomRowBuffer* ABuffer, int32_t AIndex);

// Reads rows of an open command into ARows until its end, or until the rows
// read exceed a positive byte budget (always at least one row when there is
// one); true when rows remain unread.
bool FetchActionRows(const IRef<IZvSQLCommand>& ACommand, TZvParamMultiRowsBuffer* ARows, int32_t ABudget);

// With ACheck, anything but exactly one affected row raises ZvError 1110;
// the parameters' "OBJID" column becomes its extended text.
void CheckBatchResult(bool ACheck, int32_t ARowsAffected, TZvParamRowBuffer* AParams);

// The work of a command in the implicit transaction: a writing call
// (AIsReadOnly false) outside a transaction of the session starts one
// (read committed), commits it after the body and rolls it back when the
// body or the commit fails; a transaction the client opened is left alone.
struct Transaction {
  Transaction() = delete;
  template <class T>
  static T Run(const IRef<IContext>& AContext, const std::function<T()>& ABody, bool AIsReadOnly) {
    IRef<IZvBackendDBConnection> connection = AContext->GetSession()->GetConnection();
    bool owns = !AIsReadOnly && !connection->InTransaction();
    if (owns) connection->StartTransaction(taReadCommited);
    try {
      T result = ABody();
      if (owns) connection->Commit();
      return result;
    } catch (...) {
      if (owns) RollbackKeepingFailure(connection);
      throw;
    }
  }

 private:
  // A failing rollback does not replace the failure being raised.
  static void RollbackKeepingFailure(const IRef<IZvBackendDBConnection>& AConnection);
};

// The row of an object of the class, or nil when there is none.
IRef<IRc<TZvRowBuffer>> ExecuteLoadSQL(const IRef<IContext>& AContext, const TGUID& APersistClassId,
                                       const UnicodeString& AObjId);
void ExecuteInsertSQL(const IRef<IContext>& AContext, const TGUID& APersistClassId,
                      const IRef<IRc<TZvInputRowBuffer>>& AParams);
// A template update that changed no row raises ZvError 18 (a change by
// another user); a procedure call that answers so does not.
void ExecuteUpdateSQL(const IRef<IContext>& AContext, const TGUID& APersistClassId,
                      const IRef<IRc<TZvInputRowBuffer>>& AParams);
void ExecuteDeleteSQL(const IRef<IContext>& AContext, const TGUID& APersistClassId, const UnicodeString& AObjId,
                      int32_t AObjVer);
int32_t ExecuteCountSQL(const IRef<IContext>& AContext, const TGUID& APersistClassId);

// The session's prepared command of the action under AKey; its builder
// takes the class or the object action's SQL and pastes the item's text
// parameters into it (flagging the text as depending on the parameters).
TZvSQLCommandPair GetCommandForAction(const IRef<ISession>& ASession, const TActionItem& AItem,
                                      const UnicodeString& AKey);
// Runs the action once, reading rows up to the item's byte budget; a
// command with rows left stays held in the session under the result's
// hold identifier.
TActionResult ExecuteActionSQL(const IRef<IContext>& AContext, const TActionItem& AItem);
// The result's columns without running the action.
TActionResult PrepareActionSQL(const IRef<IContext>& AContext, const TActionItem& AItem);
// Runs the action once per batch row in one transaction; every row read.
TActionResult ExecuteBatchActionSQL(const IRef<IContext>& AContext, const TActionItem& AItem);
