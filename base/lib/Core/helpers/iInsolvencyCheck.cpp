/*
 * Translates insolvency check results and proceeding states to Czech captions and register codes
 * by using the enum value as an index into constant tables, and finds the state of a code by
 * scanning the same state table.
 */
#include "iInsolvencyCheck.h"

namespace {

struct TCaptions {
  const char16_t* Long;
  const char16_t* Short;
};
// Rows follow the order of TZvInsolvencyCheckResult, so a new result needs its row at the same
// place.
const TCaptions kResults[] = {
    {u"chyba při ověřování", u"Chyba ověřování"},
    {u"insolvenci nebylo možné ověřit", u"Nelze ověřit"},
    {u"insolvenční řízení běží", u"Běží"},
    {u"všechna insolvenční řízení ukončena", u"Ukončeno"},
    {u"bez záznamu v insolvenčním rejstříku", u"Bez záznamu"},
    {u"ověření dosud neproběhlo", u"Neověřováno"},
};

struct TState {
  const char16_t* Code;
  const char16_t* Caption;
};
// Indexed by TZvInsolvencyProceedingState: "KONKURS" is row 7, the value of ipsDeclaredBankruptcy.
// Moving a row alone would change the translation in both directions.
const TState kStates[] = {
    {u"CLEAN_RECORD", u"Bez záznamu v IR"},
    {u"MYLNÝ ZÁP.", u"Mylný zápis"},
    {u"PRAVOMOCNA", u"Pravomocně rozhodnuto"},
    {u"ODSKRTNUTA", u"Odškrtnuto"},
    {u"NEVYRIZENA", u"Před rozhodnutím o úpadku"},
    {u"OBZIVLA", u"Oživený konkurs"},
    {u"VYRIZENA", u"Vyřízeno"},
    {u"KONKURS", u"Prohlášený konkurs"},
    {u"ZRUŠENO VS", u"Zrušeno Vrch.soudem"},
    {u"K-PO ZRUŠ.", u"Konkurs po zrušení Vrch.soudem"},
    {u"ÚPADEK", u"Úpadek"},
    {u"REORGANIZ", u"Reorganizace povolena"},
    {u"ODDLUŽENÍ", u"Oddlužení"},
    {u"MORATORIUM", u"Moratorium"},
    {u"NEVYR-POST", u"Postoupeno jinému ins.soudu"},
    {u"UNKNOWN", u"Neověřeno"},
};

}  // namespace

UnicodeString ZvInsolvencyCheckResultCaption(TZvInsolvencyCheckResult r) {
  // The enum is unsigned, so the upper bound alone keeps the index inside the table; a cast value
  // such as 6 gives an empty text.
  return r <= icrNotChecked ? kResults[r].Long : u"";
}
UnicodeString ZvInsolvencyCheckResultShortCaption(TZvInsolvencyCheckResult r) {
  return r <= icrNotChecked ? kResults[r].Short : u"";
}
UnicodeString ZvInsolvencyProceedingStateCode(TZvInsolvencyProceedingState s) {
  return s <= ipsUnknown ? kStates[s].Code : u"";
}
UnicodeString ZvInsolvencyProceedingStateCaption(TZvInsolvencyProceedingState s) {
  return s <= ipsUnknown ? kStates[s].Caption : u"";
}
TZvInsolvencyProceedingState ZvInsolvencyProceedingStateOfCode(StringView ACode) {
  for (int i = 0; i <= ipsUnknown; ++i)
    if (ACode == kStates[i].Code) return static_cast<TZvInsolvencyProceedingState>(i);
  return ipsUnknown;
}
