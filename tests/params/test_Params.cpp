// Parameter values, lists, typed conversions and members.
#include "StringList.h"
#include "TestSupport.h"
#include "uParams.h"

namespace {
// Lets a test check an error number in one line. The result is -1 when f returns normally, which
// matches none of the expected codes. An exception that is not a ZvError passes through and fails
// the test, so those are checked with EXPECT_THROW instead.
int ErrorCodeOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const ZvError& e) {
    return e.ErrorCode();
  }
  return -1;
}
}  // namespace

// Amounts are kept as a 64-bit count of ten-thousandths. 12.5 is stored as 125000, or hex 1E848,
// which gives the bytes 48 E8 01 with the lowest first.
TEST(Currency, ScaledStorageAndHalfEvenRounding) {
  TZvCurrencyParameter c(u"c");
  c.SetAsFloat(12.5);
  uint8_t raw[8];
  c.GetData(raw, 8);
  EXPECT_EQ(TBytes(raw, raw + 8), (TBytes{0x48, 0xE8, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00}));
  TMemoryStream ms;
  {
    // The inner block destroys the writer before the stream is read, so bytes still held in its
    // 4096-byte buffer reach ms.
    TZvWriter w(ms, 4096);
    c.WriteDataOnly(w);
  }
  EXPECT_EQ(ms.Bytes(), TBytes(raw, raw + 8));  // raw, no value-type byte
  // 0.00025 is 2.5 units and goes to the even 2, while 0.00035 is 3.5 units and goes to the even
  // 4. Rounding halves up would give 3 for the first.
  c.SetAsFloat(0.00025);
  EXPECT_EQ(c.GetAsCurrency().Scaled, 2);
  c.SetAsFloat(0.00035);
  EXPECT_EQ(c.GetAsCurrency().Scaled, 4);

  TZvParameters list;
  list.New<TZvCurrencyParameter>(u"amount")->SetAsFloat(12.5);
  EXPECT_EQ(list.ParamAsCurrency(u"amount", Currency{}), 12.5);
  // A missing name yields the caller's default, here 30000 / 10000 = 3.0.
  EXPECT_EQ(list.ParamAsCurrency(u"missing", Currency{30000}), 3.0);
}

TEST(ParamLists, TextAndLookupCaseRules) {
  TZvParameters list;
  list.New<TZvStringParameter>(u"a")->SetAsString(u"1");
  list.New<TZvParameters>(u"b")->New<TZvStringParameter>(u"c")->SetAsString(u"2");
  // Each plain value ends with a semicolon, but the closing bracket of a nested list has none
  // after it.
  EXPECT_EQ(list.GetText(), u"a=1;b=(c=2;)");
  EXPECT_EQ(ZvParamText(nullptr), u"nil");

  // The two lookups treat case differently. ParamByName matches "NAME" to "Name" but does not
  // match "č" to "Č", whereas the index from FastFind does.
  TZvParameters names;
  auto* upper = names.New<TZvIntegerParameter>(u"Č");
  names.New<TZvStringParameter>(u"Name");
  EXPECT_EQ(names.ParamByName(u"NAME"), names.GetParam(1));
  EXPECT_EQ(names.ParamByName(u"Č"), upper);
  EXPECT_EQ(names.ParamByName(u"č"), nullptr);
  IRef<TZvParameters::IZvFastFind> ff = names.FastFind();
  TZvParameter* found = nullptr;
  ASSERT_TRUE(ff->Find(u"č", found));
  EXPECT_EQ(found, upper);
  EXPECT_FALSE(ff->Find(u"x", found));
  // "name" and "Name" are the same key to the index, so building it over this list raises. The
  // list itself accepts both members.
  names.New<TZvStringParameter>(u"name");
  EXPECT_THROW(names.FastFind(), EListError);
}

