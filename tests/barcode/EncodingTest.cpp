#include <gtest/gtest.h>
#include <gmock/gmock.h>
#include <zint.h>

#include "BarcodeSupport.h"
#include "TypInfo.h"
#include "bcchksum.h"
#include "uZALZint.h"

namespace {

const char kEAN13Modules[] = "00000000000505151608051705062535051525050505152705171506160606151525050000000";

TEST(BarcodeCheckDigits, Modulo10) {
  struct Case {
    const char16_t* In;
    const char16_t* Out;
  } cases[] = {{u"1234567", u"12345670"},          // EAN-8, sum already a multiple of 10
               {u"03600029145", u"036000291452"},  // UPC-A
               {u"590123412345", u"5901234123457"},
               {u"", u"0"}};
  for (const Case& c : cases) EXPECT_EQ(S8(CheckSumModulo10(c.In)), S8(c.Out)) << S8(c.In);
  EXPECT_RAISES(CheckSumModulo10(u"12a"), EConvertError, u"'a' is not a valid integer value");
}

TEST(BarcodeCheckDigits, MSIAndAddOn) {
  TBcTestBarcode b;
  // Four bits a digit: "60" for 1, "51" for 0; the check digit's pattern
  // comes before the stop.
  EXPECT_EQ(S8(b.Encode(bcCodeMSI, u"1234")),
            "60" "51515160" "51516051" "51516060" "51605151" "51605151" "515");
  EXPECT_EQ(S8(b.Encode(bcCodeMSI, u"80523")),
            "60" "60515151" "51515151" "51605160" "51516051" "51516060" "51605151" "515");
  // 52495: check digit 1, parity GLGLL.
  EXPECT_EQ(S8(b.Encode(bcCodeUPC_Supp5, u"52495", true)), "506" "0715" "05" "1516" "05" "1705" "05" "2506" "05" "0625");
  EXPECT_EQ(S8(b.Barcode.Text()), "524951");
}

TEST(BarcodeEAN, ThirteenDigits) {
  TBcTestBarcode b;
  EXPECT_EQ(S8(b.Encode(bcCodeEAN13, u"1234567890128")), kEAN13Modules);
  EXPECT_EQ(b.Barcode.SymbolLength(), 113);
  b.Barcode.SetWidth(226);
  b.Barcode.FitModulToWidth();
  EXPECT_EQ(b.Barcode.Modul(), 2);
  b.Barcode.SetModul(1);

  // Empty, without check digit: thirteen zeros (parity row 0 "AAAAAA").
  std::string zeros = "00000000000505";
  for (int i = 0; i < 6; ++i) zeros += "2605";
  zeros += "05050";
  for (int i = 0; i < 6; ++i) zeros += "7150";
  zeros += "5050000000";
  EXPECT_EQ(S8(b.Encode(bcCodeEAN13, u"")), zeros);

  b.Set(bcCodeEAN13, u"12345678901234", false);
  UnicodeString m = RaisedMessage([&] { b.Barcode.BuildModuleString(); });
  EXPECT_THAT(S8(m), testing::MatchesRegex("Invalid Text len \\(EAN13\\) \\(Barcode\\.cpp, line [0-9]+\\)"));
  // With the check digit: cut to 13 and corrected; Text stays.
  EXPECT_EQ(S8(b.Encode(bcCodeEAN13, u"12345678901234", true)), kEAN13Modules);
  EXPECT_EQ(S8(b.Barcode.Text()), "12345678901234");
  EXPECT_EQ(S8(b.Encode(bcCodeEAN13, u"123456789012", true)), kEAN13Modules);
  EXPECT_EQ(S8(b.Barcode.Text()), "123456789012");

  b.Set(bcCodeEAN8, u"123456789", false);
  EXPECT_THAT(S8(RaisedMessage([&] { b.Barcode.BuildModuleString(); })), testing::StartsWith("Invalid Text len (EAN8)"));
  b.Encode(bcCodeEAN8, u"1234567", true);
  EXPECT_EQ(S8(b.Barcode.Text()), "1234567");
}

TEST(BarcodeStoredText, Changes) {
  TBcTestBarcode b;
  b.Encode(bcCodeUPC_A, u"123");
  EXPECT_EQ(S8(b.Barcode.Text()), "000000000123");
  b.Encode(bcCodeUPC_A, u"03600029145", true);
  EXPECT_EQ(S8(b.Barcode.Text()), "036000291452");
  // A short text keeps all its digits before the check digit.
  b.Encode(bcCodeUPC_A, u"123", true);
  EXPECT_EQ(S8(b.Barcode.Text()), "000000001236");
  b.Encode(bcCodeUPC_E0, u"12345", true);
  EXPECT_EQ(S8(b.Barcode.Text()), "0123457");

  // Code128C: odd length prefixed and kept; pairs 01 and 23, check (105 +
  // 1 x 1 + 23 x 2) mod 103 = 49.
  EXPECT_EQ(S8(b.Encode(bcCode128C, u"123")), S8(BcTestConvert("211232" "222122" "312131" "211331" "2331112")));
  EXPECT_EQ(S8(b.Barcode.Text()), "0123");
  // EAN128C keeps its prefix as well, before its check digit too: the text
  // under the bars is what the scanner reads (after FNC1, pairs 01 and 23;
  // with the check digit of 12, 3: pairs 01 and 23 again).
  const UnicodeString ean = b.Encode(bcCodeEAN128C, u"123");
  EXPECT_EQ(S8(b.Barcode.Text()), "0123");
  EXPECT_EQ(S8(b.Encode(bcCodeEAN128C, u"12", true)), S8(ean));
  EXPECT_EQ(S8(b.Barcode.Text()), "012");
  EXPECT_EQ(S8(b.Barcode.BuildModuleString()), S8(ean));
  // A character outside its set refuses the value, in every set of Code
  // 128 and in the others (the table would print a space or the pair
  // "00", or skip it: other data).
  const struct {
    TBarcodeType Type;
    const char16_t* Data;
    const char* Error;
  } refused[] = {{bcCode128C, u"1A", "TAsBarcode:Code128C bad Data <1A>"},
                 {bcCode128C, u"12 4", "TAsBarcode:Code128C bad Data <12 4>"},
                 {bcCode128A, u"AbC", "TAsBarcode:Code128A bad Data <AbC>"},
                 {bcCode128A, u"A\tC", "TAsBarcode:Code128A bad Data <A\tC>"},
                 {bcCode128B, u"Čaj", "TAsBarcode:Code128B bad Data <\xC4\x8C" "aj>"},
                 {bcCode128B, u"a\x7F", "TAsBarcode:Code128B bad Data <a\x7F>"},
                 {bcCodeEAN128A, u"(01)abc", "TAsBarcode:EAN128A bad Data <(01)abc>"},
                 {bcCodeEAN128B, u"01\x01", "TAsBarcode:EAN128B bad Data <01\x01>"},
                 // A lowercase letter or an inner "*" in Code 39, a name of a
                 // shift in Code 93, a character past ASCII in the full-ASCII
                 // forms, one outside Codabar's table or its start and stop
                 // letters inside.
                 {bcCode39, u"AbC", "TAsBarcode:Code39 bad Data <AbC>"},
                 {bcCode39, u"A*B", "TAsBarcode:Code39 bad Data <A*B>"},
                 {bcCode93, u"a", "TAsBarcode:Code93 bad Data <a>"},
                 {bcCode93, u"A[B", "TAsBarcode:Code93 bad Data <A[B>"},
                 {bcCode93, u"A}", "TAsBarcode:Code93 bad Data <A}>"},
                 {bcCode39Extended, u"Čaj", "TAsBarcode:Code39 Extended bad Data <\xC4\x8C" "aj>"},
                 {bcCode93Extended, u"a\u00e9", "TAsBarcode:Code93 Extended bad Data <a\xC3\xA9>"},
                 {bcCodeCodabar, u"1x2", "TAsBarcode:Codebar bad Data <1x2>"},
                 {bcCodeCodabar, u"1A2", "TAsBarcode:Codebar bad Data <1A2>"}};
  for (const auto& c : refused) {
    b.Set(c.Type, c.Data);
    EXPECT_EQ(S8(RaisedMessage([&] { b.Barcode.BuildModuleString(); })), c.Error) << c.Error;
  }
  // The edges of the sets still encode.
  EXPECT_FALSE(b.Encode(bcCode128A, u" _").empty());
  EXPECT_FALSE(b.Encode(bcCode128B, u" ~").empty());

  // The numeric types trim blanks and control characters, and take digits only.
  b.Encode(bcCodeEAN13, u" \t1234567890128\r\n");
  EXPECT_EQ(S8(b.Barcode.Text()), "1234567890128");
  for (TBarcodeType t : {bcCode_2_5_interleaved, bcCodeMSI, bcCodePostNet, bcCodeEAN8, bcCodeUPC_E0, bcCodeEAN128C}) {
    b.Set(t, u"12a");
    EXPECT_RAISES(b.Barcode.BuildModuleString(), Exception, u"Barcode must be numeric");
  }
}

// Every type: twice in a row the same symbol and the same Text, and only
// the module alphabet.
TEST(BarcodeStoredText, RepeatedEncodingOfEveryType) {
  const char16_t* samples[25] = {
      u"1234",   u"1234",   u"1234",        u"CODE 39",      u"Code 39+",     u"ABC",    u"Abc",
      u"12345",  u"AB12345678901234",       u"CODE93",       u"Code93",       u"1234",   u"12345",
      u"1234",   u"1234567", u"123456789012", u"12345678901", u"123456",       u"123456", u"12",
      u"52495",  u"12345",  u"12345",       u"12345",        u"[01]95012345678903"};
  for (bool checksum : {false, true}) {
    for (int t = 0; t < 25; ++t) {
      TBcTestBarcode b;
      UnicodeString first = b.Encode(static_cast<TBarcodeType>(t), samples[t], checksum);
      UnicodeString text = b.Barcode.Text();
      EXPECT_EQ(S8(b.Barcode.BuildModuleString()), S8(first)) << t;
      EXPECT_EQ(S8(b.Barcode.Text()), S8(text)) << t;
      EXPECT_FALSE(first.empty());
      for (Char c : first)
        EXPECT_TRUE((c >= u'0' && c <= u'3') || (c >= u'5' && c <= u'8') || (c >= u'A' && c <= u'D'))
            << "type " << t << " char " << static_cast<int>(c);
      EXPECT_EQ(b.Barcode.GetTypeName().empty(), false);
    }
  }
}

TEST(BarcodeSymbology, Rules) {
  TBcTestBarcode b;
  // The whole sets of Code 39, its full-ASCII form and Codabar encode.
  EXPECT_FALSE(b.Encode(bcCode39, u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%").empty());
  EXPECT_FALSE(b.Encode(bcCode39Extended, u"*a\x01\x7F").empty());
  EXPECT_FALSE(b.Encode(bcCodeCodabar, u"0123456789-$:/.+").empty());
  // Interleaved 2 of 5 takes an odd count with a leading zero, kept in Text.
  EXPECT_EQ(S8(b.Encode(bcCode_2_5_interleaved, u"12345")), S8(b.Encode(bcCode_2_5_interleaved, u"012345")));
  b.Encode(bcCode_2_5_interleaved, u"12345");
  EXPECT_EQ(S8(b.Barcode.Text()), "012345");
  EXPECT_EQ(S8(TAsBarcode::Convert(u"211412")), "605351");
  // The EAN-128 check digit needs digits; csmNone encodes the text as it is.
  b.Set(bcCodeEAN128B, u"ABC", true);
  EXPECT_RAISES(b.Barcode.BuildModuleString(), EConvertError, u"'A' is not a valid integer value");
  b.Barcode.SetCheckSumMethod(csmNone);
  EXPECT_EQ(S8(b.Barcode.BuildModuleString()), S8(b.Encode(bcCodeEAN128B, u"ABC", false)));
  b.Barcode.SetCheckSumMethod(csmModulo10);
  // Code 39 and Code 93 full ASCII: "a" is "+A" and "(+)A" (zint's symbol:
  // plain Code 93 refuses the shift's name "}").
  EXPECT_EQ(S8(b.Encode(bcCode39Extended, u"a")), S8(b.Encode(bcCode39, u"+A")));
  std::string shifted = S8(TZALZintSymbol::EncodeWidths(BARCODE_CODE93, u"a"));
  if (shifted.size() % 2 == 0) shifted.pop_back();
  EXPECT_EQ(BcTestWidths(b.Encode(bcCode93Extended, u"a")), shifted);

  b.Barcode.SetTyp(static_cast<TBarcodeType>(25));
  EXPECT_RAISES(b.Barcode.BuildModuleString(), Exception, u"TAsBarcode: wrong BarcodeType");
  double w;
  TBarLineType kind;
  EXPECT_RAISES(b.Barcode.ElementOf(u'4', w, kind), Exception, u"TAsBarcode: internal Error");
}

TEST(BarcodeSymbology, Ratio) {
  struct Case {
    TBarcodeType Typ;
    double Given, Used;
    int Changes;
  } cases[] = {{bcCodeEAN13, 2.5, 2.5, 0}, {bcCodeEAN13, 1.5, 2, 1},   {bcCode128B, 1.5, 1.5, 0},
               {bcCode_2_5_matrix, 2.0, 2.25, 1}, {bcCode39, 3.5, 3, 1}, {bcCodeMSI, 4, 4, 0}};
  for (const Case& c : cases) {
    TBcTestBarcode b;
    b.Barcode.SetTyp(c.Typ);
    b.Barcode.SetText(u"1234567890128");
    b.Barcode.SetRatio(c.Given);
    b.Changes = 0;
    b.Barcode.BuildModuleString();
    EXPECT_EQ(b.Barcode.Ratio(), c.Used) << c.Typ;
    EXPECT_EQ(b.Changes, c.Changes) << c.Typ;
  }
  // The wide elements follow the ratio: Code 39 at 2.5 and 3.
  TBcTestBarcode b;
  b.Encode(bcCode39, u"1");
  b.Barcode.SetRatio(3);
  double three = b.Barcode.SymbolLength();
  b.Barcode.SetRatio(2.5);
  // Three wide elements in each of three characters: 9 x 0.5 modules.
  EXPECT_DOUBLE_EQ(three - b.Barcode.SymbolLength(), 4.5);
}

TEST(BarcodeGS1, ThroughZint) {
  UnicodeString widths = TZALZintSymbol::EncodeGS1_128(u"[01]95012345678903");
  EXPECT_THAT(S8(widths), testing::EndsWith("2331112"));
  EXPECT_THAT(S8(widths), testing::StartsWith("211232" "411131"));  // start C, FNC1
  EXPECT_EQ(S8(TZALZintSymbol::GS1_128ToText(u"[01]95012345678903")), "(01)95012345678903");
  EXPECT_EQ(S8(TZALZintSymbol::GS1_128ToText(u"[10]AB[[1]]")), "(10)AB[1]");
  EXPECT_EQ(S8(TZALZintSymbol::GS1_128ToText(u"\u00db1\u00dd")), "[1]");
  // The component's EAN-128 C of the same element string is the same symbol.
  TBcTestBarcode b;
  UnicodeString gs1 = b.Encode(bcCodeGS1_128, u"[01]95012345678903");
  EXPECT_EQ(S8(gs1), S8(BcTestConvert(S8(widths))));
  EXPECT_EQ(S8(b.Encode(bcCodeEAN128C, u"0195012345678903")), S8(gs1));

  for (const char16_t* bad : {u"[89]123", u"[01]123", u"no brackets"}) {
    UnicodeString m = RaisedMessage([&] { TZALZintSymbol::EncodeGS1_128(bad); });
    EXPECT_THAT(S8(m), testing::StartsWith("Error ")) << S8(bad);
  }
  b.Set(bcCodeGS1_128, u"[89]123");
  EXPECT_THAT(S8(RaisedMessage([&] { b.Barcode.BuildModuleString(); })), testing::HasSubstr("AI"));
}

// The pattern tables against zint's encodings of the same texts.
TEST(BarcodeTables, AgainstZint) {
  TBcTestBarcode b;
  // zint's row, without a light module it may leave after the last bar.
  auto zint = [](int ASymbology, const UnicodeString& AText) {
    std::string w = S8(TZALZintSymbol::EncodeWidths(ASymbology, AText));
    if (w.size() % 2 == 0) w.pop_back();
    return w;
  };
  EXPECT_EQ(BcTestWidths(b.Encode(bcCodeEAN13, u"1234567890128")), zint(BARCODE_EANX, u"123456789012"));
  for (const char16_t* t : {u"0000000000000", u"9876543210982", u"5901234123457", u"4006381333931"}) {
    UnicodeString twelve = UnicodeString(t).substr(0, 12);
    EXPECT_EQ(BcTestWidths(b.Encode(bcCodeEAN13, t)), zint(BARCODE_EANX, twelve)) << S8(t);
  }
  EXPECT_EQ(BcTestWidths(b.Encode(bcCodeEAN8, u"96385074")), zint(BARCODE_EANX, u"9638507"));
  EXPECT_EQ(BcTestWidths(b.Encode(bcCodeEAN8, u"12345670")), zint(BARCODE_EANX, u"1234567"));
  EXPECT_EQ(BcTestWidths(b.Encode(bcCodeUPC_A, u"036000291452")), zint(BARCODE_UPCA, u"03600029145"));
  EXPECT_EQ(BcTestWidths(b.Encode(bcCodeUPC_A, u"987654321098")), zint(BARCODE_UPCA, u"98765432109"));
  // UPC-E: the check digit of the expanded UPC-A with its number system
  // (0 for E0, 1 for E1) selects the parity row; each last-digit rule.
  const struct {
    const char16_t* Six;
    const char* CheckE0;
    const char* CheckE1;
  } upce[] = {{u"654320", "8", "5"}, {u"654323", "6", "3"}, {u"123454", "3", "0"},
              {u"123456", "5", "2"}, {u"000001", "9", "6"}, {u"987652", "3", "0"}};
  for (const auto& c : upce) {
    for (bool one : {false, true}) {
      const UnicodeString seven = (one ? u"1" : u"0") + UnicodeString(c.Six);
      const std::string z = zint(BARCODE_UPCE, seven);
      EXPECT_EQ(BcTestWidths(b.Encode(one ? bcCodeUPC_E1 : bcCodeUPC_E0, c.Six, true)), z) << S8(seven);
      EXPECT_EQ(S8(b.Barcode.Text()), S8(c.Six) + (one ? c.CheckE1 : c.CheckE0)) << S8(seven);
    }
  }

  for (int from = 32; from < 127; from += 48) {
    UnicodeString printable;
    for (int c = from; c < from + 48 && c < 127; ++c) printable += static_cast<Char>(c);
    EXPECT_EQ(BcTestWidths(b.Encode(bcCode128B, printable)), zint(BARCODE_CODE128B, printable)) << from;
  }
  for (int half = 0; half < 4; ++half) {
    UnicodeString pairs;
    for (int v = half * 25; v < half * 25 + 25; ++v)
      pairs += UnicodeString{static_cast<Char>(u'0' + v / 10), static_cast<Char>(u'0' + v % 10)};
    EXPECT_EQ(BcTestWidths(b.Encode(bcCode128C, pairs)), zint(BARCODE_CODE128, pairs));
  }

  const UnicodeString all39 = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
  EXPECT_EQ(BcTestNarrowWide(BcTestWidths(b.Encode(bcCode39, all39))), BcTestNarrowWide(zint(BARCODE_CODE39, all39)));
  EXPECT_EQ(BcTestWidths(b.Encode(bcCode93, u"TEST93")), zint(BARCODE_CODE93, u"TEST93"));
  EXPECT_EQ(BcTestWidths(b.Encode(bcCode93, all39)), zint(BARCODE_CODE93, all39));
  // Full ASCII in pieces zint takes (character 0 cannot travel in its input).
  // zint writes "$", "%", "+" and "/" of Code 93 as themselves instead of
  // their shift sequences: those four are left out of its comparison.
  for (int from = 1; from < 128; from += 32) {
    UnicodeString ascii, ascii93;
    for (int c = from; c < from + 32 && c < 128; ++c) {
      ascii += static_cast<Char>(c);
      if (c != '$' && c != '%' && c != '+' && c != '/') ascii93 += static_cast<Char>(c);
    }
    EXPECT_EQ(BcTestWidths(b.Encode(bcCode93Extended, ascii93)), zint(BARCODE_CODE93, ascii93)) << from;
    EXPECT_EQ(BcTestNarrowWide(BcTestWidths(b.Encode(bcCode39Extended, ascii))),
              BcTestNarrowWide(zint(BARCODE_EXCODE39, ascii)))
        << from;
  }

  EXPECT_EQ(BcTestNarrowWide(BcTestWidths(b.Encode(bcCodeCodabar, u"1234567890-$:/.+"))),
            BcTestNarrowWide(zint(BARCODE_CODABAR, u"A1234567890-$:/.+B")));
  EXPECT_EQ(BcTestNarrowWide(BcTestWidths(b.Encode(bcCode_2_5_interleaved, u"0123456789"))),
            BcTestNarrowWide(zint(BARCODE_C25INTER, u"0123456789")));
  EXPECT_EQ(BcTestNarrowWide(BcTestWidths(b.Encode(bcCode_2_5_industrial, u"0123456789"))),
            BcTestNarrowWide(zint(BARCODE_C25IND, u"0123456789")));
  EXPECT_EQ(BcTestNarrowWide(BcTestWidths(b.Encode(bcCode_2_5_matrix, u"0123456789"))),
            BcTestNarrowWide(zint(BARCODE_C25STANDARD, u"0123456789")));
}

TEST(BarcodeSymbology, Code128PostAndUPCE) {
  TBcTestBarcode b;
  // 13 characters: "A" and "B" in set B, CODE C, the pairs 12 34 56 78 90,
  // CODE B, "1" in set B; the weights run over all of them.
  int sum = 104 + 33 * 1 + 34 * 2 + 99 * 3 + 12 * 4 + 34 * 5 + 56 * 6 + 78 * 7 + 90 * 8 + 100 * 9 + 17 * 10;
  ASSERT_EQ(sum % 103, 96);
  EXPECT_EQ(S8(b.Encode(bcCode128Post, u"AB12345678901")),
            S8(BcTestConvert("211214" "111323" "131123" "113141" "112232" "131123" "331121" "241112" "214121"
                             "114131" "123221" "114311" "2331112")));
  // Short texts: the two characters, CODE C, CODE B.
  EXPECT_EQ(S8(b.Encode(bcCode128Post, u"AB")),
            S8(BcTestConvert("211214" "111323" "131123" "113141" "114131" "241112" "2331112")));
  // A pair that is not two digits ("9C") goes in set B: R R, CODE C, 12 34
  // 56 78, CODE B, 9 C Z; check (104 + 50 + 100 + 297 + ... + 638) mod 103 = 59.
  EXPECT_EQ(S8(b.Encode(bcCode128Post, u"RR123456789CZ")),
            S8(BcTestConvert("211214" "231131" "231131" "113141" "112232" "131123" "331121" "241112"
                             "114131" "321122" "131321" "312311" "332111" "2331112")));
  // A character set B lacks refuses the value instead of printing a space.
  b.Set(bcCode128Post, u"RR12345678ČZ");
  EXPECT_THAT(S8(RaisedMessage([&] { b.Barcode.BuildModuleString(); })), testing::HasSubstr("bad Data"));

  // UPC-E0 "123456": check digit of the six (mod 10) selects the row.
  b.Encode(bcCodeUPC_E0, u"123456", true);
  EXPECT_EQ(S8(b.Barcode.Text()), "1234565");
  UnicodeString e0 = b.Barcode.BuildModuleString();
  UnicodeString e1 = b.Encode(bcCodeUPC_E1, u"123456", true);
  EXPECT_NE(S8(e0), S8(e1));
  EXPECT_EQ(e0.size(), 3u + 24u + 6u);
  // csmNone: the parity still needs the check digit; Text keeps its digits.
  b.Barcode.SetCheckSumMethod(csmNone);
  EXPECT_EQ(S8(b.Encode(bcCodeUPC_E1, u"123456", true)), S8(e1));
  EXPECT_EQ(S8(b.Barcode.Text()), "123456");
  b.Encode(bcCodeUPC_A, u"03600029145", true);
  EXPECT_EQ(S8(b.Barcode.Text()), "03600029145");
  // Supp2: value mod 4 picks the parity; 34 is "Eo".
  EXPECT_EQ(S8(b.Encode(bcCodeUPC_Supp2, u"34")), "506" "0535" "05" "0526");
  EXPECT_EQ(S8(b.Encode(bcCodeUPC_Supp2, u"34", true)), "506" "0535" "05" "0526");
  EXPECT_EQ(S8(b.Barcode.Text()), "349");
}

TEST(BarcodeComponent, ValuesNotificationAssign) {
  TBcTestBarcode b;
  TAsBarcode& c = b.Barcode;
  EXPECT_EQ(c.Modul(), 1.0);
  EXPECT_EQ(c.Ratio(), 2.0);
  EXPECT_EQ(c.Typ(), bcCodeEAN13);
  EXPECT_FALSE(c.Checksum());
  EXPECT_EQ(c.CheckSumMethod(), csmModulo10);
  EXPECT_EQ(c.ShowText(), bcoNone);
  EXPECT_EQ(c.Color(), clWhite);
  EXPECT_EQ(c.ColorBar(), clBlack);
  EXPECT_EQ(c.Orientation(), boHorizontal);
  EXPECT_EQ(c.Alignment(), taLeftJustify);
  EXPECT_EQ(c.Width() + c.Height() + c.Left() + c.Top(), 0);
  EXPECT_TRUE(c.Text().empty());

  // Notify on change only, Modul always, the rest never.
  b.Changes = 0;
  c.SetText(u"1");
  c.SetText(u"1");
  c.SetTyp(bcCode39);
  c.SetTyp(bcCode39);
  c.SetRatio(2.5);
  c.SetRatio(2.5);
  c.SetAngle(90);
  c.SetAngle(90);
  c.SetShowText(bcoBoth);
  c.SetShowText(bcoBoth);
  c.SetTop(3);
  c.SetTop(3);
  c.SetLeft(4);
  c.SetLeft(4);
  c.SetChecksum(true);
  c.SetChecksum(true);
  EXPECT_EQ(b.Changes, 8);
  c.SetModul(1.0);
  c.SetModul(1.0);
  EXPECT_EQ(b.Changes, 10);
  c.SetHeight(5);
  c.SetWidth(6);
  c.SetAlignment(taCenter);
  c.SetColor(clRed);
  c.SetColorBar(clBlue);
  c.SetCheckSumMethod(csmNone);
  c.SetOrientation(boVertical);
  EXPECT_EQ(b.Changes, 10);

  TAsBarcode copy(nullptr);
  copy.Assign(&c);
  EXPECT_EQ(copy.Height(), 5);
  EXPECT_EQ(S8(copy.Text()), "1");
  EXPECT_EQ(copy.Top(), 3);
  EXPECT_EQ(copy.Left(), 4);
  EXPECT_EQ(copy.Ratio(), 2.5);
  EXPECT_EQ(copy.Typ(), bcCode39);
  EXPECT_TRUE(copy.Checksum());
  EXPECT_EQ(copy.ShowText(), bcoBoth);
  EXPECT_EQ(copy.Angle(), 90);
  EXPECT_EQ(copy.Color(), clRed);
  EXPECT_EQ(copy.ColorBar(), clBlue);
  EXPECT_EQ(copy.CheckSumMethod(), csmNone);
  EXPECT_EQ(copy.Width(), 0);
  EXPECT_EQ(copy.Alignment(), taLeftJustify);
  EXPECT_EQ(copy.Orientation(), boHorizontal);
  EXPECT_EQ(b.Changes, 10);  // copied without notification
  copy.SetText(u"2");        // ... and the handler came along
  EXPECT_EQ(b.Changes, 11);
  copy.Assign(nullptr);
  EXPECT_EQ(S8(copy.Text()), "2");

  struct Sample {
    TBarcodeType Typ;
    const char* Text;
  } samples[] = {{bcCodeEAN8, "12345678"}, {bcCodeGS1_128, "[01]95012345678903"}, {bcCode39, "1234567890128"}};
  for (const Sample& s : samples) {
    c.SetTyp(s.Typ);
    c.InitTextByBarCodeTyp();
    EXPECT_EQ(S8(c.Text()), s.Text);
  }
  c.SetTyp(bcCodeCodabar);
  EXPECT_EQ(S8(c.GetTypeName()), "Codebar");
  EXPECT_EQ(S8(c.ApplyCheckSumMethod(u"12")), "12");
  c.SetCheckSumMethod(csmModulo10);
  EXPECT_EQ(S8(c.ApplyCheckSumMethod(u"12")), "123");
  c.SetText(u"12");
  EXPECT_EQ(S8(c.PadLeftZeros(5)), "00012");
  EXPECT_EQ(S8(c.PadLeftZeros(1)), "12");
}

TEST(BarcodeComponent, PublishedProperties) {
  TAsBarcode c(nullptr);
  TZvClassRef info = ZvClassInfoOf(&c);
  ASSERT_TRUE(info);
  EXPECT_EQ(S8(info->ClassName), "TAsBarcode");
  std::string names;
  for (const TZvPropInfo& p : info->Props) names += S8(p.Name) + " ";
  EXPECT_EQ(names,
            "Height Text Top Left Modul Ratio Typ Checksum CheckSumMethod Angle ShowText Width Color ColorBar OnChange "
            "Alignment Orientation ");
  EXPECT_EQ(info->FindProp(u"Typ")->Default.AsInteger(), bcCodeEAN13);
  EXPECT_EQ(S8(info->FindProp(u"Typ")->EnumType->Names[24]), "bcCodeGS1_128");
  EXPECT_EQ(info->FindProp(u"Color")->Default.AsInteger(), 16777215);
  EXPECT_FALSE(info->FindProp(u"Width")->IsStored(&c));
  EXPECT_TRUE(FindClass(u"TAsBarcode"));
}

}  // namespace
