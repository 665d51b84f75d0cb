#include "Site.Interfaces.h"

#include "uObjectHandles.h"

IRef<IZvSiteRequest> ZvSiteRequestFromMessage(const TMessage& AMessage) {
  return IRef<IZvSiteRequest>(dynamic_cast<IZvSiteRequest*>(TZvObjectHandles::Lookup(static_cast<int64_t>(AMessage.WParam))));
}
