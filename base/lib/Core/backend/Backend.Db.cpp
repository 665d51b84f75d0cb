/*
 * Turns backend commands into typed operations, each pairing a command with the conversion of its
 * reply, and builds the query trees that drive entity loading. PrepareQuery makes a tree from
 * dotted field paths and the business structure; MakeLoadEntityOp walks the same tree and nests
 * one load inside another, so an entity and its references are described by a single operation.
 * One optional cache is handed down through the whole tree and filled as replies are converted.
 * Apart from the two Db::Run functions, the code here only describes work and leaves running it to
 * the caller.
 */
#include "Backend.Db.h"

#include <algorithm>

#include "iBusinessStructure.h"
#include "iObjectSpaces.h"
#include "Backend.Db.Cmds.h"
#include "iZRLGuids.h"
#include "iZRLStrings.h"
#include "uBusinessStructure.h"
#include "uError.h"
#include "uParams.h"

namespace {

// The text up to the first "." (the whole name without one).
UnicodeString FirstSegment(const UnicodeString& AName) {
  size_t dot = AName.find(u'.');
  return dot == UnicodeString::npos ? AName : AName.substr(0, dot);
}

// Case is ignored, and an empty name matches nothing, not even another empty one.
bool SameFirstSegment(const UnicodeString& A, const UnicodeString& B) {
  return !A.empty() && !B.empty() && AnsiSameText(FirstSegment(A), FirstSegment(B));
}

// Paths are grouped by first segment, and each group becomes one field whose query is built from
// the remainders. For "A.B", "A.C.D" and "E" the result has the field A, prepared from "B" and
// "C.D"; there B has no dot and adds nothing, while C becomes a field of its own. Each level
// strips one segment, so the recursion ends even when classes refer to each other.
IRef<IEntityQuery> PrepareQuery(const IRef<IZvObjectSpace>& AObjectSpace, const TGUID& AClassId,
                                const TVec<UnicodeString>& AFields) {
  TGUID persistClassId = ZvGetPersistCLSIDforCOMCLSID(AObjectSpace, AClassId);
  IRef<IZvBOFieldsStructure> structure;
  StructureManager::Read([&](const IRef<IZvStructureManager>& AManager) { AManager->GetStructure(AClassId, structure); });

  std::vector<UnicodeString> sorted(AFields.begin(), AFields.end());
  // Grouping compares only neighbours, so paths with a common first segment have to be brought
  // together first.
  std::sort(sorted.begin(), sorted.end());
  std::vector<std::vector<UnicodeString>> runs;
  for (size_t i = 0; i < sorted.size(); ++i) {
    // The first path opens a run whatever its text, which keeps runs.back() valid below.
    if (i == 0 || !SameFirstSegment(sorted[i - 1], sorted[i])) runs.emplace_back();
    // A path without a dot asks for nothing beyond the row itself; a run of only such paths stays
    // empty and is skipped later.
    if (sorted[i].find(u'.') != UnicodeString::npos) runs.back().push_back(sorted[i]);
  }

  std::vector<TEntityQueryField> fields;
  for (const auto& run : runs) {
    if (run.empty() || !structure) continue;
    UnicodeString name = FirstSegment(run.front());
    PZvBusinessFieldDescRecord desc = nullptr;
    // Names the structure doesn't know are passed over without an error.
    if (!structure->FindDescByName(name, desc) || !desc) continue;
    // Both kinds must be set: a field that is only persistent, or only an object link, gets no
    // query.
    if ((desc->Kind & ZvFieldKinds({fkPersistent, fkObjectLink})) != ZvFieldKinds({fkPersistent, fkObjectLink}))
      continue;
    // The linked class is asked through its dummy object, which has to implement IEntity; a class
    // that declines is left out of the tree.
    IRef<IEntity> dummy = IntfCast<IEntity>(AObjectSpace->GetDummyObject(desc->CLSID));
    ZRL_ASSERT(dummy);
    if (!dummy->CanQueryEntity()) continue;
    auto subPaths = std::make_shared<std::vector<UnicodeString>>();
    // The path is taken by copy because GetToken cuts the first segment off it: "A.C.D" becomes
    // "C.D".
    for (UnicodeString path : run) {
      ZRLToken::GetToken(path, u".");
      subPaths->push_back(path);
    }
    TGUID linked = desc->CLSID;
    fields.push_back(
        TEntityQueryField::Create(name, PrepareQuery(AObjectSpace, linked, TVec<UnicodeString>(subPaths))));
  }
  return TEntityQuery::Create(AClassId, persistClassId,
                              TVec<TEntityQueryField>(std::make_shared<std::vector<TEntityQueryField>>(fields)));
}

}  // namespace

