// The validation errors of a business object: the ordered lines
// ("field=message"), the parallel validation records, and the three forms
// in which callers read them. The line list exists only once an error was
// added, so a valid object holds none.
#include "uBusObj.h"

#include "Lists.h"
#include "iZRLGuids.h"
#include "uClasses.h"
#include "uCoreFunc.h"

namespace {

// The text after the first "=" (the whole line without one).
UnicodeString ErrorMessageOf(const UnicodeString& ALine) {
  // Only the first "=" separates the field, so a message may contain more of them: "Code=a=b"
  // gives "a=b".
  size_t eq = ALine.find(u'=');
  return eq == UnicodeString::npos ? ALine : ALine.substr(eq + 1);
}

// What duplicates are compared by: the text after the first U+0001.
UnicodeString ErrorBodyOf(const UnicodeString& AMessage) {
  size_t q = AMessage.find(u'\u0001');
  return q == UnicodeString::npos ? AMessage : AMessage.substr(q + 1);
}

}  // namespace

// Adds one line to the list and one record to the validations. In a row object the line also
// carries the display name, so that the user can tell which row is meant: "Code=Row 1: is
// missing". The record keeps the message without that prefix.
void TZvCustomBusinessObject::AddValidateError(int32_t AFieldCode, const UnicodeString& AMessage) {
  if (!fValidateErrors) fValidateErrors = ZvCreateTStringList();
  UnicodeString text = AMessage;
  if (IRef<IZvNotPositionedDataRow> row =
          Supports<IZvNotPositionedDataRow>(IRef<IInterface>(static_cast<IZvBusinessObject*>(this)))) {
    UnicodeString name = GetDisplayName();
    if (!ZvIsBlank(name)) text = name + u": " + text;
  }
  // Field code 0 stands for an error that belongs to no single field; it is filed under "Unknown".
  if (AFieldCode != 0) {
    PZvBusinessFieldDescRecord d = GetFieldDesc(AFieldCode);
    fValidateErrors->Add(d->Name + u"=" + text);
    fValidations.push_back(TValidationRec::NewField(AFieldCode, d->Name, AMessage, d->GetDisplayLabel(), d->CLSID));
  } else {
    fValidateErrors->Add(u"Unknown=" + text);
    fValidations.push_back(TValidationRec::NewField(0, u"Unknown", AMessage, u"Unknown field", TGUID{}));
  }
}

void TZvCustomBusinessObject::AddValidateErrorFmt(int32_t AFieldCode, const UnicodeString& AMessage, TVarRecs AArgs) {
  AddValidateError(AFieldCode, Format(AMessage, AArgs));
}

// The prefix goes before the whole line, and so before the field name: "Rows." and "Code=is
// missing" give "Rows.Code=is missing". These lines get no validation record, so GetValidations
// does not report them, and positions in the two lists need not match.
void TZvCustomBusinessObject::AddValidateErrorStrings(const UnicodeString& APrefix, TStrings* AStrings) {
  if (!AStrings || AStrings->Count() == 0) return;
  if (!fValidateErrors) fValidateErrors = ZvCreateTStringList();
  for (int32_t i = 0; i < AStrings->Count(); ++i) fValidateErrors->Add(APrefix + AStrings->Get(i));
}

void TZvCustomBusinessObject::AddValidateErrorString(const UnicodeString& AFieldName, const UnicodeString& AMessage) {
  if (!fValidateErrors) fValidateErrors = ZvCreateTStringList();
  fValidateErrors->Add(AFieldName + u"=" + AMessage);
}

bool TZvCustomBusinessObject::HasValidateErorrs() { return fValidateErrors && fValidateErrors->Count() > 0; }

// Dropping the list, not just emptying it, brings back the state of an object without errors.
void TZvCustomBusinessObject::ClearValidateErrors() {
  fValidateErrors.reset();
  fValidations.clear();
}

void TZvCustomBusinessObject::GetValidateErrors(TStrings* AStrings) {
  AStrings->Clear();
  if (fValidateErrors) AStrings->Assign(*fValidateErrors);
}

// Joins the messages without field names, with line breaks only between them. Empty messages are
// skipped, but repeated ones are kept, unlike in GetErrorMsg.
UnicodeString TZvCustomBusinessObject::GetValidateTextErrors() {
  UnicodeString result;
  if (!fValidateErrors) return result;
  for (int32_t i = 0; i < fValidateErrors->Count(); ++i) {
    UnicodeString message = ErrorMessageOf(fValidateErrors->Get(i));
    if (message.empty()) continue;
    if (!result.empty()) result += u"\r\n";
    result += message;
  }
  return result;
}

TVec<TValidationRec> TZvCustomBusinessObject::GetValidations() { return Vec::Create(fValidations); }

// Returns the distinct messages in their original order, and in ErrorFld the field of the first
// line. ErrorFld is "Unknown" when there are no errors and empty when the first line has no "=".
UnicodeString TZvCustomBusinessObject::GetErrorMsg(UnicodeString& ErrorFld) {
  ErrorFld = u"Unknown";
  UnicodeString result;
  if (!fValidateErrors || fValidateErrors->Count() == 0) return result;
  UnicodeString first = fValidateErrors->Get(0);
  size_t eq = first.find(u'=');
  ErrorFld = eq == UnicodeString::npos ? UnicodeString() : first.substr(0, eq);
  std::vector<UnicodeString> unique, bodies;
  for (int32_t i = 0; i < fValidateErrors->Count(); ++i) {
    UnicodeString message = ErrorMessageOf(fValidateErrors->Get(i));
    UnicodeString body = ErrorBodyOf(message);
    // Text before the U+0001 mark does not count in the comparison. If rows 1 and 2 report the
    // same body after different prefixes, only the first message is kept, with its own prefix.
    if (std::find(bodies.begin(), bodies.end(), body) != bodies.end()) continue;
    bodies.push_back(body);
    // The mark is removed only after the body has been taken, because the comparison needs it.
    message.erase(std::remove(message.begin(), message.end(), u'\u0001'), message.end());
    unique.push_back(message);
  }
  // A single message is returned without a line break; with several, each one ends with a break,
  // the last included.
  if (unique.size() == 1) return unique.front();
  for (const UnicodeString& m : unique) result += m + u"\r\n";
  return result;
}
