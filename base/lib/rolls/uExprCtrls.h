// Export definitions: a tree of nodes that turns the rows of named data sets
// into plain text or XML written to a stream. The root is a definition (a
// concrete descendant outside this layer supplies the data sets, the
// function environment, conditions, scripts and the object space); bands
// pass over rows, repeat content or group rows with headers and footers;
// results write one value each.
//
// A run is Prepare on the root, Export of the root in epRows, UnPrepare.
// GetUsedFields before it lists the data-set fields the tree reads and
// prepares its expressions: a protected field is then read through the
// row's business object. Every use during an export takes a setting's
// prepared value when that is not empty, else the setting itself.
#pragma once

#include <memory>
#include <vector>

#include "DB.h"
#include "Encoding.h"
#include "TypInfo.h"
#include "UITypes.h"
#include "iDataSetPrepared.h"
#include "iGenericsCollections.h"
#include "iZRLObjects.h"
#include "qrexpr.h"
#include "uError.h"
#include "uInspectorWrapper.h"
#include "uRepChnl.h"

struct IZvObjectSpace;
struct IZvDisplayFormats;
class TZvCustomExportable;
class TZvCustomExportDefinition;
class TZvExportable;
class TZvExportableGroupBand;
class TZvCustomExportableResult;

enum TZvItemExportKind : uint8_t { iekPlainText, iekXMLTag, iekXMLAttr };
enum TZvSysDataType : uint8_t { sdtTime, sdtDate, sdtDateTime, sdtExportTitle };
enum TZvExportFindOption : uint8_t { foCaseSensitive, foWholeWordsOnly, foRegularExpression };
using TZvExportFindOptions = TSet<TZvExportFindOption>;
enum TZvExportEncodingType : uint8_t {
  eeWINDOWS_1250,
  eeUTF_8,
  eeISO_8859_2,
  eeCP_852,
  eeCP_895,
  eeUTF_16,
  eeUTF_16BE
};
// The phases a node is exported in. Every node's set holds the last value,
// which no operation passes: a content step given it fails its assertion.
enum TZvExportPhase : uint8_t { epRows, epGroupHeader, epGroupFooter, epReserved };
using TZvExportPhases = TSet<TZvExportPhase>;
enum TZvGroupBandState : uint8_t { gbsValueChanged, gbsBandStarted };
using TZvGroupBandStates = TSet<TZvGroupBandState>;

// The code page GetEncodingObj asks for, by encoding; the first entry is the
// localization's ANSI code page, set at unit initialization.
extern int ZvExportEncodingCodePages[7];

struct TZvExportSearchResult {
  UnicodeString Name;         // display name of the node
  UnicodeString PropName;     // the matching property
  bool Result = false;        // true for a hit
  TObject* Instance = nullptr;
  UnicodeString Text;         // caption of the property
  UnicodeString PreviewText;  // text of the property
};
using TZvExportSearchResults = std::vector<TZvExportSearchResult>;

// The property names of nodes and of concrete definitions, by index 0..38.
extern const char16_t* const ZvExportPropertyNames[39];

// Codes of the export errors.
inline constexpr int kZvExportDatasetRefused = 10200;
inline constexpr int kZvExportNoDatasetName = 10201;
inline constexpr int kZvExportSeveralExpressions = 10202;
inline constexpr int kZvExportEvaluationError = 10203;
inline constexpr int kZvExportAggregateOutsideBand = 10204;
inline constexpr int kZvExportNameRequired = 10205;
inline constexpr int kZvExportAttrWithoutTag = 10206;
inline constexpr int kZvExportValueTooWide = 10207;

inline constexpr const char16_t* SZvExportDatasetRefused =
    u"Není možné pracovat s datasetem \"%s\", protože jej není možné použít vzhledem k nadřízenému nebo se jedná o "
    u"cyklické použití!";
inline constexpr const char16_t* SZvExportNoDatasetName = u"Není vyplněna vlastnost DatasetName.";
inline constexpr const char16_t* SZvExportSeveralExpressions = u"Výraz obsahuje více výrazů oddělených středníkem!";
inline constexpr const char16_t* SZvExportEvaluationError = u"Při vyhodnocení výrazu vznikla chyba! Popis: %s";
inline constexpr const char16_t* SZvExportAggregateOutsideBand =
    u"Agregační funkci je možné použít pouze na prvku podřízeném tabulce nebo opakování!";
inline constexpr const char16_t* SZvExportNameRequired = u"Položka \"%s\" musí být vyplněna!";
inline constexpr const char16_t* SZvExportAttrWithoutTag =
    u"Objekt má nastaveno, aby výstup byl ve tvaru XML atributu. Nadřízený objekt ale není XML Tag.";
inline constexpr const char16_t* SZvExportValueTooWide =
    u"Hodnota \"%s\" položky %s je delší než šířka %s a nelze ji zkrátit.";
