/* olvar/hbd.h: the thirteen functions of the home-banking driver module
 * Olvar.hbd, as a host calls them.
 *
 * The module is a shared object. A host loads it with dlopen() and finds
 * the functions with dlsym() by these undecorated names; it exports nothing
 * else. The header serves C (C99 and later) and C++ callers alike.
 *
 * Calling convention: the platform's C calling convention (on x86-64 the
 * System V AMD64 ABI); no function takes a variable argument list.
 *
 * Types: every integer argument and result is a signed 32-bit integer.
 * A Boolean result is such an integer, 1 for true and 0 for false.
 * Text is UTF-16 in the machine's byte order (little-endian on the
 * platforms the module is built for): OlvarChar16 is one UTF-16 code unit.
 * Byte blocks (the settings blob, the payment-order XML, the statement XML)
 * are plain bytes, each with its own encoding named at its function.
 *
 * Ownership: every buffer belongs to the caller, before, during and after
 * a call. The module keeps no pointer the caller gave it once the call has
 * returned, and hands out no memory the caller would have to free.
 *
 * Failures: no function lets an error, exception or signal of the driver
 * reach the caller; each answers its failure result instead (0, or the
 * null identifier for GetDriverID). Why a send or receive failed stands in
 * the settings the module gives back (the keys ErrorMessage_NV and
 * Result_State, see INTEGRATION.md).
 *
 * Threads: the module keeps one driver object. Call it from one thread
 * (the host's user-interface thread); calls made at once from several
 * threads wait for each other. Only on the process's first thread do the
 * module's windows reach the desktop: called on another, its dialogs and
 * boxes are answered as where no display is reachable.
 */
#ifndef OLVAR_HBD_H
#define OLVAR_HBD_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
/* The same 16-bit code unit, as C++ names it. */
typedef char16_t OlvarChar16;
#else
typedef uint16_t OlvarChar16;
#endif

/* Defined by the module's own build, which exports these names; a host
 * sees plain declarations. */
#if defined(OLVAR_HBD_BUILDING_MODULE)
#define OLVAR_HBD_API __attribute__((visibility("default")))
#else
#define OLVAR_HBD_API
#endif

/* The driver's identifier: a 16-byte GUID record in the field order of
 * its text form {Data1-Data2-Data3-Data4[0]Data4[1]-Data4[2..7]}. */
typedef struct OlvarGUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];
} OlvarGUID;

/* Copies the driver's display name ("MultiCash") to the start of ABuffer,
 * whose size ASize is given in bytes and must be even. Returns the number
 * of UTF-16 code units copied; no terminating zero is written and the rest
 * of the buffer stays as it was. Returns 0, leaving the buffer untouched,
 * when the name does not fit, when ASize is odd, or on any failure. */
OLVAR_HBD_API int32_t GetDriverName(OlvarChar16* ABuffer, int32_t ASize);

/* Fills the caller's 16-byte record with the driver's identifier,
 * {0D1750A6-0F7A-4D11-BC08-B9A2D4CBD609}. On any failure the record is
 * filled with the null identifier (all zero bytes). A null AID is ignored. */
OLVAR_HBD_API void GetDriverID(OlvarGUID* AID);

/* The ordinal of the bank the settings choose (the key Bank; 0 for none).
 * 0 on failure. */
OLVAR_HBD_API int32_t GetBankInfo(void);

/* The data structure the driver exchanges with the host: 1. 0 on failure. */
OLVAR_HBD_API int32_t GetSupportedStructureID(void);

/* Hands the stored settings blob to the driver: ACount bytes at ABytes, as
 * an earlier GetPropertiesData gave them. A count of 0 or less clears every
 * setting. A non-empty blob replaces the settings and sets the key
 * SupportNonVisualExecution to 11. A blob that does not load leaves the
 * settings as they were. Returns 1, or 0 on failure. Call it before every
 * send and receive. */
OLVAR_HBD_API int32_t InitDriverProperties(const uint8_t* ABytes, int32_t ACount);

/* Shows the driver's settings dialog modally, where the host runs with a
 * user; on OK the dialog's values replace the keys it shows (the others
 * stay, the results of a call go). Returns 1 whether the user confirmed or
 * cancelled, 0 only on failure. */
OLVAR_HBD_API int32_t EditProperties(void);

/* The size in bytes of the settings blob as the driver would stream it
 * now (settings and the results of the last call). 0 on failure. */
OLVAR_HBD_API int32_t GetPropertiesSize(void);

/* Streams the settings blob again and copies at most ACapacity bytes of it
 * from its start into ABuffer. Returns the bytes copied (0 on failure).
 * Every call starts at the blob's beginning; ask GetPropertiesSize first.
 * The blob is opaque but for the result keys of the call, Result_State and
 * ErrorMessage_NV: read them, then remove both before storing the blob or
 * making the next call. The module never resets Result_State, so a blob
 * handed back with an earlier "N" makes a later success read as failed.
 * Store the rest whole and hand it back unchanged. */
OLVAR_HBD_API int32_t GetPropertiesData(uint8_t* ABuffer, int32_t ACapacity);

/* Sends a payment order: ACount bytes of payment-order XML (any encoding
 * its declaration names; UTF-8 without one). The driver writes the order
 * files into the export folder. Returns 1 only when every order file was
 * written; 0 otherwise, and then no file of the order is left in any
 * export folder. After a failure ErrorMessage_NV says why and
 * Result_State is "N" (read them with GetPropertiesData), or in visible
 * mode the driver has shown a message box. */
OLVAR_HBD_API int32_t SendPaymentOrder(const uint8_t* ABytes, int32_t ACount);

/* Reads a bank statement (the file the settings and run-time properties
 * point to) and keeps it as statement XML in UTF-16LE with a byte-order
 * mark, root element "KVOR-VQ-BankStatement". Returns its size in bytes,
 * or 0 when no statement was read; the statement of the last successful
 * receive is then kept. */
OLVAR_HBD_API int32_t ReceiveBankStatement(void);

/* Copies at most ACapacity bytes of the kept statement XML from its start
 * into ABuffer; returns the bytes copied, 0 when none is kept or on
 * failure. Pass the size ReceiveBankStatement returned. */
OLVAR_HBD_API int32_t GetReceivedData(uint8_t* ABuffer, int32_t ACapacity);

/* The driver's WhoIsWho code, by which the host tells driver families
 * apart: 37004 for this module. 0 on failure. */
OLVAR_HBD_API int32_t GetWhoIsWho(void);

/* Sets the run-time property AName to AValue for the following calls
 * (both zero-terminated UTF-16; a null pointer is the empty string). The
 * properties (RunVisual, ImportFile, ImportPath, ExportPath, ExportFile,
 * FileOrderSEPA, BeneficiaryAccount) stay until the module is unloaded.
 * Returns 1, or 0 on failure. */
OLVAR_HBD_API int32_t SetExtraProperty(const OlvarChar16* AName, const OlvarChar16* AValue);

#ifdef __cplusplus
}
#endif

#endif /* OLVAR_HBD_H */
