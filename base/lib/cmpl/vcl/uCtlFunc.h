// Control utilities: the one set of rules by which forms, frames and
// dialogs switch many controls to read-only, show or hide them, store and
// restore a form's placement, find child controls and menu items, fill
// combo boxes and measure texts. Nothing here keeps state.
//
// Class tests go by class name through the class registry (a class and
// its registered ancestors), so the rules apply unchanged to framework
// classes that register later.
#pragma once

#include <initializer_list>
#include <vector>

#include "System.h"

class TControl;
class TWinControl;
class TCustomForm;
class TCustomComboBox;
class TMenuItem;
class TCanvas;
class TZvParameters;
class TToolBar;
class TComponent;
class TCustomLabel;
class TZvPanel;
class TImage;
struct TCreateParams;
enum class TFormBorderStyle;

enum TZvAverageSize { dtMin, dtAverage, dtMax };

// The framework window messages of the read-only state: the query (answer
// 1 read-only, another non-zero value editable, 0 not answered) and the
// command (WParam 1 read-only, 0 editable; non-zero: the control did it,
// its children included).
inline constexpr unsigned ZV_WM_GETREADONLY = 0x2B0D;
inline constexpr unsigned ZV_WM_SETREADONLY = 0x2B0E;

// The small part of a data grid the column reset needs.
struct IZvGridColumnsLayout {
  virtual ~IZvGridColumnsLayout() = default;
  virtual int ColumnCount() = 0;
  virtual int ColumnWidth(int AIndex) = 0;
  virtual void SetColumnWidth(int AIndex, int AWidth) = 0;
  virtual int ColumnDefaultWidth(int AIndex) = 0;
  virtual bool ShowsIndicator() = 0;  // dgIndicator
  virtual bool ShowsColLines() = 0;   // dgColLines
  virtual int GridClientWidth() = 0;
};

class CFxCtrls {
 public:
  CFxCtrls() = delete;
  // True when a read-only state (or the command's answer) was set; false
  // when only Enabled was used or nothing applied.
  static bool SetReadOnly(TControl* AControl, bool AReadOnly);
  static int CharsToPixels(TControl* AControl, int ACount, TZvAverageSize ASize, bool AKeepPixelsPerInch);
  static int CharsToPixels(TCanvas* ACanvas, TControl* AControl, int ACount, TZvAverageSize ASize,
                           bool AKeepPixelsPerInch);
  static int TextToPixels(TControl* AControl, const UnicodeString& AText, bool AKeepPixelsPerInch);
  static int TextToPixels(TCanvas* ACanvas, TControl* AControl, const UnicodeString& AText, bool AKeepPixelsPerInch);
  // The largest right edge of the tool bar's visible controls; 0 for none.
  static int GetToolbarMinWidth(TToolBar* AToolBar);
  // Nothing here: the tab style switch is only for an operating system
  // this build never runs on.
  static void ChangeTabStyle(TWinControl* AControl);
  // Every control on the way up to its form is visible and enabled, and a
  // tab sheet is its page control's active page.
  static bool IsDisplayed(TWinControl* AControl);
  // A borderless, bevel-less panel with the border width and alignment
  // given, placed and named; any caption naming left on it is cleared.
  static TZvPanel* CreateBorderedPanel(TComponent* AOwner, TWinControl* AParent, const UnicodeString& AName,
                                       int ABorderWidth, int AAlign);
  // A panel sized round the label, at the label's place, holding it (the
  // label moves to the panel's top-left, so it stays where it was shown).
  static TZvPanel* CreateLabelPanel(TComponent* AOwner, TWinControl* AParent, TCustomLabel* ALabel);
  // Under a style every label of the container gets a panel of its own
  // (labels paint no background of their own there); nothing otherwise.
  static void PassPanelUnderAllLabels(TWinControl* AContainer);
};

void ZvSetReadOnly(std::initializer_list<TControl*> AControls, bool AReadOnly);
void ZvSetVisible(std::initializer_list<TControl*> AControls, bool AVisible);
bool ZvGetReadOnly(TControl* AControl);
// The whole subtree, without the read-only command message.
void ZvSetReadOnlyRecursive(TControl* AControl, bool AReadOnly);
// Each control by the form with exceptions, none excepted.
void ZvSetReadOnlyRecursive(std::initializer_list<TControl*> AControls, bool AReadOnly);
// The subtree; excepted controls keep their state with their subtrees.
bool ZvSetReadOnlyRecursive(TControl* AControl, bool AReadOnly, const std::vector<TControl*>& AExcepted);

// A form's placement: its normal rectangle in workspace coordinates and
// the show command (1 normal, 2 minimized, 3 maximized; 0 hidden).
void ZvSetForm(TCustomForm* AForm, int ATop, int ALeft, int AWidth, int AHeight, int AState);
void ZvSetForm(TCustomForm* AForm, TZvParameters* AParams);
void ZvGetForm(TCustomForm* AForm, int& ATop, int& ALeft, int& AWidth, int& AHeight, int& AState);
void ZvGetForm(TCustomForm* AForm, TZvParameters* AParams);

// Makes the columns fill the grid's client width: an index outside the
// columns means the last one, a negative width that column's default.
void ZvResetDBGridColumns(IZvGridColumnsLayout* AGrid, int AColumn, int AWidth);

// Depth first; with a class name only a control of exactly that class.
TControl* ZvFindChildControl(TWinControl* AParent, const UnicodeString& AName, const UnicodeString& AClassName = {});
TControl* ZvFindChildControlByClass(TWinControl* AParent, const UnicodeString& AClassName);
// The first item below AIn (depth first, in index order) whose component
// name equals AName ignoring case; nullptr when none.
TMenuItem* ZvMenuItemByName(const UnicodeString& AName, TMenuItem* AIn);
// The items become the strings; a framework combo box with a value list
// gets the indexes as values when AValues is set or it is bound.
void ZvFillComboBox(TCustomComboBox* ACombo, const std::vector<UnicodeString>& AStrings, bool AValues);
int ZvCharsToPixels(TControl* AControl, int ACount, TZvAverageSize ASize);
int ZvTextToPixels(TControl* AControl, const UnicodeString& AText);
void ZvShiftFocus(TWinControl* AControl);
// The module's resource of type "JPEG" and that name (any case), decoded,
// becomes the image's picture; an unknown name is EResNotFound, a damaged
// picture EInvalidGraphic, and either leaves the picture as it was.
void ZvLoadImageFromJPEGResource(TImage* AImage, uintptr_t AInstance, const UnicodeString& AName);

// Whether the control's class is the named class or descends from it.
bool ZvControlIsClass(const TObject* AObject, StringView AClassName);

// Registers the read-only service of the object data sets over these rules.
void uCtlFuncInitialization();
void uCtlFuncFinalization();

// The window of a framework list that paints itself and its scroll bar
// (the multi-grid, the condition list): children clipped, and a single
// border sunken (ACtl3D) or flat.
void ZvSelfPaintedListParams(TCreateParams& AParams, TFormBorderStyle ABorderStyle, bool ACtl3D);
// The vertical bar's range (0..4) a new window of such a list starts with,
// written without a repaint, before the list's first update of its bar.
void ZvStartVertScrollRange(TWinControl* AControl);

class TZvScrollBox;
// A new scroll box owned by AOwner fills AContainer and takes over its
// controls: the ones without a window first, then the windowed ones in tab
// order.
TZvScrollBox* ZvSubstituteScrollBox(TComponent* AOwner, TWinControl* AContainer);