// GetOrCreateParam needs both name and type to match, ignoring case in the name. The string "X" is
// therefore not reused for an integer "x" and a second member appears, which the next call with
// "X" then finds.
TEST(ParamLists, MemberOperations) {
  TZvParameters list;
  list.New<TZvStringParameter>(u"X");
  TZvParameter* second = list.GetOrCreateParam(dtInteger, u"x");
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.GetOrCreateParam(dtInteger, u"X"), second);
  EXPECT_EQ(list.ParamAsInteger(u"nothing", 7), 7);
  EXPECT_EQ(list.ParamAsString(u"nothing", u"d"), u"d");
  // Removes one match only, although both members answer to this name.
  EXPECT_TRUE(list.DeleteByName(u"x"));
  EXPECT_EQ(list.Count(), 1);
  EXPECT_FALSE(list.DeleteByName(u"zz"));
  EXPECT_EQ(ErrorCodeOf([&] { list.NewFromDataType(dtBCD, u"b"); }), 1300);
  // No list owns a parameter made this way, so the caller must free it. The blob type is also
  // served by the variable bytes class, so the type read back differs from the one asked for.
  EXPECT_EQ(std::unique_ptr<TZvParameter>(TZvParameter::CreateFromDataType(dtBlob, u"b"))->GetDataType(), dtVarBytes);

  // FindParamRecursive counts matches depth-first.
  TZvParameters tree;
  auto* inner = tree.New<TZvParameters>(u"L");
  auto* x1 = inner->New<TZvStringParameter>(u"X");
  auto* x2 = tree.New<TZvStringParameter>(u"X");
  EXPECT_EQ(tree.FindParamRecursive(u"X", 0), x1);
  // The count made inside the nested list does not carry back.
  EXPECT_EQ(tree.FindParamRecursive(u"X", 1), nullptr);
  // The top level now holds two members named "X" after the nested list. x2 is its match 0 and the
  // new one its match 1, although the whole tree holds three.
  tree.New<TZvStringParameter>(u"X");
  EXPECT_EQ(tree.FindParamRecursive(u"X", 1), tree.GetParam(2));
  EXPECT_NE(x2, tree.GetParam(2));
  // This search respects case, unlike DeleteByName and GetOrCreateParam above.
  EXPECT_EQ(tree.FindParamRecursive(u"x", 0), nullptr);

  int n = 0;
  // Iteration visits direct members only: the nested list and the two top-level "X", but not the
  // one inside "L".
  for (TZvParameter* p : tree) n += p != nullptr;
  EXPECT_EQ(n, 3);
}

// A member belongs to one list at a time. Adding it to b takes it out of a and changes its owner,
// so the two lists never both free it.
TEST(ParamLists, MembersMoveBetweenOwnersAndAreFreedOnce) {
  TZvParameters a, b;
  auto* m = a.New<TZvStringParameter>(u"m");
  a.New<TZvStringParameter>(u"n");
  b.Add(m);
  EXPECT_EQ(a.Count(), 1);
  EXPECT_EQ(b.GetParam(0), m);
  EXPECT_EQ(m->Owner(), &b);
  // Deleting at an index outside the list does nothing, in contrast to GetParam, which raises on a
  // filled list.
  a.Delete(5);
  a.Delete(-1);
  EXPECT_EQ(a.Count(), 1);
  delete m;  // a member destroyed on its own leaves its owner
  EXPECT_EQ(b.Count(), 0);
  b.New<TZvParameters>(u"x")->New<TZvStringParameter>(u"y");
  b.New<TZvStringParameter>(u"z");
  b.MoveMember(1, 0);
  EXPECT_EQ(b.GetParam(0)->Name(), u"z");
  // The target must be an existing position. With two members, 2 is already one too far.
  EXPECT_THROW(b.MoveMember(0, 2), EAssertionFailed);
  TZvParameters empty;
  // An empty list answers null for index 0, while a list with members raises for an index past its
  // end. A caller therefore has to handle both outcomes.
  EXPECT_EQ(empty.GetParam(0), nullptr);
  EXPECT_THROW(b.GetParam(9), EArgumentOutOfRangeException);
}

// One string holds both parts, split at the equals sign. Setting either part rewrites Name and
// must keep the other, whether the new name is shorter ("L") or longer ("LongerName"). Setting a
// caption on a plain name adds the sign.
TEST(ParamValues, NamingWithCaptions) {
  TZvStringParameter p(u"Limit=Maximální limit");
  EXPECT_EQ(p.GetParamNameCap(), u"Limit");
  EXPECT_EQ(p.GetCaption(), u"Maximální limit");
  p.SetParamNameCap(u"L");
  EXPECT_EQ(p.Name(), u"L=Maximální limit");
  p.SetParamNameCap(u"LongerName");
  EXPECT_EQ(p.GetCaption(), u"Maximální limit");
  TZvStringParameter q(u"plain");
  q.SetCaption(u"Popis");
  EXPECT_EQ(q.Name(), u"plain=Popis");
}

