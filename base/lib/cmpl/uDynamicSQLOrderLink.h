// One sort key of a statement: a key of the definition, or a key the
// resolver adds itself, switched on ascending or descending and ranked
// among the used keys of its data set. Its ORDER BY item writes the
// direction as the connection's database dialect needs it.
#pragma once

#include "iDisposable.h"
#include "iDynamicSQL.h"
#include "uZvObjects.h"

class TZvDynamicSQLKeyDesc;

class TZvOrderLink : public TZvInterfacedObject, public virtual IZvDisposable, public virtual IZvOrderLink {
 public:
  // The key description is borrowed: its owner outlives the link.
  explicit TZvOrderLink(TZvDynamicSQLKeyDesc* AKey);
  ~TZvOrderLink() override;
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  void Dispose() override {}

  void WriteData(TZvWriter&) override {}
  void ReadData(TZvReader&) override {}
  // "UsedKind" and "Order", the key's ID not stored.
  void SaveToParam(TZvParameter* AParam) override;
  void LoadFromParam(TZvParameter* AParam) override;
  // "<ID>;<kind>;<order>;"; loading ignores the ID field.
  void SaveToString(UnicodeString& AString) override;
  void LoadFromString(const UnicodeString& AString) override;
  void Clear() override;
  void Assign(const IRef<IZvOrderLink>& ALink) override;
  bool GetUsed() override { return FUsedKind != okNone; }
  TZvOrderKind GetUsedKind() override { return FUsedKind; }
  void SetUsedKind(TZvOrderKind Value) override;
  UnicodeString GetID() override;
  int32_t GetDataSetIndex() override;
  int32_t GetOrder() override { return fOrder; }
  void SetOrder(int32_t Value) override { fOrder = Value; }
  UnicodeString GetCaption() override;
  UnicodeString GetSQL() override;
  bool GetHidden() override;
  UnicodeString GetTemporarySortFieldName() override { return fTemporarySortFieldName; }
  // Only while no name is set.
  void SetTemporarySortFieldName(const UnicodeString& Value) override;
  UnicodeString GetFinalSQL() override { return GetFinalSQL(GetUsedKind()); }
  // The key's SQL with the direction at every "{DIR}" and after the last
  // column; any kind but ascending writes the descending form.
  UnicodeString GetFinalSQL(TZvOrderKind AOrderKind) override;

  TZvDynamicSQLKeyDesc* GetDescriptor() const { return fDescriptor; }
  static int32_t LiveCount() { return TZvDynSqlLiveCounter<TZvOrderLink>::Count(); }

 protected:
  TZvDynamicSQLKeyDesc* fDescriptor;

 private:
  TZvOrderKind FUsedKind = okNone;
  int32_t fOrder = -1;
  UnicodeString fTemporarySortFieldName;
  TZvDynSqlLiveCounter<TZvOrderLink> fLive;
};
