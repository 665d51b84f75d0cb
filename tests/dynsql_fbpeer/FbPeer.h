// The Firebird peer: a database file in a folder of its own, opened by the
// installed embedded engine (no server, no password) over a UTF-8
// attachment, with the test schema and the collations the definitions name.
// Only plain statement texts and rows of text and integer columns.
#pragma once

#include <ibase.h>

#include <cstdlib>

#include <string>
#include <vector>

class TFbPeer {
 public:
  TFbPeer();
  ~TFbPeer();
  TFbPeer(const TFbPeer&) = delete;
  TFbPeer& operator=(const TFbPeer&) = delete;

  // Whether the engine opened the database; Error says why not.
  bool Opened() const { return fDb != 0; }
  const std::string& Error() const { return fError; }

  // Runs one statement in a transaction of its own; raises on failure.
  void Exec(const std::string& ASQL);
  // The rows of a query, each column as text, NULL as "(null)"; AReadOnly:
  // in a read-only transaction. Raises on any failure, a fetch's too.
  std::vector<std::vector<std::string>> Query(const std::string& ASQL, bool AReadOnly = false);

 private:
  std::string StatusText();
  void Check(const char* AWhat);

  std::string fFolder;
  std::string fFile;
  std::string fError;
  isc_db_handle fDb = 0;
  ISC_STATUS_ARRAY fStatus{};
};

// In a fixture's SetUp: without the engine the test reports skipped with
// the reason, except in CI, where it fails.
#define OLVAR_REQUIRE_FBPEER(APeer)                                                                    \
  do {                                                                                                \
    if (!(APeer).Opened()) {                                                                          \
      const char* ci = std::getenv("CI");                                                             \
      if (ci && std::string(ci) == "true") FAIL() << "the embedded Firebird engine did not open: " << (APeer).Error(); \
      GTEST_SKIP() << "the embedded Firebird engine did not open: " << (APeer).Error();               \
    }                                                                                                 \
  } while (0)
