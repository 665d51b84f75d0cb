// Arbitrary bytes into the reader of stored connection records and banners:
// every outcome is a record or one of the framework's errors, never a crash
// or a read past the stream; a record read goes on through the connection
// list's functions.
#include <cstddef>
#include <cstdint>

#include "Backend.Repos.Types.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzUnitsUp();
  try {
    TPointerStream s(data, size);
    TConnection c = Connection::Read(s);
    // What was read writes and reads back equal. The custom list (floats
    // may be NaN) and the pass phrase (scrambled text of any characters)
    // are only written and read.
    TMemoryStream again;
    Connection::Write(again, c);
    again.SetPosition(0);
    TConnection d = Connection::Read(again);
    d.Id = c.Id;
    d.CustomData = c.CustomData;
    d.LockPassphrase = c.LockPassphrase;
    if (!(d == c)) __builtin_trap();
    // What the connection list runs over stored records: names, checks and
    // the parts of the connection string.
    TConnections list{c, d};
    (void)Connection::DefaultName(list);
    (void)Connection::Validate(list, c);
    UnicodeString error, warning, server, database;
    (void)Connection::ValidateOIDInfix(c, error, warning);
    int port = 0;
    Connection::ParseConnectionString(c, server, port, database);
  } catch (const Exception&) {
  }
  try {
    Banner::FromVariant(VarArrayFromBytes(TBytes(data, data + size)));
  } catch (const Exception&) {
  }
  return 0;
}
