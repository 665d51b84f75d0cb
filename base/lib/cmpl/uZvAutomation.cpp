// Late-bound automation over the in-process COM registry, the recording
// provider and the live spreadsheet provider.
#include "uZvAutomation.h"

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include "FloatFormat.h"
#include "GuidUtils.h"
#include "SysUtils.h"
#include "iZRLFileUtils.h"
#include "iZRLTempFunc.h"
#include "uComObj.h"

extern char** environ;

namespace {

// ---------------------------------------------------------------------------
// Registration

// The class object of a provider: forwards every call to the object its
// maker gave.
class TZvAutomationComObject : public TComObject, public virtual IZvAutomationObject {
 public:
  explicit TZvAutomationComObject(IRef<IZvAutomationObject> AInner) : fInner(std::move(AInner)) {}
  HRESULT ObjQueryInterface(const TGUID& IID, void** Obj) override {
    if (IID == IZvAutomationObject::IID) return GetInterface<IZvAutomationObject>(Obj);
    return TComObject::ObjQueryInterface(IID, Obj);
  }
  Variant GetProperty(const UnicodeString& AName, const TZvAutoArgs& AArgs) override {
    return fInner->GetProperty(AName, AArgs);
  }
  void SetProperty(const UnicodeString& AName, const TZvAutoArgs& AArgs, const Variant& AValue) override {
    fInner->SetProperty(AName, AArgs, AValue);
  }
  Variant Invoke(const UnicodeString& AName, const TZvAutoArgs& AArgs) override { return fInner->Invoke(AName, AArgs); }

 private:
  IRef<IZvAutomationObject> fInner;
};

class TZvAutomationFactory : public TComObjectFactory {
 public:
  TZvAutomationFactory(const UnicodeString& AProgID, TZvAutomationMaker AMaker)
      : TComObjectFactory(nullptr, TComClass{AProgID, nullptr}, CreateGUID(), AProgID, u"Automation " + AProgID,
                          ciMultiInstance, tmSingle),
        fProgID(AProgID),
        fMaker(std::move(AMaker)) {}
  UnicodeString GetProgID() override { return fProgID; }
  TComObject* CreateComObject(IInterface* Controller) override {
    IRef<IZvAutomationObject> inner = fMaker();
    if (!inner) return nullptr;
    // Not tied to this factory: an object may outlive the provider's
    // registration (a caller still holds the application).
    return TComObject::CreateFromFactory<TZvAutomationComObject>(nullptr, Controller, std::move(inner));
  }

 private:
  UnicodeString fProgID;
  TZvAutomationMaker fMaker;
};

std::mutex& ProvidersLock() {
  static std::mutex m;
  return m;
}
std::map<UnicodeString, std::unique_ptr<TZvAutomationFactory>>& Providers() {
  static std::map<UnicodeString, std::unique_ptr<TZvAutomationFactory>> p;
  return p;
}

// The class identifier the registry holds for the program ID (machine or
// per-user keys); false when it holds none.
bool ClassIDOfProgID(const UnicodeString& AProgID, TGUID& AClassID) {
  if (AProgID.empty()) return false;
  for (const UnicodeString& prefix : {UnicodeString(), UnicodeString(u"HKEY_CURRENT_USER\\Software\\Classes\\")}) {
    auto it = ComRegistry().find(prefix + AProgID + u"\\Clsid");
    if (it == ComRegistry().end()) continue;
    try {
      AClassID = uComObj::StringToGUID(it->second);
      return true;
    } catch (const EOleSysError&) {
    }
  }
  return false;
}

IRef<IZvAutomationObject> AsAutomation(const Variant& AValue) {
  if (AValue.VarType() == varUnknown || AValue.VarType() == varDispatch)
    if (auto obj = Supports<IZvAutomationObject>(AValue.AsInterface())) return obj;
  throw EOleSysError(u"", DISP_E_EXCEPTION, 0);
}

UnicodeString Quoted(const UnicodeString& s) { return u"\"" + s + u"\""; }

}  // namespace