IRef<IEntityQuery> EntityQuery::New(const TGUID& AClassId, const TGUID& APersistClassId,
                                    std::initializer_list<TEntityQueryField> AFields) {
  return New(AClassId, APersistClassId, TVec<TEntityQueryField>::FromArray(AFields));
}

IRef<IEntityQuery> EntityQuery::New(const TGUID& AClassId, const TGUID& APersistClassId,
                                    const TVec<TEntityQueryField>& AFields) {
  return TEntityQuery::Create(AClassId, APersistClassId, AFields);
}

TEntityQueryField EntityQuery::NewField(const UnicodeString& AName, const IRef<IEntityQuery>& AQuery) {
  return TEntityQueryField::Create(AName, AQuery);
}

IRef<IEntityQuery> EntityQuery::Prepare(const IRef<IZvObjectSpace>& AObjectSpace, const TGUID& AClassId,
                                        std::initializer_list<UnicodeString> AFields) {
  return PrepareQuery(AObjectSpace, AClassId, TVec<UnicodeString>::FromArray(AFields));
}

IRef<IEntityQuery> EntityQuery::Prepare(const IRef<IZvObjectSpace>& AObjectSpace, const TGUID& AClassId,
                                        const TVec<UnicodeString>& AFields) {
  return PrepareQuery(AObjectSpace, AClassId, AFields);
}

// ---------------------------------------------------------------------------
// Operations

namespace {

[[noreturn]] void RaiseNotFound(const TGUID& APersistClassId, const UnicodeString& AObjId) {
  throw ZvError::CreateFmt(ZvErrObjectNotFound, SZvObjectNotFound, esInformational,
                           {ZRLGuid::Pack(APersistClassId), AObjId});
}

// The conversion is stored in the closure since it runs when the reply arrives, after this
// function has returned. The reply must be an IValueMsg.
template <class T, class F>
TOp<T> ValueOp(const IRef<ICmd>& ACmd, F&& AConvert) {
  return TOp<T>::Create(ACmd, [convert = std::forward<F>(AConvert)](const IRef<IMsg>& AReply) {
    return convert(IntfCast<IValueMsg>(AReply)->Value());
  });
}

TOp<UnicodeString> TextOp(const IRef<ICmd>& ACmd) {
  return ValueOp<UnicodeString>(ACmd, [](const Variant& v) { return VarToStr(v); });
}

// Calls ASetParams at once, so whatever the procedure points to need only live until the operation
// has been created, not until it runs.
IRef<IRc<TZvInputRowBuffer>> FilledParams(const TZvSetParamsProc& ASetParams) {
  IRef<IRc<TZvInputRowBuffer>> params = TRc<TZvInputRowBuffer>::New(new TZvInputRowBuffer());
  ASetParams(*params->Get());
  return params;
}

// The returned procedure keeps AParams as a bare pointer, so it must be called while the list
// still exists; InsertEntity and UpdateEntity do so straight away through FilledParams. With a
// null list the buffer gets OBJID alone.
TZvSetParamsProc ParamsWithObjId(const UnicodeString& AObjId, TZvParameters* AParams) {
  return [AObjId, AParams](TZvInputRowBuffer& ABuffer) {
    if (AParams) ABuffer.NewFromParams(AParams);
    ABuffer.NewStrData(u"OBJID", AObjId);
  };
}

using TMaybeValues = TMaybe<IRef<IEntityValues>>;

// No cache and a key absent from it both give Nothing, which callers treat like a missing entity.
TMaybeValues FromCache(const TEntityCache& ACache, const UnicodeString& AKey) {
  IRef<IEntityValues> v;
  if (ACache && ACache->TryGetValue(AKey, v)) return Maybe::Just(v);
  return Maybe::Nothing<IRef<IEntityValues>>();
}

IRef<IEntityValues> Kept(const TEntityCache& ACache, const UnicodeString& AKey, const IRef<IEntityValues>& AValues) {
  if (ACache) ACache->Add(AKey, AValues);
  return AValues;
}

}  // namespace