inline constexpr const char16_t* SZvExportProblemProperty = u"Problém nalezen na vlastnosti: %s=%s.";
inline constexpr const char16_t* SZvExportAborted = u"Export byl přerušen.";

// What the tree reads of a definition's data sets. The concrete definition
// gives its own forms of both.
struct TZvExportDatasetDescriptor {
  UnicodeString Name;
  UnicodeString Caption;
  UnicodeString Localization;  // empty: every localization
  UnicodeString Master;        // empty: a data set without master
};
class TZvExportDatasetProvider {
 public:
  virtual ~TZvExportDatasetProvider() = default;
  virtual int GetDatasetCount() = 0;
  virtual TDataSet* GetDataset(const UnicodeString& AName) = 0;  // nil when none
  virtual TZvExportDatasetDescriptor GetDescriptor(int AIndex) = 0;
};
struct TZvExportStructureEntry {
  UnicodeString Name;
  UnicodeString Caption;
};
class TZvExportDatasetStructure {
 public:
  virtual ~TZvExportDatasetStructure() = default;
  virtual int GetCount() = 0;
  virtual TZvExportStructureEntry GetEntry(int AIndex) = 0;
};

// A class of the node family: its caption (a class function), its
// constructor and its class information.
struct TZvExportableClassDesc {
  UnicodeString (*ClassCaption)();
  TZvHierarchicalComponentClass Create;
  TZvClassRef (*Info)();
};
using TZvExportableClass = const TZvExportableClassDesc*;

// The registry of node classes by caption, in registration order.
IRef<IZvStrings<TZvExportableClass>> ZvExportableRegistry();
// Adds the class under its caption and registers it for streams.
void ZvRegisterExportable(TZvExportableClass AClass);

// The caption of a data set: the provider's descriptor, else the
// structure's entry (names compared case-insensitively), else the name.
UnicodeString ZvDatasetDisplayName(TZvExportDatasetProvider* AProvider, TZvExportDatasetStructure* AStructure,
                                   const UnicodeString& AName);

// One prepared expression over a setting of its holder: the holder keeps
// both texts, the interface reads and writes them.
template <class I>
class TZvExportPrepared final : public TZvUncountedPrepared<I> {
 public:
  TZvExportPrepared(const UnicodeString* AOrig, UnicodeString* APrepared, bool ATrim)
      : fOrig(AOrig), fPrepared(APrepared), fTrim(ATrim) {}
  UnicodeString GetExpression() override { return fPrepared->empty() ? *fOrig : *fPrepared; }
  void SetExpression(const UnicodeString& AValue) override { *fPrepared = fTrim ? Trim(AValue) : AValue; }
  UnicodeString OrigExpression() override { return *fOrig; }

 private:
  const UnicodeString* fOrig;
  UnicodeString* fPrepared;
  bool fTrim;
};

// ---------------------------------------------------------------------------
// The base of every node: scripts, the export protocol, the search.

class TZvCustomExportable : public TZvObjectInspectorItem {
 public:
  explicit TZvCustomExportable(TComponent* AOwner);
  ~TZvCustomExportable() override;
  TZvHierarchicalComponentClass GetClass() const override = 0;

  const UnicodeString& AfterScript() const { return fAfterScript; }
  void SetAfterScript(const UnicodeString& AValue) { fAfterScript = AValue; }
  const UnicodeString& BeforeScript() const { return fBeforeScript; }
  void SetBeforeScript(const UnicodeString& AValue) { fBeforeScript = AValue; }
  IZvBeforeScriptPrepared* BeforeScriptPrepared() { return &fBeforePrepared; }
  IZvAfterScriptPrepared* AfterScriptPrepared() { return &fAfterPrepared; }
  UnicodeString EffectiveBeforeScript() { return fBeforePrepared.GetExpression(); }
  UnicodeString EffectiveAfterScript() { return fAfterPrepared.GetExpression(); }

  UnicodeString GetDisplayName() override;
  bool CanAcceptParent(TZvHierarchicalComponent* AParent) override;
  void GetPublishedProperties(TStrings* AList) override;
  UnicodeString TranslatePublishedPropertyName(const UnicodeString& APropertyName) override;
  UnicodeString TranslatePropertyName(const UnicodeString& APropertyName) {
    return TranslatePublishedPropertyName(APropertyName);
  }

  // The export protocol.
  void Export(TStream* AStream, TZvExportPhase APhase);
  virtual void WriteBegin(TStream* AStream, TZvExportPhase APhase) {}
  virtual void WriteContent(TStream* AStream, TZvExportPhase APhase);
  virtual void WriteEnd(TStream* AStream, TZvExportPhase APhase) {}
  virtual bool CanExport() { return true; }
  virtual void DoExport(TStream* AStream, TZvExportPhase APhase);
  virtual void Validate(TStream* AStream, TZvExportPhase APhase) {}
  virtual UnicodeString GetClassCaption() = 0;
  virtual IRef<IZvObjectSpace> GetObjectSpace() = 0;
  virtual void Prepare();
  virtual void UnPrepare();
  virtual TZvExportPhases GetExportPhases() { return {epRows, epReserved}; }
  virtual void RunBeforeScript() = 0;
  virtual void RunAfterScript() = 0;
  virtual bool DoFind(const UnicodeString& AText, TZvExportSearchResults& AResults, TZvExportFindOptions AOptions);
  virtual TZvCustomExportDefinition* GetExportDefinition() = 0;
  // Prepares the node's settings and adds the references of the named data
  // sets it uses: its scripts, then its children, then its condition and
  // own setting.
  virtual void GetUsedFields(TStrings* ADataSetNames, TStrings* AUsedFields);

