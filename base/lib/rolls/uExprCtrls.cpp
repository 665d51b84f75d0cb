// The node model: settings, tree rules, display names, inspector lists and
// captions, the search, the data-set names a table band may use, copies,
// errors and the registration of the node classes.
#include "uExprCtrls.h"

#include "TypInfo.h"
#include "iGenericsCollectionsFactory.h"
#include "iLocalization.h"
#include "iZRLEncodings.h"
#include "iZRLStrings.h"
#include "uCoreFunc.h"
#include "uFunc.h"
#include "uRegex.h"

// Describes the nodes of an export tree, whose root is a definition and whose other nodes are
// bands and results. Each level of the class hierarchy handles its own settings and calls the
// level above for the rest, so inspector lists, captions, searches and copies are put together
// along the inheritance chain. A node finds its definition by walking up its parents, then
// remembers it, and gets the data-set provider and the object space through it. The unit start has
// to run first: it builds the class information, creates the registry and then enters the concrete
// node classes in it, and the unit end lets the registry go.
int ZvExportEncodingCodePages[7] = {1250, 65001, 28592, 852, 895, 1200, 1201};

// A name is identified by its position: index 8 is "DatasetName", index 12 "Expression", index 23
// "TableDatasetName". Inserting a name in the middle moves every later one. The declared size of
// 39 equals the number of names, so an added name needs a larger size, while a removed one would
// leave a null pointer at the end.
const char16_t* const ZvExportPropertyNames[39] = {
    u"Unknown",        u"AfterScript",   u"Alignment",           u"BeforeScript",
    u"Condition",      u"CustomKeys",    u"CustomKeysDef",       u"CRLF",
    u"DatasetName",    u"DataSourceID",  u"Description",         u"Enabled",
    u"Expression",     u"FieldName",     u"IsForm",              u"IsGlobal",
    u"ItemKind",       u"unsupported",   u"ItemName",            u"Mask",
    u"NamedMask",      u"RepetitionCondition", u"ResetAfterExport", u"TableDatasetName",
    u"Text",           u"Title",         u"SysDataType",         u"System",
    u"Variables",      u"Width",         u"CommandLine",         u"CommandLineReplaceScripts",
    u"CommandOffer",   u"OutputChoice",  u"ShowOutputChoice",    u"Encoding",
    u"XMLEncoding",    u"DocumentCategoryID", u"CreateOutputFile"};

namespace {

// Null until uExprCtrlsInitialization fills it and null again after uExprCtrlsFinalization. It is
// handed out by reference so that those two can replace the list itself.
IRef<IZvStrings<TZvExportableClass>>& Registry() {
  static IRef<IZvStrings<TZvExportableClass>> registry;
  return registry;
}

// Each class's own captions: the name, then its caption.
using TCaptions = std::initializer_list<std::pair<const char16_t*, const char16_t*>>;

// Appends in the given order and does not look for names already in the list.
void AddNames(TStrings* AList, std::initializer_list<const char16_t*> ANames) {
  for (const char16_t* n : ANames) AList->Add(n);
}

// The first matching pair wins, and a name not in ACaptions gets AInherited. Callers pass the
// inherited translation as an argument, so it has already run by the time this class's own
// captions are looked at, even when one of them then replaces it. A class can therefore override
// an inherited caption simply by listing the name again.
UnicodeString OwnCaption(const UnicodeString& AName, const UnicodeString& AInherited, TCaptions ACaptions) {
  for (const auto& [name, caption] : ACaptions)
    if (CFxString::AnsiSame(AName, name)) return caption;
  return AInherited;
}

// The search's expression: an empty match counts, so a pattern may match an
// empty setting; the engine's limits stay.
class TZvExportSearchRegEx : public TZvRegEx {
 protected:
  void AdjustOptions(TZvRegExEngineOptions& AOptions) override {
    // The inherited adjustment comes first because it may set options of its own; roNotEmpty has
    // to be cleared after it, or the flag could come back.
    TZvRegEx::AdjustOptions(AOptions);
    AOptions &= ~static_cast<TZvRegExEngineOptions>(roNotEmpty);
  }
};

// A null parent gives false, since dynamic_cast of a null pointer is null.
bool IsGroupBand(TZvHierarchicalComponent* AParent) { return dynamic_cast<TZvExportableGroupBand*>(AParent) != nullptr; }

// Accepted under any node but a group band.
bool AcceptsBandParent(TZvHierarchicalComponent* AParent) {
  // The first test already refuses null and foreign components; the definition passes it as well,
  // so these nodes may stand directly under the root. Group bands are left out because
  // AppendChildComponents gives them headers and footers, and the real content belongs inside
  // those.
  return dynamic_cast<TZvCustomExportable*>(AParent) != nullptr && !IsGroupBand(AParent);
}

// Counts direct children only, not deeper descendants, and includes classes derived from T. A null
// parent counts as 0.
template <class T>
int CountChildrenOf(TZvHierarchicalComponent* AParent) {
  int n = 0;
  if (AParent)
    for (int i = 0; i < AParent->Count(); ++i)
      if (dynamic_cast<T*>(AParent->GetItem(i))) ++n;
  return n;
}

}  // namespace

// ---------------------------------------------------------------------------
// Registry and helpers

IRef<IZvStrings<TZvExportableClass>> ZvExportableRegistry() { return Registry(); }

// Enters the class twice: under its caption in the exportable registry, and with its class
// information in the general class registration. The registry must exist and RegisterClassInfo
// must have run before. The registry keeps the pointer, so the descriptor has to live as long as
// the registry does; the static ones behind ClassDesc do.
void ZvRegisterExportable(TZvExportableClass AClass) {
  ZRL_ASSERT(AClass != nullptr && Registry());
  Registry()->AddData(AClass->ClassCaption(), AClass);
  RegisterClass(AClass->Info());
}

// Turns a data-set name into the caption shown to the user. The provider takes precedence: when
// there is one, the structure is not consulted even if the provider does not know the name. A name
// found nowhere, or asked for without provider and structure, comes back unchanged, so the caller
// always has something to show.
UnicodeString ZvDatasetDisplayName(TZvExportDatasetProvider* AProvider, TZvExportDatasetStructure* AStructure,
                                   const UnicodeString& AName) {
  if (AProvider) {
    for (int i = 0; i < AProvider->GetDatasetCount(); ++i) {
      TZvExportDatasetDescriptor d = AProvider->GetDescriptor(i);
      if (CFxString::AnsiSame(d.Name, AName)) return d.Caption;
    }
  } else if (AStructure) {
    for (int i = 0; i < AStructure->GetCount(); ++i) {
      TZvExportStructureEntry e = AStructure->GetEntry(i);
      if (CFxString::AnsiSame(e.Name, AName)) return e.Caption;
    }
  }
  return AName;
}

// ---------------------------------------------------------------------------
// TZvCustomExportable

