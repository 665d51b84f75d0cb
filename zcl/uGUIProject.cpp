#include "uGUIProject.h"

#include <chrono>
#include <iterator>
#include <thread>

#include "Controls.h"
#include "Forms.h"
#include "Messages.h"
#include "WinApi.h"
#include "ZRLMessageBox.h"
#include "iZRLProperties.h"
#include "iZRLStyle.h"
#include "iZRLSystem.h"
#include "uFunc.h"
#include "uKvorStylesACe.h"
#include "uLogs.h"
#include "uSimpleIOC.h"
#include "uThreadPoolACe.h"
#include "uImageListACe.h"
#include "uZvWaitWinManager.h"

namespace {

constexpr const char16_t* kTaskBarKey = u"{52719A0B-7109-4FDD-9474-89EDF908B154}";
constexpr const char16_t* kImageListKey = u"{65380B36-DE02-4F68-9FD8-49D22E0A4D38}";
constexpr const char16_t* kGUIServicesKey = u"{6D7D84B3-E50C-4DBD-A03F-CA1889DA3EF1}";
constexpr const char16_t* kStyleManagerKey = u"{3EB87FFB-443F-4303-8F2C-EFC737A12F41}";

IRef<IZvSimpleIOC>& UnitServices() {
  static IRef<IZvSimpleIOC>* s = new IRef<IZvSimpleIOC>();
  return *s;
}

void RegisterIn(const IRef<IZvApplicationContext>& AContext, const TGUID& AIID, const UnicodeString& AKey) {
  auto internals = Supports<IZvApplicationContextInternals>(AContext);
  if (!internals || !UnitServices()) throw EInvalidCast(u"Interface not supported");
  auto extension = Supports<IZvApplicationContextExtension>(UnitServices()->New(AKey));
  if (!extension) throw EInvalidCast(u"Interface not supported");
  internals->RegisterExtension(AIID, extension);
}

IRef<IZvApplicationContext> ContextOf(const IRef<IZvProject>& AProject) {
  auto withContext = Supports<IZvAppContext>(AProject);
  if (!withContext) throw EInvalidCast(u"Interface not supported");
  return withContext->GetAppContext();
}

}  // namespace

void ZvCheckGridGuidsOrder(std::span<const TZvGridGuids> ATable) {
  for (size_t i = 0; i < ATable.size(); ++i)
    ZRL_ASSERT_MSG(ATable[i].Grid == static_cast<int32_t>(i), u"Invalid order in aClassesGridGuids");
}

// ---------------------------------------------------------------------------
// The projects

void TZvCustomGUIProject::DoRegisterAplicationContextExtensions(const IRef<IZvProject>& AProject,
                                                                const IRef<IZvApplicationContext>& ATopAppContext) {
  TZvProjectExtension::DoRegisterAplicationContextExtensions(AProject, ATopAppContext);
  RegisterIn(ATopAppContext, IZvImageListACeBase::IID, kImageListKey);
  RegisterIn(ATopAppContext, IZvWinTaskBarACe::IID, kTaskBarKey);
  RegisterIn(GetAppContext(), IZvGUIServicesACe::IID, kGUIServicesKey);
  auto internals = Supports<IZvApplicationContextInternals>(ATopAppContext);
  internals->RegisterExtension(IZvThreadPoolACe::IID, MakeObj<TZvThreadPoolACe>());
  CurrentStyle() = Supports<IZvStyle>(GetAppContext());
}

void TZvCustomGUIProject::DoRunPreparation(const IRef<IZvProject>& AProject) {
  TZvProjectExtension::DoRunPreparation(AProject);
  TZvWaitWinManager& waits = ZvWaitWinManager();
  waits.ProcessFormMessages = true;
  waits.TaskBar = ZvQueryExtension<IZvWinTaskBarACe>(ContextOf(AProject));
  ZvGetExtension<IZvGUIServicesACe>(GetAppContext())->SetDialogServices(MakeObj<TZvDialogServices>());
  ZvCheckGridGuidsOrder(aClassesGridGuids);
}

void TZvCustomGUIProject::DoDispose() {
  ZRLSystem::ODSD(u"TZvCustomGUIProject.DoDispose");
  ZvWaitWinManager().TaskBar = nullptr;
  IRef<IZvApplicationContext> context;
  try {
    context = GetAppContext();
  } catch (const Exception&) {
    // Never connected: nothing was registered.
  }
  if (auto pool = ZvQueryExtension<IZvThreadPoolACe>(context)) {
    ZRLSystem::ODSD(u"IZvThreadPoolACe.ShutDown");
    pool->ShutDown();
  }
  TZvProjectExtension::DoDispose();
}

