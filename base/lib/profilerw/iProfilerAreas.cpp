#include "iProfilerAreas.h"

#include "rProfilerALAWrapper.h"
#include "rProfilerAutoServerTaskWrapper.h"
#include "rProfilerBOWrapper.h"
#include "rProfilerCMDWrapper.h"
#include "rProfilerCPNTWrapper.h"
#include "rProfilerCRPWrapper.h"
#include "rProfilerCacheWrapper.h"
#include "rProfilerDataProtectionWrapper.h"
#include "rProfilerDataSetWrapper.h"
#include "rProfilerDynamicSQLWrapper.h"
#include "rProfilerEWrapper.h"
#include "rProfilerFRWrapper.h"
#include "rProfilerPCHWrapper.h"
#include "rProfilerPSAWrapper.h"
#include "rProfilerRCWrapper.h"
#include "rProfilerRollWrapper.h"
#include "rProfilerSCMWrapper.h"
#include "rProfilerSCRWrapper.h"
#include "rProfilerSGWrapper.h"
#include "rProfilerSHellWrapper.h"
#include "rProfilerSITEWrapper.h"
#include "rProfilerSRVWrapper.h"
#include "rProfilerServiceManagerWrapper.h"
#include "rProfilerTCPWrapper.h"
#include "rProfilerUCWrapper.h"
#include "rProfilerUFWrapper.h"
#include "rProfilerUserInteractionWrapper.h"
#include "rProfilerWebAPIWrapper.h"

void RegisterProfilerAreas(const IRef<IZvProfilerACe>& AProfilerACe) {
  ZRL_ASSERT(AProfilerACe);
  IRef<IZvProfilerACeController> c = Supports<IZvProfilerACeController>(AProfilerACe);
  ZRL_ASSERT(c);
  c->RegisterArea(MakeObj<TZvProfilerAreaBO>());
  c->RegisterArea(MakeObj<TZvProfilerAreaPSA>());
  c->RegisterArea(MakeObj<TZvProfilerAreaSCR>());
  c->RegisterArea(MakeObj<TZvProfilerAreaTCP>());
  c->RegisterArea(MakeObj<TZvProfilerAreaRoll>());
  c->RegisterArea(MakeObj<TZvProfilerAreaPersistChannel>());
  c->RegisterArea(MakeObj<TZvProfilerAreaAppServer>());
  c->RegisterArea(MakeObj<TZvProfilerAreaActionListAction>());
  c->RegisterArea(MakeObj<TZvProfilerAreaSiteForm>());
  c->RegisterArea(MakeObj<TZvProfilerAreaShowGrid>());
  c->RegisterArea(MakeObj<TZvProfilerAreaUserForm>());
  c->RegisterArea(MakeObj<TZvProfilerAreaException>());
  c->RegisterArea(MakeObj<TZvProfilerAreaRestoreConnection>());
  c->RegisterArea(MakeObj<TZvProfilerAreaUpdateConnection>());
  c->RegisterArea(MakeObj<TZvProfilerAreaFR>());
  c->RegisterArea(MakeObj<TZvProfilerAreaShell>());
  c->RegisterArea(MakeObj<TZvProfilerAreaCRP>());
  c->RegisterArea(MakeObj<TZvProfilerAreaSCM>());
  c->RegisterArea(MakeObj<TZvProfilerAreaUserInteraction>());
  c->RegisterArea(MakeObj<TZvProfilerAreaAutoServerTask>());
  c->RegisterArea(MakeObj<TZvProfilerAreaServiceManager>());
  c->RegisterArea(MakeObj<TZvProfilerAreaCPNT>());
  c->RegisterArea(MakeObj<TZvProfilerAreaDataSet>());
  c->RegisterArea(MakeObj<TZvProfilerAreaDataProtection>());
  c->RegisterArea(MakeObj<TZvProfilerAreaDynamicSQL>());
  c->RegisterArea(MakeObj<TZvProfilerAreaCache>());
  c->RegisterArea(MakeObj<TZvProfilerAreaWebAPI>());
  c->RegisterArea(MakeObj<TZvProfilerAreaCMD>());
}
