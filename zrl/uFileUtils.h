// Everyday file and folder work, and temporary files that clean up after
// themselves.
//
// Operating-system failures raise EOSError with the error code and its
// system message. Temporary files live in the per-user temporary folder
// (owner-only, never reached through a symbolic link) and are removed,
// together with any folder made for them, when the last reference goes.
#pragma once

#include "Interfaces.h"
#include "SysUtils.h"

ZRL_DECLARE_EXCEPTION(EZvTempFile, Exception);

// Raises EOSError "System Error.  Code: N.\r\n<message>" for errno value Code.
[[noreturn]] void ZvRaiseOSError(int ACode);

class CFxFile {
 public:
  CFxFile() = delete;
  // An existing target is replaced only with ACanOverwrite; the copy is
  // written beside the target and renamed over it, so a failed copy never
  // leaves a half-written target.
  static void Copy(const UnicodeString& ASourceFile, const UnicodeString& ATargetFile, bool ACanOverwrite);
  static void Delete(const UnicodeString& AFileName, bool AIgnoreError = false);
  // Never replaces an existing target.
  static void Rename(const UnicodeString& AOldName, const UnicodeString& ANewName);
  // Replaces an existing file, read-only or not, in one step; a folder is no target.
  static void Move(const UnicodeString& ASrcFileName, const UnicodeString& ADestFileName);
  static UnicodeString ExtractFileNameWithoutExt(const UnicodeString& AName);
  // "\", "/", ":", "*", "?", '"', "<", ">", "|" each replaced by AReplacement.
  static UnicodeString ReplaceNotAllowedChars(const UnicodeString& AFileName, const UnicodeString& AReplacement);
};

class CFxDirectory {
 public:
  CFxDirectory() = delete;
  // The folder and every missing parent.
  static void Create(const UnicodeString& APath);
  // The folder's whole content, depth first, then the folder itself.
  // Symbolic links are removed, never followed.
  static void Delete(const UnicodeString& APath, bool AIgnoreError = false);
  // The folder's whole content; the folder stays.
  static void Empty(const UnicodeString& APath, bool AIgnoreError = false);
};

struct IZvTempFile : virtual IInterface {
  static constexpr TGUID IID{0x42EE3A93, 0x63EF, 0x4B6B, {0xA8, 0xB3, 0x02, 0x3F, 0x34, 0xE0, 0xE1, 0x76}};
  virtual UnicodeString GetPath() = 0;
};

class TZvTempFile : public TInterfacedObject, public IZvTempFile {
 public:
  TZvTempFile() = default;
  UnicodeString GetPath() override;

  UnicodeString fBaseDir;
  UnicodeString fSubDir;
  UnicodeString fFileName;
  int32_t fMaxAttempts = 100;

  ~TZvTempFile() override;
};

class CFxTempFile {
 public:
  CFxTempFile() = delete;
  // A new empty file with a unique name.
  static IRef<IZvTempFile> New();
  // A unique name with the extension ("xml" or ".xml"); the file is not created.
  static IRef<IZvTempFile> NewWithExt(const UnicodeString& AExt);
  // A name with a folder part is taken as it stands; a bare name goes into
  // a new folder of its own. The file is not created.
  static IRef<IZvTempFile> NewWithFileName(const UnicodeString& AFileName, bool ACanOverwrite);
  // The name in a new folder of its own; with ACreateSubdir the folder part
  // of AFileName is made below that folder too.
  static IRef<IZvTempFile> NewWithFileNameWithSubdir(const UnicodeString& AFileName, bool ACreateSubdir,
                                                    bool ACanOverwrite);
};

inline constexpr const char16_t* SZvTempFileCreateError = u"Nepodařilo se vytvořit dočasný soubor:\r\n%s";
inline constexpr const char16_t* SZvTempFileMaxAttempts =
    u"Byl dosažen maximální počet pokusů o vytvoření dočasného souboru";
inline constexpr const char16_t* SZvTempFileCreateNamedError = u"Nepodařilo se vytvořit dočasný soubor %s:\r\n%s";
inline constexpr const char16_t* SZvTempFileExists = u"Soubor již existuje";
