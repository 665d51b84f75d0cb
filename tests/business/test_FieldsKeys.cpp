/*
 * Pins the rules of the business-layer value types: how display formats are built, how key values
 * compare, how key descriptions are stored and copied, and how validation records nest. Most
 * checks run from tables whose rows are independent of each other. The records cut overlong texts
 * without an error, and the key list works on copies, so a later change to the source must not
 * show in it. The compile-time checks at the end fix enum ordinals and set sizes, so reordering a
 * member stops the build.
 */
#include "TestSupport.h"
#include "iBusinessFields.h"
#include "iBusinessKeys.h"
#include "iBusinessObjectValidations.h"
#include "iBusinessStructure.h"
#include "iFormatSettings.h"
#include "iZRLGuids.h"
#include "uKeyDescriptions.h"

namespace {

// Size counts all digits: 10 with 2 decimals leaves 8 integer places, seven # and a 0. In the Ex
// form the first number is the most decimals and the second the fewest, so 4 and 2 give ".00##".
// Passing true raises the most to at least 9: 4 becomes 9, while 12 stays. A most below the fewest
// is asserted.
TEST(BusinessFields, DisplayFormats) {
  EXPECT_EQ(S8(ZvCreateDisplayFormat(10, 2)), "#######0,.00");
  EXPECT_EQ(S8(ZvCreateDisplayFormat(5, 0)), "####0,");
  EXPECT_EQ(S8(ZvCreateDisplayFormat(0)), "0,");
  EXPECT_EQ(S8(ZvCreateDisplayFormat(1, 3)), "0,.000");  // no integer places left
  EXPECT_EQ(S8(ZvCreateDisplayFormatEx(4, 2, true)), "0,.00#######");
  EXPECT_EQ(S8(ZvCreateDisplayFormatEx(4, 2, false)), "0,.00##");
  EXPECT_EQ(S8(ZvCreateDisplayFormatEx(12, 0, true)), "0,.############");
  EXPECT_THROW(ZvCreateDisplayFormatEx(1, 2, false), EAssertionFailed);
  EXPECT_THROW(ZvCreateDisplayFormatEx(8, 1, 2, false), EAssertionFailed);
}

TEST(BusinessFields, RecordDefaultsAndDefaultDisplayFormat) {
  TZvBusinessFieldDescRecord f;
  EXPECT_EQ(f.Size, -1);
  EXPECT_EQ(f.DisplayWidth, 1);
  EXPECT_EQ(S8(f.fDisplayFormat), "<Default>");
  // Labels are cut to 100 characters.
  f.SetDisplayLabel(UnicodeString(150, u'x'));
  EXPECT_EQ(f.fDisplayLabel.size(), 100u);

  TFormatSettings fs;
  fs.ShortDateFormat = u"dd/mm/yyyy";
  struct {
    TZvDataType type;
    TZvBusinessFieldKinds kind;
    int size, precision;
    const char* format;
  } cases[] = {
      {dtInteger, ZvFieldKinds({fkEnumeration}), 5, 0, "0"},
      {dtInteger, 0, 5, 0, "####0,"},
      {dtCurrency, 0, 10, 2, "#######0,.00"},
      {dtDate, 0, 0, 0, "dd/mm/yyyy"},
      {dtBoolean, 0, 1, 0, ""},
  };
  // The kind outranks the type: an enumeration of size 5 shows a plain "0" where an ordinary
  // integer gets "####0,". A date takes its format from the settings passed in, and a boolean ends
  // up with none in place of "<Default>".
  for (const auto& c : cases) {
    TZvBusinessFieldDescRecord r;
    r.DataType = c.type;
    r.Kind = c.kind;
    r.Size = c.size;
    r.Precision = c.precision;
    r.InitDefaultDisplayFormat(fs);
    EXPECT_EQ(S8(r.fDisplayFormat), c.format) << int(c.type);
  }

  // 799999 is the last system code; the next one already counts as a user's.
  EXPECT_TRUE(ZvIsSystemFieldCode(799999));
  EXPECT_FALSE(ZvIsSystemFieldCode(800000));
  EXPECT_EQ(ZvGetAlignmentFromFieldAlignment(faRightJustify), taRightJustify);
  EXPECT_EQ(ZvGetAlignmentFromFieldAlignment(faCenter), taCenter);
  EXPECT_EQ(ZvGetAlignmentFromFieldAlignment(faDefault), taLeftJustify);
  EXPECT_EQ(CFxUserFieldValueStatus::GetUserFieldValueStatusSet(ZvUserFieldValueStatuses({usDeleted})),
            ZvUserFieldValueStatuses({usNotAffected, usUpdated, usInserted}));
}

// Numeric types compare by value, so "10" is above "9" as an integer but below it as a string.
// Text that is no number counts as zero, and a comma is read as the decimal sign. Strings ignore
// case.
TEST(BusinessKeys, CompareByKeyType) {
  struct {
    TZvKeyDataType type;
    const char16_t *a, *b;
    int expected;
  } cases[] = {
      {ktInteger, u"10", u"9", 1},      {ktString, u"10", u"9", -1},   {ktInteger, u"abc", u"0", 0},
      {ktInteger, u"", u"0", 0},        {ktFloat, u"2,5", u"10", -1},  {ktCurrency, u"10", u"9", 1},
      {ktCurrency, u"9", u"10", -1},    {ktCurrency, u"x", u"0", 0},   {ktUnknown, u"b", u"a", 1},
      {ktString, u"abc", u"ABC", 0},    {ktDateTime, u"3", u"3", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CfxBusinessKey::Compare(c.type, c.a, c.b), c.expected) << int(c.type) << S8(c.a) << "/" << S8(c.b);
  // Tests the sign alone, so the size of the difference is left open.
  EXPECT_LT(CfxBusinessKey::Compare(ktASCIIString, u"abc", u"ABD"), 0);

  struct {
    TZvKeyDataType type;
    const char16_t *a, *b;
    int expected;
  } typed[] = {
      {ktFloat, u"", u"1", 1}, {ktFloat, u"1", u"", -1}, {ktFloat, u"", u"", 0},
      {ktString, u"", u"1", -1}, {ktUnknown, u"a", u"b", -1}, {ktInteger, u"2", u"10", -1},
  };
  // An empty float sorts after every number in the table, while an empty string sorts before "1".
  for (const auto& c : typed)
    EXPECT_EQ(CfxBusinessKey::CompareTakeIntoAccountKeyType(c.a, c.b, c.type), c.expected)
        << int(c.type) << S8(c.a) << "/" << S8(c.b);
}

TEST(BusinessKeys, RecordsAndDescriptions) {
  TZvBusinessKeyDescRecord k;
  EXPECT_EQ(k.fCheckClearKeyStructure, 2147483647);
  k.SetName(UnicodeString(40, u'N'));
  EXPECT_EQ(k.fName.size(), 30u);
  // Without a join expression of its own, a key answers its plain SQL.
  k.SetSQL(u"A.X");
  EXPECT_EQ(S8(k.GetJoinSQL()), "A.X");
  k.SetJoinSQL(u"B.X");
  EXPECT_EQ(S8(k.GetJoinSQL()), "B.X");

  TZvBusinessKeyDescRecord id;
  // Set beforehand so that the zero below proves that initializing resets it.
  id.Map = 3;
  id.InitializeIDKey();
  EXPECT_EQ(S8(id.fName), "ID");
  EXPECT_EQ(id.DataType, ktString);
  EXPECT_EQ(S8(id.fDisplayName), "Interní identifikátor");
  EXPECT_EQ(S8(id.fExpression), "ID");
  EXPECT_EQ(S8(id.fSQL), "A.ID");
  EXPECT_EQ(id.Flags, ZvKeyFlags({kfInternal}));
  EXPECT_EQ(id.Map, 0);

  TZvKeyDescriptions list;
  TZvBusinessKeyDescRecord other;
  other.SetName(u"Name");
  other.fExpression = u"Nazev";
  list.Add(other);
  EXPECT_EQ(list.Add(id), 1);
  id.SetName(u"changed");  // the list keeps its own copy
  EXPECT_EQ(list.IndexOfName(u"id"), 1);
  EXPECT_EQ(list.IndexOfName(u"none"), -1);
  EXPECT_EQ(list.IndexOfExpression(u"NAZEV"), 0);
  EXPECT_THROW(list.GetItem(2), EListError);
  TZvKeyDescriptions copy;
  // The target already holds one entry, so a count of 2 shows that Assign replaces the content and
  // does not append.
  copy.Add(id);
  copy.Assign(&list);
  EXPECT_EQ(copy.Count(), 2);
  EXPECT_EQ(S8(copy.GetItem(1).fName), "ID");
  // Assigning a null list empties the target.
  copy.Assign(static_cast<const TZvKeyDescriptions*>(nullptr));
  EXPECT_EQ(copy.Count(), 0);
}

// A name starts with a letter or underscore; digits and $ may follow. The row with a line break
// catches a check that looks at one line instead of the whole text.
TEST(BusinessStructureHelpers, ValidateNameForSQL) {
  for (const char16_t* ok : {u"A_1$", u"_x", u"abc", u"Z"}) EXPECT_TRUE(CFxStructure::ValidateNameForSQL(ok)) << S8(ok);
  for (const char16_t* bad : {u"1a", u"", u"á", u"a\r\nb", u"a b", u"$a"})
    EXPECT_FALSE(CFxStructure::ValidateNameForSQL(bad)) << S8(bad);
}

TEST(BusinessValidations, Records) {
  TValidationRec fresh;
  EXPECT_EQ(fresh.fKind, vkObjectField);
  EXPECT_EQ(fresh.fItems.GetCount(), 0);
  const TGUID g = ZRLGuid::CreateNew();
  auto f = TValidationRec::NewField(7, u"Kod", u"chyba", u"Kód", g);
  EXPECT_EQ(f.fKind, vkField);
  EXPECT_EQ(f.fInfo.fFieldCode, 7);
  EXPECT_EQ(f.fInfo.fCLSID, ZRLGuid::Pack(g));
  // A null class is stored as empty text, not as a packed zero identifier.
  EXPECT_TRUE(TValidationRec::NewField(7, u"Kod", u"", u"", ZRLGuid::Null).fInfo.fCLSID.empty());
  // Builds three levels, collection, row and field, and the last check walks back down to the
  // field's text.
  auto row = TValidationRec::NewObjectField(u"1", Vec::Create<TValidationRec>({f}));
  auto col = TValidationRec::NewCollectionField(u"Rows", Vec::Create<TValidationRec>({row}));
  EXPECT_EQ(col.fKind, vkCollectionField);
  EXPECT_EQ(S8(col.fItems.GetItem(0).fItems.GetItem(0).fInfo.fDescription), "chyba");
}

}  // namespace

// Ordinals travel in stored definitions and sets: they must not move.
static_assert(ktDateTime == 6 && ktCurrency == 5);
static_assert(kfNoSQLFragment == 8 && kfDoNotCreateCrossTableIndex == 10);
static_assert(fkHistory == 10 && fkEnumeration == 24 && fkAPIPersistent == 30);
static_assert(faCenter == 3 && usDeleted == 3);
// Sets are bit masks: ordinals up to 10 fit in two bytes, up to 30 in four.
static_assert(sizeof(TZvBusinessKeyFlags) == 2 && sizeof(TZvBusinessFieldKinds) == 4);
static_assert(sizeof(TZvStructureCloneRecord) == 16);
// Ordinal n is bit n: 2 and 1024 give 1026.
static_assert(ZvFieldKinds({fkObjectLink, fkHistory}) == ((1u << 1) | (1u << 10)));
