// The framework's version as this build states it, and the production
// build's answer (the same source compiled with the production switch).
#include "TestSupport.h"
#include "uVers.h"

#ifndef OLVAR_PRODUCTION_BUILD
namespace production {
#define OLVAR_PRODUCTION_BUILD
#include "uVers.cpp"
#undef OLVAR_PRODUCTION_BUILD
}  // namespace production
#define DEVELOPMENT_BUILD_TESTS
#endif

namespace {

TEST(Version, VersionText) {
  EXPECT_EQ(S8(ZvGetVersionString()), "24.0.11");
  EXPECT_EQ(ZvGetMajorVersionInt(), 24);
  EXPECT_EQ(ZvGetMinorVersionInt(), 0);
}

#ifdef DEVELOPMENT_BUILD_TESTS
TEST(Version, DevelopmentBuild) {
  EXPECT_EQ(ZvGetVersionType(), vtDevelopment);
  EXPECT_EQ(S8(ZvGetVersionTypeCode()), "development");
}

TEST(Version, ProductionBuild) {
  EXPECT_EQ(production::ZvGetVersionType(), vtProduction);
  EXPECT_EQ(S8(production::ZvGetVersionTypeCode()), "production");
  EXPECT_EQ(S8(production::ZvGetVersionString()), "24.0.11");
}
#else
TEST(Version, ProductionBuild) {
  EXPECT_EQ(ZvGetVersionType(), vtProduction);
  EXPECT_EQ(S8(ZvGetVersionTypeCode()), "production");
}
#endif

}  // namespace
