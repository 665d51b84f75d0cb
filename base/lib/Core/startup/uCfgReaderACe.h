// The base of the configuration-section extensions and the section reader.
//
// A section extension keeps one field per setting. The defaults hold from
// construction on; the configured sections are read once, on the first
// getter call (defaults first, then the file, loaded anew for each
// section), and again on Reload. Values live under the extension's
// re-entrant lock. A missing file is no error: the defaults stay.
#pragma once

#include <memory>
#include <vector>

#include "iCfgReaderACe.h"
#include "iSimpleIOC.h"
#include "uAppContextExt.h"

class TZvMemIniFile;

struct IZvSectionReaderInternals : public virtual IInterface {
  static constexpr TGUID IID{0x5D750985, 0x192C, 0x4E1E, {0x95, 0xBA, 0x32, 0xC0, 0x21, 0xEF, 0x97, 0xF6}};
  virtual void Open(const UnicodeString& AFileName, const UnicodeString& ASection) = 0;
  virtual void Close() = 0;
  // A file, not a folder.
  virtual bool Exists(const UnicodeString& AFileName) = 0;
};

// The class-level registry's name of the section reader.
inline constexpr const char16_t* SZvSectionReaderName = u"{E90047BC-1560-4962-8850-955DDFD97353}";

class TZvConfigSectionACe : public TZvACeWithLogSupport,
                            public virtual IZvCfgSectionLog,
                            public virtual IZvCfgSectionACe {
 public:
  TZvConfigSectionACe();
  ~TZvConfigSectionACe() override;
  // The defaults, once the object is whole.
  void AfterConstruction() override;

  void Reload() override;
  void Reload(const UnicodeString& AConfigFileName) override;
  void LogConfiguration() override;

  void LogString(const UnicodeString& AName, const UnicodeString& AValue) override;
  void LogInteger(const UnicodeString& AName, int32_t AValue) override;
  void LogBoolean(const UnicodeString& AName, bool AValue) override;

  // The class-level registry (the section reader's factory).
  static IRef<IZvSimpleIOC> ClassServices();

 protected:
  void DoInit() override;
  void DoDispose() override;

  virtual void LoadSection(const IRef<IZvSectionReader>& AReader) {}
  virtual void SetDefaultValues() {}
  virtual void LogValues(const IRef<IZvCfgSectionLog>& ALog) {}
  virtual UnicodeString GetDefaultConfigFileName() = 0;
  virtual void FillSectionNames(std::vector<UnicodeString>& ANames) = 0;

  UnicodeString GetConfigFileName();
  // A key read with the field's value as the default, by the field's type.
  static void ReadKey(const IRef<IZvSectionReader>& AReader, const UnicodeString& AKey, bool& AField);
  static void ReadKey(const IRef<IZvSectionReader>& AReader, const UnicodeString& AKey, int32_t& AField);
  static void ReadKey(const IRef<IZvSectionReader>& AReader, const UnicodeString& AKey, UnicodeString& AField);
  // A value logged by its type.
  static void LogKey(const IRef<IZvCfgSectionLog>& ALog, const UnicodeString& AKey, bool AValue);
  static void LogKey(const IRef<IZvCfgSectionLog>& ALog, const UnicodeString& AKey, int32_t AValue);
  static void LogKey(const IRef<IZvCfgSectionLog>& ALog, const UnicodeString& AKey, const UnicodeString& AValue);
  // Under the lock: loads when not loaded yet, then copies the value.
  template <class T>
  T Get(const T& AField) {
    TLocked locked(*this);
    Load();
    return AField;
  }
  struct TLocked {
    explicit TLocked(TZvConfigSectionACe& AOwner) : Owner(AOwner) { Owner.Lock(); }
    ~TLocked() { Owner.Unlock(); }
    TZvConfigSectionACe& Owner;
  };
  // Always under the lock.
  void Load();

 private:
  void SetDefaults();
  void ReadSections();

  bool fLoaded = false;
  std::unique_ptr<std::vector<UnicodeString>> fConfigSections;
  UnicodeString fConfigFileName;
};

// The sections of "ZELVO.CFG" in the framework's runtime package folder.
class TZvZelvoConfigSectionACe : public TZvConfigSectionACe {
 protected:
  UnicodeString GetDefaultConfigFileName() override;
};

class TZvSettingsReader : public TInterfacedObject,
                          public virtual IZvSectionReaderInternals,
                          public virtual IZvSectionReader {
 public:
  TZvSettingsReader();
  ~TZvSettingsReader() override;

  void Open(const UnicodeString& AFileName, const UnicodeString& ASection) override;
  void Close() override;
  bool Exists(const UnicodeString& AFileName) override;

  UnicodeString ReadString(const UnicodeString& AName, const UnicodeString& ADefault) override;
  int32_t ReadInteger(const UnicodeString& AName, int32_t ADefault) override;
  int32_t ReadInteger(const UnicodeString& AName, int32_t AMin, int32_t AMax, int32_t ADefault) override;
  bool ReadBool(const UnicodeString& AName, bool ADefault) override;
  void ReadSection(TStrings& AValues) override;
  UnicodeString GetSection() override { return fSection; }

 private:
  UnicodeString fSection;
  std::unique_ptr<TZvMemIniFile> fIniFile;
};

void uCfgReaderACeInitialization();
void uCfgReaderACeFinalization();
