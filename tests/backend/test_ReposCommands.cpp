// The repository commands: their wire forms, their execution over a
// session's repository storage, the repository password, and the
// repository operations sent through Run.
#include <gtest/gtest.h>

#include "Backend.Repos.h"
#include "Backend.Run.h"
#include "LogSupport.h"
#include "RecordingWriter.h"
#include "TestBackend.h"
#include "TestSupport.h"
#include "iZALCrypt.h"
#include "uLogs.h"
#include "iZRLGuids.h"
#include "uParams.h"
#include "uTCPFrames.h"

namespace {

std::string Wire(const IRef<ICmd>& ACmd) {
  auto w = MakeObj<TRecordingWriter>();
  TCmd::SerializeTo(IRef<IZvTCPWriter>(w), ACmd);
  return w->Text();
}

// Sends a command through an in-memory pipe as one frame and reads it back as interface I. Both
// ends run on the same thread, so the frame has to be ended and sent before the reader begins. The
// read goes through TCmd::DeserializeFrom, which picks the class from the name at the head of the
// frame, so the cast also checks that the right class came back.
template <class I>
IRef<I> ReposRoundTrip(const IRef<ICmd>& ACmd) {
  auto pipe = TZvMemoryPipe::New();
  pipe.Writer->BeginWrite();
  TCmd::SerializeTo(pipe.Writer, ACmd);
  pipe.Writer->EndWrite();
  pipe.Writer->Send();
  pipe.Reader->BeginRead();
  IRef<ICmd> back = TCmd::DeserializeFrom(pipe.Reader);
  pipe.Reader->EndRead();
  return IntfCast<I>(back);
}

// The same trip as ReposRoundTrip, but for reply messages, which have their own reader and writer
// in TMsg.
template <class I>
IRef<I> RoundTripMsg(const IRef<IMsg>& AMsg) {
  auto pipe = TZvMemoryPipe::New();
  pipe.Writer->BeginWrite();
  TMsg::SerializeTo(pipe.Writer, AMsg);
  pipe.Writer->EndWrite();
  pipe.Writer->Send();
  pipe.Reader->BeginRead();
  IRef<IMsg> back = TMsg::DeserializeFrom(pipe.Reader);
  pipe.Reader->EndRead();
  return IntfCast<I>(back);
}

TEST(ReposWire, FieldsInOrder) {
  Variant bytes = VarArrayFromBytes(TBytes{1, 2, 3});
  // After the class name come the root as a number, the path as a count followed by its parts, the
  // value name and the value. 8209 is 0x2011, the variant type for an array of bytes. The recorder
  // shows the array with empty brackets although it holds three bytes, so this line checks its
  // type and place and not its content.
  EXPECT_EQ(Wire(TWriteReposValueCmd::New(ROOT, {u"BANNER"}, u"Data", bytes)),
            "S\"TWriteReposValueCmd\" I0 I1 S\"BANNER\" S\"Data\" V8209:[]");
  // An empty path is still sent as its count, I0, with no parts after it.
  EXPECT_EQ(Wire(TReadReposValueCmd::New(CLASSES_ROOT, {}, u"X")), "S\"TReadReposValueCmd\" I3 I0 S\"X\"");
  // The name list is encoded like the path, a count and then the items. It comes last, after the
  // boolean that asks for values.
  EXPECT_EQ(Wire(TGetReposKeysCmd::New(CURRENT_USER, {u"A", u"B"}, true, {})),
            "S\"TGetReposKeysCmd\" I1 I2 S\"A\" S\"B\" B1 I0");
  EXPECT_EQ(Wire(TUpdateReposTimestampCmd::New()), "S\"TUpdateReposTimestampCmd\"");
  EXPECT_EQ(Wire(TSetPasswordCmd::New(u"o", u"n")), "S\"TSetPasswordCmd\" S\"o\" S\"n\"");
}

TEST(ReposWire, CommandsReadBackWithTheirFields) {
  // Path and name list both hold two items here, with different texts, so a reader that mixed up
  // the two lists would be noticed.
  auto keys = ReposRoundTrip<IGetReposKeysCmd>(TGetReposKeysCmd::New(CURRENT_MACHINE, {u"P", u"Q"}, true, {u"N1", u"N2"}));
  EXPECT_EQ(keys->Root(), CURRENT_MACHINE);
  EXPECT_EQ(keys->Path(), (TReposPath{u"P", u"Q"}));
  EXPECT_TRUE(keys->WithValues());
  EXPECT_EQ(keys->Names(), (TReposPath{u"N1", u"N2"}));

  auto del = ReposRoundTrip<IDeleteReposKeyCmd>(TDeleteReposKeyCmd::New(ROOT, {u"A"}, u"K"));
  EXPECT_EQ(del->Path(), TReposPath{u"A"});
  EXPECT_EQ(del->Name(), u"K");
  EXPECT_EQ(ReposRoundTrip<IReposValueExistsCmd>(TReposValueExistsCmd::New(ROOT, {}, u"V"))->Name(), u"V");
  EXPECT_EQ(ReposRoundTrip<IGetReposValueNamesCmd>(TGetReposValueNamesCmd::New(CLASSES_ROOT, {u"X"}))->Root(),
            CLASSES_ROOT);
  EXPECT_EQ(ReposRoundTrip<IGetReposValuesCmd>(TGetReposValuesCmd::New(ROOT, {u"X", u"Y"}))->Path().size(), 2u);
  EXPECT_EQ(ReposRoundTrip<IReadReposValueCmd>(TReadReposValueCmd::New(ROOT, {}, u"R"))->Name(), u"R");
  EXPECT_EQ(ReposRoundTrip<IDeleteReposValueCmd>(TDeleteReposValueCmd::New(ROOT, {}, u"D"))->Name(), u"D");
  // This command has no fields, so the check is only that its class is found again from the name.
  EXPECT_NE(ReposRoundTrip<IUpdateReposTimestampCmd>(TUpdateReposTimestampCmd::New()), nullptr);
  EXPECT_EQ(ReposRoundTrip<IVerifyPasswordCmd>(TVerifyPasswordCmd::New(u"pw"))->Password(), u"pw");
  auto set = ReposRoundTrip<ISetPasswordCmd>(TSetPasswordCmd::New(u"old", u"new"));
  EXPECT_EQ(set->OldPassword(), u"old");
  EXPECT_EQ(set->NewPassword(), u"new");

  // The storage type is compared as well as the value, so a value that came back equal but stored
  // as another type would fail. The byte array also covers the content that the recorded wire text
  // leaves out.
  for (const Variant& v : {Variant(u"text"), Variant(42), VarArrayFromBytes(TBytes{9, 8})}) {
    auto w = ReposRoundTrip<IWriteReposValueCmd>(TWriteReposValueCmd::New(ROOT, {u"A"}, u"N", v));
    EXPECT_EQ(TestStorageTypeOf(w->Value()), TestStorageTypeOf(v));
    EXPECT_TRUE(w->Value() == v);
  }
}

// Each reply is sent through the pipe and then asked for its environment, in which values are
// looked up by name with Apply. The three kinds differ in what they publish there: a list of keys
// appears as one array named "Keys", a list of values appears under the name of each value, and
// keys with values do not appear under their key names.
TEST(ReposWire, MessagesAndTheirEnvironments) {
  auto keys = RoundTripMsg<IReposKeysMsg>(TReposKeysMsg::New({u"A", u"B"}));
  EXPECT_EQ(keys->Keys(), (std::vector<UnicodeString>{u"A", u"B"}));
  Variant k = keys->NewEnv()->Apply(u"Keys");
  ASSERT_TRUE(k.IsArray());
  EXPECT_EQ(k.GetElement(1).AsString(), u"B");
  // An empty list still gives an array and not an empty variant. Its bounds differ by minus one,
  // so high - low + 1 is 0.
  Variant none = TReposKeysMsg::New({})->NewEnv()->Apply(u"Keys");
  ASSERT_TRUE(none.IsArray());
  EXPECT_EQ(none.ArrayHighBound() - none.ArrayLowBound() + 1, 0);

  auto values = RoundTripMsg<IReposValuesMsg>(TReposValuesMsg::New(
      {TReposValueItem::Create(u"A", Variant(1)), TReposValueItem::Create(u"B", Variant(2))}));
  IRef<IEnv> env = values->NewEnv();
  EXPECT_EQ(env->Apply(u"A").AsInteger(), 1);
  EXPECT_EQ(env->Apply(u"B").AsInteger(), 2);
  // A name the message does not carry gives an empty variant, not an error.
  EXPECT_TRUE(env->Apply(u"C").IsEmpty());

  auto withValues = RoundTripMsg<IReposKeysWithValuesMsg>(
      TReposKeysWithValuesMsg::New({TReposKeyItem::Create(u"K", {TReposValueItem::Create(u"V", Variant(u"x"))})}));
  ASSERT_EQ(withValues->Keys().size(), 1u);
  EXPECT_EQ(withValues->Keys()[0].Values[0].Value.AsString(), u"x");
  // The data itself arrived, as the line before shows, yet the key name K is not bound in the
  // environment.
  EXPECT_TRUE(withValues->NewEnv()->Apply(u"K").IsEmpty());
}

// The element count of a list comes from the frame, so the reader has to check it before relying
// on it. A count that the rest of the frame cannot hold and a negative count must both end in
// ETCPError.
TEST(ReposWire, CountBeyondTheFrameIsRefused) {
  auto pipe = TZvMemoryPipe::New();
  pipe.Writer->BeginWrite();
  pipe.Writer->WriteString(u"TGetReposKeysCmd");
  pipe.Writer->WriteInteger(0);
  // The path count claims two million parts, while only one string follows in the frame.
  pipe.Writer->WriteInteger(2000000);
  pipe.Writer->WriteString(u"A");
  pipe.Writer->EndWrite();
  pipe.Writer->Send();
  pipe.Reader->BeginRead();
  EXPECT_THROW(TCmd::DeserializeFrom(pipe.Reader), ETCPError);

  auto neg = TZvMemoryPipe::New();
  neg.Writer->BeginWrite();
  neg.Writer->WriteString(u"TReposKeysMsg");
  // The same check on the message side, with a count below zero and nothing after it.
  neg.Writer->WriteInteger(-1);
  neg.Writer->EndWrite();
  neg.Writer->Send();
  neg.Reader->BeginRead();
  EXPECT_THROW(TMsg::DeserializeFrom(neg.Reader), ETCPError);
}

// ---------------------------------------------------------------------------
// Execution over the session's storage

class ReposRunTest : public ::testing::Test {
 protected:
  // Runs the command directly on the fixture's context, without Run or any wire in between.
  IRef<IMsg> Exec(const IRef<ICmd>& ACmd) { return ACmd->Run(ctx); }
  // The members are initialized in the order they are declared, and data and ctx are both built
  // from backend, so backend has to stay first.
  IRef<TTestBackend> backend = MakeObj<TTestBackend>();
  // The storage of the same backend that the session in ctx belongs to. Tests use it to prepare
  // and inspect keys without going through the commands.
  IRef<TTestStorageData> data = backend->Repository;
  IRef<IContext> ctx = IRef<IContext>(MakeObj<TTestContext>(backend->Session(TGUID{}), New::Empty(), nullptr));
};

// Reading or deleting below a key that does not exist is not an error. Each command answers with
// its usual reply type holding nothing, and none of them may create the key on the way.
TEST_F(ReposRunTest, ReadingMissingKeysAnswersEmptyAndCreatesNothing) {
  data->Put(ROOT, u"\\A", u"V", Variant(1));
  // The first part of the path exists and the second does not, so the lookup fails halfway instead
  // of at the top.
  auto keys = IntfCast<IReposKeysMsg>(Exec(TGetReposKeysCmd::New(ROOT, {u"A", u"Missing"}, false, {})));
  EXPECT_TRUE(keys->Keys().empty());
  auto withValues = IntfCast<IReposKeysWithValuesMsg>(Exec(TGetReposKeysCmd::New(ROOT, {u"Missing"}, true, {})));
  EXPECT_TRUE(withValues->Keys().empty());
  EXPECT_TRUE(IntfCast<IValueMsg>(Exec(TReadReposValueCmd::New(ROOT, {u"Missing"}, u"V")))->Value().IsEmpty());
  EXPECT_FALSE(IntfCast<IValueMsg>(Exec(TReposValueExistsCmd::New(ROOT, {u"Missing"}, u"V")))->Value().AsBoolean());
  EXPECT_TRUE(IntfCast<IReposKeysMsg>(Exec(TGetReposValueNamesCmd::New(ROOT, {u"Missing"})))->Keys().empty());
  EXPECT_TRUE(IntfCast<IReposValuesMsg>(Exec(TGetReposValuesCmd::New(ROOT, {u"Missing"})))->Values().empty());
  // Deleting something that is already absent counts as done and answers with the empty message.
  EXPECT_NE(Supports<IEmptyMsg>(Exec(TDeleteReposKeyCmd::New(ROOT, {u"A"}, u"Missing"))), nullptr);
  EXPECT_NE(Supports<IEmptyMsg>(Exec(TDeleteReposValueCmd::New(ROOT, {u"Missing"}, u"V"))), nullptr);
  // The storage is asked directly, because a key created by one of the reads above would not show
  // in their replies.
  EXPECT_FALSE(data->Has(ROOT, u"\\Missing"));
  EXPECT_FALSE(data->Has(ROOT, u"\\A\\Missing"));

  // The same two commands on an existing key, which shows that the empty answers above came from
  // the missing key.
  EXPECT_TRUE(IntfCast<IValueMsg>(Exec(TReposValueExistsCmd::New(ROOT, {u"A"}, u"V")))->Value().AsBoolean());
  EXPECT_EQ(IntfCast<IValueMsg>(Exec(TReadReposValueCmd::New(ROOT, {u"A"}, u"V")))->Value().AsInteger(), 1);
}

TEST_F(ReposRunTest, KeysWithValuesAskEverySubkeyForTheNames) {
  // B is stored before A on purpose. The reply has to follow the order of the requested names, A
  // and then B, and not the order of storing.
  data->Put(ROOT, u"\\P\\K1", u"B", Variant(u"b1"));
  data->Put(ROOT, u"\\P\\K1", u"A", Variant(u"a1"));
  data->Put(ROOT, u"\\P\\K2", u"C", Variant(u"c2"));
  auto named = IntfCast<IReposKeysWithValuesMsg>(Exec(TGetReposKeysCmd::New(ROOT, {u"P"}, true, {u"A", u"B"})));
  auto keys = named->Keys();
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].Key, u"K1");
  ASSERT_EQ(keys[0].Values.size(), 2u);
  EXPECT_EQ(keys[0].Values[0].Name, u"A");
  EXPECT_EQ(keys[0].Values[0].Value.AsString(), u"a1");
  EXPECT_EQ(keys[0].Values[1].Value.AsString(), u"b1");
  ASSERT_EQ(keys[1].Values.size(), 2u);  // K2 lacks both: the names with empty values
  EXPECT_EQ(keys[1].Values[1].Name, u"B");
  EXPECT_TRUE(keys[1].Values[0].Value.IsEmpty() && keys[1].Values[1].Value.IsEmpty());

  // With an empty name list each subkey reports the values it really has, so K2 gives its single
  // value C instead of empty placeholders.
  auto all = IntfCast<IReposKeysWithValuesMsg>(Exec(TGetReposKeysCmd::New(ROOT, {u"P"}, true, {})))->Keys();
  ASSERT_EQ(all.size(), 2u);
  ASSERT_EQ(all[1].Values.size(), 1u);
  EXPECT_EQ(all[1].Values[0].Name, u"C");
  // Without values the command answers with a different message type that carries only the key
  // names.
  auto plain = IntfCast<IReposKeysMsg>(Exec(TGetReposKeysCmd::New(ROOT, {u"P"}, false, {})))->Keys();
  EXPECT_EQ(plain, (std::vector<UnicodeString>{u"K1", u"K2"}));
}

