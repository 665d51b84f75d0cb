// The framework's format settings: the platform's locale record with a
// corrected date separator and a short date format that writes it through
// the "/" placeholder, cached per thread. Every date and number text
// conversion of the framework takes its settings from here.
#pragma once

#include "SysUtils.h"

class ZRLFormatSettings {
 public:
  // A copy of the calling thread's settings (built on first use).
  static TFormatSettings New();
  // Corrects the process's global settings and stores the corrected date
  // separator and short date format into this thread's record.
  static void CorrectFormatSettings();
  // The correction itself: the date separator becomes the first character of
  // the short date format that is no field letter, blank or "/"; blanks are
  // removed from the format and that separator is written as "/".
  static void Correct(TFormatSettings& AFormatSettings);

  // Replaces this thread's record as it stands (tests, a thread that must
  // write in another profile); ResetThread drops it so the next New rebuilds.
  static void SetThreadSettings(const TFormatSettings& AFormatSettings);
  static void ResetThread();
  // Changes whenever this thread's record is replaced; caches derived from
  // the record compare it to know when to refresh.
  static unsigned ThreadGeneration();
};

// Unit start and end: the thread-variable release routine.
void iFormatSettings_Initialize();
void iFormatSettings_Finalize();
