// What the statement shares with its own helpers: the tweak join, which
// restricts the main table to the records that every one of a set of filter
// subqueries returns (one UNION ALL grouped by Parent_ID and joined on ID),
// with its saved form and its identity hash.
#pragma once

#include <cstdint>
#include <vector>

#include "SysUtils.h"
#include "iAppContext.h"
#include "iClassRegistry.h"
#include "iProfiler.h"
#include "uZvObjects.h"

// The application context's class registry. It shares its identifier with
// the context's object factory, so the extension found under it is the
// factory; the factory is the registry when it answers the registry's
// operations as well. Nil when it does not.
IRef<IZvClassRegistry> ZvDynSqlClassRegistry(const IRef<IZvApplicationContext>& AContext);

// A profiler scope of the statement's parts: EnterProc with the category
// and the name at its start, ExitProc on every way out; nothing without a
// profiler.
class TZvDynSqlProfilerScope {
 public:
  TZvDynSqlProfilerScope(const IRef<IZvProfiler>& AProfiler, const char16_t* ACategory, const char16_t* AName)
      : fProfiler(AProfiler), fCategory(ACategory), fName(AName) {
    if (fProfiler) fProfiler->EnterProc(fCategory, fName, nullptr);
  }
  ~TZvDynSqlProfilerScope() {
    if (fProfiler) fProfiler->ExitProc(fCategory, fName, nullptr);
  }
  TZvDynSqlProfilerScope(const TZvDynSqlProfilerScope&) = delete;
  TZvDynSqlProfilerScope& operator=(const TZvDynSqlProfilerScope&) = delete;

 private:
  IRef<IZvProfiler> fProfiler;
  UnicodeString fCategory, fName;
};

// The kind of filter that contributed a union part.
enum TZvTweakType : uint8_t { gbhtScripting = 0, gbhtFulltext = 1, gbhtSpecfilters = 2 };

struct IZvTweakJoin : public virtual IInterface {
  static constexpr TGUID IID{0xB2D1E9A6, 0xF8E1, 0x48AC, {0xA9, 0x17, 0x9F, 0x61, 0xA9, 0xE9, 0xFD, 0x07}};
  virtual void Add(const UnicodeString& AUnionSQL, TZvTweakType AType) = 0;
  virtual UnicodeString SQL() = 0;
  virtual void Clear(TZvTweakType AType) = 0;
  virtual void ClearAll() = 0;
  virtual UnicodeString SQLJoin(const UnicodeString& AMainAlias) = 0;
  virtual UnicodeString SQLJoinTable() = 0;
  virtual UnicodeString SQLJoinExpression(const UnicodeString& AMainAlias) = 0;
};

struct IZvTweakPersistence : public virtual IInterface {
  static constexpr TGUID IID{0x7B3625E8, 0x9281, 0x46C7, {0x9F, 0x4D, 0x7B, 0x1C, 0x1D, 0x43, 0x1C, 0x7A}};
  virtual void Load(const UnicodeString& AData) = 0;
  virtual UnicodeString Save() = 0;
};

struct IZvTweakIdentHash : public virtual IInterface {
  static constexpr TGUID IID{0x34D2BED2, 0xA282, 0x459C, {0xA3, 0xE7, 0x08, 0x64, 0x72, 0x5E, 0x2C, 0xBA}};
  virtual UnicodeString GetIdentHash() = 0;
};

ZRL_DECLARE_EXCEPTION(EZvTweakJoin, Exception);
ZRL_DECLARE_EXCEPTION(EUnionAlreadyExists, EZvTweakJoin);

inline constexpr const char16_t* SZvUnionAlreadyExists = u"Union se SQL %0:s už existuje";
// A saved part that is not one plain SELECT.
inline constexpr const char16_t* SZvTweakPartRefused = u"Uložená část spojení %s není jeden dotaz SELECT.";

// Base64 of the SHA-256 digest of a text in code page 1250; a text that
// code page cannot write whole is hashed over its UTF-8 bytes, so that no
// two texts meet through the replacement character.
UnicodeString ZvDynSqlIdentHash(const UnicodeString& AText);

class TZvTweakJoin : public TZvInterfacedObject,
                     public virtual IZvTweakPersistence,
                     public virtual IZvTweakIdentHash,
                     public virtual IZvTweakJoin {
 public:
  // One union part.
  struct TStoreItem {
    UnicodeString fUnionSQL;
    TZvTweakType fType = gbhtScripting;
    static TStoreItem New(const UnicodeString& AUnionSQL, TZvTweakType AType) { return TStoreItem{AUnionSQL, AType}; }
  };
  // Orders parts by type, then by text (ordinal, case-sensitive).
  struct TStoreItemComparer {
    static int Compare(const TStoreItem& A, const TStoreItem& B);
  };

  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  void Add(const UnicodeString& AUnionSQL, TZvTweakType AType) override;
  UnicodeString SQL() override;
  void Clear(TZvTweakType AType) override;
  void ClearAll() override;
  UnicodeString SQLJoin(const UnicodeString& AMainAlias) override;
  UnicodeString SQLJoinTable() override;
  UnicodeString SQLJoinExpression(const UnicodeString& AMainAlias) override;

  // "<text>|DeLiM|<type>|DeLiM|" for each part. A loaded part must be one
  // SELECT that stands as a closed piece; the first that is not stops the
  // load with EZvTweakJoin naming it (logged), the parts before it staying.
  void Load(const UnicodeString& AData) override;
  UnicodeString Save() override;

  UnicodeString GetIdentHash() override;

  const std::vector<TStoreItem>& Unions() const { return fUnions; }

 private:
  std::vector<TStoreItem> fUnions;
};

// Values that condition links paste into a statement's text while it is
// prepared. The preparation fills marks of the definition's own texts after
// the links have written the WHERE part; a value a user typed must reach the
// server as typed, so while a guard lives on this thread every pasted value
// is wrapped between ZvDynSqlPastedBegin and ZvDynSqlPastedEnd (those two
// characters are dropped from the value itself), and the preparation keeps
// the wrapped spans aside until the text is complete.
inline constexpr char16_t ZvDynSqlPastedBegin = u'\uE000';
inline constexpr char16_t ZvDynSqlPastedEnd = u'\uE001';

class TZvDynSqlPastedValueGuard {
 public:
  TZvDynSqlPastedValueGuard();
  ~TZvDynSqlPastedValueGuard();
  TZvDynSqlPastedValueGuard(const TZvDynSqlPastedValueGuard&) = delete;
  TZvDynSqlPastedValueGuard& operator=(const TZvDynSqlPastedValueGuard&) = delete;
  static bool Active();

 private:
  bool fOuter;
};

// AValue wrapped when a guard is active, else AValue as it is.
UnicodeString ZvDynSqlMarkPasted(const UnicodeString& AValue);

// One interface of a QueryInterface answer.
#define OLVAR_DYNSQL_UNIT_ANSWER(I) \
  if (iid == I::IID) {              \
    *obj = static_cast<I*>(this);   \
    _AddRef();                      \
    return S_OK;                    \
  }
