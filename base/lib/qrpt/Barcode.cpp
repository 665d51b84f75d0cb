/*
 * Turns a text into a linear barcode and paints it, with an optional caption, on a canvas. The
 * encoders write a string of element characters in four widths: 0 to 3 are spaces, 5 to 8 bars and
 * A to D half-height bars. BuildModuleString picks the encoder by type; measuring, bar drawing and
 * digit placement then walk that string and take the widths from ElementOf, which needs
 * ComputeModules to have run. One drawing encodes several times, and encoding may rewrite the text
 * and the ratio, so a repeated run has to give the same symbol.
 */
#include "Barcode.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <vector>

#include "Forms.h"
#include "Metafile.h"
#include "SysUtils.h"
#include "TypInfo.h"
#include "VclGraphics.h"
#include "bcchksum.h"
#include "uMixFunc.h"
#include "uZALZint.h"

namespace {

// Nearest integer, halves to the even neighbour.
int BcNearest(double v) { return static_cast<int>(std::nearbyint(v)); }

// With num set, BuildModuleString trims Text and refuses anything but digits before it encodes.
// For the other types that pass is skipped, and the type's own branch deals with the characters.
struct TBCdata {
  const char16_t* Name;
  bool num;
};
// Indexed by FTyp, so the rows must follow the order of TBarcodeType from bcCode_2_5_interleaved
// to bcCodeGS1_128. A new type needs a row here, its name in BarcodeTypeInfo and a case in
// BuildModuleString.
const TBCdata kBCdata[25] = {
    {u"2_5_interleaved", true}, {u"2_5_industrial", true}, {u"2_5_matrix", true},  {u"Code39", false},
    {u"Code39 Extended", false}, {u"Code128A", false},     {u"Code128B", false},   {u"Code128C", false},
    {u"Code128Post", false},     {u"Code93", false},       {u"Code93 Extended", false}, {u"MSI", true},
    {u"PostNet", true},          {u"Codebar", false},      {u"EAN8", true},        {u"EAN13", true},
    {u"UPC_A", true},            {u"UPC_E0", true},        {u"UPC_E1", true},      {u"UPC Supp2", true},
    {u"UPC Supp5", true},        {u"EAN128A", false},      {u"EAN128B", false},    {u"EAN128C", true},
    {u"GS1-128", false}};

// EAN/UPC digit sets: A left odd (space first), C right hand (bar first);
// set B, the left even set, is set C read backwards.
const char16_t* const kTabelle_A[10] = {u"2605", u"1615", u"1516", u"0805", u"0526",
                                        u"0625", u"0508", u"0706", u"0607", u"2506"};
// Bars and spaces alternate and fill seven modules at a ratio of 2: digit 0, "7150", is 3 + 2 + 1
// + 1.
const char16_t* const kTabelle_C[10] = {u"7150", u"6160", u"6061", u"5350", u"5071",
                                        u"5170", u"5053", u"5251", u"5152", u"7051"};
// EAN-13 reads this table for its left half, while UPC-E and the add-ons get the same strings by
// reversing set C: "7150" backwards is "0517". A change to one table has to be made in the other.
const char16_t* const kTabelle_B[10] = {u"0517", u"0616", u"1606", u"0535", u"1705",
                                        u"0715", u"3505", u"1525", u"2515", u"1507"};
// EAN-13: the sets of digits 2 to 7 by the first digit.
const char16_t* const kTabelle_ParityEAN13[10] = {u"AAAAAA", u"AABABB", u"AABBAB", u"AABBBA", u"ABAABB",
                                                  u"ABBAAB", u"ABBBAA", u"ABABAB", u"ABABBA", u"ABBABA"};
// UPC-E (number system 0) and the five-digit add-on: E even, o odd.
const char16_t* const kTabelle_UPC_E0[10] = {u"EEEooo", u"EEoEoo", u"EEooEo", u"EEoooE", u"EoEEoo",
                                             u"EooEEo", u"EoooEE", u"EoEoEo", u"EoEooE", u"EooEoE"};
// 2 of 5: "1" wide, "0" narrow.
const char16_t* const kTabelle_2_5[10] = {u"00110", u"10001", u"01001", u"11000", u"00101",
                                          u"10100", u"01100", u"00011", u"10010", u"01010"};

// data holds nine elements, five bars with four spaces between them; Code39Encode adds the narrow
// gap to the next character. chk is the character's value in the modulo-43 sum.
struct TCode39 {
  Char c;
  const char16_t* data;
  int chk;
};
// The order matters twice: Code39Encode takes row 39, the "*", as start and stop, and "0" has to
// stay ahead of "*", because both carry the value 0 and the check character is the first row that
// matches.
const TCode39 kTabelle_39[44] = {
    {u'0', u"505160605", 0},  {u'1', u"605150506", 1},  {u'2', u"506150506", 2},  {u'3', u"606150505", 3},
    {u'4', u"505160506", 4},  {u'5', u"605160505", 5},  {u'6', u"506160505", 6},  {u'7', u"505150606", 7},
    {u'8', u"605150605", 8},  {u'9', u"506150605", 9},  {u'A', u"605051506", 10}, {u'B', u"506051506", 11},
    {u'C', u"606051505", 12}, {u'D', u"505061506", 13}, {u'E', u"605061505", 14}, {u'F', u"506061505", 15},
    {u'G', u"505051606", 16}, {u'H', u"605051605", 17}, {u'I', u"506051605", 18}, {u'J', u"505061605", 19},
    {u'K', u"605050516", 20}, {u'L', u"506050516", 21}, {u'M', u"606050515", 22}, {u'N', u"505060516", 23},
    {u'O', u"605060515", 24}, {u'P', u"506060515", 25}, {u'Q', u"505050616", 26}, {u'R', u"605050615", 27},
    {u'S', u"506050615", 28}, {u'T', u"505060615", 29}, {u'U', u"615050506", 30}, {u'V', u"516050506", 31},
    {u'W', u"616050505", 32}, {u'X', u"515060506", 33}, {u'Y', u"615060505", 34}, {u'Z', u"516060505", 35},
    {u'-', u"515050606", 36}, {u'.', u"615050605", 37}, {u' ', u"516050605", 38}, {u'*', u"515060605", 0},
    {u'$', u"515151505", 39}, {u'/', u"515150515", 40}, {u'+', u"515051515", 41}, {u'%', u"505151515", 42}};

// Full ASCII of Code 39 by character code.
const char16_t* const kCode39x[128] = {
    u"%U", u"$A", u"$B", u"$C", u"$D", u"$E", u"$F", u"$G", u"$H", u"$I", u"$J", u"$K", u"$L", u"$M", u"$N", u"$O",
    u"$P", u"$Q", u"$R", u"$S", u"$T", u"$U", u"$V", u"$W", u"$X", u"$Y", u"$Z", u"%A", u"%B", u"%C", u"%D", u"%E",
    u" ",  u"/A", u"/B", u"/C", u"/D", u"/E", u"/F", u"/G", u"/H", u"/I", u"/J", u"/K", u"/L", u"-",  u".",  u"/O",
    u"0",  u"1",  u"2",  u"3",  u"4",  u"5",  u"6",  u"7",  u"8",  u"9",  u"/Z", u"%F", u"%G", u"%H", u"%I", u"%J",
    u"%V", u"A",  u"B",  u"C",  u"D",  u"E",  u"F",  u"G",  u"H",  u"I",  u"J",  u"K",  u"L",  u"M",  u"N",  u"O",
    u"P",  u"Q",  u"R",  u"S",  u"T",  u"U",  u"V",  u"W",  u"X",  u"Y",  u"Z",  u"%K", u"%L", u"%M", u"%N", u"%O",
    u"%W", u"+A", u"+B", u"+C", u"+D", u"+E", u"+F", u"+G", u"+H", u"+I", u"+J", u"+K", u"+L", u"+M", u"+N", u"+O",
    u"+P", u"+Q", u"+R", u"+S", u"+T", u"+U", u"+V", u"+W", u"+X", u"+Y", u"+Z", u"%P", u"%Q", u"%R", u"%S", u"%T"};
// Code 93 writes the same sequences with its shift characters: ($) "[",
// (%) "]", (/) "{" and (+) "}".
using TFullAsciiTable = std::vector<UnicodeString>;
// Code 93 has "$", "%", "/" and "+" as plain characters too, so the shifts need names of their
// own. The letter "a" is "+A" in the Code 39 table and becomes "}A" here; sequences of one
// character stay as they are.
TFullAsciiTable BuildCode93x() {
  TFullAsciiTable t(128);
  for (int c = 0; c < 128; ++c) {
    UnicodeString s = kCode39x[c];
    if (s.size() == 2) {
      static const char16_t shifts[] = u"$%/+", codes[] = u"[]{}";
      for (int k = 0; k < 4; ++k)
        if (s[0] == shifts[k]) s[0] = codes[k];
    }
    t[c] = s;
  }
  return t;
}
// The table is built on the first call and lives until the program ends, so the reference stays
// valid.
const TFullAsciiTable& Code93x() {
  static const TFullAsciiTable t = BuildCode93x();
  return t;
}

// Code 128 width patterns of the values 0 to 102.
const char16_t* const kCode128Patterns[103] = {
    u"212222", u"222122", u"222221", u"121223", u"121322", u"131222", u"122213", u"122312", u"132212", u"221213",
    u"221312", u"231212", u"112232", u"122132", u"122231", u"113222", u"123122", u"123221", u"223211", u"221132",
    u"221231", u"213212", u"223112", u"312131", u"311222", u"321122", u"321221", u"312212", u"322112", u"322211",
    u"212123", u"212321", u"232121", u"111323", u"131123", u"131321", u"112313", u"132113", u"132311", u"211313",
    u"231113", u"231311", u"112133", u"112331", u"132131", u"113123", u"113321", u"133121", u"313121", u"211331",
    u"231131", u"213113", u"213311", u"213131", u"311123", u"311321", u"331121", u"312113", u"312311", u"332111",
    u"314111", u"221411", u"431111", u"111224", u"111422", u"121124", u"121421", u"141122", u"141221", u"112214",
    u"112412", u"122114", u"122411", u"142112", u"142211", u"241211", u"221114", u"413111", u"241112", u"134111",
    u"111242", u"121142", u"121241", u"114212", u"124112", u"124211", u"411212", u"421112", u"421211", u"212141",
    u"214121", u"412121", u"111143", u"111341", u"131141", u"114113", u"114311", u"411113", u"411311", u"113141",
    u"114131", u"311141", u"411131"};

// The index of a row is its symbol value, the number that goes into the check sum; a, b and c are
// its meaning in the three code sets. data holds six widths, bar first, as digits from 1 to 4 for
// Convert.
struct TCode128 {
  Char a, b;
  Char c[2];
  const char16_t* data;
};
using TCode128Table = std::vector<TCode128>;
// The records of the values 0 to 102: set A holds the characters 32 to 95,
// set B 32 to 126 (a space past them), set C the pairs "00" to "99".
TCode128Table BuildCode128Table() {
  TCode128Table t(103);
  for (int v = 0; v < 103; ++v) {
    // The filler spaces are not found by a lookup: it runs upwards and meets the real space at
    // value 0 first. "A" is character 65 and so value 33 in sets A and B.
    t[v].a = v < 64 ? static_cast<Char>(32 + v) : u' ';
    t[v].b = v < 95 ? static_cast<Char>(32 + v) : u' ';
    t[v].c[0] = v < 100 ? static_cast<Char>(u'0' + v / 10) : u' ';
    t[v].c[1] = v < 100 ? static_cast<Char>(u'0' + v % 10) : u' ';
    t[v].data = kCode128Patterns[v];
  }
  return t;
}
const TCode128Table& Code128Table() {
  static const TCode128Table t = BuildCode128Table();
  return t;
}
// Code128Post keeps a table of its own.
const TCode128Table& Code128PostTable() {
  static const TCode128Table t = BuildCode128Table();
  return t;
}
// Value 99 switches from set B to C and value 100 from C to B. FNC1 has the same value in the
// three sets, so EncodeCode128 can add it after whichever start it chose.
constexpr int kCode128CodeC = 99, kCode128CodeB = 100, kCode128FNC1 = 102;

// A miss returns 0, which is also the value of the space, so the caller has to check the character
// beforehand; EncodeCode128 does so with inSet.
int Code128FindA(const TCode128Table& t, Char ch) {
  for (int v = 0; v < 103; ++v)
    if (t[v].a == ch) return v;
  return 0;
}
int Code128FindB(const TCode128Table& t, Char ch) {
  for (int v = 0; v < 103; ++v)
    if (t[v].b == ch) return v;
  return 0;
}
// A miss returns the value of "00"; the callers pass two digits.
int Code128FindC(const TCode128Table& t, Char c1, Char c2) {
  for (int v = 0; v < 103; ++v)
    if (t[v].c[0] == c1 && t[v].c[1] == c2) return v;
  return 0;
}

// The row number is the value in both check sums of EncodeCode93, so the rows must keep their
// order. The six widths, bar first, add up to nine modules at a ratio of 2: "131112" is 1 + 3 + 1
// + 1 + 1 + 2.
struct TCode93 {
  Char c;
  const char16_t* data;
};
// ($), (%), (/) and (+) written "[", "]", "{" and "}".
const TCode93 kTabelle_93[47] = {
    {u'0', u"131112"}, {u'1', u"111213"}, {u'2', u"111312"}, {u'3', u"111411"}, {u'4', u"121113"},
    {u'5', u"121212"}, {u'6', u"121311"}, {u'7', u"111114"}, {u'8', u"131211"}, {u'9', u"141111"},
    {u'A', u"211113"}, {u'B', u"211212"}, {u'C', u"211311"}, {u'D', u"221112"}, {u'E', u"221211"},
    {u'F', u"231111"}, {u'G', u"112113"}, {u'H', u"112212"}, {u'I', u"112311"}, {u'J', u"122112"},
    {u'K', u"132111"}, {u'L', u"111123"}, {u'M', u"111222"}, {u'N', u"111321"}, {u'O', u"121122"},
    {u'P', u"131121"}, {u'Q', u"212112"}, {u'R', u"212211"}, {u'S', u"211122"}, {u'T', u"211221"},
    {u'U', u"221121"}, {u'V', u"222111"}, {u'W', u"112122"}, {u'X', u"112221"}, {u'Y', u"122121"},
    {u'Z', u"123111"}, {u'-', u"121131"}, {u'.', u"311112"}, {u' ', u"311211"}, {u'$', u"321111"},
    {u'/', u"112131"}, {u'+', u"113121"}, {u'%', u"211131"}, {u'[', u"121221"}, {u']', u"312111"},
    {u'{', u"311121"}, {u'}', u"122211"}};

// MSI: four bits a digit, "60" for 1 and "51" for 0.
const char16_t* const kTabelle_MSI[10] = {u"51515151", u"51515160", u"51516051", u"51516060", u"51605151",
                                          u"51605160", u"51606051", u"51606060", u"60515151", u"60515160"};
// PostNet: "51" a full bar, "A1" a half bar.
const char16_t* const kTabelle_PostNet[10] = {u"5151A1A1A1", u"A1A1A15151", u"A1A151A151", u"A1A15151A1",
                                              u"A151A1A151", u"A151A151A1", u"A15151A1A1", u"51A1A1A151",
                                              u"51A1A151A1", u"51A151A1A1"};

struct TCodabar {
  Char c;
  const char16_t* data;
};
// The first sixteen rows are data characters and the last four start and stop characters.
// BuildModuleString relies on that split when it checks Text, and on A being row 16 and B row 17.
const TCodabar kTabelle_cb[20] = {
    {u'1', u"5050615"}, {u'2', u"5051506"}, {u'3', u"6150505"}, {u'4', u"5060515"}, {u'5', u"6050515"},
    {u'6', u"5150506"}, {u'7', u"5150605"}, {u'8', u"5160505"}, {u'9', u"6051505"}, {u'0', u"5050516"},
    {u'-', u"5051605"}, {u'$', u"5061505"}, {u':', u"6050606"}, {u'/', u"6060506"}, {u'.', u"6060605"},
    {u'+', u"5060606"}, {u'A', u"5061515"}, {u'B', u"5151506"}, {u'C', u"5051516"}, {u'D', u"5051615"}};

// There is no check here: another character would give an index outside the ten-row tables. The
// types that use it are marked num in kBCdata, so BuildModuleString has refused such a text
// already.
int BcDigit(Char c) { return c - u'0'; }
// The character at the 1-based position, or "0" past the end.
Char BcAt(const UnicodeString& s, int pos) { return pos >= 1 && pos <= static_cast<int>(s.size()) ? s[pos - 1] : u'0'; }
UnicodeString BcReversed(const char16_t* s) {
  UnicodeString r(s);
  return UnicodeString(r.rbegin(), r.rend());
}


// The full-ASCII sequences of the characters of code 0 to 127 (the callers
// refuse others).
template <class TTable>
UnicodeString BcFullAscii(const UnicodeString& AText, const TTable& ATable) {
  UnicodeString r;
  for (Char c : AText)
    if (c < 128) r += ATable[c];
  return r;
}

// A character missing from the table is passed over here, so the callers have to check first. With
// the check sum, "AB" adds 10 + 11 = 21, and the row with chk 21 is "L".
UnicodeString Code39Encode(const UnicodeString& AData, bool ACheckSum) {
  const UnicodeString star = kTabelle_39[39].data;
  UnicodeString r = star + u"0";
  int sum = 0;
  for (Char ch : AData)
    for (const TCode39& e : kTabelle_39)
      if (e.c == ch) {
        r += UnicodeString(e.data) + u"0";
        sum += e.chk;
        break;
      }
  if (ACheckSum)
    for (const TCode39& e : kTabelle_39)
      if (e.chk == sum % 43) {
        r += UnicodeString(e.data) + u"0";
        break;
      }
  return r + star;
}

// The MSI modulo-10 check digit: the digits at odd positions from the
// right make a number; its double's digit sum plus the other digits.
int MSICheckDigit(const UnicodeString& AData) {
  // For "1234567" the odd positions make 1357, doubled 2714 with the digit sum 14; the others add
  // 2 + 4 + 6 = 12. The total of 26 needs 4 to reach the next ten, so the check digit is 4.
  const int n = static_cast<int>(AData.size());
  UnicodeString odd;
  int even = 0;
  for (int i = 0; i < n; ++i) {
    if ((n - i) % 2 == 1)
      odd += AData[i];
    else
      even += BcDigit(AData[i]);
  }
  // Doubling digit by digit: the digit sum of 2 x N, however long N is.
  int sum = 0, carry = 0;
  for (auto it = odd.rbegin(); it != odd.rend(); ++it) {
    int d = 2 * BcDigit(*it) + carry;
    sum += d % 10;
    carry = d / 10;
  }
  // The carry left over is the leading digit of the doubled number: for a single 7 the loop has
  // added the 4 of 14, and the 1 is added here.
  sum += carry + even;
  return sum % 10 == 0 ? 0 : 10 - sum % 10;
}

}  // namespace

