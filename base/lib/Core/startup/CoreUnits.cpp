// Initialization order of this layer's units (link order).
#include "Backend.Types.h"
#include "CRPDPH_v1.h"
#include "UnitInit.h"
#include "aClasses.h"
#include "iAppContext.h"
#include "iDBTypes.h"
#include "uAppContextExt.h"
#include "iZRLStyle.h"
#include "uComObj.h"
#include "uCfgReaderACe.h"
#include "uDLLProject.h"
#include "uIsirWsCuzkService.h"
#include "uObjects.h"
#include "uParams.h"
#include "uPersistent.h"
#include "uVIESCheckVATService.h"
#include "uThreadPoolACe.h"
#include "uScriptHelper.h"
#include "uMarshal.h"
#include "uContainers.h"
#include "uBusinessStructure.h"
#include "uZvStackWalk.h"
#include "uExceptionHookLog.h"
#include "uProfilerACe.h"
#include "uNonNativeClient.h"
#include "uDescriptors.h"
#include "uRepObj.h"
#include "uDynamicSQLDescriptors.h"
#include "uDataDocumentType.h"
#include "uDefRollObj.h"
#include "Backend.Run.h"
#include "Backend.Repos.h"
#include "Backend.Db.Cmds.h"
#include "uUDFMonikers.h"
#include "uObjectSpaces.h"
#include "uZvSecurity.h"
#include "iDataProtection.h"
#include "uBusinessObjectDataProtection.h"
#include "uDataProtectionClassDescriptors.h"
#include "uBusObj.h"
#include "uRepChnl.h"
#include "uDataset.h"
#include "uCustomObjectDataSet.h"
#include "uObjectDataSet.h"
#include "uDllHooks.h"
#include "uRelReg.h"
#include "uSiteRequestMessanger.h"
#include "iSites.h"
#include "uPackageDataSet.h"
#include "uRawDataSet.h"
#include "uZvMemoryData.h"
#include "uDynamicSQLDataSetCompact.h"
#include "uZvShowGridDefinition.h"
#include "uEvalObj.h"
#include "uZvAutomation.h"

static const TUnitEntry kUnits[] = {
    {"", nullptr, nullptr},
    {"iAppContext", iAppContextInitialization, iAppContextFinalization},
    {"uComObj", uComObjInitialization, uComObjFinalization},
    {"uAppContextExt", uAppContextExtInitialization, uAppContextExtFinalization},
    {"iZRLStyle", nullptr, iZRLStyleFinalization},
    {"uPersistent", uPersistentInitialization, uPersistentFinalization},
    {"uParams", uParamsInitialization, uParamsFinalization},
    {"aClasses", aClassesInitialization, aClassesFinalization},
    {"uDLLProject", uDLLProjectInitialization, uDLLProjectFinalization},
    {"uCfgReaderACe", uCfgReaderACeInitialization, uCfgReaderACeFinalization},
    {"Backend.Types", BackendTypesInitialization, BackendTypesFinalization},
    {"uObjects", uObjectsInitialization, uObjectsFinalization},
    {"iDBTypes", iDBTypesInitialization, iDBTypesFinalization},
    {"uIsirWsCuzkService", uIsirWsCuzkServiceInitialization, uIsirWsCuzkServiceFinalization},
    {"uVIESCheckVATService", uVIESCheckVATServiceInitialization, uVIESCheckVATServiceFinalization},
    {"CRPDPH_v1", CRPDPH_v1Initialization, CRPDPH_v1Finalization},
    {"uThreadPoolACe", uThreadPoolACe_Initialize, uThreadPoolACe_Finalize},
    {"uScriptHelper", uScriptHelper_Initialize, uScriptHelper_Finalize},
    {"uMarshal", uMarshalInitialization, uMarshalFinalization},
    {"uContainers", uContainersInitialization, uContainersFinalization},
    {"uBusinessStructure", uBusinessStructureInitialization, uBusinessStructureFinalization},
    {"uZvStackWalk", uZvStackWalkInitialization, uZvStackWalkFinalization},
    {"uExceptionHookLog", uExceptionHookLogInitialization, uExceptionHookLogFinalization},
    {"uProfilerACe", nullptr, uProfilerACeFinalization},
    {"uNonNativeClient", uNonNativeClientInitialization, uNonNativeClientFinalization},
    {"uDescriptors", uDescriptorsInitialization, uDescriptorsFinalization},
    {"uRepObj", uRepObjInitialization, uRepObjFinalization},
    {"Backend.Run", BackendRunInitialization, BackendRunFinalization},
    {"Backend.Repos", BackendReposInitialization, nullptr},
    {"Backend.Db", BackendDbInitialization, BackendDbFinalization},
    {"uUDFMonikers", uUDFMonikersInitialization, uUDFMonikersFinalization},
    {"uObjectSpaces", uObjectSpacesInitialization, uObjectSpacesFinalization},
    {"uZvSecurity", uZvSecurityInitialization, uZvSecurityFinalization},
    {"iDataProtection", nullptr, iDataProtectionFinalization},
    {"uBusinessObjectDataProtectionBehaviorController", uBusinessObjectDataProtectionBehaviorControllerInitialization,
     uBusinessObjectDataProtectionBehaviorControllerFinalization},
    {"uBusinessObjectDataProtection", uBusinessObjectDataProtectionInitialization,
     uBusinessObjectDataProtectionFinalization},
    {"uDataProtectionClassDescriptors", uDataProtectionClassDescriptorsInitialization, nullptr},
    {"uBusObj", uBusObjInitialization, uBusObjFinalization},
    {"uRepChnl", uRepChnlInitialization, uRepChnlFinalization},
    {"uEvalObj", uEvalObjInitialization, uEvalObjFinalization},
    {"uDynamicSQLDescriptors", uDynamicSQLDescriptorsInitialization, uDynamicSQLDescriptorsFinalization},
    {"uDataDocumentType", uDataDocumentTypeInitialization, uDataDocumentTypeFinalization},
    {"uDataset", uDatasetInitialization, uDatasetFinalization},
    {"uCustomObjectDataSet", uCustomObjectDataSetInitialization, uCustomObjectDataSetFinalization},
    {"uObjectDataSet", uObjectDataSetInitialization, uObjectDataSetFinalization},
    {"uPackageDataSet", uPackageDataSetInitialization, uPackageDataSetFinalization},
    {"uDynamicSQLDataSetCompact", uDynamicSQLDataSetCompactInitialization, uDynamicSQLDataSetCompactFinalization},
    {"uRawDataSet", uRawDataSetInitialization, uRawDataSetFinalization},
    {"uZvShowGridDefinition", uZvShowGridDefinitionInitialization, uZvShowGridDefinitionFinalization},
    {"uZvMemoryData", uZvMemoryDataInitialization, uZvMemoryDataFinalization},
    {"uDefRollObj", uDefRollObjInitialization, uDefRollObjFinalization},
    {"uZvAutomation", uZvAutomationInitialization, uZvAutomationFinalization},
    {"uRelReg", uRelRegInitialization, uRelRegFinalization},
    {"uDllHooks", uDllHooksInitialization, uDllHooksFinalization},
    {"uSiteRequestMessanger", uSiteRequestMessangerInitialization, uSiteRequestMessangerFinalization},
    {"iSites", iSitesInitialization, iSitesFinalization},
};

TUnitTable CoreUnits() { return {kUnits + 1, static_cast<int>(sizeof(kUnits) / sizeof(kUnits[0])) - 1}; }
