// User-field conditions on the embedded Firebird engine, on a field stored
// in its own column and on one stored as text in the user-data table: the
// range of a number field whose decimals exceed its digits, and the
// pattern of a text field with the user's wildcards and characters of
// the pattern's own.
#include "FbPeer.h"
#include "../dynsql_select/UserFieldRig.h"

namespace {

struct FbUserFields : UserFieldRig {
  void SetUp() override {
    OLVAR_REQUIRE_FBPEER(peer);
    peer.Exec("CREATE TABLE Items (ID VARCHAR(10), U_Q NUMERIC(18,5))");
    peer.Exec("CREATE TABLE UDT (ID VARCHAR(10), CLSID VARCHAR(38), FIELDCODE INTEGER, STRINGFIELDVALUE VARCHAR(100))");
    // Item 4 has no value; item 5's is past what a cast of a few digits
    // holds on the engine.
    const char* values[] = {"0.05", "12.345", "-12.345", "NULL", "50000"};
    for (int i = 1; i <= 5; ++i) {
      const std::string id = std::to_string(i);
      peer.Exec("INSERT INTO Items VALUES ('" + id + "', " + values[i - 1] + ")");
      if (i != 4)
        peer.Exec("INSERT INTO UDT VALUES ('" + id + "', '" + StringToUTF8(P) + "', 5, '" + values[i - 1] + "')");
    }
  }
  TFbPeer peer;
};

// Each range finds the items of its values, and those without a value when
// zero is inside it, whatever the field's size and decimals.
TEST_F(FbUserFields, ANumberRangeFindsItsItemsForAnySizeAndDecimals) {
  const struct {
    int32_t Size, Precision;
  } fields[] = {{10, 3}, {2, 5}, {0, 3}};
  const struct {
    const char16_t *Low, *High;
    std::vector<std::string> Ids;
  } ranges[] = {{u"-20", u"-1", {"3"}},
                {u"0.01", u"13", {"1", "2"}},
                {u"-13", u"0.1", {"1", "3", "4"}},
                {u"40000", u"60000", {"5"}}};
  for (const int32_t code : {800002, 5}) {
    for (const auto& f : fields) {
      TZvBusinessFieldDescRecord& d = Field(code, dtFloat, u"U_Q");
      d.Size = f.Size;
      d.Precision = f.Precision;
      IRef<IZvConditionLink> l = Udf(code, emDefault, {}, u"U_Q");
      for (const auto& r : ranges) {
        SCOPED_TRACE(std::to_string(code) + " " + std::to_string(f.Size) + "," + std::to_string(f.Precision) + " " +
                     S8(r.Low) + ".." + S8(r.High));
        Range(l, r.Low, r.High);
        const std::string sql = "SELECT A.ID FROM Items A WHERE " + StringToUTF8(l->GetFinalSQL()) + " ORDER BY A.ID";
        std::vector<std::string> ids;
        try {
          for (const auto& row : peer.Query(sql)) ids.push_back(row.at(0));
        } catch (const std::exception& e) {
          ADD_FAILURE() << e.what();
          continue;
        }
        EXPECT_EQ(ids, r.Ids) << sql;
      }
    }
  }
}

// The user's "*" and "?" are wildcards; "%", "_" and "~" match themselves.
TEST_F(FbUserFields, ATextPatternFindsTheValuesTheUserTyped) {
  peer.Exec("CREATE TABLE Texts (ID VARCHAR(10), U_T VARCHAR(40))");
  const char* values[] = {"50%", "500", "a_b", "axb", "a~b", "ab", "it''s", "řeka", "Řím"};
  for (int i = 1; i <= 9; ++i) {
    const std::string id = std::to_string(i);
    peer.Exec("INSERT INTO Texts VALUES ('" + id + "', '" + values[i - 1] + "')");
    peer.Exec("INSERT INTO UDT VALUES ('" + id + "', '" + StringToUTF8(P) + "', 6, '" + values[i - 1] + "')");
  }
  const struct {
    const char16_t* Value;
    std::vector<std::string> Found;
  } cases[] = {{u"'50%'", {"50%"}},   {u"'a_b'", {"a_b"}},   {u"'a~b'", {"a~b"}}, {u"'a?b'", {"a_b", "axb", "a~b"}},
               {u"'it''s'", {"it's"}}, {u"'*~*'", {"a~b"}}, {u"'ř*'", {"řeka"}}};
  for (const int32_t code : {800003, 6}) {
    Field(code, dtString, u"U_T");
    IRef<IZvConditionLink> l = Udf(code, emDefault, {}, u"U_T");
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(code) + " " + S8(c.Value));
      Single(l, c.Value);
      const std::string sql = "SELECT A.U_T FROM Texts A WHERE " + StringToUTF8(l->GetFinalSQL()) + " ORDER BY A.ID";
      std::vector<std::string> found;
      try {
        for (const auto& row : peer.Query(sql)) found.push_back(row.at(0));
      } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
        continue;
      }
      EXPECT_EQ(found, c.Found) << sql;
    }
  }
}

}  // namespace
