// The chart control's data definitions: one item a series, its identity,
// its legend text and the expression that gives the series' SQL statement
// (as entered and as prepared for a run), stored as the property "Item".
#pragma once

#include "Classes.h"
#include "Filer.h"
#include "iDataSetPrepared.h"
#include "iGenericsCollections.h"
#include "iZRLObjects.h"

enum TZvGraphType { gtBar, gtFastLine, gtPie, gtGantt };
enum TZvGraphStyle {
  gstValue,
  gstPercent,
  gstLabel,
  gstLabelPercent,
  gstLabelValue,
  gstPercentTotal,
  gstLabelPercentTotal
};
enum TZvGraphBarType { gbtSide, gbtStacked, gbtStacked100, gbtSideAll, gbtSelfStack };

// One series' definition, owned by its definition list (uncounted).
class TZVTabDefineItem : public TZvNoRefCountObject, public virtual IZvExpressionPrepared {
 public:
  // A new identity (a packed GUID), everything else empty.
  TZVTabDefineItem();
  UnicodeString PackGUID, Caption, SQL, PreparedSQL;
  // The prepared statement unless blank, else the one entered.
  UnicodeString PreparedExpression() const { return Trim(PreparedSQL).empty() ? SQL : PreparedSQL; }
  void SetPreparedExpression(const UnicodeString& AValue) { PreparedSQL = AValue; }
  UnicodeString GetExpression() override { return PreparedExpression(); }
  void SetExpression(const UnicodeString& AValue) override { SetPreparedExpression(AValue); }
  UnicodeString OrigExpression() override { return SQL; }
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    return TZvNoRefCountObject::QueryInterface(iid, obj);
  }

 protected:
  bool QueryOwnInterface(const TGUID& iid, void** obj) override;
};

// The definitions of a chart's series; it owns its items.
class TZVTabDefine : public TPersistent {
 public:
  TZVTabDefine();
  ~TZVTabDefine() override;
  TZVTabDefine(const TZVTabDefine&) = delete;
  TZVTabDefine& operator=(const TZVTabDefine&) = delete;
  TZVTabDefineItem* Add();
  // The first item of the identity (exact comparison), nil without one.
  TZVTabDefineItem* FindOfGUID(const UnicodeString& aGUID);
  void DeleteOfGUID(const UnicodeString& aGUID);
  void Clear();
  int Count() { return fList->GetCount(); }
  TZVTabDefineItem* GetItem(int Index) { return fList->GetItem(Index); }
  // Replaces the entry; the replaced item is not freed.
  void SetItem(int Index, TZVTabDefineItem* Item) { fList->SetItem(Index, Item); }
  // Dest (a definition) gets copies of these items, so Dest.Assign(this)
  // copies them.
  void AssignTo(TPersistent* Dest) override;

 protected:
  // "Item": a list of (identity, caption, statement) strings, written only
  // with items.
  void DefineProperties(TFiler* Filer) override;

 private:
  void ReadItems(TReader& Reader);
  void WriteItems(TWriter& Writer);
  IRef<IZvList<TZVTabDefineItem*>> fList;
};

// The chart unit's class registrations (run once).
void QRGraphInitialization();
