// The data-change log of a business object: a save or delete of a class
// whose changes are logged writes one record of the host's log class in
// the object's own transaction, so the object and its record are committed
// together or not at all. The change list is taken before anything is
// written, while the originals still hold the values from before.
#include "uBusObj.h"

#include "Classes.h"
#include "iZRLGuids.h"
#include "iZRLStrings.h"
#include "uError.h"
#include "uGenericsSpecializedCollections.h"

bool TZvCustomBusinessObject::IsOperationLogged(TZvBusinessObjectOperation AOperation) {
  IRef<IZvObjectSpaceInternalServices> services = Supports<IZvObjectSpaceInternalServices>(GetObjectSpace());
  IRef<IZvIntegerStrings> settings = services ? services->GetDataChangesSettings() : nullptr;
  int32_t bits = 0;
  if (!settings || !settings->TryGetValue(fPackedClsid, bits)) return false;
  return ((bits >> static_cast<int32_t>(AOperation)) & 1) != 0;
}

bool TZvCustomBusinessObject::IsAnyOperationLogged() {
  return IsOperationLogged(boInsert) || IsOperationLogged(boUpdate) || IsOperationLogged(boDelete);
}

bool TZvCustomBusinessObject::LoggingChanges() {
  return SupportsDataChangesLogging() && fDataChangesLoggingBlock == 0 && !fDoNotSaveChangesSeparately;
}

void TZvCustomBusinessObject::StartSaveChangesToLogObject(TZvBusinessObjectOperation AStatus) {
  RunProfiled(u"LogDataChanges", [&] {
    if (LoggingChanges() && IsOperationLogged(AStatus)) CollectChangesToLogObject(AStatus);
  });
}

void TZvCustomBusinessObject::CollectChangesToLogObject(TZvBusinessObjectOperation AStatus) {
  std::unique_ptr<TZvParameters> changes = std::make_unique<TZvParameters>();
  SaveChangesToParameters(changes.get(), AStatus);
  IRef<IZvBusinessObject> record = GetObjectSpace()->CreateObject(CLSID_ZvDataChangesLog);
  fLogObject = Supports<IZvDataChangesLog>(record);
  if (!fLogObject) throw EIntfCastError(u"Interface not supported");
  fLogObject->SetExplicitTransaction(true);
  fLogObject->NewWithoutIdentity();
  fLogObject->SetCLSID(fPackedClsid);
  fLogObject->SetObj_ID(GetOID());
  fLogObject->SetStatus(AStatus);
  TMemoryStream stream;
  changes->SaveToStream(stream);
  stream.SetPosition(0);
  fLogObject->SetLogData(&stream);
}

void TZvCustomBusinessObject::FinishSaveChangesToLogObject(TZvBusinessObjectOperation AStatus) {
  RunProfiled(u"SaveDataChanges", [&] {
    if (!fLogObject || !LoggingChanges() || !IsOperationLogged(AStatus)) return;
    const UnicodeString name = GetDisplayName();
    fLogObject->SetObjectName(name.substr(0, ZRLString::WholeCharEdge(name, 50)));
    try {
      fLogObject->Save();
    } catch (const ZvError& e) {
      throw ZvError::CreateFmt(e.ErrorCode(),
                               u"Sledování změn: Při ukládání záznamu ID:\"%0:s\", \"%1:s\" nastala chyba:%2:s",
                               e.Severity(), {GetOID(), ClassName(), UnicodeString(e.Message())});
    }
  });
}

// An owner's change list takes this object's changes into the owner's record
// for the one save or delete that follows; afterwards a save of the object
// alone writes a record of its own again.
void TZvCustomBusinessObject::EndJointLogging() { fDoNotSaveChangesSeparately = false; }
