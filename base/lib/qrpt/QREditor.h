// The report-layout editor: the selection of bands and printable controls
// with its focus frames and grab handles, the rubber band, the pending
// move and size deltas snapped to the report's grid, the editor control
// that turns mouse input into selections, moves, resizes and placements,
// and the in-process clipboard and layout files.
#pragma once

#include <vector>

#include "ExtCtrls.h"
#include "TypInfo.h"
#include "QuickRpt.h"
#include "iGenericsCollectionsFactory.h"

class TCustomEditor;

enum TGrabPosition { gpN, gpNE, gpE, gpSE, gpS, gpSW, gpW, gpNW };
// Scoped: fsNormal is also a form style.
enum class TFocusFrameState { fsNormal, fsDim, fsFrame };
enum TEditorState { esNormal, esResize, esMove, esAdd, esSelect };

// The control's top-left corner in its editor's client coordinates.
TPoint CalcOffset(TControl* AControl);

// XOR-draws a dotted focus rectangle (client coordinates of AWindow) on
// the window's pixels bit by bit, so a second call restores them exactly.
void QRXorFocusRect(TWinControl* AWindow, const TRect& ARect);

class TGrabHandle : public TCustomControl {
 public:
  // CreateGrab: AOwner (the editor) is the handle's parent window.
  TGrabHandle(TComponent* AOwner, TControl* AParentControl, TGrabPosition APosition);
  void UpdatePosition();
  int Size() const { return FSize; }
  void SetSize(int Value);
  bool Dim() const { return FDim; }
  void SetDim(bool Value);
  TControl* ParentControl() const { return FParentControl; }
  void SetParentControl(TControl* Value) { FParentControl = Value; }
  TGrabPosition Position() const { return FPosition; }
  int Offset = 2;

 protected:
  void Paint() override;

 private:
  void UpdateCursor();
  TGrabPosition FPosition;
  int FSize = 5;
  TControl* FParentControl = nullptr;
  bool FDim = false;
};

class TFocusFrame : public TWinControl {
 public:
  // CreateParented: with AWithCorner the eight grab handles.
  TFocusFrame(TComponent* AOwner, TControl* AParentControl, bool AWithCorner);
  ~TFocusFrame() override;
  TRect CurrentRect;
  IRef<IZvList<TGrabHandle*>> GrabHandles;
  TFocusFrameState State() const { return FState; }
  void SetState(TFocusFrameState Value);
  TControl* ParentControl() const { return FParentControl; }
  void SetParentControl(TControl* Value);
  void SizeFrame(int ALeft, int AUp, int ARight, int ADown);
  void MoveFrame(int ALeft, int AUp);
  void UpdateGrabHandles();

 private:
  void DrawFrame();
  TControl* FParentControl = nullptr;
  TFocusFrameState FState = TFocusFrameState::fsNormal;
  bool fFirstState = true;
};

// The rubber band of a selection started on a band.
class TSelectionFrame : public TControl {
 public:
  explicit TSelectionFrame(TComponent* AOwner) : TControl(AOwner) {}
  void PaintFrame();
  void SizeFrame(int ALeft, int AUp, int ARight, int ADown);
  bool Painted() const { return fPainted; }
  TRect CurrentRect() const { return fCurrentRect; }

 private:
  bool fPainted = false;
  TRect fCurrentRect{};
};

class TSelectionList : public TObject {
 public:
  explicit TSelectionList(TCustomEditor* AEditor);
  ~TSelectionList() override;
  IRef<IZvList<TFocusFrame*>> FocusList;
  IRef<IZvList<TControl*>> ControlList;
  TCustomEditor* Editor() const { return FEditor; }
  TFocusFrameState State() const { return FState; }
  void SetState(TFocusFrameState Value);
  int GetMovedUp() const { return MovedUp; }
  int GetMovedLeft() const { return MovedLeft; }
  int GetSizedUp() const { return SizedUp; }
  int GetSizedDown() const { return SizedDown; }
  int GetSizedLeft() const { return SizedLeft; }
  int GetSizedRight() const { return SizedRight; }
  bool UpdatedControls = false;
  int Count() { return ControlList->GetCount(); }
  TControl* GetItem(int Index) { return ControlList->GetItem(Index); }
  TFocusFrame* MainFrame() const { return fFrame; }

  void Add(TControl* AControl);
  void Remove(TControl* AControl);
  // A control being destroyed leaves the selection unpainted (its control
  // part may be gone already).
  void Forget(TComponent* AComponent);
  void Clear();
  bool IsSelected(TControl* AControl) { return ControlList->IndexOf(AControl) != -1; }
  void UpdateFocusFrame(TControl* AControl);
  bool IsAnyChange() const;
  void Size(int ALeft, int AUp, int ARight, int ADown);
  void Move(int ALeft, int AUp);
  bool UpdateControls(bool AAlwaysUpdate);
  void UnselectChildren();
  void UnselectBands();
  void UnselectBandsWithoutChildBands();
  void BringToFront();
  void SendToBack();
  // Writes the selection into a new clipboard stream (the old one freed).
  void Copy(TStream*& Stream);
  bool SnapToGridForControl(TControl* AControl);
  bool SnapToGridInPixelsForOne(int& AValue);
  bool SnapToGridInUnitsForOne(double& AValue);
  bool SnapToGridInPixels(int& ALeft, int& ATop, int& AWidth, int& AHeight);
  bool SnapToGridInUnits(double& ALeft, double& ATop, double& AWidth, double& AHeight);
  double PixelsToUnits(int APixels);
  void AlignLefts();
  void AlignRights();
  void AlignTops();
  void AlignBottoms();
  // The main frame freed with its handles (editing off, clearing).
  void FreeMainFrame();

