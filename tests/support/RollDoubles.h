// A roll over two records (0000000001 "ABC01" "Alfa", 0000000002 "ABD02"
// "Beta") that records its requests, a session context that hands it out
// as its roll provider, a site form, the host's roll form and the roll
// form's later answer.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Forms.h"
#include "Roll.Interfaces.h"
#include "StringList.h"
#include "iBusinessObjectsX.h"
#include "iControls.h"
#include "iDataProtection.h"
#include "iZALStrings.h"
#include "iZRLEncodings.h"
#include "iZRLStrings.h"
#include "iZelvo.h"
#include "uParams.h"

struct TRollTestRecord {
  UnicodeString ID, Code, Name;
};

// One offer of the type-ahead list: the code as caption, the name as the
// second row, a header when given.
class TRollTestWhispererItem : public TZvWhispererItem {
 public:
  TRollTestWhispererItem(const TRollTestRecord& R, const UnicodeString& AHeader, const UnicodeString& ASecond)
      : TZvWhispererItem(R.ID, AHeader), fCaption(R.Code), fSecond(ASecond) {}
  UnicodeString GetCaption() override { return fCaption; }
  UnicodeString GetSecondaryRow() override { return fSecond; }
  bool GetHasSecondaryRow() override { return !fSecond.empty(); }
  UnicodeString GetClassIdentification() override { return u"TRollTestWhispererItem"; }

 private:
  UnicodeString fCaption, fSecond;
};

class TRollTestRoll : public TInterfacedObject, public virtual IZvRoll {
 public:
  // The type-ahead list: off unless Whisper; items for the records whose
  // code or name holds the text's first word (diacritics and case ignored), the name as
  // second row, under a header by the code's first letter ("" with
  // BlankHeaders); ErrorItem adds an error item at the end.
  bool Whisper = false, BlankHeaders = false;
  UnicodeString ErrorItem;
  // "AB" for a list, "AB first" for the first item only.
  std::vector<std::string> WhisperRequests;
  std::vector<std::string> Configured;
  std::function<void()> DuringWhisper;
  bool HasWhisperer() override { return Whisper; }
  void ConfigWhisperer(const UnicodeString& ATextField, TZvParameters* AParams) override {
    Configured.push_back(U8(ATextField) + " " + std::to_string(AParams->Count()));
  }
  int32_t GetWhispererMinWidth() override { return 200; }
  IRef<IZvWhispererItems> GetWhispererItems(const UnicodeString& AText, bool AOnlyFirstItem,
                                            const IRef<IZvBusinessObject>&) override {
    WhisperRequests.push_back(U8(AText) + (AOnlyFirstItem ? " first" : ""));
    if (DuringWhisper) DuringWhisper();
    auto items = MakeObj<TZvWhispererItems>();
    auto fold = [](const UnicodeString& S) { return UpperCase(ZRLEncoding::RemoveDiacritics(S)); };
    const UnicodeString first = fold(AText).substr(0, fold(AText).find(u' '));
    for (const auto& r : Records) {
      if (fold(r.Code).find(first) == UnicodeString::npos && fold(r.Name).find(first) == UnicodeString::npos) continue;
      items->Add(MakeObj<TRollTestWhispererItem>(r, BlankHeaders ? u" " : r.Code.substr(0, 1), r.Name));
      if (AOnlyFirstItem) break;
    }
    if (!ErrorItem.empty()) items->Add(TZvWhispererItemAutoComplete::CreateError(ErrorItem, u""));
    return IRef<IZvWhispererItems>(items.get());
  }
  std::vector<TRollTestRecord> Records{{u"0000000001", u"ABC01", u"Alfa"}, {u"0000000002", u"ABD02", u"Beta"}};
  // "FindExact ABC01", "LookUp 0000000001 Name", ...
  std::vector<std::string> Requests;
  // The names of the last request's parameters, in order.
  std::vector<UnicodeString> LastNames;
  TBytes LastRect;
  bool LastHadAsyncObject = false;
  bool Protected = false;

