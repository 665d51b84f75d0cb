// The joins of a statement's data set: the {JOIN} mark gets the join SQL of
// every alias of the description the text uses (alias and a dot), those a
// join needs before it, the JOIN SQL of the join-condition links and the
// joins of roll filters whose alias the text uses.
#pragma once

#include <memory>

#include "iDynamicSQL.h"
#include "uZvObjects.h"

class TStringList;

struct IZvDynamicSQLJoins : public virtual IInterface {
  static constexpr TGUID IID{0xEE12E381, 0xEEA4, 0x4118, {0x92, 0x57, 0x0F, 0xF7, 0x3B, 0x5C, 0x02, 0x95}};
  virtual UnicodeString ReplaceJoins(const UnicodeString& ASQL, TZvDynamicSQLDatasetDesc* ADatasetDesc,
                                     const UnicodeString& AJoinSQL, int32_t mDatasetIndex,
                                     const IRef<IZvDynamicSQLResolver>& Resolver) = 0;
};

ZRL_DECLARE_EXCEPTION(EDynamicSQLJoinsSameSystemAliasAlreadyDefined, Exception);
ZRL_DECLARE_EXCEPTION(EDynamicSQLJoinsAliasDefinedByOtherCondition, Exception);

inline constexpr const char16_t* SZvJoinsSameSystemAlias = u"Alias %0:s je již obsažen v systémové definici (%1:s).";
inline constexpr const char16_t* SZvJoinsAliasByOtherCondition = u"Alias %0:s je již definován jinou podmínkou.";

class TZvDynamicSQLJoins : public TZvInterfacedObject, public virtual IZvDynamicSQLJoins {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  UnicodeString ReplaceJoins(const UnicodeString& ASQL, TZvDynamicSQLDatasetDesc* ADatasetDesc,
                             const UnicodeString& AJoinSQL, int32_t mDatasetIndex,
                             const IRef<IZvDynamicSQLResolver>& Resolver) override;

 private:
  // AJoin with the joins of the aliases it uses put before it.
  UnicodeString Expand(const UnicodeString& AJoin);
  // Appends the joins ASQL needs to fJoinSQL.
  void AddNeededJoins(const UnicodeString& ASQL);
  bool Used(const UnicodeString& AAlias) const;

  TZvDynamicSQLDatasetDesc* fDatasetDesc = nullptr;
  std::unique_ptr<TStringList> fUsedAliases;
  UnicodeString fJoinSQL;
};