  TZvCustomExportable* GetItem(int AIndex) const;
  // The node as a TZvExportable, nil for the definition (no cast on the
  // export's hot paths).
  virtual TZvExportable* AsExportable() { return nullptr; }
  void Assign(TPersistent* ASource) override;
  void Clear() override;
  // Searches the node's own settings (not its children).
  bool Find(const UnicodeString& AText, TZvExportSearchResults& AResults, TZvExportFindOptions AOptions);
  static bool TextMatches(const UnicodeString& APropertyText, const UnicodeString& AText, TZvExportFindOptions AOptions);
  static UnicodeString GetPreviewText(const UnicodeString& AText) { return AText; }

  // The error of a failed export step; the caller raises it. With a
  // property name the message names the node's caption and value of it.
  ZvExprError CreateExportError(int ACode, const UnicodeString& AFormat, TVarRecs AArgs,
                                const UnicodeString& APropertyName, TZvCustomExportable* ANode = nullptr);

 protected:
  // Appends a hit when the property text matches.
  bool FindIn(const UnicodeString& APropName, const UnicodeString& APropText, const UnicodeString& ACaption,
              const UnicodeString& AText, TZvExportSearchResults& AResults, TZvExportFindOptions AOptions);
  // Every child that is a node, exported in the phase.
  void ExportChildren(TStream* AStream, TZvExportPhase APhase);
  // The definition's encoding bytes of the text, written.
  void WriteText(TStream* AStream, const UnicodeString& AText);

 private:
  UnicodeString fAfterScript;
  UnicodeString fBeforeScript;
  UnicodeString fPreparedAfterScript;
  UnicodeString fPreparedBeforeScript;
  TZvExportPrepared<IZvBeforeScriptPrepared> fBeforePrepared{&fBeforeScript, &fPreparedBeforeScript, true};
  TZvExportPrepared<IZvAfterScriptPrepared> fAfterPrepared{&fAfterScript, &fPreparedAfterScript, true};
};

// ---------------------------------------------------------------------------
// The root of a definition. A concrete descendant supplies the data sets,
// the environment, conditions, scripts and the object space, and sets the
// channel, the export time, the title and the encodings.

class TZvCustomExportDefinition : public TZvCustomExportable {
 public:
  explicit TZvCustomExportDefinition(TComponent* AOwner);
  ~TZvCustomExportDefinition() override;

  // One line of a script while it is prepared.
  class TZvInternalExpressionPrepared : public TZvNoRefCountObject, public virtual IZvExpressionPrepared {
   public:
    UnicodeString GetExpression() override { return fExpression; }
    void SetExpression(const UnicodeString& AValue) override { fExpression = AValue; }
    UnicodeString OrigExpression() override { return fOrigExpression; }
    void SetOrigExpression(const UnicodeString& AValue) { fOrigExpression = AValue; }

   protected:
    bool QueryOwnInterface(const TGUID& iid, void** obj) override;

   private:
    UnicodeString fExpression;
    UnicodeString fOrigExpression;
  };

  void SetName(const UnicodeString& AName) override;
  UnicodeString GetClassCaption() override { return {}; }
  static UnicodeString ClassCaption() { return {}; }
  TZvCustomExportDefinition* GetExportDefinition() override { return this; }
  const UnicodeString& GetTitle() const { return fTitle; }
  // Made from the encoding on first use; never remade while the definition lives.
  TEncoding* GetEncodingObj();
  const UnicodeString& ExportChannel() const { return fExportChannel; }
  TDateTime SysDataTime() const { return fSysDataTime; }
  TZvExportEncodingType Encoding() const { return fEncoding; }
  TZvExportEncodingType XMLEncoding() const { return fXMLEncoding; }

  // What the concrete definition supplies.
  virtual void FillDataSets(const IRef<IZvList<TDataSet*>>& ADataSets) = 0;
  virtual TZvExportDatasetProvider* GetDatasetProvider() = 0;
  virtual TZvExportDatasetStructure* GetDatasetStructure() = 0;
  virtual TQREvEnvironment* GetEnvironment() = 0;
  virtual bool EvaluateCondition(TZvExportable* ASender, const UnicodeString& APropertyName,
                                 const UnicodeString& AExpression) = 0;
  virtual void RunScript(TZvExportable* ASender, const UnicodeString& APropertyName, const UnicodeString& AScript) = 0;
  virtual TDataSet* GetDataSet(const UnicodeString& AName) = 0;
  virtual void AdjustPossibleDatasetNames(TStrings* AList) = 0;