// ---------------------------------------------------------------------------
// TZvAuto

IRef<IZvAutomationObject> TZvAuto::Object() const { return AsAutomation(fValue); }

TZvAuto TZvAuto::Get(const UnicodeString& AName, const TZvAutoArgs& AArgs) const {
  return TZvAuto(Object()->GetProperty(AName, AArgs));
}

void TZvAuto::Set(const UnicodeString& AName, const Variant& AValue) const { Object()->SetProperty(AName, {}, AValue); }

void TZvAuto::Set(const UnicodeString& AName, const TZvAutoArgs& AArgs, const Variant& AValue) const {
  Object()->SetProperty(AName, AArgs, AValue);
}

TZvAuto TZvAuto::Call(const UnicodeString& AName, const TZvAutoArgs& AArgs) const {
  return TZvAuto(Object()->Invoke(AName, AArgs));
}

// ---------------------------------------------------------------------------
// Registry

bool ZvAutomationClassExists(const UnicodeString& AProgID) {
  TGUID id;
  return ClassIDOfProgID(AProgID, id) && ComClassManager().GetFactoryFromClassID(id) != nullptr;
}

Variant ZvCreateAutomationObject(const UnicodeString& AProgID) {
  TGUID id;
  TComObjectFactory* factory = ClassIDOfProgID(AProgID, id) ? ComClassManager().GetFactoryFromClassID(id) : nullptr;
  if (!factory) throw EOleSysError(u"", CO_E_CLASSSTRING, 0);
  void* p = nullptr;
  OleCheck(factory->CreateInstance(nullptr, IZvAutomationObject::IID, &p));
  IRef<IZvAutomationObject> obj = IRef<IZvAutomationObject>::Adopt(static_cast<IZvAutomationObject*>(p));
  return Variant(IRef<IInterface>(obj.get()));
}

void ZvRegisterAutomationProvider(const UnicodeString& AProgID, TZvAutomationMaker AMaker) {
  ZvUnregisterAutomationProvider(AProgID);
  auto factory = std::make_unique<TZvAutomationFactory>(AProgID, std::move(AMaker));
  factory->UpdateRegistry(true);
  std::lock_guard<std::mutex> g(ProvidersLock());
  Providers()[AProgID] = std::move(factory);
}

void ZvUnregisterAutomationProvider(const UnicodeString& AProgID) {
  std::unique_ptr<TZvAutomationFactory> old;
  {
    std::lock_guard<std::mutex> g(ProvidersLock());
    auto it = Providers().find(AProgID);
    if (it == Providers().end()) return;
    old = std::move(it->second);
    Providers().erase(it);
  }
  old->UpdateRegistry(false);
}

// ---------------------------------------------------------------------------
// The recording provider

namespace {

// A new automation object of class T, as the variant a call answers.
template <class T, class... A>
Variant NewObjectVariant(A&&... AArgs) {
  return Variant(IRef<IInterface>(static_cast<IZvAutomationObject*>(MakeObj<T>(std::forward<A>(AArgs)...).get())));
}

class TZvRecordingObject : public TInterfacedObject, public virtual IZvAutomationObject {
 public:
  TZvRecordingObject(IRef<TZvAutomationRecording> ARecording, UnicodeString APath)
      : fRecording(std::move(ARecording)), fPath(std::move(APath)) {}