TEST_F(ReposRunTest, WritingCreatesKeysOrSaysWhichFailed) {
  // None of the three keys exists yet, so the write has to create X, then Y in it and then Z.
  Exec(TWriteReposValueCmd::New(CURRENT_USER, {u"X", u"Y", u"Z"}, u"N", Variant(7)));
  EXPECT_EQ(data->Get(CURRENT_USER, u"\\X\\Y\\Z", u"N").AsInteger(), 7);

  // Makes the storage refuse the second key of a three-part path. The error names the path up to
  // the key that failed, A\B, and not the full A\B\C that was asked for.
  data->RefuseKey(ROOT, u"\\A\\B");
  EXPECT_EQ(RaisedMessage([&] { Exec(TWriteReposValueCmd::New(ROOT, {u"A", u"B", u"C"}, u"N", Variant(1))); }),
            u"Nepodařilo se otevřít klíč v repozitoři: A\\B");
  // When the top key of the root cannot be opened, the path in the error is a single backslash.
  data->RefuseKey(CLASSES_ROOT, u"\\");
  EXPECT_EQ(RaisedMessage([&] { Exec(TWriteReposValueCmd::New(CLASSES_ROOT, {u"A"}, u"N", Variant(1))); }),
            u"Nepodařilo se otevřít klíč v repozitoři: \\");
  // A write with an empty path to the refused root raises an error too.
  EXPECT_THROW(Exec(TWriteReposValueCmd::New(CLASSES_ROOT, {}, u"N", Variant(1))), TError);

  data->Put(ROOT, u"\\A\\K", u"V", Variant(1));
  // A failing delete is reported, unlike the delete of a missing key, which succeeds. This message
  // joins the path and the name with a slash, while the message about opening uses backslashes.
  data->FailOn("DeleteKey");
  EXPECT_EQ(RaisedMessage([&] { Exec(TDeleteReposKeyCmd::New(ROOT, {u"A"}, u"K")); }),
            u"Nepodařilo se smazat klíč v repozitoři: A/K");
  data->StopFailing();
  // The same delete goes through once the storage stops failing, so the earlier failure left the
  // key in place.
  Exec(TDeleteReposKeyCmd::New(ROOT, {u"A"}, u"K"));
  EXPECT_FALSE(data->Has(ROOT, u"\\A\\K"));
}