TZvCustomExportable::TZvCustomExportable(TComponent* AOwner) : TZvObjectInspectorItem(AOwner) {}
TZvCustomExportable::~TZvCustomExportable() = default;

// The plain class caption is the fallback; node classes with more to say override this and mostly
// pass their text through FormatDisplayName.
UnicodeString TZvCustomExportable::GetDisplayName() { return GetClassCaption(); }

// The widest rule: any node of this model may be the parent, and null is refused. Bands, group
// parts and results narrow it in their overrides.
bool TZvCustomExportable::CanAcceptParent(TZvHierarchicalComponent* AParent) {
  return dynamic_cast<TZvCustomExportable*>(AParent) != nullptr;
}

// Inherited names come first and a class's own are appended, so a descendant may also remove an
// inherited name afterwards, as the group band does with "ItemKind". These are the names for the
// inspector and need not equal the properties registered in RegisterClassInfo: GUITestChecking is
// registered there but not listed here.
void TZvCustomExportable::GetPublishedProperties(TStrings* AList) {
  TZvObjectInspectorItem::GetPublishedProperties(AList);
  AddNames(AList, {u"AfterScript", u"BeforeScript"});
}

UnicodeString TZvCustomExportable::TranslatePublishedPropertyName(const UnicodeString& APropertyName) {
  return OwnCaption(APropertyName, TZvObjectInspectorItem::TranslatePublishedPropertyName(APropertyName),
                    {{u"AfterScript", u"Finalizační skript"}, {u"BeforeScript", u"Inicializační skript"}});
}

// Narrows the inherited item to this model's node type. A child of another kind fails the
// assertion instead of reaching the caller as null.
TZvCustomExportable* TZvCustomExportable::GetItem(int AIndex) const {
  auto* item = dynamic_cast<TZvCustomExportable*>(TZvHierarchicalComponent::GetItem(AIndex));
  ZRL_ASSERT(item != nullptr);
  return item;
}

// The scripts are taken over after the inherited part, so nothing it does can overwrite them. A
// source of another class, or the node itself, leaves them as they are. The raw scripts are copied
// as written, while the prepared ones receive the script in effect at the source, so that the copy
// runs the same text as its source.
void TZvCustomExportable::Assign(TPersistent* ASource) {
  TZvHierarchicalComponent::Assign(ASource);
  if (auto* source = dynamic_cast<TZvCustomExportable*>(ASource); source && source != this) {
    fBeforeScript = source->fBeforeScript;
    fAfterScript = source->fAfterScript;
    fPreparedBeforeScript = source->EffectiveBeforeScript();
    fPreparedAfterScript = source->EffectiveAfterScript();
  }
}

// Raw and prepared scripts are emptied together; a prepared script left behind would belong to a
// text that is gone.
void TZvCustomExportable::Clear() {
  TZvHierarchicalComponent::Clear();
  fBeforeScript.clear();
  fAfterScript.clear();
  fPreparedBeforeScript.clear();
  fPreparedAfterScript.clear();
}

// The public entry to the search; the work is in the virtual DoFind, which each class extends with
// its own settings. Hits are appended to AResults, so results already there stay. Only this node's
// settings are compared here.
bool TZvCustomExportable::Find(const UnicodeString& AText, TZvExportSearchResults& AResults,
                               TZvExportFindOptions AOptions) {
  return DoFind(AText, AResults, AOptions);
}

// Decides whether one setting contains the searched text. With foRegularExpression the text is a
// pattern and foWholeWordsOnly has no effect; otherwise it is a plain search that honours both
// case and whole words.
bool TZvCustomExportable::TextMatches(const UnicodeString& APropertyText, const UnicodeString& AText,
                                      TZvExportFindOptions AOptions) {
  if (AOptions.Contains(foRegularExpression)) {
    TZvExportSearchRegEx re;
    re.SetRegEx(AText);
    // The two branches express case in opposite ways: the expression ignores case only when
    // preCaseLess is given, whereas the plain search below respects it only when srCase is given.
    re.SetOptions(AOptions.Contains(foCaseSensitive) ? 0 : PreOpt(preCaseLess));
    re.SetSubject(APropertyText);
    try {
      // Only the match stands inside the try block, so an exception raised by the setters above
      // still reaches the caller.
      return re.Match();
    } catch (const EZvRegex&) {
      // A match that hits the engine's limits is no match.
      return false;
    }
  }
  TZRLSROptions options = 0;
  if (AOptions.Contains(foCaseSensitive)) options |= srCase;
  if (AOptions.Contains(foWholeWordsOnly)) options |= srWord;
  // Search answers a position, and anything above 0 is a hit.
  return ZRLString::Search(APropertyText, AText, options) > 0;
}

// Adds at most one result for a setting, however often the text occurs in it. PropName carries the
// technical property name, Text the caption for the user, and PreviewText is made from the
// setting's content. The result points at this node without owning it, so it is usable only while
// the node exists.
bool TZvCustomExportable::FindIn(const UnicodeString& APropName, const UnicodeString& APropText,
                                 const UnicodeString& ACaption, const UnicodeString& AText,
                                 TZvExportSearchResults& AResults, TZvExportFindOptions AOptions) {
  if (!TextMatches(APropText, AText, AOptions)) return false;
  TZvExportSearchResult r;
  r.Name = GetDisplayName();
  r.PropName = APropName;
  r.Result = true;
  r.Instance = this;
  r.Text = ACaption;
  r.PreviewText = GetPreviewText(APropText);
  AResults.push_back(std::move(r));
  return true;
}

// Searches the raw scripts, not the prepared ones, because the raw text is what the user edits.
bool TZvCustomExportable::DoFind(const UnicodeString& AText, TZvExportSearchResults& AResults,
                                 TZvExportFindOptions AOptions) {
  bool found = FindIn(u"BeforeScript", fBeforeScript, u"Inicializační skript", AText, AResults, AOptions);
  // FindIn stands before "|| found" on purpose. With the operands swapped, a first hit would
  // short-circuit the second call and its result would be lost: if the text is in both scripts,
  // two results must be added. The DoFind overrides follow the same pattern.
  found = FindIn(u"AfterScript", fAfterScript, u"Finalizační skript", AText, AResults, AOptions) || found;
  return found;
}

