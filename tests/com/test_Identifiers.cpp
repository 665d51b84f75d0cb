// The identifiers of the framework's interfaces, as published for the
// callers that reach them by identifier (hosts, scripts, other modules).
// A wrong byte here breaks those callers without a compile error.
#include <string>

#include "Backend.Connection.h"
#include "Backend.Env.h"
#include "Backend.Repos.h"
#include "Backend.Run.h"
#include "Backend.Types.h"
#include "CRPDPH_v1.h"
#include "iAppContext.h"
#include "iBinary.h"
#include "iBOExtensions.h"
#include "iBOLinks.h"
#include "iBusinessObjectLoadCache.h"
#include "iBusinessObjectsX.h"
#include "iBusinessStructure.h"
#include "iCfgReaderACe.h"
#include "iComServerLock.h"
#include "iDataProtection.h"
#include "iDataProtectionInternals.h"
#include "iDisposable.h"
#include "iGenericsCollections.h"
#include "iGridFindDialog.h"
#include "iOrderByDialog.h"
#include "iZvGridComponents.h"
#include "iInteractiveACe.h"
#include "iJSONSuperObject.h"
#include "iKVORStylesACe.h"
#include "iProjectExtension.h"
#include "iRc.h"
#include "iScriptEngine.h"
#include "iShowWindowsACe.h"
#include "iSimpleIOC.h"
#include "iTCPComm.h"
#include "iThreadPoolACe.h"
#include "iThreadPoolConfigACe.h"
#include "iTokenizer.h"
#include "iWhispererActuallySearched.h"
#include "iZALScript.h"
#include "iZCLDialogs.h"
#include "iZelvo.h"
#include "iZelvoBase.h"
#include "iZelvoClientACe.h"
#include "iZelvoEnvACe.h"
#include "iZelvoScriptingACe.h"
#include "iZelvoSectionsACe.h"
#include "iZelvoTelemetryACe.h"
#include "iZRLApplication.h"
#include "iZRLObjects.h"
#include "iZRLStyle.h"
#include "iZvImageListACe.h"
#include "iZvObjects.h"
#include "iZvSecurity.h"
#include "iZvWinTaskBarACe.h"
#include "Roll.Interfaces.h"
#include "uBOFieldInfo.h"
#include "uCfgReaderACe.h"
#include "uComObj.h"
#include "uContainers.h"
#include "uDataTree.h"
#include "uFileUtils.h"
#include "uGenericsSpecializedCollections.h"
#include "uGUIProject.h"
#include "uIsirWsCuzkService.h"
#include "uMarshal.h"
#include "uObjectSpaces.h"
#include "uObjLink.h"
#include "uProfilerACe.h"
#include "uTokenizer.h"
#include "uValue.h"
#include "uVIESCheckVATService.h"
#include "uXML.h"
#include "uZRLStringList.h"
#include "uZvObjects.h"
#include "uZvSOAPBusinessObjects.h"
#include "IdentityTable.h"
#include "TestBackend.h"

