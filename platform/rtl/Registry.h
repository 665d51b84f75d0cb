// Stand-in for the per-user registry (HKEY_CURRENT_USER): keys of text
// values kept in one small file of the user's, "registry" in the folder
// $XDG_CONFIG_HOME/olvar (else ~/.config/olvar). The folder is made
// owner-only, the file owner-only and opened without following links; a
// file that is not a regular file of the user's reads as empty. A write
// replaces the file whole (a temporary file, then a rename). Key paths use
// "\" and, like value names, compare ignoring case.
#pragma once

#include <map>
#include <vector>

#include "SysUtils.h"

class TRegistry {
 public:
  // The folder of the file; tests point it elsewhere (empty: the default).
  static UnicodeString Folder();
  static void SetFolder(const UnicodeString& AFolder);
  static UnicodeString FileName();

  // False when the key does not exist and may not be made. A key made here
  // is written at once.
  bool OpenKey(const UnicodeString& AKey, bool ACanCreate);
  void CloseKey() { fKey.clear(); }
  bool KeyExists(const UnicodeString& AKey);
  // In the open key.
  bool ValueExists(const UnicodeString& AName);
  // The empty text for a missing value.
  UnicodeString ReadString(const UnicodeString& AName);
  // Raises ERegistryException when the file cannot be written.
  void WriteString(const UnicodeString& AName, const UnicodeString& AValue);
  // False when there was no such value.
  bool DeleteValue(const UnicodeString& AName);

 private:
  UnicodeString fKey;
};

ZRL_DECLARE_EXCEPTION(ERegistryException, Exception);
