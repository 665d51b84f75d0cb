// The environment extension and the per-user registry stand-in. Cases that
// set environment variables run in a child process of their own.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "ChildProcess.h"
#include "Registry.h"
#include "StartupSupport.h"
#include "uZelvoEnvACe.h"

namespace {

// Runs ABody in a forked child; its answer (empty when all held) comes
// back through a pipe. A child that does not exit normally with 0 fails,
// with the signal or the code named.
std::string InChild(const std::function<std::string()>& ABody) {
  int fds[2];
  if (pipe(fds) != 0) return "pipe failed";
  pid_t pid = ZvForkQuietly();
  if (pid == 0) {
    close(fds[0]);
    std::string r;
    try {
      r = ABody();
    } catch (const std::exception& e) {
      r = std::string("raised: ") + e.what();
    }
    (void)!write(fds[1], r.data(), r.size());
    _exit(0);
  }
  close(fds[1]);
  std::string out;
  char buf[512];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int st = 0;
  if (waitpid(pid, &st, 0) != pid) return out + " (child lost)";
  // A child that died wrote nothing: its silence is no answer.
  if (WIFSIGNALED(st)) return out + " (child killed by signal " + std::to_string(WTERMSIG(st)) + ")";
  if (!WIFEXITED(st) || WEXITSTATUS(st) != 0)
    return out + " (child exited with code " + std::to_string(WIFEXITED(st) ? WEXITSTATUS(st) : -1) + ")";
  return out;
}

void SetEnv(const char* AName, const char* AValue) {
  if (AValue)
    setenv(AName, AValue, 1);
  else
    unsetenv(AName);
}

struct Environment : FreshContext {
  TTempFolder dir{"olvar-env"};
  Environment() { TRegistry::SetFolder(UTF8ToString(dir.Path() + "settings")); }
  ~Environment() override { TRegistry::SetFolder(u""); }
  static void Reg(const char16_t* AName, const char16_t* AValue) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(SZvZelvoRegistryKey, true));
    reg.WriteString(AName, AValue);
  }
};

TEST_F(Environment, DeveloperAndSystemUserFlags) {
  struct {
    const char* env;         // ZELVO_IS_DEVELOPER; nullptr: not set
    const char16_t* stored;  // registry "Development"; nullptr: none
    bool developer;
  } cases[] = {{"0", u"1", false}, {"no", nullptr, true},  {"", u"1", true},     {nullptr, u"true", false},
               {nullptr, u"01", false}, {nullptr, u"1", true}, {nullptr, nullptr, false}};
  for (const auto& c : cases) {
    TRegistry reg;
    if (reg.OpenKey(SZvZelvoRegistryKey, false)) reg.DeleteValue(u"Development");
    if (c.stored) Reg(u"Development", c.stored);
    std::string r = InChild([&]() -> std::string {
      SetEnv("ZELVO_IS_DEVELOPER", c.env);
      SetEnv("ZELVO_IS_SYSTEM_USER", "0");
      TZvZelvoEnvACe env;
      if (env.GetIsDeveloper() != c.developer) return "developer";
      if (env.GetIsSystemUser() != c.developer) return "system user";
      return "";
    });
    EXPECT_EQ(r, "") << (c.env ? c.env : "(unset)") << " / " << (c.stored ? S8(c.stored) : "(none)");
  }
}

TEST_F(Environment, AChildThatDiesIsNoPass) {
  EXPECT_EQ(InChild([]() -> std::string {
              std::signal(SIGTERM, SIG_DFL);
              std::raise(SIGTERM);
              return "";
            }),
            " (child killed by signal 15)");
  EXPECT_EQ(InChild([]() -> std::string { _exit(3); }), " (child exited with code 3)");
}

TEST_F(Environment, LocalFolders) {
  std::string r = InChild([] {
    SetEnv("LOCALDIR", "/x");
    TZvZelvoEnvACe env;
    std::string e;
    if (env.GetLocalDir() != u"/x/") e += "local ";
    if (env.GetDefsDir_Export() != u"/x/defs/exports/") e += "exports ";
    if (env.GetDefsDir_UserForms() != u"/x/defs/userforms/") e += "userforms ";
    if (env.GetDevtoolsDir() != u"/x/devtools/") e += "devtools ";
    if (env.GetDatabaseDir() != u"/x/db/") e += "db ";
    if (!env.IsFromLocalDir(u"/x/db/a")) e += "from-local ";
    // Letter case tells paths apart here, and the folder ends at its "/".
    for (const char16_t* p : {u"/X/db/a", u"/xy/a", u"/y/a"})
      if (env.IsFromLocalDir(p)) e += "not-local:" + S8(p) + " ";
    return e;
  });
  EXPECT_EQ(r, "");
  r = InChild([] {
    SetEnv("LOCALDIR", nullptr);
    TZvZelvoEnvACe env;
    std::string e;
    if (!env.GetDefsDir_Export().empty() || !env.GetDevtoolsDir().empty()) e += "defs ";
    UnicodeString exe = env.GetExePath();
    if (exe.empty() || exe.back() != u'/' || env.GetDatabaseDir() != exe) e += "db ";
    if (!env.IsFromLocalDir(u"/anything")) e += "from-local ";
    return e;
  });
  EXPECT_EQ(r, "");
}