  // Preparation of expressions, scripts and data fields.
  void PrepareExpression(TStrings* ADataSetNames, IZvExpressionPrepared* AExpression);
  void PrepareScript(TStrings* ADataSetNames, IZvExpressionPrepared* AScript);
  void PrepareDataField(IZvDataFieldPrepared* ADataField);
  // The path through the row's business object that reads a protected
  // field; APath stays as it was when there is none.
  void GetProtectedFieldPath(TDataSet* ADataSet, const UnicodeString& AFieldName, UnicodeString& APath);

 protected:
  UnicodeString fExportChannel;
  IRef<IInterface> fDataBag;
  TDateTime fSysDataTime = 0;
  UnicodeString fTitle;
  TZvExportEncodingType fEncoding = eeUTF_8;
  TZvExportEncodingType fXMLEncoding = eeUTF_8;
  bool fXMLEncodingChanged = false;

 private:
  std::unique_ptr<TEncoding> fEncodingObj;

  // One replacement in a text being prepared.
  struct TFieldRewrite {
    size_t Position;  // 0-based
    size_t Length;
    UnicodeString Replacement;
  };
  // The rewrites of the protected fields that the text names without their
  // data set, bare or in brackets.
  void PrepareBareNames(TStrings* ADataSetNames, const UnicodeString& AText, const std::vector<bool>& AQuoted,
                        std::vector<TFieldRewrite>& ARewrites);
  // GetProtectedFieldPath; AWarnUnknown logs a field that the protection
  // does not list.
  void ProtectedFieldPath(TDataSet* ADataSet, const UnicodeString& AFieldName, UnicodeString& APath,
                          bool AWarnUnknown);
};

// ---------------------------------------------------------------------------
// A node with condition, item kind, item name and enabled flag.

class TZvExportable : public TZvCustomExportable {
 public:
  explicit TZvExportable(TComponent* AOwner);

  const UnicodeString& Condition() const { return fCondition; }
  void SetCondition(const UnicodeString& AValue) { fCondition = AValue; }
  TZvItemExportKind ItemKind() const { return fItemKind; }
  void SetItemKind(TZvItemExportKind AValue) { fItemKind = AValue; }
  const UnicodeString& ItemName() const { return fItemName; }
  void SetItemName(const UnicodeString& AValue) { fItemName = AValue; }
  bool Enabled() const { return fEnabled; }
  void SetEnabled(bool AValue) { fEnabled = AValue; }
  bool GUITestChecking() const { return fGUITestChecking; }
  void SetGUITestChecking(bool AValue) { fGUITestChecking = AValue; }
  IZvConditionPrepared* ConditionPrepared() { return &fConditionPrepared; }
  UnicodeString EffectiveCondition() { return fConditionPrepared.GetExpression(); }

  int GetStateIndex() override { return static_cast<int>(fItemKind) - 1; }
  void GetPublishedProperties(TStrings* AList) override;
  UnicodeString TranslatePublishedPropertyName(const UnicodeString& APropertyName) override;
  UnicodeString FormatDisplayName(const UnicodeString& ADisplayName);

  void WriteBegin(TStream* AStream, TZvExportPhase APhase) override;
  void WriteContent(TStream* AStream, TZvExportPhase APhase) override;
  void WriteEnd(TStream* AStream, TZvExportPhase APhase) override;
  bool CanExport() override;
  void Validate(TStream* AStream, TZvExportPhase APhase) override;
  IRef<IZvObjectSpace> GetObjectSpace() override;
  void Prepare() override;
  void UnPrepare() override;
  void RunBeforeScript() override;
  void RunAfterScript() override;
  bool DoFind(const UnicodeString& AText, TZvExportSearchResults& AResults, TZvExportFindOptions AOptions) override;
  TZvCustomExportDefinition* GetExportDefinition() override;
  void GetUsedFields(TStrings* ADataSetNames, TStrings* AUsedFields) override;
  virtual void ResetExportDefinition();
  TZvExportable* AsExportable() override { return this; }
  void Assign(TPersistent* ASource) override;
  void WriteText(TStream* AStream, const UnicodeString& AText) { TZvCustomExportable::WriteText(AStream, AText); }

 protected:
  // The definition's report channel through the object space's context; nil
  // when there is none.
  IRef<TZvReportChannel> FindReportChannel();
  // Sets up an evaluator for the definition: data sets, environment, channel.
  void SetUpEvaluator(TQREvaluator& AEvaluator);
  // The single expression of a text; several raise 10202 for the property.
  UnicodeString RequireSingleExpression(const UnicodeString& AText, const UnicodeString& APropertyName);

