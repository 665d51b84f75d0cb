/*
 * Implements a simple driver whose statements and payment orders are lines of fields separated by
 * semicolons, with the bank and the file extension taken from the settings. Initialization
 * installs it as the module's driver object only if none exists yet, so a concrete driver's unit
 * has to be initialized earlier; finalization removes only an object installed here.
 */
#include "uHBDPlaceholderDriver.h"

#include <ctime>

#include "uHBDBanks.h"
#include "uHBDObj.h"
#include "uHBDServices.h"
#include "uHBDSettings.h"

UnicodeString TZvHBDPlaceholderDriver::GetDriverName() { return u"MultiCash"; }

TGUID TZvHBDPlaceholderDriver::GetDriverID() {
  // {0D1750A6-0F7A-4D11-BC08-B9A2D4CBD609}
  return TGUID{0x0D1750A6, 0x0F7A, 0x4D11, {0xBC, 0x08, 0xB9, 0xA2, 0xD4, 0xCB, 0xD6, 0x09}};
}

int32_t TZvHBDPlaceholderDriver::GetBankInfo() {
  const int32_t b = HBDParamInt(Params(), HBDKey::Bank, 0);
  // A stored number that is no known bank is reported as 0, the same as no choice.
  return CFxHBDBanks::IsValid(b) ? b : 0;
}

namespace {
// Cuts the first field off ALine itself, so successive calls walk the columns in order. From " a
// ;b;c" it returns "a" and leaves "b;c"; once the line is used up, further calls return empty
// text.
UnicodeString Field(UnicodeString& ALine) {
  const size_t p = ALine.find(u';');
  UnicodeString f = p == UnicodeString::npos ? ALine : ALine.substr(0, p);
  ALine = p == UnicodeString::npos ? UnicodeString() : ALine.substr(p + 1);
  return Trim(f);
}

// Takes eight digits, year, month, day; another length or a part that is no number gives 0, which
// the statement treats as no date.
TDateTime ParseDate(const UnicodeString& s) {
  if (s.size() != 8) return 0;
  int v[3] = {0, 0, 0};
  int32_t n = 0;
  if (!TryStrToInt(s.substr(0, 4), n)) return 0;
  v[0] = n;
  if (!TryStrToInt(s.substr(4, 2), n)) return 0;
  v[1] = n;
  if (!TryStrToInt(s.substr(6, 2), n)) return 0;
  v[2] = n;
  std::tm t{};
  t.tm_year = v[0] - 1900;
  t.tm_mon = v[1] - 1;
  t.tm_mday = v[2];
  t.tm_hour = 12;
  const time_t tt = timegm(&t);
  // The whole division drops the noon set above, and 25569 is the TDateTime day number of 1
  // January 1970: 19700102 gives 1 + 25569 = 25570.
  return static_cast<double>(tt / 86400) + 25569.0;
}

double ParseAmount(const UnicodeString& s) {
  const std::string a = StringToUTF8(StringReplace(s, u",", u".", rfReplaceAll));
  char* end = nullptr;
  const double v = std::strtod(a.c_str(), &end);
  // Both empty text and anything left after the number are refused: "12,50" becomes 12.5, while
  // "12x" raises the error.
  if (a.empty() || *end != '\0') throw EConvertError(Format(u"Neplatná částka '%s'.", {s}));
  return v;
}
}  // namespace

void TZvHBDPlaceholderDriver::ParseBankStatement(const UnicodeString& AContent, TZvHBDBankStatement& AStatement) {
  size_t start = 0;
  while (start < AContent.size()) {
    size_t end = AContent.find(u'\n', start);
    // A last line without a line feed runs to the end of the text. Trim below also removes the
    // carriage return of a CR LF ending.
    if (end == UnicodeString::npos) end = AContent.size();
    UnicodeString line = Trim(AContent.substr(start, end - start));
    start = end + 1;
    if (line.empty() || line[0] == u'#') continue;
    TZvHBDBankStatementRow& row = AStatement.AddRow();
    row.TrimZeroes = GetTrimZeros();
    // The order of these calls is the file's column order: date, direction, amount, currency,
    // variable symbol, account, description. Moving one shifts every field after it.
    row.DocDate = ParseDate(Field(line));
    row.Credit = Field(line) == u"C";
    row.Amount = ParseAmount(Field(line));
    row.CurrencyCode = Field(line);
    row.SetVarSymbol(Field(line));
    row.BankAccount = Field(line);
    row.Description = Field(line);
    // The first row with a date dates the statement; one already set is kept.
    if (AStatement.DocDate == 0) AStatement.DocDate = row.DocDate;
  }
}

void TZvHBDPlaceholderDriver::ExportPaymentOrder(TZvHBDPaymentOrder& AOrder) {
  // An order without rows writes no file.
  if (AOrder.RowCount() == 0) return;
  UnicodeString content;
  for (int i = 0; i < AOrder.RowCount(); ++i) {
    TZvHBDPaymentOrderRow& r = AOrder.Rows(i);
    content += IntToStr(r.Position) + u";" + HBDAmountToXML(r.Amount) + u";" + r.CurrencyCode + u";" +
               r.TargetBankAccount.BankAccount + u";" + r.VarSymbol + u";" + r.Description + u"\r\n";
  }
  UnicodeString ext = HBDParamStr(Params(), HBDKey::ExportFileExt, u"SKI");
  // The default above serves a missing setting; this covers one that is present but blank.
  if (Trim(ext).empty()) ext = u"SKI";
  // Nothing is put between path and name, so the path must bring its own separator. Order 7 gives
  // order7.SKI by default.
  WriteOrderFile(GetExportPath() + u"order" + IntToStr(AOrder.OrdNumber) + u"." + ext, content);
}

namespace {
bool gPlaceholderCreated = false;
}

void uHBDPlaceholderDriver_Initialize() {
  // A concrete driver unit that already made the driver object wins.
  if (ZvHBDDriver()) return;
  auto d = std::make_unique<TZvHBDPlaceholderDriver>();
  // make_unique runs only the constructor, so this second step has to be called by hand before the
  // object is handed over.
  d->AfterConstruction();
  ZvSetHBDDriver(std::move(d));
  gPlaceholderCreated = true;
}

void uHBDPlaceholderDriver_Finalize() {
  // Without the flag this would also remove a driver object that another unit installed.
  if (gPlaceholderCreated) ZvSetHBDDriver(nullptr);
  gPlaceholderCreated = false;
}
