// Repository descriptors: persistent objects that live in one key of the
// repository. TZvCustomDescriptor ties an object to its key: it opens the
// key for reading (the data is read at once) or for writing (nothing is
// read; the caller fills the fields and writes between BeginUpdate and
// EndUpdate), owns a repository facade while it needs one, and reads the
// language branch of its key for foreign-language clients.
// TZvVersionStreamedDescriptor keeps the whole object as one versioned
// stream in the value "Data" of its key: a one-element variant array whose
// element is the object's persistent bytes (class identifier, version,
// then the fields of the class).
#pragma once

#include <memory>

#include "iAppContext.h"
#include "iRepository.h"
#include "uParams.h"
#include "uPersistent.h"

class TZvRepository;

ZRL_DECLARE_EXCEPTION(EDescriptor, Exception);
ZRL_DECLARE_EXCEPTION(EDescriptorParamIsNil, EDescriptor);
ZRL_DECLARE_EXCEPTION(EDescriptorUnsuportedDataType, EDescriptor);
ZRL_DECLARE_EXCEPTION(EDescriptorUnsupportedObjectDataType, EDescriptor);
ZRL_DECLARE_EXCEPTION(EDescriptorObjectDataTypeIsNil, EDescriptor);

inline constexpr const char16_t* SZvDescriptorTypeOpenInBeginUpdate = u"TypeOpenInBeginUpdate";
inline constexpr const char16_t* SZvDescriptorTypeOpenInEndUpdate = u"TypeOpenInEndUpdate";
inline constexpr const char16_t* SZvDescriptorCannotOpenKey = u"Nejde otevřít klíč %s.\r\n%s";
inline constexpr const char16_t* SZvDescriptorNoForeignWrite =
    u"Descriptor %s nepodporuje zápis v režimu cizojazyčného klienta";
inline constexpr const char16_t* SZvDescriptorForeignNeedsRoot =
    u"Deskriptor, který podporuje cizojazyčné verze, musí mít nastaveno ROOT jako DefaultRootKey";
inline constexpr const char16_t* SZvDescriptorCrateIsNil = u"Přepravka je nil!";
inline constexpr const char16_t* SZvDescriptorObjectPropIsNil = u"Objektová vlastnost %s je nil!";
inline constexpr const char16_t* SZvDescriptorObjectPropUnsupported = u"Typ %0:s objektové vlastnosti %1:s není podporován!";
inline constexpr const char16_t* SZvDescriptorPropUnsupported = u"Properta %s je nepodporovaného typu!";

class TZvCustomDescriptor : public TZvPersistent {
 public:
  // The context must be given.
  explicit TZvCustomDescriptor(const IRef<IZvApplicationContext>& AAppContext);
  ~TZvCustomDescriptor() override;

  bool IsOpen() const { return fIsOpen; }
  TZvRepository* Repository() { return GetRepository(); }
  TZvTypeOpen TypeOpen() const { return fTypeOpen; }
  TZvRootKey DefaultRoot() const { return fDefaultRoot; }
  const UnicodeString& DefaultKey() const { return fDefaultKey; }
  TZvParameters* Params() const { return fParams.get(); }
  const IRef<IZvApplicationContext>& AppContext() const { return fAppContext; }

  // Makes the facade on first use (one use counted) and sets its root to
  // the descriptor's.
  virtual TZvRepository* GetRepository();
  virtual bool SetTypeOpen(TZvTypeOpen ATypeOpen);
  virtual bool UseLocalStorage() { return true; }
  virtual void BeginUpdate();
  virtual void EndUpdate();
  virtual bool BeginRepository();
  virtual void EndRepository();
  virtual void DoRefresh() {}
  virtual void Flush();
  virtual bool OpenParams(TZvTypeOpen ATypeOpen, TZvRootKey ADefaultRoot, const UnicodeString& ADefaultKey);
  virtual bool SupportsNonNativeClient() { return false; }
  virtual void Close();

  void Refresh();
  // The published properties into the list, one parameter each.
  void ExportProperties(TZvParameters* ACrate);
  UnicodeString DescriptorClassName() const;

 protected:
  std::unique_ptr<TZvRepository> fRepository;
  int fUpdateCount = 0;
  int fRepositoryCount = 0;
  TZvRootKey fDefaultRoot = ROOT;
  UnicodeString fDefaultKey;
  std::unique_ptr<TZvParameters> fParams;
  TZvTypeOpen fTypeOpen = toReadOnly;
  bool fIsOpen = false;
  IRef<IZvApplicationContext> fAppContext;
};

class TZvVersionStreamedDescriptor : public TZvCustomDescriptor {
 public:
  using TZvCustomDescriptor::TZvCustomDescriptor;

  const UnicodeString& ID() const { return fID; }
  int32_t Version() { return GetVersion(); }
  int32_t ReadVersion() const { return fReadVersion; }
  UnicodeString DescriptorKey() { return GetDescriptorKey(); }

  bool Open(const UnicodeString& AID, TZvTypeOpen ATypeOpen);
  bool Delete(const UnicodeString& AID);

  void ReadData(TZvReader& Reader) override;
  void WriteData(TZvWriter& Writer) override;
  void DoRefresh() override;
  void Flush() override;

  virtual int32_t GetVersion() { return 1; }
  virtual TZvRootKey GetRootKey() { return ROOT; }
  // The folder key of the descriptor kind.
  virtual UnicodeString GetDescriptorKey() = 0;
  // Resets the fields when the stored element is no byte array.
  virtual void ClearData() {}

 protected:
  int32_t fReadVersion = 0;
  UnicodeString fID;
};

// The key with one trailing "\" ensured.
UnicodeString ZvIncludeTrailingKeyDelimiter(const UnicodeString& AKey);

void uDescriptorsInitialization();
void uDescriptorsFinalization();