TOp<TVoid> Op::StartTransaction(TZvTransactionType ATransactionType) {
  return FromCmd(IRef<ICmd>(TStartTransactionCmd::New(ATransactionType)));
}
TOp<TVoid> Op::CommitTransaction() { return FromCmd(IRef<ICmd>(TCommitTransactionCmd::New())); }
TOp<TVoid> Op::RollbackTransaction() { return FromCmd(IRef<ICmd>(TRollbackTransactionCmd::New())); }

// Loads a single row without references or a cache of its own. Its after-load procedure is an
// empty function, not null, so it can be called without a check.
TOp<IRef<IEntityValues>> Op::LoadEntity(const TGUID& APersistClassId, const UnicodeString& AObjId, bool ACached) {
  return TOp<IRef<IEntityValues>>::Create(
      IRef<ICmd>(TLoadEntityCmd::New(APersistClassId, AObjId, ACached)),
      [APersistClassId, AObjId](const IRef<IMsg>& AReply) {
        if (Supports<IEmptyMsg>(AReply)) RaiseNotFound(APersistClassId, AObjId);
        IRef<ILoadEntityMsg> load = Supports<ILoadEntityMsg>(AReply);
        ZRL_ASSERT(load);
        return TEntityValues::Create(load->Row(), [](const IRef<IEntity>&) {}, TVec<TEntityValuesField>());
      });
}

// Loads the root of the tree. Only here does a missing entity raise an error; a missing reference
// deeper down stays as Nothing in its field's values.
TOp<IRef<IEntityValues>> Op::LoadEntity(const IRef<IZvObjectSpace>& AObjectSpace, const IRef<IEntityQuery>& AQuery,
                                        const UnicodeString& AObjId, const TEntityCache& ACache) {
  TGUID persistClassId = AQuery->GetPersistClassId();
  return Map(MakeLoadEntityOp(AObjectSpace, AQuery, AObjId, Maybe::Nothing<UnicodeString>(), ACache),
             [persistClassId, AObjId](const TMaybeValues& AValues) {
               if (AValues.GetIsNothing()) RaiseNotFound(persistClassId, AObjId);
               return AValues.Value();
             });
}

TOp<IRef<IEntityValues>> Op::LoadEntity(const IRef<IZvObjectSpace>& AObjectSpace, const IRef<IEntityQuery>& AQuery,
                                        const UnicodeString& AObjId) {
  return LoadEntity(AObjectSpace, AQuery, AObjId, nullptr);
}

TOp<bool> Op::EntityExists(const TGUID& APersistClassId, const UnicodeString& AObjId) {
  return ValueOp<bool>(IRef<ICmd>(TEntityExistsCmd::New(APersistClassId, AObjId)),
                       [](const Variant& v) { return v.AsBoolean(); });
}

TOp<TVoid> Op::DeleteEntity(const TGUID& APersistClassId, const UnicodeString& AObjId, int32_t AObjVer) {
  return FromCmd(IRef<ICmd>(TDeleteEntityCmd::New(APersistClassId, AObjId, AObjVer)));
}

TOp<TVoid> Op::InsertEntity(const TGUID& APersistClassId, const IRef<IRc<TZvInputRowBuffer>>& AParams) {
  return FromCmd(IRef<ICmd>(TInsertEntityCmd::New(APersistClassId, AParams)));
}
TOp<TVoid> Op::InsertEntity(const TGUID& APersistClassId, const TZvSetParamsProc& ASetParams) {
  return InsertEntity(APersistClassId, FilledParams(ASetParams));
}
TOp<TVoid> Op::InsertEntity(const TGUID& APersistClassId, const UnicodeString& AObjId, TZvParameters* AParams) {
  return InsertEntity(APersistClassId, ParamsWithObjId(AObjId, AParams));
}

TOp<TVoid> Op::UpdateEntity(const TGUID& APersistClassId, const IRef<IRc<TZvInputRowBuffer>>& AParams) {
  return FromCmd(IRef<ICmd>(TUpdateEntityCmd::New(APersistClassId, AParams)));
}
TOp<TVoid> Op::UpdateEntity(const TGUID& APersistClassId, const TZvSetParamsProc& ASetParams) {
  return UpdateEntity(APersistClassId, FilledParams(ASetParams));
}
TOp<TVoid> Op::UpdateEntity(const TGUID& APersistClassId, const UnicodeString& AObjId, TZvParameters* AParams) {
  return UpdateEntity(APersistClassId, ParamsWithObjId(AObjId, AParams));
}

