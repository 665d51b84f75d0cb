// Container pins: a pin lends one menu or one control of a hosted piece of
// user interface to a host for as long as it is active (a menu merged
// into a host main menu, a control moved into a host control); a pin list
// switches many pins at once and lists nest. No pin owns its menu,
// control or host; a pin list frees the pins it deletes.
#pragma once

#include "iGenericsCollections.h"
#include "Controls.h"

class TMenu;
class TMenuItem;
class TZvMainMenu;

class TZvCustomContainerPin {
 public:
  TZvCustomContainerPin() = default;
  // Every concrete pin resets in its own destructor (the base's cannot
  // reach DoSetActive any more), so a pin never dies while its menu or
  // control is lent.
  virtual ~TZvCustomContainerPin();
  TZvCustomContainerPin(const TZvCustomContainerPin&) = delete;
  TZvCustomContainerPin& operator=(const TZvCustomContainerPin&) = delete;

  bool Active() const { return fActive; }
  // Stores the new state first, then carries it out; an equal value does
  // nothing.
  void SetActive(bool Value);
  // Inactive (and, in descendants, empty).
  virtual void Reset();
  virtual bool ContainsObject(TObject* AObject);
  virtual bool ContainsControl(TControl* AControl);

 protected:
  virtual void DoSetActive(bool AValue) = 0;

 private:
  bool fActive = false;
};

class TZvContainerPinList : public TZvCustomContainerPin {
 public:
  explicit TZvContainerPinList(bool AutoDelete);
  ~TZvContainerPinList() override;

  // Appends the pin (its Active untouched) and answers its index.
  int Add(TZvCustomContainerPin* APin);
  // Hands the first entry of the pin back, neither freed nor reset.
  void Release(TZvCustomContainerPin* APin);
  // Frees the pin at the index and removes its entry.
  void Delete(int AIndex);
  // Frees every pin, last first.
  void DeleteAll();
  TZvCustomContainerPin* Pins(int AIndex) { return GetPin(AIndex); }
  int Count() { return GetCount(); }
  TZvCustomContainerPin* GetPin(int AIndex);
  int GetCount();

  // Deactivates; then with auto-delete deletes every pin, else resets
  // each in index order.
  void Reset() override;
  bool ContainsObject(TObject* AObject) override;
  bool ContainsControl(TControl* AControl) override;

 protected:
  void DoSetActive(bool AValue) override;

 private:
  IRef<IZvList<TZvCustomContainerPin*>> fPins;
  bool fAutoDelete;
  bool fDestroying = false;
};

class TZvCustomMenuContainerPin : public TZvCustomContainerPin {
 public:
  explicit TZvCustomMenuContainerPin(TMenu* AHostMenu) : fHostMenu(AHostMenu) {}
  TMenu* HostMenu() const { return fHostMenu; }
  TMenu* Menu() const { return fMenu; }
  // Deactivates (unmerging the old menu) before the menu changes; the new
  // one merges at the next activation.
  void SetMenu(TMenu* Value);
  void Reset() override;
  // An item of the menu's tree, the root item included (not the menu
  // component itself).
  bool ContainsObject(TObject* AObject) override;

 private:
  TMenu* fHostMenu;
  TMenu* fMenu = nullptr;
};

class TZvMenuContainerPin : public TZvCustomMenuContainerPin {
 public:
  // The host is a framework main menu, so activation can always merge.
  explicit TZvMenuContainerPin(TZvMainMenu* AHostMenu);
  ~TZvMenuContainerPin() override;

 protected:
  void DoSetActive(bool AValue) override;

 private:
  TZvMainMenu* fMainMenu;
};

class TZvControlContainerPin : public TZvCustomContainerPin {
 public:
  explicit TZvControlContainerPin(TWinControl* AHostControl) : fHostControl(AHostControl) {}
  ~TZvControlContainerPin() override;
  TWinControl* HostControl() const { return fHostControl; }
  TControl* Control() const { return fControl; }
  // Returns the old control first; the new control's present parent is
  // where it goes back to.
  void SetControl(TControl* Value);
  TWinControl* ReturnParent() const { return fParent; }
  void Reset() override;
  // The control or any control below it.
  bool ContainsObject(TObject* AObject) override;
  bool ContainsControl(TControl* AControl) override;

 protected:
  void DoSetActive(bool AValue) override;

 private:
  TWinControl* fHostControl;
  TControl* fControl = nullptr;
  TWinControl* fParent = nullptr;
};

// Sends WM_ZV_BEFOREDESTROYHANDLE to AControl and every control below it,
// children first, and destroys each windowed control's handle just after
// (csRecreating set meanwhile): the handles come again under the control's
// present parent when next shown.
void ZvReleaseHandlesPostOrder(TControl* AControl);