// ---------------------------------------------------------------------------

TAsBarcode::TAsBarcode(TComponent* AOwner) : TComponent(AOwner) { BarcodeInitialization(); }

// A null source, or one of another class, is ignored without an error. The fields are written
// directly, so the copy fires no change event, and the source's handler replaces this object's.
void TAsBarcode::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TAsBarcode*>(Source);
  if (!src) return;
  FHeight = src->FHeight;
  FText = src->FText;
  FTop = src->FTop;
  FLeft = src->FLeft;
  FModul = src->FModul;
  FRatio = src->FRatio;
  FTyp = src->FTyp;
  FCheckSum = src->FCheckSum;
  FShowText = src->FShowText;
  FAngle = src->FAngle;
  FColor = src->FColor;
  FColorBar = src->FColorBar;
  FCheckSumMethod = src->FCheckSumMethod;
  OnChange = src->OnChange;
}

// This can run in the middle of an encoding, because ComputeModules clamps through SetRatio; a
// handler that redraws then enters the encoder again. Encoders write FText directly, so a padded
// text is not reported.
void TAsBarcode::NotifyChange() {
  if (OnChange) OnChange(this);
}

void TAsBarcode::SetText(const UnicodeString& AValue) {
  if (AValue == FText) return;
  FText = AValue;
  NotifyChange();
}
void TAsBarcode::SetTop(int AValue) {
  if (AValue == FTop) return;
  FTop = AValue;
  NotifyChange();
}
void TAsBarcode::SetLeft(int AValue) {
  if (AValue == FLeft) return;
  FLeft = AValue;
  NotifyChange();
}
// Notifies even when the value is unchanged, so the fitting methods report their trial value of 1
// as well as the final one.
void TAsBarcode::SetModul(double AValue) {
  FModul = AValue;
  NotifyChange();
}
void TAsBarcode::SetRatio(double AValue) {
  if (AValue == FRatio) return;
  FRatio = AValue;
  NotifyChange();
}
void TAsBarcode::SetTyp(TBarcodeType AValue) {
  if (AValue == FTyp) return;
  FTyp = AValue;
  NotifyChange();
}
void TAsBarcode::SetChecksum(bool AValue) {
  if (AValue == FCheckSum) return;
  FCheckSum = AValue;
  NotifyChange();
}
void TAsBarcode::SetAngle(double AValue) {
  if (AValue == FAngle) return;
  FAngle = AValue;
  NotifyChange();
}
void TAsBarcode::SetShowText(TBarcodeOption AValue) {
  if (AValue == FShowText) return;
  FShowText = AValue;
  NotifyChange();
}

