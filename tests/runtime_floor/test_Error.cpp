/*
 * Checks the framework's exception classes: how they are created, how one wraps or converts
 * another exception, and which state survives. An exception from outside the framework gets a
 * code, a severity and a new message and keeps its own text as the original message, whereas a
 * framework error passes its state on. Another unit can add its own conversion rule, as the OLE
 * test shows.
 */
#include "TestSupport.h"
#include "uComObj.h"
#include "uError.h"

TEST(ZvError, CreateSetsCodeHelpContextAndClearsTexts) {
  ZvError e(1750, u"text", esFatal);
  EXPECT_EQ(e.ErrorCode(), 1750);
  // The help context follows the error code.
  EXPECT_EQ(e.HelpContext(), 1750);
  EXPECT_EQ(e.Severity(), esFatal);
  EXPECT_FALSE(e.Known());
  EXPECT_TRUE(e.ExtendedText().empty());
  EXPECT_TRUE(e.OriginalMessage().empty());
  EXPECT_EQ(e.SourceException(), nullptr);
  EXPECT_EQ(S8(e.ClassName()), "ZvError");

  // With only a message the code is 0 and the severity the informational one.
  ZvError plain(u"only a message");
  EXPECT_EQ(plain.ErrorCode(), 0);
  EXPECT_EQ(plain.Severity(), esInformational);
}

TEST(ZvError, CreateFmtFormatsAndSwallowsBadFormat) {
  EXPECT_EQ(S8(ZvError::CreateFmt(1, u"a %d b %s", esSerious, {5, u"x"}).Message()), "a 5 b x");
  // An argument that does not fit the format raises nothing: the raw format text becomes the
  // message, so reporting an error cannot fail with another one.
  EXPECT_EQ(S8(ZvError(1, StringView(u"%d"), esSerious, {u"str"}).Message()), "%d");
  ZvError e(7, StringView(u"x"), esSerious, {u"y"});
  EXPECT_EQ(e.ErrorCode(), 7);
}

TEST(ZvError, ConvertPlainException) {
  try {
    throw Exception(u"boom");
  } catch (const Exception& src) {
    ZvError e = ZvError::Convert(src);
    EXPECT_EQ(e.ErrorCode(), 0);
    EXPECT_EQ(e.Severity(), esFatal);
    EXPECT_EQ(S8(e.Message()), "Nastala chyba (Exception): boom");
    EXPECT_EQ(S8(e.OriginalMessage()), "boom");
    // The source is kept as the address of the caught object, so it is checked inside the handler,
    // while that object still exists.
    EXPECT_EQ(e.SourceException(), &src);
  }
  // The name in the message is that of the actual exception class, not of the base class.
  EConvertError ce(u"bad");
  EXPECT_EQ(S8(ZvError::Convert(ce).Message()), "Nastala chyba (EConvertError): bad");
}

TEST(ZvError, ConvertFrameworkErrorKeepsItsState) {
  ZvError src(1503, u"not active", esSerious);
  src.SetKnown(true);
  src.SetExtendedText(u"record 42");
  // Converts to a different class: the class name is that of the target, while code, severity,
  // message, known flag and extended text come from the source. The message gets no "Nastala
  // chyba" prefix.
  ZvHiddenError e = ZvHiddenError::Convert(src);
  EXPECT_EQ(S8(e.ClassName()), "ZvHiddenError");
  EXPECT_EQ(e.ErrorCode(), 1503);
  EXPECT_EQ(e.Severity(), esSerious);
  EXPECT_EQ(S8(e.Message()), "not active");
  EXPECT_TRUE(e.Known());
  EXPECT_EQ(S8(e.ExtendedText()), "record 42");
  EXPECT_TRUE(e.OriginalMessage().empty());  // the source was created directly
}

TEST(ZvError, OriginalMessageSurvivesAChainOfWrappings) {
  Exception inner(u"disk full");
  ZvError first(inner, 1110, u"batch failed", esSerious);
  // Wraps a wrapper: the original message must stay "disk full" from the innermost exception and
  // not become "batch failed".
  ZvObjError second = ZvObjError::ConvertToFmt(first, 1514, u"save of %s failed", esFatal, {u"A"});
  EXPECT_EQ(S8(first.OriginalMessage()), "disk full");
  EXPECT_EQ(S8(second.OriginalMessage()), "disk full");
  EXPECT_EQ(S8(second.Message()), "save of A failed");
  EXPECT_FALSE(second.Known());
}

TEST(ZvError, OleErrorsOfTheComUnit) {
  // The COM unit registers its rule at its initialization.
  EOleError noCode(u"class not registered", 0), withCode(u"denied", 5);
  // Created without a text, so its message is made from the result code, 80070005, and the
  // conversion then adds its own prefix.
  EOleSysError sys(u"", E_ACCESSDENIED, 0);
  ZvError a = ZvError::Convert(noCode), b = ZvError::Convert(withCode), c = ZvError::Convert(sys);
  // Code 0 is turned into 10 and the text gets a prefix; a code that is present, such as 5, is
  // kept with its text unchanged.
  EXPECT_EQ(a.ErrorCode(), 10);
  EXPECT_EQ(S8(a.Message()), "Chyba OLE class not registered");
  EXPECT_EQ(b.ErrorCode(), 5);
  EXPECT_EQ(S8(b.Message()), "denied");
  EXPECT_EQ(a.Severity(), esFatal);
  EXPECT_EQ(b.Severity(), esFatal);
  EXPECT_EQ(S8(c.Message()), "Chyba OLE OLE error 80070005");
  EXPECT_EQ(ZvError::Convert(Exception(u"x")).ErrorCode(), 0);  // other exceptions are not taken for one
}

// The answer depends on the code alone: 1750 with severity esFatal is not fatal, while 12 with
// esInformational is. The list includes the neighbours 11, 13, 20 and 22.
TEST(ZvError, IsFatalOnlyForTwelveAndTwentyOne) {
  for (int code : {-1, 0, 7, 8, 11, 13, 20, 22, 23, 24, 28, 1750, INT32_MIN, INT32_MAX})
    EXPECT_FALSE(ZvError(code, u"", esFatal).IsFatal()) << code;
  EXPECT_TRUE(ZvError(12, u"", esInformational).IsFatal());
  EXPECT_TRUE(ZvError(21, u"", esInformational).IsFatal());
}

TEST(ZvError, DescendantsCarryTheirFields) {
  // Declared outside the try block because the exception holds only its address, which the handler
  // still compares.
  TObject obj;
  try {
    ZvExprError e = ZvExprError::CreateFmt(15600, u"%s", esSerious, {u"x"});
    e.SetExceptionInObject(&obj);
    e.SetPropertyName(u"Amount");
    // The thrown object is made from e, so the fields set above must survive that step.
    throw e;
  } catch (const ZvObjError& e) {
    EXPECT_EQ(e.ExceptionInObject(), &obj);
    EXPECT_EQ(S8(e.ClassName()), "ZvExprError");
    // The cast succeeds only if the object caught as its base class is still a whole ZvExprError.
    EXPECT_EQ(S8(dynamic_cast<const ZvExprError&>(e).PropertyName()), "Amount");
  }
}
