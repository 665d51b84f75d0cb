// A data item that holds one business-object moniker itself, as the object
// data sets make them for their collections.
#pragma once

#include "uDataCol.h"

class TZvMonikerStandaloneData : public TZvMonikerData {
 public:
  explicit TZvMonikerStandaloneData(const IRef<IZvBusinessMoniker>& AMoniker);
  ~TZvMonikerStandaloneData() override;

  // A new moniker is a change of key and group key.
  void SetMoniker(const IRef<IZvBusinessMoniker>& Value);

  // The moniker's OID while the collection has no order key, else the
  // order key's value; empty outside a collection.
  UnicodeString GetKey() override;
  UnicodeString GetGroupKey() override;
  UnicodeString GetAdditionalKey(int AIndex) override;
  // "" for a name the moniker's keys definition does not know.
  UnicodeString GetAdditionalKeyByName(const UnicodeString& AName) override;
  UnicodeString GetAdditionalKeyByExpression(const UnicodeString& AExpression) override;
  IRef<IZvBusinessMoniker> GetMoniker() override;
  // Empty without a moniker.
  UnicodeString GetMonikerOID() override;
  bool HasMoniker() override;
  void DataChanged() override;

 private:
  IRef<IZvBusinessMoniker> Moniker;
};
