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

#include "Backend.Db.Types.h"
#include "Backend.Types.h"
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