 private:
  UnicodeString fCondition;
  TZvItemExportKind fItemKind = iekPlainText;
  UnicodeString fItemName;
  bool fEnabled = true;
  bool fGUITestChecking = false;
  UnicodeString fPreparedCondition;
  TZvExportPrepared<IZvConditionPrepared> fConditionPrepared{&fCondition, &fPreparedCondition, true};
  TZvCustomExportDefinition* fExportDefinition = nullptr;
};

class TZvCustomExportableBand : public TZvExportable {
 public:
  using TZvExportable::TZvExportable;
};

// The ordered group bands of one iterating band; the first is the outermost.
class TZvGroupManager : public TObject {
 public:
  explicit TZvGroupManager(TZvCustomExportable* AOwner);
  void Add(TZvExportableGroupBand* AGroup);
  void Clear();
  TZvExportableGroupBand* GetItem(int AIndex);
  int GetItemCount();
  void BeforeNext(TStream* AStream, bool AFirst);
  void AfterNext(TStream* AStream, bool ALast, TDataSet* ADataSet);

 private:
  TZvCustomExportable* fOwner;
  IRef<IZvList<TZvExportableGroupBand*>> fItems;
};

// A band that passes over rows or repetitions and drives groups and
// aggregates.
class TZvCustomGroupExportableBand : public TZvCustomExportableBand {
 public:
  explicit TZvCustomGroupExportableBand(TComponent* AOwner);
  ~TZvCustomGroupExportableBand() override;
  // Registers an aggregate result once.
  void AddAggregate(TZvCustomExportableResult* AResult);
  void DoAggregates();
  TZvGroupManager* GroupManager() const { return fGroupManager.get(); }
  void Prepare() override;
  void UnPrepare() override;

 private:
  IRef<IZvList<TZvCustomExportableResult*>> fAggregates;
  std::unique_ptr<TZvGroupManager> fGroupManager;
};

class TZvExportableTableBand : public TZvCustomGroupExportableBand {
 public:
  using TZvCustomGroupExportableBand::TZvCustomGroupExportableBand;
  TZvHierarchicalComponentClass GetClass() const override { return ZvHierarchicalClassOf<TZvExportableTableBand>(); }
  static const TZvExportableClassDesc& ClassDesc();
  static UnicodeString ClassCaption() { return u"Tabulka"; }

  const UnicodeString& DatasetName() const { return fDatasetName; }
  // Checks a new name unless the band is being read from a stream.
  void SetDatasetName(const UnicodeString& AValue);
  void FillPossiblesDatasetNames(TStrings* AList);
  void CheckDatasetName(const UnicodeString& AName);

  UnicodeString GetClassCaption() override { return ClassCaption(); }
  UnicodeString GetDisplayName() override;
  bool CanAcceptParent(TZvHierarchicalComponent* AParent) override;
  int GetImageIndex() override { return 1; }
  void GetPublishedProperties(TStrings* AList) override;
  UnicodeString TranslatePublishedPropertyName(const UnicodeString& APropertyName) override;
  void WriteContent(TStream* AStream, TZvExportPhase APhase) override;
  void Validate(TStream* AStream, TZvExportPhase APhase) override;
  bool DoFind(const UnicodeString& AText, TZvExportSearchResults& AResults, TZvExportFindOptions AOptions) override;
  void GetUsedFields(TStrings* ADataSetNames, TStrings* AUsedFields) override;
  void Assign(TPersistent* ASource) override;

 private:
  UnicodeString fDatasetName;
};

class TZvExportableRepetitionBand : public TZvCustomGroupExportableBand {
 public:
  using TZvCustomGroupExportableBand::TZvCustomGroupExportableBand;
  TZvHierarchicalComponentClass GetClass() const override {
    return ZvHierarchicalClassOf<TZvExportableRepetitionBand>();
  }
  static const TZvExportableClassDesc& ClassDesc();
  static UnicodeString ClassCaption() { return u"Opakování"; }

  const UnicodeString& RepetitionCondition() const { return fRepetitionCondition; }
  void SetRepetitionCondition(const UnicodeString& AValue) { fRepetitionCondition = AValue; }
  IZvCountConditionPrepared* CountConditionPrepared() { return &fCountPrepared; }

  UnicodeString GetClassCaption() override { return ClassCaption(); }
  UnicodeString GetDisplayName() override { return FormatDisplayName(GetClassCaption()); }
  bool CanAcceptParent(TZvHierarchicalComponent* AParent) override;
  int GetImageIndex() override { return 5; }
  void GetPublishedProperties(TStrings* AList) override;
  UnicodeString TranslatePublishedPropertyName(const UnicodeString& APropertyName) override;
  void WriteContent(TStream* AStream, TZvExportPhase APhase) override;
  bool DoFind(const UnicodeString& AText, TZvExportSearchResults& AResults, TZvExportFindOptions AOptions) override;
  void GetUsedFields(TStrings* ADataSetNames, TStrings* AUsedFields) override;
  void Assign(TPersistent* ASource) override;