// Takes widths at even places as bars and at odd places as spaces: "211412" becomes "605351". This
// works on a whole symbol because a Code 128 or Code 93 character has six widths, so the next one
// starts with a bar again. A stop pattern of seven widths therefore has to come last.
UnicodeString TAsBarcode::Convert(const UnicodeString& APattern) {
  UnicodeString r(APattern);
  for (size_t i = 0; i < r.size(); ++i) r[i] = static_cast<Char>(i % 2 == 0 ? r[i] + 4 : r[i] - 1);
  return r;
}

// The range test guards the table index; an unknown type gives an empty name here, where
// BuildModuleString throws.
UnicodeString TAsBarcode::GetTypeName() const {
  if (FTyp < bcCode_2_5_interleaved || FTyp > bcCodeGS1_128) return UnicodeString();
  return kBCdata[FTyp].Name;
}

UnicodeString TAsBarcode::ApplyCheckSumMethod(const UnicodeString& AData) const {
  return FCheckSumMethod == csmModulo10 ? CheckSumModulo10(AData) : AData;
}

// Pads but does not cut: "123" for 5 gives "00123", while a longer text comes back whole. Callers
// that need an exact length deal with the surplus themselves.
UnicodeString TAsBarcode::PadLeftZeros(int N) const {
  int n = static_cast<int>(FText.size());
  return n >= N ? FText : StringOfChar(u'0', N - n) + FText;
}

// Goes through SetText, so it replaces the current Text and may fire OnChange. The GS1-128 sample
// carries its application identifier in square brackets.
void TAsBarcode::InitTextByBarCodeTyp() {
  if (FTyp == bcCodeEAN8)
    SetText(u"12345678");
  else if (FTyp == bcCodeGS1_128)
    SetText(u"[01]95012345678903");
  else
    SetText(u"1234567890128");
}

// hi stays 0 for the types that take the ratio as it is. A ratio outside the limits is replaced in
// the object itself; it is in range afterwards, so a handler that encodes again does not trigger a
// second clamp.
void TAsBarcode::ComputeModules() {
  double lo = 0, hi = 0;
  if (FTyp == bcCode_2_5_matrix)
    lo = 2.25, hi = 3.0;
  else if (FTyp == bcCode_2_5_interleaved || FTyp == bcCode_2_5_industrial || FTyp == bcCode39 ||
           FTyp == bcCode39Extended || (FTyp >= bcCodeCodabar && FTyp <= bcCodeUPC_Supp5))
    lo = 2.0, hi = 3.0;
  if (hi > 0) {
    if (FRatio < lo) SetRatio(lo);
    if (FRatio > hi) SetRatio(hi);
  }
  // Modul 2 and ratio 2 give 2, 4, 6 and 8, the steps of one to four modules in which the EAN and
  // Code 128 patterns are written. Ratio 3 gives 2, 6, 9 and 12.
  modules[0] = FModul;
  modules[1] = FModul * FRatio;
  modules[2] = modules[1] * 3 / 2;
  modules[3] = modules[1] * 2;
}

