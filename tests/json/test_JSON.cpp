/*
 * Checks a JSON parser, the value interface it returns and its printer, mainly by comparing
 * printed text. Short literals go in through Parse, which feeds them to the factory as bytes, and
 * come out through Json as UTF-8. Broken input raises an exception naming the parser's state,
 * whereas empty input gives a null reference, so a result has to be tested before use. Values are
 * shared by reference: a change made through one holder shows in the others until Clone cuts the
 * tie.
 */
#include <cmath>
#include <fstream>

#include "FileSupport.h"
#include "NumericLocale.h"
#include "TestSupport.h"
#include "iDateTime.h"
#include "iJSONSuperObjectFactory.h"

using F = CFxJSONSuperObjectFactory;

namespace {

TBytes Bytes(const std::string& s) { return TBytes(s.begin(), s.end()); }

IRef<IZvJSONSuperObject> Parse(const std::string& s, bool strict = true) {
  return F::ParseBytes(Bytes(s), strict, true, nullptr);
}

std::string Json(const IRef<IZvJSONSuperObject>& o, bool indent = false, bool escape = false) {
  return S8(o->AsJson(indent, escape));
}

}  // namespace

TEST(JSONParse, FailureStatesNameWhereTheInputStopped) {
  EXPECT_RAISES(Parse("{\"a\":"), Exception, u"JSON could not be parsed: Continue");
  // The same cut-off text ends in another state when it comes as a string: ParseEof instead of
  // Continue.
  EXPECT_RAISES(F::ParseString(u"{\"a\":", true), Exception, u"JSON could not be parsed: ParseEof");
  struct Case {
    const char* text;
    const char16_t* state;
  } cases[] = {
      {"{\"a\" 1}", u"ParseObjectKeySep"}, {"{\"a\":1 \"b\":2}", u"ParseObjectValueSep"},
      {"[1 2]", u"ParseArray"},            {"{a:1}", u"ParseObjectKeyName"},
      {"nul!", u"ParseNull"},              {"trve", u"ParseBoolean"},
      {"-x", u"ParseNumber"},              {"\"\\q\"", u"ParseString"},
      {"@", u"ParseUnexpected"},           {"/* c */ 1", u"ParseComment"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_RAISES(Parse(c.text), Exception, UnicodeString(u"JSON could not be parsed: ") + c.state);
  }
  // The failure never quotes the input (texts may carry passwords).
  try {
    Parse("{\"PortalSecPassword\":\"secret");
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(S8(e.Message()).find("secret"), std::string::npos);
  }
}

TEST(JSONParse, DepthIsLimitedTo255Levels) {
  std::string ok = std::string(255, '[') + std::string(255, ']');
  EXPECT_EQ(Parse(ok)->GetDataType(), jtArray);
  std::string deep = std::string(256, '[') + std::string(256, ']');
  EXPECT_RAISES(Parse(deep), Exception, u"JSON could not be parsed: Depth");
  // Far deeper input fails the same way without exhausting the stack.
  EXPECT_RAISES(Parse(std::string(1000000, '[')), Exception, u"JSON could not be parsed: Depth");
}

TEST(JSONParse, StopsBehindTheFirstValueAndEmptyInputGivesNone) {
  // Whatever follows the first complete value is ignored, so a successful parse says nothing about
  // the rest of the input.
  auto o = Parse("{\"a\":1} trailing {garbage");
  ASSERT_TRUE(o);
  EXPECT_EQ(Json(o), "{\"a\":1}");
  EXPECT_FALSE(Parse(""));
  EXPECT_FALSE(F::ParseString(u"", true));
}

TEST(JSONParse, NonStrictAllowsCommentsAndBareNames) {
  // Single quotes and trailing commas pass as well, and printing turns the lot into strict JSON.
  auto o = Parse("/*x*/{a:1, 'b':'c', // line\n \"d\":[1,],}", false);
  ASSERT_TRUE(o);
  EXPECT_EQ(Json(o), "{\"a\":1,\"b\":\"c\",\"d\":[1]}");
}

TEST(JSONParse, EncodingsOfTheInput) {
  const std::string z = "\"\xC5\xBE\"";  // "ž" in UTF-8
  EXPECT_EQ(Parse(z)->AsString(), UnicodeString(u"\u00C5\u00BE"));
  EXPECT_EQ(F::ParseBytes(Bytes(z), true, true, &TEncoding::UTF8())->AsString(), u"ž");
  // After the mark FF FE come two-byte units, low byte first: 7E 01 is U+017E.
  TBytes le = {0xFF, 0xFE, '"', 0, 0x7E, 0x01, '"', 0};
  EXPECT_EQ(F::ParseBytes(le, true, true, nullptr)->AsString(), u"ž");
  // A stream is read from its start unless FF FE stands at its position.
  TMemoryStream s(Bytes("[1]"));
  s.SetPosition(2);
  EXPECT_EQ(Json(F::ParseStream(s, true, true, nullptr)), "[1]");
  EXPECT_EQ(Parse("\"\\u017E\\n\"")->AsString(), u"ž\n");
}

// JSON's numbers have a decimal point whatever the host's numeric locale.
TEST(JSONParse, NumbersReadAlikeUnderAHostsNumericLocale) {
  TCzechNumericLocale czech;
  SKIP_UNLESS_CZECH_NUMBERS(czech);
  auto o = Parse(R"({"a": 1.5, "b": -2.25e3, "c": 7})");
  ASSERT_TRUE(o);
  EXPECT_EQ(o->GetD(u"a"), 1.5);
  EXPECT_EQ(o->GetD(u"b"), -2250);
  EXPECT_EQ(o->GetI(u"c"), 7);
  // With a decimal comma the printed text would be [1,5], which reads back as two items.
  EXPECT_EQ(Json(Parse("[1.5]")), "[1.5]");
}

TEST(JSONParse, FileWithoutValidJsonRaises) {
  TTempFolder dir("olvar-json");
  std::string bad = dir.Path() + "bad.json", good = dir.Path() + "good.json", empty = dir.Path() + "empty.json";
  // The unnamed stream is destroyed at the end of its statement, which closes the file, so the
  // content is written before ParseFile opens it.
  std::ofstream(bad) << "{";
  std::ofstream(good) << "{\"x\":[true]}";
  std::ofstream(empty) << "";
  EXPECT_RAISES(F::ParseFile(U16(bad), true), Exception, u"JSON could not be parsed: Continue");
  EXPECT_TRUE(F::ParseFile(U16(good), true)->GetA(u"x")->GetB(0));
  EXPECT_FALSE(F::ParseFile(U16(empty), true));
  EXPECT_THROW(F::ParseFile(U16(dir.Path() + "missing.json"), true), EFOpenError);
}

TEST(JSONValue, MissingMembersGiveDefaults) {
  auto o = F::CreateJSON();
  EXPECT_EQ(o->GetS(u"x"), u"");
  // GetN answers a missing member with a value of type null, whereas GetO and GetA give a null
  // reference that must not be called through.
  EXPECT_EQ(o->GetN(u"x")->GetDataType(), jtNull);
  EXPECT_FALSE(o->GetO(u"x"));
  EXPECT_FALSE(o->GetA(u"x"));
  EXPECT_EQ(o->GetDTJson(u"x"), 0);
  EXPECT_EQ(o->GetI(u"x"), 0);
  EXPECT_FALSE(o->GetB(u"x"));
  EXPECT_THROW(o->GetDT8601(u"x"), EConvertError);
}

TEST(JSONValue, DatesTravelAsTexts) {
  auto o = F::CreateJSON();
  TDateTime at = EncodeDate(2024, 3, 15) + EncodeTime(10, 20, 30, 456);
  o->PutDTJson(u"d", at);
  std::string text = S8(o->GetS(u"d"));
  EXPECT_EQ(text.rfind("/Date(", 0), 0u) << text;
  EXPECT_EQ(text.substr(text.size() - 2), ")/");
  // A TDateTime counts days in a double, so the two times are compared in whole milliseconds;
  // exact equality could fail on rounding.
  EXPECT_EQ(std::llround(o->GetDTJson(u"d") * MSecsPerDay), std::llround(at * MSecsPerDay));
  o->PutDT8601(u"i", at);
  EXPECT_EQ(std::llround(o->GetDT8601(u"i") * MSecsPerDay), std::llround(at * MSecsPerDay));
  EXPECT_EQ(o->GetDataType(), jtObject);
  EXPECT_EQ(o->GetO(u"i")->GetDataType(), jtString);
}

TEST(JSONValue, PutNullAndNestedPaths) {
  auto o = F::CreateJSON();
  o->PutN(u"a", nullptr);
  EXPECT_EQ(Json(o), "{\"a\":null}");
  // The dot splits the path, and the missing object b is created on the way.
  o->PutI(u"b.c", 7);
  EXPECT_EQ(o->GetI(u"b.c"), 7);
  EXPECT_EQ(Json(o), "{\"a\":null,\"b\":{\"c\":7}}");
  // The wrapper of the very same value is this same interface.
  EXPECT_EQ(o->GetO(u"").get(), o.get());
  auto removed = o->Delete(u"b");
  EXPECT_EQ(Json(removed), "{\"c\":7}");
  EXPECT_EQ(Json(o), "{\"a\":null}");
}

TEST(JSONValue, ConversionTable) {
  // Integers round halves to even: 2.5 gives 2 and 3.5 gives 4. Currency rounds at the fourth
  // decimal: 1.23456 x 10,000 = 12345.6, so 12346. A text is converted per target type: " 0x1F" is
  // 31 as an integer but 0 as a double, and "1.5" is 0 as an integer but 1.5 as a double. A text
  // that is not empty counts as true, even when its number is 0.
  struct Case {
    const char* json;
    bool b;
    int64_t i;
    double d;
    int64_t c;  // currency x 10,000
    const char16_t* s;
  } cases[] = {
      {"null", false, 0, 0, 0, u""},
      {"true", true, 1, 1, 10000, u"true"},
      {"2.5", true, 2, 2.5, 25000, u"2.5"},
      {"3.5", true, 4, 3.5, 35000, u"3.5"},
      {"-2.5", true, -2, -2.5, -25000, u"-2.5"},
      {"1.23456", true, 1, 1.23456, 12346, u"1.23456"},
      {"42", true, 42, 42, 420000, u"42"},
      {"\" 0x1F\"", true, 31, 0, 0, u" 0x1F"},
      {"\"1.5\"", true, 0, 1.5, 15000, u"1.5"},
      {"\"\"", false, 0, 0, 0, u""},
      {"[1,{}]", true, 0, 0, 0, u"[1,{}]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    auto v = Parse(c.json);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->AsBoolean(), c.b);
    EXPECT_EQ(v->AsInteger(), c.i);
    EXPECT_DOUBLE_EQ(v->AsDouble(), c.d);
    EXPECT_EQ(v->AsCurrency().Scaled, c.c);
    EXPECT_EQ(v->AsString(), c.s);
  }
  auto o = F::CreateJSON();
  o->PutC(u"c", Currency{25000});
  EXPECT_EQ(o->GetI(u"c"), 2);  // halves to even
  EXPECT_EQ(Json(o), "{\"c\":2.5}");
}

TEST(JSONValue, EnumeratorsAndViews) {
  auto s = Parse("\"text\"");
  EXPECT_FALSE(s->GetEnumerator()->MoveNext());
  auto o = Parse("{\"a\":1,\"b\":[2,3],\"c\":\"x\"}");
  std::vector<std::string> seen;
  for (auto e = o->GetEnumerator(); e->MoveNext();) seen.push_back(Json(e->GetCurrent()));
  EXPECT_EQ(seen, (std::vector<std::string>{"1", "[2,3]", "\"x\""}));

  auto table = o->AsObject();
  ASSERT_TRUE(table);
  std::vector<std::string> names;
  for (auto e = table->GetEnumerator(); e->MoveNext();) names.push_back(S8(e->GetCurrent()->GetName()));
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(Json(table->GetNames()), "[\"a\",\"b\",\"c\"]");

  auto arr = o->GetA(u"b");
  ASSERT_TRUE(arr);
  EXPECT_EQ(arr->GetLength(), 2);
  arr->PutS(4, u"far");  // leaves a gap at 2 and 3
  // The item put at 4 made the length 5, so the added array lands at index 5.
  EXPECT_EQ(arr->Add(CFxJSONSuperObjectFactory::CreateJSONArray({1, 2.5, true, u"s", nullptr})), 5);
  EXPECT_EQ(arr->GetN(2)->GetDataType(), jtNull);
  // Closes the gaps at 2 and 3; the null inside the nested array stays.
  arr->Pack(false);
  EXPECT_EQ(Json(o->GetO(u"b")), "[2,3,\"far\",[1,2.5,true,\"s\",null]]");
  EXPECT_EQ(Json(arr->Delete(0)), "2");
  arr->Insert(0, Parse("0"));
  EXPECT_EQ(arr->GetI(0), 0);
  EXPECT_THROW(arr->Add(nullptr), EAssertionFailed);

  TZvJSONSuperObjectIter it;
  std::string keys;
  for (bool more = F::ObjectFindFirst(o, it); more; more = F::ObjectFindNext(it)) keys += S8(it.key);
  F::ObjectFindClose(it);
  EXPECT_EQ(keys, "abc");
}

TEST(JSONValue, CloneIsDeepAndValuesShareCounts) {
  auto o = Parse("{\"a\":{\"b\":1}}");
  auto copy = o->Clone();
  copy->PutI(u"a.b", 2);
  EXPECT_EQ(o->GetI(u"a.b"), 1);
  auto inner = o->GetO(u"a");
  int before = inner->GetSORefCount();
  auto other = F::CreateJSON();
  other->PutO(u"x", inner);  // the same value, now held twice
  EXPECT_EQ(inner->GetSORefCount(), before + 1);
  // Written through other and read through o: both paths lead to the one shared object.
  other->PutI(u"x.b", 5);
  EXPECT_EQ(o->GetI(u"a.b"), 5);
  o->Clear(true);
  EXPECT_EQ(Json(o), "{}");
}

TEST(JSONPrint, IndentAndEscape) {
  auto o = Parse("{\"a\":[1,2],\"s\":\"\\/\\\"\\t\\u00e1\\u0000\",\"e\":{},\"f\":[]}");
  EXPECT_EQ(Json(o, false, true), "{\"a\":[1,2],\"s\":\"\\/\\\"\\t\\u00e1\\u0000\",\"e\":{},\"f\":[]}");
  // Without escaping, the tab and the accented letter are written as they are, but the slash, the
  // quote and the zero character keep their escapes.
  EXPECT_EQ(Json(o, false, false), "{\"a\":[1,2],\"s\":\"\\/\\\"\t\xC3\xA1\\u0000\",\"e\":{},\"f\":[]}");
  // Indenting uses CR LF and one blank per level. Just the first array item gets a new line, the
  // next follows its comma directly, and empty containers stay closed up.
  EXPECT_EQ(Json(o, true, true),
            "{\r\n \"a\": [\r\n  1,2],\r\n \"s\": \"\\/\\\"\\t\\u00e1\\u0000\",\r\n \"e\": {},\r\n \"f\": []\r\n}");
  EXPECT_EQ(o->CalcSize(true, true), static_cast<int>(o->AsJson(true, true).size()));

  TMemoryStream ascii, wide;
  int n = o->SaveTo(ascii, false, true);
  EXPECT_EQ(n, static_cast<int>(o->AsJson(false, true).size()));
  // The result counts bytes: the escaped form takes one per character, the unescaped form two.
  EXPECT_EQ(o->SaveTo(wide, false, false), 2 * static_cast<int>(o->AsJson(false, false).size()));
  // What was written reads back the same.
  EXPECT_EQ(Json(F::ParseStream(ascii, true, true, nullptr)), Json(o));
}
