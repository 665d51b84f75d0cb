// Uniquely named temporary files and folders.
//
// Files are created with O_EXCL and owner-only permissions and never
// through a symbolic link; the default folder is a per-user folder below
// the system's temporary folder, owned by the user and closed to others.
#pragma once

#include "SysUtils.h"

class ZRLTempFunc {
 public:
  ZRLTempFunc() = delete;
  // The per-user temporary folder ($TMPDIR or /tmp, then "olvar-<uid>"),
  // with a trailing delimiter; created when missing. Empty when it cannot
  // be made safe (owned by somebody else, a symbolic link, open to others).
  static UnicodeString GetTempDir();
  // An empty new file "File_<guid parts>_~ZVT" in GetTempDir.
  static bool CreateTempFile(UnicodeString& Filename);
  // The same in Path. False on failure, Filename left on the name tried.
  // A Path with characters not allowed in paths raises EArgumentException.
  static bool CreateTempFileEx(const UnicodeString& Path, UnicodeString& Filename);
  // A new folder (26 characters of a packed GUID) in GetTempDir.
  static bool CreateTempDir(UnicodeString& Path);
  // Makes the absolute folder APath with the folders above it that are
  // missing, owner-only. The folder itself, each folder made and each
  // below one that others may write to (as /tmp) must be a real folder of
  // this user, never a link: another user could have made it first. False
  // when one is not.
  static bool ForcePrivateDirs(const UnicodeString& APath);
  // A new random GUID and its 26-character packed text.
  static TGUID NewGuid();
  static UnicodeString PackGuid(const TGUID& G);
};

inline constexpr const char16_t* STempFileSuffix = u"~ZVT";
