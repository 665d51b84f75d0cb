// A business object seen from a worker thread: the link forwards the two
// reads the expression evaluator makes of a field (CreateFieldParamRec and
// GetFieldValueRec) as a synchronous message to the window of the thread
// that owns the object, which makes the real call there. Every other
// operation of the object's interfaces fails an assertion without sending.
//
// The message never carries an address: its WParam is the id of a call
// record in the table of live records, and the record names the object by
// its object handle. The window's side answers 0 for an id that is no live
// record of its kind or an object that is gone, so a late or forged message
// reaches nothing. An exception raised on the window's thread travels as
// its text and a class tag, and the worker raises the same class again.
#pragma once

#include <vector>

#include "Messages.h"
#include "Variants.h"
#include "WinApi.h"
#include "iZCLMessages.h"
#include "uError.h"

struct IZvBusinessObject;
class TZvParameter;
using TZvDataTypes = uint32_t;

struct IZvLinkBusinessObject : public virtual IInterface {
  static constexpr TGUID IID{0x8E338D04, 0x9BFD, 0x4795, {0x8A, 0x23, 0xE9, 0xC5, 0x29, 0x2E, 0x84, 0x60}};
};

// Not recorded by the error log (its default list of excluded classes).
class EZvLinkBusinessObject : public ZvError {
 public:
  using ZvError::ZvError;
};

inline constexpr const char16_t* SZvHandledObjectNotResponse = u"Handled object not response";

// The classes a caller on the worker tells apart, carried with the text.
enum TZvLinkErrorClass : uint8_t { lecException, lecDataProtection, lecTCPDisconnected, lecAbort, lecZvError };

struct TZvLinkError {
  UnicodeString ExceptionStr;
  TZvLinkErrorClass ErrorClass = lecException;
  int ErrorCode = 0;
  TZvErrorSeverity Severity = esInformational;

  // On the window's thread: what was caught.
  void Catch(const std::exception& E);
  // On the worker: the same class with the same text (and code).
  [[noreturn]] void Raise() const;
};

// The live call records of the cross-thread links, by id. Ids are never
// reused; a record is found only under the kind it was added with.
class TZvLinkCallRecords {
 public:
  TZvLinkCallRecords() = delete;
  enum TKind : uint8_t { rkBusinessObject = 1, rkDataSet = 2, rkShowGrid = 3 };
  static int64_t Add(TKind AKind, void* ARecord);
  static void* Find(int64_t AId, TKind AKind);
  static void Remove(int64_t AId);
  static size_t Count();
};

// One forwarded call; allocated by the worker and freed after the send.
struct TWMZvLinkBusinessObject {
  int64_t BO = 0;  // object handle of the business object
  UnicodeString Func;
  std::vector<Variant> Params;
  TZvParameter* DataP = nullptr;  // the parameter CreateFieldParamRec made
  TZvLinkError Error;

  // Bit i of the 64-bit integer at APos is data type i (0 to 25).
  void ConvertTZvDataTypesToInteger(TZvDataTypes AValue, int APos);
  TZvDataTypes ConvertIntegerToTZvDataTypes(int APos) const;
};

// A link to the object, answered by ABOSourceHandle's window; the object
// must be a framework business object (EInvalidCast otherwise). Made on
// the thread owning the object.
IRef<IZvLinkBusinessObject> ZvCreateLinkBusinessObject(const IRef<IZvBusinessObject>& AHandledBO,
                                                       HWND ABOSourceHandle);

// The window's end of WM_ZV_LINKBUSINESSOBJECT: the window procedure of the
// thread owning the objects passes the message here.
void ZvHandleLinkBusinessObjectMessage(TMessage& AMessage);