// EncodeCode128 puts the check digit of the EAN128 types into the symbol but not into Text, so
// DrawPlainText fetches it here for the caption. The method returns the text with the digit at its
// end, and cutting at the old length leaves that digit; the other cases give an empty string.
UnicodeString TAsBarcode::Code128CheckDigit() const {
  if (!FCheckSum || FCheckSumMethod == csmNone) return UnicodeString();
  if (FTyp != bcCodeEAN128A && FTyp != bcCodeEAN128B && FTyp != bcCodeEAN128C) return UnicodeString();
  return ApplyCheckSumMethod(FText).substr(FText.size());
}

// ASet: 0 A, 1 B, 2 C. A character its set lacks refuses the value: the
// table would give a space or the pair "00", a symbol that scans as other
// data.
UnicodeString TAsBarcode::EncodeCode128(int ASet, bool AEan) {
  const TCode128Table& t = Code128Table();
  static const char16_t* const starts[3] = {u"211412", u"211214", u"211232"};
  UnicodeString r = starts[ASet];
  // The three start characters count as 103, 104 and 105. In set B, "AB" gives 104 + 33 x 1 + 34 x
  // 2 = 205, and 205 mod 103 selects pattern 102 as the check character.
  int sum = 103 + ASet;
  int weight = 1;
  UnicodeString data = FText;
  // FNC1 directly after the start marks the data as GS1. It takes weight 1, which moves the first
  // data character to weight 2.
  if (AEan) {
    r += t[kCode128FNC1].data;
    sum += kCode128FNC1 * weight++;
    if (FCheckSum) data = ApplyCheckSumMethod(FText);
  }
  auto add = [&](int v) {
    r += t[v].data;
    sum += v * weight++;
  };
  auto inSet = [&](Char ch) {
    if (ASet == 2) return ch >= u'0' && ch <= u'9';
    return ch >= 32 && ch <= (ASet == 0 ? 95 : 126);
  };
  // This comes before the zero prefix below, so a refused value does not get one.
  for (Char ch : data)
    if (!inSet(ch)) throw Exception(Format(u"%s:%s bad Data <%s>", {ClassName(), kBCdata[FTyp].Name, FText}));
  if (ASet == 2) {
    // The prefix goes into Text for EAN128C as well: the text under the
    // bars showed the value without the zero the scanner reads. Before a
    // check digit it changes no weighted sum, so a second encoding gives
    // the same symbol.
    if (data.size() % 2 == 1) {
      data = u"0" + data;
      FText = u"0" + FText;
    }
    // The length is even by now, so no digit is left over: "123" has become "0123" and gives the
    // values 1 and 23.
    for (size_t i = 0; i + 1 < data.size(); i += 2) add(Code128FindC(t, data[i], data[i + 1]));
  } else {
    for (Char ch : data) add(ASet == 0 ? Code128FindA(t, ch) : Code128FindB(t, ch));
  }
  r += t[sum % 103].data;
  return Convert(r + u"2331112");
}

// The postal layout: two characters in set B, the pairs of positions 3 to
// 12 in set C, the rest in set B. A pair that is not two digits goes in
// set B between the code-set switches, so a value scans as itself whatever
// its length; a character set B lacks refuses the value (printed as a
// space it would scan as other data).
UnicodeString TAsBarcode::EncodeCode128Post() {
  const TCode128Table& t = Code128PostTable();
  const int n = static_cast<int>(FText.size());
  for (Char ch : FText)
    if (ch < 32 || ch > 126) throw Exception(Format(u"%s:Code128Post bad Data <%s>", {ClassName(), FText}));
  UnicodeString r = u"211214";
  int sum = 104, weight = 1;
  auto add = [&](int v) {
    r += t[v].data;
    sum += v * weight++;
  };
  auto isDigit = [](Char c) { return c >= u'0' && c <= u'9'; };
  // "AB12345" is written as A and B, the switch to C, the pairs 12 and 34, the switch to B, then
  // 5. An empty Text still gives start, both switches, check character and stop.
  const int head = std::min(n, 2), middle = std::min(n, 12);
  for (int i = 0; i < head; ++i) add(Code128FindB(t, FText[i]));
  add(kCode128CodeC);
  bool inC = true;
  int i = head;
  for (; i + 1 < middle; i += 2) {
    const bool pair = isDigit(FText[i]) && isDigit(FText[i + 1]);
    // inC follows the set the scanner is in, so a switch is written where the set changes and
    // nowhere else. It counts in the weighted sum like a data character.
    if (pair != inC) add(pair ? kCode128CodeC : kCode128CodeB);
    inC = pair;
    if (pair)
      add(Code128FindC(t, FText[i], FText[i + 1]));
    else {
      add(Code128FindB(t, FText[i]));
      add(Code128FindB(t, FText[i + 1]));
    }
  }
  // After a pair that was not two digits the scanner is in set B already, and no switch is needed.
  // What the loop above left over, a half pair or the characters from position 13 on, follows in
  // that set.
  if (inC) add(kCode128CodeB);
  for (; i < n; ++i) add(Code128FindB(t, FText[i]));
  r += t[sum % 103].data;
  return Convert(r + u"2331112");
}

UnicodeString TAsBarcode::EncodeCode93(const UnicodeString& AData) {
  // The row numbers are collected first because the two check sums are weighted from the right
  // end.
  std::vector<int> idx;
  for (Char ch : AData) {
    int found = -1;
    for (int i = 0; i < 47; ++i)
      if (kTabelle_93[i].c == ch) {
        found = i;
        break;
      }
    if (found < 0) throw Exception(Format(u"%s:Code93 bad Data <%s>", {ClassName(), FText}));
    idx.push_back(found);
  }
  UnicodeString r = u"111141";
  for (int i : idx) r += kTabelle_93[i].data;
  // The first check character weighs the data 1 to 20 from the right and then repeats. The second
  // starts at 2 and runs to 15, because the first check character stands to the right of the data
  // and takes weight 1. For "A", value 10, they are 10 and 10 x 2 + 10 = 30.
  int c = 0, k = 0, wc = 1, wk = 2;
  for (auto it = idx.rbegin(); it != idx.rend(); ++it) {
    c += *it * wc;
    k += *it * wk;
    wc = wc == 20 ? 1 : wc + 1;
    wk = wk == 15 ? 1 : wk + 1;
  }
  // c has to be reduced before it enters k, because k covers the character that is printed.
  c %= 47;
  k = (k + c) % 47;
  r += kTabelle_93[c].data;
  r += kTabelle_93[k].data;
  return Convert(r + u"1111411");
}

// With the check digit, the data digits are padded to 11 (6 for UPC-E)
// before the check digit is added: padding to the full length first would
// push the last data digit out. The check digit is the modulo-10 one
// whatever the method (csmNone would give none to encode); csmNone leaves
// Text without it.
UnicodeString TAsBarcode::EncodeUPC_A() {
  UnicodeString digits;
  if (FCheckSum) {
    // "1234" becomes "00000001234", and a twelfth digit is added to it. If that digit is stored in
    // Text, the next encoding cuts it off again and computes the same one.
    FText = PadLeftZeros(11);
    digits = CheckSumModulo10(FText.substr(0, 11));
    if (FCheckSumMethod != csmNone) FText = digits;
  } else {
    FText = PadLeftZeros(12);
    digits = FText;
  }
  // Start guard, six digits of set A, a centre of five modules, six digits of set C and the end
  // guard make 3 + 42 + 5 + 42 + 3 = 95 modules at a ratio of 2.
  UnicodeString r = u"505";
  for (int i = 1; i <= 6; ++i) r += kTabelle_A[BcDigit(BcAt(digits, i))];
  r += u"05050";
  for (int i = 7; i <= 12; ++i) r += kTabelle_C[BcDigit(BcAt(digits, i))];
  return r + u"505";
}