  Variant GetProperty(const UnicodeString& AName, const TZvAutoArgs& AArgs) override {
    const UnicodeString member = Member(AName, AArgs);
    fRecording->Write(u"? " + member);
    Variant v;
    if (fRecording->Scripted(member, v)) return v;
    if (AArgs.empty())
      for (auto& [name, value] : fProps)
        if (name == AName) return value;
    return Child(member);
  }
  void SetProperty(const UnicodeString& AName, const TZvAutoArgs& AArgs, const Variant& AValue) override {
    const UnicodeString member = Member(AName, AArgs);
    fRecording->Write(member + u" := " + TZvAutomationRecording::FormatValue(AValue));
    Variant ignored;
    fRecording->Scripted(member + u" :=", ignored);
    if (!AArgs.empty()) return;
    for (auto& [name, value] : fProps)
      if (name == AName) {
        value = AValue;
        return;
      }
    fProps.emplace_back(AName, AValue);
  }
  Variant Invoke(const UnicodeString& AName, const TZvAutoArgs& AArgs) override {
    const UnicodeString path = (fPath.empty() ? UnicodeString() : fPath + u".") + AName + u"()";
    const UnicodeString method = (fPath.empty() ? UnicodeString() : fPath + u".") + AName;
    fRecording->Write(method + u"(" + Args(AArgs) + u")");
    if (fRecording->OnCall) fRecording->OnCall(method, AArgs);
    Variant v;
    if (fRecording->Scripted(path, v)) return v;
    return Child(path);
  }

  UnicodeString Show() const {
    if (fProps.empty()) return u"<" + fPath + u">";
    UnicodeString r = u"{";
    for (size_t i = 0; i < fProps.size(); ++i)
      r += (i ? u", " : u"") + fProps[i].first + u"=" + TZvAutomationRecording::FormatValue(fProps[i].second);
    return r + u"}";
  }

 private:
  static UnicodeString Args(const TZvAutoArgs& AArgs) {
    UnicodeString r;
    for (size_t i = 0; i < AArgs.size(); ++i) r += (i ? u", " : u"") + TZvAutomationRecording::FormatValue(AArgs[i]);
    return r;
  }
  UnicodeString Member(const UnicodeString& AName, const TZvAutoArgs& AArgs) const {
    return (fPath.empty() ? UnicodeString() : fPath + u".") + AName + (AArgs.empty() ? UnicodeString() : u"(" + Args(AArgs) + u")");
  }
  Variant Child(const UnicodeString& APath) {
    return NewObjectVariant<TZvRecordingObject>(fRecording, APath);
  }

  IRef<TZvAutomationRecording> fRecording;
  UnicodeString fPath;
  std::vector<std::pair<UnicodeString, Variant>> fProps;
};

}  // namespace

std::vector<UnicodeString> TZvAutomationRecording::Log() const {
  TZvLock g(fLock);
  return fLog;
}

void TZvAutomationRecording::ClearLog() {
  TZvLock g(fLock);
  fLog.clear();
}

void TZvAutomationRecording::Answer(const UnicodeString& APathEnd, const Variant& AValue) {
  TZvLock g(fLock);
  fAnswers[APathEnd] = AValue;
}

void TZvAutomationRecording::Fail(const UnicodeString& APathEnd, const UnicodeString& AMessage) {
  TZvLock g(fLock);
  fFailures[APathEnd] = AMessage;
}

IRef<IZvAutomationObject> TZvAutomationRecording::NewRoot() {
  return IRef<IZvAutomationObject>(MakeObj<TZvRecordingObject>(IRef<TZvAutomationRecording>(this), UnicodeString()).get());
}

void TZvAutomationRecording::Write(const UnicodeString& ALine) {
  TZvLock g(fLock);
  fLog.push_back(ALine);
}

namespace {
// The longest key that ends the path at a member boundary.
template <class M>
typename M::const_iterator LongestSuffix(const M& AMap, const UnicodeString& APath) {
  auto best = AMap.end();
  for (auto it = AMap.begin(); it != AMap.end(); ++it) {
    const UnicodeString& k = it->first;
    if (k.size() > APath.size() || APath.compare(APath.size() - k.size(), k.size(), k) != 0) continue;
    if (k.size() < APath.size() && APath[APath.size() - k.size() - 1] != u'.') continue;
    if (best == AMap.end() || k.size() > best->first.size()) best = it;
  }
  return best;
}
}  // namespace

