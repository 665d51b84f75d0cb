// Wildcards of search texts and the display texts of date conditions.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "iDynamicSQL.h"
#include "iFormatSettings.h"
#include "uParams.h"

namespace {

// Wildcards and literals change places: * becomes % and ? becomes _, while a % or _ that was typed
// gets ~ in front and a typed ~ is doubled, so "50%_x" gives "50~%~_x". Quotes are doubled except
// a pair that encloses the text; a quote already doubled inside such a pair stays as it is.
TEST(DynSqlConditionTexts, WildChars) {
  struct {
    const char16_t* Text;
    const char* Pattern;
  } cases[] = {
      {u"a*b?", "a%b_"},          {u"50%_x", "50~%~_x"},        {u"a~b", "a~~b"},
      {u"'", "''"},               {u"O'Brien", "O''Brien"},     {u"'O''Brien*'", "'O''Brien%'"},
      {u"'abc*'", "'abc%'"},      {u"", ""},                    {u"'a'b'", "'a''b'"},
  };
  for (const auto& c : cases) EXPECT_EQ(S8(ZvConvertWildChars(c.Text)), c.Pattern) << S8(c.Text);
}

struct DynSqlDateTexts : ::testing::Test {
  // The expected texts need fixed formats, so they are set for the thread here and taken back in
  // the destructor; otherwise later tests on the thread would inherit them.
  DynSqlDateTexts() {
    TFormatSettings fs = ZRLFormatSettings::New();
    fs.ShortDateFormat = u"dd.MM.yyyy";
    fs.DateSeparator = u'.';
    fs.LongTimeFormat = u"hh:mm:ss";
    ZRLFormatSettings::SetThreadSettings(fs);
  }
  ~DynSqlDateTexts() override { ZRLFormatSettings::ResetThread(); }
  // A negative kind leaves DATEFILTERTYPE out altogether, which is a different case from a kind
  // that is unknown.
  static std::string Range(int32_t AKind, const char16_t* AFrom, const char16_t* ATo, bool ATime) {
    TZvParameters p;
    if (AKind >= 0) p.NewFromDataType(dtInteger, u"DATEFILTERTYPE")->SetAsInteger(AKind);
    return S8(ZvGetDisplayTextFromDateFromToConditionLinkParams(&p, AFrom, ATo, ATime));
  }
  static std::string Single(int32_t AKind, const char16_t* ADate) {
    TZvParameters p;
    p.NewFromDataType(dtInteger, u"SINGLEDATEFILTERTYPE")->SetAsInteger(AKind);
    return S8(ZvGetDisplayTextFromDateConditionLinkParams(&p, ADate));
  }
};

TEST_F(DynSqlDateTexts, RangesAndSingleDates) {
  // The upper bound is exclusive: 45432 is 20.05.2024, yet the text ends with 19.05.2024, or with
  // 23:59:59 of that day when times are shown.
  EXPECT_EQ(Range(6, u"45425", u"45432", false), "Aktuální týden ( 13.05.2024 - 19.05.2024 )");
  EXPECT_EQ(Range(6, u"45425", u"45432", true), "Aktuální týden ( 13.05.2024 00:00:00 - 19.05.2024 23:59:59 )");
  EXPECT_EQ(Range(6, u"0", u"1", false), "Žádné zadané");
  // A range of one day shows a single date. Without a kind the caption for given dates is used;
  // the unknown kind 99 leaves the caption empty but keeps the date.
  EXPECT_EQ(Range(-1, u"45427", u"45428", false), "Podle zadaných datumů ( 15.05.2024 )");
  EXPECT_EQ(Range(99, u"45427", u"45428", false), " ( 15.05.2024 )");
  EXPECT_EQ(Single(3, u"45427"), "Dnes ( 15.05.2024 )");
  EXPECT_EQ(Single(3, u"0"), "Žádné zadané");
  EXPECT_EQ(Single(7, u"45427.5"), " ( 15.05.2024 )");
}

TEST(DynSqlConditionTexts, CaptionTablesInOfferingOrder) {
  EXPECT_EQ(ZvDateFromToFilterTypeCaptions[0].Kind, dftftSpecifiedDates);
  EXPECT_EQ(ZvDateFromToFilterTypeCaptions[1].Kind, dftftActualFiscalYear);
  // Position and value differ: entry 14 is dftftOwnSetting, while the value 14 belongs to
  // dftftInLastYear. A kind must therefore be looked up by its Kind and not used as an index.
  EXPECT_EQ(ZvDateFromToFilterTypeCaptions[14].Kind, dftftOwnSetting);
  EXPECT_EQ(static_cast<int>(dftftInLastYear), 14);
  EXPECT_EQ(static_cast<int>(dftftToday), 11);
  EXPECT_EQ(ZvDateFilterTypeCaptions[1].Kind, dftToday);
  EXPECT_EQ(static_cast<int>(dftToday), 3);
  // Every kind is offered once.
  int seen = 0;
  // Each kind sets its own bit, so the result equals 32767 only when the kinds 0 to 14 all occur.
  for (const auto& c : ZvDateFromToFilterTypeCaptions) seen |= 1 << c.Kind;
  EXPECT_EQ(seen, (1 << 15) - 1);
  EXPECT_EQ(UnicodeString(SZvCatItemChangeDatePrefix), u"CatItemChangeDate");
}

}  // namespace
