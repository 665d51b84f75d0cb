/*
 * Turns sections of an ini file into print and export points and runs them for one business
 * object. RunType loads the list of an action kind on first use and keeps it until LoadPoints
 * replaces it; RunOnePoint then applies the condition, the question and the execution, in that
 * order. The text comes through ReadTrustedFile, which refuses a file by its kind, owner or mode,
 * and each refusal ends in the log and an empty list. The folder override is shared by the whole
 * process under a lock, while the evaluator and the report channel belong to one controller.
 */
#include "uRunAfterController.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>

#include "StringList.h"
#include "TypInfo.h"
#include "fSite.h"
#include "iObjectSpaces.h"
#include "iSiteHostServices.h"
#include "iZRLGuids.h"
#include "iZRLScope.h"
#include "iZRLZelvoEnv.h"
#include "iZelvoCfg.h"
#include "uCoreFunc.h"
#include "uEvalObj.h"
#include "uFunc.h"
#include "uLogs.h"
#include "uRepChnl.h"

namespace {

// Guards gFolder. Folder returns a copy, so callers read files without holding the lock.
std::mutex gFolderLock;
UnicodeString gFolder;

constexpr const char16_t* kRunAfterNullOID = u"0000000000";

// Anything under the name counts, a link too: a planted site file is
// refused, never passed over for the common one.
bool FileExistsAt(const UnicodeString& AFileName) {
  // lstat looks at the link itself, so even a link that leads nowhere counts as present.
  struct stat st {};
  return ::lstat(StringToUTF8(AFileName).c_str(), &st) == 0;
}

// AWhy is put into the middle of the sentence, right after the file name, so it must be a verb
// phrase without a full stop.
void LogUntrusted(const UnicodeString& AFileName, const char16_t* AWhy) {
  CFxLog::Log(ZvLogByName(u"SiteOperation"), llSeriousText, u"Soubor akcí %s %s a nebude načten.",
              {AFileName, UnicodeString(AWhy)});
}

// The file drives prints and exports for every user of the installation,
// so its text is read only from what nobody but its owner could have put
// there: through no link, from a regular file owned by the installing user
// or root that only its owner may change, in a folder where nobody else
// may replace it (others may write to it only when it is sticky). Owner
// and mode are those of the file opened, not of a name looked at before.
bool ReadTrustedFile(const UnicodeString& AFileName, UnicodeString& AText) {
  const std::string path = StringToUTF8(AFileName);
  const size_t slash = path.rfind('/');
  // The slash stays in the folder, so that "/Actions.cfg" gives "/" and not an empty path; a bare
  // file name gives ".".
  const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
  struct stat st {};
  // By mode, 0755 passes and 0775 is refused, while 1777 passes because in a sticky folder only
  // the owner of a file, the owner of the folder or root may rename or delete it.
  if (::stat(folder.c_str(), &st) != 0 || ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (st.st_mode & S_ISVTX) == 0)) {
    LogUntrusted(AFileName, u"leží ve složce, do které smí zapisovat i jiní uživatelé");
    return false;
  }
  // No blocking on a planted pipe: the kind is checked once it is open.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  // With O_NOFOLLOW a link as the last part of the path fails with ELOOP, which picks the more
  // exact message.
  if (fd < 0) {
    LogUntrusted(AFileName, errno == ELOOP ? u"je symbolický odkaz" : u"nelze otevřít");
    return false;
  }
  std::string bytes;
  // Mode 0644 passes, 0664 does not. The order matters: st holds the folder's data until fstat
  // succeeds.
  const bool trusted = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0 &&
                       (st.st_uid == 0 || st.st_uid == ::geteuid());
  bool read = trusted;
  if (trusted) {
    char buffer[8192];
    // Ends at zero bytes, the end of the file. An interrupted read leaves the flag true and is
    // tried again; another error clears it, which stops the loop and has the partial text thrown
    // away below.
    for (ssize_t n; read && (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
      if (n < 0) {
        read = errno == EINTR;
        continue;
      }
      bytes.append(buffer, static_cast<size_t>(n));
    }
  }
  ::close(fd);
  if (!trusted) {
    LogUntrusted(AFileName, u"není chráněn (zapisovat do něj může i jiný uživatel než vlastník, nebo jej vlastní cizí "
                            u"uživatel)");
    return false;
  }
  if (!read) {
    LogUntrusted(AFileName, u"nelze přečíst");
    return false;
  }
  // A UTF-8 byte order mark would otherwise stick to the first line and spoil a section header
  // there. An empty file is read successfully and simply has no sections.
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
  AText = UTF8ToString(bytes);
  return true;
}

UnicodeString Upper(const UnicodeString& AText) { return UpperCase(Trim(AText)); }

// The whole trimmed word is compared without regard to case, so " xlsx" is not taken for XLS. A
// blank or unknown type becomes PDF.
TZvPrintExportKind FileKind(const UnicodeString& AText) {
  static const struct {
    const char16_t* Name;
    TZvPrintExportKind Kind;
  } kinds[] = {{u"XLS", pekExcel}, {u"XLSG", pekExcelGraphic}, {u"HTM", pekHTML},  {u"CSV", pekCSV},
               {u"RTF", pekRTF},   {u"TXT", pekAscii},         {u"PDF", pekPDF},   {u"PDFS", pekPDFSigned},
               {u"XLSX", pekExcelXLSX}};
  const UnicodeString text = Upper(AText);
  for (const auto& k : kinds)
    if (text == k.Name) return k.Kind;
  return pekPDF;
}

}  // namespace

