// The framework's machine-wide settings file "ZELVO.CFG" (INI form), read
// once per process from the folder of the framework's runtime package.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "SysUtils.h"
#include "System.h"

inline constexpr const char16_t* SZvZelvoCfgFileName = u"ZELVO.CFG";

// In-memory INI reader: the whole file is read when it is opened; section and
// key names ignore case; integers are decimal or hexadecimal ("$" or "0x").
class TZvMemIniFile {
 public:
  TZvMemIniFile() = default;
  explicit TZvMemIniFile(const UnicodeString& fileName);  // a missing file reads empty
  void SetText(StringView text);
  const UnicodeString& FileName() const { return fFileName; }
  bool SectionExists(StringView section) const;
  bool ValueExists(StringView section, StringView key) const;
  UnicodeString ReadString(StringView section, StringView key, StringView def) const;
  int32_t ReadInteger(StringView section, StringView key, int32_t def) const;
  bool ReadBool(StringView section, StringView key, bool def) const;
  // The key names of a section as written, in file order.
  std::vector<UnicodeString> SectionKeys(StringView section) const;
  // The section names as first written, in file order.
  const std::vector<UnicodeString>& SectionNames() const { return fSectionNames; }

 private:
  UnicodeString fFileName;
  std::map<UnicodeString, std::map<UnicodeString, UnicodeString>> fSections;  // lower-case names
  std::map<UnicodeString, std::vector<UnicodeString>> fKeyNames;               // lower-case section names
  std::vector<UnicodeString> fSectionNames;
};

// Integer text in the reader's rules; false when it is no number.
bool ZvIniTryStrToInt(StringView s, int32_t& value);

enum TZvUseOutLookWithOle : uint8_t { owoNever = 0, owoWhenSMapiDefault = 1, owoAlways = 2 };

class TZvCustomSection {
 public:
  virtual ~TZvCustomSection() = default;
  void Load(const TZvMemIniFile* reader);
  virtual UnicodeString SectionName() const = 0;

 protected:
  virtual void ReadSection() = 0;
  bool ReadBool(StringView key, bool def) const;
  int32_t ReadInteger(StringView key, int32_t def) const;
  UnicodeString ReadString(StringView key, StringView def) const;
  TGUID ReadClassID(StringView key) const;

 private:
  const TZvMemIniFile* fReader = nullptr;
};

class TZvClientSection : public TZvCustomSection {
 public:
  UnicodeString SectionName() const override { return u"Client"; }
  bool AllowRestoreFromNewerDB() const { return fAllowRestoreFromNewerDB; }
  TZvUseOutLookWithOle UseOutLookWithOLE() const { return fUseOutLookWithOLE; }
  const UnicodeString& AuthenticationDomain() const { return fAuthenticationDomain; }
  bool DisableBOAnsiStringValidation() const { return fDisableBOAnsiStringValidation; }

 protected:
  void ReadSection() override;

 private:
  bool fAllowRestoreFromNewerDB = false;
  TZvUseOutLookWithOle fUseOutLookWithOLE = owoWhenSMapiDefault;
  UnicodeString fAuthenticationDomain;
  bool fDisableBOAnsiStringValidation = false;
};

// Substitute registrations of the framework's automation objects.
class TZvOleSection : public TZvCustomSection {
 public:
  struct Synonym {
    UnicodeString ProgID;
    TGUID ClassID{};
  };
  // Objects in this order: KvorOLELib.Application, KvorOLELib.ZvStrings,
  // KvorOLELib.ZvPinBoard, KvorOLE.Application, KvorOLE.ZvStrings,
  // KvorOLE.ZvPinBoard, ZvServ.ZvAccRep.
  static constexpr int SynonymCount = 7;
  static const char16_t* SynonymObject(int index);
  UnicodeString SectionName() const override { return u"OLE"; }
  bool ShowTrayIcon() const { return fShowTrayIcon; }
  const Synonym& Synonymum(int index) const { return fSynonyms[index]; }

 protected:
  void ReadSection() override;

 private:
  bool fShowTrayIcon = true;
  Synonym fSynonyms[SynonymCount];
};

class TZvReplicationsSection : public TZvCustomSection {
 public:
  UnicodeString SectionName() const override { return u"Replications"; }
  const UnicodeString& RepServiceNameSuffix() const { return fRepServiceNameSuffix; }

 protected:
  void ReadSection() override;

 private:
  UnicodeString fRepServiceNameSuffix;
};

class TZvZelvoCfg {
 public:
  const TZvClientSection& Client() const { return fClient; }
  const TZvOleSection& Ole() const { return fOle; }
  const TZvReplicationsSection& Replications() const { return fReplications; }
  // Full path of the file read; empty when there was none.
  const UnicodeString& FileName() const { return fFileName; }
  void Load(const TZvMemIniFile* reader);

 private:
  TZvClientSection fClient;
  TZvOleSection fOle;
  TZvReplicationsSection fReplications;
  UnicodeString fFileName;
};

class CFxZelvoCfg {
 public:
  CFxZelvoCfg() = delete;
  // The process-wide settings, loaded whole on the first call and only then
  // published to other threads.
  static const TZvZelvoCfg& ZelvoCfg();
  // The folder the file is looked for in, with its trailing "/": the
  // runtime package folder unless set (tests); empty restores that.
  static UnicodeString Folder();
  static void SetFolder(const UnicodeString& folder);
  // Forgets the loaded object so the next call reads again (tests).
  static void Reset();
};