TEST_F(ReposRunTest, TimestampIsReplaced) {
  // A new storage starts with the zero timestamp. Two updates follow, because one alone would not
  // show that each run makes a different value.
  EXPECT_EQ(data->Timestamp, TGUID());
  Exec(TUpdateReposTimestampCmd::New());
  TGUID first = data->Timestamp;
  EXPECT_NE(first, TGUID());
  Exec(TUpdateReposTimestampCmd::New());
  EXPECT_NE(data->Timestamp, first);
}

// Unpacks the yes or no that the password commands send back as a value message.
bool Answer(const IRef<IMsg>& AReply) { return IntfCast<IValueMsg>(AReply)->Value().AsBoolean(); }

// As long as no password is stored, the empty one is in force: it verifies, and it is the old
// password to give when the first one is set. Setting answers false and changes nothing when the
// old password does not match.
TEST_F(ReposRunTest, PasswordWithoutSecurityKeyIsEmpty) {
  EXPECT_TRUE(Answer(Exec(TVerifyPasswordCmd::New(u""))));
  EXPECT_FALSE(Answer(Exec(TVerifyPasswordCmd::New(u"x"))));
  // Verifying must not create the key. Only the first successful change does.
  EXPECT_FALSE(data->Has(ROOT, u"\\SECURITY"));
  EXPECT_TRUE(Answer(Exec(TSetPasswordCmd::New(u"", u"x"))));
  Variant stored = data->Get(ROOT, u"\\SECURITY", u"DATA");
  // The password is kept as a string that differs from the plain text and that Unscramble turns
  // back into it.
  ASSERT_TRUE(stored.IsString());
  EXPECT_NE(stored.AsString(), u"x");
  EXPECT_EQ(ZALPassword::Unscramble(stored.AsString()), u"x");

  EXPECT_FALSE(Answer(Exec(TSetPasswordCmd::New(u"wrong", u"y"))));
  EXPECT_TRUE(data->Get(ROOT, u"\\SECURITY", u"DATA") == stored);  // unchanged
  EXPECT_TRUE(Answer(Exec(TVerifyPasswordCmd::New(u"x"))));
  EXPECT_FALSE(Answer(Exec(TVerifyPasswordCmd::New(u"X"))));  // case counts
  // The whole text is compared, so a longer text that starts with the right password is refused.
  EXPECT_FALSE(Answer(Exec(TVerifyPasswordCmd::New(u"xx"))));
}