// Builds the error and returns it; throwing is left to the caller. ANode names the node at fault,
// with this node as the default. The message consists of the formatted text, then, if a property
// is given, a paragraph with its caption and present value, and last the notice that the export
// was aborted, each separated by an empty line.
ZvExprError TZvCustomExportable::CreateExportError(int ACode, const UnicodeString& AFormat, TVarRecs AArgs,
                                                   const UnicodeString& APropertyName, TZvCustomExportable* ANode) {
  TZvCustomExportable* node = ANode ? ANode : this;
  UnicodeString message = Format(AFormat, AArgs);
  if (!APropertyName.empty()) {
    // A property the node's class does not list (a group band drops
    // "ItemKind") is named by itself rather than failing the translation.
    UnicodeString caption =
        node->ListsPublishedProperty(APropertyName) ? ZvTranslatePublishedPropertyName(node, APropertyName) : APropertyName;
    // The table band shows its DatasetName under the inspector name
    // "TableDatasetName", which no class publishes.
    UnicodeString valueName = CFxString::AnsiSame(APropertyName, u"TableDatasetName") ? UnicodeString(u"DatasetName")
                                                                                      : APropertyName;
    // The value is read from the node through its registered properties, hence the mapping above.
    // For a table band, "TableDatasetName" gives the caption "Tabulka" and the value of
    // DatasetName.
    message += u"\r\n\r\n" + Format(SZvExportProblemProperty, {caption, ZvGetStrProp(node, valueName)});
  }
  message += UnicodeString(u"\r\n\r\n") + SZvExportAborted;
  ZvExprError error(ACode, message, esFatal);
  // The error carries the node and the property name as given, so whoever catches it can lead the
  // user to the spot. The inspector name "TableDatasetName" is kept here, not the mapped one.
  error.SetExceptionInObject(node);
  error.SetPropertyName(APropertyName);
  return error;
}

// ---------------------------------------------------------------------------
// TZvCustomExportDefinition

TZvCustomExportDefinition::TZvCustomExportDefinition(TComponent* AOwner) : TZvCustomExportable(AOwner) {
  // The qualified call sets the default name directly and leaves out the checks of this class's
  // own SetName.
  TZvCustomExportable::SetName(u"ExportDefinition");
}
TZvCustomExportDefinition::~TZvCustomExportDefinition() = default;

// Makes sure the definition always ends up with a usable name. A blank name becomes
// "ExportDefinition", "_1" is set and then replaced by the same default, and any other name is
// kept as given.
void TZvCustomExportDefinition::SetName(const UnicodeString& AName) {
  // Blanks are no component name: they are not set first.
  if (!ZRLString::IsBlank(AName)) TZvCustomExportable::SetName(AName);
  if (AName == u"_1" || ZRLString::IsBlank(AName)) TZvCustomExportable::SetName(u"ExportDefinition");
}

// Created on the first call and kept. The definition remains the owner, so the caller must not
// free the pointer or use it after the definition is gone. Because the code page comes from the
// table, the unit start must have adjusted the table before the first call.
TEncoding* TZvCustomExportDefinition::GetEncodingObj() {
  if (!fEncodingObj) fEncodingObj = ZRLEncoding::NewEncoding(ZvExportEncodingCodePages[fEncoding]);
  return fEncodingObj.get();
}

// The prepared expression answers for IZvExpressionPrepared here; ZvGetInterface does the
// comparison of the identifiers and fills obj.
bool TZvCustomExportDefinition::TZvInternalExpressionPrepared::QueryOwnInterface(const TGUID& iid, void** obj) {
  return ZvGetInterface<IZvExpressionPrepared>(this, iid, obj);
}

// ---------------------------------------------------------------------------
// TZvExportable

TZvExportable::TZvExportable(TComponent* AOwner) : TZvCustomExportable(AOwner) {}

// Every node below the definition shows these four after the two scripts, which come from the
// inherited list.
void TZvExportable::GetPublishedProperties(TStrings* AList) {
  TZvCustomExportable::GetPublishedProperties(AList);
  AddNames(AList, {u"ItemKind", u"ItemName", u"Condition", u"Enabled"});
}

UnicodeString TZvExportable::TranslatePublishedPropertyName(const UnicodeString& APropertyName) {
  return OwnCaption(APropertyName, TZvCustomExportable::TranslatePublishedPropertyName(APropertyName),
                    {{u"ItemKind", u"Typ"},
                     {u"ItemName", u"Název"},
                     {u"Condition", u"Podmínka pro export"},
                     {u"Enabled", u"Povoleno"},
                     {u"unsupported", u"unsuported"}});
}

// Adds the item name to a node's title in a form that shows its kind. With the item name "row" and
// the title "Text", a tag gives <row> - Text, an attribute "row" - Text, and plain text gives Text
// "row". Only plain text treats an empty item name specially and then shows the title alone; a tag
// without a name shows as <> - Text.
UnicodeString TZvExportable::FormatDisplayName(const UnicodeString& ADisplayName) {
  switch (fItemKind) {
    case iekXMLTag: return Format(u"<%s> - %s", {fItemName, ADisplayName});
    case iekXMLAttr: return Format(u"\"%s\" - %s", {fItemName, ADisplayName});
    default: return fItemName.empty() ? ADisplayName : Format(u"%s \"%s\"", {ADisplayName, fItemName});
  }
}

// Climbs recursively through exportable parents until one hangs directly under a definition. Every
// node on the way stores the answer, so later calls from the same branch return at once. A node
// without a parent, or in a tree with no definition at its top, fails the assertion, so the
// methods that use this may only be called once the node is placed in a tree.
TZvCustomExportDefinition* TZvExportable::GetExportDefinition() {
  if (!fExportDefinition) {
    TZvHierarchicalComponent* parent = Parent();
    if (auto* exportable = dynamic_cast<TZvExportable*>(parent))
      fExportDefinition = exportable->GetExportDefinition();
    else
      fExportDefinition = dynamic_cast<TZvCustomExportDefinition*>(parent);
  }
  ZRL_ASSERT(fExportDefinition != nullptr);
  return fExportDefinition;
}

// Requires the node to be part of a definition's tree, as GetExportDefinition asserts.
IRef<IZvObjectSpace> TZvExportable::GetObjectSpace() { return GetExportDefinition()->GetObjectSpace(); }

// Drops this node's remembered definition, so the next GetExportDefinition walks up the parents
// again. Needed when the node gets a different parent, as the old pointer would otherwise still be
// answered.
void TZvExportable::ResetExportDefinition() { fExportDefinition = nullptr; }

bool TZvExportable::DoFind(const UnicodeString& AText, TZvExportSearchResults& AResults,
                           TZvExportFindOptions AOptions) {
  bool found = TZvCustomExportable::DoFind(AText, AResults, AOptions);
  found = FindIn(u"Condition", fCondition, u"Podmínka pro export", AText, AResults, AOptions) || found;
  found = FindIn(u"ItemName", fItemName, u"Název", AText, AResults, AOptions) || found;
  return found;
}

// Own fields first, then the inherited part; the classes below do the same. The cast lets a source
// of another node class pass: it skips this block but still hands over whatever the levels above
// have in common with it. The remembered definition is not copied, since the copy may stand in a
// different tree.
void TZvExportable::Assign(TPersistent* ASource) {
  if (auto* source = dynamic_cast<TZvExportable*>(ASource); source && source != this) {
    fCondition = source->fCondition;
    fPreparedCondition = source->EffectiveCondition();
    fItemKind = source->fItemKind;
    fItemName = source->fItemName;
    fEnabled = source->fEnabled;
    fGUITestChecking = source->fGUITestChecking;
  }
  TZvCustomExportable::Assign(ASource);
}

