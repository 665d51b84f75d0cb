#include "FbPeer.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OLVAR_FBPEER_LEAK_CHECK 1
#endif
#endif
#if !defined(OLVAR_FBPEER_LEAK_CHECK) && defined(__SANITIZE_ADDRESS__)
#define OLVAR_FBPEER_LEAK_CHECK 1
#endif
#ifndef OLVAR_FBPEER_LEAK_CHECK
#define OLVAR_FBPEER_LEAK_CHECK 0
#endif
#if OLVAR_FBPEER_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace {

constexpr unsigned short kDialect = 3;

// The peers' folders: the engine keeps its lock files in them (fb_init,
// fb_rename_guard) until it stops, after the last peer has gone.
std::vector<std::string>& PeerFolders() {
  static std::vector<std::string> folders;
  return folders;
}

// The embedded engine keeps its worker threads after the last database is
// dropped. They are stopped here, once every test has run. The client library
// keeps one thread more, parked on a semaphore until the library is unloaded
// at exit; under the leak checker the check runs here, with that thread
// parked rather than half torn down, and the one at exit is skipped (the
// checker runs its check once). The engine's plugins are dlopen'ed, so their
// threads' TLS is dynamic: the test scripts keep the checker from misreading
// it (intercept_tls_get_addr=0, see scripts/test.sh).
class TFbEngineStop : public ::testing::Environment {
 public:
  void TearDown() override {
    fb_shutdown(0, fb_shutrsn_app_stopped);
    for (const std::string& folder : PeerFolders()) {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    }
#if OLVAR_FBPEER_LEAK_CHECK
    __lsan_do_leak_check();
#endif
  }
};

[[maybe_unused]] ::testing::Environment* const gEngineStop = ::testing::AddGlobalTestEnvironment(new TFbEngineStop);

}  // namespace

TFbPeer::TFbPeer() {
  char pattern[] = "/tmp/olvar-fbpeer-XXXXXX";
  if (!mkdtemp(pattern)) {
    fError = "no temporary folder";
    return;
  }
  fFolder = pattern;
  PeerFolders().push_back(fFolder);
  fFile = fFolder + "/peer.fdb";
  // The engine keeps its lock files beside the database.
  setenv("FIREBIRD_LOCK", fFolder.c_str(), 1);
  const std::string create = "CREATE DATABASE '" + fFile + "' USER 'SYSDBA' DEFAULT CHARACTER SET UTF8";
  isc_tr_handle tr = 0;
  if (isc_dsql_execute_immediate(fStatus, &fDb, &tr, 0, create.c_str(), kDialect, nullptr)) {
    fError = StatusText();
    fDb = 0;
    return;
  }
  // The database is made over an attachment of the character set NONE, whose
  // texts the engine neither converts nor upper-cases; the client talks UTF-8,
  // as the statements are written.
  isc_detach_database(fStatus, &fDb);
  fDb = 0;
  std::string dpb{static_cast<char>(isc_dpb_version1)};
  auto add = [&dpb](char ATag, const std::string& AValue) {
    dpb += ATag;
    dpb += static_cast<char>(AValue.size());
    dpb += AValue;
  };
  add(isc_dpb_user_name, "SYSDBA");
  add(isc_dpb_lc_ctype, "UTF8");
  if (isc_attach_database(fStatus, 0, fFile.c_str(), &fDb, static_cast<short>(dpb.size()), dpb.data())) {
    fError = StatusText();
    fDb = 0;
  }
}

TFbPeer::~TFbPeer() {
  if (fDb) isc_drop_database(fStatus, &fDb);
  if (!fFolder.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(fFolder, ignored);
  }
}

std::string TFbPeer::StatusText() {
  std::string r;
  char buffer[512];
  const ISC_STATUS* p = fStatus;
  while (fb_interpret(buffer, sizeof buffer, &p)) {
    if (!r.empty()) r += "; ";
    r += buffer;
  }
  return r;
}

void TFbPeer::Check(const char* AWhat) {
  if (fStatus[0] == 1 && fStatus[1]) throw std::runtime_error(std::string(AWhat) + ": " + StatusText());
}