 private:
  UnicodeString fRepetitionCondition;
  UnicodeString fPreparedRepetitionCondition;
  TZvExportPrepared<IZvCountConditionPrepared> fCountPrepared{&fRepetitionCondition, &fPreparedRepetitionCondition,
                                                               true};
};

class TZvExportableGroupBand : public TZvCustomExportableBand {
 public:
  explicit TZvExportableGroupBand(TComponent* AOwner);
  ~TZvExportableGroupBand() override;
  TZvHierarchicalComponentClass GetClass() const override { return ZvHierarchicalClassOf<TZvExportableGroupBand>(); }
  static const TZvExportableClassDesc& ClassDesc();
  static UnicodeString ClassCaption() { return u"Skupina"; }

  const UnicodeString& Expression() const { return fExpression; }
  void SetExpression(const UnicodeString& AValue) { fExpression = AValue; }
  IZvExpressionPrepared* ExpressionPrepared() { return &fExpressionPrepared; }
  TZvGroupBandStates State() const { return fState; }
  const TQREvResult& GroupValue() const { return fGroupValue; }

  UnicodeString GetClassCaption() override { return ClassCaption(); }
  UnicodeString GetDisplayName() override;
  bool CanAcceptParent(TZvHierarchicalComponent* AParent) override;
  void AppendChildComponents(TZvHierarchicalComponentClassArray& AClassArray) override;
  int GetImageIndex() override { return 2; }
  int GetStateIndex() override { return -1; }
  void GetPublishedProperties(TStrings* AList) override;
  UnicodeString TranslatePublishedPropertyName(const UnicodeString& APropertyName) override;
  TZvExportPhases GetExportPhases() override { return {epGroupHeader, epGroupFooter, epReserved}; }
  void WriteContent(TStream* AStream, TZvExportPhase APhase) override;
  void Prepare() override;
  void UnPrepare() override;
  bool DoFind(const UnicodeString& AText, TZvExportSearchResults& AResults, TZvExportFindOptions AOptions) override;
  void GetUsedFields(TStrings* ADataSetNames, TStrings* AUsedFields) override;
  void Assign(TPersistent* ASource) override;

  // The group protocol of the group manager.
  void InitGroupValue();
  void CheckGroupChange();
  void StartGroup(TStream* AStream);
  void EndGroup(TStream* AStream);

 private:
  TQREvResult Evaluate();
  UnicodeString fExpression;
  UnicodeString fPreparedExpression;
  TZvExportPrepared<IZvExpressionPrepared> fExpressionPrepared{&fExpression, &fPreparedExpression, true};
  std::unique_ptr<TQREvaluator> fEvaluator;
  TQREvResult fGroupValue;
  TZvGroupBandStates fState;
};

class TZvExportableGroupHeaderBand : public TZvCustomExportableBand {
 public:
  using TZvCustomExportableBand::TZvCustomExportableBand;
  TZvHierarchicalComponentClass GetClass() const override {
    return ZvHierarchicalClassOf<TZvExportableGroupHeaderBand>();
  }
  static const TZvExportableClassDesc& ClassDesc();
  static UnicodeString ClassCaption() { return u"Hlavička"; }
  UnicodeString GetClassCaption() override { return ClassCaption(); }
  UnicodeString GetDisplayName() override { return FormatDisplayName(GetClassCaption()); }
  bool CanAcceptParent(TZvHierarchicalComponent* AParent) override;
  bool CanChangePosition() override { return false; }
  bool CanDelete() override;
  int GetImageIndex() override { return 3; }
  TZvExportPhases GetExportPhases() override { return {epGroupHeader, epReserved}; }
  void WriteContent(TStream* AStream, TZvExportPhase APhase) override;
};

class TZvExportableGroupFooterBand : public TZvCustomExportableBand {
 public:
  using TZvCustomExportableBand::TZvCustomExportableBand;
  TZvHierarchicalComponentClass GetClass() const override {
    return ZvHierarchicalClassOf<TZvExportableGroupFooterBand>();
  }
  static const TZvExportableClassDesc& ClassDesc();
  static UnicodeString ClassCaption() { return u"Patička"; }
  UnicodeString GetClassCaption() override { return ClassCaption(); }
  UnicodeString GetDisplayName() override { return FormatDisplayName(GetClassCaption()); }
  bool CanAcceptParent(TZvHierarchicalComponent* AParent) override;
  bool CanChangePosition() override { return false; }
  bool CanDelete() override;
  int GetImageIndex() override { return 4; }
  TZvExportPhases GetExportPhases() override { return {epGroupFooter, epReserved}; }
  void WriteContent(TStream* AStream, TZvExportPhase APhase) override;
};

// ---------------------------------------------------------------------------
// Results: one value each.

class TZvCustomExportableResult : public TZvExportable {
 public:
  using TZvExportable::TZvExportable;
  int Width() const { return fWidth; }
  // A negative width is stored as -1 (no width).
  void SetWidth(int AValue) { fWidth = AValue < 0 ? -1 : AValue; }
  TAlignment Alignment() const { return fAlignment; }
  void SetAlignment(TAlignment AValue) { fAlignment = AValue; }
  bool CRLF() const { return fCRLF; }
  void SetCRLF(bool AValue) { fCRLF = AValue; }

