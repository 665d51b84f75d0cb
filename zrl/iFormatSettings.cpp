#include "iFormatSettings.h"

#include "Thread.Vars.h"

namespace {

// One record per thread, filled on first use. Only a plain pointer and a
// counter live in thread-local storage: they stay valid to the very end of
// the thread, so a release that runs after the thread's objects are gone
// (module finalization at process exit) finds nothing to touch.
struct TThreadSettings {
  TFormatSettings Settings;
};

thread_local TThreadSettings* tlsSettings = nullptr;
thread_local unsigned tlsGeneration = 0;

// Frees the calling thread's record; the next New fills it again.
void ReleaseThreadSettings() {
  delete tlsSettings;
  tlsSettings = nullptr;
  ++tlsGeneration;
}

struct TSettingsOwner {
  ~TSettingsOwner() { ReleaseThreadSettings(); }
};

TThreadSettings& ThreadRecord() {
  if (!tlsSettings) {
    thread_local TSettingsOwner owner;  // frees the record when the thread ends
    (void)owner;
    auto* rec = new TThreadSettings;
    // The operating system's locale of this system is the Czech profile the
    // platform's global settings start from.
    rec->Settings = GlobalFormatSettings();
    ZRLFormatSettings::Correct(rec->Settings);
    tlsSettings = rec;
  }
  return *tlsSettings;
}

bool IsDateFieldChar(Char c) {
  switch (c) {
    case u' ':
    case u'/':
    case u'D':
    case u'G':
    case u'M':
    case u'Y':
    case u'd':
    case u'g':
    case u'm':
    case u'y':
    case u'\u00A0':
      return true;
    default:
      return false;
  }
}

}  // namespace

void ZRLFormatSettings::Correct(TFormatSettings& fs) {
  for (Char c : fs.ShortDateFormat) {
    if (!IsDateFieldChar(c)) {
      fs.DateSeparator = c;
      break;
    }
  }
  UnicodeString f;
  f.reserve(fs.ShortDateFormat.size());
  for (Char c : fs.ShortDateFormat) {
    if (c == u' ' || c == u'\u00A0') continue;
    f.push_back(c == fs.DateSeparator ? u'/' : c);
  }
  fs.ShortDateFormat = f;
}

TFormatSettings ZRLFormatSettings::New() { return ThreadRecord().Settings; }

void ZRLFormatSettings::CorrectFormatSettings() {
  TFormatSettings& g = GlobalFormatSettings();
  Correct(g);
  TThreadSettings& rec = ThreadRecord();
  rec.Settings.DateSeparator = g.DateSeparator;
  rec.Settings.ShortDateFormat = g.ShortDateFormat;
  ++tlsGeneration;
}

void ZRLFormatSettings::SetThreadSettings(const TFormatSettings& fs) {
  ThreadRecord().Settings = fs;
  ++tlsGeneration;
}

void ZRLFormatSettings::ResetThread() { ReleaseThreadSettings(); }

unsigned ZRLFormatSettings::ThreadGeneration() { return tlsGeneration; }

void iFormatSettings_Initialize() { RegisterFinalizeProc(ReleaseThreadSettings); }
void iFormatSettings_Finalize() { UnregisterFinalizeProc(ReleaseThreadSettings); }