TEST(ParamValues, ConversionsAndErrors) {
  TZvStringParameter s(u"s");
  s.SetAsString(u"abc");
  // A string parameter reads bad text as 0, but an integer parameter refuses the same text with
  // EConvertError below.
  EXPECT_EQ(s.GetAsInteger(), 0);  // bad text gives 0 here
  s.SetAsDateTime(0);
  EXPECT_EQ(s.GetAsString(), u"");
  EXPECT_EQ(ErrorCodeOf([&] { s.SetAsInt64(1); }), 9);

  TZvIntegerParameter i(u"i");
  EXPECT_THROW(i.SetAsString(u"abc"), EConvertError);
  // 2147483648 is one more than a 32-bit integer can hold, while -2147483648 is the lowest that
  // fits, so both sides of the limit are covered.
  EXPECT_EQ(ErrorCodeOf([&] { i.SetAsInt64(2147483648LL); }), 12200);
  i.SetAsInt64(-2147483648LL);
  EXPECT_EQ(i.GetAsInteger(), INT32_MIN);
  // The fraction is cut toward zero; rounding down would give -3. The amount read back is built
  // from the stored -2, hence -20000 units.
  i.SetAsFloat(-2.9);
  EXPECT_EQ(i.GetAsInteger(), -2);
  EXPECT_EQ(i.GetAsCurrency().Scaled, -20000);
  // An amount's whole units that exceed 32 bits are refused, not cut to them.
  i.SetAsCurrency(Currency{-21474836489999});
  // The amount is -2147483648.9999. Its fraction is cut before the range is checked, so the whole
  // part just fits.
  EXPECT_EQ(i.GetAsInteger(), INT32_MIN);
  EXPECT_THROW(i.SetAsCurrency(Currency{3000000000000000}), EIntOverflow);
  // A refused assignment leaves the earlier value in place.
  EXPECT_EQ(i.GetAsInteger(), INT32_MIN);
  TZvCurrencyParameter amount(u"amount");
  amount.SetAsCurrency(Currency{3000000000000000});
  EXPECT_THROW(amount.GetAsInteger(), EIntOverflow);
  // This is -2147483647.9999, so the amount's own getter also cuts toward zero and does not round
  // to -2147483648.
  amount.SetAsCurrency(Currency{-21474836479999});
  EXPECT_EQ(amount.GetAsInteger(), -2147483647);

  TZvInt64Parameter big(u"big");
  // 2 to the power 33 does not fit the 32-bit getter. The message must name both the method and
  // the parameter, so the failing one can be found in a long list.
  big.SetAsInt64(int64_t{1} << 33);
  try {
    big.GetAsInteger();
    ADD_FAILURE();
  } catch (const ZvError& e) {
    EXPECT_EQ(e.ErrorCode(), 12200);
    EXPECT_NE(S8(e.Message()).find("TZvInt64Parameter.GetAsInteger"), std::string::npos);
    EXPECT_NE(S8(e.Message()).find("big"), std::string::npos);
  }

  TZvDateTimeParameter d(u"d");
  // An unset date reads as empty text, yet empty text is refused when set. Copying a date through
  // its string form therefore fails for an unset one.
  EXPECT_EQ(d.GetAsString(), u"");
  EXPECT_THROW(d.SetAsString(u""), EConvertError);

  TZvBooleanParameter b(u"b");
  b.SetAsString(u"a");
  // A lower-case "a" counts as true and reads back as "A", so the text is normalised and not kept
  // as typed.
  EXPECT_TRUE(b.GetAsBoolean());
  EXPECT_EQ(b.GetAsString(), u"A");

  TZvParameters list;
  // A list has no value of its own to give as a string; GetText is the form that describes its
  // members.
  EXPECT_EQ(ErrorCodeOf([&] { list.GetAsString(); }), 9);

  TZvGuidParameter g(u"g");
  EXPECT_EQ(g.GetAsString(), u"00000000000000000000000000");
  TZvStringParameter quoted(u"q");
  quoted.SetAsString(u"it's");
  // The inner quote is doubled so that it does not end the SQL literal.
  EXPECT_EQ(quoted.GetAsSQLString(), u"'it''s'");
  TZvFloatParameter f(u"f");
  f.SetAsFloat(1.5);
  EXPECT_EQ(f.GetAsSQLString(), u"1.5");
  EXPECT_EQ(f.GetAsNormalizedString(), u"1.5");
}

