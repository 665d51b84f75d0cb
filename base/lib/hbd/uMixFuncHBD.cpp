/*
 * Works on bank statement files: finds the fixed one that the settings name, and later keeps,
 * moves or deletes a processed one. ManageStatementFileAfterProcesing turns the action number into
 * its text, checks that the files exist and then unlinks them, or makes the folder and renames
 * into it. Paths go through Sys to UTF-8 for the system calls.
 */
#include "uMixFuncHBD.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "WholeFile.h"
#include "iZRLStrings.h"
#include "uHBDServices.h"
#include "uHBDSettings.h"

namespace {
std::string Sys(const UnicodeString& s) { return StringToUTF8(s); }

// Creates the path level by level: "/a/b" makes "/a" and then "/a/b". Starting at index 1 skips
// the leading slash, which would give an empty part. A level that already exists is passed over.
bool MakeFolder(const UnicodeString& AFolder) {
  std::string p = Sys(AFolder);
  for (size_t i = 1; i <= p.size(); ++i)
    if (i == p.size() || p[i] == '/') {
      const std::string part = p.substr(0, i);
      if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
  return true;
}

UnicodeString NameOnly(const UnicodeString& f) {
  const size_t p = f.find_last_of(u'/');
  return p == UnicodeString::npos ? f : f.substr(p + 1);
}

// Moves without replacing a file already at the target, also one that
// appears there while the move is under way: the one exclusive rename
// decides.
bool MoveInto(const UnicodeString& AFile, const UnicodeString& AFolder) {
  UnicodeString folder = AFolder;
  if (!folder.empty() && folder.back() != u'/') folder += u'/';
  const UnicodeString target = folder + NameOnly(AFile);
  return RenameNoReplace(Sys(AFile).c_str(), Sys(target).c_str()) == 0;
}

int ArchiveFileCount(const UnicodeString& AArchive);
}  // namespace

bool CFxHBDUtil::FileExists(const UnicodeString& AFileName) {
  struct stat st;
  return !AFileName.empty() && ::stat(Sys(AFileName).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool CFxHBDUtil::ExistsDefaultImportFileName(TZvParameters& AHBDParams, const UnicodeString& AImportPathParamName,
                                             UnicodeString& ADefaultImportFileName) {
  // Cleared first, so that every false return leaves the name empty.
  ADefaultImportFileName.clear();
  if (!HBDParamExists(AHBDParams, HBDKey::SupportDefaultImportFileName) ||
      !HBDParamExists(AHBDParams, HBDKey::DefaultImportFileName) ||
      !HBDParamExists(AHBDParams, AImportPathParamName) ||
      !HBDParamBool(AHBDParams, HBDKey::SupportDefaultImportFileName, false))
    return false;
  // Path "/in" and name "a.sta" give "/in/a.sta". With a blank path the name stands alone and is
  // looked up from the working directory.
  UnicodeString path = Trim(HBDParamStr(AHBDParams, AImportPathParamName, u""));
  if (!path.empty() && path.back() != u'/') path += u'/';
  const UnicodeString name = path + Trim(HBDParamStr(AHBDParams, HBDKey::DefaultImportFileName, u""));
  if (ZRLString::IsBlank(HBDParamStr(AHBDParams, HBDKey::DefaultImportFileName, u"")) || !FileExists(name)) return false;
  ADefaultImportFileName = name;
  return true;
}

bool CFxHBDUtil::BankAccountIsEmpty(const UnicodeString& ABankAccount) {
  // A slash with nothing around it counts as no account, also between blanks: " / " is empty.
  const UnicodeString t = Trim(ABankAccount);
  return t.empty() || t == u"/";
}

UnicodeString CFxHBDUtil::CorrectSpecSymbol(const UnicodeString& AValue) {
  // The cut comes before the test, so only the first 10 characters decide: "0000000000" gives an
  // empty text, "0000000012" stays whole with its zeros.
  UnicodeString v = AValue.substr(0, 10);
  if (!v.empty() && v.find_first_not_of(u'0') == UnicodeString::npos) return UnicodeString();
  return v;
}

// ManageStatementFileAfterProcesing compares these texts to choose its branch, so the three must
// stay different from each other.
UnicodeString CFxHBDUtil::StatementFileActionText(int32_t AActionType) {
  switch (AActionType) {
    case 0: return u"Ponechat v původní složce";
    case 1: return u"Přesunout do vybrané složky";
    case 2: return u"Smazat";
  }
  return UnicodeString();
}

bool CFxHBDUtil::ManageStatementFileAfterProcesing(const TZvStatementFileAction& AFileAct, bool AAuto) {
  if (AFileAct.ActionType < 0 || AFileAct.ActionType > 2 || !AFileAct.ProcessedAll) return false;
  // The archive shares the statement's fate only if it holds a single file, since other files in
  // it would go with it. With AAuto it is left alone.
  const bool withArchive = AFileAct.Zipped && !ZRLString::IsBlank(AFileAct.ZippedFileName) && !AAuto &&
                           FileExists(AFileAct.ZippedFileName) && ArchiveFileCount(AFileAct.ZippedFileName) == 1;
  const UnicodeString action = StatementFileActionText(AFileAct.ActionType);
  if (action == StatementFileActionText(2)) {
    // There is no recycle bin to hand the file to: it is removed.
    if (!FileExists(AFileAct.StatementFileName)) return false;
    ::unlink(Sys(AFileAct.StatementFileName).c_str());
    if (withArchive) {
      ::unlink(Sys(AFileAct.ZippedFileName).c_str());
      return false;
    }
    return true;
  }
  if (action == StatementFileActionText(1)) {
    const UnicodeString folder = Trim(AFileAct.StatementMoveFolder);
    // The folder must be absolute, so that the target does not depend on the working directory.
    if (!FileExists(AFileAct.StatementFileName) || folder.empty() || folder[0] != u'/') return false;
    if (!MakeFolder(folder)) return false;
    if (!MoveInto(AFileAct.StatementFileName, folder)) return false;
    if (withArchive) return MoveInto(AFileAct.ZippedFileName, folder);
    return true;
  }
  return false;
}

namespace {
int ArchiveFileCount(const UnicodeString& AArchive) { return HBDArchiveFileCount(AArchive); }
}  // namespace
