// Foreign-language (non-native) clients: clients working in a language
// other than the installation's. Each thread is its own client; the
// process-wide register keeps the language of the threads that set one.
// Repository descriptors that support it read such a client's data from the
// language branch "\LANG\<language>" and refuse to write.
//
// The non-native mode stays off: no operation of the system switches it
// on, so ClientLanguage answers the user language; tests switch it with
// SetNonNativeModeForTesting.
#pragma once

#include "StringList.h"
#include "iAppContext.h"

inline constexpr const char16_t* SZvNonNativeClientEnded = u"Ukončen klient %s";
inline constexpr const char16_t* SZvNonNativeInstrumentation = u"Instrumentace repozitoře";
inline constexpr const char16_t* SZvNonNativeInstrumentationFailed =
    u"Instrumentace repozitoře se nezdařila: soubor %s se nepodařilo načíst.";

class TZvNonNativeClientInfo : public TObject {
 public:
  bool IsNonNative() const { return fIsNonNative; }
  void SetIsNonNative(bool v) { fIsNonNative = v; }
  const UnicodeString& ClientLanguage() const { return fClientLanguage; }
  void SetClientLanguage(const UnicodeString& v) { fClientLanguage = v; }

 private:
  bool fIsNonNative = false;
  UnicodeString fClientLanguage;
};

class CFxNonNativeClient {
 public:
  CFxNonNativeClient() = delete;
  // The lock that instruments the language branch of the repository.
  static constexpr TGUID InstrumentationLockID{0xB6957437, 0xB309, 0x4643, {0xA9, 0xD2, 0xC9, 0xD1, 0x38, 0x3B, 0xEE, 0x13}};

  // The register (sorted, owning its entries), made on first use; read it
  // only under Lock/Unlock.
  static TStringList* List();
  static void Lock();
  static void Unlock();
  static bool IsNonNativeClient();
  static UnicodeString ClientLanguage();
  static void SetClientLanguage(const UnicodeString& ALanguage);
  // Removes the calling thread's entry; also run when a thread ends.
  static void DeleteClient();
  // For a foreign-language client: fills the language branch of the user
  // language from "Storage.stf" in the runtime package folder when absent.
  static void TestInstrumentedStorage(const IRef<IZvApplicationContext>& AAppContext);

  static bool NonNativeMode();
  static void SetNonNativeModeForTesting(bool AOn);
};

void uNonNativeClientInitialization();
void uNonNativeClientFinalization();