// ---------------------------------------------------------------------------
// Bands

TZvCustomGroupExportableBand::TZvCustomGroupExportableBand(TComponent* AOwner)
    : TZvCustomExportableBand(AOwner),
      fAggregates(CFxCollectionsFactory<TZvCustomExportableResult*>::NewList()),
      fGroupManager(std::make_unique<TZvGroupManager>(this)) {}
TZvCustomGroupExportableBand::~TZvCustomGroupExportableBand() = default;

// A result is listed once, so adding it again does not make it aggregate twice in one round. The
// list holds plain pointers: a listed result must still exist when DoAggregates runs.
void TZvCustomGroupExportableBand::AddAggregate(TZvCustomExportableResult* AResult) {
  if (fAggregates->IndexOf(AResult) < 0) fAggregates->Add(AResult);
}

// Runs the listed results in the order in which they were added.
void TZvCustomGroupExportableBand::DoAggregates() {
  for (int i = 0; i < fAggregates->GetCount(); ++i) fAggregates->GetItem(i)->DoAggregate();
}

// One descriptor per class, built on the first call and never moved, so its address can be kept in
// the registry. It stores functions rather than their answers, so the caption and the class
// information are fetched when asked for. The other ClassDesc methods work the same way.
const TZvExportableClassDesc& TZvExportableTableBand::ClassDesc() {
  static const TZvExportableClassDesc desc{&ClassCaption, ZvHierarchicalClassOf<TZvExportableTableBand>(),
                                           &ZvClassInfo<TZvExportableTableBand>};
  return desc;
}

// The check comes before the assignment, so a refused name raises an error and the old one stays.
// Setting the present name again does nothing. While the component is loading the name is taken
// unchecked, so a stored definition can be read even if the data set is no longer offered. Outside
// loading, a non-empty new name needs the band to be in a definition's tree already.
void TZvExportableTableBand::SetDatasetName(const UnicodeString& AValue) {
  if (AValue == fDatasetName) return;
  if (!ComponentState().Contains(csLoading)) CheckDatasetName(AValue);
  fDatasetName = AValue;
}

// The definition is consulted only when a data set is chosen, so a band with no data set can show
// its title even outside a tree. With one it reads Tabulka "caption", using the data set's caption
// or its plain name if none is known, and FormatDisplayName adds the item name.
UnicodeString TZvExportableTableBand::GetDisplayName() {
  UnicodeString name = GetClassCaption();
  if (!fDatasetName.empty()) {
    TZvCustomExportDefinition* definition = GetExportDefinition();
    name = Format(u"Tabulka \"%s\"", {ZvDatasetDisplayName(definition->GetDatasetProvider(),
                                                             definition->GetDatasetStructure(), fDatasetName)});
  }
  return FormatDisplayName(name);
}

bool TZvExportableTableBand::CanAcceptParent(TZvHierarchicalComponent* AParent) { return AcceptsBandParent(AParent); }

// The inspector shows the data set as "TableDatasetName", while the registered property is
// "DatasetName"; CreateExportError translates between the two.
void TZvExportableTableBand::GetPublishedProperties(TStrings* AList) {
  TZvCustomGroupExportableBand::GetPublishedProperties(AList);
  AList->Add(u"TableDatasetName");
}

UnicodeString TZvExportableTableBand::TranslatePublishedPropertyName(const UnicodeString& APropertyName) {
  return OwnCaption(APropertyName, TZvCustomGroupExportableBand::TranslatePublishedPropertyName(APropertyName),
                    {{u"TableDatasetName", u"Tabulka"}});
}

bool TZvExportableTableBand::DoFind(const UnicodeString& AText, TZvExportSearchResults& AResults,
                                    TZvExportFindOptions AOptions) {
  bool found = TZvCustomGroupExportableBand::DoFind(AText, AResults, AOptions);
  return FindIn(u"DatasetName", fDatasetName, u"DatasetName", AText, AResults, AOptions) || found;
}

// Offers the data sets that make sense at this band's place in the tree. Example: Orders has no
// master, Lines has the master Orders, Notes has the master Lines. A band with no table band above
// it is offered all three. Inside a band on Orders, the first pass adds Orders, the second adds
// Lines, and the last removes Orders again because it is already in use above, which leaves Lines.
void TZvExportableTableBand::FillPossiblesDatasetNames(TStrings* AList) {
  ZRL_ASSERT(AList != nullptr);
  AList->Clear();
  UnicodeString superior;
  for (TZvHierarchicalComponent* p = Parent(); p && !dynamic_cast<TZvCustomExportDefinition*>(p); p = p->Parent())
    if (auto* band = dynamic_cast<TZvExportableTableBand*>(p)) {
      // The search ends at the nearest table band, even if that has no data set chosen yet; the
      // bands further up are then not asked and the full list is offered.
      superior = band->DatasetName();
      break;
    }
  TZvExportDatasetProvider* provider = GetExportDefinition()->GetDatasetProvider();
  // Without a provider the count is 0, so the loops do not run and the list stays empty.
  const int count = provider ? provider->GetDatasetCount() : 0;
  if (superior.empty()) {
    // The full list takes no account of masters or localization; those filters apply only inside a
    // table band that has a data set.
    for (int i = 0; i < count; ++i) AList->Add(provider->GetDescriptor(i).Name);
    return;
  }
  const UnicodeString code = CFxLocalization::Code();
  for (int i = 0; i < count; ++i) {
    TZvExportDatasetDescriptor d = provider->GetDescriptor(i);
    // Independent data sets are offered inside another table as well, but only those meant for the
    // current localization or for no particular one.
    if (d.Master.empty() && (d.Localization.empty() || d.Localization == code)) AList->Add(d.Name);
  }
  for (int i = 0; i < count; ++i) {
    TZvExportDatasetDescriptor d = provider->GetDescriptor(i);
    // Detail data sets of the enclosing band's data set. The superior name is not empty here, so a
    // data set without a master cannot match, and no data set is added by both passes.
    // Localization is not considered for details.
    if (CFxString::AnsiSame(d.Master, superior)) AList->Add(d.Name);
  }
  // Removes the data sets of all table bands above, not just the nearest, so that a data set is
  // not iterated inside itself. Two bands above with the same name are harmless: the second lookup
  // finds nothing and is skipped.
  for (TZvHierarchicalComponent* p = Parent(); p; p = p->Parent())
    if (auto* band = dynamic_cast<TZvExportableTableBand*>(p)) {
      int at = AList->IndexOf(band->DatasetName());
      if (at >= 0) AList->Delete(at);
    }
}

// An empty name is always accepted, which is how the choice is taken back. Otherwise the name must
// be in the possible names after the definition has had its chance to adjust them. The adjustment
// must come before the lookup, or names added by the definition would be refused.
void TZvExportableTableBand::CheckDatasetName(const UnicodeString& AName) {
  if (AName.empty()) return;
  TStringList names;
  FillPossiblesDatasetNames(&names);
  GetExportDefinition()->AdjustPossibleDatasetNames(&names);
  if (names.IndexOf(AName) < 0)
    throw CreateExportError(kZvExportDatasetRefused, SZvExportDatasetRefused, {AName}, u"TableDatasetName");
}

