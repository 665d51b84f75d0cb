// Logging of a business object's data changes: the object's side
// (IZvDataChangesLogging), the record of the host's log class that a save
// or delete writes (IZvDataChangesLog) and the kinds of change.
#pragma once

#include "iBusinessObjects.h"

class TStream;

// The kind of change a save or delete reports.
enum TZvBusinessObjectOperation : int32_t { boInsert = 0, boUpdate = 1, boDelete = 2 };
// How a log record keeps its data.
enum TZvLogDataFormat : int32_t { ldfBinary, ldfText };

// The host's log class: one record per logged save or delete.
inline constexpr TGUID CLSID_ZvDataChangesLog{0x87D32477, 0xA46A, 0x40AD, {0xA0, 0x9E, 0x0F, 0x1C, 0xD3, 0xAC, 0xFE, 0xCB}};

struct IZvDataChangesLogging : public virtual IInterface {
  static constexpr TGUID IID{0x49D9BC56, 0xB720, 0x42B0, {0xB0, 0xFF, 0x47, 0x73, 0xFB, 0x28, 0x23, 0x0D}};
  // The class's switch.
  virtual bool SupportsDataChangesLogging() = 0;
  // Set on an owned object whose changes go into its owner's record.
  virtual bool GetDoNotSaveChangesSeparately() = 0;
  virtual void SetDoNotSaveChangesSeparately(bool AValue) = 0;
  virtual bool IsAnyOperationLogged() = 0;
  // What tells a row to a reader of the log (its position, say), now and
  // as kept with the original values.
  virtual UnicodeString GetCollectionIdentityString() = 0;
  virtual UnicodeString GetOldCollectionIdentityString() = 0;
  // Nested: logging runs while every Disable has had its Enable.
  virtual void DisableDataChangesLogging() = 0;
  virtual void EnableDataChangesLogging() = 0;
};

// A record of the log class (a business object of the host).
struct IZvDataChangesLog : public virtual IZvBusinessObject {
  static constexpr TGUID IID{0x12AF992D, 0xB44D, 0x47ED, {0x9E, 0x30, 0x78, 0x0F, 0xC4, 0x29, 0x8D, 0x79}};
  // The logged class in packed form, the object's identifier, the kind of
  // change and the change list as a persistent stream (read at the call).
  virtual void SetCLSID(const UnicodeString& AValue) = 0;
  virtual void SetObj_ID(const UnicodeString& AValue) = 0;
  virtual void SetStatus(int32_t AValue) = 0;
  virtual void SetLogData(TStream* AValue) = 0;
  virtual void SetObjectName(const UnicodeString& AValue) = 0;
  virtual TZvLogDataFormat GetLogDataFormat() = 0;
  virtual void SetLogDataFormat(TZvLogDataFormat AValue) = 0;
};

// The monikers of document links (host classes answer it): the class of
// a "...Document_ID" link follows its sibling "...DocumentType" field.
struct IZvDocumentLinkMoniker : public virtual IInterface {
  static constexpr TGUID IID{0xCD9C3800, 0x351C, 0x11D3, {0xA0, 0xFC, 0x00, 0x60, 0x08, 0xAB, 0xDC, 0x8E}};
};
