// The repository descriptor of a definable roll: a code list users define,
// its records in the table DefRollData told apart by the roll's business
// class. Storing it also creates or completes its dynamic-SQL definition
// (main data set, conditions, keys), its program point and the relation
// between them; deleting it removes them.
#pragma once

#include "iZRLGuids.h"
#include "uRepObj.h"

inline constexpr int32_t ZvDefRollDescriptorClassID = 82;
inline constexpr const char16_t* SZvDefRollsKey = u"\\DEFROLLS";
inline constexpr const char16_t* SZvDefRollMainSQL =
    u"SELECT {LIMIT} {FIELDS} FROM DefRollData A\r\n{JOIN}\r\n{WHERE}\r\n{ORDERBY}";
// Condition templates of the roll's conditions.
inline constexpr const char16_t* SZvDefRollIDTemplate = u"LKR4PB0W0NEL3DW201C0CX3F40";
inline constexpr const char16_t* SZvDefRollHiddenTemplate = u"W25BBPY1QCA4X3HAZSGTA1YEDW";
// The code and name templates (their stored descriptions come with the
// dynamic-SQL layer's templates).
UnicodeString ZvDefRollCodeTemplate();
UnicodeString ZvDefRollNameTemplate();

class TZvDynamicSQLDescriptor;

class TZvDefRollDescriptor : public TZvPersistCustomDescriptor {
 public:
  using TZvPersistCustomDescriptor::TZvPersistCustomDescriptor;

  bool System = false;
  UnicodeString BOName, BOUserName, DynSQLName, SiteUserDescription, RollUserName, SiteUserName, ProgPointName,
      RollName, SiteName, SiteDefaultPage;
  int32_t SiteDefaultPosition = 0;
  TGUID BOCLSID, SiteCLSID, ProgPointID, DynSQLID, BitmapID;
  bool HideSystemFields = false;
  UnicodeString SiteDefaultPath, BOWebAPICollectionName;

  UnicodeString BOCLSIDPacked() const { return ZRLGuid::Pack(BOCLSID); }
  UnicodeString SiteCLSIDPacked() const { return ZRLGuid::Pack(SiteCLSID); }
  UnicodeString ProgPointIDPacked() const { return ZRLGuid::Pack(ProgPointID); }
  UnicodeString DynSQLIDPacked() const { return ZRLGuid::Pack(DynSQLID); }
  UnicodeString BitmapIDPacked() const { return ZRLGuid::Pack(BitmapID); }

  void ClearData() override;
  void ReadData(TZvReader& Reader) override;
  void WriteData(TZvWriter& Writer) override;
  int32_t GetVersion() override { return 4; }
  UnicodeString GetDescriptorKey() override { return SZvDefRollsKey; }
  // The descriptor first; then its definition, program point and relation.
  void Flush() override;
  // The relation, the program point and the definition, then the descriptor.
  bool Delete();

 private:
  void FlushDependents();
  void CompleteDynamicSQL(TZvDynamicSQLDescriptor& ADescriptor);
};

void uDefRollObjInitialization();
void uDefRollObjFinalization();
