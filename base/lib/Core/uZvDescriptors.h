// Class descriptors of the framework's repository: one record per COM
// class under "\CLASSES_ROOT", keyed by the class ID in its packed text.
// This module has no repository database; the records live in a
// process-wide store that the descriptors read and write.
#pragma once

#include <map>

#include "iAppContext.h"
#include "iZvObjects.h"

enum TZvOpenType { toReadOnly, toReadWrite, toWriteOnly };

struct TZvClassDescriptorData {
  TZvComObjectRemote Remote = corLocal;
  UnicodeString Description;
  UnicodeString Name;
  UnicodeString RelativePath;
};

// The repository's classes root, keyed by the packed class ID.
std::map<UnicodeString, TZvClassDescriptorData>& ZvClassesRoot();

class TZvClassDescriptor : public TObject {
 public:
  explicit TZvClassDescriptor(const IRef<IZvApplicationContext>& AAppContext);

  void BeginRepository() { ++FRepositoryLevel; }
  void EndRepository() {
    if (FRepositoryLevel > 0) --FRepositoryLevel;
  }
  // Open with toWriteOnly prepares the record without reading it.
  bool Open(const TGUID& AClassID, TZvOpenType AOpenType);
  bool Delete(const TGUID& AClassID);
  // Raise the framework errors 1801 and 1802 on a descriptor opened for
  // reading; the outermost EndUpdate stores the record.
  void BeginUpdate();
  void EndUpdate();
  void SetRelativePath(StringView ABase, StringView AFullPath);

  TZvClassDescriptorData Data;

 private:
  IRef<IZvApplicationContext> FAppContext;
  UnicodeString FKey;
  TZvOpenType FOpenType = toReadOnly;
  bool FOpen = false;
  int FUpdateLevel = 0;
  int FRepositoryLevel = 0;
};