void TZvCustomGUIProjectWithStyle::DoRegisterAplicationContextExtensions(
    const IRef<IZvProject>& AProject, const IRef<IZvApplicationContext>& ATopAppContext) {
  TZvCustomGUIProject::DoRegisterAplicationContextExtensions(AProject, ATopAppContext);
  RegisterIn(ATopAppContext, IZvKvorStyleManagerACe::IID, kStyleManagerKey);
}

void TZvCustomGUIProjectWithStyle::DoRunPreparation(const IRef<IZvProject>& AProject) {
  TZvCustomGUIProject::DoRunPreparation(AProject);
  ApplyStyle(AProject);
}

void TZvGUIProject::ApplyStyle(const IRef<IZvProject>& AProject) {
  auto styles = ZvGetExtension<IZvKvorStyleManagerACe>(ContextOf(AProject));
  try {
    styles->SetStyleFromRegistry(ssKvor);
  } catch (const std::exception& e) {
    // The built-in look stays; a run without a window needs no style.
    TStyleManager::SetStyle(nullptr);
    CFxLog::Log(ZvLogByName(u"Styles"), llWarning, u"The style was not applied, the built-in look stays: %s (%s)",
                {ExceptionMessage(e), ExceptionClassName(e)});
  }
}

// ---------------------------------------------------------------------------
// Services

bool TZvGUIServicesACe::AdjustControlsNeededFor(const UnicodeString& ALanguage) {
  return ALanguage == u"en" || ALanguage == u"de";
}

bool TZvGUIServicesACe::AdjustControlsNeeded() { return AdjustControlsNeededFor(CFxUserLang::UserLanguage()); }

IRef<IZvParentForm> TZvDialogServices::NewParentForm(TForm* AParentForm) {
  return IRef<IZvParentForm>(MakeObj<TZvParentForm>(AParentForm));
}

int TZvParentForm::ShowModalOnMe(TForm* ADialog) { return ZCLDialog::ShowModal(ADialog, fParentForm); }

// ---------------------------------------------------------------------------
// The task bar

void TZvWinTaskBarACe::DoInit() {
  TZvApplicationContextExtension::DoInit();
  fTaskBarList3 = GetTaskBarList();
}

void TZvWinTaskBarACe::DoDispose() {
  fTaskBarList3 = nullptr;
  TZvApplicationContextExtension::DoDispose();
}

IRef<ITaskbarList3> TZvWinTaskBarACe::GetTaskBarList() {
  try {
    IRef<ITaskbarList3> list = CreateTaskBarList();
    if (list && !list->HrInit()) return nullptr;
    return list;
  } catch (...) {
    return nullptr;
  }
}

bool TZvWinTaskBarACe::SetProgressState(uintptr_t AHandle, TZvTaskBarProgressState AValue) {
  static const int kFlags[] = {0, 1, 2, 4, 8};
  return fTaskBarList3 && fTaskBarList3->SetProgressState(AHandle, kFlags[AValue]);
}

// The application's task-bar window first, then every form of the screen
// that is visible and whose window exists (hidden forms and forms not yet
// made get nothing).
void TZvWinTaskBarACe::ForEachTaskBarWindow(const std::function<void(uintptr_t)>& AProc) {
  if (!fTaskBarList3) return;
  AProc(static_cast<uintptr_t>(Application()->Handle()));
  TScreen* screen = Screen();
  for (int i = 0; i < screen->FormCount(); ++i) {
    TCustomForm* form = screen->Forms(i);
    if (form->HandleAllocated() && form->Visible()) AProc(static_cast<uintptr_t>(form->Handle()));
  }
}

void TZvWinTaskBarACe::SetProgressStateAll(TZvTaskBarProgressState AValue) {
  ForEachTaskBarWindow([&](uintptr_t AHandle) { SetProgressState(AHandle, AValue); });
}

bool TZvWinTaskBarACe::SetProgressValue(uintptr_t AHandle, uint64_t ACurrent, uint64_t AMax) {
  return fTaskBarList3 && fTaskBarList3->SetProgressValue(AHandle, ACurrent, AMax);
}

void TZvWinTaskBarACe::SetProgressValueAll(uint64_t ACurrent, uint64_t AMax) {
  ForEachTaskBarWindow([&](uintptr_t AHandle) { SetProgressValue(AHandle, ACurrent, AMax); });
}

bool TZvWinTaskBarACe::AddTab(uintptr_t AHandle) { return fTaskBarList3 && fTaskBarList3->AddTab(AHandle); }
bool TZvWinTaskBarACe::DeleteTab(uintptr_t AHandle) { return fTaskBarList3 && fTaskBarList3->DeleteTab(AHandle); }
bool TZvWinTaskBarACe::RegisterTab(uintptr_t ATab, uintptr_t AHandle) {
  return fTaskBarList3 && fTaskBarList3->RegisterTab(ATab, AHandle);
}
bool TZvWinTaskBarACe::UnregisterTab(uintptr_t ATab) { return fTaskBarList3 && fTaskBarList3->UnregisterTab(ATab); }

