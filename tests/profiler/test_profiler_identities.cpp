// The identifiers of the profiler's interfaces, written out from the
// published list.
#include "IdentityTable.h"
#include "ProfilerSupport.h"
#include "iProfilerMethods.h"

namespace {

// Compares the identifier each listed interface declares with a literal copy of it, all rows going
// to ExpectIdentities in one call. The texts are written out and not taken from the declarations,
// so an identifier changed in the code cannot change the expected value with it. Extensions are
// registered and looked up by such identifiers, which is why they must stay as they are once other
// modules rely on them.
TEST(ProfilerIdentities, Interfaces) {
  // An interface is checked if it has a row, so a new one needs its own line here. The last three
  // are nested in the data store class and need its name in front.
  const TIdentity rows[] = {
      IDENTITY(IZvProfilerOwner, "{2025BC01-3782-4372-A911-32CD4D71D4D1}"),
      IDENTITY(IZvProfiler, "{C489E5B9-EAE5-40B1-BF6B-9AF76CFF779B}"),
      IDENTITY(IZvProfilerInjection2, "{AD1D6279-EBD6-4E1D-8043-9C69422C68E0}"),
      IDENTITY(IZvProfilerProperty, "{7603B6F6-9026-458D-B74E-D895F7412C40}"),
      IDENTITY(IZvProfilerDataStore, "{151BD8DB-9B1B-4E15-A597-41F5465CAB45}"),
      IDENTITY(IZvProfilerDataStoreInternals, "{34F0B7BE-33B7-4E14-BB29-8F1E3FFB8C56}"),
      IDENTITY(IZvMethodData, "{DC88263E-C21D-4A81-A95E-A994BDC3FF73}"),
      IDENTITY(IZvProfilerOutput, "{77F3C1FD-7E08-432A-A7FC-8514B214A991}"),
      IDENTITY(IZvExportStatistics, "{C80E01A0-E4EE-4A2D-AE90-59FCDE4ECFA4}"),
      IDENTITY(IZvProfilerStream, "{8AC5D86A-6C1D-4F02-B609-2BC4D12C96F8}"),
      IDENTITY(IZvProfilerMathodCallData, "{372BAB03-B18A-426F-9CFF-37B2F4E5A337}"),
      IDENTITY(IZvProfilerACe, "{E242E6ED-A734-40A8-865A-AFD2DEFF55AF}"),
      IDENTITY(IZvProfilerACeController, "{B29219B0-09C8-402B-85D2-80FC6904690C}"),
      IDENTITY(IZvProfilerInternals, "{DF66BA30-B98F-47BF-B457-27F8D050B781}"),
      IDENTITY(IZvProfilingHandler, "{65FEFD73-1671-41C8-A1AC-23ABE078AE0B}"),
      IDENTITY(IZvProfilerArea, "{6C3B555E-82C0-4DF4-82FE-E37F8048C8B2}"),
      IDENTITY(IZvProfilerOutputExport, "{59730025-8DB9-4840-8928-8E1CCAD7CFFE}"),
      IDENTITY(IZvProfilerOutputExportStatistics, "{55524A40-75B8-4F8F-9507-8535E1CB0A8F}"),
      IDENTITY(IZvStackRecord, "{1A3CBED5-871E-46DF-B851-9124516C2955}"),
      IDENTITY(IZvProfilerAreaFrame, "{3015C73B-2C28-4F9A-8261-6AE942500DED}"),
      IDENTITY(IZvMethodStatistics, "{74C46D71-5F98-4A8A-9D6B-2507B8A321C3}"),
      IDENTITY(IZvMethodsList, "{93BFE767-8466-4EA2-9000-E90F5966F707}"),
      IDENTITY(IZvMethodStatisticsInternals, "{D645649D-C568-4F18-AD40-5207461AF997}"),
      IDENTITY(IZvMethodsListInternals, "{ED582A1D-7C18-4F57-B1B3-9ED57A8AB5C3}"),
      IDENTITY(TZvProfilerDataStore::IZvHashListInternals, "{7DBFA5D5-5284-417F-B188-77CA00073899}"),
      IDENTITY(TZvProfilerDataStore::IZvHashList, "{0816A66B-12F6-4A3B-ADB5-0A69711930DB}"),
      IDENTITY(TZvProfilerDataStore::IZvMethodDataInternals, "{C97EA520-5B30-4EC5-8365-432DD15F2152}"),
  };
  // The count comes from the array itself, so an added row is checked without a change here.
  ExpectIdentities(rows, sizeof rows / sizeof rows[0]);
}

}  // namespace
