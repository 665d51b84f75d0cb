#include "uCfgReaderACe.h"

#include "StringList.h"
#include "iZRLFileUtils.h"
#include "iZRLScope.h"
#include "iZelvoCfg.h"
#include "uLogs.h"
#include "uMixFunc.h"
#include "uSimpleIOC.h"

namespace {

const char16_t* const SCannotSetDefaults = u"Nelze nastavit výchozí hodnoty.\r\n%s";
const char16_t* const SCannotLoad = u"Nelze načíst konfiguraci.\r\n%s";
const char16_t* const SFileName = u"FileName: %s";
const char16_t* const SSection = u"Section: %s";
const char16_t* const SSeparator = u"-----";

IRef<IZvSimpleIOC>& Services() {
  static IRef<IZvSimpleIOC>* s = new IRef<IZvSimpleIOC>();
  return *s;
}

}  // namespace

// ---------------------------------------------------------------------------
// TZvConfigSectionACe

TZvConfigSectionACe::TZvConfigSectionACe() = default;
TZvConfigSectionACe::~TZvConfigSectionACe() = default;

IRef<IZvSimpleIOC> TZvConfigSectionACe::ClassServices() { return Services(); }

void TZvConfigSectionACe::AfterConstruction() {
  TZvACeWithLogSupport::AfterConstruction();
  SetDefaults();
}

void TZvConfigSectionACe::DoInit() {
  TZvACeWithLogSupport::DoInit();
  fLoaded = false;
  fConfigSections = std::make_unique<std::vector<UnicodeString>>();
  FillSectionNames(*fConfigSections);
}

void TZvConfigSectionACe::DoDispose() {
  fConfigSections.reset();
  TZvACeWithLogSupport::DoDispose();
}

UnicodeString TZvConfigSectionACe::GetConfigFileName() {
  return fConfigFileName.empty() ? GetDefaultConfigFileName() : fConfigFileName;
}

void TZvConfigSectionACe::SetDefaults() {
  try {
    SetDefaultValues();
  } catch (const Exception& e) {
    throw ECfgReaderACe(Format(SCannotSetDefaults, {e.Message()}));
  }
}

void TZvConfigSectionACe::ReadSections() {
  UnicodeString file = GetConfigFileName();
  IRef<IInterface> made = Services()->New(SZvSectionReaderName);
  auto internals = Supports<IZvSectionReaderInternals>(made);
  auto reader = Supports<IZvSectionReader>(made);
  if (!internals || !reader) throw EInvalidCast(u"Interface not supported");
  if (!internals->Exists(file)) return;
  if (!fConfigSections) return;
  const std::vector<UnicodeString> sections = *fConfigSections;
  for (const UnicodeString& name : sections) {
    internals->Open(file, name);
    TZvScopeExit atEnd([&] { internals->Close(); });
    LoadSection(reader);
  }
}

void TZvConfigSectionACe::Load() {
  if (fLoaded) return;
  try {
    SetDefaults();
    ReadSections();
    fLoaded = true;
  } catch (const Exception& e) {
    throw ECfgReaderACe(Format(SCannotLoad, {e.Message()}));
  }
}

void TZvConfigSectionACe::Reload() {
  TLocked locked(*this);
  fLoaded = false;
  Load();
}

void TZvConfigSectionACe::Reload(const UnicodeString& AConfigFileName) {
  TLocked locked(*this);
  fConfigFileName = AConfigFileName;
  Reload();
}

void TZvConfigSectionACe::LogConfiguration() {
  TLocked locked(*this);
  Log(llEnter, u"LogConfiguration()");
  TZvScopeExit atEnd([&] { Log(llLeave, u""); });
  LogFmt(llSeriousText, SFileName, {GetConfigFileName()});
  if (fConfigSections)
    for (const UnicodeString& name : *fConfigSections) LogFmt(llSeriousText, SSection, {name});
  Log(llSeriousText, SSeparator);
  LogValues(IRef<IZvCfgSectionLog>(this));
  Log(llSeriousText, SSeparator);
}