 private:
  void ShowMainFrame(bool AVisible);
  void RemoveCollected(const std::function<bool(TControl*)>& ATest);
  TFocusFrameState FState = TFocusFrameState::fsNormal;
  TCustomEditor* FEditor;
  int MovedUp = 0, MovedLeft = 0, SizedUp = 0, SizedDown = 0, SizedLeft = 0, SizedRight = 0;
  TFocusFrame* fFrame = nullptr;
};

using TNewComponentClass = TZvClassRef;
using TZvIsMovingOrResizingEvent = std::function<void(TSelectionList* ASelectionList)>;

class TCustomEditor : public TCustomPanel {
 public:
  explicit TCustomEditor(TComponent* AOwner);
  ~TCustomEditor() override;

  TSelectionList* SelectionList() const { return FSelectionList; }
  bool Editing() const { return FEditing; }
  void SetEditingMode(bool Value) { SetEditing(Value); }
  bool ClipboardAvailable() const { return FClipboardAvailable; }
  TWinControl* MainControl() const { return FMainControl; }
  void SetMainControl(TWinControl* Value) { FMainControl = Value; }
  TEditorState State() const { return FState; }
  void SetState(TEditorState Value) { FState = Value; }
  bool Modified() const { return FModified; }
  TQuickRep* Report();
  TZvNotifyEvent OnAddedControl, OnSelectControl, OnUnselectControl, OnClipboardStateChange, OnModified,
      OnControlMoved;
  TZvIsMovingOrResizingEvent ZvIsMovingEvent, ZvIsResizingEvent;
  TPoint Origin{0, 0};
  TNewComponentClass NewComponentClass = nullptr;
  bool MouseIsDown = false;
  bool SizeUp = false, SizeDown = false, SizeLeft = false, SizeRight = false;

  virtual int DoPopup(int X, int Y);
  virtual void DoDblClick() {}
  virtual void SetEditing(bool Value);
  virtual void ControlKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift) {}
  virtual void ControlMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void ControlMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  virtual void ControlMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void SetModified(bool Value);
  virtual void DoAdd(int X, int Y);
  virtual void AddClass(TNewComponentClass ComponentClass);
  virtual void Add(TComponent* AComponent, TWinControl* AParent);
  virtual void Select(TControl* AControl, bool MultiSelect);
  virtual void Unselect(TControl* AControl);
  virtual void UnselectAll();
  virtual void DeleteSelected();
  virtual void Paste();
  virtual void StartResize(TGrabPosition Position, TPoint APoint);
  virtual void ResizeTo(TPoint APoint);
  virtual void EndResize(TPoint APoint);
  virtual void StartMove(TPoint APoint);
  virtual void MoveTo(TPoint APoint);
  virtual void EndMove(TPoint APoint);
  virtual void StartSelection(TPoint APoint);
  virtual void SelectTo(TPoint APoint);
  virtual void EndSelection(TPoint APoint);
  void ControlDblClick(TObject* Sender);

  void SetEventsToControl(TControl* AControl);
  void SetEvents(TWinControl* AControl);
  void CleanControlEvents(TControl* AControl);
  void CleanEvents(TWinControl* AControl);
  void UpdateGrabHandles();

  void CopySelected();
  void CutSelected();
  void ClearAll();
  void SaveToStream(TStream* Stream);
  void Save(const UnicodeString& Filename);
  void LoadFromStream(TStream* Stream);
  void Load(const UnicodeString& Filename);

  static constexpr UINT WM_QR_EDITOR_DBLCLICK = 0x0400 + 888;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void WndProc(TMessage& Message) override;

 private:
  // P: the point in the editor's client coordinates.
  TPoint EditorPoint(TObject* Sender, int X, int Y);
  void EndOperation();
  TSelectionList* FSelectionList = nullptr;
  bool FEditing = false;
  bool fMouseDownNotAllowed = false;
  bool FClipboardAvailable = false;
  TWinControl* FMainControl = nullptr;
  TEditorState FState = esNormal;
  bool FModified = false;
  TSelectionFrame* fSelectFrame = nullptr;
};

// A class placeable in the editor (also registered for streaming).
void RegisterEditorControl(TZvClassRef AClass);
std::vector<TZvClassRef> QREditorControlClasses();
// The classes a layout stream or the clipboard may make: the report units'
// classes registered for the editor and streaming. Anything else is refused
// before anything is read.
bool QRLayoutClassAllowed(StringView AClassName);
// Reads one component of a layout or clipboard stream: refuses a stream
// above 64 MiB, a class not allowed, and leaves event names unbound.
// AScope: where references the component does not hold are looked for.
TComponent* QRReadLayoutComponent(TStream& AStream, TComponent* AScope = nullptr);
// The process's clipboard stream (nil before the first copy), for tests.
int64_t QRClipboardSize();
void QREditorInitialization();