TEST(ParamValues, RawDataStreamAndVariantForms) {
  TZvBytesParameter b(u"");
  b.SetAsBytes({1, 2, 3});
  TMemoryStream ms;
  {
    TZvWriter w(ms, 4096);
    b.WriteDataOnly(w);
    TZvBytesParameter none(u"");
    none.WriteDataOnly(w);
  }
  // Bytes carry their length in front, 02 03 for three bytes, unlike the raw currency form. An
  // empty value still writes its length, 02 00, so a reader can tell where it ends.
  EXPECT_EQ(ms.Bytes(), (TBytes{0x02, 0x03, 1, 2, 3, 0x02, 0x00}));
  EXPECT_EQ(b.GetAsHex(), u"010203");
  Variant v = b.GetAsVariant();
  // The variant is an array counted from 0, so three bytes have 2 as their highest index.
  EXPECT_EQ(v.ArrayHighBound(), 2);
  TZvVarBytesParameter vb(u"");
  vb.SetAsVariant(v);
  EXPECT_EQ(vb.GetAsBytes(), (TBytes{1, 2, 3}));
  vb.SetAsString(u"čš");
  // Text is stored as one byte per character, here with the codes of Windows-1250, not as UTF-8 or
  // UTF-16. Reading it back must use the same code page.
  EXPECT_EQ(vb.GetAsBytes(), (TBytes{0xE8, 0x9A}));
  EXPECT_EQ(vb.GetAsString(), u"čš");
}

TEST(ParamValues, AssignCloneAndCompare) {
  TZvParameters src(u"src");
  src.SetKind(pkOutput);
  src.New<TZvFloatParameter>(u"f")->SetAsFloat(2.5);
  src.New<TZvParameters>(u"sub")->New<TZvBytesParameter>(u"b")->SetAsBytes({7, 8});
  // The caller owns the clone. It reaches down to nested members, as the bytes found inside "sub"
  // show.
  std::unique_ptr<TZvParameters> copy(src.CloneList());
  EXPECT_TRUE(copy->IsSame(&src, ckBasic));
  EXPECT_EQ(copy->Kind(), pkOutput);
  EXPECT_EQ(copy->FindParamRecursive(u"b", 0)->GetAsBytes(), (TBytes{7, 8}));

  // Assign(nil) clears the value, keeps name, kind and members.
  TZvStringParameter s(u"n");
  s.SetKind(pkInput);
  s.SetAsString(u"v");
  s.New<TZvStringParameter>(u"m");
  s.Assign(nullptr);
  EXPECT_EQ(s.GetAsString(), u"");
  EXPECT_EQ(s.Name(), u"n");
  EXPECT_EQ(s.Count(), 1);

  // Different types differ under ckBasic but may match under ckNormalized.
  TZvFloatParameter f(u"x");
  f.SetAsFloat(1.5);
  TZvStringParameter t(u"x");
  t.SetAsString(u"1.5");
  EXPECT_FALSE(f.IsSame(&t, ckBasic));
  // The normalised comparison works on text, and the float 1.5 has the normalised text "1.5", just
  // like the string.
  EXPECT_TRUE(f.IsSame(&t, ckNormalized));
  // ckStructure compares names and types only.
  TZvParameters l1, l2;
  l1.New<TZvIntegerParameter>(u"a")->SetAsInteger(1);
  l2.New<TZvIntegerParameter>(u"a")->SetAsInteger(2);
  // The stored values 1 and 2 differ, which the structure comparison ignores and the basic one
  // does not.
  EXPECT_TRUE(l1.IsSame(&l2, ckStructure));
  EXPECT_FALSE(l1.IsSame(&l2, ckBasic));
  EXPECT_TRUE(ZvCompareParametersStructure(&l1, &l2, false));

  // The object parameter never exposes an address: its variant is a handle.
  TZvStringParameter target(u"target");
  // The target is declared before the parameters that refer to it, so it is destroyed after them.
  TZvObjectParameter o(u"o");
  o.SetAsObject(&target);
  EXPECT_EQ(o.GetAsObject(), &target);
  EXPECT_EQ(o.GetAsString(), u"TZvStringParameter");
  EXPECT_NE(o.GetAsVariant().AsInt64(), static_cast<int64_t>(reinterpret_cast<intptr_t>(&target)));
  TZvObjectParameter o2(u"o2");
  o2.Assign(&o);
  EXPECT_TRUE(o2.IsSameData(&o, ckBasic));
  // Assigning shares the same object; it does not make a copy of it. A source of another type is
  // refused below.
  EXPECT_EQ(o2.GetAsObject(), &target);
  EXPECT_EQ(ErrorCodeOf([&] { o2.Assign(&t); }), 1301);
}