// ---------------------------------------------------------------------------

// ---------------------------------------------------------------------------
// The desktop functions over the window manager

namespace {

// The shift-state bit and the key of each modifier, in the order they go
// down (they come up in reverse).
struct TModifier {
  uint8_t Bit;
  uint16_t Key;
};
constexpr TModifier kModifiers[] = {{4, VK_CONTROL}, {1, VK_SHIFT}, {2, VK_MENU}};

// One key event to the window with the focus (else the active window),
// handled at once: the keyboard state the event is read with is the one it
// was sent in. With Alt down the system forms are sent.
void SendKeyEvent(uint16_t AKey, bool ADown, bool AExtended) {
  if (AKey == VK_CONTROL || AKey == VK_SHIFT || AKey == VK_MENU) ZvSetKeyDown(AKey, ADown);
  HWND target = GetFocus();
  if (!target) target = GetActiveWindow();
  if (!target) return;
  const bool alt = GetKeyState(VK_MENU) < 0 || AKey == VK_MENU;
  LPARAM data = 1;
  if (AExtended) data |= static_cast<LPARAM>(1) << 24;
  if (alt) data |= static_cast<LPARAM>(KF_ALTDOWN_BIT);
  if (!ADown) data |= static_cast<LPARAM>(3) << 30;
  const UINT msg = alt ? (ADown ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (ADown ? WM_KEYDOWN : WM_KEYUP);
  PostMessageW(target, msg, AKey, data);
  ZvPump();
}

void PostKey(Word AKey, uint8_t AShift, bool AExtended) {
  for (const TModifier& m : kModifiers)
    if (AShift & m.Bit) SendKeyEvent(m.Key, true, false);
  SendKeyEvent(AKey, true, AExtended);
  SendKeyEvent(AKey, false, AExtended);
  for (auto m = std::rbegin(kModifiers); m != std::rend(kModifiers); ++m)
    if (AShift & m->Bit) SendKeyEvent(m->Key, false, false);
}

// The key and the modifiers that type a character on the keyboard of this
// platform; false for a character without a key of its own.
bool KeyScan(char16_t AChar, uint16_t& AKey, uint8_t& AShift) {
  AShift = 0;
  if (AChar >= u'a' && AChar <= u'z') {
    AKey = static_cast<uint16_t>(AChar - u'a' + 'A');
  } else if (AChar >= u'A' && AChar <= u'Z') {
    AKey = AChar;
    AShift = 1;
  } else if ((AChar >= u'0' && AChar <= u'9') || AChar == u' ') {
    AKey = AChar;
  } else if (AChar == u'\t') {
    AKey = VK_TAB;
  } else if (AChar == u'\r') {
    AKey = VK_RETURN;
  } else {
    return false;
  }
  return true;
}

void SendText(const UnicodeString& AText) {
  for (size_t i = 0; i < AText.size(); ++i) {
    uint16_t key = 0;
    uint8_t shift = 0;
    if (KeyScan(AText[i], key, shift)) {
      PostKey(key, shift, false);
    } else if (HWND target = GetFocus() ? GetFocus() : GetActiveWindow()) {
      // A character no key types arrives as the character itself.
      PostMessageW(target, WM_CHAR, AText[i], 1);
      ZvPump();
    }
    if ((i + 1) % 5 == 0) {
      Application()->ProcessMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
}

NativeUInt FindWindowContains(const UnicodeString& AText) {
  const UnicodeString wanted = AnsiUpperCase(AText);
  for (HWND h : ZvTopLevelWindows()) {
    UnicodeString title = GetWindowTextW(h);
    if (title.size() > 1023) title.resize(1023);
    if (!title.empty() && AnsiUpperCase(title).find(wanted) != UnicodeString::npos)
      return static_cast<NativeUInt>(h);
  }
  return 0;
}

}  // namespace

void uGUIProjectInitialization() {
  ZvSetWindowFunctions({&FindWindowContains, &PostKey, &SendText});
  UnitServices() = MakeObj<TZvSimpleIOC>();
  UnitServices()->RegisterType(kTaskBarKey, [] { return IRef<IInterface>(MakeObj<TZvWinTaskBarACe>()); });
  UnitServices()->RegisterType(kImageListKey, [] { return IRef<IInterface>(MakeObj<TZvImageListACe>()); });
  UnitServices()->RegisterType(kGUIServicesKey, [] { return IRef<IInterface>(MakeObj<TZvGUIServicesACe>()); });
  UnitServices()->RegisterType(kStyleManagerKey, [] { return IRef<IInterface>(MakeObj<TZvKvorStyleManagerACe>()); });
}

void uGUIProjectFinalization() {
  ZvSetWindowFunctions({});
  UnitServices() = nullptr;
}
