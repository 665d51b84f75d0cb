// The definable panel: the variant input panel of a site form. Its item
// panels are laid out as designed (the factory arrangement) or as a user
// defined them, kept as a definition text per variant, for one user or for
// all. The panel chooses its variant by the variants' conditions over the
// shown record, offers its two context menus on the icon in its top right
// corner, lets the user rearrange the items in edit mode, and gives user
// fields a data set of its own over the record's business object.
//
// Sources: uMovablePanels2.cpp (data, construction, colours, the text),
// uMovablePanels2Layouts.cpp (variants and stored definitions),
// uMovablePanels2Menus.cpp (menus, edit mode, the item dialogs),
// uMovablePanels2Arrange.cpp (placements), uMovablePanels2Conditions.cpp
// (the automatic choice of the variant), uMovablePanels2Data.cpp (data
// sources, activation, focusing, the developer checks),
// uMovablePanels2UserFields.cpp (user fields and section headings).
#pragma once

#include <vector>

#include "iControls.h"
#include "iDatasetJoin.h"
#include "iDefinablePanel.h"
#include "iInputPanelLayouts.h"
#include "uZvScrollBox.h"

class TObjectList;
class TStringList;
class TMenuItem;
class TZvPopupMenu;
class TZvImage;
class TZvObjectDataSet;
class TZvCustomObjectDataSet;
class TZvParameters;
class TZvComponentsBackGroundPanel;
class TZvLabelMovablePanel;
struct IZvUserFieldDef2;

// The tag of the fields the panel adds to a data set for user fields.
inline constexpr int kZvUserFieldTag = 9876;

// A user field's name: prefix, name and suffix joined, with "mpn_" before
// it for an item's component name, and corrected for component names.
UnicodeString ZvGetFullUserFieldName(const IRef<IZvUserFieldDef2>& AUserField, bool AWithPrefix, bool AReplace);
// The text as a component name can hold it: "$" and every other character
// that is no ASCII letter, digit or "_" become "_".
UnicodeString ZvCorrentUnauthorizedChar(const UnicodeString& AText);
// A section heading's component name: corrected as a user field's, and
// never starting with a digit, so the label is named and found again.
UnicodeString ZvSectionHeadingName(const UnicodeString& AName);

// Texts of the panel.
inline constexpr const char16_t* SZvDefPanelIconHint =
    u"Toto je variantní vstupní formulář panelu \"%0:s\" s definovatelným obsahem. Klikněte na něj pravým "
    u"tlačítkem pro zobrazení menu.";
inline constexpr const char16_t* SZvDefPanelDefaultLayoutName = u"Varianta 1";
inline constexpr const char16_t* SZvDefPanelSaveLayoutsError =
    u"Při ukládání variant variantního panelu došlo k chybě:\r\n%0:s";
inline constexpr const char16_t* SZvDefPanelLayoutSwitchQuestion =
    u"Opravdu chcete přepnout na jinou variantu? Pokud jste případné změny neuložili, budou ztraceny.";
inline constexpr const char16_t* SZvDefPanelAutoSwitchQuestion =
    u"Bylo vyvoláno automatické přepnutí na jinou variantu vstupního formuláře.\r\nPokud jste případné změny "
    u"neuložili, budou ztraceny.\r\nChcete přesto přepnout na jinou variantu?";
inline constexpr const char16_t* SZvDefPanelNewLayoutCaption = u"Zadejte název nové varianty";
inline constexpr const char16_t* SZvDefPanelScaledScreen =
    u"Editace variantních formulářů je možná, pouze pokud je ve Windows nastaveno měřítko (velikost textu, "
    u"aplikací a dalších položek) na 100 %.";
