/*
 * Looks up product texts by system ID in a constant table. The overloads without an ID pass the
 * build's own one from ZRLKvorSystem::SystemID() to those that take it, and these go through Find,
 * so an ID without a row fails the same way in each.
 */
#include "iKvorProduct.h"

#include "iKvorSystem.h"

namespace {

struct TProductRow {
  uint8_t Id;
  const char16_t* Short;
  const char16_t* Detailed;
  const char16_t* Identification;
};

// The texts of the maker's other editions and products are kept so that a
// module built for one of them answers sensibly.
constexpr TProductRow kProducts[] = {
    {0, u"KVOR Brix", u"KVOR Brix", u"KVOR Brix (Firebird)"},
    {2, u"KVOR Brix", u"KVOR Brix Oracle", u"KVOR Brix (Oracle)"},
    {3, u"KVOR Brix", u"KVOR Brix Ibis", u"KVOR Brix Ibis (Firebird)"},
    {4, u"KVOR Brix", u"KVOR Brix MSSQL", u"KVOR Brix (MSSQL)"},
    {10, u"VARDO", u"VARDO", u"VARDO (Firebird)"},
    {11, u"VARDO", u"VARDO DE", u"VARDO DE (Firebird)"},
    {100, u"Test", u"Test", u"Test"},
};

const TProductRow* Find(uint8_t id) {
  for (const auto& r : kProducts)
    if (r.Id == id) return &r;
  // There is no return after this call, and callers dereference the result unchecked, so Find
  // relies on it not returning.
  ZRLAssertFailed(Format(u"Unknown system %d", {static_cast<int>(id)}), __FILE__, __LINE__);
}

}  // namespace

UnicodeString ZRLKvorProduct::TradeMark(bool ADetailed, bool AASCII) {
  return TradeMark(ZRLKvorSystem::SystemID(), ADetailed, AASCII);
}

UnicodeString ZRLKvorProduct::TradeMark(uint8_t ASystemID, bool ADetailed, bool AASCII) {
  const TProductRow* r = Find(ASystemID);
  UnicodeString t = ADetailed ? r->Detailed : r->Short;
  // System 2, detailed and not ASCII, gives "KVOR Brix Oracle" followed by the sign.
  if (!AASCII) t += u"\u00AE";
  return t;
}

UnicodeString ZRLKvorProduct::Identification() { return Identification(ZRLKvorSystem::SystemID()); }

UnicodeString ZRLKvorProduct::Identification(uint8_t ASystemID) { return Find(ASystemID)->Identification; }
