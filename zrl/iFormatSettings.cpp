#include "iFormatSettings.h"

#include "Thread.Vars.h"

namespace {

// One record per thread, filled on first use.
struct TThreadSettings {
  bool Filled = false;
  unsigned Generation = 0;
  TFormatSettings Settings;
};

thread_local TThreadSettings tlsSettings;

// Frees the calling thread's record; the next New fills it again.
void ReleaseThreadSettings() {
  tlsSettings.Filled = false;
  tlsSettings.Settings = TFormatSettings();
  ++tlsSettings.Generation;
}

TThreadSettings& ThreadRecord() {
  TThreadSettings& rec = tlsSettings;
  if (!rec.Filled) {
    // The operating system's locale of this system is the Czech profile the
    // platform's global settings start from.
    rec.Settings = GlobalFormatSettings();
    ZRLFormatSettings::Correct(rec.Settings);
    rec.Filled = true;
  }
  return rec;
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
  ++rec.Generation;
}

void ZRLFormatSettings::SetThreadSettings(const TFormatSettings& fs) {
  TThreadSettings& rec = ThreadRecord();
  rec.Settings = fs;
  ++rec.Generation;
}

void ZRLFormatSettings::ResetThread() {
  TThreadSettings& rec = ThreadRecord();
  rec.Filled = false;
  ++rec.Generation;
}

unsigned ZRLFormatSettings::ThreadGeneration() { return ThreadRecord().Generation; }

void iFormatSettings_Initialize() { RegisterFinalizeProc(ReleaseThreadSettings); }
void iFormatSettings_Finalize() { UnregisterFinalizeProc(ReleaseThreadSettings); }