TOp<int32_t> Op::EntityCount(const TGUID& APersistClassId) {
  return ValueOp<int32_t>(IRef<ICmd>(TEntityCountCmd::New(APersistClassId)),
                          [](const Variant& v) { return v.AsInteger(); });
}

TOp<TActionResult> Op::ExecuteAction(const TActionItem& AnAction) {
  return TOp<TActionResult>::Create(IRef<ICmd>(TExecuteActionCmd::New(AnAction)), [](const IRef<IMsg>& AReply) {
    return IntfCast<IExecuteActionMsg>(AReply)->Result();
  });
}

// Takes the previous result and gives one of the same type, so it can be repeated with each new
// result while HoldSQLCommandID is not empty.
TOp<TActionResult> Op::ExecuteActionNextData(const TActionResult& AAction) {
  return TOp<TActionResult>::Create(IRef<ICmd>(TExecuteActionNextDataCmd::New(AAction)), [](const IRef<IMsg>& AReply) {
    return IntfCast<IExecuteActionMsg>(AReply)->Result();
  });
}

TOp<TVoid> Op::ExecuteVoidAction(const TActionItem& AnAction) { return Void(ExecuteAction(AnAction)); }

TOp<TActionResult> Op::PrepareAction(const TActionItem& AnAction) {
  return TOp<TActionResult>::Create(IRef<ICmd>(TPrepareActionCmd::New(AnAction)), [](const IRef<IMsg>& AReply) {
    return IntfCast<IPrepareActionMsg>(AReply)->Result();
  });
}

TOp<UnicodeString> Op::CreateOID(const TGUID& AClassId) { return TextOp(IRef<ICmd>(TCreateOIDCmd::New(AClassId))); }
TOp<UnicodeString> Op::GetDBVersion() { return TextOp(IRef<ICmd>(TGetDBVersionCmd::New())); }
TOp<TVoid> Op::SetClientIdentifier(const UnicodeString& AValue) {
  return FromCmd(IRef<ICmd>(TSetClientIdentifierCmd::New(AValue)));
}
TOp<TVoid> Op::CreateDatabase(const TGUID& AConnectionId) {
  return FromCmd(IRef<ICmd>(TCreateDatabaseCmd::New(AConnectionId)));
}
TOp<TVoid> Op::DropDatabase(const TGUID& AConnectionId) {
  return FromCmd(IRef<ICmd>(TDropDatabaseCmd::New(AConnectionId)));
}
TOp<TVoid> Op::SetRunningTests(bool AIsRunnig) { return FromCmd(IRef<ICmd>(TSetRunningTestsCmd::New(AIsRunnig))); }
TOp<UnicodeString> Op::TestConnection(const UnicodeString& AConnectionParams) {
  return TextOp(IRef<ICmd>(TTestConnectionCmd::New(AConnectionParams)));
}

UnicodeString Db::Run::CreateOID(const IRef<IZvObjectSpace>& AObjectSpace, const TGUID& AClassId) {
  // Unqualified Op is here the function that runs an operation, so the factory of operations needs
  // the leading colons.
  return Op<UnicodeString>(AObjectSpace, ::Op::CreateOID(AClassId));
}

UnicodeString Db::Run::CreateOID(const IRef<IZvApplicationContext>& AAppContext,
                                 const TMaybe<TSessionConnectionItem>& AConnection, const TGUID& AClassId) {
  return Op<UnicodeString>(AAppContext, AConnection, ::Op::CreateOID(AClassId));
}

// The procedures run in list order on the same entity, and null ones are skipped; if one throws,
// those after it don't run.
TEntityProcRef JoinEntityProcs(const TVec<TEntityProcRef>& AProcs) {
  return [AProcs](const IRef<IEntity>& AEntity) {
    for (const TEntityProcRef& p : AProcs)
      if (p) p(AEntity);
  };
}