  UnicodeString GetDisplayName() override { return FormatDisplayName(GetClassCaption()); }
  bool CanAcceptParent(TZvHierarchicalComponent* AParent) override;
  void GetPublishedProperties(TStrings* AList) override;
  UnicodeString TranslatePublishedPropertyName(const UnicodeString& APropertyName) override;
  void WriteContent(TStream* AStream, TZvExportPhase APhase) override;
  void WriteEnd(TStream* AStream, TZvExportPhase APhase) override;
  virtual void DoAggregate() {}
  virtual UnicodeString GetResult() = 0;
  // The text fitted to Width by Alignment. A whole value (a number or a
  // date) wider than Width fails the export, since a cut one would be
  // another value; a text is cut at a whole character.
  UnicodeString ApplyWidth(const UnicodeString& AText, bool AWhole = false);
  void ResetExportDefinition() override;
  void Assign(TPersistent* ASource) override;

 protected:
  // A fraction formatted by the named mask or the mask, through the object
  // space's display formats.
  UnicodeString FormatFraction(double AValue, const UnicodeString& AMask, const UnicodeString& ANamedMask);
  // Set by GetResult: the last result is a number or a date.
  bool fResultWhole = false;

 private:
  int fWidth = -1;
  TAlignment fAlignment = taLeftJustify;
  bool fCRLF = false;
  // The object space's display formats, looked up once per preparation.
  IRef<IZvObjectSpace> fSpace;
  IZvDisplayFormats* fDisplayFormats = nullptr;
  bool fSpaceLooked = false;
};

class TZvExportableExpression : public TZvCustomExportableResult {
 public:
  explicit TZvExportableExpression(TComponent* AOwner);
  ~TZvExportableExpression() override;
  TZvHierarchicalComponentClass GetClass() const override { return ZvHierarchicalClassOf<TZvExportableExpression>(); }
  static const TZvExportableClassDesc& ClassDesc();
  static UnicodeString ClassCaption() { return u"Výraz"; }

  const UnicodeString& Expression() const { return fExpression; }
  void SetExpression(const UnicodeString& AValue) { fExpression = AValue; }
  const UnicodeString& Mask() const { return fMask; }
  void SetMask(const UnicodeString& AValue) { fMask = AValue; }
  const UnicodeString& NamedMask() const { return fNamedMask; }
  void SetNamedMask(const UnicodeString& AValue) { fNamedMask = AValue; }
  bool ResetAfterExport() const { return fResetAfterExport; }
  void SetResetAfterExport(bool AValue) { fResetAfterExport = AValue; }
  IZvExpressionPrepared* ExpressionPrepared() { return &fExpressionPrepared; }
  TQREvaluator* Evaluator() const { return fEvaluator.get(); }

  UnicodeString GetClassCaption() override { return ClassCaption(); }
  int GetImageIndex() override { return 6; }
  void GetPublishedProperties(TStrings* AList) override;
  UnicodeString TranslatePublishedPropertyName(const UnicodeString& APropertyName) override;
  void DoExport(TStream* AStream, TZvExportPhase APhase) override;
  void Prepare() override;
  void UnPrepare() override;
  void DoAggregate() override;
  UnicodeString GetResult() override;
  bool DoFind(const UnicodeString& AText, TZvExportSearchResults& AResults, TZvExportFindOptions AOptions) override;
  void GetUsedFields(TStrings* ADataSetNames, TStrings* AUsedFields) override;
  void Assign(TPersistent* ASource) override;

 private:
  UnicodeString fExpression;
  UnicodeString fPreparedExpression;
  TZvExportPrepared<IZvExpressionPrepared> fExpressionPrepared{&fExpression, &fPreparedExpression, false};
  UnicodeString fMask;
  UnicodeString fNamedMask;
  bool fResetAfterExport = false;
  std::unique_ptr<TQREvaluator> fEvaluator;
};

class TZvExportableDbText : public TZvCustomExportableResult {
 public:
  using TZvCustomExportableResult::TZvCustomExportableResult;
  TZvHierarchicalComponentClass GetClass() const override { return ZvHierarchicalClassOf<TZvExportableDbText>(); }
  static const TZvExportableClassDesc& ClassDesc();
  static UnicodeString ClassCaption() { return u"Data"; }

  const UnicodeString& DatasetName() const { return fDatasetName; }
  // Stores the name and drops the cached data set.
  void SetDatasetName(const UnicodeString& AValue);
  const UnicodeString& FieldName() const { return fFieldName; }
  void SetFieldName(const UnicodeString& AValue) { fFieldName = AValue; }
  const UnicodeString& Mask() const { return fMask; }
  void SetMask(const UnicodeString& AValue) { fMask = AValue; }
  const UnicodeString& NamedMask() const { return fNamedMask; }
  void SetNamedMask(const UnicodeString& AValue) { fNamedMask = AValue; }
  IZvDataFieldPrepared* DataFieldPrepared() { return &fDataFieldPrepared; }
  UnicodeString EffectiveFieldName() { return fDataFieldPrepared.GetFieldName(); }