void TFbPeer::Exec(const std::string& ASQL) {
  isc_tr_handle tr = 0;
  isc_start_transaction(fStatus, &tr, 1, &fDb, 0, nullptr);
  Check("start");
  isc_dsql_execute_immediate(fStatus, &fDb, &tr, 0, ASQL.c_str(), kDialect, nullptr);
  if (fStatus[0] == 1 && fStatus[1]) {
    const std::string text = StatusText();
    ISC_STATUS_ARRAY ignored;
    isc_rollback_transaction(ignored, &tr);
    throw std::runtime_error(ASQL + ": " + text);
  }
  isc_commit_transaction(fStatus, &tr);
  Check("commit");
}

std::vector<std::vector<std::string>> TFbPeer::Query(const std::string& ASQL, bool AReadOnly) {
  constexpr short kColumns = 16;
  std::unique_ptr<char[]> area(new char[XSQLDA_LENGTH(kColumns)]());
  auto* out = reinterpret_cast<XSQLDA*>(area.get());
  out->version = SQLDA_VERSION1;
  out->sqln = kColumns;
  isc_tr_handle tr = 0;
  isc_stmt_handle st = 0;
  static const char kReadOnly[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version};
  isc_start_transaction(fStatus, &tr, 1, &fDb, AReadOnly ? static_cast<unsigned short>(sizeof kReadOnly) : 0,
                        AReadOnly ? kReadOnly : nullptr);
  Check("start");
  isc_dsql_allocate_statement(fStatus, &fDb, &st);
  Check("allocate");
  isc_dsql_prepare(fStatus, &tr, &st, 0, ASQL.c_str(), kDialect, out);
  if (fStatus[0] == 1 && fStatus[1]) {
    const std::string text = StatusText();
    ISC_STATUS_ARRAY ignored;
    isc_dsql_free_statement(ignored, &st, DSQL_drop);
    isc_rollback_transaction(ignored, &tr);
    throw std::runtime_error(ASQL + ": " + text);
  }
  std::vector<std::vector<char>> buffers(static_cast<size_t>(out->sqld));
  std::vector<short> nulls(static_cast<size_t>(out->sqld));
  for (short i = 0; i < out->sqld; ++i) {
    XSQLVAR& v = out->sqlvar[i];
    buffers[i].assign(static_cast<size_t>(v.sqllen) + 8, 0);
    v.sqldata = buffers[i].data();
    v.sqlind = &nulls[i];
  }
  // A failure past the prepare (a procedure's refused write) ends the
  // transaction and raises: never the rows read so far as the answer.
  auto failed = [&](const char* AWhat) {
    const std::string text = StatusText();
    ISC_STATUS_ARRAY ignored;
    isc_dsql_free_statement(ignored, &st, DSQL_drop);
    isc_rollback_transaction(ignored, &tr);
    throw std::runtime_error(ASQL + ": " + AWhat + ": " + text);
  };
  isc_dsql_execute(fStatus, &tr, &st, kDialect, nullptr);
  if (fStatus[0] == 1 && fStatus[1]) failed("execute");
  std::vector<std::vector<std::string>> rows;
  for (;;) {
    const ISC_STATUS fetched = isc_dsql_fetch(fStatus, &st, kDialect, out);
    if (fetched == 100) break;
    if (fetched != 0) failed("fetch");
    std::vector<std::string> row;
    for (short i = 0; i < out->sqld; ++i) {
      const XSQLVAR& v = out->sqlvar[i];
      if ((v.sqltype & 1) && *v.sqlind < 0) {
        row.push_back("(null)");
        continue;
      }
      switch (v.sqltype & ~1) {
        case SQL_VARYING: {
          short length;
          std::memcpy(&length, v.sqldata, sizeof length);
          row.emplace_back(v.sqldata + 2, static_cast<size_t>(length));
          break;
        }
        case SQL_TEXT: {
          std::string t(v.sqldata, static_cast<size_t>(v.sqllen));
          t.erase(t.find_last_not_of(' ') + 1);
          row.push_back(t);
          break;
        }
        case SQL_SHORT: row.push_back(std::to_string(*reinterpret_cast<short*>(v.sqldata))); break;
        case SQL_LONG: row.push_back(std::to_string(*reinterpret_cast<ISC_LONG*>(v.sqldata))); break;
        case SQL_INT64: row.push_back(std::to_string(*reinterpret_cast<ISC_INT64*>(v.sqldata))); break;
        default: row.push_back("(type " + std::to_string(v.sqltype) + ")");
      }
    }
    rows.push_back(std::move(row));
  }
  ISC_STATUS_ARRAY ignored;
  isc_dsql_free_statement(ignored, &st, DSQL_drop);
  isc_commit_transaction(fStatus, &tr);
  return rows;
}
