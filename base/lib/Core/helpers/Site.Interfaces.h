// Sites (agenda windows) and their hosts: what a site object offers, what a
// site container offers back, the requests that carry answers between
// sites, and the services a session context offers by identifier (the
// docking shell, the calling site). The host application supplies the site
// objects, the shell and the context; the containers, windows and requests
// of the framework implement the rest.
#pragma once

#include <array>
#include <functional>

#include "Interfaces.h"
#include "Messages.h"
#include "NotifyMethod.h"
#include "SysUtils.h"
#include "System.h"
#include "iZvObjects.h"

class TComponent;
class TControl;
class TMenuItem;
class TStream;
class TStringList;
class TStrings;
class TWinControl;
struct IZvRoll;
struct IZvSite;
struct IZvSiteContainer;
struct IZvSiteContainerProvider;

// ---------------------------------------------------------------------------
// Site description

enum TZvBitmapKind : uint8_t { bkLarge, bkSmall };
// The large and the small picture of a site, by identifier (null: none).
using TZvBitmapIds = std::array<TGUID, 2>;

struct TZvSiteInfoRec {
  TZvBitmapIds Bitmaps{};
  UnicodeString Caption;
  UnicodeString Description;
  UnicodeString Hint;
  bool Visible = false;
  UnicodeString Privileges;
  int32_t HelpContext = 0;
  int32_t DefaultPosition = 0;
  UnicodeString DefaultPage;
  UnicodeString DefaultPath;
};

// ---------------------------------------------------------------------------
// Requests

enum TZvSiteRequestStatus : uint8_t { srsWaiting, srsAnswered, srsCanceled };

// A question handed to a site before it opens; the site answers or cancels.
struct IZvSiteRequest : public virtual IInterface {
  static constexpr TGUID IID{0x6845BE60, 0xFE47, 0x11D2, {0xA0, 0xFC, 0x00, 0x60, 0x08, 0xAB, 0xDC, 0x8E}};
  virtual TZvSiteRequestStatus GetStatus() = 0;
  // Only a waiting request becomes answered.
  virtual void Answer() = 0;
  // Whatever the status, also after an answer.
  virtual void Cancel() = 0;
};

// A wizard's lines; the list is the request's own (not to be freed).
struct IZvWizardRequest : public virtual IZvSiteRequest {
  static constexpr TGUID IID{0xD25FA5A2, 0x1C1D, 0x11D4, {0x90, 0x5D, 0x00, 0x50, 0x04, 0x74, 0x6B, 0x42}};
  virtual TStringList* GetStrings() = 0;
  virtual void SetStrings(TStrings* AValue) = 0;
  virtual bool GetResult() = 0;
  virtual void SetResult(bool AValue) = 0;
};

// A text edited in the editor site, as bytes of the request's own stream.
struct IZvEditorRequest : public virtual IZvSiteRequest {
  static constexpr TGUID IID{0x66CB7702, 0x8EFA, 0x4885, {0xB9, 0xB1, 0xF6, 0x7B, 0xD6, 0x93, 0xCF, 0x4E}};
  virtual TStream* GetStream() = 0;
  // Appends the whole of AValue, from its start, at the stream's position.
  virtual void SetStream(TStream* AValue) = 0;
  virtual bool GetPlainText() = 0;
  virtual void SetPlainText(bool AValue) = 0;
  virtual bool GetResponseRequest() = 0;
  virtual void SetResponseRequest(bool AValue) = 0;
  virtual void ClearStream() = 0;
};

// Answers delivered through the request messenger, by message number.
inline constexpr UINT ZvMsgRollRequestAnswer = 1690;
inline constexpr UINT ZvMsgCreateMessageAnswer = 1691;
inline constexpr UINT ZvMsgEditorRequestAnswer = 0x440C;

// The request a delivered answer names: its first message parameter is the
// request's handle of the object handle table. Nil for a handle of no live
// request.
IRef<IZvSiteRequest> ZvSiteRequestFromMessage(const TMessage& AMessage);

// ---------------------------------------------------------------------------
// Sites

// One component a site offers to its host: 0 the main menu, 1 the tool
// panel, 2 the status bar, 4 the panel of a small roll popup.
using TZvEnumComponentsProc = std::function<void(int AType, TComponent* AComponent)>;