void TZvConfigSectionACe::LogString(const UnicodeString& AName, const UnicodeString& AValue) {
  LogFmt(llSeriousText, u"%s: %s", {AName, AValue});
}

void TZvConfigSectionACe::LogInteger(const UnicodeString& AName, int32_t AValue) {
  LogFmt(llSeriousText, u"%s: %d", {AName, AValue});
}

void TZvConfigSectionACe::LogBoolean(const UnicodeString& AName, bool AValue) {
  LogFmt(llSeriousText, u"%s: %s", {AName, ZvBoolToLanguage(AValue)});
}

void TZvConfigSectionACe::ReadKey(const IRef<IZvSectionReader>& AReader, const UnicodeString& AKey, bool& AField) {
  AField = AReader->ReadBool(AKey, AField);
}
void TZvConfigSectionACe::ReadKey(const IRef<IZvSectionReader>& AReader, const UnicodeString& AKey, int32_t& AField) {
  AField = AReader->ReadInteger(AKey, AField);
}
void TZvConfigSectionACe::ReadKey(const IRef<IZvSectionReader>& AReader, const UnicodeString& AKey,
                                  UnicodeString& AField) {
  AField = AReader->ReadString(AKey, AField);
}
void TZvConfigSectionACe::LogKey(const IRef<IZvCfgSectionLog>& ALog, const UnicodeString& AKey, bool AValue) {
  ALog->LogBoolean(AKey, AValue);
}
void TZvConfigSectionACe::LogKey(const IRef<IZvCfgSectionLog>& ALog, const UnicodeString& AKey, int32_t AValue) {
  ALog->LogInteger(AKey, AValue);
}
void TZvConfigSectionACe::LogKey(const IRef<IZvCfgSectionLog>& ALog, const UnicodeString& AKey,
                                 const UnicodeString& AValue) {
  ALog->LogString(AKey, AValue);
}

UnicodeString TZvZelvoConfigSectionACe::GetDefaultConfigFileName() {
  return CFxZelvoCfg::Folder() + SZvZelvoCfgFileName;
}

// ---------------------------------------------------------------------------
// TZvSettingsReader

TZvSettingsReader::TZvSettingsReader() = default;
TZvSettingsReader::~TZvSettingsReader() = default;

void TZvSettingsReader::Open(const UnicodeString& AFileName, const UnicodeString& ASection) {
  ZRL_ASSERT(!fIniFile);
  fSection = ASection;
  fIniFile = std::make_unique<TZvMemIniFile>(AFileName);
}

void TZvSettingsReader::Close() { fIniFile.reset(); }

bool TZvSettingsReader::Exists(const UnicodeString& AFileName) { return ZRLFile::Exists(AFileName); }

UnicodeString TZvSettingsReader::ReadString(const UnicodeString& AName, const UnicodeString& ADefault) {
  return fIniFile ? fIniFile->ReadString(fSection, AName, ADefault) : ADefault;
}

int32_t TZvSettingsReader::ReadInteger(const UnicodeString& AName, int32_t ADefault) {
  return fIniFile ? fIniFile->ReadInteger(fSection, AName, ADefault) : ADefault;
}

int32_t TZvSettingsReader::ReadInteger(const UnicodeString& AName, int32_t AMin, int32_t AMax, int32_t ADefault) {
  int32_t v = ReadInteger(AName, ADefault);
  if (v < AMin) v = AMin;
  if (v > AMax) v = AMax;
  return v;
}

bool TZvSettingsReader::ReadBool(const UnicodeString& AName, bool ADefault) {
  return ReadInteger(AName, ADefault ? 1 : 0) != 0;
}

void TZvSettingsReader::ReadSection(TStrings& AValues) {
  AValues.Clear();
  if (fIniFile)
    for (const UnicodeString& k : fIniFile->SectionKeys(fSection)) AValues.Add(k);
}

void uCfgReaderACeInitialization() {
  Services() = ZvCreateSimpleIOC();
  Services()->RegisterType(SZvSectionReaderName, [] { return IRef<IInterface>(MakeObj<TZvSettingsReader>()); });
}

void uCfgReaderACeFinalization() { Services() = nullptr; }