// ---------------------------------------------------------------------------
// Points

TZvRunAfterPoint::TZvRunAfterPoint(const UnicodeString& ADisplayName, const TGUID& APointID,
                                   const TGUID& AReportProgramPoint, const TGUID& ASiteID, bool AHasBO)
    : fPoint(std::make_unique<TZvAfterSavePrintPoint>(ADisplayName, APointID, AReportProgramPoint, ASiteID)) {
  fPoint->SetHasBO(AHasBO);
}

TZvRunAfterPoint::~TZvRunAfterPoint() = default;

// The result is joined with a file name without a separator, so it has to end with a slash.
UnicodeString TZvRunAfterPoints::Folder() {
  std::lock_guard<std::mutex> g(gFolderLock);
  return gFolder.empty() ? ZRLZelvoEnv::ZRLPackagePath() : gFolder;
}

void TZvRunAfterPoints::SetFolder(const UnicodeString& AFolder) {
  std::lock_guard<std::mutex> g(gFolderLock);
  gFolder = AFolder;
  // "/tmp/x" becomes "/tmp/x/". An empty folder must stay empty, as that is what sends Folder back
  // to the package path.
  if (!gFolder.empty() && gFolder.back() != u'/') gFolder += u'/';
}

// These words are part of the section names in the files, so changing one orphans the sections
// already written.
UnicodeString TZvRunAfterPoints::ActionName(TZvAspAction AAction) {
  switch (AAction) {
    case asInsert: return u"Insert";
    case asUpdate: return u"Update";
    case asDelete: return u"Delete";
    default: return u"UserAction";
  }
}

