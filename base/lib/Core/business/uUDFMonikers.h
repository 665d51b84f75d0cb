// Pick lists of business classes: the repository keeps one key per class
// below CLASSES_ROOT, named by its packed class identifier; the lists join
// a display text and that identifier with "=". The classes of user-defined
// forms (below "\UserDefinedFields") are kept per thread.
#pragma once

#include <functional>

#include "StringList.h"
#include "iAppContext.h"

using TZvMonikersFillProc = std::function<void(const IRef<IZvApplicationContext>&, TStringList*)>;
using TZvMonikersFillProcEx = std::function<void(const IRef<IZvApplicationContext>&, TStrings*, bool)>;

// The sub-key names of AKey below CLASSES_ROOT that are packed class
// identifiers (other names are skipped: the lists may be pasted into SQL),
// sorted.
void ZviCreateMonikers(const IRef<IZvApplicationContext>& AAppContext, const UnicodeString& AKey, TStringList* AList);
// AFillProc's identifiers as "text=identifier" lines: the class's
// description (or name), numbered " (2)", " (3)" ... when repeated, its
// packed identifier when the class has no descriptor or an empty text.
void ZviGetMonikersWithDescription(const IRef<IZvApplicationContext>& AAppContext, const TZvMonikersFillProc& AFillProc,
                                   TStringList* AList, bool ADescription);
// The lines of AFillProc sorted, texts into ANames and identifiers into
// AValues (between apostrophes when asked).
void ZviFillMonikers(const IRef<IZvApplicationContext>& AAppContext, const TZvMonikersFillProcEx& AFillProc,
                     TStrings* ANames, TStrings* AValues, bool ADescription, bool AWithApostrophes);

class CFxUDFMonikers {
 public:
  CFxUDFMonikers() = delete;
  static bool IsUDF(const IRef<IZvApplicationContext>& AAppContext, const TGUID& ACLSID);
  static bool IsUDF(const IRef<IZvApplicationContext>& AAppContext, const UnicodeString& APackedCLSID);
  static void Fill(const IRef<IZvApplicationContext>& AAppContext, TStrings* ANames, TStrings* AValues,
                   bool ADescription, bool AWithApostrophes);
  // Frees the calling thread's lists; the next use builds them again.
  static void Drop();
};

void uUDFMonikersInitialization();
void uUDFMonikersFinalization();