// The check digit of a zero-suppressed UPC-E is the one of the UPC-A it
// stands for: the number system (0 for E0, 1 for E1), then the six digits
// expanded by the last one's rule. A digit of the six themselves would
// scan as no valid symbol.
static UnicodeString UPCEExpanded(const UnicodeString& ASix, bool AOne) {
  // Counts the digits from 1. ASix must hold six digits, which the padding and cutting in
  // EncodeUPC_E ensure.
  auto d = [&](int i) { return ASix.substr(i - 1, 1); };
  UnicodeString r = AOne ? u"1" : u"0";
  // The branches all build eleven digits, so the check digit added by the caller lands at index
  // 11. With number system 0, "123456" becomes "0", "12345", "0000", "6", and "123450" becomes
  // "0", "12", "0", "0000", "345".
  switch (BcDigit(ASix[5])) {
    case 0:
    case 1:
    case 2:
      r += d(1) + d(2) + d(6) + u"0000" + d(3) + d(4) + d(5);
      break;
    case 3:
      r += d(1) + d(2) + d(3) + u"00000" + d(4) + d(5);
      break;
    case 4:
      r += d(1) + d(2) + d(3) + d(4) + u"00000" + d(5);
      break;
    default:
      r += d(1) + d(2) + d(3) + d(4) + d(5) + u"0000" + d(6);
      break;
  }
  return r;
}

UnicodeString TAsBarcode::EncodeUPC_E(bool AOne) {
  // Without the check sum Text is padded to seven digits, but the first six alone decide the
  // symbol; its check digit is computed in both cases.
  FText = PadLeftZeros(FCheckSum ? 6 : 7);
  const UnicodeString six = FText.substr(0, 6);
  const Char k = CheckSumModulo10(UPCEExpanded(six, AOne))[11];
  const UnicodeString checked = six + k;
  if (FCheckSum && FCheckSumMethod != csmNone) FText = checked;
  // The check digit has no bars of its own: it shows in the choice of set for the six digits. For
  // 0 the row is EEEooo, so the first three digits come from the even set. Number system 1 swaps
  // the two sets, which the comparison with AOne below does.
  const char16_t* parity = kTabelle_UPC_E0[BcDigit(k)];
  UnicodeString r = u"505";
  for (int i = 1; i <= 6; ++i) {
    int d = BcDigit(FText[i - 1]);
    bool even = parity[i - 1] == u'E';
    r += even != AOne ? BcReversed(kTabelle_C[d]) : UnicodeString(kTabelle_A[d]);
  }
  return r + u"050505";
}

UnicodeString TAsBarcode::EncodeSupp5() {
  FText = PadLeftZeros(5);
  int d[5];
  for (int i = 0; i < 5; ++i) d[i] = BcDigit(FText[i]);
  // For "52495" this is 3 x (5 + 4 + 5) + 9 x (2 + 9) = 141, so the check value is 1.
  int check = (3 * (d[0] + d[2] + d[4]) + 9 * (d[1] + d[3])) % 10;
  // The bars are built from the first five digits, so the sixth, appended for display, does not
  // alter a second encoding.
  if (FCheckSum) FText = FText.substr(0, 5) + static_cast<Char>(u'0' + check);
  const char16_t* parity = kTabelle_UPC_E0[check];
  UnicodeString r = u"506";
  // The rows have six letters and begin with an E that the add-on does not use. Counting from
  // index 1 skips it: check value 1, "EEoEoo", leaves "EoEoo" for the five digits.
  for (int j = 1; j <= 5; ++j) {
    if (j > 1) r += u"05";
    r += parity[j] == u'E' ? BcReversed(kTabelle_C[d[j - 1]]) : UnicodeString(kTabelle_A[d[j - 1]]);
  }
  return r;
}

UnicodeString TAsBarcode::EncodeSupp2() {
  FText = PadLeftZeros(2);
  int d1 = BcDigit(FText[0]), d2 = BcDigit(FText[1]);
  static const char16_t* const pairs[4] = {u"oo", u"oE", u"Eo", u"EE"};
  // The number modulo 4 picks the sets: 53 gives 1, "oE", so 5 comes from set A and 3 from the
  // even set.
  const char16_t* parity = pairs[(10 * d1 + d2) % 4];
  // For 53 the appended digit is (45 + 9) mod 10 = 4. It goes into Text and plays no part in the
  // bars.
  if (FCheckSum) FText = FText.substr(0, 2) + static_cast<Char>(u'0' + (9 * d1 + 3 * d2) % 10);
  UnicodeString r = u"506";
  r += parity[0] == u'E' ? BcReversed(kTabelle_C[d1]) : UnicodeString(kTabelle_A[d1]);
  r += u"05";
  r += parity[1] == u'E' ? BcReversed(kTabelle_C[d2]) : UnicodeString(kTabelle_A[d2]);
  return r;
}