namespace {

// Covers the containers, string lists and small helpers. A template interface is checked through a
// single instantiation, such as IZvList<int> or IZvObjectList<TObject>, so its row proves the
// identifier for that argument alone. An instantiation with a different identifier needs a row of
// its own.
TEST(InterfaceIdentifiers, Runtime) {
  // A row holds the name, the IID constant and the expected text, in that order, as the
  // written-out IZvDictionary row shows. That row cannot use IDENTITY: the preprocessor splits
  // macro arguments at commas outside parentheses, so IZvDictionary<int, int> would arrive as two
  // arguments. Another interface with two template parameters has to be written out the same way.
  // IZvThreadList<int> and IZvThreadStrings<int> are expected to have the same identifier, so the
  // text alone does not tell which of them is meant, and the rows cannot be required to be unique.
  const TIdentity table[] = {
      IDENTITY(IComparerString, "{85182EDE-23E5-4F7F-BF32-FBF964248A15}"),
      IDENTITY(IZvBookmarkList, "{C0778C61-5398-4FF4-AFF8-3468AB8ED72C}"),
      IDENTITY(IZvControlList, "{CA8682CA-6B14-4BC9-96BA-DEAB1FF1ABBB}"),
      {"IZvDictionary", IZvDictionary<int, int>::IID, "{159D94F0-E6BE-4CF6-8AB9-F72C57529DD9}"},
      IDENTITY(IZvHashSet<int>, "{DB8CE26C-49E1-46CC-8E37-FADD5C79D139}"),
      IDENTITY(IZvIntegerStrings, "{A4410F6A-01EC-4C3D-A7ED-E9815F1BD514}"),
      IDENTITY(IZvInterfaceStrings, "{6F90C4C6-926A-418F-B0E0-DE61E6D1E8B3}"),
      IDENTITY(IZvList<int>, "{CBE541FE-5F31-49DD-997F-7C1760A4B866}"),
      IDENTITY(IZvListString, "{0020383E-D762-4E14-8812-1D8B29EC3922}"),
      IDENTITY(IZvNotifyEventList, "{42EFFBD8-B324-4BDC-9422-C7AD9D37C8A1}"),
      IDENTITY(IZvObjectList<TObject>, "{426838EE-DBDB-4C18-8F3E-5191C0285481}"),
      IDENTITY(IZvStrings<int>, "{9CAFFDE3-9AA7-443C-9849-8C1EC877A2AC}"),
      IDENTITY(IZvStringsComparer<int>, "{E37927F1-C9AD-4F31-9428-395B1B29C504}"),
      IDENTITY(IZvStringsPair<int>, "{63F67397-9CFD-43C4-92A5-4B9239261F8A}"),
      IDENTITY(IZvStringsPairEnumerator<int>, "{FBBE6962-7B0B-4EAA-823C-8072D8803595}"),
      IDENTITY(IZvTempFile, "{42EE3A93-63EF-4B6B-A8B3-023F34E0E176}"),
      IDENTITY(IZvThreadList<int>, "{1CE6184E-9947-45BA-8214-83CBFFFF9B70}"),
      IDENTITY(IZvThreadObjectList<TObject>, "{639744E2-ED10-4F8E-8495-BF0E4B5BD347}"),
      IDENTITY(IZvThreadStrings<int>, "{1CE6184E-9947-45BA-8214-83CBFFFF9B70}"),
  };
  // std::size takes the number of rows from the array type, so a new row is checked without a
  // count to keep up to date. It has to be called here, where table is still an array; a plain
  // pointer no longer knows its length.
  ExpectIdentities(table, std::size(table));
}

// Takes in commands and messages, the repository, the application context, data protection, values
// and scripting, and at the end IsirWsCuzkPortType, checkVatPortType and rozhraniCRPDPH. The
// expected texts are typed out and not taken from the headers, and that independence gives the
// test its force. When a row fails, the constant no longer equals the published identifier.
// Copying the new value into the row would silence the test and leave callers asking with the old
// identifier.
TEST(InterfaceIdentifiers, Core) {
  // Rows run in plain character order, capitals before small letters: IZvBOValidationExtension
  // comes before IZvBinary, and checkVatPortType near the end. Some values differ by one digit:
  // IZvConnectionPoint, IZvConnectionPointContainer and IZvEnumConnectionPoints begin with
  // 8D132540, 8D132541 and 8D132542 and are otherwise equal, so a swapped pair is easily
  // overlooked by eye. IZvJSONSuperObjectEnumerator and IZvJSONSuperObjectTableStringEnumerator
  // share one identifier, so a caller must know from the object it asks which of them to expect.
  const TIdentity table[] = {
      IDENTITY(IBatchMsg, "{B5F2405F-EF3E-4D87-AA5D-A1D362FDE4CC}"),
      IDENTITY(ICmd, "{313EE02A-A973-467E-8909-6B5C5FF831F7}"),
      IDENTITY(IConnectionItem, "{D94CB55B-96C5-433F-965F-8C56788EC094}"),
      IDENTITY(IContext, "{51E8756C-A655-4700-8A8A-DCC66627ED67}"),
      IDENTITY(IDeleteReposKeyCmd, "{0B17BAD6-2694-41C4-8EF3-C58D90B94CC0}"),
      IDENTITY(IDeleteReposValueCmd, "{AB2153DA-2BA3-4055-AE50-B5471EBEEAEF}"),
      IDENTITY(IEnv, "{878911A3-6C99-4C3D-BB44-02ED5127C2B6}"),
      IDENTITY(IGetReposKeysCmd, "{DA8A1552-335D-4553-8BB8-11E0A0CAB5AF}"),
      IDENTITY(IGetReposValueNamesCmd, "{328D993F-13F8-4AAD-8B83-BE26C094D779}"),
      IDENTITY(IGetReposValuesCmd, "{32DB47F3-6713-4B57-842E-8CC6D135B11C}"),
      IDENTITY(IMsg, "{0611C1A6-0999-4158-8A27-4281384CFDE8}"),
      IDENTITY(IRc<int>, "{ADDA447F-CE87-4C80-9DE2-0ED373369EDE}"),
      IDENTITY(IReadReposValueCmd, "{AD6A8A2F-05B5-4402-8F58-D63102B6B722}"),
      IDENTITY(IReposKeysMsg, "{2563F014-A256-42B5-A851-3C7229A4A205}"),
      IDENTITY(IReposKeysWithValuesMsg, "{B910DABB-2DB6-4376-8342-2EB35D2B6E29}"),
      IDENTITY(IReposValueExistsCmd, "{102B0B05-7163-4A09-8E8C-89A4D3819F1F}"),
      IDENTITY(IReposValuesMsg, "{9A832DA1-D938-4579-8994-5A7A605E827D}"),
      IDENTITY(IService, "{7D0172D7-08D0-498E-AE34-31E3896A9F49}"),
      IDENTITY(ISession, "{7A13934A-0CC2-4559-A29A-9469CD2F9CEA}"),
      IDENTITY(ISetPasswordCmd, "{231B287B-C494-4810-BC31-5FAAA17D3104}"),
      IDENTITY(IUpdateReposTimestampCmd, "{FE6845F9-5623-499A-9358-686B62D1F155}"),
      IDENTITY(IValueMsg, "{A7CFA722-ED60-4ABC-A87F-FB8A0D63BDC5}"),
      IDENTITY(IVerifyPasswordCmd, "{A5ADCE9C-F93B-41CE-ABD3-177F7C31B5AD}"),
      IDENTITY(IWriteReposValueCmd, "{8A7F1FB8-8865-4FD6-98B1-9E243A6D800C}"),
      IDENTITY(IZvAppContext, "{BA350903-83CA-4CF9-96CB-A30AA5C5E366}"),
      IDENTITY(IZvAppContext2, "{B833DFC4-E513-4B06-B376-61115FD84BB7}"),
      IDENTITY(IZvApplication, "{E6E57671-5793-4E63-A1E0-DD83DCEA2ADF}"),
      IDENTITY(IZvApplicationContext, "{E395D0C7-0C42-4C84-8FF1-515E2DA16686}"),
      IDENTITY(IZvApplicationContextExtension, "{9C4907C3-F0E0-4544-A32D-3C75F63292E7}"),
      IDENTITY(IZvApplicationContextExtensionInternals, "{B9ABED0A-3BE6-4F5B-A26F-A8076FBDC3C7}"),
      IDENTITY(IZvApplicationContextInternals, "{61953AAC-207F-4A23-9FA8-0BEA9EE7AD8D}"),
      IDENTITY(IZvBOAssignExtension, "{0EC2BEB3-1493-428F-8ABC-FA19829B53C3}"),
      IDENTITY(IZvBOAssignFunc, "{6895D413-1981-482A-B539-E261346EFF88}"),
      IDENTITY(IZvBOFactoryExtension, "{E69FF5D7-4099-4328-930F-7C4EC10375FC}"),
      IDENTITY(IZvBOFieldsStructure, "{764A3B20-951D-45BF-9ACA-39C7F0D27B59}"),
      IDENTITY(IZvBOLinkManager, "{4D0379F1-FD9A-42DB-8441-7E09BF83D3D9}"),
      IDENTITY(IZvBORegisterExtension, "{4CBBA8EB-74AC-447B-8F9D-CD58A874AC03}"),
      IDENTITY(IZvBOStructureExtension, "{41A68085-493E-4DCB-80BA-5D29050A5BA1}"),
      IDENTITY(IZvBOValidationExtension, "{9F0B2B7E-14F5-44E1-9619-F23DEB72013F}"),
      IDENTITY(IZvBinary, "{9564B1C0-5E18-4EC8-80AA-684116A3AA74}"),
      IDENTITY(IZvBinaryDataTreeNode, "{848EAD6C-23F0-42F7-BBEF-32067C09DA01}"),
      IDENTITY(IZvBoolean, "{86D469DF-EF66-47B1-A9FC-4DF7D2B68051}"),
      IDENTITY(IZvBuildInfoACe, "{82417FCA-43C4-41CC-A420-EE87E59B3648}"),
      IDENTITY(IZvBusinessData, "{4ADA26F7-ACF9-11D1-950D-0000E8D78F59}"),
      IDENTITY(IZvBusinessDataDataProtectionInternals, "{978983EE-A77E-486D-8F3B-3E4E7FEDFBE3}"),
      IDENTITY(IZvBusinessObjectExtensionInternals, "{BF7A4E3E-D470-4501-9D44-DDA2CC00CB1F}"),
      IDENTITY(IZvBusinessObjectExtensions, "{91C37461-6F65-421F-8A7B-D35C22B799B6}"),
      IDENTITY(IZvBusinessValidation, "{553C11C0-030B-11D3-9916-00E0ED0111A9}"),
      IDENTITY(IZvCOMObject, "{4ADA26F5-ACF9-11D1-950D-0000E8D78F59}"),
      IDENTITY(IZvCannotShowFormErrorMessage, "{28ADDD9D-3280-4337-A18B-14E67C308570}"),
      IDENTITY(IZvCfgSectionACe, "{C00999F2-5CEA-4AAB-8649-DE643E9346A4}"),
      IDENTITY(IZvCfgSectionLog, "{BCCBC6C9-0753-4DC3-8617-F68F8B4E771E}"),
      IDENTITY(IZvClassFactory, "{76B19120-52E3-11D5-A0BB-001060902721}"),
      IDENTITY(IZvClassMap, "{B8A6041E-AA1C-401E-8001-BCB55EA7A2AA}"),
      IDENTITY(IZvComServerLock, "{D3CDE403-4967-11D1-BB67-0020AFF92537}"),
      IDENTITY(IZvComStorage, "{6F6DC081-1FF4-11D1-8D57-B4B12E3D801B}"),
      IDENTITY(IZvCommonList, "{1AC69EDD-4D25-46EC-802C-2D72E57773AA}"),
      IDENTITY(IZvCommonMap, "{7ADF44EB-3011-425D-A1B9-40136F0AD817}"),
      IDENTITY(IZvCompanyCache, "{CBCF21A4-E77E-11D1-9911-00E0ED0111A9}"),
      IDENTITY(IZvConnectionPoint, "{8D132540-5357-11D5-A0BB-001060902721}"),
      IDENTITY(IZvConnectionPointContainer, "{8D132541-5357-11D5-A0BB-001060902721}"),
      IDENTITY(IZvContext, "{E192C0A0-BAAF-11D2-A712-006008A9D450}"),
      IDENTITY(IZvContextualObject, "{8F799520-C804-11D2-A712-006008A9D450}"),
      IDENTITY(IZvCreatedAt, "{7CEB91D9-80B6-4D9B-8CEC-B9D443F432BE}"),
      IDENTITY(IZvDLLProject, "{5F7D6E8E-9569-4BCB-B603-ABC1FAFFBA7A}"),
      IDENTITY(IZvDataProtection, "{8D93C6D7-1618-4773-8B23-E0E97E07CB13}"),
      IDENTITY(IZvDataProtectionBehavior, "{D47119B3-70A4-4F3A-9868-A9DF79C1C434}"),
      IDENTITY(IZvDataProtectionBehaviorController, "{85AD9687-4C4C-4F21-B32C-ABAB8C92036D}"),
      IDENTITY(IZvDataProtectionBehaviorControllerInjection, "{BC8D7547-8850-4E62-86FB-159772C7F488}"),
      IDENTITY(IZvDataProtectionBehaviorControllerKeeper, "{DB75BA82-D7E7-4522-BB4D-533B823BB0AF}"),
      IDENTITY(IZvDataProtectionBehaviorInjection, "{140F0032-26F7-4D85-B62E-5D79A72C91D4}"),
      IDENTITY(IZvDataProtectionBehaviorKeeper, "{0FCE146B-726C-47CB-BD01-044229E85035}"),
      IDENTITY(IZvDataProtectionBusinessObjectFields, "{836E1C55-85A3-4226-B1A3-40130B350F25}"),
      IDENTITY(IZvDataProtectionBusinessObjectFieldsInjection, "{F4A33C35-D192-46FD-9044-B5C04928DEB7}"),
      IDENTITY(IZvDataProtectionBusinessObjectShield, "{423E4226-F91B-4D96-AE8F-C7585FBDDA28}"),
      IDENTITY(IZvDataProtectionDriverProvider, "{B1A215C0-1937-4DD8-9380-6B4C98FA1DEB}"),
      IDENTITY(IZvDataProtectionEventRules, "{630C837E-595E-4ED3-BD36-F91469D2C3FE}"),
      IDENTITY(IZvDataProtectionFields, "{197AD35C-CE30-4C71-84EE-095408D2A222}"),
      IDENTITY(IZvDataProtectionInfo, "{7DD79D32-C76B-4BC7-A556-272F33C8F109}"),
      IDENTITY(IZvDataProtectionInjection, "{AFD1AD32-B2EF-451B-890D-15D747D41C52}"),
      IDENTITY(IZvDataProtectionKeeper, "{BBAC1E3D-960D-4FC7-86BB-C8A52374FBDD}"),
      IDENTITY(IZvDataProtectionLazyFields, "{30E5AB48-0ADA-438F-AE14-1BBCFAB10782}"),
      IDENTITY(IZvDataProtectionLogic, "{ADF083B0-85E7-44AE-BCEE-618DB1463706}"),
      IDENTITY(IZvDataProtectionLogicInternals, "{DC82A0A5-E82E-47DB-909C-9ADD9B4402CB}"),
      IDENTITY(IZvDataProtectionObject, "{CFD09FC6-35C5-40C7-8CB6-D83314D4741D}"),
      IDENTITY(IZvDataProtectionShield, "{D3278FED-2DC1-488B-A263-CAF2545FD7C0}"),
      IDENTITY(IZvDataTreeAttribute, "{7993D443-3E9A-4B90-9E0A-0092A56FC444}"),
      IDENTITY(IZvDataTreeNode, "{63E5D01C-A3E4-4B12-954C-E9F9FFA6AB25}"),
      IDENTITY(IZvDefineEntities, "{6E4B46E6-1B6A-4303-9B2E-41F38F892756}"),
      IDENTITY(IZvDisposable, "{00DF0C74-5CEF-47C5-900F-D1905C1A6FC9}"),
      IDENTITY(IZvEnumConnectionPoints, "{8D132542-5357-11D5-A0BB-001060902721}"),
      IDENTITY(IZvEnumConnections, "{B196B287-BAB4-101A-B69C-00AA00341D07}"),
      IDENTITY(IZvExternalLoadCache, "{D8BD457B-5C0B-4D7F-9978-80300750BCC1}"),
      IDENTITY(IZvFieldInfo, "{3D002346-B077-4BB1-BB41-63C7FFC91269}"),
      IDENTITY(IZvFieldInfoExtension, "{05697D2C-FC0F-4816-A91F-278193DD3DD1}"),
      IDENTITY(IZvFreeTimerLaterACe, "{02591FA7-202B-4D63-BEC7-636B00BA1A8C}"),
      IDENTITY(IZvGDPRSubjectFields, "{E1A7FF4F-EE32-4FB1-B758-33CE86608919}"),
      IDENTITY(IZvGUIDList, "{94221745-4338-433E-ABBF-86A077840DAD}"),
      IDENTITY(IZvHeldObject, "{A700E7EB-B21A-45BD-8F98-7EE18ECFFE8D}"),
      IDENTITY(IZvImageListACeBase, "{D54B74DA-C53F-40F6-B971-53CD92AFEC92}"),
      IDENTITY(IZvInstance, "{4ADA26F6-ACF9-11D1-950D-0000E8D78F59}"),
      IDENTITY(IZvInt64, "{41A0ABB3-BDF1-46B8-80E4-3C149A48E662}"),
      IDENTITY(IZvInteger, "{EF659BFE-10E4-4CBE-B834-F0CAF7E7E989}"),
      IDENTITY(IZvIntegerList, "{3776AF14-D043-44F5-9148-5F1FBF98484D}"),
      IDENTITY(IZvInteractiveACe, "{3B3C9C24-0E23-44ED-8466-3024DF24011F}"),
      IDENTITY(IZvInterfaceList, "{02654D86-3FB8-4083-B922-83C5DB6BB807}"),
      IDENTITY(IZvInterfaceMap, "{18CE4628-A0EF-4B23-A373-88B44FFD50FB}"),
      IDENTITY(IZvInternalThreadPoolTask, "{8D303FD9-B0C9-4376-9887-B419E1431DAD}"),
      IDENTITY(IZvJSONSuperEntry, "{D3001E99-EBCB-4626-976D-0ACC48062E04}"),
      IDENTITY(IZvJSONSuperObject, "{9F3B148A-0DDB-469C-B4F6-E6E340ED31D3}"),
      IDENTITY(IZvJSONSuperObjectArray, "{7EC01F5F-8551-4CB5-ADE7-4512A8979526}"),
      IDENTITY(IZvJSONSuperObjectEnumerator, "{40641C15-E225-4C7E-B5E6-54D46294F4F4}"),
      IDENTITY(IZvJSONSuperObjectTableString, "{C0F7115F-E552-45E1-A5CD-3A802E1BA99A}"),
      IDENTITY(IZvJSONSuperObjectTableStringEnumerator, "{40641C15-E225-4C7E-B5E6-54D46294F4F4}"),
      IDENTITY(IZvKvorStyleManagerACe, "{06A727BA-1E2D-4BE2-B96D-32BEC2E31098}"),
      IDENTITY(IZvKvorStyleManagerACeInternals, "{40F000A4-7E35-40AD-81AD-B2385A11030A}"),
      IDENTITY(IZvMethodData, "{DC88263E-C21D-4A81-A95E-A994BDC3FF73}"),
      IDENTITY(IZvObjectFactoryACe, "{87AC64E0-87FF-4CA5-B81C-AD494942703D}"),
      IDENTITY(IZvPointerList, "{B389FCA8-19E8-4C3D-983F-964A4C475405}"),
      IDENTITY(IZvPointerMap, "{8B34C0CE-35CF-4700-9129-539595DC40C9}"),
      IDENTITY(IZvProfiler, "{C489E5B9-EAE5-40B1-BF6B-9AF76CFF779B}"),
      IDENTITY(IZvProfilerACe, "{E242E6ED-A734-40A8-865A-AFD2DEFF55AF}"),
      IDENTITY(IZvProfilerInjection2, "{AD1D6279-EBD6-4E1D-8043-9C69422C68E0}"),
      IDENTITY(IZvProject, "{02288C3A-5FC9-46B1-A877-55F4EF877981}"),
      IDENTITY(IZvProjectExtension, "{60E70518-4000-4C95-940D-CBF59CB331D3}"),
      IDENTITY(IZvProjectExtensions, "{290AD589-18AA-45A6-AE9A-B0E68A743B57}"),
      IDENTITY(IZvProjectExtensionsInternals, "{A9519B8D-6C20-464B-A8F4-810C4D4F241F}"),
      IDENTITY(IZvProjectShutdownACe, "{992E6C58-0617-4E95-8C96-CA09D0DE66A1}"),
      IDENTITY(IZvRoll, "{A7623400-6A82-11D3-905B-005004746B42}"),
      IDENTITY(IZvRollSpecificFilter, "{45747C21-7DE3-49A0-9DD2-4247486194E8}"),
      IDENTITY(IZvSOAPBusinessObject, "{1FC6A2E7-6257-4E5F-888D-CA03800A3E6F}"),
      IDENTITY(IZvSQLPartsProvider, "{941645EE-13CC-45C9-B91F-E19B7121BC73}"),
      IDENTITY(IZvScriptingEngine, "{14609267-8219-4868-85C1-2F7A83C27656}"),
      IDENTITY(IZvSecretBusinessObjectHooks, "{2AB8C14B-0BCC-4006-86BA-CAE97BC8026B}"),
      IDENTITY(IZvSectionReader, "{662A3101-E875-4BEC-B36E-1033ED7BA077}"),
      IDENTITY(IZvSectionReaderInternals, "{5D750985-192C-4E1E-95BA-32C021EF97F6}"),
      IDENTITY(IZvSecurityDefinitionManager, "{E201C560-3EFA-11D4-A0B8-001060902721}"),
      IDENTITY(IZvSerializable, "{7660D463-02B1-45BE-8770-E1C5E3EC1232}"),
      IDENTITY(IZvSerializableFactory, "{CDD5D36F-5F87-4691-9ADB-A760B411DC5A}"),
      IDENTITY(IZvSerializableMap, "{19E121C2-AC25-4DC4-9420-773D34B14F9E}"),
      IDENTITY(IZvServerLockParameters, "{29F31291-B427-406E-9F09-6EC8139E2B05}"),
      IDENTITY(IZvServicePoolACe, "{15AC7A76-618F-4475-A298-12B7542122A1}"),
      IDENTITY(IZvSimpleIOC, "{8B2DF6C4-A307-403F-A3B2-27E662B9551B}"),
      IDENTITY(IZvSpecificFiltersList, "{8904561D-2666-4DBE-B6EA-9463D76F1D1B}"),
      IDENTITY(IZvString, "{1BBF95A4-2B37-47C2-BD4D-53E2FCCB6740}"),
      IDENTITY(IZvStringList, "{5C589158-F6D0-4FA5-911A-56EDF67CF53C}"),
      IDENTITY(IZvStructureManager, "{4189C510-6BB7-49DF-8235-5F3567E7B6B6}"),
      IDENTITY(IZvStyle, "{7C1A79F7-6B00-4C35-A466-3B10B63C1D90}"),
      IDENTITY(IZvTCPReader, "{48C734C0-97EF-453B-B36B-7846AAD2BEC7}"),
      IDENTITY(IZvThreadPoolACe, "{DE418562-5833-4D35-A470-36ED3A2D42D2}"),
      IDENTITY(IZvThreadPoolConfigACe, "{5DDB8771-0C7D-4830-BB74-7B37A6CA3919}"),
      IDENTITY(IZvThreadPoolTask, "{C206BB18-5414-42EF-AD8C-5EEEF979272E}"),
      IDENTITY(IZvTokenizer<int>, "{E6E5E4DD-9F30-404A-B27B-16D248109A1F}"),
      IDENTITY(IZvTokenizerChain<int>, "{43369B57-1238-49E6-8CA3-D9C1786F3C98}"),
      IDENTITY(IZvTokenizerRule<int>, "{62DD71B4-46F9-4745-8DE9-085673117396}"),
      IDENTITY(IZvTokenizerToken<int>, "{C6279022-4F25-4083-AC6C-C7996BEC40D5}"),
      IDENTITY(IZvUnitQuantityFieldInfo, "{37285565-0477-4499-AAD2-FF47DC650B63}"),
      IDENTITY(IZvValue, "{886101ED-3F53-405D-88B7-7A79D4FEC256}"),
      IDENTITY(IZvValueEvent, "{CCAE3B90-C943-4DF9-A290-AD4689D8A5A9}"),
      IDENTITY(IZvValueEventListener, "{9D035C77-4335-4DD5-B557-AE013A932D2E}"),
      IDENTITY(IZvValueList, "{A60A4DAF-17BA-433E-8343-7068233F3D57}"),
      IDENTITY(IZvWeakRef, "{9560373F-8FF5-48DE-95C9-86D581292D69}"),
      IDENTITY(IZvWhispererActuallySearched, "{619FDE8F-8557-40ED-9558-11C814B99E79}"),
      IDENTITY(IZvWhispererItem, "{BD57A054-EAF0-4517-AF92-AA5C0DE0050D}"),
      IDENTITY(IZvWhispererItems, "{483A439B-55A3-4F60-81F9-BA84B3051687}"),
      IDENTITY(IZvWinTaskBarACe, "{DD1DA14A-2BBC-4FCD-AAEA-73530431AD23}"),
      IDENTITY(IZvXMLDOMDocument, "{3E3E9080-8E81-11D4-A0BA-001060902721}"),
      IDENTITY(IZvZelvoBIACe, "{26C35C31-06E4-4596-B202-358B237EB3D6}"),
      IDENTITY(IZvZelvoClientACe, "{23884961-80F8-4130-B60C-A5CF540A67C1}"),
      IDENTITY(IZvZelvoDataProtectionACe, "{24CB4F1B-E53D-49F9-A218-30EFC150350A}"),
      IDENTITY(IZvZelvoEnvACe, "{E13ABA32-1328-4AFA-B21D-438AD054C0A5}"),
      IDENTITY(IZvZelvoScriptDebuggerACe, "{D8570B49-8FBA-49A9-BA56-FCFB964E8E1B}"),
      IDENTITY(IZvZelvoScriptingACe, "{661979DB-C38D-4348-A617-59DD28D3327B}"),
      IDENTITY(IZvZelvoServerACe, "{BD78380E-7786-44A2-A9B9-0DD4F7E31B7E}"),
      IDENTITY(IZvZelvoTasksACe, "{F37799AB-4D7E-490E-8370-02BF875FAF1F}"),
      IDENTITY(IZvZelvoTelemetryACe, "{D55FA85A-81EF-4A81-A231-00DB8A628F32}"),
      IDENTITY(IZvZelvoUnusedNumbersACe, "{B16089A6-6C9C-4D85-9481-55FBB461CAFE}"),
      IDENTITY(IsirWsCuzkPortType, "{412E1F6E-B526-52B9-3353-86C45C8667FB}"),
      IDENTITY(checkVatPortType, "{C13C6818-0D40-4DD7-9CCD-A766F759B85B}"),
      IDENTITY(rozhraniCRPDPH, "{4E883239-92CC-C7C4-F8F8-D4682AEECF62}"),
  };
  // A row names its interface in code, so a renamed or removed interface stops the build, and a
  // new one needs its header among the includes. A changed identifier still compiles and shows up
  // only when this line runs.
  ExpectIdentities(table, std::size(table));
}

// Covers the interfaces of forms, dialogs and their services. The rows compare constants and
// create no object, so no window is needed, but nothing is said here about whether a form really
// answers to its identifier. ExpectAnswers further down makes that check for objects a test can
// create.
TEST(InterfaceIdentifiers, Client) {
  // The text shows the fields of a TGUID in reading order. For IZvDockedForm the groups 656F271E,
  // 6F73 and 487B are the three numbers, and 9B1D with 1E36D62FE1F4 gives the eight single bytes
  // 9B, 1D, 1E, 36, D6, 2F, E1 and F4. An initialiser with two of those bytes swapped would still
  // compile.
  const TIdentity table[] = {
      IDENTITY(IZvCutomModalDialog, "{F2491324-A6BC-475F-A31D-F358CC98C6B3}"),
      IDENTITY(IZvDialogServices, "{88EFF80D-25D2-4DEF-9095-94832ACBA94E}"),
      IDENTITY(IZvDialogWithoutVeil, "{556B4BED-1235-4ADC-B947-B59229DA17B1}"),
      IDENTITY(IZvDockedForm, "{656F271E-6F73-487B-9B1D-1E36D62FE1F4}"),
      IDENTITY(IZvGUIServicesACe, "{929948D2-6BE0-48D2-B301-73F5E53B06DE}"),
      IDENTITY(IZvParentForm, "{D6E19C0C-AD85-42A6-9AE5-5661742D403B}"),
      IDENTITY(IZvShowTopMostForm, "{AC0CB17F-2DB7-4D56-91A7-6C9032E34827}"),
      IDENTITY(IZvShowWithoutPopupForm, "{FFCC7418-0486-4BA5-AEDE-BDC16F50930C}"),
  };
  ExpectIdentities(table, std::size(table));
}

// Checks two kinds of identifier for the grid: interfaces in the table, classes in the lines after
// it. They are not interchangeable. IZvGridManager begins with DE03856D and says which interface a
// caller wants to talk to; CLSID_ZvGridManager begins with 22D38CFF and says which class the
// object factory is to make.
TEST(InterfaceIdentifiers, DataGrids) {
  // IZvGridLayout, IZvGridLayouts, IZvGridLayoutItem and IZvGridLayoutsStorage are close in name
  // but unrelated in value, so exchanging the identifiers of two of them makes both rows fail.
  const TIdentity table[] = {
      IDENTITY(IZvColExtender, "{5C883AB4-AD47-4665-A85E-759537D014DA}"),
      IDENTITY(IZvColExtenderExt, "{8544715E-9B6E-415D-8AAC-BFE7D2939580}"),
      IDENTITY(IZvColumnToColExtenderConnector, "{433F2F92-A198-4998-B23B-04901495FCE7}"),
      IDENTITY(IZvGrid, "{F775D3DD-A0A6-433B-AD2C-613C7B7A8957}"),
      IDENTITY(IZvGridColumn, "{5CD8BB0A-20EF-4BF8-83D5-93843CFAD391}"),
      IDENTITY(IZvGridFindDialog, "{E574ED1F-A4A4-41B8-808A-EFC8D70B8997}"),
      IDENTITY(IZvGridLayout, "{AA5931D3-C625-4275-B463-D66282751F51}"),
      IDENTITY(IZvGridLayoutItem, "{BD1BC82E-1FC4-462A-9EE8-72B3E13C4651}"),
      IDENTITY(IZvGridLayouts, "{759899A6-9BBF-45B1-ADDA-54C8501B35DC}"),
      IDENTITY(IZvGridLayoutsStorage, "{1A0CA7F9-B285-43AA-B8C7-68B3EA7F1712}"),
      IDENTITY(IZvGridManager, "{DE03856D-670B-4B62-B21C-55557262369C}"),
      IDENTITY(IZvGridToColumnConnector, "{40459338-D64C-4B58-A6DD-2C57E05C35F5}"),
      IDENTITY(IZvOrderByDialog, "{88F94AA4-B0DA-414D-AEF9-3F157322B860}"),
  };
  ExpectIdentities(table, std::size(table));
  // The class identifiers the grid asks the object factory for.
  EXPECT_EQ(GUIDToString(CLSID_ZvGridManager), u"{22D38CFF-0433-4335-A5AD-BCD850E5A762}");
  // Compared as text, going from the constant to the string, the opposite direction to parsing.
  // This ties the check to the format of GUIDToString: braces around the groups and capital
  // hexadecimal digits.
  EXPECT_EQ(GUIDToString(CLSID_ZvOrderByDialog), u"{F2DA4D70-9316-4B90-AA92-630D6043FD06}");
  // The find dialog has two identifiers as well: the interface in the table begins with E574ED1F,
  // the class here with D551BB27. Equal values would point to a line copied from one to the other.
  EXPECT_EQ(GUIDToString(CLSID_ZvGridFindDialog), u"{D551BB27-A2AB-44E0-BA8F-71C25A1C705A}");
}

// Asks AObject by the identifier text alone; the answer must be the
// object's own interface I.
template <class I>
void ExpectAnswers(const IRef<IInterface>& AObject, const char* AText) {
  // Starts as null, so that a failing query cannot leave an uninitialised pointer behind. The
  // function has to return void, because a failing ASSERT_EQ leaves it with a plain return.
  void* p = nullptr;
  // The text is widened character by character from the char range, which is enough because an
  // identifier in braces is plain ASCII. The length stops before the terminating zero, which would
  // otherwise become part of the text to parse. A failed ASSERT leaves this helper but not the
  // test that called it, so the checks after the call still run; AText in the message tells which
  // call it was.
  ASSERT_EQ(AObject->QueryInterface(StringToGUID(UnicodeString(AText, AText + std::char_traits<char>::length(AText))), &p),
            S_OK)
      << AText;
  // QueryInterface hands out a reference along with the pointer. Adopt takes that reference over,
  // and got releases it on return; adding another one here would keep the object alive for good.
  // The cast from void* is right only if p was filled for I, so a caller must pass the interface
  // that AText names.
  IRef<I> got = IRef<I>::Adopt(static_cast<I*>(p));
  EXPECT_EQ(got.get(), dynamic_cast<I*>(AObject.get())) << AText;
}

// The tables above compare constants; here real objects are asked. That also catches an interface
// which has the right identifier but is missing from the object's query. The literal text is used
// in place of the IID constant, as by a caller that knows nothing but the published identifier.
TEST(InterfaceIdentifiers, BackendObjectsAnswerByIdentifier) {
  // Held as a bare IInterface, so the static type gives nothing away and ICmd has to come from the
  // query.
  IRef<IInterface> cmd(TTestReplyCmd::New(u"value", 1));
  ExpectAnswers<ICmd>(cmd, "{313EE02A-A973-467E-8909-6B5C5FF831F7}");
  IRef<IInterface> value(TValueMsg::New(7));
  // A value message answers to the general IMsg and also to the narrower IValueMsg, and both
  // answers must be parts of this one object.
  ExpectAnswers<IMsg>(value, "{0611C1A6-0999-4158-8A27-4281384CFDE8}");
  ExpectAnswers<IValueMsg>(value, "{A7CFA722-ED60-4ABC-A87F-FB8A0D63BDC5}");
  // One element is enough, since the batch itself is asked and not its content. The inner IRef
  // holds the new message while the list is being built.
  IRef<IInterface> batch(TBatchMsg::New({IRef<IMsg>(TValueMsg::New(1))}));
  ExpectAnswers<IBatchMsg>(batch, "{B5F2405F-EF3E-4D87-AA5D-A1D362FDE4CC}");
  // A reply answers only what it is.
  void* p = nullptr;
  // A value message can be put into a batch but is not one itself, so the query must fail. p is
  // null going in, and null afterwards shows that no pointer was handed out that somebody would
  // have to release.
  EXPECT_EQ(value->QueryInterface(IBatchMsg::IID, &p), E_NOINTERFACE);
  EXPECT_EQ(p, nullptr);
  // Commands and messages are kept apart: a command must not pass for a message, even though both
  // are reached through IInterface.
  EXPECT_EQ(cmd->QueryInterface(IMsg::IID, &p), E_NOINTERFACE);
}

// Follows the way a caller gets at the object factory: it is registered at the context under an
// identifier and then looked up by interface. The registration uses the literal text and the
// lookup the interface type, so the two meet only if the identifier in the code equals the
// published one.
TEST(InterfaceIdentifiers, ObjectFactoryIsReachedByIdentifier) {
  TTestAppContext app;
  auto factory = MakeObj<TTestObjectFactory>();
  // Registered through its extension interface and not as IZvObjectFactoryACe, so the lookup has
  // to get from one interface of the object to the other. The text is the one listed for
  // IZvObjectFactoryACe in the Core table, and it appears once more in the last check; the three
  // must stay equal.
  app.Register(StringToGUID(u"{87AC64E0-87FF-4CA5-B81C-AD494942703D}"), IRef<IZvApplicationContextExtension>(factory));
  IRef<IZvObjectFactoryACe> found = ZvQueryExtension<IZvObjectFactoryACe>(app.Context());
  // Stops when the lookup came back empty, since the address comparison would just report the same
  // failure again.
  ASSERT_TRUE(found);
  // The cast picks the IZvObjectFactoryACe part of the factory, because an object with several
  // interfaces can have a different address for each. Equality shows that the context returned the
  // registered object itself and not another one.
  EXPECT_EQ(found.get(), static_cast<IZvObjectFactoryACe*>(factory.get()));
  // Puts the same identifier to the object directly, without the context in between. This helps to
  // place a failure: if this check passes and the lookup above does not, the cause lies in the
  // registration or the lookup and not in the object's own query.
  ExpectAnswers<IZvObjectFactoryACe>(IRef<IInterface>(factory), "{87AC64E0-87FF-4CA5-B81C-AD494942703D}");
}

}  // namespace