void TZvRunAfterPoints::LoadFromIniFile(const TGUID& AReportProgramPoint, const TGUID& ASiteID, TZvAspAction AAction) {
  // Cleared before anything can fail, so a refused or missing file leaves no points of an earlier
  // load.
  fPoints.clear();
  const UnicodeString folder = Folder(), packed = ZRLGuid::Pack(ASiteID);
  UnicodeString file = folder + Format(u"Actions.%s.cfg", {packed});
  // One file is used, never both: points of the common file are not added to those of a site file.
  if (!FileExistsAt(file)) file = folder + u"Actions.cfg";
  UnicodeString text;
  // Having neither file is normal and is not logged; a refusal is logged by ReadTrustedFile.
  if (!FileExistsAt(file) || !ReadTrustedFile(file, text)) return;
  TZvMemIniFile ini;
  ini.SetText(text);
  const UnicodeString action = ActionName(AAction), main = packed + u"." + action;
  // The main section comes first, so where it exists its point has ActionID 0.
  if (ini.SectionExists(main)) AddPointFromSection(ini, main, action, AReportProgramPoint, ASiteID);
  // Sub-points in the order of their section names, letter case aside.
  std::vector<UnicodeString> names = ini.SectionNames();
  // Sorting makes the numbering below independent of the order in which the sections stand in the
  // file.
  std::sort(names.begin(), names.end(),
            [](const UnicodeString& A, const UnicodeString& B) { return CompareText(A, B) < 0; });
  const UnicodeString prefix = main + u".";
  for (const UnicodeString& name : names) {
    // For the main section "S.Insert" the prefix is "S.Insert.". Section "s.insert.Copy" matches
    // and gives the point "Insert.Copy"; "S.Inserted" does not match, and "S.Insert." with nothing
    // after the dot is too short.
    if (name.size() <= prefix.size() || CompareText(name.substr(0, prefix.size()), prefix) != 0) continue;
    AddPointFromSection(ini, name, action + u"." + name.substr(prefix.size()), AReportProgramPoint, ASiteID);
  }
}

void TZvRunAfterPoints::AddPointFromSection(const TZvMemIniFile& AIni, const UnicodeString& ASection,
                                            const UnicodeString& AName, const TGUID& AReportProgramPoint,
                                            const TGUID& ASiteID) {
  auto point = std::make_unique<TZvRunAfterPoint>(SZvRunAfterInternalAction, ZvRunAfterInternalActionID,
                                                  AReportProgramPoint, ASiteID, false);
  TZvAfterSavePrintPoint* inner = point->Point();
  const UnicodeString action = Upper(AIni.ReadString(ASection, u"Action", u""));
  // An unknown or missing action still makes a point, one that RunOnePoint skips. It keeps its
  // place in the list and so its ActionID.
  inner->SetTarget(action == u"PRINT"       ? atoPrint
                   : action == u"EXPORT"    ? atoExport
                   : action == u"B2BEXPORT" ? atoB2BExport
                                            : atoNothing);
  if (inner->Target() != atoNothing) {
    UnicodeString definition = Trim(AIni.ReadString(ASection, u"Definition", u""));
    // A blank definition and an empty identifier written in the file are treated alike: both reach
    // the ZvIsEmptyOID test that decides on showing the roll.
    if (definition.empty()) definition = kRunAfterNullOID;
    inner->SetUseRollID(definition);
    inner->SetShowRoll(ZvIsEmptyOID(definition));
    point->SetCondition(AIni.ReadString(ASection, u"Condition", u""));
    point->SetQuestion(AIni.ReadString(ASection, u"Question", u""));
  }
  if (inner->Target() == atoPrint) {
    const UnicodeString method = Upper(AIni.ReadString(ASection, u"PrintMethod", u""));
    // A missing or misspelt method falls back to the preview, so nothing is printed by mistake.
    inner->SetPrintTarget(method == u"PRINT"   ? rtoPrint
                          : method == u"FILE"  ? rtoFile
                          : method == u"EMAIL" ? rtoEmail
                                               : rtoPreview);
    if (inner->PrintTarget() == rtoFile || inner->PrintTarget() == rtoEmail) {
      const TZvPrintExportKind kind = FileKind(AIni.ReadString(ASection, u"PrintFileType", u""));
      if (inner->PrintTarget() == rtoFile)
        inner->SetPrintToFileKind(kind);
      else
        inner->SetPrintToEmailKind(kind);
    }
    if (inner->PrintTarget() == rtoFile)
      inner->SetPrintToFileCommand(AIni.ReadString(ASection, u"PrintToFileCommand", u""));
  }
  point->SetName(AName);
  // Only the first dot splits: "Insert.Copy" offers the caption "Copy", "Insert.A.B" offers "A.B",
  // and plain "Insert" the default one. A Caption in the section takes precedence.
  const size_t dot = AName.find(u'.');
  const UnicodeString rest = dot == UnicodeString::npos ? UnicodeString() : AName.substr(dot + 1);
  point->SetCaption(AIni.ReadString(ASection, u"Caption", rest.empty() ? UnicodeString(SZvRunAfterDefaultCaption) : rest));
  point->SetHint(AIni.ReadString(ASection, u"Hint", u""));
  // The number is the index the point is about to get: 0 for the first, 1 for the next. Adding or
  // removing a section can therefore renumber the points after it, so do not store an ActionID for
  // long.
  point->SetActionID(static_cast<int32_t>(fPoints.size()));
  fPoints.push_back(std::move(point));
}