UnicodeString TAsBarcode::BuildModuleString() {
  // Must come before the caller walks the string: ElementOf reads the widths set here, and
  // SymbolLength relies on this call to have them current.
  ComputeModules();
  if (FTyp < bcCode_2_5_interleaved || FTyp > bcCodeGS1_128)
    throw Exception(Format(u"%s: wrong BarcodeType", {ClassName()}));
  if (kBCdata[FTyp].num) {
    FText = Trim(FText);
    for (Char c : FText)
      if (c < u'0' || c > u'9') throw Exception(u"Barcode must be numeric");
  }
  // A character the symbology cannot carry refuses the value: skipped or
  // dropped, the symbol would scan as other data.
  auto refuseUnless = [this](auto AFits) {
    for (Char ch : FText)
      if (!AFits(ch)) throw Exception(Format(u"%s:%s bad Data <%s>", {ClassName(), kBCdata[FTyp].Name, FText}));
  };
  auto ascii = [](Char ch) { return ch < 128; };
  UnicodeString r;
  switch (FTyp) {
    case bcCode_2_5_interleaved: {
      // The digits go in pairs: an odd count gets a leading zero, as
      // Code128C's does, where its last digit was dropped.
      if (FText.size() % 2 == 1) FText = u"0" + FText;
      r = u"5050";
      // The first digit of a pair goes into the bars and the second into the spaces. "12" has the
      // patterns 10001 and 01001 and gives "6051505061".
      for (size_t i = 0; i + 1 < FText.size(); i += 2) {
        const char16_t* p1 = kTabelle_2_5[BcDigit(FText[i])];
        const char16_t* p2 = kTabelle_2_5[BcDigit(FText[i + 1])];
        for (int j = 0; j < 5; ++j) {
          r += p1[j] == u'1' ? u'6' : u'5';
          r += p2[j] == u'1' ? u'1' : u'0';
        }
      }
      return r + u"605";
    }
    case bcCode_2_5_industrial:
      // The bars alone carry the data and the spaces stay narrow: digit 1, 10001, gives
      // "6050505060".
      r = u"606050";
      for (Char c : FText)
        for (const char16_t* p = kTabelle_2_5[BcDigit(c)]; *p; ++p) r += *p == u'1' ? u"60" : u"50";
      return r + u"605060";
    case bcCode_2_5_matrix:
      r = u"705050";
      for (Char c : FText) {
        // Bars and spaces carry the data in turn. Digit 1, 10001, gives "60506"; it ends with a
        // bar, so a narrow space has to follow to separate the next digit.
        const char16_t* p = kTabelle_2_5[BcDigit(c)];
        for (int j = 0; j < 5; ++j)
          r += j % 2 == 0 ? (p[j] == u'1' ? u'6' : u'5') : (p[j] == u'1' ? u'1' : u'0');
        r += u'0';
      }
      return r + u"70505";
    case bcCode39:
      // "*" is the start and the stop: inside, it would end the symbol.
      refuseUnless([](Char ch) {
        return ch != u'*' && std::any_of(std::begin(kTabelle_39), std::end(kTabelle_39),
                                         [ch](const TCode39& e) { return e.c == ch; });
      });
      return Code39Encode(FText, FCheckSum);
    case bcCode39Extended:
      // Past this test the sequences consist of characters from the Code 39 table, so Code39Encode
      // has nothing to pass over.
      refuseUnless(ascii);
      return Code39Encode(BcFullAscii(FText, kCode39x), FCheckSum);
    case bcCode128A:
      return EncodeCode128(0, false);
    case bcCode128B:
      return EncodeCode128(1, false);
    case bcCode128C:
      return EncodeCode128(2, false);
    case bcCode128Post:
      return EncodeCode128Post();
    case bcCode93:
      // Its table names the four shift characters "[", "]", "{" and "}":
      // typed, they would print as shifts and scan as other characters.
      refuseUnless([](Char ch) { return ch != u'[' && ch != u']' && ch != u'{' && ch != u'}'; });
      // Characters missing from the table altogether are refused in EncodeCode93.
      return EncodeCode93(FText);
    case bcCode93Extended:
      refuseUnless(ascii);
      return EncodeCode93(BcFullAscii(FText, Code93x()));
    case bcCodeMSI:
      r = u"60";
      for (Char c : FText) r += kTabelle_MSI[BcDigit(c)];
      // The check digit is in the symbol whatever Checksum says, and it is not written to Text.
      return r + kTabelle_MSI[MSICheckDigit(FText)] + u"515";
    case bcCodePostNet:
      r = u"51";
      for (Char c : FText) r += kTabelle_PostNet[BcDigit(c)];
      return r + u"5";
    case bcCodeCodabar:
      // A to D are the start and stop characters, never data.
      refuseUnless([](Char ch) {
        return std::any_of(std::begin(kTabelle_cb), std::begin(kTabelle_cb) + 16,
                           [ch](const TCodabar& e) { return e.c == ch; });
      });
      // Character A starts the symbol and B ends it; a narrow space separates neighbouring
      // characters.
      r = UnicodeString(kTabelle_cb[16].data) + u"0";
      for (Char ch : FText)
        for (const TCodabar& e : kTabelle_cb)
          if (e.c == ch) {
            r += UnicodeString(e.data) + u"0";
            break;
          }
      return r + kTabelle_cb[17].data;
    case bcCodeEAN8: {
      UnicodeString d;
      if (FCheckSum) {
        // The digits are completed in a local string, so Text stays as it was, unlike for the UPC
        // types.
        d = PadLeftZeros(7);
        ZvCorrectEAN8(d);
      } else {
        d = PadLeftZeros(8);
      }
      ZRL_ASSERT_MSG(d.size() == 8, u"Invalid Text len (EAN8)");
      // Eleven narrow spaces of quiet zone come first, so the start guard is elements 12 to 14.
      // Four digits of four elements follow, then the centre at 31 to 35 and the end guard at 52
      // to 54. DrawElements and EANDigitWalk count on these numbers and have to change together
      // with this string.
      r = u"00000000000505";
      for (int i = 0; i < 4; ++i) r += kTabelle_A[BcDigit(d[i])];
      r += u"05050";
      for (int i = 4; i < 8; ++i) r += kTabelle_C[BcDigit(d[i])];
      return r + u"5050000000";
    }
    case bcCodeEAN13: {
      UnicodeString d;
      if (FCheckSum) {
        d = PadLeftZeros(12);
        ZvCorrectEAN13(d);
      } else {
        d = PadLeftZeros(13);
      }
      ZRL_ASSERT_MSG(d.size() == 13, u"Invalid Text len (EAN13)");
      // The first digit is not drawn as bars but picks the sets of the next six. In
      // "1234567890128" the 1 gives AABABB, so 2, 3 and 5 come from set A and 4, 6 and 7 from set
      // B.
      const char16_t* parity = kTabelle_ParityEAN13[BcDigit(d[0])];
      // Six digits a side put the centre at elements 39 to 43 and the end guard at 68 to 70; the
      // other places that count elements depend on it.
      r = u"00000000000505";
      for (int i = 1; i <= 6; ++i) {
        int digit = BcDigit(d[i]);
        Char set = parity[i - 1];
        r += set == u'A' ? kTabelle_A[digit] : set == u'B' ? kTabelle_B[digit] : kTabelle_C[digit];
      }
      r += u"05050";
      for (int i = 7; i < 13; ++i) r += kTabelle_C[BcDigit(d[i])];
      return r + u"5050000000";
    }
    case bcCodeUPC_A:
      return EncodeUPC_A();
    case bcCodeUPC_E0:
      return EncodeUPC_E(false);
    case bcCodeUPC_E1:
      return EncodeUPC_E(true);
    case bcCodeUPC_Supp2:
      return EncodeSupp2();
    case bcCodeUPC_Supp5:
      return EncodeSupp5();
    case bcCodeEAN128A:
      return EncodeCode128(0, true);
    case bcCodeEAN128B:
      return EncodeCode128(1, true);
    case bcCodeEAN128C:
      return EncodeCode128(2, true);
    case bcCodeGS1_128:
      return Convert(TZALZintSymbol::EncodeGS1_128(FText));
  }
  throw Exception(Format(u"%s: wrong BarcodeType", {ClassName()}));
}

// ---------------------------------------------------------------------------
// Drawing

void TAsBarcode::ElementOf(Char AChar, double& AWidth, TBarLineType& AKind) const {
  // The characters 4 and 9 stand for no element; a width of 5 sent through Convert becomes one of
  // them and ends in the exception.
  if (AChar >= u'0' && AChar <= u'3') {
    AWidth = modules[AChar - u'0'];
    AKind = white;
  } else if (AChar >= u'5' && AChar <= u'8') {
    AWidth = modules[AChar - u'5'];
    AKind = black;
  } else if (AChar >= u'A' && AChar <= u'D') {
    AWidth = modules[AChar - u'A'];
    AKind = black_half;
  } else {
    throw Exception(Format(u"%s: internal Error", {ClassName()}));
  }
}

// Encodes anew, with the side effects that has on Text and Ratio. The quiet zones count: EAN-13 at
// Modul 1 and ratio 2 is 11 + 95 + 7 = 113 long.
double TAsBarcode::SymbolLength() {
  UnicodeString m = BuildModuleString();
  double w = 0, len = 0;
  TBarLineType kind;
  for (Char c : m) {
    ElementOf(c, w, kind);
    len += w;
  }
  return len;
}

// Five modules high, scaled from 96 dots per inch to the screen: Modul 2 gives 10 at 96 and 5 at
// 192.
int TAsBarcode::TextFontSize() const { return MulDiv(BcNearest(5 * FModul), 96, Screen()->PixelsPerInch()); }

// Width of the upright box around the Width x Height rectangle turned by Angle degrees; at a
// quarter turn the height takes the place of the width. CanvasHeight is its counterpart.
int TAsBarcode::CanvasWidth() const {
  double a = FAngle / 180 * std::numbers::pi;
  return BcNearest(std::fabs(std::cos(a)) * FWidth + std::fabs(std::sin(a)) * FHeight + 0.5);
}
int TAsBarcode::CanvasHeight() const {
  double a = FAngle / 180 * std::numbers::pi;
  return BcNearest(std::fabs(std::sin(a)) * FWidth + std::fabs(std::cos(a)) * FHeight + 0.5);
}

// Replaces Text with the sample of the type, so the result suits the type and not the value set
// before. The length grows in proportion to Modul, so one measurement at 1 is enough: a width of
// 226 for a length of 113 gives Modul 2. The angle form keeps Modul 1.
void TAsBarcode::FitModulToWidth() {
  InitTextByBarCodeTyp();
  SetModul(1);
  double w = SymbolLength();
  if (fOrientation == boHorizontal || fOrientation == boHorizontal180)
    SetModul(FWidth / w);
  else if (fOrientation == boVertical || fOrientation == boVertical270)
    SetModul(FHeight / w);
}

// Fits the current Text and does not replace it with a sample. False means the symbol is too long
// for the box even at Modul 1, and Modul is left at 1. The angle form returns true with Modul
// untouched.
bool TAsBarcode::FitModulToText() {
  int box = 0;
  if (fOrientation == boHorizontal || fOrientation == boHorizontal180) box = FWidth;
  else if (fOrientation == boVertical || fOrientation == boVertical270) box = FHeight;
  else return true;
  SetModul(1);
  const double w = SymbolLength();
  if (w <= 0) return true;
  if (box < w) return false;
  SetModul(box / w);
  return true;
}

