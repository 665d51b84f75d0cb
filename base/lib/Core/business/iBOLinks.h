// Link managers: components registered in the repository (CLASSES_ROOT,
// "\BOLinkManagers\<packed manager class>" with the values "SourceCLSID"
// and "TargetCLSID") that manage the links between objects of one source
// and one target class. The registrations are read once per process.
#pragma once

#include "iAppContext.h"

// The managers' interface; its operations belong to the managers.
struct IZvBOLinkManager : public virtual IInterface {
  static constexpr TGUID IID{0x4D0379F1, 0xFD9A, 0x42DB, {0x84, 0x41, 0x7E, 0x09, 0xBF, 0x83, 0xD3, 0xD9}};
};

inline constexpr int ZvErrBOLinkManagerNotFound = 19402;
inline constexpr const char16_t* SZvBOLinkManagerNotFound =
    u"Nepodařilo se nalézt manažeru vazeb pro zdrojové CLSID %s a cílové CLSID %s.";

// One cached registration.
class TZvBOLinkManagerRecord : public TObject {
 public:
  TZvBOLinkManagerRecord(const TGUID& ACLSID, const TGUID& ASourceCLSID, const TGUID& ATargetCLSID)
      : fCLSID(ACLSID), fSourceCLSID(ASourceCLSID), fTargetCLSID(ATargetCLSID) {}
  const TGUID& CLSID() const { return fCLSID; }
  const TGUID& SourceCLSID() const { return fSourceCLSID; }
  const TGUID& TargetCLSID() const { return fTargetCLSID; }

 private:
  TGUID fCLSID, fSourceCLSID, fTargetCLSID;
};

class CZvBOLinkManager {
 public:
  CZvBOLinkManager() = delete;
  // The manager registered for the pair, made by the context's object
  // factory; ZvError 19402 when none is registered. A failed load leaves
  // no cache behind, so the next call reads the repository again.
  static IRef<IZvBOLinkManager> New(const TGUID& ASourceCLSID, const TGUID& ATargetCLSID,
                                    const IRef<IZvApplicationContext>& AAppContext = AppContext());
  // Frees the cache; the next New reads the repository again.
  static void FreeCache();
};
