// The entity backend on the client: entity queries (which referenced
// entities load along with an entity) and, with the commands of
// Backend.Db.Cmds, the operations the business layer runs.
#pragma once

#include <initializer_list>

#include "Backend.Db.Types.h"
#include "Backend.Op.h"
#include "Backend.Run.h"
#include "Backend.Types.h"
#include "iGenericsCollections.h"
#include "iRc.h"

struct IZvObjectSpace;
class TZvParameters;

inline constexpr const char16_t* SZvObjectNotFound = u"Objekt nenalezen. PersistCLSID: %s, OID: %s";
constexpr int ZvErrObjectNotFound = 1107;

// Entities loaded so far, by entity key (the packed persistence class
// identifier and the object identifier); the loads only add to it.
using TEntityCache = IRef<IZvDictionary<UnicodeString, IRef<IEntityValues>>>;
// Fills the parameter row of an insert or update.
using TZvSetParamsProc = std::function<void(TZvInputRowBuffer&)>;

// The loaded row of a parent entity and its entity key.
struct TParentResult {
  IRef<IRc<TZvRowBuffer>> Buffer;
  UnicodeString Key;
};

namespace Op {
TOp<TVoid> StartTransaction(TZvTransactionType ATransactionType);
TOp<TVoid> CommitTransaction();
TOp<TVoid> RollbackTransaction();
// A load that finds nothing raises ZvError 1107 when its result is taken.
// A cached reply is no load reply and fails the assertion.
TOp<IRef<IEntityValues>> LoadEntity(const TGUID& APersistClassId, const UnicodeString& AObjId, bool ACached);
// The entity with the referenced entities of the query and the operations
// its class adds, in one request; with a cache the server sends an entity
// once per context and the cache gives it again.
TOp<IRef<IEntityValues>> LoadEntity(const IRef<IZvObjectSpace>& AObjectSpace, const IRef<IEntityQuery>& AQuery,
                                    const UnicodeString& AObjId, const TEntityCache& ACache);
TOp<IRef<IEntityValues>> LoadEntity(const IRef<IZvObjectSpace>& AObjectSpace, const IRef<IEntityQuery>& AQuery,
                                    const UnicodeString& AObjId);
TOp<bool> EntityExists(const TGUID& APersistClassId, const UnicodeString& AObjId);
TOp<TVoid> DeleteEntity(const TGUID& APersistClassId, const UnicodeString& AObjId, int32_t AObjVer);
TOp<TVoid> InsertEntity(const TGUID& APersistClassId, const IRef<IRc<TZvInputRowBuffer>>& AParams);
TOp<TVoid> InsertEntity(const TGUID& APersistClassId, const TZvSetParamsProc& ASetParams);
// The parameters (read now) and then the text column "OBJID".
TOp<TVoid> InsertEntity(const TGUID& APersistClassId, const UnicodeString& AObjId, TZvParameters* AParams);
TOp<TVoid> UpdateEntity(const TGUID& APersistClassId, const IRef<IRc<TZvInputRowBuffer>>& AParams);
TOp<TVoid> UpdateEntity(const TGUID& APersistClassId, const TZvSetParamsProc& ASetParams);
TOp<TVoid> UpdateEntity(const TGUID& APersistClassId, const UnicodeString& AObjId, TZvParameters* AParams);
TOp<int32_t> EntityCount(const TGUID& APersistClassId);
TOp<TActionResult> ExecuteAction(const TActionItem& AnAction);
TOp<TActionResult> ExecuteActionNextData(const TActionResult& AAction);
TOp<TVoid> ExecuteVoidAction(const TActionItem& AnAction);
TOp<TActionResult> PrepareAction(const TActionItem& AnAction);
TOp<UnicodeString> CreateOID(const TGUID& AClassId);
TOp<UnicodeString> GetDBVersion();
TOp<TVoid> SetClientIdentifier(const UnicodeString& AValue);
TOp<TVoid> CreateDatabase(const TGUID& AConnectionId);
TOp<TVoid> DropDatabase(const TGUID& AConnectionId);
TOp<TVoid> SetRunningTests(bool AIsRunnig);
TOp<UnicodeString> TestConnection(const UnicodeString& AConnectionParams);
}  // namespace Op

namespace Db {
// Run with the entity backend's shortcuts.
struct Run : public ::Run {
  static UnicodeString CreateOID(const IRef<IZvObjectSpace>& AObjectSpace, const TGUID& AClassId);
  static UnicodeString CreateOID(const IRef<IZvApplicationContext>& AAppContext,
                                 const TMaybe<TSessionConnectionItem>& AConnection, const TGUID& AClassId);
};
}  // namespace Db

// The load of one level of a query tree: ALoadKey alone at the top, below
// it AParent + "." + ALoadKey (the parent level's name and the field).
TOp<TMaybe<IRef<IEntityValues>>> MakeLoadEntityOp(const IRef<IZvObjectSpace>& AObjectSpace,
                                                  const IRef<IEntityQuery>& AQuery, const UnicodeString& ALoadKey,
                                                  const TMaybe<UnicodeString>& AParent, const TEntityCache& ACache);
// Calls every procedure in order.
TEntityProcRef JoinEntityProcs(const TVec<TEntityProcRef>& AProcs);

class EntityQuery {
 public:
  EntityQuery() = delete;
  static IRef<IEntityQuery> New(const TGUID& AClassId, const TGUID& APersistClassId,
                                std::initializer_list<TEntityQueryField> AFields);
  static IRef<IEntityQuery> New(const TGUID& AClassId, const TGUID& APersistClassId,
                                const TVec<TEntityQueryField>& AFields);
  static TEntityQueryField NewField(const UnicodeString& AName, const IRef<IEntityQuery>& AQuery);
  // The query of a class from dotted field paths ("Firm.Address.City"):
  // one field per persistent object link named by a first segment (paths
  // sorted ordinally, neighbours with the same first segment ignoring case
  // go together), its query from the rest of those paths. Paths through
  // unknown fields, fields that are no persistent links, and classes that
  // refuse to be queried give nothing; without a structure manager no
  // path gives a field.
  static IRef<IEntityQuery> Prepare(const IRef<IZvObjectSpace>& AObjectSpace, const TGUID& AClassId,
                                    std::initializer_list<UnicodeString> AFields);
  static IRef<IEntityQuery> Prepare(const IRef<IZvObjectSpace>& AObjectSpace, const TGUID& AClassId,
                                    const TVec<UnicodeString>& AFields);
};