template <class C>
void TAsBarcode::DrawBarcode(C& ACanvas) {
  // Encoding comes before the canvas is touched, so a refused value throws with nothing drawn.
  UnicodeString m = BuildModuleString();
  TFont font = ACanvas.Font;
  TPen pen = ACanvas.Pen;
  TBrush brush = ACanvas.Brush;
  DrawElements(ACanvas, m);
  if (FShowText != bcoNone) DrawText(ACanvas);
  ACanvas.Font = font;
  ACanvas.Pen = pen;
  ACanvas.Brush = brush;
}

template <class C>
void TAsBarcode::DrawElements(C& ACanvas, const UnicodeString& AModules) {
  // The angle form is drawn as the horizontal one.
  const TOrientation orient = fOrientation == boAngle ? boHorizontal : fOrientation;
  const bool horizontal = orient == boHorizontal || orient == boHorizontal180;
  const double w = SymbolLength();
  ACanvas.Pen.SetWidth(0);
  const double origin = horizontal ? FLeft : FTop;
  const double extent = horizontal ? FWidth : FHeight;
  // A symbol of 80 in a box of 100 that starts at 10 begins at 30 when aligned right and at 20
  // when centred. A symbol longer than its box sticks out at the start when aligned right and on
  // both sides when centred.
  double p = origin;
  if (fAlignment == taRightJustify)
    p = origin - (w - extent);
  else if (fAlignment == taCenter)
    p = origin - (w - extent) / 2;
  // c falls as p grows; the two reversed orientations add it to the far edge and so lay the same
  // elements backwards.
  double c = origin - p;
  const bool ean8 = FTyp == bcCodeEAN8, ean13 = FTyp == bcCodeEAN13;
  int index = 0;
  for (Char ch : AModules) {
    ++index;
    ACanvas.Pen.SetWidth(0);
    double ew = 0;
    TBarLineType kind;
    ElementOf(ch, ew, kind);
    // Spaces are painted as well, so the quiet zones of the EAN types cover what was on the canvas
    // before.
    TColor color = kind == white ? FColor : FColorBar;
    ACanvas.Pen.SetColor(color);
    ACanvas.Brush.SetColor(color);
    double h = horizontal ? FHeight : FWidth;
    // Whole-number arithmetic: a height of 51 gives 20. It is taken before the caption strip comes
    // off, so a half bar is shortened by the same modules as a full one.
    if (kind == black_half) h = static_cast<int>(h) * 2 / 5;
    if (FShowText != bcoNone) {
      // The caption needs a strip of ten modules; the guard bars of the EAN types reach five
      // modules into it, between the groups of digits.
      h -= 5 * FModul;
      bool guard = (ean8 && ((index >= 12 && index <= 14) || (index >= 31 && index <= 35) ||
                             (index >= 52 && index <= 54))) ||
                   (ean13 && ((index >= 12 && index <= 14) || (index >= 39 && index <= 43) ||
                              (index >= 68 && index <= 70)));
      if (!guard) h -= 5 * FModul;
    }
    // The corners are pixels of the element: along the symbol both ends
    // belong to it, so an element of w pixels fills w columns (or rows).
    switch (orient) {
      case boVertical:
        ACanvas.FillRect(Rect(BcNearest(FLeft + FWidth - h), BcNearest(p), BcNearest(FLeft + FWidth),
                              BcNearest(p + ew - 1) + 1));
        break;
      case boHorizontal180:
        ACanvas.FillRect(Rect(BcNearest(FLeft + FWidth + c - ew + 1), BcNearest(FTop + FHeight - h),
                              BcNearest(FLeft + FWidth + c) + 1, BcNearest(FTop + FHeight)));
        break;
      case boVertical270:
        ACanvas.FillRect(Rect(BcNearest(FLeft), BcNearest(FTop + FHeight + c - ew + 1), BcNearest(FLeft + h),
                              BcNearest(FTop + FHeight + c) + 1));
        break;
      default:
        // With p at 10 and a width of 2 the rectangle runs from 10 to 12. FillRect leaves out the
        // right edge, so columns 10 and 11 are filled and the next element starts at 12 without a
        // gap.
        ACanvas.FillRect(Rect(BcNearest(p), BcNearest(FTop), BcNearest(p + ew - 1) + 1, BcNearest(FTop + h)));
        break;
    }
    p += ew;
    c = origin - p;
  }
}

// a is the same alignment shift as in DrawElements, so caption and bars start together. The bars
// leave a strip of ten modules; nine modules from the edge puts the text one module clear of them.
void TAsBarcode::TextOrigin(int& X, int& Y) {
  const TOrientation orient = fOrientation == boAngle ? boHorizontal : fOrientation;
  const bool horizontal = orient == boHorizontal || orient == boHorizontal180;
  const double w = SymbolLength();
  const double extent = horizontal ? FWidth : FHeight;
  double a = 0;
  if (fAlignment == taRightJustify)
    a = w - extent;
  else if (fAlignment == taCenter)
    a = (w - extent) / 2;
  switch (orient) {
    case boVertical:
      X = FLeft + BcNearest(9 * FModul);
      Y = BcNearest(FTop - a);
      break;
    case boHorizontal180:
      X = BcNearest(FLeft + FWidth - a);
      Y = FTop + BcNearest(9 * FModul);
      break;
    case boVertical270:
      X = FLeft + BcNearest(FWidth - 9 * FModul);
      Y = BcNearest(FTop + FHeight - a);
      break;
    default:
      X = BcNearest(FLeft - a);
      Y = FTop + BcNearest(FHeight - 9 * FModul);
      break;
  }
}

template <class C>
void TAsBarcode::DrawText(C& ACanvas) {
  // The font, pen and brush of the canvas stay changed; DrawBarcode puts them back, and a direct
  // caller has to do so itself.
  const TOrientation orient = fOrientation == boAngle ? boHorizontal : fOrientation;
  ACanvas.Font.SetName(u"Arial");
  ACanvas.Font.SetColor(FColorBar);
  ACanvas.Pen.SetColor(FColorBar);
  ACanvas.Brush.SetColor(FColor);
  ACanvas.Font.SetSize(TextFontSize(), Screen()->PixelsPerInch());
  // The font's orientation counts tenths of a degree counter-clockwise, so -900 turns the text a
  // quarter clockwise.
  switch (orient) {
    case boVertical:
      ACanvas.Font.SetOrientation(-900);
      break;
    case boHorizontal180:
      ACanvas.Font.SetOrientation(-1800);
      break;
    case boVertical270:
      ACanvas.Font.SetOrientation(-2700);
      break;
    default:
      break;
  }
  int x = 0, y = 0;
  TextOrigin(x, y);
  if (FShowText == bcoCode || FShowText == bcoBoth) {
    if (FTyp == bcCodeEAN8)
      DrawEAN8Digits(ACanvas, x, y);
    else if (FTyp == bcCodeEAN13)
      DrawEAN13Digits(ACanvas, x, y);
    else if (FTyp == bcCodeGS1_128)
      DrawGS1Text(ACanvas, x, y);
    else
      DrawPlainText(ACanvas, x, y);
  }
  if (FShowText == bcoTyp || FShowText == bcoBoth)
    ACanvas.TextOut(FLeft, FTop + BcNearest(2.5 * ACanvas.Font.Height()), GetTypeName());
}

template <class C>
void TAsBarcode::DrawGS1Text(C& ACanvas, int X, int Y) {
  ACanvas.TextOut(X, Y, TZALZintSymbol::GS1_128ToText(FText));
}

template <class C>
void TAsBarcode::DrawPlainText(C& ACanvas, int X, int Y) { ACanvas.TextOut(X, Y, FText + Code128CheckDigit()); }

template <class C>
void TAsBarcode::DrawEAN13Digits(C& ACanvas, int X, int Y) { EANDigitWalk(ACanvas, X, Y, true); }

template <class C>
void TAsBarcode::DrawEAN8Digits(C& ACanvas, int X, int Y) {
  // The slots are laid out for eight digits; a Text of another length shows none.
  if (FText.size() != 8) return;
  EANDigitWalk(ACanvas, X, Y, false);
}

