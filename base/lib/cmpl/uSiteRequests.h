// The requests a caller hands to a site before it opens: a roll choice, a
// selection, a wizard's lines, a text to edit. The site writes its answer
// into the request and marks it answered or canceled.
#pragma once

#include <memory>

#include "Roll.Interfaces.h"
#include "Site.Interfaces.h"
#include "uClasses.h"
#include "uFileUtils.h"
#include "uParams.h"
#include "uZvObjects.h"

class TZvCustomSiteRequest : public TZvInterfacedObject, public virtual IZvSiteRequest {
 public:
  TZvSiteRequestStatus GetStatus() override { return fStatus; }
  void Answer() override;
  void Cancel() override { fStatus = srsCanceled; }
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

 private:
  TZvSiteRequestStatus fStatus = srsWaiting;
};

class TZvWizardRequest : public TZvCustomSiteRequest, public virtual IZvWizardRequest {
 public:
  TZvWizardRequest();
  // The list owns the objects its items hold.
  TStringList* GetStrings() override { return fStrings.get(); }
  void SetStrings(TStrings* AValue) override;
  bool GetResult() override { return fResult; }
  void SetResult(bool AValue) override { fResult = AValue; }
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

 private:
  std::unique_ptr<TZvHashedStringList> fStrings;
  bool fResult = false;
};

class TZvValidateRequest : public TZvCustomSiteRequest, public virtual IZvValidateRequest {
 public:
  TZvParameters* GetParams() override { return &fParams; }
  void SetParams(TZvParameters* AValue) override { fParams.Assign(AValue); }
  bool GetResult() override { return fResult; }
  void SetResult(bool AValue) override { fResult = AValue; }
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

 private:
  TZvParameters fParams;
  bool fResult = false;
};

class TZvSelectionRequest : public TZvValidateRequest, public virtual IZvSelectionRequest {
 public:
  TZvParameters* GetSelection() override { return &fSelection; }
  void SetSelection(TZvParameters* AValue) override { fSelection.Assign(AValue); }
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

 private:
  TZvParameters fSelection;
};

class TZvEditorRequest : public TZvWizardRequest, public virtual IZvEditorRequest {
 public:
  // The copy buffer of SetStream.
  static constexpr int32_t CopyBufferSize = 1024 * 1024;
  // With AWithFileStream the text lives in a temporary file kept for the
  // request's lifetime, else in memory.
  explicit TZvEditorRequest(bool AWithFileStream);
  ~TZvEditorRequest() override;
  TStream* GetStream() override { return fStream.get(); }
  void SetStream(TStream* AValue) override;
  bool GetPlainText() override { return fPlainText; }
  void SetPlainText(bool AValue) override { fPlainText = AValue; }
  bool GetResponseRequest() override { return fResponseRequest; }
  void SetResponseRequest(bool AValue) override { fResponseRequest = AValue; }
  void ClearStream() override;
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

 private:
  std::unique_ptr<TStream> fStream;
  bool fPlainText = false;
  bool fResponseRequest = false;
  IRef<IZvTempFile> fStreamTempFile;
};