TEST_F(Environment, SettersWriteAndDeleteTheValues) {
  TZvZelvoEnvACe env;
  env.SetIsDeveloper(false);  // no key: nothing to do
  EXPECT_FALSE(std::filesystem::exists(dir.Path() + "settings/registry"));
  env.SetIsSecretOle(true);
  EXPECT_TRUE(env.GetIsSecretOle());
  env.SetIsSecretOle(false);
  EXPECT_FALSE(env.GetIsSecretOle());
  Reg(u"WageDevelopment", u"1");
  EXPECT_TRUE(env.GetIsWageDeveloper());
  // A key that cannot be made: the folder is a file.
  TRegistry::SetFolder(UTF8ToString(dir.Path() + "plainfile"));
  std::ofstream(dir.Path() + "plainfile") << "x";
  EXPECT_RAISES(env.SetIsDeveloper(true), EZvZelvoEnvACe,
                u"Nepodařilo se uložit hodnotu do registrů windows "
                u"(HKEY_CURRENT_USER/\\Software\\Kvor Software\\Zelvo/Development)");
}

TEST_F(Environment, RegistryFileIsTheUsersAlone) {
  Reg(u"Development", u"1\nline");
  struct stat st;
  ASSERT_EQ(stat((dir.Path() + "settings/registry").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(stat((dir.Path() + "settings").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(u"\\SOFTWARE\\kvor software\\zelvo\\", false));  // keys ignore case
  EXPECT_EQ(S8(reg.ReadString(u"development")), "1\nline");
  EXPECT_FALSE(reg.DeleteValue(u"Missing"));
  // A link in the file's place is not followed: it reads as empty, and a
  // write replaces the link, not what it points to.
  std::filesystem::rename(dir.Path() + "settings/registry", dir.Path() + "target");
  std::filesystem::create_symlink(dir.Path() + "target", dir.Path() + "settings/registry");
  EXPECT_FALSE(reg.KeyExists(SZvZelvoRegistryKey));
  Reg(u"SystemUser", u"1");
  EXPECT_FALSE(std::filesystem::is_symlink(dir.Path() + "settings/registry"));
  EXPECT_NE(ReadFile(dir.Path() + "target").find("Development=1\\nline"), std::string::npos);
}

}  // namespace

namespace {

// The store as an editor saves it again: a byte-order mark and CR LF line
// ends. Its flags read as stored, and a write keeps every other value.
TEST_F(Environment, RegistrySavedByAnEditorKeepsItsValues) {
  std::filesystem::create_directories(dir.Path() + "settings");
  std::ofstream(dir.Path() + "settings/registry", std::ios::binary)
      << "\xEF\xBB\xBF[\\\\Software\\\\Kvor Software\\\\Zelvo]\r\nDevelopment=1\r\n"
         "[\\\\Software\\\\Kvor Software\\\\Zelvo\\\\SelectedStyle]\r\nSelectedStyleIndex=2\r\n";
  std::string r = InChild([] {
    SetEnv("ZELVO_IS_DEVELOPER", nullptr);
    return TZvZelvoEnvACe().GetIsDeveloper() ? std::string() : std::string("not a developer");
  });
  EXPECT_EQ(r, "");
  TZvZelvoEnvACe().SetIsSecretOle(true);
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(SZvZelvoRegistryKey, false));
  EXPECT_EQ(S8(reg.ReadString(u"Development")), "1");
  EXPECT_EQ(S8(reg.ReadString(u"SecretOLE")), "1");
  ASSERT_TRUE(reg.OpenKey(u"\\Software\\Kvor Software\\Zelvo\\SelectedStyle", false));
  EXPECT_EQ(S8(reg.ReadString(u"SelectedStyleIndex")), "2");
}

}  // namespace