template <class C>
void TAsBarcode::EANDigitWalk(C& ACanvas, int X, int Y, bool AEan13) {
  // Walks the elements a second time to find the guards, and spreads the digits of a half evenly
  // between them. q is the position along the symbol; it starts at the text origin and falls in
  // the two reversed orientations.
  const TOrientation orient = fOrientation == boAngle ? boHorizontal : fOrientation;
  const bool horizontal = orient == boHorizontal || orient == boHorizontal180;
  const bool forward = orient == boHorizontal || orient == boVertical;
  const UnicodeString m = BuildModuleString();
  auto put = [&](double along, int index) {
    UnicodeString ch = index >= 1 && index <= static_cast<int>(FText.size()) ? FText.substr(index - 1, 1) : u"";
    if (ch.empty()) return;  // nothing to show past the end of the text
    int pos = BcNearest(along);
    if (horizontal)
      ACanvas.TextOut(pos, Y, ch);
    else
      ACanvas.TextOut(X, pos, ch);
  };
  auto place = [&](double s, double slot, int first, int count) {
    for (int j = 1; j <= count; ++j) {
      UnicodeString ch = first + j - 1 <= static_cast<int>(FText.size()) ? FText.substr(first + j - 2, 1) : u"";
      double tw = ch.empty() ? 0 : ACanvas.TextWidth(ch);
      // Walking backwards, slot is negative and the text extends the other way. A slot of 14 and a
      // digit 8 wide give an offset of 3; a slot of -14 gives -3.
      double offset = forward ? (slot - tw) / 2 : (slot + tw) / 2;
      put(s + slot * (j - 1) + offset, first + j - 1);
    }
  };
  const int digitsPerHalf = AEan13 ? 6 : 4;
  // centreLast is the last bar of the centre guard, not the space after it. stopFirst is the last
  // element of the right half, just before the end guard.
  const int startEnd = 14, centreFirst = AEan13 ? 39 : 31, centreLast = AEan13 ? 42 : 34,
            stopFirst = AEan13 ? 67 : 51;
  double q = horizontal ? X : Y;
  double s = 0;
  int i = 0;
  for (Char c : m) {
    ++i;
    double w = 0;
    TBarLineType kind;
    ElementOf(c, w, kind);
    q += forward ? w : -w;
    // After the eleven quiet elements q stands at the edge of the start guard; the leading digit
    // goes outside it, one module away.
    if (AEan13 && i == 11) {
      UnicodeString first = FText.substr(0, 1);
      double tw = first.empty() ? 0 : ACanvas.TextWidth(first);
      put(forward ? q - tw - FModul : q + tw + FModul, 1);
    } else if (i == startEnd || i == centreLast) {
      s = q + FModul;
    } else if (i == centreFirst) {
      // q has already passed the first space of the centre, one module wide, so FModul is taken
      // off. At Modul 1 and ratio 2, counted from 0, s is 15 and the half ends at 56, which makes
      // a slot of 41 / 6, about 6.8.
      place(s, (q - FModul - s) / digitsPerHalf, AEan13 ? 2 : 1, digitsPerHalf);
    } else if (i == stopFirst) {
      place(s, (q - FModul - s) / digitsPerHalf, AEan13 ? 8 : 5, digitsPerHalf);
      break;
    }
  }
}

// The template bodies live in this source file, so other files can link against these two canvas
// classes only; a further one needs its own lines here.
template void TAsBarcode::DrawBarcode<TCanvas>(TCanvas&);
template void TAsBarcode::DrawBarcode<TMetafileCanvas>(TMetafileCanvas&);
template void TAsBarcode::DrawText<TCanvas>(TCanvas&);
template void TAsBarcode::DrawText<TMetafileCanvas>(TMetafileCanvas&);

// ---------------------------------------------------------------------------

const TZvEnumInfo& BarcodeTypeInfo() {
  // The names have to stand in the order of the enum's values, as the rows of kBCdata do.
  static const TZvEnumInfo info{
      u"TBarcodeType",
      {u"bcCode_2_5_interleaved", u"bcCode_2_5_industrial", u"bcCode_2_5_matrix", u"bcCode39", u"bcCode39Extended",
       u"bcCode128A", u"bcCode128B", u"bcCode128C", u"bcCode128Post", u"bcCode93", u"bcCode93Extended", u"bcCodeMSI",
       u"bcCodePostNet", u"bcCodeCodabar", u"bcCodeEAN8", u"bcCodeEAN13", u"bcCodeUPC_A", u"bcCodeUPC_E0",
       u"bcCodeUPC_E1", u"bcCodeUPC_Supp2", u"bcCodeUPC_Supp5", u"bcCodeEAN128A", u"bcCodeEAN128B", u"bcCodeEAN128C",
       u"bcCodeGS1_128"}};
  return info;
}
const TZvEnumInfo& BarcodeOptionInfo() {
  static const TZvEnumInfo info{u"TBarcodeOption", {u"bcoNone", u"bcoCode", u"bcoTyp", u"bcoBoth"}};
  return info;
}
const TZvEnumInfo& CheckSumMethodInfo() {
  static const TZvEnumInfo info{u"TCheckSumMethod", {u"csmNone", u"csmModulo10"}};
  return info;
}
const TZvEnumInfo& BarcodeAlignmentInfo() {
  // Right comes before centre, as in Delphi's TAlignment.
  static const TZvEnumInfo info{u"TAlignment", {u"taLeftJustify", u"taRightJustify", u"taCenter"}};
  return info;
}
const TZvEnumInfo& BarcodeOrientationInfo() {
  static const TZvEnumInfo info{u"TOrientation",
                                {u"boAngle", u"boHorizontal", u"boVertical", u"boHorizontal180", u"boVertical270"}};
  return info;
}

void BarcodeInitialization() {
  // The constructor calls this for every barcode created, so the class is built and registered the
  // first time and later calls end here.
  if (ZvClassInfo<TAsBarcode>()) return;
  using T = TAsBarcode;
  // Width is marked as not stored, which keeps it out of a saved component.
  TZvClassBuilder<T>(u"TAsBarcode", ZvClassInfo<TComponent>())
      .Owned()
      .Prop(u"Height", &T::Height, &T::SetHeight)
      .Prop(u"Text", &T::Text, &T::SetText)
      .Prop(u"Top", &T::Top, &T::SetTop)
      .Prop(u"Left", &T::Left, &T::SetLeft)
      .Prop(u"Modul", &T::Modul, &T::SetModul)
      .Prop(u"Ratio", &T::Ratio, &T::SetRatio)
      .EnumProp(u"Typ", &BarcodeTypeInfo(), &T::Typ, &T::SetTyp)
      .Default(static_cast<int32_t>(bcCodeEAN13))
      .Prop(u"Checksum", &T::Checksum, &T::SetChecksum)
      .Default(false)
      .EnumProp(u"CheckSumMethod", &CheckSumMethodInfo(), &T::CheckSumMethod, &T::SetCheckSumMethod)
      .Default(static_cast<int32_t>(csmModulo10))
      .Prop(u"Angle", &T::Angle, &T::SetAngle)
      .EnumProp(u"ShowText", &BarcodeOptionInfo(), &T::ShowText, &T::SetShowText)
      .Default(static_cast<int32_t>(bcoNone))
      .Prop(u"Width", &T::Width, &T::SetWidth)
      .Stored([](T*) { return false; })
      .Prop(u"Color", &T::Color, &T::SetColor)
      .Default(static_cast<int32_t>(clWhite))
      .Prop(u"ColorBar", &T::ColorBar, &T::SetColorBar)
      .Default(static_cast<int32_t>(clBlack))
      .Event<&T::OnChange>(u"OnChange")
      .EnumProp(u"Alignment", &BarcodeAlignmentInfo(), &T::Alignment, &T::SetAlignment)
      .Default(static_cast<int32_t>(taLeftJustify))
      .EnumProp(u"Orientation", &BarcodeOrientationInfo(), &T::Orientation, &T::SetOrientation)
      .Default(static_cast<int32_t>(boHorizontal));
  // Has to follow the builder, since the class information is null until that has run.
  RegisterClass(ZvClassInfo<T>());
}