bool TZvAutomationRecording::Scripted(const UnicodeString& APath, Variant& AValue) {
  UnicodeString failure;
  {
    TZvLock g(fLock);
    auto f = LongestSuffix(fFailures, APath);
    if (f != fFailures.end()) {
      failure = f->second;
    } else {
      auto a = LongestSuffix(fAnswers, APath);
      if (a == fAnswers.end()) return false;
      AValue = a->second;
      return true;
    }
  }
  throw EOleSysError(failure, DISP_E_EXCEPTION, 0);
}

UnicodeString TZvAutomationRecording::FormatValue(const Variant& AValue) {
  if (AValue.IsArray()) {
    UnicodeString r = u"[";
    for (int i = AValue.ArrayLowBound(); i <= AValue.ArrayHighBound(); ++i)
      r += (i > AValue.ArrayLowBound() ? u", " : u"") + FormatValue(AValue.GetElement(i));
    return r + u"]";
  }
  switch (AValue.VarType()) {
    case varEmpty:
      return u"Empty";
    case varNull:
      return u"Null";
    case varBoolean:
      return AValue.AsBoolean() ? u"True" : u"False";
    case varUnknown:
    case varDispatch:
      if (auto* o = dynamic_cast<TZvRecordingObject*>(AValue.AsInterface().get())) return o->Show();
      return u"<object>";
    case varSingle:
    case varDouble:
    case varCurrency: {
      char buf[64];
      CSnprintf(buf, sizeof buf, "%g", AValue.AsDouble());
      return UTF8ToString(buf);
    }
    default:
      if (AValue.IsString()) return Quoted(AValue.AsString());
      return AValue.AsString();
  }
}

IRef<TZvAutomationRecording> ZvRegisterRecordingProvider(const UnicodeString& AProgID,
                                                         IRef<TZvAutomationRecording> ARecording) {
  if (!ARecording) ARecording = MakeObj<TZvAutomationRecording>();
  IRef<TZvAutomationRecording> rec = ARecording;
  ZvRegisterAutomationProvider(AProgID, [rec] { return rec->NewRoot(); });
  return ARecording;
}

// ---------------------------------------------------------------------------
// The live spreadsheet provider