// The storage may still hold the password as the variant that TZvStringParameter saves, not as a
// scrambled string. The first command that reads it rewrites it in the string form, and the
// password itself stays the same.
TEST_F(ReposRunTest, OlderBinaryPasswordIsConvertedOnFirstRead) {
  TZvStringParameter old;
  old.SetAsString(u"tajne");
  data->Put(ROOT, u"\\SECURITY", u"DATA", old.SaveToVariant());
  // The answer is no, yet this call already converts the stored value. The conversion belongs to
  // the reading and does not depend on the password matching.
  EXPECT_FALSE(Answer(Exec(TVerifyPasswordCmd::New(u"jine"))));
  Variant stored = data->Get(ROOT, u"\\SECURITY", u"DATA");
  ASSERT_TRUE(stored.IsString());
  EXPECT_EQ(ZALPassword::Unscramble(stored.AsString()), u"tajne");
  EXPECT_TRUE(Answer(Exec(TVerifyPasswordCmd::New(u"tajne"))));
}

// The key that holds the password can be reached only through the password commands. The general
// commands must refuse it under ROOT however the path spells it, and the listing of the top key
// must not show it.
TEST_F(ReposRunTest, GenericCommandsRefuseTheSecurityKey) {
  // The password is set first so that the key really exists and the refusals cannot be explained
  // by a missing key. The key A is there so that the listing further down still has something to
  // return.
  ASSERT_TRUE(Answer(Exec(TSetPasswordCmd::New(u"", u"x"))));
  const Variant stored = data->Get(ROOT, u"\\SECURITY", u"DATA");
  data->Put(ROOT, u"\\A", u"V", Variant(1));
  // The spellings cover exact case, lower case, a leading backslash, a later path part that begins
  // with a backslash, and one part that holds two key names joined by a backslash. Comparing the
  // first part with one fixed text would miss four of the five.
  for (const TReposPath& path : {TReposPath{u"SECURITY"}, TReposPath{u"security"}, TReposPath{u"\\SECURITY"},
                                 TReposPath{u"A", u"\\Security"}, TReposPath{u"SECURITY\\Sub"}}) {
    const std::string where = S8(path.back());
    // One command of each general kind, reading, listing, writing and deleting, all aimed at the
    // same path. The reading ones must raise as well, although for a missing key they would answer
    // with an empty reply.
    const std::vector<IRef<ICmd>> cmds{TReadReposValueCmd::New(ROOT, path, u"DATA"),
                                       TGetReposValuesCmd::New(ROOT, path),
                                       TGetReposValueNamesCmd::New(ROOT, path),
                                       TReposValueExistsCmd::New(ROOT, path, u"DATA"),
                                       TGetReposKeysCmd::New(ROOT, path, true, {}),
                                       TWriteReposValueCmd::New(ROOT, path, u"DATA", Variant(u"")),
                                       TDeleteReposValueCmd::New(ROOT, path, u"DATA"),
                                       TDeleteReposKeyCmd::New(ROOT, path, u"Sub")};
    for (const auto& cmd : cmds)
      EXPECT_TRUE(RaisedMessage([&] { Exec(cmd); }).starts_with(u"Nepodařilo se otevřít klíč v repozitoři: "))
          << where << " " << S8(cmd->GetClassName());
  }
  // Here the protected key is given as the name to delete and the path is empty, so a check of the
  // path alone would not catch it. The empty path leaves nothing before the slash in the message.
  EXPECT_EQ(RaisedMessage([&] { Exec(TDeleteReposKeyCmd::New(ROOT, {}, u"Security")); }),
            u"Nepodařilo se smazat klíč v repozitoři: /Security");
  // The listing of the top key with values leaves the security key out.
  auto keys = IntfCast<IReposKeysWithValuesMsg>(Exec(TGetReposKeysCmd::New(ROOT, {}, true, {})))->Keys();
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].Key, u"A");
  // None of the refused writes and deletes above touched the stored password.
  EXPECT_TRUE(data->Get(ROOT, u"\\SECURITY", u"DATA") == stored);
  EXPECT_TRUE(Answer(Exec(TVerifyPasswordCmd::New(u"x"))));
  // Another root's key of that name is an ordinary key.
  Exec(TWriteReposValueCmd::New(CURRENT_USER, {u"SECURITY"}, u"DATA", Variant(5)));
  EXPECT_EQ(IntfCast<IValueMsg>(Exec(TReadReposValueCmd::New(CURRENT_USER, {u"SECURITY"}, u"DATA")))->Value().AsInteger(),
            5);
}

