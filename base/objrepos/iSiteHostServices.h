// Services of the host application that a site form calls and this module
// does not implement: the operation rights of the application context,
// the lookup classes' default masks, and the print and export sites that
// print or export a definition without its selection dialog. Only the
// questions asked and the answers relied on are declared.
#pragma once

#include "Forms.h"
#include "iAppContext.h"
#include "uParams.h"

struct IZvContext;

// May the context's user perform the operation on the site (its packed
// CLSID or another packed site GUID)?
struct IZvOperationRightsACe : public virtual IZvApplicationContextExtension {
  static constexpr TGUID IID{0xE44A4A83, 0xA2E3, 0x47A9, {0x94, 0x72, 0x84, 0x0D, 0x47, 0x92, 0x84, 0xC3}};
  virtual bool CanPerformOperation(const IRef<IZvContext>& AContext, const UnicodeString& APackedSite,
                                   const TGUID& AOperation) = 0;
};

// A lookup class of the host, made for its class identifier by the
// application context's class-object factory (IZvObjectFactoryACe).
struct IZvRollClass : public virtual IInterface {
  static constexpr TGUID IID{0x3C7E52A1, 0x9D04, 0x4B8E, {0xA6, 0x1F, 0x52, 0x0B, 0xE8, 0x37, 0xC9, 0x14}};
  virtual int32_t GetDefaultSecurityMask(const IRef<IInterface>& AObjectSpace) = 0;
  // The field a roll edit of the class shows beside itself; none by default.
  virtual UnicodeString GetConnectedControlField() { return UnicodeString(); }
};

// The host's print site (a contextual object of the site context): prints
// a report definition with the parameters (the documents' restriction in
// "LINK_VALUES") to the printer, to a file or to e-mail. A command line
// and a file kind are data for the host; this module never runs one.
inline constexpr TGUID CLSID_ZvPrintSite{0x742550BB, 0xD307, 0x11D2, {0x99, 0x15, 0x00, 0xE0, 0xED, 0x01, 0x11, 0xA9}};
struct IZvPrintSite : public virtual IInterface {
  static constexpr TGUID IID{0x22685DE1, 0x499B, 0x11D3, {0x95, 0xE3, 0x00, 0x50, 0x04, 0x74, 0x6B, 0x20}};
  virtual void Print(const UnicodeString& ADefinition, TZvParameters* AParams, TCustomForm* AParentForm) = 0;
  virtual void PrintToFile(const UnicodeString& ADefinition, TZvParameters* AParams, const UnicodeString& ACommand,
                           int32_t AKind) = 0;
  virtual void PrintToEmail(const UnicodeString& ADefinition, TZvParameters* AParams, int32_t AKind) = 0;
};

// The host's export sites (export and B2B export definitions): true when
// the export goes on asynchronously (the site then stays open and posts
// the after-save step when done).
inline constexpr TGUID CLSID_ZvExportSite{0x159496E4, 0xA02E, 0x494D, {0x91, 0xA8, 0xF2, 0xAE, 0xB9, 0xAE, 0x16, 0xA9}};
inline constexpr TGUID CLSID_ZvB2BExportSite{0x09467CD8, 0xCA44, 0x45E6, {0x83, 0xEB, 0x89, 0xAB, 0xEA, 0xCC, 0x59, 0x0D}};
struct IZvExportSite : public virtual IInterface {
  static constexpr TGUID IID{0x2610F0FC, 0xD42B, 0x4178, {0x8E, 0x3B, 0x67, 0xF2, 0xE7, 0x08, 0x5B, 0x36}};
  virtual bool Export(TObject* ASiteForm, const IRef<IZvContext>& AContext, const UnicodeString& ADefinition,
                      TZvParameters* AParams) = 0;
};

// A context that can also take a mark off again (the run-after points put
// the modal-form mark back as they found it).
struct IZvContextMarkRemoval : public virtual IInterface {
  static constexpr TGUID IID{0x5D2A8C71, 0x4E0B, 0x4F93, {0xB6, 0x27, 0x91, 0xC4, 0x0A, 0x5E, 0x38, 0xD2}};
  virtual void RemoveMark(const TGUID& AMark) = 0;
};
