/*
 * Reduces the product edition to one process-wide platform value, and the localization to
 * character set and collation names. iDBTypesInitialization stores the platform at start-up; the
 * one-argument ZvDBCollateClause and ZvDBTypeLiteralPrefix read it on each call. The name
 * functions are rows of one table whose column Pick chooses, so the Czech override reaches them
 * all.
 */
#include "iDBTypes.h"

#include <atomic>

#include "iAppContext.h"
#include "iKvorSystem.h"
#include "iZelvoClientACe.h"

namespace {

// The static starts as Firebird, so a read before iDBTypesInitialization still gets a valid
// platform.
std::atomic<uint8_t>& ActualType() {
  static std::atomic<uint8_t> type{dbFirebird};
  return type;
}

using TKind = CFxLocalization::TKind;

// One row of the table: the Czech, Slovak and Swiss names.
UnicodeString Pick(TKind AKind, const char16_t* ACzech, const char16_t* ASlovak, const char16_t* ASwiss) {
  // Asked on each call, and it wins even over a kind the caller passed explicitly: with it on, the
  // locale row answers cs_CZ for lkSlovak, not sk_SK.
  if (ZvUseCzechCollate()) AKind = CFxLocalization::lkCzech;
  switch (AKind) {
    case CFxLocalization::lkCzech:
      return ACzech;
    case CFxLocalization::lkSlovak:
      return ASlovak;
    case CFxLocalization::lkSwitzer:
      return ASwiss;
  }
  ZRL_ASSERT(false);
}

}  // namespace

TZvDatabaseType ZvActualDatabaseType() { return static_cast<TZvDatabaseType>(ActualType().load()); }

void ZvSetActualDatabaseTypeForTesting(TZvDatabaseType AType) {
  ZRL_ASSERT(AType <= dbMSSQL);
  ActualType() = AType;
}

bool ZvUseCzechCollate() {
  // Without the extension the answer is false and the localization kind alone decides.
  IRef<IZvZelvoClientACe> client = ZvQueryExtension<IZvZelvoClientACe>(AppContext());
  return client && client->GetUseCzechCollate();
}

UnicodeString CFxDatabaseLocalization::FB_Ansi_Charset(TKind k) { return Pick(k, u"WIN1250", u"WIN1250", u"WIN1252"); }
UnicodeString CFxDatabaseLocalization::FB_Unicode_Charset(TKind k) { return Pick(k, u"UTF8", u"UTF8", u"UTF8"); }
// A Firebird collation belongs to one character set: PXW_CSY to WIN1250, PXW_INTL850 to WIN1252.
// This row and FB_Ansi_Charset must therefore change together.
UnicodeString CFxDatabaseLocalization::FB_Ansi_Collation(TKind k) {
  return Pick(k, u"PXW_CSY", u"PXW_CSY", u"PXW_INTL850");
}
UnicodeString CFxDatabaseLocalization::FB_Unicode_Collation_Case_Insensitive(TKind k) {
  return Pick(k, u"UNICODE_LOCALE_CI", u"UNICODE_LOCALE_CI", u"UNICODE_LOCALE_CI");
}
UnicodeString CFxDatabaseLocalization::FB_Unicode_Collation_Case_Sensitive(TKind k) {
  return Pick(k, u"UNICODE_LOCALE_CS", u"UNICODE_LOCALE_CS", u"UNICODE_LOCALE_CS");
}
UnicodeString CFxDatabaseLocalization::FB_Unicode_Collation_Locale(TKind k) { return Pick(k, u"cs_CZ", u"sk_SK", u"de_CH"); }
// The same names as the case-sensitive Unicode row, so dcAnsi and dcUnicodeCS give one clause on
// SQL Server.
UnicodeString CFxDatabaseLocalization::MSSQL_Ansi_Collation(TKind k) {
  return Pick(k, u"Czech_CS_AS", u"Slovak_CS_AS", u"Latin1_General_CS_AS");
}
UnicodeString CFxDatabaseLocalization::MSSQL_Unicode_Collation_Case_Insensitive(TKind k) {
  return Pick(k, u"Czech_CI_AS", u"Slovak_CI_AS", u"Latin1_General_CI_AS");
}
UnicodeString CFxDatabaseLocalization::MSSQL_Unicode_Collation_Case_Sensitive(TKind k) {
  return Pick(k, u"Czech_CS_AS", u"Slovak_CS_AS", u"Latin1_General_CS_AS");
}
UnicodeString CFxDatabaseLocalization::ORA_Unicode_Collation_Case_Insensitive(TKind k) {
  return Pick(k, u"XCZECH_CI", u"XSLOVAK_CI", u"XGERMAN_CI");
}
UnicodeString CFxDatabaseLocalization::ORA_Unicode_Collation_Case_Sensitive(TKind k) {
  return Pick(k, u"XCZECH", u"XSLOVAK", u"XGERMAN");
}
UnicodeString CFxDatabaseLocalization::ORA_NLS_SORT_SessionParameter(TKind k) {
  return Pick(k, u"CZECH", u"SLOVAK", u"SWISS");
}

UnicodeString ZvDBCollateClause(TZvDBCollationKind AKind, TZvDatabaseType APlatform, CFxLocalization::TKind L) {
  using D = CFxDatabaseLocalization;
  UnicodeString name;
  switch (APlatform) {
    case dbFirebird:
      ZRL_ASSERT(AKind <= dcAnsi);
      name = AKind == dcUnicodeCI   ? D::FB_Unicode_Collation_Case_Insensitive(L)
             : AKind == dcUnicodeCS ? D::FB_Unicode_Collation_Case_Sensitive(L)
                                    : D::FB_Ansi_Collation(L);
      break;
    case dbOracle:
      ZRL_ASSERT(AKind <= dcAnsi);
      // Leaves before the prefix is added below, since COLLATE without a name is not valid SQL.
      if (AKind == dcAnsi) return UnicodeString();
      name = AKind == dcUnicodeCI ? D::ORA_Unicode_Collation_Case_Insensitive(L)
                                  : D::ORA_Unicode_Collation_Case_Sensitive(L);
      break;
    case dbMSSQL:
      ZRL_ASSERT(AKind <= dcAnsi);
      name = AKind == dcUnicodeCI   ? D::MSSQL_Unicode_Collation_Case_Insensitive(L)
             : AKind == dcUnicodeCS ? D::MSSQL_Unicode_Collation_Case_Sensitive(L)
                                    : D::MSSQL_Ansi_Collation(L);
      break;
    default:
      ZRL_ASSERT(false);
  }
  return u"COLLATE " + name;
}

UnicodeString ZvDBCollateClause(TZvDBCollationKind AKind) {
  return ZvDBCollateClause(AKind, ZvActualDatabaseType(), CFxLocalization::Kind());
}

UnicodeString ZvDBTypeLiteralPrefix(uint8_t AValueType) {
  ZRL_ASSERT(AValueType <= 13);
  // Type 12 gives N on Oracle and nothing on Firebird; type 10 gives nothing on either.
  if (AValueType >= 11 && ZvActualDatabaseType() != dbFirebird) return u"N";
  return UnicodeString();
}

void iDBTypesInitialization() {
  // Worked out in a local and stored once, so a concurrent reader sees no passing value. When
  // neither system matches, Firebird stays. Running this again replaces a platform set for
  // testing.
  TZvDatabaseType t = dbFirebird;
  if (ZRLKvorSystem::IsActualSystem(2))
    t = dbOracle;
  else if (ZRLKvorSystem::IsActualSystem(4))
    t = dbMSSQL;
  ActualType() = t;
}

void iDBTypesFinalization() {}