namespace {

std::mutex& LiveLock() {
  static std::mutex m;
  return m;
}
std::vector<UnicodeString>& LiveLog() {
  static std::vector<UnicodeString> l;
  return l;
}
std::vector<pid_t>& LiveChildren() {
  static std::vector<pid_t> c;
  return c;
}
void LiveWrite(const UnicodeString& ALine) {
  std::lock_guard<std::mutex> g(LiveLock());
  LiveLog().push_back(ALine);
}
// Collects the suites that have ended, never waiting.
void ReapChildren() {
  std::lock_guard<std::mutex> g(LiveLock());
  auto& c = LiveChildren();
  for (size_t i = 0; i < c.size();) {
    if (waitpid(c[i], nullptr, WNOHANG) != 0) {
      c.erase(c.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
}

// Values written to it are read back (a structure such as a property value).
class TZvBagObject : public TInterfacedObject, public virtual IZvAutomationObject {
 public:
  Variant GetProperty(const UnicodeString& AName, const TZvAutoArgs&) override {
    auto it = fProps.find(AName);
    return it == fProps.end() ? Variant() : it->second;
  }
  void SetProperty(const UnicodeString& AName, const TZvAutoArgs&, const Variant& AValue) override {
    fProps[AName] = AValue;
  }
  Variant Invoke(const UnicodeString& AName, const TZvAutoArgs&) override {
    LiveWrite(u"skipped: " + AName + u"()");
    return Variant();
  }

 private:
  std::map<UnicodeString, Variant> fProps;
};

// What the suite cannot be told from outside (column formats and widths,
// the window): logged and skipped; a read or call answers this object
// again so that chained calls go on.
class TZvSkippingObject : public TInterfacedObject, public virtual IZvAutomationObject {
 public:
  explicit TZvSkippingObject(UnicodeString APath) : fPath(std::move(APath)) {}
  Variant GetProperty(const UnicodeString& AName, const TZvAutoArgs&) override {
    return Next(fPath + u"." + AName);
  }
  void SetProperty(const UnicodeString& AName, const TZvAutoArgs&, const Variant&) override {
    LiveWrite(u"skipped: " + fPath + u"." + AName + u" :=");
  }
  Variant Invoke(const UnicodeString& AName, const TZvAutoArgs&) override {
    LiveWrite(u"skipped: " + fPath + u"." + AName + u"()");
    return Next(fPath + u"." + AName + u"()");
  }

 private:
  static Variant Next(const UnicodeString& APath) {
    return NewObjectVariant<TZvSkippingObject>(APath);
  }
  UnicodeString fPath;
};

// "<pid>-<time>-<n>-<name>": the names of the copies the export makes.
bool IsCopyName(const std::string& AName) {
  size_t at = 0;
  for (int field = 0; field < 3; ++field) {
    const size_t from = at;
    while (at < AName.size() && AName[at] >= '0' && AName[at] <= '9') ++at;
    if (at == from || at >= AName.size() || AName[at] != '-') return false;
    ++at;
  }
  return at < AName.size();
}

// Copies older than a day go: the suite has long read them. Only the
// export's own copies, of this user, and nothing a link leads to.
void RemoveOldCopies(const std::string& AFolder) {
  const int dfd = open(AFolder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dfd < 0) return;
  DIR* d = fdopendir(dfd);
  if (!d) {
    close(dfd);
    return;
  }
  const time_t limit = time(nullptr) - 24 * 60 * 60;
  while (dirent* e = readdir(d)) {
    if (!IsCopyName(e->d_name)) continue;
    struct stat st {};
    if (fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
        st.st_mtime < limit)
      unlinkat(dfd, e->d_name, 0);
  }
  closedir(d);
}

}  // namespace

// A copy of the file, owner-only, that stays after the export removes its own.
UnicodeString ZvCopyForLiveOffice(const UnicodeString& ASourceFile) {
  const std::string ASource = StringToUTF8(ASourceFile);
  const UnicodeString folderName = ZvLiveOfficeFolder();
  // The folder may lie under one others write to: every folder of the path
  // from there on must be this user's own, never a link another user made.
  if (folderName.empty() || !ZRLTempFunc::ForcePrivateDirs(folderName))
    throw EInOutError(Format(SZvOfficeFolderRefused, {folderName}));
  const std::string folder = StringToUTF8(folderName);
  RemoveOldCopies(folder);
  const size_t slash = ASource.rfind('/');
  const std::string base = slash == std::string::npos ? ASource : ASource.substr(slash + 1);
  int in = open(ASource.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) throw EInOutError(Format(SZvOfficeSourceOpenFailed, {ASourceFile, ZRLFile::SystemErrorText(errno)}));
  std::string target;
  int out = -1;
  for (int i = 0; i < 1000 && out < 0; ++i) {
    target = folder + "/" + std::to_string(getpid()) + "-" + std::to_string(time(nullptr)) + "-" + std::to_string(i) +
             "-" + base;
    out = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  }
  if (out < 0) {
    const int reason = errno;
    close(in);
    throw EInOutError(Format(SZvOfficeCopyFailed, {ASourceFile, ZRLFile::SystemErrorText(reason)}));
  }
  char buf[65536];
  bool ok = true;
  int reason = 0;
  for (;;) {
    ssize_t n = read(in, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      reason = errno;
      ok = false;
      break;
    }
    for (ssize_t done = 0; done < n;) {
      ssize_t w = write(out, buf + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        reason = w < 0 ? errno : ENOSPC;
        ok = false;
        break;
      }
      done += w;
    }
    if (!ok) break;
  }
  close(in);
  if (close(out) != 0 && ok) {
    reason = errno;
    ok = false;
  }
  if (!ok) {
    unlink(target.c_str());
    throw EInOutError(Format(SZvOfficeCopyFailed, {ASourceFile, ZRLFile::SystemErrorText(reason)}));
  }
  return UTF8ToString(target);
}

namespace {

// An object of the live suite: its properties are not carried, only logged.
class TZvOfficeObject : public TInterfacedObject, public virtual IZvAutomationObject {
 public:
  TZvOfficeObject(UnicodeString AName, UnicodeString AProgram)
      : fProgram(std::move(AProgram)), fName(std::move(AName)) {}
  Variant GetProperty(const UnicodeString& AName, const TZvAutoArgs&) override {
    LiveWrite(u"skipped: " + fName + u"." + AName);
    return Variant();
  }
  void SetProperty(const UnicodeString& AName, const TZvAutoArgs&, const Variant&) override {
    LiveWrite(u"skipped: " + fName + u"." + AName + u" :=");
  }

 protected:
  UnicodeString fProgram;

 private:
  UnicodeString fName;
};

class TZvOfficeDesktop : public TZvOfficeObject {
 public:
  explicit TZvOfficeDesktop(UnicodeString AProgram) : TZvOfficeObject(u"Desktop", std::move(AProgram)) {}
  Variant Invoke(const UnicodeString& AName, const TZvAutoArgs& AArgs) override {
    if (AName != u"loadComponentFromURL" || AArgs.empty()) {
      LiveWrite(u"skipped: Desktop." + AName + u"()");
      return Variant();
    }
    UnicodeString filter, options;
    if (AArgs.size() > 3 && AArgs[3].IsArray())
      for (int i = AArgs[3].ArrayLowBound(); i <= AArgs[3].ArrayHighBound(); ++i) {
        TZvAuto prop(AArgs[3].GetElement(i));
        const UnicodeString name = VarToStr(prop.Get(u"Name").AsVariant());
        if (name == u"FilterName") filter = VarToStr(prop.Get(u"Value").AsVariant());
        if (name == u"FilterOptions") options = VarToStr(prop.Get(u"Value").AsVariant());
      }
    const std::string copy = StringToUTF8(ZvCopyForLiveOffice(ZvPathFromFileURL(AArgs[0].AsString())));
    Start(copy, filter, options);
    return NewObjectVariant<TZvSkippingObject>(u"Document");
  }

 private:
  // The program with its arguments one by one: nothing of the file name
  // or the filter reaches a shell.
  void Start(const std::string& AFile, const UnicodeString& AFilter, const UnicodeString& AOptions) {
    ReapChildren();
    std::vector<std::string> args{StringToUTF8(fProgram), "--calc"};
    if (!AFilter.empty()) args.push_back("--infilter=" + StringToUTF8(AFilter) + (AOptions.empty() ? "" : ":" + StringToUTF8(AOptions)));
    args.push_back(AFile);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
      unlink(AFile.c_str());
      throw EOleSysError(Format(SZvOfficeStartFailed, {fProgram, ZRLFile::SystemErrorText(rc)}), E_FAIL, 0);
    }
    std::lock_guard<std::mutex> g(LiveLock());
    LiveChildren().push_back(pid);
    LiveLog().push_back(u"started: " + fProgram + u" " + UTF8ToString(AFile));
  }
};

class TZvOfficeServiceManager : public TZvOfficeObject {
 public:
  explicit TZvOfficeServiceManager(UnicodeString AProgram)
      : TZvOfficeObject(u"ServiceManager", std::move(AProgram)) {}
  Variant Invoke(const UnicodeString& AName, const TZvAutoArgs& AArgs) override {
    const UnicodeString what = AArgs.empty() ? UnicodeString() : VarToStr(AArgs[0]);
    if (AName == u"CreateInstance" && what == u"com.sun.star.frame.Desktop")
      return NewObjectVariant<TZvOfficeDesktop>(fProgram);
    if (AName == u"Bridge_GetStruct")
      return NewObjectVariant<TZvBagObject>();
    LiveWrite(u"skipped: ServiceManager." + AName + u"(" + what + u")");
    return NewObjectVariant<TZvSkippingObject>(what);
  }
};

bool gLiveRegistered = false;
int gUnitCount = 0;

}  // namespace

UnicodeString ZvFindOfficeProgram() {
  const char* path = getenv("PATH");
  if (!path) return UnicodeString();
  std::string all = path;
  size_t start = 0;
  while (start <= all.size()) {
    size_t end = all.find(':', start);
    if (end == std::string::npos) end = all.size();
    std::string dir = all.substr(start, end - start);
    if (!dir.empty() && dir[0] == '/') {
      std::string candidate = dir + "/soffice";
      struct stat st {};
      if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
        return UTF8ToString(candidate);
    }
    start = end + 1;
  }
  return UnicodeString();
}

bool ZvRegisterLiveOfficeProvider(const UnicodeString& AProgram) {
  if (AProgram.empty()) return false;
  ZvRegisterAutomationProvider(SZvOfficeServiceManager, [AProgram] {
    return IRef<IZvAutomationObject>(MakeObj<TZvOfficeServiceManager>(AProgram).get());
  });
  return true;
}

std::vector<UnicodeString> ZvLiveOfficeLog() {
  std::lock_guard<std::mutex> g(LiveLock());
  return LiveLog();
}

UnicodeString ZvLiveOfficeFolder() {
  std::string base;
  if (const char* x = getenv("XDG_CACHE_HOME"); x && *x == '/') {
    base = x;
  } else if (const char* h = getenv("HOME"); h && *h == '/') {
    base = std::string(h) + "/.cache";
  } else {
    // The checked private folder of this user in the shared temporary one.
    const UnicodeString temp = ZRLTempFunc::GetTempDir();
    return temp.empty() ? UnicodeString() : temp + u"olvar/spreadsheet-export";
  }
  return UTF8ToString(base + "/olvar/spreadsheet-export");
}

UnicodeString ZvFileURLFromPath(const UnicodeString& APath) {
  static const char* hex = "0123456789ABCDEF";
  std::string bytes = StringToUTF8(APath);
  std::string r = "file://";
  for (unsigned char c : bytes) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      r += static_cast<char>(c);
    } else {
      r += '%';
      r += hex[c >> 4];
      r += hex[c & 15];
    }
  }
  return UTF8ToString(r);
}

UnicodeString ZvPathFromFileURL(const UnicodeString& AURL) {
  std::string url = StringToUTF8(AURL);
  if (url.rfind("file:///", 0) != 0) throw EConvertError(Format(SZvOfficeNotAFileURL, {AURL}));
  std::string r;
  for (size_t i = 7; i < url.size(); ++i) {
    if (url[i] == '%' && i + 2 < url.size() && std::isxdigit(static_cast<unsigned char>(url[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(url[i + 2]))) {
      r += static_cast<char>(std::stoi(url.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      r += url[i];
    }
  }
  if (r.find('\0') != std::string::npos) throw EConvertError(Format(SZvOfficeNotAFileURL, {AURL}));
  return UTF8ToString(r);
}

void uZvAutomationInitialization() {
  if (gUnitCount++ > 0) return;
  gLiveRegistered = ZvRegisterLiveOfficeProvider(ZvFindOfficeProgram());
}

void uZvAutomationFinalization() {
  if (gUnitCount == 0 || --gUnitCount > 0) return;
  if (gLiveRegistered) ZvUnregisterAutomationProvider(SZvOfficeServiceManager);
  gLiveRegistered = false;
  ReapChildren();
}
