#include "uEditorMaster.h"

#include <algorithm>

#include "uError.h"
#include "uShowSite.h"
#include "uSiteRequestMessanger.h"
#include "uSiteRequests.h"
#include "uZRLMemoryStream.h"

TZvEditorMaster::TZvEditorMaster(const IRef<IZvContext>& AContext)
    : fContext(AContext), fStream(std::make_unique<TZRLMemoryStream>()) {}

TZvEditorMaster::~TZvEditorMaster() {
  // The messenger may still hold the docked editor's answer for this master.
  if (TZvSiteRequestMessenger* messenger = ZvFindSiteRequestMessenger()) messenger->CancelObject(this);
}

void TZvEditorMaster::CheckNotBusy() {
  if (fAsyncRequest) throw ZvError(ZvErrEditorMasterBusy, SZvEditorMasterBusy, esFatal);
}

bool TZvEditorMaster::Execute(bool APlainText, bool AWaitForResponse, bool AInOtherSlot) {
  CheckNotBusy();
  IRef<TZvEditorRequest> request = MakeObj<TZvEditorRequest>(false);
  request->SetPlainText(APlainText);
  request->SetStream(fStream.get());
  request->SetResponseRequest(AWaitForResponse);
  TObject* waiting = AWaitForResponse ? this : nullptr;
  const bool docked = ZvShowSite(fContext, nullptr, ZvEditorSiteCLSID, IRef<IZvSiteRequest>(request), waiting,
                                 ZvMsgEditorRequestAnswer, AInOtherSlot, u"");
  if (!docked) {
    TakeAnswer(IRef<IZvEditorRequest>(request));
    return false;
  }
  // Busy only while the messenger really holds the request for this
  // master: a docked editor without a known calling site was never queued
  // and could not answer.
  fAsyncRequest = AWaitForResponse && request->GetResponseRequest() &&
                  ZvSiteRequestMessenger().Holds(IRef<IZvSiteRequest>(request), this);
  return true;
}

void TZvEditorMaster::TakeAnswer(const IRef<IZvEditorRequest>& ARequest) {
  if (ARequest->GetStatus() == srsAnswered) SetAsStream(ARequest->GetStream());
  if (OnEditorFinished) OnEditorFinished(this);
}

UnicodeString TZvEditorMaster::GetAsString() {
  const TBytes bytes = fStream->ToBytes();
  UnicodeString text(bytes.size() / 2, u'\0');
  std::copy_n(bytes.data(), text.size() * 2, reinterpret_cast<uint8_t*>(text.data()));
  return text;
}

void TZvEditorMaster::SetAsString(const UnicodeString& AValue) {
  CheckNotBusy();
  fStream->Clear();
  // UTF-16 little-endian: the platform's own byte order.
  fStream->WriteBuffer(AValue.data(), static_cast<int64_t>(AValue.size() * sizeof(char16_t)));
}

TStream* TZvEditorMaster::GetAsStream() { return fStream.get(); }

void TZvEditorMaster::SetAsStream(TStream* AValue) {
  CheckNotBusy();
  fStream->Clear();
  if (!AValue) return;
  AValue->SetPosition(0);
  fStream->CopyFrom(*AValue, 0);
}

void TZvEditorMaster::Dispatch(TMessage& Message) {
  if (Message.Msg != ZvMsgEditorRequestAnswer) return TObject::Dispatch(Message);
  IRef<IZvEditorRequest> request = Supports<IZvEditorRequest>(ZvSiteRequestFromMessage(Message));
  if (!request) {
    Message.Result = 0;
    return;
  }
  if (request->GetStatus() == srsWaiting) {
    Message.Result = 1;
    return;
  }
  fAsyncRequest = false;
  TakeAnswer(request);
  Message.Result = 0;
}

void ZvShowEditorSite(const IRef<IZvContext>& AContext, const UnicodeString& AText, bool AInOtherSlot,
                      bool APlainText) {
  TZvEditorMaster master(AContext);
  master.SetAsString(AText);
  master.Execute(APlainText, false, AInOtherSlot);
}
