// Path resolution and splitting, shortening for display, file masks,
// relative paths, file existence and size, special folders.
//
// The path rules are pure functions of their texts and take the delimiter
// as an argument: the module itself works with "/" (PathDelim), while texts
// written for Windows ("\", drive letters, "\\server\share") are handled
// with '\\'. Drive letters and UNC roots are recognised only with '\\'.
#pragma once

#include "iZRLFile.h"

inline constexpr Char PathDelim = u'/';

class ZRLFile {
 public:
  ZRLFile() = delete;

  // Path against BasePath, then "." and ".." resolved; a path still
  // relative is made absolute against the current directory.
  static UnicodeString GetFullPath(StringView Path, StringView BasePath, Char ADelim = PathDelim);
  // "C:\dir\sub\file.txt" -> "C:\", "dir\sub\", "file.txt";
  // "\\srv\share\dir\f.txt" -> "\\srv\", "share\dir\", "f.txt".
  static void SplitPathToParts(StringView AFullPath, UnicodeString& ADrive, UnicodeString& APath,
                               UnicodeString& AFile, Char ADelim = PathDelim);
  // Drive, the start of the folder part, "...", file name.
  static UnicodeString TrimPathWithEllipsis(StringView APath, int ACount, Char ADelim = PathDelim);
  // True when an entry of that name exists and is not a directory.
  static bool Exists(StringView AName);
  // True when an entry of that name exists and is no regular file (a link
  // followed): a pipe, a device, a socket or a folder. Opening a pipe to
  // read waits for a writer that may never come, so such a name is refused
  // before it is opened.
  static bool IsSpecialFile(StringView AName);
  // Size of the first entry matching the name (wildcards allowed), -1 when none.
  static int64_t FileSize(StringView AName);
  static void FileClose(NativeUInt Handle);
  // The text after the last "\" or ":".
  static UnicodeString ExtractFileNameFromWindowsPath(StringView FileName);
  // True when ASubject matches any mask of a ";"-separated list.
  static bool MatchesMasks(StringView ASubject, StringView AMasks);
  // AbsPath relative to the folder BasePath ("..\other\f.txt", ".\f.txt");
  // empty when there is none (other drive or server) or it is too long.
  static UnicodeString PathRelativePathTo(StringView AbsPath, StringView BasePath, Char ADelim = PathDelim);
  // The folder of a CSIDL value without a trailing delimiter (the XDG
  // folders of the user on this system); empty for virtual folders. The
  // personal folder is the documents folder of the desktop's user folders
  // (the home folder's "Documents" when none is set).
  static UnicodeString GetSpecialFolderLocation(int AFolderType);
  // The user's local application-data folder + "Kvor Software" + delimiter,
  // created (owner-only) when missing.
  static UnicodeString GetKvorLocalAppDataDir();

  // The operating system's reason for an error number in the user's words,
  // for the errors file operations meet (a full disk, a read-only one, no
  // right, a missing folder, ...); others in the system's own text.
  static UnicodeString SystemErrorText(int AErrno);
  // Gives the file ATmp the name ATarget, never over an existing file
  // (an exclusive rename, else a hard link, else an exclusive claim of the
  // name that only this call replaces): 0 when done, EEXIST when the name is
  // taken, else the error number, ATmp then left in place.
  static int RenameNoReplace(const char* ATmp, const char* ATarget);
};

// CSIDL values the special-folder lookup knows.
enum : int {
  CSIDL_DESKTOP = 0x0000,
  CSIDL_PERSONAL = 0x0005,
  CSIDL_APPDATA = 0x001A,
  CSIDL_LOCAL_APPDATA = 0x001C,
  CSIDL_COMMON_APPDATA = 0x0023,
  CSIDL_PROFILE = 0x0028,
};

// The refusal of a name IsSpecialFile holds.
inline constexpr const char16_t* SZRLFileNotRegular = u"Soubor \"%s\" není běžný soubor.";
inline constexpr const char16_t* SKvorProductFolder = u"Kvor Software";
inline constexpr const char16_t* SZRLFileSpecialFolderError =
    u"Chyba při volání winapi funkce SHGetSpecialFolderLocation";