// If the converted password cannot be written, the command fails with the storage's own error and
// the older value stays as it was. Neither a lost value nor a false match with the empty password
// may result.
TEST_F(ReposRunTest, FailedPasswordConversionKeepsTheOlderValue) {
  TZvStringParameter old;
  old.SetAsString(u"tajne");
  const Variant binary = old.SaveToVariant();
  data->Put(ROOT, u"\\SECURITY", u"DATA", binary);
  data->FailOn("WriteData", u"disk full");
  EXPECT_EQ(RaisedMessage([&] { Exec(TVerifyPasswordCmd::New(u"")); }), u"disk full");
  // Changing the password reads the old one first, so it meets the same failed conversion and does
  // not get as far as storing the new password.
  EXPECT_EQ(RaisedMessage([&] { Exec(TSetPasswordCmd::New(u"", u"jine")); }), u"disk full");
  ASSERT_TRUE(data->Has(ROOT, u"\\SECURITY"));
  EXPECT_TRUE(data->Get(ROOT, u"\\SECURITY", u"DATA") == binary);
  data->StopFailing();
  // With the storage working again the conversion goes through, and the original password is still
  // the one in force.
  EXPECT_FALSE(Answer(Exec(TVerifyPasswordCmd::New(u""))));
  EXPECT_TRUE(Answer(Exec(TVerifyPasswordCmd::New(u"tajne"))));
}

