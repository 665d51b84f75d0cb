/*
 * Opens a site by its class ID and picks the route from the context: with a shell the site is
 * docked and the call returns, without one it runs modally in a popup. The site is created and
 * given its request before either route starts, so it knows the request when it is shown. Queuing
 * with the messenger happens only on the shell route and is undone if docking or starting the site
 * fails.
 */
#include "uShowSite.h"

#include <memory>

#include "fSitePop.h"
#include "uError.h"
#include "uFunc.h"
#include "uLogs.h"
#include "uSiteRequestMessanger.h"

bool ZvShowSite(const IRef<IZvContext>& AContext, TForm* AParentForm, const TGUID& ASiteCLSID,
                const IRef<IZvSiteRequest>& ARequest, TObject* AObject, uint32_t AMsg, bool AInOtherSlot,
                const UnicodeString& ASiteCommand) {
  TZvCustomLog* log = ZvLogByName(u"SiteOperation");
  CFxLog::Log(log, llEnter, u"ZvShowSite");
  struct TLeave {
    TZvCustomLog* Log;
    ~TLeave() { CFxLog::Log(Log, llLeave, u"ZvShowSite"); }
  } leave{log};
  TGUID caller{};
  if (IRef<IZvCallerSite> callerSite = ZvContextService<IZvCallerSite>(AContext, ZvCallerSiteServiceID))
    caller = callerSite->GetSiteID();
  IRef<IZvSiteContainerProvider> shell = ZvContextService<IZvSiteContainerProvider>(AContext, ZvShellServiceID);
  IRef<IZvSite> site = Supports<IZvSite>(AContext->CreateContextualObject(ASiteCLSID));
  if (!site) throw EIntfCastError(u"Interface not supported");
  bool queued = false;
  if (ARequest) {
    site->InitRequest(ARequest);
    // An answer needs a waiting object and a known caller; without the caller service the ID stays
    // zero and nothing is queued.
    if (AObject && caller != TGUID{} && shell) {
      ZvSiteRequestMessenger().Add(ARequest, caller, AMsg, AObject);
      queued = true;
    }
  }
  if (shell) {
    // A request whose site never got docked must not wait in the messenger
    // for an answer no site will give: its caller would stay busy for good.
    auto cancel = [&] {
      if (queued) ZvSiteRequestMessenger().CancelRequest(ARequest);
    };
    try {
      if (AInOtherSlot) {
        shell->PinSite(site);
      } else {
        shell->PushSite(site);
      }
      site->ApplySiteCommand(ASiteCommand);
      site->OpenDone();
    } catch (const ZvError& e) {
      cancel();
      // Only error 5201 ends here, with the site closed and true returned; any other goes on to
      // the caller.
      if (e.ErrorCode() != ZvErrSiteCannotBeDocked) throw;
      site->Close();
    } catch (...) {
      cancel();
      throw;
    }
    return true;
  }
  std::unique_ptr<TSitePopupForm> form(new TSitePopupForm(Application()));
  form->InitSite(site, ASiteCommand);
  form->SetCaption(site->GetCaption());
  form->SetWaitWinBoard();
  ZvShowModal(form.get(), AParentForm);
  return false;
}