inline constexpr const char16_t* SZvDefPanelAddLayout = u"Přidat další...";
inline constexpr const char16_t* SZvDefPanelLayoutNameLabel = u"Název varianty";
inline constexpr const char16_t* SZvDefPanelConditionError = u"Chyba ve výrazu podmínky %0:s: ";
inline constexpr const char16_t* SZvDefPanelSectionHeading = u"Nadpis sekce";
inline constexpr const char16_t* SZvDefPanelNoRightTitle = u"Neoprávněný přístup";
inline constexpr const char16_t* SZvDefPanelErrorTitle = u"Chyba";
inline constexpr const char16_t* SZvDefPanelDeveloperWarning = u"Upozornění pro vývojáře:\r\n\r\n";
// The menu captions.
inline constexpr const char16_t* SZvDefPanelMenuFactory = u"Výchozí tovární nastavení";
inline constexpr const char16_t* SZvDefPanelMenuGlobal = u"Globální definice - společná všem uživat. (pro akt.variantu)";
inline constexpr const char16_t* SZvDefPanelMenuOwn = u"Vlastní definice - jen pro vás (pro akt.variantu)";
inline constexpr const char16_t* SZvDefPanelMenuEdit = u"Upravit variantní vstupní formulář";
inline constexpr const char16_t* SZvDefPanelMenuLayouts = u"Aktuální varianta: ";
inline constexpr const char16_t* SZvDefPanelMenuLayoutEditor = u"Editor variant a definic...";
inline constexpr const char16_t* SZvDefPanelMenuSaveOwn = u"Uložit jako vlastní - jen pro vás (pro aktuální variantu)";
inline constexpr const char16_t* SZvDefPanelMenuSaveGlobal =
    u"Uložit jako globální - pro všechny uživat. (pro akt.variantu)";
inline constexpr const char16_t* SZvDefPanelMenuCancel = u"Zrušit změny";
inline constexpr const char16_t* SZvDefPanelMenuFixed = u"Pevné pozice položek";
inline constexpr const char16_t* SZvDefPanelMenuDynamicOnEdit = u"Dynamicky umísťovat položky - jen v editaci";
inline constexpr const char16_t* SZvDefPanelMenuDynamicAlways = u"Dynamicky umísťovat položky - vždy";
inline constexpr const char16_t* SZvDefPanelMenuHidden = u"Skryté položky...";
inline constexpr const char16_t* SZvDefPanelMenuUserFields = u"Uživatelské položky (přidat/odebrat)...";

// The rights of the panel's menus, all of one access group.
inline constexpr TGUID ZvDefPanelRightsGroup{0x02C61BC5, 0x53EE, 0x484E, {0x9B, 0xFF, 0x34, 0x68, 0xCF, 0xAE, 0x4E, 0x91}};
inline constexpr TGUID ZvDefPanelEditRight{0x79CEBCBF, 0xDDA4, 0x4A22, {0xBE, 0x2E, 0x8C, 0xDA, 0x29, 0x57, 0xA4, 0x7E}};
inline constexpr TGUID ZvDefPanelManageRight{0x68B2F482, 0x1161, 0x4AA9, {0xA5, 0x58, 0x99, 0xE0, 0xFF, 0xD6, 0x37, 0xD4}};
inline constexpr TGUID ZvDefPanelChooseRight{0xB999C4CB, 0x1EC6, 0x4F64, {0x9C, 0xA7, 0x4F, 0x14, 0x06, 0x86, 0x41, 0x5F}};

// The OID of the unsaved factory-default variant, and the user of a global
// definition and the add item.
inline constexpr const char16_t* SZvDefaultLayoutOID = u"__________";
inline constexpr const char16_t* SZvNullUserID = u"0000000000";

// The placement constants of both column placements.
inline constexpr int kZvDefPanelFirstLeft = 5;
inline constexpr int kZvDefPanelColumnTop = 3;
inline constexpr int kZvDefPanelColumnGap = 15;
inline constexpr int kZvDefPanelRegionGap = 14;
inline constexpr double kZvDefPanelWideFactor = 1.6;

