// Backend environments: which names each one answers, and with what.
#include <gtest/gtest.h>

#include "Backend.Env.h"

namespace {

// Counts the names it is asked for and answers none.
class TAskedEnv : public TInterfacedObject, public virtual IEnv {
 public:
  // An empty Variant means that the name is not known, which lets an extending environment move on
  // to the next one.
  Variant Apply(const UnicodeString& AName) override {
    Asked.push_back(AName);
    return Variant();
  }
  std::vector<UnicodeString> Asked;
};

TEST(Environments, AnswersByName) {
  IRef<IEnv> id = New::Value(u"ID", Variant(u"X"));
  struct Case {
    const char* what;
    IRef<IEnv> env;
    UnicodeString name;
    Variant expected;  // empty: not known
  };
  // A nested environment compares the part before the first dot with its prefix, but only over the
  // length of that part. So PAR.ID matches PARENT, PARENT.ID does not match P, and .ID matches
  // with nothing to compare. A name without a dot is not known.
  const Case cases[] = {
      {"empty env", New::Empty(), u"Value", Variant()},
      {"empty env, empty name", New::Empty(), u"", Variant()},
      {"value", New::Value(u"Value", Variant(5)), u"Value", Variant(5)},
      {"value, other case", New::Value(u"Value", Variant(5)), u"value", Variant()},
      {"extend: ext first", New::Extend(New::Value(u"A", Variant(1)), New::Value(u"A", Variant(2))), u"A", Variant(1)},
      {"extend: falls through", New::Extend(New::Value(u"B", Variant(1)), New::Value(u"A", Variant(2))), u"A",
       Variant(2)},
      {"extend: neither", New::Extend(New::Value(u"B", Variant(1)), New::Value(u"A", Variant(2))), u"C", Variant()},
      {"nested", New::Nested(u"P", id), u"P.ID", Variant(u"X")},
      {"nested, no dot", New::Nested(u"P", id), u"P", Variant()},
      {"nested, other prefix", New::Nested(u"Q", id), u"P.ID", Variant()},
      {"nested, rest not known", New::Nested(u"P", id), u"P.ID.more", Variant()},
      {"nested, name begins with prefix", New::Nested(u"PARENT", id), u"PAR.ID", Variant(u"X")},
      {"nested, shorter name", New::Nested(u"P", id), u"PARENT.ID", Variant()},
      {"nested, prefix other case", New::Nested(u"P", id), u"p.ID", Variant()},
      {"nested, leading dot", New::Nested(u"P", id), u".ID", Variant(u"X")},
      {"two levels", New::Nested(u"A", New::Nested(u"B", New::Value(u"C", Variant(1)))), u"A.B.C", Variant(1)},
  };
  for (const Case& c : cases) {
    Variant got = c.env->Apply(c.name);
    SCOPED_TRACE(c.what);
    if (c.expected.IsEmpty()) {
      EXPECT_TRUE(got.IsEmpty());
    } else {
      // The type is checked too, because as text the number 5 and the string 5 look the same.
      EXPECT_EQ(got.VarType(), c.expected.VarType());
      EXPECT_EQ(VarToStr(got), VarToStr(c.expected));
    }
  }
}

TEST(Environments, OnlyAnEmptyAnswerFallsThrough) {
  auto orig = MakeObj<TAskedEnv>();
  // Null counts as an answer, unlike an empty Variant, so the second environment must not be asked
  // for A.
  IRef<IEnv> ext = New::Extend(New::Value(u"A", Variant::Null()), IRef<IEnv>(orig));
  EXPECT_TRUE(ext->Apply(u"A").IsNull());
  EXPECT_TRUE(orig->Asked.empty());
  EXPECT_TRUE(ext->Apply(u"B").IsEmpty());
  // Holds B alone, which shows that the earlier request for A never got here and that B was passed
  // on once.
  EXPECT_EQ(orig->Asked, std::vector<UnicodeString>{u"B"});

  // The nested environment hands on the whole rest after the first dot.
  auto inner = MakeObj<TAskedEnv>();
  // Only the first dot splits the name: P is matched and ID.more goes on unchanged, leaving any
  // further levels to the inner environment.
  New::Nested(u"P", IRef<IEnv>(inner))->Apply(u"P.ID.more");
  EXPECT_EQ(inner->Asked, std::vector<UnicodeString>{u"ID.more"});
}

}  // namespace
