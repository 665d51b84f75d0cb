// The report channel: the shared context of a family of expression
// evaluations (object space, the map from multi-point field names to
// business classes, parameters, data sets, caches), named by a packed
// 26-character GUID and found through the application-context extension
// IZvRepChnlACe. Channels are counted: the extension keeps one reference
// until DropChannel, and whoever looked a channel up may hold it longer.
// No locks inside a channel (one thread at a time); the extension's table
// of channels is locked, since evaluation tasks make channels on pool
// threads.
#pragma once

#include "iAppContext.h"
#include "iGenericsCollections.h"
#include "qrexpr.h"

class TZvParameters;
struct IZvObjectSpace;

// Whoever shares one pair of parameter lists among several channels.
struct IZvValueCrossCache : public virtual IInterface {
  static constexpr TGUID IID{0x2F75FE59, 0xBCCD, 0x4DB1, {0x84, 0x78, 0x20, 0xCF, 0x82, 0x12, 0xDB, 0x29}};
  virtual TZvParameters* GetUserParams() = 0;
  virtual TZvParameters* GetValuesParams() = 0;
};

class TZvValueCrossCache : public TInterfacedObject, public virtual IZvValueCrossCache {
 public:
  void AfterConstruction() override;
  ~TZvValueCrossCache() override;
  TZvParameters* GetUserParams() override { return fUserParams; }
  TZvParameters* GetValuesParams() override { return fValuesParams; }

 private:
  TZvParameters* fUserParams = nullptr;
  TZvParameters* fValuesParams = nullptr;
};

class TZvReportObjectManager : public TObject {
 public:
  TZvReportObjectManager();
  ~TZvReportObjectManager() override;
  // Lines «NAME=CLASS» (CLASS a packed GUID), replacing the earlier ones.
  void SetFieldClasses(const TStrings& AList);
  const TStringList& FieldClasses() const { return *fFieldClasses; }
  // The class of an exact name anywhere, else (APartial) of the first line
  // that begins with the name; empty when none.
  UnicodeString GetFieldCLSID(const UnicodeString& AField, bool APartial);
  // The field Rest of the business object AOID names, for a multi-point
  // name «DATASET.FIELD.REST»; an empty text when the object is missing.
  TQREvResult EvaluateDatasetField(const UnicodeString& ADateTimeMask, const UnicodeString& ADatasetField,
                                   const UnicodeString& AOID);
  IRef<IZvObjectSpace> ObjectSpace() const;
  void SetObjectSpace(const IRef<IZvObjectSpace>& AValue);

 private:
  TStringList* fFieldClasses;
  IRef<IZvObjectSpace> fObjectSpace;
};

class TZvObjectCache : public TObject {
 public:
  TZvObjectCache();
  void Add(const UnicodeString& AKey, const IRef<IInterface>& AObject);
  bool Get(const UnicodeString& AKey, IRef<IInterface>& AObject);

 private:
  IRef<IZvStrings<IRef<IInterface>>> fCache;
};

class TZvReportChannel : public TInterfacedObject {
 public:
  TZvReportChannel();
  ~TZvReportChannel() override;

  const UnicodeString& ID() const { return fID; }
  void SetID(const UnicodeString& AValue) { fID = AValue; }
  TZvReportObjectManager* ObjectManager() const { return fObjectManager; }
  void SetObjectManager(TZvReportObjectManager* AValue) { fObjectManager = AValue; }
  TZvParameters* GetUserParams();
  TZvParameters* GetValuesParams();
  const IRef<IInterface>& DataBag() const { return fDataBag; }
  void SetDataBag(const IRef<IInterface>& AValue) { fDataBag = AValue; }
  IRef<IZvObjectSpace> GetObjectSpace() const;
  void SetObjectSpace(const IRef<IZvObjectSpace>& Value);
  TObject* ReportManager() const { return fReportManager; }
  void SetReportManager(TObject* AValue) { fReportManager = AValue; }
  TZvObjectCache* ObjectCache() const { return fObjectCache; }
  void SetObjectCache(TZvObjectCache* AValue) { fObjectCache = AValue; }
  // The form the channel's reports belong to (not owned).
  TObject* GetParentForm() const { return fParentForm; }
  void SetParentForm(TObject* Value);
  const IRef<IZvDictionary<UnicodeString, TQREvResult>>& GetResultCache() const { return fResultCache; }
  const IRef<IZvValueCrossCache>& ValueCrossCache() const { return fValueCrossCache; }
  void SetValueCrossCache(const IRef<IZvValueCrossCache>& AValue) { fValueCrossCache = AValue; }
  void FillDataSetsList(const IRef<IZvList<TDataSet*>>& ADataSets);
  void SetDataSetsList(const IRef<IZvList<TDataSet*>>& ADataSets);

 private:
  UnicodeString fID;
  TZvReportObjectManager* fObjectManager;
  IRef<IZvValueCrossCache> fValueCrossCache;
  TZvParameters* fUserParams;
  TZvParameters* fValuesParams;
  IRef<IInterface> fDataBag;
  IRef<IZvList<TDataSet*>> fDataSets;
  TObject* fReportManager = nullptr;
  TZvObjectCache* fObjectCache;
  TObject* fParentForm = nullptr;
  IRef<IZvDictionary<UnicodeString, TQREvResult>> fResultCache;
};

// The channels of the process, by identifier.
struct IZvRepChnlACe : public virtual IZvApplicationContextExtension {
  static constexpr TGUID IID{0x2619DAC3, 0x5BB9, 0x4F20, {0xB0, 0xEE, 0xBC, 0x2E, 0xF8, 0x7B, 0xA9, 0xEE}};
  virtual UnicodeString CreateChannel(const IRef<IZvObjectSpace>& AObjectSpace) = 0;
  virtual UnicodeString CreateChannel(const IRef<IZvObjectSpace>& AObjectSpace,
                                      const IRef<IZvValueCrossCache>& AValueCrossCache) = 0;
  // Forgets the channel; it is freed when its last holder lets go.
  virtual void DropChannel(const UnicodeString& AChannelID) = 0;
  // Nil for an unknown (or empty) identifier.
  virtual IRef<TZvReportChannel> ChannelByID(const UnicodeString& AChannelID) = 0;
};

// Registers the channel extension and the function library in a context
// (the framework project does it in the process context).
void ZvRegisterReportChannels(const IRef<IZvApplicationContext>& AContext);
// The two extensions alone (a context may take another library).
IRef<IZvApplicationContextExtension> ZvNewReportChannelsACe();
IRef<IZvApplicationContextExtension> ZvNewReportFunctionLibraryACe();

// Unit start and end: the registration with the framework project.
void uRepChnlInitialization();
void uRepChnlFinalization();

// The class identifier whose multi-point names the element rewrites to
// «DATASET.ID.FIELD».
extern const TGUID kZvRepChnlRewriteClass;
