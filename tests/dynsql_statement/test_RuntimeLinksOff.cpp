// The statement and resolver tests describe the links a definition makes:
// the runtime links of the resolver's registry are off for them (their own
// tests turn them on).
#include <gtest/gtest.h>

#include "DynSqlStatementSupport.h"

namespace {

class RuntimeLinksOff : public ::testing::Environment {
 public:
  void SetUp() override { TestSetRuntimeLinks(false); }
  void TearDown() override { TestSetRuntimeLinks(true); }
};

const ::testing::Environment* const kRuntimeLinksOff = ::testing::AddGlobalTestEnvironment(new RuntimeLinksOff);

}  // namespace
