// The table of the profiling areas the profiling window shows, and their
// registration with the profiler's extension.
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

namespace {

template <class A>
IRef<IZvProfilerArea> NewArea() {
  return MakeObj<A>();
}

// The profiling areas, in the order the profiling window lists them. A row:
// the code the profiler records a call under, the caption the window shows
// (the area's full name), the colour of the area's rows and the area's
// class; the comment above it names the unit that holds the class and what
// the area records. The store-closing code "STCL" has no row: the
// extension's fallback area names it by its code, without a colour or a
// detail form.
const TZvProfilerAreaRow kAreas[] = {
    // rProfilerBOWrapper: business objects
    {u"BO",    u"BusinessObject",     ZvProfilerRGB(152, 255, 126), &NewArea<TZvProfilerAreaBO>},
    // rProfilerPSAWrapper: persist actions
    {u"PA",    u"PersistAction",      ZvProfilerRGB(255, 255, 255), &NewArea<TZvProfilerAreaPSA>},
    // rProfilerSCRWrapper: scripts
    {u"SCR",   u"Skripting",          ZvProfilerRGB(216, 216, 255), &NewArea<TZvProfilerAreaSCR>},
    // rProfilerTCPWrapper: TCP messages
    {u"TCP",   u"TCP/IP",             ZvProfilerRGB(255, 200, 200), &NewArea<TZvProfilerAreaTCP>},
    // rProfilerRollWrapper: code lists
    {u"ROL",   u"Rolls",              ZvProfilerRGB(255, 255, 140), &NewArea<TZvProfilerAreaRoll>},
    // rProfilerPCHWrapper: the object space's persist channel
    {u"PCH",   u"PersistChannel",     ZvProfilerRGB(255, 255, 193), &NewArea<TZvProfilerAreaPersistChannel>},
    // rProfilerSRVWrapper: application-server calls
    {u"SRV",   u"ApplicationServer",  ZvProfilerRGB(255, 193, 125), &NewArea<TZvProfilerAreaAppServer>},
    // rProfilerALAWrapper: actions of action lists
    {u"ALA",   u"ActionListAction",   ZvProfilerRGB(240, 240, 240), &NewArea<TZvProfilerAreaActionListAction>},
    // rProfilerSITEWrapper: site forms
    {u"SITE",  u"Site",               ZvProfilerRGB(148, 201, 201), &NewArea<TZvProfilerAreaSiteForm>},
    // rProfilerSGWrapper: show grids
    {u"SG",    u"ShowGrid",           ZvProfilerRGB(211, 186, 149), &NewArea<TZvProfilerAreaShowGrid>},
    // rProfilerUFWrapper: user forms
    {u"UF",    u"UserForm",           ZvProfilerRGB(227, 220, 232), &NewArea<TZvProfilerAreaUserForm>},
    // rProfilerEWrapper: exceptions
    {u"E",     u"Exception",          ZvProfilerRGB(218, 213, 174), &NewArea<TZvProfilerAreaException>},
    // rProfilerRCWrapper: connection restores
    {u"RC",    u"RestoreConnection",  ZvProfilerRGB(255, 255, 215), &NewArea<TZvProfilerAreaRestoreConnection>},
    // rProfilerUCWrapper: connection updates
    {u"UC",    u"UpdateConnection",   ZvProfilerRGB(197, 255, 183), &NewArea<TZvProfilerAreaUpdateConnection>},
    // rProfilerFRWrapper: frames
    {u"FR",    u"Frame",              ZvProfilerRGB(121, 255, 242), &NewArea<TZvProfilerAreaFR>},
    // rProfilerSHellWrapper: the shell
    {u"SH",    u"Shell",              ZvProfilerRGB(255, 150, 150), &NewArea<TZvProfilerAreaShell>},
    // rProfilerCRPWrapper: capacity planning
    {u"CRP",   u"CRPlanning",         ZvProfilerRGB(149, 240, 255), &NewArea<TZvProfilerAreaCRP>},
    // rProfilerSCMWrapper: supply-chain management
    {u"SCM",   u"SCM",                ZvProfilerRGB(125, 221, 255), &NewArea<TZvProfilerAreaSCM>},
    // rProfilerUserInteractionWrapper: dialogs and modal windows
    {u"UI",    u"UserInteraction",    ZvProfilerRGB(194, 176, 205), &NewArea<TZvProfilerAreaUserInteraction>},
    // rProfilerAutoServerTaskWrapper: automatic server tasks
    {u"AST",   u"AutoServerTask",     ZvProfilerRGB(215, 215, 215), &NewArea<TZvProfilerAreaAutoServerTask>},
    // rProfilerServiceManagerWrapper: the service manager
    {u"SM",    u"ServiceManager",     ZvProfilerRGB(126, 255, 171), &NewArea<TZvProfilerAreaServiceManager>},
    // rProfilerCPNTWrapper: components
    {u"CPNT",  u"Component",          ZvProfilerRGB(211, 186, 149), &NewArea<TZvProfilerAreaCPNT>},
    // rProfilerDataSetWrapper: data sets
    {u"DT",    u"DataSet",            ZvProfilerRGB(211, 186, 149), &NewArea<TZvProfilerAreaDataSet>},
    // rProfilerDataProtectionWrapper: data protection
    {u"DP",    u"DataProtection",     ZvProfilerRGB(211, 186, 149), &NewArea<TZvProfilerAreaDataProtection>},
    // rProfilerDynamicSQLWrapper: dynamic SQL statements
    {u"DSQL",  u"Dynamic SQL",        ZvProfilerRGB(191, 169, 136), &NewArea<TZvProfilerAreaDynamicSQL>},
    // rProfilerCacheWrapper: caches
    {u"CH",    u"Cache",              ZvProfilerRGB(137, 166, 192), &NewArea<TZvProfilerAreaCache>},
    // rProfilerWebAPIWrapper: web API calls
    {u"WA",    u"WebAPI",             ZvProfilerRGB(194, 176, 205), &NewArea<TZvProfilerAreaWebAPI>},
    // rProfilerCMDWrapper: backend commands
    {u"BND",   u"Backend",            ZvProfilerRGB(255, 214, 198), &NewArea<TZvProfilerAreaCMD>},
};

}  // namespace

const TZvProfilerAreaRow& ZvProfilerAreaRow(const UnicodeString& ACode) {
  const TZvProfilerAreaRow* found = nullptr;
  for (const TZvProfilerAreaRow& row : kAreas) {
    if (ACode == row.Code) {
      found = &row;
      break;
    }
  }
  ZRL_ASSERT_MSG(found, u"Profiler: the area " + ACode + u" has no row in the table of areas");
  return *found;
}

void RegisterProfilerAreas(const IRef<IZvProfilerACe>& AProfilerACe) {
  ZRL_ASSERT(AProfilerACe);
  IRef<IZvProfilerACeController> c = Supports<IZvProfilerACeController>(AProfilerACe);
  ZRL_ASSERT(c);
  for (const TZvProfilerAreaRow& row : kAreas) c->RegisterArea(row.New());
}
