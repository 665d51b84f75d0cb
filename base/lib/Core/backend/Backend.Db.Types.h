// The entity backend's small value types: which entities to load (the
// entity query), one loaded row with its referenced entities (the entity
// values), the entity interface of business objects, and one request to
// run a persist action (the action item) with what it returns (the action
// result). Items and results travel inside the action commands and
// replies; their wire form is here.
#pragma once

#include <functional>

#include "Backend.Types.h"
#include "Core.Types.h"
#include "iRc.h"
#include "uRowBuffer.h"

struct IEntityQuery;
struct IEntityValues;
struct IEntity;

struct TEntityQueryField {
  UnicodeString fName;
  IRef<IEntityQuery> fQuery;
  static TEntityQueryField Create(const UnicodeString& AName, const IRef<IEntityQuery>& AQuery) {
    return TEntityQueryField{AName, AQuery};
  }
};

struct IEntityQuery : public virtual IInterface {
  static constexpr TGUID IID{0x815A4A3F, 0x8A7C, 0x45D6, {0xA0, 0x57, 0xD1, 0x65, 0x57, 0xE0, 0x3F, 0x8B}};
  virtual TGUID GetClassId() = 0;
  virtual TGUID GetPersistClassId() = 0;
  virtual TVec<TEntityQueryField> GetFields() = 0;
};

// An immutable query tree: each field's query describes the referenced class.
class TEntityQuery : public TInterfacedObject, public virtual IEntityQuery {
 public:
  TEntityQuery(const TGUID& AClassId, const TGUID& APersistClassId, TVec<TEntityQueryField> AFields)
      : fClassId(AClassId), fPersistClassId(APersistClassId), fFields(std::move(AFields)) {}
  static IRef<IEntityQuery> Create(const TGUID& AClassId, const TGUID& APersistClassId,
                                   const TVec<TEntityQueryField>& AFields) {
    return IRef<IEntityQuery>(MakeObj<TEntityQuery>(AClassId, APersistClassId, AFields));
  }
  TGUID GetClassId() override { return fClassId; }
  TGUID GetPersistClassId() override { return fPersistClassId; }
  TVec<TEntityQueryField> GetFields() override { return fFields; }
  const TGUID& ClassId() const { return fClassId; }
  const TGUID& PersistClassId() const { return fPersistClassId; }
  const TVec<TEntityQueryField>& Fields() const { return fFields; }

 private:
  TGUID fClassId;
  TGUID fPersistClassId;
  TVec<TEntityQueryField> fFields;
};

struct TEntityValuesField {
  UnicodeString fName;
  TMaybe<IRef<IEntityValues>> fValues;
  static TEntityValuesField Create(const UnicodeString& AName, const TMaybe<IRef<IEntityValues>>& AValues) {
    return TEntityValuesField{AName, AValues};
  }
};

// A procedure run on an entity.
using TEntityProcRef = std::function<void(const IRef<IEntity>&)>;

struct IEntityValues : public virtual IInterface {
  static constexpr TGUID IID{0xAB243BFB, 0x8FD5, 0x490F, {0x9E, 0xE4, 0x27, 0x7A, 0xE9, 0x3D, 0xC7, 0xA1}};
  virtual IRef<IRc<TZvRowBuffer>> GetBuffer() = 0;
  // Index of the row's column "ID" (-1 when it has none), found once.
  virtual int32_t GetObjIdIndex() = 0;
  // The text of the column "ID"; empty for a row without it.
  virtual UnicodeString GetObjId() = 0;
  virtual TEntityProcRef GetAfterLoad() = 0;
  virtual TVec<TEntityValuesField> GetFields() = 0;
};