class TZvDefinablePanel : public TZvScrollBox,
                          public virtual IZvDefinablePanel,
                          public virtual IZvDefPanelColorSet,
                          public virtual IZCLControlOverrideAlign {
 public:
  // One definition line read into parameters (all values strings).
  class TZvParamsReader {
   public:
    TZvParamsReader() = delete;
    static void Read(const UnicodeString& ALine, TZvParameters* AParams);
    // Lines after "InLabelCaptions" that name no parameter of a definition
    // belong to its value.
    static void JoinContinuationLines(TStringList* ALines);
  };

  explicit TZvDefinablePanel(TComponent* AOwner);
  ~TZvDefinablePanel() override;
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  void SetName(const UnicodeString& AValue) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Dispatch(TMessage& Message) override;

  // The virtual operations, in their order.
  virtual void ApplyPreferredDefinitionKind();
  virtual bool EvaluateLayoutCondition(const UnicodeString& ACondition, UnicodeString& AError);

  // --- The definition text
  UnicodeString BuildDefinitionText();
  void ApplyDefinition(const UnicodeString& AText);
  int ScaleLoadedValue(int AValue);
  // The focus moves on after the item that started the last evaluation: to
  // the first visible item panel of the next tab order that has one.
  void FocusAfterLastTabOrder();

  // --- Variants and stored definitions
  void Init(const IRef<IZvContext>& AContext, const UnicodeString& ASiteClassID);
  void LoadDefinition();
  void SaveDefinition(TZvPanelDefinitionKind AKind);
  const IRef<IZvInputPanelLayout>& ActualLayout() const { return fActualLayout; }
  void SetActualLayout(const IRef<IZvInputPanelLayout>& ALayout);
  static bool IsDefaultLayout(const IRef<IZvInputPanelLayout>& ALayout);
  int GetLayoutsCount() const { return static_cast<int>(fLayouts.size()); }
  // "" outside the range.
  UnicodeString GetLayoutName(int AIndex);
  int GetActualLayoutIndex();
  void SetActualLayoutByIndex(int AIndex);
  int AddNewLayout(const UnicodeString& AName, const UnicodeString& ACondExpression);
  void LoadLayouts();
  IRef<IZvInputPanelLayout> NewDefaultLayout();
  IRef<IZvInputPanelLayout> FindLayoutByOID(const UnicodeString& AOID);
  bool TryReadDefinition(int AKind, TZvPanelDynamicDisplay& ADynamicDisplay, UnicodeString& AText);
  IRef<IZvInputPanelDefinition> GetOrAddDefinitionRow(const UnicodeString& AUserID);
  void StoreDefinition(int AKind);
  void ReadStoredDefinitions();
  void UpdateDefinitionMenuItems();
  void SelectFactoryDefinition();
  void SelectGlobalDefinition();
  void SelectOwnDefinition();
  void EditLayouts();
  bool ValidateLayoutConditions();
  void ReloadLayoutsAndDefinition();
  void RefreshLayoutMenus();

  // --- Menus, edit mode, item dialogs
  void BuildPopupMenus();
  static TMenuItem* FindMenuItem(TZvPopupMenu* AMenu, const UnicodeString& ACaption);
  void CheckDefinitionKindItem(int AKind);
  void CheckDynamicDisplayItem(TZvPanelDynamicDisplay AMode);
  void ToggleEditMode();
  void CancelChangesClick();
  void SetItemsShiftMode(bool AValue);
  void HiddenItemsClick();
  void FillLayoutMenu(TMenuItem* AItem, bool AEditMenu);
  void LayoutItemClick(TObject* ASender);
  bool InputLayoutName(UnicodeString& AName);
  bool IsUIScaled();
  void DoContextPopup(TObject* Sender, TPoint MousePos, bool& Handled);
  void SetPlacementClick(TZvPanelDynamicDisplay AMode);
  TZvPopupMenu* PopupNonEdit() const { return fPopupNonEdit; }
  TZvPopupMenu* PopupEdit() const { return fPopupEdit; }
  TZvImage* DefPanelImage() const { return fDefPanelImage; }

  // --- Rearranging
  void DisableAlign();
  void EnableAlign();
  void BeginDisableAlign() override { DisableAlign(); }
  void EndDisableAlign() override { EnableAlign(); }
  void AssignColumnsFromDesign();
  void Resize() override;
  // Keeps the icon 6 pixels from the right edge.
  void PlaceIcon();

  // --- Conditions
  void EvaluateConditionsAndSetActualSaveLastState(TWinControl* ASender);
  void EvaluateConditionsAndSetActualSatisfyingCondition(bool& AFound);
  void EvaluateConditionsAndSetActualWhenNoSatisfyingCondition();
  bool IsLayoutConditionSatisfied(const UnicodeString& ACondition, UnicodeString& AError);
  void DataSourceDataChange(TDataSource* Sender, TField* Field);

  // --- Data binding
  TDataSource* UserDataSource() const;
  void SetUserDataSource(TDataSource* AValue) { fUserDataSource = AValue; }
  void CreateOwnDataSet();
  IRef<IZvObjectSpace> OnGetObjectSpace(TObject* Sender);
  void ReleaseEventedDataSet();
  void SetFocusToFirstControl();
  void SetReadOnlyByProgram(bool AValue);
  void CheckDeveloperSettings();
  TZvObjectDataSet* OwnDataSet() const { return fOwnDataSet; }
  bool ReadOnlyState() const { return fReadOnly; }

  // --- Properties
  const UnicodeString& SiteClassID() const { return fSiteClassID; }
  const UnicodeString& NameExtension() const { return fNameExtension; }
  void SetNameExtension(const UnicodeString& AValue);
  // The name variants are stored under: Name and NameExtension.
  UnicodeString PanelName() const { return Name() + fNameExtension; }
  bool IsInitialized() const { return fIsInitialized; }
  TStringList* UserFieldNames() const { return fUserFieldNames; }
  TStringList* SectionHeadings() const { return fSectionHeadings; }
  const std::vector<IRef<IZvBusinessMoniker>>& Layouts() const { return fLayouts; }
  const UnicodeString& BckImagePath() const { return fBckImagePath; }
  void SetBckImagePath(const UnicodeString& AValue) { fBckImagePath = AValue; }
  bool LayoutChanging() const { return fLayoutChanging; }
  int LastTabOrder() const { return fLastTabOrder; }
  TObjectList* MovablePanels() const { return fMovablePanels; }

  // --- User fields and section headings
  TZvComponentsBackGroundPanel* CreateNewControlForUserField(const IRef<IZvUserFieldDef2>& AUserField, bool AInEdit);
  // By the field's name in the main data set's business class; nil for a
  // name the class does not know.
  TZvComponentsBackGroundPanel* CreateNewControlForUserField(const UnicodeString& AFieldName, bool AInEdit);
  void AddFieldToUserDataSet(const IRef<IZvUserFieldDef2>& AUserField);
  void CreateOrUpdateUserFields(bool AInEdit);
  void DeleteUserFieldComponentsNotUsedInDefinition(bool AReleaseUserFields);
  TZvLabelMovablePanel* CreateOrUpdateUserSectionHeadings(TStrings* AOldSectionHeadings, TStrings* ANewSectionHeadings,
                                                         bool AButtonsVisible);
  // A stored heading line: its entry in the headings once, its label made
  // or found.
  TZvLabelMovablePanel* ApplySectionHeading(const UnicodeString& AName, const UnicodeString& ACaptions);
  // The labels of user headings the applied definition does not name are
  // hidden, as its user fields' items are.
  void HideSectionHeadingsNotUsedInDefinition();
  void UserFieldsClick();
  TDataSource* FindDataSourceForField(const UnicodeString& AFieldName);

  // IZvDefinablePanel
  void ReArrangePanels() override;
  void RePositionPanels() override;
  void MoveTabOrderMinus(int ATabOrder) override;
  void MoveTabOrderPlus(int ATabOrder) override;
  IRef<IZvContext> GetContext() override { return fContext; }
  void SetContext(const IRef<IZvContext>& AContext) override;
  int GetDefaultLeftDistance() override { return fDefaultLeftDistance; }
  void SetDefaultLeftDistance(int AValue) override;
  TZvPanelDynamicDisplay GetDynamicDisplay() override { return fDynamicDisplay; }
  void SetDynamicDisplay(TZvPanelDynamicDisplay AValue) override { fDynamicDisplay = AValue; }
  bool GetAlignLabelsToRight() override { return fAlignLabelsToRight; }
  void SetAlignLabelsToRight(bool AValue) override;
  TDataSource* GetDataSource() override { return fDataSource; }
  void SetDataSource(TDataSource* AValue) override;
  bool GetEditMode() override { return fEditMode; }
  void SetEditMode(bool AValue) override;
  void EvaluateConditionsAndSetActual(TWinControl* ASender) override;
  void PublicTabOrders() override;
  UnicodeString GetSourceName(TControl* AControl) override;
  TZvPanelDefinitionKind GetPanelDefinitionKind() override { return fPanelDefinitionKind; }
  void FocusControl(TDataSource* ADataSource, const UnicodeString& AFieldName, bool& AFocused) override;
  void Activate() override;
  void Deactivate() override;

  // IZvDefPanelColorSet
  int32_t GetHeadingForColor() override;
  int32_t GetHeadingBckColor() override;
  bool GetHeadingBckClrUseDefault() override { return fHeadingBckClrUseDefault; }
  int32_t GetComponentForColor() override;
  int32_t GetComponentBckColor() override;
  bool GetComponentBckClrUseDefault() override { return fComponentBckClrUseDefault; }
  bool GetHeadingPanelUnderline() override;
  void SetHeadingForColor(int32_t AValue) override;
  void SetHeadingBckColor(int32_t AValue) override;
  void SetHeadingBckClrUseDefault(bool AValue) override;
  void SetComponentForColor(int32_t AValue) override;
  void SetComponentBckColor(int32_t AValue) override;
  void SetComponentBckClrUseDefault(bool AValue) override { fComponentBckClrUseDefault = AValue; }
  void SetHeadingPanelUnderline(bool AValue) override;
  void SetFormerColorOfItems(int32_t AColor) override;

  // The item panels among the children, in child order.
  std::vector<TZvComponentsBackGroundPanel*> ItemPanels() const;

 protected:
  void RedrawItemColors(int AWhich);
  void ApplyDefinitionLines(TStringList* ALines, bool& AFocusOn);
  void ApplyHeaderLine(TZvParameters* AParams);
  void ApplyItemLine(TZvParameters* AParams, bool& AFocusOn);
  void UpdateIconHint();
  bool CanChoose();
  bool CanManage();
  bool HasRight(const TGUID& AOperation);
  // The no-right message of an operation; false.
  bool RefuseRight(const TGUID& AOperation);
  TForm* ParentFormOf() const;
  // Every item panel's tab order shown on its strip and taken as the user's.
  void StoreTheDesign();
  void BindItemToUserField(TZvComponentsBackGroundPanel* AItem, const IRef<IZvUserFieldDef2>& AUserField);
  void ScaleCreatedControl(TControl* AControl);
  // The user-field definition of a field of the data set's business class
  // (nil when the class has no such field); a description without one
  // fails an assertion.
  IRef<IZvUserFieldDef2> FindUserFieldDef(TDataSet* ADataSet, const UnicodeString& AFieldName);
  TZvComponentsBackGroundPanel* NewUserFieldItem(const IRef<IZvUserFieldDef2>& AUserField);

  friend class TZvDefinablePanelRearrange;

  IRef<IZvContext> fContext;
  UnicodeString fSiteClassID;
  UnicodeString fNameExtension;
  bool fEditMode = false;
  TObjectList* fMovablePanels = nullptr;
  IRef<IZvInputPanelLayout> fActualLayout;
  TZvPanelDefinitionKind fPanelDefinitionKind = dkDefaultFromDfm;
  TZvPanelDynamicDisplay fDynamicDisplay = ddFixed;
  TZvPopupMenu* fPopupNonEdit = nullptr;
  TZvPopupMenu* fPopupEdit = nullptr;
  bool fArrangingInProcess = false;
  TZvImage* fDefPanelImage = nullptr;
  int fDefaultLeftDistance = 100;
  TDataSource* fDataSource = nullptr;
  TDataSource* fUserDataSource = nullptr;
  TStringList* fUserFieldNames = nullptr;
  std::vector<IRef<IZvBusinessMoniker>> fLayouts;
  bool fLastReadOnlyState = true;
  int fLastTabOrder = -1;
  bool fAlignLabelsToRight = false;
  TZvPanelDynamicDisplay fOriginalDynamicDisplay = ddFixed;
  TZvPanelDynamicDisplay fBeforeEditDynamicDisplay = ddFixed;
  TColor fHeadingForColor = clWindowText, fHeadingBckColor = clBtnFace;
  bool fHeadingBckClrUseDefault = true;
  TColor fComponentForColor = clWindowText, fComponentBckColor = clBtnFace;
  bool fComponentBckClrUseDefault = true;
  bool fHeadingPanelUnderline = true;
  UnicodeString fBckImagePath;
  bool fIsInitialized = false;
  TZvObjectDataSet* fOwnDataSet = nullptr;
  TDataSource* fOwnDataSource = nullptr;
  TStringList* fSectionHeadings = nullptr;
  bool fLayoutChanging = false;
  TDataChangeEvent fOriginalOnDataChange;
  TZvCustomObjectDataSet* fEventedDataSet = nullptr;
  bool fReadOnly = true;
  bool fActivated = false;
  int fInOwnDisableAlign = 0;
  bool fReArrangePanelsSkiped = false;
  IRef<IZvDatasetJoin> fDatasetJoin;
  // The data source whose change handler is the panel's (to give it back).
  TDataSource* fHookedDataSource = nullptr;
};

// The placements of a definable panel. Class operations only.
class TZvDefinablePanelRearrange {
 public:
  TZvDefinablePanelRearrange() = delete;
  static void DefaultFromDfmAndNotEditMode(TZvDefinablePanel* APanel, bool& AArrangingInProcess);
  static void DefaultFromDfmFillList(TZvDefinablePanel* APanel, TObjectList* AList);
  static void DefaultFromDfmFillGaps(TZvDefinablePanel* APanel, TObjectList* AList);
  static void Fixed(TZvDefinablePanel* APanel);
  static void DynamicOnEditAndNotEditMode(TZvDefinablePanel* APanel, bool& AArrangingInProcess);
  static void DynamicAlways(TZvDefinablePanel* APanel);
};

void uMovablePanels2Initialization();
void uMovablePanels2Finalization();
