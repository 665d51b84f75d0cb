// Late-bound automation: objects of outside applications reached by a
// program ID ("Excel.Application"), offering property reads and writes and
// method calls over variants. Program IDs are looked up in the framework's
// in-process COM registry; a provider registers one as a class there.
//
// Two providers stand here: the recording one, which writes every call
// with its arguments to a log and answers scripted values (headless runs
// and tests), and the live spreadsheet provider for
// "com.sun.star.ServiceManager", registered by the unit's start only when
// the office suite's `soffice` is on the PATH: it starts the suite on the
// loaded file and logs and skips the calls it cannot carry.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "Interfaces.h"
#include "ThreadSafety.h"
#include "Variants.h"

using TZvAutoArgs = std::vector<Variant>;

struct IZvAutomationObject : public virtual IInterface {
  static constexpr TGUID IID{0x5E0B7A31, 0x2C4D, 0x4E8F, {0x9B, 0x16, 0x3A, 0x7D, 0x40, 0xC2, 0x81, 0x5F}};
  virtual Variant GetProperty(const UnicodeString& AName, const TZvAutoArgs& AArgs) = 0;
  virtual void SetProperty(const UnicodeString& AName, const TZvAutoArgs& AArgs, const Variant& AValue) = 0;
  virtual Variant Invoke(const UnicodeString& AName, const TZvAutoArgs& AArgs) = 0;
};

// A late-bound reference: a variant that holds an automation object. The
// calls raise EOleSysError (DISP_E_EXCEPTION... as the object answers)
// on a value that is no automation object.
class TZvAuto {
 public:
  TZvAuto() = default;
  TZvAuto(const Variant& AValue) : fValue(AValue) {}
  const Variant& AsVariant() const { return fValue; }
  // A property read as an object (or any value).
  TZvAuto Get(const UnicodeString& AName, const TZvAutoArgs& AArgs = {}) const;
  void Set(const UnicodeString& AName, const Variant& AValue) const;
  void Set(const UnicodeString& AName, const TZvAutoArgs& AArgs, const Variant& AValue) const;
  TZvAuto Call(const UnicodeString& AName, const TZvAutoArgs& AArgs = {}) const;
  IRef<IZvAutomationObject> Object() const;

 private:
  Variant fValue;
};

// Whether the program ID names a class of the registry.
bool ZvAutomationClassExists(const UnicodeString& AProgID);
// A new object of the class; EOleSysError (CO_E_CLASSSTRING) when the
// program ID is not registered, the creation's error when it fails.
Variant ZvCreateAutomationObject(const UnicodeString& AProgID);

using TZvAutomationMaker = std::function<IRef<IZvAutomationObject>()>;
// Registers (or replaces) the class of the program ID; its objects come
// from AMaker.
void ZvRegisterAutomationProvider(const UnicodeString& AProgID, TZvAutomationMaker AMaker);
void ZvUnregisterAutomationProvider(const UnicodeString& AProgID);

// ---------------------------------------------------------------------------
// The recording provider

// The log and the script shared by every object of one recording. An
// object's path names how it was reached ("ActiveSheet.QueryTables",
// "Columns(2)", "Workbooks.Add()"); log lines are
//   "<path>.<name>(<args>) := <value>" for a property write,
//   "<path>.<name>(<args>)" for a method call,
//   "? <path>.<name>(<args>)" for a property read.
// A read or a call answers the scripted value of the longest script key
// that ends its path ("ColumnWidth", "Columns(2).ColumnWidth"), else a new
// object; a scripted failure raises EOleSysError with its text instead (a
// write fails by the key "<name> :=").
// Objects keep the values written to them and answer them on a read
// (structures); such an object shows in the log as {Name=..., ...}.
class TZvAutomationRecording : public TInterfacedObject {
 public:
  std::vector<UnicodeString> Log() const;
  void ClearLog();
  void Answer(const UnicodeString& APathEnd, const Variant& AValue);
  void Fail(const UnicodeString& APathEnd, const UnicodeString& AMessage);
  // Runs on every method call with the method's path ("Workbooks.Add")
  // and its arguments, after the call is logged.
  std::function<void(const UnicodeString& AMethod, const TZvAutoArgs& AArgs)> OnCall;
  // A new root object (path empty), for a provider's maker.
  IRef<IZvAutomationObject> NewRoot();
  // The arguments as the log writes them.
  static UnicodeString FormatValue(const Variant& AValue);

  // Used by the recording objects.
  void Write(const UnicodeString& ALine);
  bool Scripted(const UnicodeString& APath, Variant& AValue);

 private:
  // Guards fLog, fAnswers and fFailures: recording objects write from whichever thread drives them while a test
  // reads the log and scripts answers from its own.
  mutable TZvMutex fLock;
  std::vector<UnicodeString> fLog ZV_GUARDED_BY(fLock);
  std::map<UnicodeString, Variant> fAnswers ZV_GUARDED_BY(fLock);
  std::map<UnicodeString, UnicodeString> fFailures ZV_GUARDED_BY(fLock);
};

// Registers the program ID with objects of the recording; answers it.
IRef<TZvAutomationRecording> ZvRegisterRecordingProvider(const UnicodeString& AProgID,
                                                         IRef<TZvAutomationRecording> ARecording = nullptr);

// ---------------------------------------------------------------------------
// The live spreadsheet provider

inline constexpr const char16_t* SZvOfficeServiceManager = u"com.sun.star.ServiceManager";
inline constexpr const char16_t* SZvOfficeNotAFileURL = u"Adresa %s není souborem tohoto počítače.";

// The path of the office program found on the PATH; empty when none.
UnicodeString ZvFindOfficeProgram();
// Registers the live provider over that program; false (nothing done)
// when the program is empty.
bool ZvRegisterLiveOfficeProvider(const UnicodeString& AProgram);
// What the live provider skipped and started, newest last.
std::vector<UnicodeString> ZvLiveOfficeLog();
// The folder where the live provider keeps the files the suite opens;
// empty when there is none this user may trust.
UnicodeString ZvLiveOfficeFolder();
inline constexpr const char16_t* SZvOfficeFolderRefused =
    u"Složku %s pro soubory tabulkového programu nelze použít: není vlastní složkou uživatele.";
// Why the copy or the program failed, with the system's reason.
inline constexpr const char16_t* SZvOfficeSourceOpenFailed = u"Soubor %s pro tabulkový program nelze otevřít: %s";
inline constexpr const char16_t* SZvOfficeCopyFailed = u"Kopii souboru %s pro tabulkový program nelze zapsat: %s";
inline constexpr const char16_t* SZvOfficeStartFailed = u"Tabulkový program %s nelze spustit: %s";
// An owner-only copy of the file in that folder, which the suite may read
// after the export has removed its own; copies older than a day go.
UnicodeString ZvCopyForLiveOffice(const UnicodeString& ASourceFile);
// "file:///home/u/a%20b.xls" for "/home/u/a b.xls" and back; the reverse
// raises EConvertError for an address of no local file.
UnicodeString ZvFileURLFromPath(const UnicodeString& APath);
UnicodeString ZvPathFromFileURL(const UnicodeString& AURL);

// Counted: the first start registers the live provider when the office
// program is found; the last end removes what the start registered.
void uZvAutomationInitialization();
void uZvAutomationFinalization();