class TEntityValues : public TInterfacedObject, public virtual IEntityValues {
 public:
  TEntityValues(const IRef<IRc<TZvRowBuffer>>& ABuffer, TEntityProcRef AAfterLoad, TVec<TEntityValuesField> AFields);
  static IRef<IEntityValues> Create(const IRef<IRc<TZvRowBuffer>>& ABuffer, const TEntityProcRef& AAfterLoad,
                                    const TVec<TEntityValuesField>& AFields) {
    return IRef<IEntityValues>(MakeObj<TEntityValues>(ABuffer, AAfterLoad, AFields));
  }
  IRef<IRc<TZvRowBuffer>> GetBuffer() override { return fBuffer; }
  int32_t GetObjIdIndex() override { return fObjIdIndex.GetValue(); }
  UnicodeString GetObjId() override;
  TEntityProcRef GetAfterLoad() override { return fAfterLoad; }
  TVec<TEntityValuesField> GetFields() override { return fFields; }
  void SetAfterLoad(const TEntityProcRef& AValue) { fAfterLoad = AValue; }
  void SetFields(const TVec<TEntityValuesField>& AValue) { fFields = AValue; }

 private:
  IRef<IRc<TZvRowBuffer>> fBuffer;
  TThunk<int32_t> fObjIdIndex;
  TEntityProcRef fAfterLoad;
  TVec<TEntityValuesField> fFields;
};

// Implemented by business objects: they take loaded values and name the
// operations that load along with them.
struct IEntity : public virtual IInterface {
  static constexpr TGUID IID{0x77D6294B, 0x5A47, 0x40BF, {0xAA, 0xC7, 0xBE, 0xB7, 0x66, 0x47, 0x31, 0x04}};
  virtual void LoadEntityValues(const IRef<IEntityValues>& AValues) = 0;
  virtual TVec<TOp<TEntityProcRef>> AfterLoadEntityValues(const UnicodeString& AObjId) = 0;
  virtual bool CanQueryEntity() = 0;
};

// One request to run a persist action. Copies share the parameter and
// batch buffers.
struct TActionItem {
  TGUID PersistClassId{};
  int32_t Code = 0;
  IRef<IRc<TZvInputRowBuffer>> Params;
  TMaybe<UnicodeString> ObjId;
  IRef<IRc<TZvBatchRowsBuffer>> BatchRows;
  // Carried for the caller, never sent.
  bool Prepare = false;
  bool CheckOneRowAffected = false;
  UnicodeString SQL;
  int32_t DataSizeLimit = 0;
  bool UnstableInputParameters = false;
  // Never sent.
  bool TriggeredByUser = false;

  static TActionItem Create(const TGUID& APersistClassId, int32_t ACode, bool ATriggeredByUser);
  void WithParams(const std::function<void(TZvInputRowBuffer&)>& AProc);
  void WithBatchRows(const std::function<void(TZvBatchRowsBuffer&)>& AProc);
  // A new row filled from the list; the first row's list gives the columns.
  void AppendBatchRow(TZvParameters* AData);
  bool HasAnyBatchRow() const;
  // Packed class identifier, "-1" for an object action or "0", the code,
  // and with AUseObjId a non-empty object identifier.
  UnicodeString Key(bool AUseObjId) const;
  void Serialize(const IRef<IZvTCPWriter>& AWriter) const;
  // Prepare and TriggeredByUser stay as they were.
  void Deserialize(const IRef<IZvTCPReader>& AReader);
};

// What an action returned.
struct TActionResult {
  IRef<IRc<TZvParamMultiRowsBuffer>> Rows;
  int32_t RowsAffected = 0;
  bool IsSelect = false;
  // The server command held open for the remaining rows; empty when all came.
  UnicodeString HoldSQLCommandID;
  int32_t DataSizeLimit = 0;

  static TActionResult Create(const IRef<IRc<TZvParamMultiRowsBuffer>>& ARows, int32_t ARowsAffected, bool AIsSelect,
                              int32_t ADataSizeLimit, const UnicodeString& AHoldSQLCommandID);
  static TActionResult Empty() { return TActionResult(); }
  // Needs Rows.
  void Serialize(const IRef<IZvTCPWriter>& AWriter) const;
  void Deserialize(const IRef<IZvTCPReader>& AReader);
};
