#include "uSiteRequests.h"

#include <algorithm>
#include <vector>

#include "uZRLMemoryStream.h"

namespace {
// The interface I of the request when iid names it.
template <class I, class S>
bool AnswerInterface(S* self, const TGUID& iid, void** obj) {
  if (iid != I::IID) return false;
  I* p = self;
  p->_AddRef();
  *obj = p;
  return true;
}
}  // namespace

void TZvCustomSiteRequest::Answer() {
  // A canceled request stays canceled.
  if (fStatus == srsWaiting) fStatus = srsAnswered;
}

HRESULT TZvCustomSiteRequest::QueryInterface(const TGUID& iid, void** obj) {
  if (obj && AnswerInterface<IZvSiteRequest>(this, iid, obj)) return S_OK;
  return TZvInterfacedObject::QueryInterface(iid, obj);
}

TZvWizardRequest::TZvWizardRequest() : fStrings(std::make_unique<TZvHashedStringList>(true)) {}

void TZvWizardRequest::SetStrings(TStrings* AValue) {
  if (AValue) {
    fStrings->Assign(*AValue);
  } else {
    fStrings->Clear();
  }
}

HRESULT TZvWizardRequest::QueryInterface(const TGUID& iid, void** obj) {
  if (obj && AnswerInterface<IZvWizardRequest>(this, iid, obj)) return S_OK;
  return TZvCustomSiteRequest::QueryInterface(iid, obj);
}

HRESULT TZvValidateRequest::QueryInterface(const TGUID& iid, void** obj) {
  if (obj && AnswerInterface<IZvValidateRequest>(this, iid, obj)) return S_OK;
  return TZvCustomSiteRequest::QueryInterface(iid, obj);
}

HRESULT TZvSelectionRequest::QueryInterface(const TGUID& iid, void** obj) {
  if (obj && AnswerInterface<IZvSelectionRequest>(this, iid, obj)) return S_OK;
  return TZvValidateRequest::QueryInterface(iid, obj);
}

TZvEditorRequest::TZvEditorRequest(bool AWithFileStream) {
  if (AWithFileStream) {
    fStreamTempFile = CFxTempFile::New();
    fStream = std::make_unique<TFileStream>(fStreamTempFile->GetPath(), fmCreate);
  } else {
    fStream = std::make_unique<TZRLMemoryStream>();
  }
}

// The stream goes before its temporary file is removed.
TZvEditorRequest::~TZvEditorRequest() { fStream.reset(); }

void TZvEditorRequest::SetStream(TStream* AValue) {
  if (!AValue) return;
  const int64_t size = AValue->Size();
  AValue->SetPosition(0);
  std::vector<uint8_t> buffer(static_cast<size_t>(std::clamp<int64_t>(size, 1, CopyBufferSize)));
  for (int64_t left = size; left > 0;) {
    const int32_t n = static_cast<int32_t>(std::min<int64_t>(left, CopyBufferSize));
    AValue->ReadBuffer(buffer.data(), n);
    fStream->WriteBuffer(buffer.data(), n);
    left -= n;
  }
}

void TZvEditorRequest::ClearStream() {
  fStream->SetSize(0);
  fStream->SetPosition(0);
}

HRESULT TZvEditorRequest::QueryInterface(const TGUID& iid, void** obj) {
  if (obj && AnswerInterface<IZvEditorRequest>(this, iid, obj)) return S_OK;
  return TZvWizardRequest::QueryInterface(iid, obj);
}