struct IZvSite : public virtual IInterface {
  static constexpr TGUID IID{0x380BE4E1, 0xBC43, 0x11D2, {0xA7, 0x12, 0x00, 0x60, 0x08, 0xA9, 0xD4, 0x50}};
  // With a container the site calls that container's SetSite with itself;
  // with none it lets its container go.
  virtual void SetContainer(const IRef<IZvSiteContainer>& AValue) = 0;
  virtual IRef<IZvSiteContainer> GetContainer() = 0;
  // AType -1: every component the site offers.
  virtual void EnumComponents(int AType, const TZvEnumComponentsProc& AProc) = 0;
  virtual void AfterContainerLink() = 0;
  virtual void BeforeContainerUnlink() = 0;
  virtual UnicodeString GetCaption() = 0;
  virtual int32_t GetHelpContext() = 0;
  virtual void GetDefaultSize(int& AWidth, int& AHeight) = 0;
  virtual void ApplySiteCommand(const UnicodeString& ASiteCommand) = 0;
  virtual void OpenDone() = 0;
  virtual void Close() = 0;
  virtual void DestroyForm(bool AOnlyDestroy) = 0;
  virtual void InitRequest(const IRef<IZvSiteRequest>& ARequest) = 0;
  virtual void VerifyFormExists() = 0;
  virtual TGUID GetSiteCLSID() = 0;
  virtual TGUID GetReportProgramPoint() = 0;
};

// The site's form class for the linking log; a site without it is logged
// without one.
struct IZvSiteDiagnostics : public virtual IInterface {
  static constexpr TGUID IID{0x2D6F3B10, 0x7E41, 0x4C92, {0x9A, 0x35, 0x61, 0x0B, 0xE4, 0x87, 0x22, 0xC5}};
  virtual UnicodeString GetFormClassName() = 0;
};

// Window events a host forwards to its site. Shift states as the visual
// class library has them (1 shift, 2 alt, 4 ctrl).
struct IZvWindowEvents : public virtual IInterface {
  static constexpr TGUID IID{0x071B2D20, 0xCB41, 0x11D2, {0xA7, 0x12, 0x00, 0x60, 0x08, 0xA9, 0xD4, 0x50}};
  virtual void CloseQuery(bool& CanClose) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Activate() = 0;
  virtual void Deactivate() = 0;
  virtual void KeyPress(char16_t& Key) = 0;
  virtual void KeyDown(uint16_t& Key, uint8_t Shift) = 0;
  virtual void KeyUp(uint16_t& Key, uint8_t Shift) = 0;
  virtual bool IsShortCut(TWMKey& AMessage) = 0;
};

// The site of a roll (a code list's agenda), large (detailed) or small.
struct IZvRollSite : public virtual IInterface {
  static constexpr TGUID IID{0x3B0C6A51, 0x92E4, 0x4D07, {0x8F, 0x1A, 0xC2, 0x55, 0x70, 0x3E, 0x9D, 0x14}};
  virtual void StopDetailed() = 0;
  virtual void GetDefaultSmallSize(int& AWidth, int& AHeight) = 0;
  virtual bool GetAsyncMode() = 0;
  virtual void StartAsyncMode() = 0;
  virtual bool GetDetailed() = 0;
  virtual void SetDetailed(bool AValue) = 0;
  virtual void DisableCommand() = 0;
  virtual void DetailedChanged() = 0;
  virtual void SetRolled(bool AValue) = 0;
  virtual void GetConstraints(int& AMinWidth, int& AMinHeight, int& AMaxWidth, int& AMaxHeight) = 0;
};

// A site docked into a shell frame.
struct IZvFrameSite : public virtual IInterface {
  static constexpr TGUID IID{0x3B0C6A52, 0x92E4, 0x4D07, {0x8F, 0x1A, 0xC2, 0x55, 0x70, 0x3E, 0x9D, 0x14}};
  virtual void Activate() = 0;
  virtual void Deactivate() = 0;
};

// ---------------------------------------------------------------------------
// Containers

enum TZvSiteContainerState : uint8_t { scActive, scVisible, scFocused, scPushed, scOverlaped };
using TZvSiteContainerStatus = TSet<TZvSiteContainerState>;

