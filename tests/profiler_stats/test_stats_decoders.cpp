// The decoders of packed method texts.
#include "TestSupport.h"
#include "uProfilerDataDecoder.h"

namespace {

TEST(StatsDecoders, PersistAction) {
  struct {
    const char16_t* Text;
    bool Decodes;
    const char16_t* Name;
    bool Object;
    int32_t Code;
    const char16_t* Params;
  } cases[] = {
      {u"Execute?O12", true, u"Execute", true, 12, u""},
      {u"ReadNext?C3", true, u"ReadNext", false, 3, u""},
      {u"Execute", false, u"", false, 0, u""},
      {u"Execute?C1SQL=x?C5", true, u"Execute?C1SQL=x", false, 5, u""},
      {u"Execute?C99999999999", true, u"Execute", false, -1, u""},
      {u"Execute?C5SQL=select 1\u001EB=2", true, u"Execute", false, 5, u"SQL=select 1\u001EB=2"},
  };
  auto d = MakeObj<TZvPSAMethodDecoder>();
  for (const auto& c : cases) {
    ASSERT_EQ(d->Decode(c.Text), c.Decodes) << S8(c.Text);
    if (!c.Decodes) continue;
    EXPECT_EQ(d->GetMethodName(), c.Name);
    EXPECT_EQ(d->GetIsObjectAction(), c.Object);
    EXPECT_EQ(d->GetActionCode(), c.Code);
    EXPECT_EQ(d->GetParams(), c.Params);
  }
}

TEST(StatsDecoders, ApplicationServer) {
  auto d = MakeObj<TZvSRVMethodDecoder>();
  ASSERT_TRUE(d->Decode(u"Load"));
  EXPECT_EQ(d->GetMethodName(), u"Load");
  EXPECT_FALSE(d->GetIsObjectAction());
  EXPECT_EQ(d->GetActionCode(), -1);
  ASSERT_TRUE(d->Decode(u"?O5"));
  EXPECT_EQ(d->GetMethodName(), u"");
  EXPECT_TRUE(d->GetIsObjectAction());
  EXPECT_EQ(d->GetActionCode(), 5);
}

TEST(StatsDecoders, Tcp) {
  struct {
    const char16_t* Text;
    bool Decodes;
    const char16_t* Name;
    int32_t Code;
    const char16_t* Command;
    const char16_t* Data;
  } cases[] = {
      {u"a?b?9?00", true, u"a.b", 9, u"Unknown", u"00"},
      {u"x?y?3?0A0B", true, u"x.y", 3, u"CallMethod", u"0A0B"},
      {u"a?b?c?1?FF", true, u"a?b.c", 1, u"CreateObject", u"FF"},
      {u"a\nb?c?1?FF", true, u"b.c", 1, u"CreateObject", u"FF"},
      {u"a?b", false, u"", 0, u"", u""},
      {u"a?b?1?FF\r\nc?d?2?EE", true, u"a.b", 1, u"CreateObject", u"FF"},
      {u"x?1?y?z?3?AB", true, u"x?1?y.z", 3, u"CallMethod", u"AB"},
      {u"a?b?1?2?FF", true, u"a?b.1", 2, u"DropObject", u"FF"},
      {u"?b?1?", true, u".b", 1, u"CreateObject", u""},
      {u"a?b?x?FF\u2028c?d?5?", true, u"c.d", 5, u"Ping", u""},
      {u"a?b?1x?FF", false, u"", 0, u"", u""},
      {u"a\nb?1?FF", false, u"", 0, u"", u""},
  };
  auto d = MakeObj<TZvTCPMethodDecoder>();
  for (const auto& c : cases) {
    ASSERT_EQ(d->Decode(c.Text), c.Decodes) << S8(c.Text);
    if (!c.Decodes) continue;
    EXPECT_EQ(d->GetMethodName(), c.Name);
    EXPECT_EQ(d->GetCommandCode(), c.Code);
    EXPECT_EQ(d->GetCommandName(), c.Command);
    EXPECT_EQ(d->GetData(), c.Data);
  }
  const char16_t* names[] = {u"CreateObject", u"DropObject", u"CallMethod", u"CastObject", u"Ping", u"Result", u"Check"};
  for (int i = 1; i <= 7; ++i) EXPECT_EQ(TZvTCPMethodDecoder::CommandName(i), names[i - 1]);
  EXPECT_EQ(TZvTCPMethodDecoder::CommandName(0), u"Unknown");
}

// A dump of megabytes splits whole, as a short one does.
TEST(StatsDecoders, MessagesOfMegabytes) {
  const UnicodeString dump(4u << 20, u'A');
  auto tcp = MakeObj<TZvTCPMethodDecoder>();
  ASSERT_TRUE(tcp->Decode(u"Cls?Method?3?" + dump));
  EXPECT_EQ(tcp->GetMethodName(), u"Cls.Method");
  EXPECT_EQ(tcp->GetCommandCode(), 3);
  EXPECT_EQ(tcp->GetData().size(), dump.size());
  EXPECT_FALSE(tcp->Decode(u"Cls?Method?" + dump));
  EXPECT_FALSE(tcp->Decode(UnicodeString(4u << 20, u'?')));
  auto psa = MakeObj<TZvPSAMethodDecoder>();
  ASSERT_TRUE(psa->Decode(u"Execute?C5SQL=" + dump));
  EXPECT_EQ(psa->GetActionCode(), 5);
  EXPECT_EQ(psa->GetParams(), u"SQL=" + dump);
  ASSERT_TRUE(psa->Decode(dump + u"?O7"));
  EXPECT_EQ(psa->GetMethodName(), dump);
  auto srv = MakeObj<TZvSRVMethodDecoder>();
  ASSERT_TRUE(srv->Decode(dump));
  EXPECT_EQ(srv->GetMethodName(), dump);
  EXPECT_EQ(srv->GetActionCode(), -1);
  EXPECT_FALSE(srv->Decode(u""));
}

}  // namespace
