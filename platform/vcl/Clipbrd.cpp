/*
 * Holds one text in the process and mirrors it through optional desktop hooks. Clearing, reading
 * and writing text each run inside a TOpenScope, so an injected open failure raises before
 * anything changes. Reads ask the desktop hook first and fall back to the text held here.
 */
#include "Clipbrd.h"

#include <mutex>

namespace {

std::mutex gClipLock;
int gFailOpens = 0;
int gOpenAttempts = 0;
TZvDesktopClipboard gDesktop;

// Closes the clipboard on every way out of a call that opened it.
class TOpenScope {
 public:
  // If Open throws, the destructor does not run; that balances, because a failed Open leaves
  // fOpenCount as it was.
  explicit TOpenScope(TClipboard& AClip) : fClip(AClip) { fClip.Open(); }
  ~TOpenScope() { fClip.Close(); }
  TOpenScope(const TOpenScope&) = delete;
  TOpenScope& operator=(const TOpenScope&) = delete;

 private:
  TClipboard& fClip;
};

}  // namespace

void TClipboard::Open() {
  {
    std::lock_guard<std::mutex> g(gClipLock);
    // Counted before the failure test, so failed opens are included: after
    // ZvClipboardFailOpens(2), two opens throw, the third succeeds and the count is 3.
    ++gOpenAttempts;
    if (gFailOpens > 0) {
      --gFailOpens;
      throw EClipboardException(u"Cannot open clipboard");
    }
  }
  ++fOpenCount;
}

void TClipboard::Close() {
  if (fOpenCount > 0) --fOpenCount;
}

void TClipboard::Clear() {
  TOpenScope open(*this);
  fHasText = false;
  fText.clear();
}

bool TClipboard::HasFormat(UINT AFormat) const {
  if (AFormat != CF_UNICODETEXT && AFormat != CF_TEXT) return false;
  UnicodeString desktop;
  if (gDesktop.Get && gDesktop.Get(desktop)) return true;
  return fHasText;
}

UnicodeString TClipboard::AsText() {
  TOpenScope open(*this);
  // Another program may have put text there since we did.
  if (UnicodeString desktop; gDesktop.Get && gDesktop.Get(desktop)) return desktop;
  return fHasText ? fText : UnicodeString();
}

void TClipboard::SetAsText(const UnicodeString& AValue) {
  TOpenScope open(*this);
  fText = AValue;
  fHasText = true;
  if (gDesktop.Set) gDesktop.Set(AValue);
}

void ZvSetDesktopClipboard(TZvDesktopClipboard AClipboard) { gDesktop = std::move(AClipboard); }

TClipboard* Clipboard() {
  static TClipboard clip;
  return &clip;
}

void ZvClipboardFailOpens(int ACount) {
  std::lock_guard<std::mutex> g(gClipLock);
  gFailOpens = ACount < 0 ? 0 : ACount;
  gOpenAttempts = 0;
}

int ZvClipboardOpenAttempts() {
  std::lock_guard<std::mutex> g(gClipLock);
  return gOpenAttempts;
}

void ZvResetClipboard() {
  ZvClipboardFailOpens(0);
  TClipboard* c = Clipboard();
  while (c->IsOpen()) c->Close();
  c->Clear();
  // Clear opened the clipboard and was counted as an attempt; this sets the count back to 0.
  ZvClipboardFailOpens(0);
}

HWND GetOpenClipboardWindow() { return 0; }
HWND GetClipboardOwner() { return 0; }
