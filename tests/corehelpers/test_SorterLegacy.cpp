// Legacy comparison of a grid's sorting field with an order-by identifier.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "iZRLDataSetSorter.h"

namespace {

// Each row pairs a sorting field with an order-by identifier and states whether CompareField must
// match them. The rows pin that case is ignored (DocDate$DATE matches docdate) and that a shorter
// identifier can do (FIRM_ID matches FIRM), while empty or blank texts match nothing, not even
// themselves.
TEST(CZRLSorterLegacy, CompareField) {
  struct TCase {
    const char16_t* field;
    const char16_t* id;
    bool same;
  } cases[] = {
      {u"FIRM_ID", u"Firm_ID", true},
      {u"FIRM_ID", u"FIRM", true},
      {u"Firm_ID.Name", u"Firm", true},
      {u"Firm_ID.Name", u"Firm_ID", true},
      {u"Firm_ID.Name", u"Name", false},
      {u"DocDate$DATE", u"docdate", true},
      {u"$DocDate$ABC", u"DocDate", true},
      {u"$Created$DATE", u"Created", false},
      {u"DisplayName", u"DocumentNumber", true},
      {u"DisplayName", u"DocNumber", true},
      {u"Name", u"DocNumber", false},
      {u"Firm_ID.Address_ID.City", u"FirmAddress_ID.City", true},
      {u"FirmID.Code", u"FirmCode", true},
      {u"Firm.Address.City", u"Firm_Address_City", true},
      {u"Firm.Address.City", u"Something_Address_City", true},
      {u"Firm.Address.City", u"Something_City", false},
      {u"CreatedDATETIME", u"Created", true},
      {u"Created", u"Updated", false},
      {u"x..", u"Anything", false},
      {u"", u"", false},
      {u"  ", u"  ", false},
      {u"Firm", u" ", false},
  };
  // EXPECT_EQ lets the remaining rows run after a mismatch, and the streamed pair tells which row
  // failed.
  for (const TCase& c : cases)
    EXPECT_EQ(CZRLSorterLegacy::CompareField(c.field, c.id), c.same) << S8(c.field) << " / " << S8(c.id);
}

}  // namespace
