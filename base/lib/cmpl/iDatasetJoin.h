// A join makes a one-row secondary object data set follow the current
// record of a primary object data set: its row is the object reached from
// the primary's object through a reference path. Both data sets thus edit
// one record; the secondary never posts, deletes or cancels by itself.
#pragma once

#include "SysUtils.h"
#include "Interfaces.h"

class TZvCustomObjectDataSet;
class TZvObjectDataSet;

struct IZvDatasetJoin : public virtual IInterface {
  static constexpr TGUID IID{0x4ACF308F, 0xD2E3, 0x4D33, {0x82, 0xC8, 0x95, 0xAE, 0x9B, 0xE0, 0x10, 0xEC}};
  // Binds the join to both data sets (its handlers registered, inactive);
  // AField is the reference path, empty for the primary's object itself.
  virtual void Connect(TZvCustomObjectDataSet* APrimary, TZvObjectDataSet* ASecondary, const UnicodeString& AField) = 0;
  virtual void Disconnect() = 0;
  // Takes a pending edit of the secondary into its object and marks the
  // primary modified.
  virtual void UpdatePrimary() = 0;
  // Switches the join on and (re)opens the secondary.
  virtual void Activate() = 0;
  // Switches the join off; the secondary must be closed by then.
  virtual void Deactivate() = 0;
};

ZRL_DECLARE_EXCEPTION(EDatasetJoin, Exception);
ZRL_DECLARE_EXCEPTION(EDatasetJoinPost, EDatasetJoin);
ZRL_DECLARE_EXCEPTION(EDatasetJoinDelete, EDatasetJoin);
ZRL_DECLARE_EXCEPTION(EDatasetJoinCancel, EDatasetJoin);
ZRL_DECLARE_EXCEPTION(EDatasetJoinPrimaryMandatory, EDatasetJoin);
ZRL_DECLARE_EXCEPTION(EDatasetJoinSecondaryMandatory, EDatasetJoin);
ZRL_DECLARE_EXCEPTION(EDatasetJoinSecondaryIsOpened, EDatasetJoin);
ZRL_DECLARE_EXCEPTION(EDatasetJoinSecondaryInsertWithoutCurrent, EDatasetJoin);

// The refusals; %0:s is the secondary's name, %1:s the primary's.
constexpr int ZvErrDatasetJoinCancel = 60736;
constexpr int ZvErrDatasetJoinDelete = 60737;
constexpr int ZvErrDatasetJoinPost = 60738;
constexpr int ZvErrDatasetJoinInsertWithoutCurrent = 60767;
inline constexpr const char16_t* SZvDatasetJoinCancel =
    u"Na sekundárním datasetu %0:s připojenému k %1:s není volání CANCEL podporované.";
inline constexpr const char16_t* SZvDatasetJoinDelete =
    u"Na sekundárním datasetu %0:s připojenému k %1:s není volání DELETE podporované.";
inline constexpr const char16_t* SZvDatasetJoinPost =
    u"Na sekundárním datasetu %0:s připojenému k %1:s není volání POST podporované.";
inline constexpr const char16_t* SZvDatasetJoinInsertWithoutCurrent =
    u"Na sekundárním datasetu %0:s připojenému k %1:s je volán INSERT v okamžiku, kdy není dostupná CURRENTITEM.";
inline constexpr const char16_t* SZvDatasetJoinPrimaryNil = u"Primary dataset is nil";
inline constexpr const char16_t* SZvDatasetJoinSecondaryNil = u"Secondary dataset is nil";
inline constexpr const char16_t* SZvDatasetJoinSecondaryOpened = u"Second dataset must be closed before deactivate";