// The name is copied straight into the field, bypassing SetDatasetName and its check: the copy may
// have no parent yet, and the check needs the definition.
void TZvExportableTableBand::Assign(TPersistent* ASource) {
  if (auto* source = dynamic_cast<TZvExportableTableBand*>(ASource); source && source != this)
    fDatasetName = source->fDatasetName;
  TZvCustomGroupExportableBand::Assign(ASource);
}

const TZvExportableClassDesc& TZvExportableRepetitionBand::ClassDesc() {
  static const TZvExportableClassDesc desc{&ClassCaption, ZvHierarchicalClassOf<TZvExportableRepetitionBand>(),
                                           &ZvClassInfo<TZvExportableRepetitionBand>};
  return desc;
}

bool TZvExportableRepetitionBand::CanAcceptParent(TZvHierarchicalComponent* AParent) {
  return AcceptsBandParent(AParent);
}

void TZvExportableRepetitionBand::GetPublishedProperties(TStrings* AList) {
  TZvCustomGroupExportableBand::GetPublishedProperties(AList);
  AList->Add(u"RepetitionCondition");
}

UnicodeString TZvExportableRepetitionBand::TranslatePublishedPropertyName(const UnicodeString& APropertyName) {
  return OwnCaption(APropertyName, TZvCustomGroupExportableBand::TranslatePublishedPropertyName(APropertyName),
                    {{u"RepetitionCondition", u"Počet opakování"},
                     {u"DataSourceID", u"Zdroj dat"},
                     {u"DocumentCategoryID", u"Kategorie dokumentu"}});
}

// The repetition count is an expression text, so it is searched like any other setting.
bool TZvExportableRepetitionBand::DoFind(const UnicodeString& AText, TZvExportSearchResults& AResults,
                                         TZvExportFindOptions AOptions) {
  bool found = TZvCustomGroupExportableBand::DoFind(AText, AResults, AOptions);
  return FindIn(u"RepetitionCondition", fRepetitionCondition, u"Počet opakování", AText, AResults, AOptions) || found;
}

// The prepared text is taken from the source's fCountPrepared, which answers the expression the
// source works with, so both repeat by the same rule.
void TZvExportableRepetitionBand::Assign(TPersistent* ASource) {
  if (auto* source = dynamic_cast<TZvExportableRepetitionBand*>(ASource); source && source != this) {
    fRepetitionCondition = source->fRepetitionCondition;
    fPreparedRepetitionCondition = source->fCountPrepared.GetExpression();
  }
  TZvCustomGroupExportableBand::Assign(ASource);
}

TZvExportableGroupBand::TZvExportableGroupBand(TComponent* AOwner)
    : TZvCustomExportableBand(AOwner), fEvaluator(std::make_unique<TQREvaluator>()) {}
TZvExportableGroupBand::~TZvExportableGroupBand() = default;

const TZvExportableClassDesc& TZvExportableGroupBand::ClassDesc() {
  static const TZvExportableClassDesc desc{&ClassCaption, ZvHierarchicalClassOf<TZvExportableGroupBand>(),
                                           &ZvClassInfo<TZvExportableGroupBand>};
  return desc;
}

// Shows the expression itself once there is one, for example Skupina "CITY", and the class caption
// before that.
UnicodeString TZvExportableGroupBand::GetDisplayName() {
  return FormatDisplayName(fExpression.empty() ? GetClassCaption() : Format(u"Skupina \"%s\"", {fExpression}));
}

// Groups divide the rows of something that iterates, so only a table or repetition band can hold
// them. This is the reverse of AcceptsBandParent, which refuses group bands as parents.
bool TZvExportableGroupBand::CanAcceptParent(TZvHierarchicalComponent* AParent) {
  return dynamic_cast<TZvCustomGroupExportableBand*>(AParent) != nullptr;
}

// A group consists of a header and a footer, in this order. The array is cleared first, so what
// the caller had in it is replaced. Together with the CanDelete rules this keeps at least one of
// each in the group.
void TZvExportableGroupBand::AppendChildComponents(TZvHierarchicalComponentClassArray& AClassArray) {
  AClassArray.clear();
  AClassArray.push_back(ZvHierarchicalClassOf<TZvExportableGroupHeaderBand>());
  AClassArray.push_back(ZvHierarchicalClassOf<TZvExportableGroupFooterBand>());
}

void TZvExportableGroupBand::GetPublishedProperties(TStrings* AList) {
  TZvCustomExportableBand::GetPublishedProperties(AList);
  AList->Add(u"Expression");
  // The inherited list brings "ItemKind", which a group does not offer in the inspector. The
  // position is tested before deleting, so the method still works if a level above stops listing
  // it.
  int at = AList->IndexOf(u"ItemKind");
  if (at >= 0) AList->Delete(at);
}

UnicodeString TZvExportableGroupBand::TranslatePublishedPropertyName(const UnicodeString& APropertyName) {
  return OwnCaption(APropertyName, TZvCustomExportableBand::TranslatePublishedPropertyName(APropertyName),
                    {{u"Expression", u"Výraz"}});
}

bool TZvExportableGroupBand::DoFind(const UnicodeString& AText, TZvExportSearchResults& AResults,
                                    TZvExportFindOptions AOptions) {
  bool found = TZvCustomExportableBand::DoFind(AText, AResults, AOptions);
  return FindIn(u"Expression", fExpression, u"Výraz", AText, AResults, AOptions) || found;
}

// The expression is copied as written and the prepared text as the source's fExpressionPrepared
// answers it. The evaluator stays the copy's own, because it holds the state of a running
// evaluation.
void TZvExportableGroupBand::Assign(TPersistent* ASource) {
  if (auto* source = dynamic_cast<TZvExportableGroupBand*>(ASource); source && source != this) {
    fExpression = source->fExpression;
    fPreparedExpression = source->fExpressionPrepared.GetExpression();
  }
  TZvCustomExportableBand::Assign(ASource);
}

const TZvExportableClassDesc& TZvExportableGroupHeaderBand::ClassDesc() {
  static const TZvExportableClassDesc desc{&ClassCaption, ZvHierarchicalClassOf<TZvExportableGroupHeaderBand>(),
                                           &ZvClassInfo<TZvExportableGroupHeaderBand>};
  return desc;
}
bool TZvExportableGroupHeaderBand::CanAcceptParent(TZvHierarchicalComponent* AParent) { return IsGroupBand(AParent); }
// The last header of a group cannot be deleted: with two headers either may go, after which the
// count is 1 and the other stays. A header without a parent counts 0 and answers false too.
bool TZvExportableGroupHeaderBand::CanDelete() { return CountChildrenOf<TZvExportableGroupHeaderBand>(Parent()) > 1; }

