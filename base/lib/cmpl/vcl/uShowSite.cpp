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
  if (ARequest) {
    site->InitRequest(ARequest);
    if (AObject && caller != TGUID{} && shell) ZvSiteRequestMessenger().Add(ARequest, caller, AMsg, AObject);
  }
  if (shell) {
    try {
      if (AInOtherSlot) {
        shell->PinSite(site);
      } else {
        shell->PushSite(site);
      }
      site->ApplySiteCommand(ASiteCommand);
      site->OpenDone();
    } catch (const ZvError& e) {
      if (e.ErrorCode() != ZvErrSiteCannotBeDocked) throw;
      site->Close();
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