struct IZvSiteContainer : public virtual IInterface {
  static constexpr TGUID IID{0x28B1CC20, 0xC19E, 0x11D2, {0xA7, 0x12, 0x00, 0x60, 0x08, 0xA9, 0xD4, 0x50}};
  virtual TMenuItem* MenuItemByName(const UnicodeString& AName) = 0;
  virtual TWinControl* GetActiveControl() = 0;
  virtual void SetActiveControl(TWinControl* AValue) = 0;
  virtual TZvSiteContainerStatus GetStatus() = 0;
  virtual IRef<IZvSiteContainerProvider> CreateProvider() = 0;
  virtual IRef<IZvSite> GetSite() = 0;
  virtual void PostCloseSiteMessage() = 0;
  virtual void PostNotify(int ACode) = 0;
  virtual void MakeVisible() = 0;
  virtual void SetSite(const IRef<IZvSite>& AValue) = 0;
  virtual void UpdateContainer() = 0;
  virtual bool GetFrozen() = 0;
  virtual void Freeze(const UnicodeString& AUserCaption, const TZvNotifyEvent& AUserEvent) = 0;
  virtual void UnFreeze() = 0;
};

// The docking shell of a main application: after either call the site's
// GetContainer gives the shell's container, which takes a roll.
struct IZvSiteContainerProvider : public virtual IInterface {
  static constexpr TGUID IID{0xC1498FA0, 0xE835, 0x11D2, {0xA0, 0xFB, 0x00, 0x60, 0x08, 0xAB, 0xDC, 0x8E}};
  virtual void PushSite(const IRef<IZvSite>& ASite) = 0;
  virtual void PinSite(const IRef<IZvSite>& ASite) = 0;
};

// A container that may keep its site for the roll it was given.
struct IZvRollInjection : public virtual IInterface {
  static constexpr TGUID IID{0xC56D0C60, 0x75F4, 0x4F4A, {0x97, 0xE5, 0xA9, 0x79, 0xFD, 0x4A, 0x32, 0x60}};
  virtual void SetRoll(const IRef<IZvRoll>& ARoll) = 0;
};

struct IZvRollKeeper : public virtual IInterface {
  static constexpr TGUID IID{0x42D3604F, 0xB123, 0x4B36, {0x88, 0xCE, 0xC8, 0xC4, 0x6D, 0x43, 0x45, 0xD9}};
  virtual IRef<IZvRoll> GetRoll() = 0;
};

// ---------------------------------------------------------------------------
// Context services

// What a context offers by service identifier (none: nil).
struct IZvContextServices : public virtual IInterface {
  static constexpr TGUID IID{0xCFEBCB58, 0x8F27, 0x4E41, {0xB6, 0xA6, 0xE5, 0xD5, 0x78, 0x9E, 0x5C, 0x2F}};
  virtual IRef<IInterface> GetService(const TGUID& AServiceID) = 0;
};

// The site on whose behalf a context is used.
struct IZvCallerSite : public virtual IInterface {
  static constexpr TGUID IID{0xC01BD840, 0x03C4, 0x11D3, {0xA0, 0xFC, 0x00, 0x60, 0x08, 0xAB, 0xDC, 0x8E}};
  virtual TGUID GetSiteID() = 0;
};

// The docking shell (answers IZvSiteContainerProvider); a context cloned
// for a modal form offers none.
inline constexpr TGUID ZvShellServiceID{0xC01BD842, 0x03C4, 0x11D3, {0xA0, 0xFC, 0x00, 0x60, 0x08, 0xAB, 0xDC, 0x8E}};
// The calling site (answers IZvCallerSite).
inline constexpr TGUID ZvCallerSiteServiceID{0xC01BD841, 0x03C4, 0x11D3, {0xA0, 0xFC, 0x00, 0x60, 0x08, 0xAB, 0xDC, 0x8E}};

// The service of the context under the identifier, taken as I; nil when the
// context offers no services, not that one, or one of another kind.
template <class I>
IRef<I> ZvContextService(const IRef<IInterface>& AContext, const TGUID& AServiceID) {
  IRef<IZvContextServices> services = Supports<IZvContextServices>(AContext);
  if (!services) return nullptr;
  return Supports<I>(services->GetService(AServiceID));
}