// ---------------------------------------------------------------------------
// Operations through Run and the test backend

class TWatchingProfiler : public TInterfacedObject, public virtual IZvProfiler {
 public:
  // Adds the class name, a space, the method name and a semicolon to Seen. The method data passed
  // as the third argument is not recorded.
  void EnterProc(const UnicodeString& AClassName, const UnicodeString& AMethodName,
                 const IRef<IZvMethodData>&) override {
    Seen += AClassName + u" " + AMethodName + u";";
  }
  // Records the same text as EnterProc, so a call that is entered and left appears twice.
  void ExitProc(const UnicodeString& AClassName, const UnicodeString& AMethodName,
                const IRef<IZvMethodData>&) override {
    Seen += AClassName + u" " + AMethodName + u";";
  }
  // The names collected over all calls, in the order they came, for a test to search.
  UnicodeString Seen;
};

// Hands out the same profiler on each request, so whatever the code under test reports ends up in
// the one Seen that the test reads.
class TWatchingProfilerACe : public TZvProfilerACe {
 public:
  IRef<IZvProfiler> GetBackendProfiler() override { return Profiler; }
  IRef<TWatchingProfiler> Profiler = MakeObj<TWatchingProfiler>();
};

// Runs operations the way an application does, through Run and an application context that
// supplies the service pool, the object factory and the profiler. The factory is tied to the
// fixture's backend, so data shows directly what the operations stored.
class ReposOpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The state that Run keeps for the thread is cleared before and after each test, because tests
    // share a thread and would otherwise inherit it from one another.
    ZvBackendRunClearThreadVars();
    factory->Backend = backend;
    app.Register(IZvServicePoolACe::IID, pool);
    app.Register(IZvObjectFactoryACe::IID, factory);
    app.Register(IZvProfilerACe::IID, profiler);
  }
  void TearDown() override { ZvBackendRunClearThreadVars(); }
  // Runs one operation with no session connection given and returns its result.
  template <class T>
  T Do(const TOp<T>& AOp) {
    return Run::Op(app.Context(), Maybe::Nothing<TSessionConnectionItem>(), AOp);
  }
  // For operations without a result the compiler prefers this plain overload to the template, so
  // callers get void instead of a TVoid to discard.
  void Do(const TOp<TVoid>& AOp) { Run::Op(app.Context(), Maybe::Nothing<TSessionConnectionItem>(), AOp); }

  TTestAppContext app;
  // As in ReposRunTest, backend has to be declared before data, which is taken from it.
  IRef<TTestBackend> backend = MakeObj<TTestBackend>();
  IRef<TTestStorageData> data = backend->Repository;
  IRef<TTestServicePool> pool = MakeObj<TTestServicePool>();
  IRef<TTestObjectFactory> factory = MakeObj<TTestObjectFactory>();
  IRef<TWatchingProfilerACe> profiler = MakeObj<TWatchingProfilerACe>();
};

