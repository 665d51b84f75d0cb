// A handful of system and string helpers: user and computer names, host
// addresses, environment variables, file lists, path and string pieces.
#pragma once

#include "StringList.h"

// Options of AdvBuildFileList.
enum : uint8_t {
  afoIncludeSubfolders = 1,  // also the files of the folders below
  afoFullPath = 2,           // full file names instead of names relative to the folder
};
using TZALFileListOptions = uint8_t;
using TZALFileMatchFunc = std::function<bool(const UnicodeString& FileName)>;

class ZALJclUtils {
 public:
  ZALJclUtils() = delete;
  static UnicodeString GetLocalUserName();
  static UnicodeString GetLocalComputerName();
  // The first address of the host as text; empty when it does not resolve.
  static UnicodeString GetIPAddress(const UnicodeString& HostName);
  // Value is cleared first; with Expand, "%NAME%" references inside the
  // value are replaced by their variables.
  static bool GetEnvironmentVar(const UnicodeString& Name, UnicodeString& Value, bool Expand);
  // Files of Path (a folder followed by a file mask, "*" when it ends in a
  // delimiter) that match; folders below are searched with
  // afoIncludeSubfolders when their name matches SubfoldersMask ("*" for
  // all). FileMatchFunc, when given, has the last word. Sorted by name.
  static bool AdvBuildFileList(const UnicodeString& Path, TStrings* Files, TZALFileListOptions Options = 0,
                               const UnicodeString& SubfoldersMask = u"*",
                               const TZALFileMatchFunc& FileMatchFunc = nullptr);
  // The folder part of a path with its trailing delimiter.
  static UnicodeString PathExtractFileDirFixed(const UnicodeString& S);
  // The part of S before SubStr; all of S when SubStr does not occur.
  static UnicodeString StrBefore(const UnicodeString& SubStr, const UnicodeString& S);
  static NativeInt StrCompare(const UnicodeString& S1, const UnicodeString& S2, bool CaseSensitive = false);
  static UnicodeString StrUpper(const UnicodeString& S);
};