// ---------------------------------------------------------------------------
// The controller

TZvRunAfterController::TZvRunAfterController(TSiteForm* ASiteForm, const IRef<IInterface>& ARepChnl)
    : fSiteForm(ASiteForm), fRepChnl(ARepChnl) {}

TZvRunAfterController::~TZvRunAfterController() {
  for (auto& list : fTypes) list.reset();
  if (fEvaluator) {
    try {
      // The channel is known only through the evaluator, so it is dropped before the evaluator
      // goes. No exception may leave a destructor.
      if (IRef<IZvRepChnlACe> channels = RepChnl()) channels->DropChannel(fEvaluator->ReportChannel());
    } catch (...) {
      // The channel goes with its service; nothing to drop then.
    }
    fEvaluator.reset();
  }
}

IRef<IZvRepChnlACe> TZvRunAfterController::RepChnl() {
  if (!fRepChnl && !fRepChnlLooked) {
    // Set before the search, so that a search without success is not repeated for every condition.
    // Conditions are then evaluated without a report channel.
    fRepChnlLooked = true;
    IRef<IZvApplicationContext> app;
    // The context of the object space is preferred; the form's own is used when there is no space
    // or it gives none.
    if (IRef<IZvObjectSpace> space = Supports<IZvObjectSpace>(fSiteForm->GetBaseObjectSpace())) app = space->GetAppContext();
    if (!app) app = fSiteForm->GetAppContext();
    fRepChnl = ZvQueryExtension<IZvRepChnlACe>(app);
  }
  return Supports<IZvRepChnlACe>(fRepChnl);
}

void TZvRunAfterController::LoadPoints(TZvAspAction AAction) {
  auto list = std::make_unique<TZvRunAfterPoints>();
  const TGUID site = fSiteForm->GetSiteCLSID();
  const TGUID programPoint = fSiteForm->Class().GetReportProgramPoint(site);
  // The file is chosen by the run-after site identifier, which need not equal the site identifier
  // used for the program point.
  list->LoadFromIniFile(programPoint, fSiteForm->GetRunAfterSiteCLSID(), AAction);
  // Stored only once reading is complete, so an exception keeps the earlier list. Replacing a list
  // destroys its points, and pointers to them end here. The action's value is the index and must
  // be below 4.
  fTypes[AAction] = std::move(list);
}

void TZvRunAfterController::RunType(TZvAspAction AAction, const IRef<IZvBusinessObject>& AObject, int32_t AActionID) {
  // A list without points is still a list, so a missing file is not looked for again on each run.
  // A changed file takes effect through LoadPoints.
  if (!fTypes[AAction]) LoadPoints(AAction);
  for (const auto& point : fTypes[AAction]->Points())
    if (AActionID == -1 || point->ActionID() == AActionID) RunOnePoint(point.get(), AObject);
}

