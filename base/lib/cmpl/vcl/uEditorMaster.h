// Shows a text in the framework's editor site and takes the edited text
// back: at once when the editor ran modally, later through the request
// messenger when it was docked and the master waits for it.
#pragma once

#include <memory>

#include "Site.Interfaces.h"
#include "iZelvo.h"

class TZRLMemoryStream;

inline constexpr TGUID ZvEditorSiteCLSID{0x742550AA, 0xD307, 0x11D2, {0x99, 0x15, 0x00, 0xE0, 0xED, 0x01, 0x11, 0xA9}};
// A busy master refuses new work.
inline constexpr int ZvErrEditorMasterBusy = 5104;
inline constexpr const char16_t* SZvEditorMasterBusy = u"Nastala chyba";

class TZvEditorMaster : public TObject {
 public:
  explicit TZvEditorMaster(const IRef<IZvContext>& AContext);
  ~TZvEditorMaster() override;

  // Opens the editor on the text; true when it was docked. With
  // AWaitForResponse a docked editor's answer comes later (the master is
  // busy until then).
  bool Execute(bool APlainText, bool AWaitForResponse, bool AInOtherSlot);
  // The text, as UTF-16 (little-endian) bytes without a byte-order mark.
  UnicodeString GetAsString();
  void SetAsString(const UnicodeString& AValue);
  // The master's own stream.
  TStream* GetAsStream();
  // Replaces the text with the whole of AValue from its start.
  void SetAsStream(TStream* AValue);
  TZvNotifyEvent OnEditorFinished;
  bool Busy() const { return fAsyncRequest; }

  // The answer of a docked editor (message 17420).
  void Dispatch(TMessage& Message) override;

 private:
  void CheckNotBusy();
  void TakeAnswer(const IRef<IZvEditorRequest>& ARequest);

  IRef<IZvContext> fContext;
  std::unique_ptr<TZRLMemoryStream> fStream;
  bool fAsyncRequest = false;
};

// Shows the text in the editor without waiting for an answer.
void ZvShowEditorSite(const IRef<IZvContext>& AContext, const UnicodeString& AText, bool AInOtherSlot,
                      bool APlainText);