  UnicodeString GetClassCaption() override { return ClassCaption(); }
  int GetImageIndex() override { return 7; }
  void GetPublishedProperties(TStrings* AList) override;
  UnicodeString TranslatePublishedPropertyName(const UnicodeString& APropertyName) override;
  UnicodeString GetResult() override;
  void ResetExportDefinition() override;
  bool DoFind(const UnicodeString& AText, TZvExportSearchResults& AResults, TZvExportFindOptions AOptions) override;
  void GetUsedFields(TStrings* ADataSetNames, TStrings* AUsedFields) override;
  void Assign(TPersistent* ASource) override;

 private:
  class TDataFieldPrepared final : public IZvDataFieldPrepared {
   public:
    explicit TDataFieldPrepared(TZvExportableDbText& AOwner) : fOwner(AOwner) {}
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }
    HRESULT QueryInterface(const TGUID& iid, void** obj) override;
    UnicodeString GetFieldName() override;
    void SetFieldName(const UnicodeString& AValue) override { fOwner.fPreparedFieldName = Trim(AValue); }
    UnicodeString DataSetName() override { return fOwner.fDatasetName; }
    UnicodeString OrigFieldName() override { return fOwner.fFieldName; }

   private:
    TZvExportableDbText& fOwner;
  };
  // How a field's value is written, by its class.
  enum TFieldKind : uint8_t { fkText, fkBoolean, fkDateTime, fkNumeric, fkUnsupported };
  TDataSet* CachedDataSet();
  TFieldKind KindOf(TField* AField);
  UnicodeString FormatChannelValue(const TQREvResult& AValue);
  UnicodeString fDatasetName;
  UnicodeString fFieldName;
  UnicodeString fPreparedFieldName;
  UnicodeString fMask;
  UnicodeString fNamedMask;
  TDataFieldPrepared fDataFieldPrepared{*this};
  TDataSet* fDataSet = nullptr;
  bool fDataSetLooked = false;
  IRef<TZvReportChannel> fChannel;
  bool fChannelLooked = false;
  // The last field's kind: rows of one data set share their fields.
  TField* fKindField = nullptr;
  TFieldType fKindType = ftUnknown;
  TFieldKind fKind = fkUnsupported;
};

class TZvExportableText : public TZvCustomExportableResult {
 public:
  using TZvCustomExportableResult::TZvCustomExportableResult;
  TZvHierarchicalComponentClass GetClass() const override { return ZvHierarchicalClassOf<TZvExportableText>(); }
  static const TZvExportableClassDesc& ClassDesc();
  static UnicodeString ClassCaption() { return u"Text"; }
  const UnicodeString& Text() const { return fText; }
  void SetText(const UnicodeString& AValue) { fText = AValue; }

  UnicodeString GetClassCaption() override { return ClassCaption(); }
  int GetImageIndex() override { return 8; }
  void GetPublishedProperties(TStrings* AList) override;
  UnicodeString TranslatePublishedPropertyName(const UnicodeString& APropertyName) override;
  UnicodeString GetResult() override { return fText; }
  bool DoFind(const UnicodeString& AText, TZvExportSearchResults& AResults, TZvExportFindOptions AOptions) override;
  void Assign(TPersistent* ASource) override;

 private:
  UnicodeString fText;
};

class TZvExportableSystemData : public TZvCustomExportableResult {
 public:
  using TZvCustomExportableResult::TZvCustomExportableResult;
  TZvHierarchicalComponentClass GetClass() const override { return ZvHierarchicalClassOf<TZvExportableSystemData>(); }
  static const TZvExportableClassDesc& ClassDesc();
  static UnicodeString ClassCaption() { return u"Systémová data"; }
  TZvSysDataType SysDataType() const { return fSysDataType; }
  void SetSysDataType(TZvSysDataType AValue) { fSysDataType = AValue; }
  const UnicodeString& Text() const { return fText; }
  void SetText(const UnicodeString& AValue) { fText = AValue; }

  UnicodeString GetClassCaption() override { return ClassCaption(); }
  int GetImageIndex() override { return 9; }
  void GetPublishedProperties(TStrings* AList) override;
  UnicodeString TranslatePublishedPropertyName(const UnicodeString& APropertyName) override;
  UnicodeString GetResult() override;
  bool DoFind(const UnicodeString& AText, TZvExportSearchResults& AResults, TZvExportFindOptions AOptions) override;
  void Assign(TPersistent* ASource) override;

 private:
  TZvSysDataType fSysDataType = sdtTime;
  UnicodeString fText;
};

// Unit start and end: the encoding table's first entry, the registry, the
// node classes in the class registry.
void uExprCtrlsInitialization();
void uExprCtrlsFinalization();