TEST_F(ReposOpTest, Connections) {
  EXPECT_TRUE(Do(Op::GetConnectionIds()).empty());
  EXPECT_TRUE(Do(Op::GetConnections()).empty());

  TConnection c = Connection::CreateNew();
  c.Name = u"Hlavní";
  Do(Op::WriteConnection(c));
  TGUID other = ZRLGuid::CreateNew();
  // A record stored under another key than its own Id.
  data->Put(ROOT, u"\\PERSISTENCE\\CONNECTIONS\\" + ZRLGuid::Pack(other), u"Data", Connection::ToVariant(c));
  // A key whose name is no packed id and which has no "Data" value. It still counts as an entry in
  // both lists, with the zero id and the empty record.
  data->Put(ROOT, u"\\PERSISTENCE\\CONNECTIONS\\short", u"Other", Variant(1));

  auto ids = Do(Op::GetConnectionIds());
  ASSERT_EQ(ids.size(), 3u);
  EXPECT_EQ(ids[0], c.Id);
  EXPECT_EQ(ids[1], other);
  EXPECT_EQ(ids[2], TGUID());  // not 26 characters

  auto all = Do(Op::GetConnections());
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].Name, u"Hlavní");
  // The id comes from the key name and not from the record, which was saved with the id of c.
  // Reading a single connection below follows the same rule.
  EXPECT_EQ(all[1].Id, other);
  EXPECT_EQ(all[2].Id, TGUID());  // no "Data": the empty record
  EXPECT_TRUE(all[2] == Connection::Empty());

  auto got = Do(Op::GetConnection(other));
  ASSERT_TRUE(got.GetIsJust());
  EXPECT_EQ(got.Value().Id, other);
  EXPECT_EQ(got.Value().Name, u"Hlavní");
  // An id that is not stored gives Nothing, unlike the listing, which fills in an empty record for
  // a key without data.
  EXPECT_TRUE(Do(Op::GetConnection(ZRLGuid::CreateNew())).GetIsNothing());

  Do(Op::DeleteConnection(other));
  EXPECT_EQ(Do(Op::GetConnectionIds()).size(), 2u);
}

TEST_F(ReposOpTest, BannerValuesAndNames) {
  EXPECT_FALSE(Do(Op::BannerExists()));
  TBanner b;
  b.SaveTime = 45000.5;
  b.Image = {1, 2, 3};
  b.Link = u"https://example.invalid/";
  Do(Op::WriteBanner(b));
  EXPECT_TRUE(Do(Op::BannerExists()));
  EXPECT_TRUE(Do(Op::GetBanner()).Value() == b);
  Do(Op::DeleteBanner());
  EXPECT_FALSE(Do(Op::BannerExists()));
  EXPECT_TRUE(Do(Op::GetBanner()).GetIsNothing());
  // Deleting the banner removes its whole key and not just the values in it.
  EXPECT_FALSE(data->Has(ROOT, u"\\BANNER"));

  // First and Third share the text T1, which lets the search by value below show that the earlier
  // name wins.
  Do(Op::WriteValue(CLASSES_ROOT, {u"Docs"}, u"First", Variant(u"T1")));
  Do(Op::WriteValue(CLASSES_ROOT, {u"Docs"}, u"Second", Variant(u"T2")));
  Do(Op::WriteValue(CLASSES_ROOT, {u"Docs"}, u"Third", Variant(u"T1")));
  // Creates a key without any values. Listing its names gives the same empty result as a missing
  // key, but GetKeys still reports it.
  data->Resolve(CLASSES_ROOT, u"\\Empty", true);
  EXPECT_EQ(Do(Op::GetNameForValue(CLASSES_ROOT, {u"Docs"}, u"T1")), u"First");
  // A value that no name holds gives an empty name, not an error.
  EXPECT_EQ(Do(Op::GetNameForValue(CLASSES_ROOT, {u"Docs"}, u"T9")), u"");
  EXPECT_EQ(Do(Op::GetValueNames(CLASSES_ROOT, {u"Docs"})),
            (std::vector<UnicodeString>{u"First", u"Second", u"Third"}));
  EXPECT_TRUE(Do(Op::GetValueNames(CLASSES_ROOT, {u"Empty"})).empty());
  EXPECT_TRUE(Do(Op::GetValueNames(CLASSES_ROOT, {u"Missing"})).empty());
  EXPECT_EQ(Do(Op::GetValues(CLASSES_ROOT, {u"Docs"}))[1].Value.AsString(), u"T2");
  EXPECT_EQ(Do(Op::ReadValue(CLASSES_ROOT, {u"Docs"}, u"Second")).AsString(), u"T2");
  EXPECT_TRUE(Do(Op::ValueExists(CLASSES_ROOT, {u"Docs"}, u"Second")));
  Do(Op::DeleteValue(CLASSES_ROOT, {u"Docs"}, u"Second"));
  EXPECT_FALSE(Do(Op::ValueExists(CLASSES_ROOT, {u"Docs"}, u"Second")));
  EXPECT_EQ(Do(Op::GetKeys(CLASSES_ROOT, {})), (std::vector<UnicodeString>{u"Docs", u"Empty"}));
  // With an empty path the subkeys of the root itself are listed. The first is Docs, and only its
  // value First was asked for.
  EXPECT_EQ(Do(Op::GetKeysWithValues(CLASSES_ROOT, {}, {u"First"}))[0].Values[0].Value.AsString(), u"T1");
  Do(Op::UpdateTimestamp());
  EXPECT_NE(data->Timestamp, TGUID());
}