const TZvExportableClassDesc& TZvExportableGroupFooterBand::ClassDesc() {
  static const TZvExportableClassDesc desc{&ClassCaption, ZvHierarchicalClassOf<TZvExportableGroupFooterBand>(),
                                           &ZvClassInfo<TZvExportableGroupFooterBand>};
  return desc;
}
bool TZvExportableGroupFooterBand::CanAcceptParent(TZvHierarchicalComponent* AParent) { return IsGroupBand(AParent); }
// Same rule as for headers, counted separately: a group with two headers and one footer may lose a
// header but not the footer.
bool TZvExportableGroupFooterBand::CanDelete() { return CountChildrenOf<TZvExportableGroupFooterBand>(Parent()) > 1; }

// ---------------------------------------------------------------------------
// Results

bool TZvCustomExportableResult::CanAcceptParent(TZvHierarchicalComponent* AParent) {
  return AcceptsBandParent(AParent);
}

// Common to everything that writes a value: the width, the alignment within it and the line end
// follow the settings of an exportable.
void TZvCustomExportableResult::GetPublishedProperties(TStrings* AList) {
  TZvExportable::GetPublishedProperties(AList);
  AddNames(AList, {u"Width", u"Alignment", u"CRLF"});
}

UnicodeString TZvCustomExportableResult::TranslatePublishedPropertyName(const UnicodeString& APropertyName) {
  return OwnCaption(APropertyName, TZvExportable::TranslatePublishedPropertyName(APropertyName),
                    {{u"Width", u"Šířka"}, {u"Alignment", u"Centrování"}, {u"CRLF", u"Přidat konec řádku"}});
}

void TZvCustomExportableResult::Assign(TPersistent* ASource) {
  // The result settings travel too, so a copy writes what its source writes.
  if (auto* source = dynamic_cast<TZvCustomExportableResult*>(ASource); source && source != this) {
    fWidth = source->fWidth;
    fAlignment = source->fAlignment;
    fCRLF = source->fCRLF;
  }
  TZvExportable::Assign(ASource);
}

TZvExportableExpression::TZvExportableExpression(TComponent* AOwner)
    : TZvCustomExportableResult(AOwner), fEvaluator(std::make_unique<TQREvaluator>()) {}
TZvExportableExpression::~TZvExportableExpression() = default;

const TZvExportableClassDesc& TZvExportableExpression::ClassDesc() {
  static const TZvExportableClassDesc desc{&ClassCaption, ZvHierarchicalClassOf<TZvExportableExpression>(),
                                           &ZvClassInfo<TZvExportableExpression>};
  return desc;
}

// The value's source comes first, then the two ways to format it, then whether the expression is
// reset once exported.
void TZvExportableExpression::GetPublishedProperties(TStrings* AList) {
  TZvCustomExportableResult::GetPublishedProperties(AList);
  AddNames(AList, {u"Expression", u"Mask", u"NamedMask", u"ResetAfterExport"});
}

UnicodeString TZvExportableExpression::TranslatePublishedPropertyName(const UnicodeString& APropertyName) {
  return OwnCaption(APropertyName, TZvCustomExportableResult::TranslatePublishedPropertyName(APropertyName),
                    {{u"Expression", u"Výraz"},
                     {u"Mask", u"Maska"},
                     {u"NamedMask", u"Pojmenovaná maska"},
                     {u"ResetAfterExport", u"Vyčistit po vyexportování"}});
}

bool TZvExportableExpression::DoFind(const UnicodeString& AText, TZvExportSearchResults& AResults,
                                     TZvExportFindOptions AOptions) {
  bool found = TZvCustomExportableResult::DoFind(AText, AResults, AOptions);
  found = FindIn(u"Expression", fExpression, u"Výraz", AText, AResults, AOptions) || found;
  found = FindIn(u"Mask", fMask, u"Maska", AText, AResults, AOptions) || found;
  found = FindIn(u"NamedMask", fNamedMask, u"Pojmenovaná maska", AText, AResults, AOptions) || found;
  return found;
}

// Besides the texts and masks, the reset flag is copied, since it decides what an aggregating
// expression holds after it was written. The evaluator is not shared: each expression keeps its
// own.
void TZvExportableExpression::Assign(TPersistent* ASource) {
  if (auto* source = dynamic_cast<TZvExportableExpression*>(ASource); source && source != this) {
    fExpression = source->fExpression;
    fPreparedExpression = source->fExpressionPrepared.GetExpression();
    fMask = source->fMask;
    fNamedMask = source->fNamedMask;
    fResetAfterExport = source->fResetAfterExport;
  }
  TZvCustomExportableResult::Assign(ASource);
}

const TZvExportableClassDesc& TZvExportableDbText::ClassDesc() {
  static const TZvExportableClassDesc desc{&ClassCaption, ZvHierarchicalClassOf<TZvExportableDbText>(),
                                           &ZvClassInfo<TZvExportableDbText>};
  return desc;
}

// The data set found for the former name is dropped along with the mark that it was looked up.
// Clearing only the pointer would leave the mark claiming that the lookup is done. Unlike the
// table band, the name is not checked against the possible ones.
void TZvExportableDbText::SetDatasetName(const UnicodeString& AValue) {
  fDatasetName = AValue;
  fDataSet = nullptr;
  fDataSetLooked = false;
}

// The data set is a registered property but not listed here; the inspector shows "FieldName" under
// the caption "Data".
void TZvExportableDbText::GetPublishedProperties(TStrings* AList) {
  TZvCustomExportableResult::GetPublishedProperties(AList);
  AddNames(AList, {u"FieldName", u"Mask", u"NamedMask"});
}

UnicodeString TZvExportableDbText::TranslatePublishedPropertyName(const UnicodeString& APropertyName) {
  return OwnCaption(APropertyName, TZvCustomExportableResult::TranslatePublishedPropertyName(APropertyName),
                    {{u"FieldName", u"Data"}, {u"Mask", u"Maska"}, {u"NamedMask", u"Pojmenovaná maska"}});
}

// The data-set name is searched although the inspector list does not show it, so a text field can
// be found by the data set it reads from.
bool TZvExportableDbText::DoFind(const UnicodeString& AText, TZvExportSearchResults& AResults,
                                 TZvExportFindOptions AOptions) {
  bool found = TZvCustomExportableResult::DoFind(AText, AResults, AOptions);
  found = FindIn(u"DatasetName", fDatasetName, u"DatasetName", AText, AResults, AOptions) || found;
  found = FindIn(u"FieldName", fFieldName, u"Data", AText, AResults, AOptions) || found;
  found = FindIn(u"Mask", fMask, u"Maska", AText, AResults, AOptions) || found;
  found = FindIn(u"NamedMask", fNamedMask, u"Pojmenovaná maska", AText, AResults, AOptions) || found;
  return found;
}