// Builds the load of one query node and, by recursion, of its references. A root "7" with a field
// Owner that has a field Address gives the keys "7", "7.Owner" and "Owner.Address": a key holds
// only the direct parent's name, not the whole path. The result is Nothing when the entity does
// not exist.
TOp<TMaybe<IRef<IEntityValues>>> MakeLoadEntityOp(const IRef<IZvObjectSpace>& AObjectSpace,
                                                  const IRef<IEntityQuery>& AQuery, const UnicodeString& ALoadKey,
                                                  const TMaybe<UnicodeString>& AParent, const TEntityCache& ACache) {
  UnicodeString key = AParent.GetIsJust() ? AParent.Value() + u"." + ALoadKey : ALoadKey;
  IRef<IEntity> dummy = IntfCast<IEntity>(AObjectSpace->GetDummyObject(AQuery->GetClassId()));
  ZRL_ASSERT(dummy);
  // For a nested node this passes the dotted key, such as "7.Owner", because the identifier of the
  // referenced object is not known yet.
  TVec<TOp<TEntityProcRef>> extra = dummy->AfterLoadEntityValues(key);
  TVec<TEntityQueryField> fields = AQuery->GetFields();
  // A cached reply is asked for only when there is a cache to look it up in.
  IRef<ICmd> load = IRef<ICmd>(TLoadEntityCmd::New(AQuery->GetPersistClassId(), key, ACache != nullptr));

  // With nothing to load along, one plain command is enough, and this conversion must itself tell
  // apart the cached, empty and row replies that Nested sorts out in the general case.
  if (fields.GetCount() == 0 && extra.GetCount() == 0)
    return TOp<TMaybeValues>::Create(load, [ACache](const IRef<IMsg>& AReply) {
      if (IRef<ICachedMsg> cached = Supports<ICachedMsg>(AReply)) return FromCache(ACache, cached->Key());
      if (Supports<IEmptyMsg>(AReply)) return Maybe::Nothing<IRef<IEntityValues>>();
      IRef<ILoadEntityMsg> reply = IntfCast<ILoadEntityMsg>(AReply);
      // The cache key comes from the reply, since the requested one may be a path and not identify
      // the object.
      return Maybe::Just(Kept(ACache, reply->Key(),
                              TEntityValues::Create(reply->Row(), nullptr, TVec<TEntityValuesField>())));
    });

  auto parentOp = TOp<TParentResult>::Create(load, [](const IRef<IMsg>& AReply) {
    IRef<ILoadEntityMsg> reply = IntfCast<ILoadEntityMsg>(AReply);
    return TParentResult{reply->Row(), reply->Key()};
  });
  // This name goes both to Nested and into the children's keys as their prefix, so the two uses
  // must stay equal.
  UnicodeString name = ALoadKey;
  auto fieldsOp = Op::Join(fields, [AObjectSpace, name, ACache](const TEntityQueryField& AField) {
    // The name is copied because the inner conversion runs later, when AField may be gone.
    UnicodeString fieldName = AField.fName;
    return Op::Map(MakeLoadEntityOp(AObjectSpace, AField.fQuery, fieldName, Maybe::Just(name), ACache),
                   [fieldName](const TMaybeValues& AValues) { return TEntityValuesField::Create(fieldName, AValues); });
  });
  // In the resulting pair Key holds the field values and Value the after-load procedures; the
  // final conversion relies on this order.
  auto childOp = Op::Zip(fieldsOp, Op::Join(extra));
  auto nestedOp = Op::Nested(name, parentOp, childOp);
  using TChild = TPair<TVec<TEntityValuesField>, TVec<TEntityProcRef>>;
  return Op::Map(nestedOp, [ACache](const TNestedResult<TParentResult, TChild>& AResult) {
    // A key here means the entity was reported as cached, so the stored values are returned whole,
    // with the fields and after-load procedure they were kept with.
    if (AResult.fKey.GetIsJust()) return FromCache(ACache, AResult.fKey.Value());
    if (AResult.fParent.GetIsNothing() || AResult.fChild.GetIsNothing()) return Maybe::Nothing<IRef<IEntityValues>>();
    const TParentResult& parent = AResult.fParent.Value();
    const TChild& child = AResult.fChild.Value();
    // The children are converted by now, so the values enter the cache complete with their
    // references.
    return Maybe::Just(
        Kept(ACache, parent.Key, TEntityValues::Create(parent.Buffer, JoinEntityProcs(child.Value), child.Key)));
  });
}
