// The user-interface project extension and the small services it
// registers: the image-list, task-bar, GUI-services, task-pool and style
// extensions; the dialog services and the parent-form object over the
// modal-dialog routine; and the task bar, which this platform does not
// have (every task-bar operation answers false).
#pragma once

#include <functional>
#include <span>

#include "aClasses.h"
#include "iKVORStylesACe.h"
#include "iZRLObjects.h"
#include "iZvWinTaskBarACe.h"
#include "uAppContext.h"
#include "uProjectExtension.h"

class TForm;

struct IZvParentForm : public virtual IInterface {
  static constexpr TGUID IID{0xD6E19C0C, 0xAD85, 0x42A6, {0x9A, 0xE5, 0x56, 0x61, 0x74, 0x2D, 0x40, 0x3B}};
  // Shows the dialog modally over the held form; its modal result.
  virtual int ShowModalOnMe(TForm* ADialog) = 0;
  virtual TForm* GetParentForm() = 0;
};

struct IZvDialogServices : public virtual IInterface {
  static constexpr TGUID IID{0x88EFF80D, 0x25D2, 0x4DEF, {0x90, 0x95, 0x94, 0x83, 0x2A, 0xCB, 0xA9, 0x4E}};
  virtual IRef<IZvParentForm> NewParentForm(TForm* AParentForm) = 0;
};

struct IZvGUIServicesACe : public virtual IZvApplicationContextExtension {
  static constexpr TGUID IID{0x929948D2, 0x6BE0, 0x48D2, {0xB3, 0x01, 0x73, 0xF5, 0xE5, 0x3B, 0x06, 0xDE}};
  virtual IRef<IZvDialogServices> GetDialogServices() = 0;
  virtual void SetDialogServices(const IRef<IZvDialogServices>& AValue) = 0;
  virtual bool AdjustControlsNeeded() = 0;
};

class TZvCustomGUIProject : public TZvProjectExtension {
 protected:
  void DoDispose() override;
  void DoRegisterAplicationContextExtensions(const IRef<IZvProject>& AProject,
                                             const IRef<IZvApplicationContext>& ATopAppContext) override;
  void DoRunPreparation(const IRef<IZvProject>& AProject) override;
};

class TZvCustomGUIProjectWithStyle : public TZvCustomGUIProject {
 protected:
  void DoRegisterAplicationContextExtensions(const IRef<IZvProject>& AProject,
                                             const IRef<IZvApplicationContext>& ATopAppContext) override;
  void DoRunPreparation(const IRef<IZvProject>& AProject) override;
  virtual void ApplyStyle(const IRef<IZvProject>& AProject) = 0;
};

// Applies the framework's look. A style file or colour list that is
// missing or unreadable is written to the log "Styles" and the built-in
// look stays in force: the driver's exports work without a window.
class TZvGUIProject : public TZvCustomGUIProjectWithStyle {
 protected:
  void ApplyStyle(const IRef<IZvProject>& AProject) override;
};

class TZvGUIServicesACe : public TZvApplicationContextExtension, public virtual IZvGUIServicesACe {
 public:
  TZvGUIServicesACe() { Expose<IZvGUIServicesACe>(); }
  IRef<IZvDialogServices> GetDialogServices() override { return fDialogServices; }
  void SetDialogServices(const IRef<IZvDialogServices>& AValue) override { fDialogServices = AValue; }
  // For the user-interface language.
  bool AdjustControlsNeeded() override;
  // True for "en" and "de".
  static bool AdjustControlsNeededFor(const UnicodeString& ALanguage);

 private:
  IRef<IZvDialogServices> fDialogServices;
};

class TZvDialogServices : public TZRLInterfacedObject, public virtual IZvDialogServices {
 public:
  IRef<IZvParentForm> NewParentForm(TForm* AParentForm) override;
};

class TZvParentForm : public TZRLInterfacedObject, public virtual IZvParentForm {
 public:
  explicit TZvParentForm(TForm* AParentForm) : fParentForm(AParentForm) {}
  int ShowModalOnMe(TForm* ADialog) override;
  TForm* GetParentForm() override { return fParentForm; }

 private:
  TForm* fParentForm;
};

// The system's task-bar list as far as the extension calls it.
struct ITaskbarList3 : public virtual IInterface {
  virtual bool HrInit() = 0;
  virtual bool SetProgressState(uintptr_t AHandle, int AFlags) = 0;
  virtual bool SetProgressValue(uintptr_t AHandle, uint64_t ACurrent, uint64_t AMax) = 0;
  virtual bool AddTab(uintptr_t AHandle) = 0;
  virtual bool DeleteTab(uintptr_t AHandle) = 0;
  virtual bool RegisterTab(uintptr_t ATab, uintptr_t AHandle) = 0;
  virtual bool UnregisterTab(uintptr_t ATab) = 0;
};

class TZvWinTaskBarACe : public TZvApplicationContextExtension, public virtual IZvWinTaskBarACe {
 public:
  TZvWinTaskBarACe() { Expose<IZvWinTaskBarACe>(); }
  bool SetProgressState(uintptr_t AHandle, TZvTaskBarProgressState AValue) override;
  // The application's task-bar window and the visible forms.
  void SetProgressStateAll(TZvTaskBarProgressState AValue) override;
  bool SetProgressValue(uintptr_t AHandle, uint64_t ACurrent, uint64_t AMax) override;
  void SetProgressValueAll(uint64_t ACurrent, uint64_t AMax) override;
  bool AddTab(uintptr_t AHandle) override;
  bool DeleteTab(uintptr_t AHandle) override;
  bool RegisterTab(uintptr_t ATab, uintptr_t AHandle) override;
  bool UnregisterTab(uintptr_t ATab) override;
  bool HasTaskBar() const { return static_cast<bool>(fTaskBarList3); }

 protected:
  void DoInit() override;
  void DoDispose() override;
  // Null when the list cannot be made or its initialization fails.
  virtual IRef<ITaskbarList3> GetTaskBarList();
  // No task bar on this platform: null.
  virtual IRef<ITaskbarList3> CreateTaskBarList() { return nullptr; }

 private:
  IRef<ITaskbarList3> fTaskBarList3;
  void ForEachTaskBarWindow(const std::function<void(uintptr_t)>& AProc);
};

// Fails the assertion "Invalid order in aClassesGridGuids" unless record i
// of the table holds the enumeration value i.
void ZvCheckGridGuidsOrder(std::span<const TZvGridGuids> ATable);

void uGUIProjectInitialization();
void uGUIProjectFinalization();