TEST(ParamValues, HashCoversNameKindValueAndMembers) {
  // The lookup3 reference values.
  EXPECT_EQ(ZvHashLittle("", 0, 0), 0xdeadbeefu);
  EXPECT_EQ(ZvHashLittle("Four score and seven years ago", 30, 0), 0x17770551u);
  // Same text, different start value, different hash: the third argument must take part.
  EXPECT_EQ(ZvHashLittle("Four score and seven years ago", 30, 1), 0xcd628161u);
  auto hashOf = [](TZvParameter& p) {
    uint32_t h = 0;
    // The hash is updated in place, so the start value matters. Starting from 0 each time keeps
    // the results comparable.
    p.UpdateHash(h);
    return h;
  };
  TZvParameters a, b;
  a.New<TZvIntegerParameter>(u"x")->SetAsInteger(1);
  b.New<TZvIntegerParameter>(u"x")->SetAsInteger(1);
  EXPECT_EQ(hashOf(a), hashOf(b));
  // Only a member's value changes, and the hash of the list that holds it must change too.
  b.GetParam(0)->SetAsInteger(2);
  EXPECT_NE(hashOf(a), hashOf(b));
}

TEST(ParamLists, TableAndSuperStreamForms) {
  TZvParameters one;
  one.New<TZvStringParameter>(u"a");
  TMemoryStream s1;
  one.SaveToSuperStream(s1);
  // The first byte tells the two forms apart: 0 is followed by the ordinary blob, while 1 below
  // marks the table form used for a list of rows.
  EXPECT_EQ(s1.Bytes()[0], 0);
  EXPECT_EQ(TBytes(s1.Bytes().begin() + 1, s1.Bytes().end()), one.SaveToBytes());

  TZvParameters rows;
  // Rows have an empty name, which is why the text below shows "=(" with nothing before it. The
  // odd flag changes only the type of "val", which is enough to make the row's structure
  // different.
  auto addRow = [&](int v, bool odd) {
    auto* r = rows.New<TZvParameters>(u"");
    r->New<TZvIntegerParameter>(u"id")->SetAsInteger(v);
    if (odd)
      r->New<TZvFloatParameter>(u"val")->SetAsFloat(v);
    else
      r->New<TZvStringParameter>(u"val")->SetAsString(IntToStr(v));
  };
  addRow(1, false);
  addRow(2, true);  // the middle row differs: three groups
  addRow(3, false);
  TMemoryStream s2;
  rows.SaveToSuperStream(s2);
  EXPECT_EQ(s2.Bytes()[0], 1);
  EXPECT_EQ(s2.Bytes()[1], 1);
  // Saving leaves the position at the end, so it must go back to the start before loading.
  s2.SetPosition(0);
  TZvParameters back;
  back.LoadFromSuperStream(s2);
  ASSERT_EQ(back.Count(), 3);
  EXPECT_EQ(back.GetText(), u"=(id=1;val=1;)=(id=2;val=2;)=(id=3;val=3;)");
  // The text shows 2 for a string and a float alike, so only the data type proves that the middle
  // row kept its own structure.
  EXPECT_EQ(back.GetParam(1)->GetParam(1)->GetDataType(), dtFloat);
  // Three group headers, each ending with false.
  int falses = 0;
  // This counts the byte wherever it occurs, also inside names or values, so the check is for at
  // least three and not exactly three.
  for (uint8_t b : s2.Bytes()) falses += b == 0x08;
  EXPECT_GE(falses, 3);
}

TEST(ParamLists, StringsToParametersAndShow) {
  TStringList lines;
  for (const char16_t* l : {u"x=1", u"=2", u"y", u"x=3"}) lines.Add(l);
  TZvParameters p;
  ZvStringsToParameters(&lines, &p);
  ASSERT_EQ(p.Count(), 2);
  // The lines without a name or without a value are skipped. Both "x" lines add a member, but each
  // value is looked up by name and finds the first line, so the second member is also 1 and not 3.
  EXPECT_EQ(p.GetText(), u"x=1;x=1;");
  TZvParameters show;
  show.New<TZvIntegerParameter>(u"i")->SetAsInteger(5);
  // The list's own name is empty, which leaves two blanks before its type. Every line ends with CR
  // LF, the last one included.
  EXPECT_EQ(show.ShowValues(), u"Name:  [dtLIST]  count = 1\r\n  0: Name: i [dtInteger]  - value: 5\r\n");
}