void TZvExportableDbText::Assign(TPersistent* ASource) {
  if (auto* source = dynamic_cast<TZvExportableDbText*>(ASource); source && source != this) {
    // Goes through the setter rather than copying the field, so a data set this node had already
    // looked up is forgotten.
    SetDatasetName(source->fDatasetName);
    fFieldName = source->fFieldName;
    fPreparedFieldName = source->EffectiveFieldName();
    fMask = source->fMask;
    fNamedMask = source->fNamedMask;
  }
  TZvCustomExportableResult::Assign(ASource);
}

// Answers for IZvDataFieldPrepared alone. The output is set to null first, as COM expects of a
// refused request, and a null obj is allowed: the call then only tells whether the interface is
// supported.
HRESULT TZvExportableDbText::TDataFieldPrepared::QueryInterface(const TGUID& iid, void** obj) {
  if (obj) *obj = nullptr;
  if (iid != IZvDataFieldPrepared::IID) return E_NOINTERFACE;
  if (obj) *obj = static_cast<IZvDataFieldPrepared*>(this);
  return S_OK;
}

// A prepared name takes precedence over the one written in the definition; an empty prepared name
// means there is none. With the field name "NAME" and nothing prepared the answer is "NAME"; once
// "NAME_CZ" is prepared, it is that.
UnicodeString TZvExportableDbText::TDataFieldPrepared::GetFieldName() {
  return fOwner.fPreparedFieldName.empty() ? fOwner.fFieldName : fOwner.fPreparedFieldName;
}

const TZvExportableClassDesc& TZvExportableText::ClassDesc() {
  static const TZvExportableClassDesc desc{&ClassCaption, ZvHierarchicalClassOf<TZvExportableText>(),
                                           &ZvClassInfo<TZvExportableText>};
  return desc;
}

void TZvExportableText::GetPublishedProperties(TStrings* AList) {
  TZvCustomExportableResult::GetPublishedProperties(AList);
  AList->Add(u"Text");
}

UnicodeString TZvExportableText::TranslatePublishedPropertyName(const UnicodeString& APropertyName) {
  return OwnCaption(APropertyName, TZvCustomExportableResult::TranslatePublishedPropertyName(APropertyName),
                    {{u"Text", u"Text"}});
}

bool TZvExportableText::DoFind(const UnicodeString& AText, TZvExportSearchResults& AResults,
                               TZvExportFindOptions AOptions) {
  bool found = TZvCustomExportableResult::DoFind(AText, AResults, AOptions);
  return FindIn(u"Text", fText, u"Text", AText, AResults, AOptions) || found;
}

void TZvExportableText::Assign(TPersistent* ASource) {
  if (auto* source = dynamic_cast<TZvExportableText*>(ASource); source && source != this) fText = source->fText;
  TZvCustomExportableResult::Assign(ASource);
}

const TZvExportableClassDesc& TZvExportableSystemData::ClassDesc() {
  static const TZvExportableClassDesc desc{&ClassCaption, ZvHierarchicalClassOf<TZvExportableSystemData>(),
                                           &ZvClassInfo<TZvExportableSystemData>};
  return desc;
}

void TZvExportableSystemData::GetPublishedProperties(TStrings* AList) {
  TZvCustomExportableResult::GetPublishedProperties(AList);
  AddNames(AList, {u"SysDataType", u"Text"});
}

UnicodeString TZvExportableSystemData::TranslatePublishedPropertyName(const UnicodeString& APropertyName) {
  return OwnCaption(APropertyName, TZvCustomExportableResult::TranslatePublishedPropertyName(APropertyName),
                    {{u"SysDataType", u"Typ údaje"}, {u"Text", u"Text"}});
}

// Only the text is searched; the kind of system data is an enumeration value, not text.
bool TZvExportableSystemData::DoFind(const UnicodeString& AText, TZvExportSearchResults& AResults,
                                     TZvExportFindOptions AOptions) {
  bool found = TZvCustomExportableResult::DoFind(AText, AResults, AOptions);
  return FindIn(u"Text", fText, u"Text", AText, AResults, AOptions) || found;
}

void TZvExportableSystemData::Assign(TPersistent* ASource) {
  if (auto* source = dynamic_cast<TZvExportableSystemData*>(ASource); source && source != this) {
    fSysDataType = source->fSysDataType;
    fText = source->fText;
  }
  TZvCustomExportableResult::Assign(ASource);
}

// ---------------------------------------------------------------------------
// Unit start and end