// The condition comes before the question, so the user is not asked about a point that would not
// run. The object must not be null, as its identifier is read below.
void TZvRunAfterController::RunOnePoint(TZvRunAfterPoint* APoint, const IRef<IZvBusinessObject>& AObject) {
  if (APoint->Point()->Target() == atoNothing) return;
  if (!ZvIsBlank(APoint->Condition())) {
    // One evaluator, with its channel, serves the conditions of all points of this controller.
    if (!fEvaluator) {
      fEvaluator = std::make_unique<TZvObjectEvaluator>();
      if (IRef<IZvRepChnlACe> channels = RepChnl())
        fEvaluator->SetReportChannel(channels->CreateChannel(Supports<IZvObjectSpace>(fSiteForm->GetBaseObjectSpace())));
    }
    // Starts as an error, so the point does not run unless the evaluation reports true.
    TZvEvaluationConditionResult outcome = ZvECRError;
    const TZvEvalConditionResult result = fEvaluator->EvalCondition(AObject, nullptr, APoint->Condition());
    result.Result(outcome);
    // Denied access to data is the one failure shown to the user; a false condition or another
    // error skips the point without a message.
    if (outcome == ZvECRDataProtection) {
      UnicodeString message;
      result.ErrorMessage(message);
      ZvMessageBox(ZvApplicationTitle(), message, mdError, mdbOk, 0, 0,
                   dynamic_cast<TForm*>(fSiteForm->GetSiteAppForm()), false, 0);
      return;
    }
    if (outcome != ZvECRTrue) return;
  }
  if (!ZvIsBlank(APoint->Question()) &&
      ZvMessageBox(u"Otázka", APoint->Question(), mdConfirm, mdbYesNo, 0, 0,
                   dynamic_cast<TForm*>(fSiteForm->GetSiteAppForm()), false, 0) != mrYes)
    return;
  TStringList documents;
  documents.Add(AObject->GetOID());
  // The point runs in the modal form's mark of the context, as a modal
  // dialog would; the earlier state comes back also when the point fails.
  IRef<IZvContext> context = fSiteForm->GetSiteContext();
  IRef<IZvContextMarks> marks = Supports<IZvContextMarks>(context);
  const bool marked = marks && marks->HasMark(ZvModalFormContextMark);
  if (marks && !marked) marks->AddMark(ZvModalFormContextMark);
  // A mark that was already there belongs to an outer caller: removal stays null and the mark
  // outlives this run.
  IRef<IZvContextMarkRemoval> removal = marked ? nullptr : Supports<IZvContextMarkRemoval>(context);
  TZvScopeExit atEnd([&] { if (removal) removal->RemoveMark(ZvModalFormContextMark); });
  APoint->Point()->ExecutePoint(fSiteForm, &documents);
}

// ---------------------------------------------------------------------------
// Class information

void uRunAfterControllerInitialization() {
  using P = TZvRunAfterPoint;
  // The property and method names are given as text, so renaming a C++ member does not rename what
  // is registered here.
  TZvClassBuilder<P>(u"TZvRunAfterPoint", ZvSiteHelperObjectInfo())
      .Constructor<const UnicodeString&, const TGUID&, const TGUID&, const TGUID&, bool>()
      .ObjectProp<TZvAfterSavePrintPoint>(u"Point", &P::Point)
      .Prop(u"Condition", &P::Condition, &P::SetCondition)
      .Prop(u"Question", &P::Question, &P::SetQuestion)
      .Prop(u"ActionID", &P::ActionID, &P::SetActionID)
      .Prop(u"Name", &P::Name, &P::SetName)
      .Prop(u"Caption", &P::Caption, &P::SetCaption)
      .Prop(u"Hint", &P::Hint, &P::SetHint);
  using L = TZvRunAfterPoints;
  TZvClassBuilder<L>(u"TZvRunAfterPoints", ZvSiteHelperObjectInfo())
      .Constructor<>()
      .Call<&L::LoadFromIniFile>(u"LoadFromIniFile")
      .ValueProp<Variant>(u"Points", [](L* l) { return ZvHelperObjectsVariant(l->Points()); });
  using C = TZvRunAfterController;
  // Types is converted to a Variant anew at each reading, through the same helper as Points above.
  TZvClassBuilder<C>(u"TZvRunAfterController", ZvSiteHelperObjectInfo())
      .Constructor<TSiteForm*, const IRef<IInterface>&>()
      .Call<&C::LoadPoints>(u"LoadPoints")
      .Call<&C::RunType>(u"RunType")
      .ValueProp<Variant>(u"Types", [](C* c) { return ZvHelperObjectsVariant(c->Types()); });
}

void uRunAfterControllerFinalization() {}