  // A multi-choice text (items by commas, quoted ones in apostrophes) is
  // found when every item is: the identifiers joined by ";", the codes by
  // commas.
  // With ExactByID an exact request without a text asks for the record
  // of "_ID" (whether an identifier still exists).
  bool ExactByID = false;
  bool FindExact(TZvParameters* P) override {
    const UnicodeString typed = P->ParamAsString(u"_Text", u"");
    if (ExactByID && typed.empty()) {
      const UnicodeString id = P->ParamAsString(u"_ID", u"");
      Note("FindExact", P, u"#" + id);
      for (const auto& r : Records)
        if (r.ID == id) return Answer(P, r);
      return false;
    }
    Note("FindExact", P, typed);
    for (const auto& r : Records)
      if (SameText(r.Code, typed)) return Answer(P, r);
    UnicodeString rest = typed, ids, codes;
    while (!rest.empty()) {
      const UnicodeString before = rest;
      const UnicodeString item = ZALToken::GetTokenFromMultiChoiceText(rest);
      if (rest == before) return false;
      const TRollTestRecord* found = nullptr;
      for (const auto& r : Records)
        if (SameText(r.Code, item)) found = &r;
      if (!found) return false;
      ids += (ids.empty() ? u"" : u";") + found->ID;
      codes += (codes.empty() ? u"" : u",") + ZRLString::SysQuotedStrWhenContainsChars(found->Code, u",'");
    }
    if (ids.empty()) return false;
    P->GetOrCreateParam(dtString, u"_ID")->SetAsString(ids);
    P->GetOrCreateParam(dtString, u"_Text")->SetAsString(codes);
    return true;
  }
  bool FindPart(TZvParameters* P) override {
    const UnicodeString typed = P->ParamAsString(u"_Text", u"");
    Note("FindPart", P, typed);
    for (const auto& r : Records)
      if (SameText(r.Code.substr(0, typed.size()), typed)) return Answer(P, r);
    return false;
  }
  void InitParams(TZvParameters* P) override { P->GetOrCreateParam(dtString, u"_RollOwn")->SetAsString(u"1"); }
  bool LookUp(TZvParameters* P) override {
    const UnicodeString field = P->ParamAsString(u"_TextField", u"Code");
    Note("LookUp", P, P->ParamAsString(u"_ID", u"") + u" " + field);
    // Several identifiers (";") give their texts joined by commas.
    UnicodeString ids = P->ParamAsString(u"_ID", u""), text;
    while (!ids.empty()) {
      const size_t cut = ids.find(u';');
      const UnicodeString id = ids.substr(0, cut);
      ids = cut == UnicodeString::npos ? UnicodeString() : ids.substr(cut + 1);
      bool found = false;
      for (const auto& r : Records)
        if (r.ID == id) {
          text += (text.empty() ? u"" : u",") + (SameText(field, u"Name") ? r.Name : r.Code);
          found = true;
        }
      if (!found) return false;
    }
    if (text.empty()) return false;
    P->GetOrCreateParam(dtString, u"_Text")->SetAsString(text);
    return true;
  }
  bool Prefill(TZvParameters*, TZvPrefillingMethod) override { return false; }
  bool HasEditableFields = false;
  void EditableFields(TStrings* ANames, TStrings*) override {
    if (HasEditableFields) ANames->Add(u"Name");
  }

 private:
  void Note(const char* AKind, TZvParameters* P, const UnicodeString& AWhat) {
    if (Protected) throw EDataProtection(u"chráněno");
    Requests.push_back(std::string(AKind) + " " + U8(AWhat));
    LastNames.clear();
    for (int i = 0; i < P->Count(); ++i) LastNames.push_back((*P)[i]->Name());
    if (TZvParameter* rect = P->ParamByName(u"_Rect")) LastRect = rect->GetAsBytes();
    LastHadAsyncObject = P->ParamExist(u"_AsyncRequestObject");
  }
  static bool Answer(TZvParameters* P, const TRollTestRecord& R) {
    P->GetOrCreateParam(dtString, u"_ID")->SetAsString(R.ID);
    P->GetOrCreateParam(dtString, u"_Text")->SetAsString(R.Code);
    return true;
  }
};

// The session context: its roll provider hands out the one roll and
// counts how often it was asked.
class TRollTestContext : public TInterfacedObject, public virtual IZvContext, public virtual IZvRollProvider {
 public:
  IRef<TRollTestRoll> Roll = MakeObj<TRollTestRoll>();
  int RollsMade = 0;
  IRef<IZvRoll> GetRoll(const TGUID&, int32_t) override {
    ++RollsMade;
    return IRef<IZvRoll>(Roll.get());
  }
  IRef<IZvCentralCache> GetCentralCache() override { return nullptr; }
  IRef<IZvCompanyCache> GetCompanyCache() override { return nullptr; }
  IRef<IInterface> GetObjectSpace() override { return nullptr; }
  IRef<IZvContext> Clone(bool) override { return nullptr; }
  void Initialize() override {}
  void SetScriptDataCache(const IRef<IZvScriptDataCache>&) override {}
  void ConnectOn(const TGUID&, const UnicodeString&) override {}
  bool IsLogged() override { return true; }
  void Logon(const UnicodeString&) override {}
};

// A site form: the form its controls are owned by.
class TRollTestSiteForm : public TForm, public virtual IZvSiteForm {
 public:
  using TForm::TForm;
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }
};

// The host's roll form, recording what it was asked: it chooses the record
// of Choose, nothing (empty), or stays open ("async").
class TRollTestShowRoll : public TInterfacedObject, public virtual IZvShowRoll {
 public:
  UnicodeString Choose;
  std::vector<UnicodeString> Commands, AskedIDs;
  bool Execute(const IRef<IZvContext>&, TForm*, const IRef<IZvRoll>&, TZvParameters* AParams,
               const UnicodeString& ASiteCommand) override {
    Commands.push_back(ASiteCommand);
    AskedIDs.push_back(AParams->ParamAsString(u"_ID", u"?"));
    if (Choose == u"async") {
      AParams->GetOrCreateParam(dtBoolean, u"_AsyncRequest")->SetAsBoolean(true);
      return false;
    }
    if (Choose.empty()) return false;
    AParams->GetOrCreateParam(dtString, u"_ID")->SetAsString(Choose);
    AParams->GetOrCreateParam(dtString, u"_Text")->SetAsString(Choose == u"0000000002" ? u"ABD02" : u"ABC01");
    return true;
  }
};

// The roll form's later answer: a request object the form holds, named in
// the message by its handle.
class TRollTestValidateRequest : public TInterfacedObject, public virtual IZvValidateRequest {
 public:
  bool Success = true;
  TZvParameters Params;
  TZvSiteRequestStatus GetStatus() override { return srsAnswered; }
  void Answer() override {}
  void Cancel() override {}
  bool GetResult() override { return Success; }
  void SetResult(bool AValue) override { Success = AValue; }
  TZvParameters* GetParams() override { return &Params; }
  void SetParams(TZvParameters* AValue) override { Params.Assign(AValue); }
};