namespace {

// Static because the class builder is given its address and the information has to outlive the
// registration. The other two enumerations below are kept the same way.
const TZvEnumInfo& ItemKindInfo() {
  static const TZvEnumInfo info{u"TZvItemExportKind", {u"iekPlainText", u"iekXMLTag", u"iekXMLAttr"}};
  return info;
}
const TZvEnumInfo& SysDataTypeInfo() {
  static const TZvEnumInfo info{u"TZvSysDataType", {u"sdtTime", u"sdtDate", u"sdtDateTime", u"sdtExportTitle"}};
  return info;
}
const TZvEnumInfo& AlignmentInfo() {
  static const TZvEnumInfo info{u"TAlignment", {u"taLeftJustify", u"taRightJustify", u"taCenter"}};
  return info;
}

// The published properties of the node classes, each class once.
void RegisterClassInfo() {
  // The system data class is the last one built, so if it has class information, all the others
  // have theirs. After a finalization, a new start therefore reuses the information and only
  // creates the registry again.
  if (ZvClassInfo<TZvExportableSystemData>()) return;
  // The base class may have been described already, and is built here only if it was not. From
  // here on the order matters: each builder takes its parent's reference, so a class must come
  // after the one it derives from.
  TZvClassRef base = ZvClassInfo<TZvHierarchicalComponent>();
  if (!base) base = TZvClassBuilder<TZvHierarchicalComponent>(u"TZvHierarchicalComponent", ZvClassInfo<TComponent>()).Info();
  TZvClassRef inspector = TZvClassBuilder<TZvObjectInspectorItem>(u"TZvObjectInspectorItem", base).Info();
  TZvClassRef custom = TZvClassBuilder<TZvCustomExportable>(u"TZvCustomExportable", inspector)
                           .Prop(u"AfterScript", &TZvCustomExportable::AfterScript, &TZvCustomExportable::SetAfterScript)
                           .Default(UnicodeString())
                           .Prop(u"BeforeScript", &TZvCustomExportable::BeforeScript, &TZvCustomExportable::SetBeforeScript)
                           .Default(UnicodeString())
                           .Info();
  TZvClassBuilder<TZvCustomExportDefinition>(u"TZvCustomExportDefinition", custom);
  // GUITestChecking can be read and set through the class information but is missing from the
  // inspector lists above, so the user does not see it.
  TZvClassRef exportable = TZvClassBuilder<TZvExportable>(u"TZvExportable", custom)
                               .Prop(u"Condition", &TZvExportable::Condition, &TZvExportable::SetCondition)
                               .Default(UnicodeString())
                               .EnumProp(u"ItemKind", &ItemKindInfo(), &TZvExportable::ItemKind, &TZvExportable::SetItemKind)
                               .Default(Variant(static_cast<int32_t>(iekPlainText)))
                               .Prop(u"ItemName", &TZvExportable::ItemName, &TZvExportable::SetItemName)
                               .Default(UnicodeString())
                               .Prop(u"Enabled", &TZvExportable::Enabled, &TZvExportable::SetEnabled)
                               .Default(Variant(true))
                               .Prop(u"GUITestChecking", &TZvExportable::GUITestChecking,
                                     &TZvExportable::SetGUITestChecking)
                               .Default(Variant(false))
                               .Info();
  TZvClassRef band = TZvClassBuilder<TZvCustomExportableBand>(u"TZvCustomExportableBand", exportable).Info();
  TZvClassRef iterating = TZvClassBuilder<TZvCustomGroupExportableBand>(u"TZvCustomGroupExportableBand", band).Info();
  // The classes marked Owned are the concrete nodes, the same nine that the unit start enters in
  // the registry; the abstract levels between them go without.
  TZvClassBuilder<TZvExportableTableBand>(u"TZvExportableTableBand", iterating)
      .Owned()
      .Prop(u"DatasetName", &TZvExportableTableBand::DatasetName, &TZvExportableTableBand::SetDatasetName)
      .Default(UnicodeString());
  TZvClassBuilder<TZvExportableRepetitionBand>(u"TZvExportableRepetitionBand", iterating)
      .Owned()
      .Prop(u"RepetitionCondition", &TZvExportableRepetitionBand::RepetitionCondition,
            &TZvExportableRepetitionBand::SetRepetitionCondition)
      .Default(UnicodeString());
  TZvClassBuilder<TZvExportableGroupBand>(u"TZvExportableGroupBand", band)
      .Owned()
      .Prop(u"Expression", &TZvExportableGroupBand::Expression, &TZvExportableGroupBand::SetExpression)
      .Default(UnicodeString());
  TZvClassBuilder<TZvExportableGroupHeaderBand>(u"TZvExportableGroupHeaderBand", band).Owned();
  TZvClassBuilder<TZvExportableGroupFooterBand>(u"TZvExportableGroupFooterBand", band).Owned();
  TZvClassRef result =
      TZvClassBuilder<TZvCustomExportableResult>(u"TZvCustomExportableResult", exportable)
          .Prop(u"Width", &TZvCustomExportableResult::Width, &TZvCustomExportableResult::SetWidth)
          .Default(Variant(static_cast<int32_t>(-1)))
          .EnumProp(u"Alignment", &AlignmentInfo(), &TZvCustomExportableResult::Alignment,
                    &TZvCustomExportableResult::SetAlignment)
          .Default(Variant(static_cast<int32_t>(taLeftJustify)))
          .Prop(u"CRLF", &TZvCustomExportableResult::CRLF, &TZvCustomExportableResult::SetCRLF)
          .Default(Variant(false))
          .Info();
  TZvClassBuilder<TZvExportableExpression>(u"TZvExportableExpression", result)
      .Owned()
      .Prop(u"Expression", &TZvExportableExpression::Expression, &TZvExportableExpression::SetExpression)
      .Default(UnicodeString())
      .Prop(u"Mask", &TZvExportableExpression::Mask, &TZvExportableExpression::SetMask)
      .Default(UnicodeString())
      .Prop(u"NamedMask", &TZvExportableExpression::NamedMask, &TZvExportableExpression::SetNamedMask)
      .Default(UnicodeString())
      .Prop(u"ResetAfterExport", &TZvExportableExpression::ResetAfterExport,
            &TZvExportableExpression::SetResetAfterExport)
      .Default(Variant(false));
  TZvClassBuilder<TZvExportableDbText>(u"TZvExportableDbText", result)
      .Owned()
      .Prop(u"DatasetName", &TZvExportableDbText::DatasetName, &TZvExportableDbText::SetDatasetName)
      .Default(UnicodeString())
      .Prop(u"FieldName", &TZvExportableDbText::FieldName, &TZvExportableDbText::SetFieldName)
      .Default(UnicodeString())
      .Prop(u"Mask", &TZvExportableDbText::Mask, &TZvExportableDbText::SetMask)
      .Default(UnicodeString())
      .Prop(u"NamedMask", &TZvExportableDbText::NamedMask, &TZvExportableDbText::SetNamedMask)
      .Default(UnicodeString());
  TZvClassBuilder<TZvExportableText>(u"TZvExportableText", result)
      .Owned()
      .Prop(u"Text", &TZvExportableText::Text, &TZvExportableText::SetText)
      .Default(UnicodeString());
  TZvClassBuilder<TZvExportableSystemData>(u"TZvExportableSystemData", result)
      .Owned()
      .EnumProp(u"SysDataType", &SysDataTypeInfo(), &TZvExportableSystemData::SysDataType,
                &TZvExportableSystemData::SetSysDataType)
      .Default(Variant(static_cast<int32_t>(sdtTime)))
      .Prop(u"Text", &TZvExportableSystemData::Text, &TZvExportableSystemData::SetText)
      .Default(UnicodeString());
}

}  // namespace

// The order of steps is fixed. The class information must exist before ZvRegisterExportable passes
// it on, and the registry must exist because that function asserts it. A new node class needs an
// entry in RegisterClassInfo and a registration here.
void uExprCtrlsInitialization() {
  // Done at start, before any definition can create and keep its encoding object from the old
  // entry.
  ZvExportEncodingCodePages[eeWINDOWS_1250] = CFxLocalization::AnsiCodePage();
  RegisterClassInfo();
  Registry() = CFxCollectionsFactory<TZvExportableClass>::NewStrings();
  ZvRegisterExportable(&TZvExportableExpression::ClassDesc());
  ZvRegisterExportable(&TZvExportableDbText::ClassDesc());
  ZvRegisterExportable(&TZvExportableText::ClassDesc());
  ZvRegisterExportable(&TZvExportableTableBand::ClassDesc());
  ZvRegisterExportable(&TZvExportableGroupBand::ClassDesc());
  ZvRegisterExportable(&TZvExportableGroupHeaderBand::ClassDesc());
  ZvRegisterExportable(&TZvExportableGroupFooterBand::ClassDesc());
  ZvRegisterExportable(&TZvExportableRepetitionBand::ClassDesc());
  ZvRegisterExportable(&TZvExportableSystemData::ClassDesc());
  // The definition is registered as a class only. It is the root of a tree, not a node to put into
  // one, so it does not appear among the exportables.
  RegisterClass(ZvClassInfo<TZvCustomExportDefinition>());
}

// Releases the list at a defined moment instead of leaving it to the destruction of statics at
// program end. From then on ZvExportableRegistry answers null and registering another class fails
// the assertion.
void uExprCtrlsFinalization() { Registry() = nullptr; }