TEST_F(ReposOpTest, PasswordsNeverReachTheProfiler) {
  // The process's logs write to memory at their most detailed level.
  TLogToMemory sys(ZvSysLog(), u"[Logs]\nEnabled=1\nLevel=6\n");
  TLogToMemory errors(ZvErrorLog(), u"[Logs]\nEnabled=1\nLevel=6\n");
  // The four runs cover an accepted and a refused change and a right and a wrong check, so texts
  // from successful and failed commands alike would show up in the profiler or the log.
  EXPECT_TRUE(Do(Op::SetPassword(u"", u"Heslo-1")));
  EXPECT_FALSE(Do(Op::SetPassword(u"spatne", u"Heslo-2")));
  EXPECT_TRUE(Do(Op::VerifyPassword(u"Heslo-1")));
  EXPECT_FALSE(Do(Op::VerifyPassword(u"Heslo-2")));
  UnicodeString seen = profiler->Profiler->Seen;
  // Proves that the profiler did see the command. Without this the searches below would also pass
  // on an empty record.
  EXPECT_NE(seen.find(u"Run TSetPasswordCmd"), UnicodeString::npos);
  // The first text is the common beginning of both new passwords and the second is the wrong old
  // one, so two searches cover all the passwords used.
  for (const char16_t* secret : {u"Heslo", u"spatne"}) EXPECT_EQ(seen.find(secret), UnicodeString::npos);
  // Nor does the process's log.
  ZvSysLog().WriteEvent(logDebug, u"end of the password runs");
  std::string text = sys.Text();
  // Finding the marker shows that the log was really being captured, which gives the missing
  // passwords below their meaning.
  EXPECT_NE(text.find("end of the password runs"), std::string::npos) << text;
  for (const char* secret : {"Heslo", "spatne"}) EXPECT_EQ(text.find(secret), std::string::npos) << text;
}

TEST_F(ReposOpTest, SeveralOperationsTravelAsOneBatch) {
  Do(Op::WriteValue(ROOT, {u"K"}, u"A", Variant(1)));
  // Counted after the first write, which is sent as a command of its own.
  size_t before = backend->Commands().size();
  // All operations in one batch must share a result type, so those that give something other than
  // a Variant are wrapped with Op::Map. The results come back in the order of the list.
  auto results = Run::Ops(app.Context(), Maybe::Nothing<TSessionConnectionItem>(),
                          {Op::Map(Op::ValueExists(ROOT, {u"K"}, u"A"), [](bool b) { return Variant(b); }),
                           Op::ReadValue(ROOT, {u"K"}, u"A"),
                           Op::Map(Op::GetKeys(ROOT, {}), [](const std::vector<UnicodeString>& k) {
                             return Variant(static_cast<int>(k.size()));
                           }),
                           Op::Map(Op::WriteValue(ROOT, {u"K"}, u"B", Variant(2)), [](TVoid) { return Variant(); }),
                           Op::ReadValue(ROOT, {u"K"}, u"B")});
  auto commands = backend->Commands();
  // Five operations raise the count by only one, and that one command is the batch.
  ASSERT_EQ(commands.size(), before + 1);
  EXPECT_EQ(commands.back(), u"TBatchCmd");
  ASSERT_EQ(results.GetCount(), 5);
  EXPECT_TRUE(results.GetItem(0).AsBoolean());
  EXPECT_EQ(results.GetItem(1).AsInteger(), 1);
  // The number of keys under the root, which is just K.
  EXPECT_EQ(results.GetItem(2).AsInteger(), 1);
  EXPECT_TRUE(results.GetItem(3).IsEmpty());
  EXPECT_EQ(results.GetItem(4).AsInteger(), 2);  // the write ran before the read after it
}

}  // namespace
