/*
 * Runs SQL for the tests, either on an in-memory SQLite database or from answers a test sets
 * beforehand. A session turns a key and a text builder into a command, or gives back the command
 * kept under that key. Running an SQLite command binds its parameters and steps to the first row,
 * so fetching copies the current row and Next moves on from it. The flag fHasRow ties these calls
 * together: stepping sets it, and closing clears it. Commands stay listed in the session, which is
 * how a test finds the ones left open.
 */
#include "TestSQLSession.h"

#include "iZRLGuids.h"
#include "uAppContext.h"

namespace {

// The comparison is case-sensitive, so callers upper-case the text first and give the part in
// capitals.
bool Has(const UnicodeString& AUpper, const char16_t* APart) { return AUpper.find(APart) != UnicodeString::npos; }

// The column type of a declared SQLite type; dtUnknown for none.
TZvDataType DeclaredType(const UnicodeString& ADecl, int32_t& ALength) {
  UnicodeString d = UpperCase(ADecl);
  ALength = 0;
  if (d.empty()) return dtUnknown;
  // The 64-bit names come before the plain INT test because they contain INT themselves; in the
  // other order BIGINT would become a 32-bit column.
  if (Has(d, u"BIGINT") || Has(d, u"INT64")) return dtInt64;
  if (Has(d, u"INT")) return dtInteger;
  if (Has(d, u"DATETIME") || Has(d, u"TIMESTAMP")) return dtDateTime;
  if (Has(d, u"REAL") || Has(d, u"FLOA") || Has(d, u"DOUB") || Has(d, u"NUMERIC") || Has(d, u"DECIMAL"))
    return dtFloat;
  if (Has(d, u"BLOB")) return dtVarBytes;
  if (Has(d, u"MEMO")) return dtMemo;
  size_t open = d.find(u'(');
  // The length is the text between the brackets: for VARCHAR(40) the bracket is at 7 and its
  // partner at 10, so two characters from 8 give 40. Without brackets, or when the text between
  // them is no number, it is 255.
  ALength = open == UnicodeString::npos ? 255 : StrToIntDef(d.substr(open + 1, d.find(u')') - open - 1), 255);
  return dtString;
}

// The column's declared type picks the getter, and a null value is bound as SQL NULL whatever that
// type is.
void BindValue(TZvSQLite3Statement& AStmt, int AIndex, TZvRowBuffer& AParams, int32_t AColumn) {
  TZvDataType t = AParams.Structure().Fields(AColumn).fDataType;
  switch (t) {
    case dtString: {
      auto v = AParams.GetStrDataN(AColumn);
      return v.GetIsJust() ? AStmt.BindText(AIndex, v.Value()) : AStmt.BindNull(AIndex);
    }
    case dtInteger: {
      auto v = AParams.GetIntDataN(AColumn);
      return v.GetIsJust() ? AStmt.BindInteger(AIndex, v.Value()) : AStmt.BindNull(AIndex);
    }
    case dtInt64: {
      auto v = AParams.GetInt64DataN(AColumn);
      return v.GetIsJust() ? AStmt.BindInt64(AIndex, v.Value()) : AStmt.BindNull(AIndex);
    }
    // Dates and times travel as plain doubles in both directions; FetchInto reads them back the
    // same way.
    case dtFloat: case dtDate: case dtTime: case dtDateTime: {
      auto v = AParams.GetFloatDataN(AColumn);
      return v.GetIsJust() ? AStmt.BindDouble(AIndex, v.Value()) : AStmt.BindNull(AIndex);
    }
    case dtVarBytes: {
      auto v = AParams.GetBlobDataN(AColumn);
      return v.GetIsJust() ? AStmt.BindBlob(AIndex, v.Value()) : AStmt.BindNull(AIndex);
    }
    case dtMemo: {
      auto v = AParams.GetMemoDataN(AColumn);
      return v.GetIsJust() ? AStmt.BindText(AIndex, v.Value()) : AStmt.BindNull(AIndex);
    }
    default: throw EZvSQLite3(u"Parameter type not supported: " + AParams.Structure().Fields(AColumn).fFieldName);
  }
}

// Whatever is neither empty, null nor text is bound as a 64-bit integer. That covers the callers
// here, which hand in object identifiers as text and versions as integers.
void BindVariant(TZvSQLite3Statement& AStmt, int AIndex, const Variant& AValue) {
  if (AValue.IsEmpty() || AValue.IsNull()) return AStmt.BindNull(AIndex);
  if (AValue.IsString()) return AStmt.BindText(AIndex, AValue.AsString());
  AStmt.BindInt64(AIndex, AValue.AsInt64());
}

}  // namespace

// ---------------------------------------------------------------------------

void TTestSQLCommandBase::Close() {
  // Counts calls, not changes of state: closing a closed command raises the count too.
  ++Closes;
  fOpened = false;
}

// Goes through the command's own Load with a scratch row, then closes, so a mere existence check
// adds one to Closes and leaves nothing open.
bool TTestSQLCommandBase::Test(const UnicodeString& AOID) {
  TZvRowBuffer row;
  bool found = Load(AOID, &row);
  Close();
  return found;
}

// ---------------------------------------------------------------------------

TTestSQLiteCommand::TTestSQLiteCommand(std::shared_ptr<TZvSQLite3Database> ADatabase, const UnicodeString& ASQL)
    : fDatabase(std::move(ADatabase)) {
  fSQL = ASQL;
  // The statement works on the database that fDatabase keeps alive. As fDatabase is declared first
  // in the class, the statement is destroyed before that reference is dropped.
  fStatement = std::make_unique<TZvSQLite3Statement>(*fDatabase, ASQL);
}

void TTestSQLiteCommand::Close() {
  TTestSQLCommandBase::Close();
  fStatement->Reset();
  // With the flag down GetEOF answers true, and Fetch and Next do nothing until the next run.
  fHasRow = false;
}

void TTestSQLiteCommand::Bind(TZvRowBuffer* AParams, const std::function<Variant(const UnicodeString&)>& AValue) {
  // SQLite refuses new bindings on a statement in the middle of a run, so the reset comes first.
  // Clearing then drops the values of the run before.
  fStatement->Reset();
  fStatement->ClearBindings();
  // SQLite numbers parameters from 1, not 0.
  for (int i = 1; i <= fStatement->ParamCount(); ++i) {
    UnicodeString name = fStatement->ParamName(i);
    // The name arrives with its leading sign, so :OID is looked up as OID. A nameless parameter
    // has an empty name and nothing to cut.
    if (!name.empty()) name.erase(0, 1);
    int32_t c = AParams ? AParams->Structure().FindField(name) : -1;
    // A column of AParams wins over AValue. A parameter that neither can supply raises an error
    // instead of silently running as NULL.
    if (c >= 0)
      BindValue(*fStatement, i, *AParams, c);
    else if (AValue)
      BindVariant(*fStatement, i, AValue(name));
    else
      throw EZvSQLite3(u"No value for the parameter " + name);
  }
}

bool TTestSQLiteCommand::Run(TZvRowBuffer* AParams) {
  Bind(AParams);
  fOpened = true;
  // A select stops here on its first row; a statement without result rows does all its work in
  // this one step.
  fHasRow = fStatement->Step();
  // SQLite's change count speaks of the last insert, update or delete, so it would be stale after
  // a select. Statements with result columns therefore report -1.
  fRowsAffected = fStatement->ColumnCount() > 0 ? -1 : fDatabase->Changes();
  return fHasRow;
}

void TTestSQLiteCommand::DescribeColumns(TZvRowBufferStructure& AStructure) {
  AStructure.BeginUpdate();
  for (int i = 0; i < fStatement->ColumnCount(); ++i) {
    int32_t length = 0;
    TZvDataType t = DeclaredType(fStatement->ColumnDeclType(i), length);
    // An expression such as COUNT(*) has no declared type, so the value in the current row
    // decides. Without a row it becomes a string of 255.
    if (t == dtUnknown) {
      switch (fHasRow ? fStatement->ColumnType(i) : svtNull) {
        case svtInteger: t = dtInteger; break;
        case svtFloat: t = dtFloat; break;
        case svtBlob: t = dtVarBytes; break;
        default:
          t = dtString;
          // A longer first value widens the column: a text of 300 characters gives 300, one of 10
          // still gives 255.
          length = std::max<int32_t>(255, fHasRow ? static_cast<int32_t>(fStatement->ColumnText(i).size()) : 0);
      }
    }
    // Fields are appended to whatever the structure already holds, so a caller that wants just
    // these columns must pass an empty one.
    AStructure.AddNewField()->Init(fStatement->ColumnName(i), t, length);
  }
  AStructure.CalculateRecordSize();
  AStructure.EndUpdate();
}

// Fields and result columns are paired by position, not by name, and the shorter list ends the
// loop. The first argument of TMaybe is the null flag, so true means there is no value.
void TTestSQLiteCommand::FetchInto(TZvCustomRowBuffer& ABuffer) {
  const auto& s = ABuffer.Structure();
  for (int32_t i = 0; i < s.FieldCount() && i < fStatement->ColumnCount(); ++i) {
    bool isNull = fStatement->ColumnType(i) == svtNull;
    switch (s.Fields(i).fDataType) {
      case dtString:
        ABuffer.SetStrDataN(i, TMaybe<UnicodeString>(isNull, isNull ? UnicodeString() : fStatement->ColumnText(i)));
        break;
      case dtInteger:
        ABuffer.SetIntDataN(i, TMaybe<int32_t>(isNull, static_cast<int32_t>(fStatement->ColumnInt64(i))));
        break;
      case dtInt64: ABuffer.SetIntDataN(i, TMaybe<int64_t>(isNull, fStatement->ColumnInt64(i))); break;
      case dtFloat: case dtDate: case dtTime: case dtDateTime:
        ABuffer.SetFloatDataN(i, TMaybe<double>(isNull, fStatement->ColumnDouble(i)));
        break;
      case dtVarBytes: ABuffer.SetBlobDataN(i, TMaybe<TBytes>(isNull, fStatement->ColumnBlob(i))); break;
      case dtMemo:
        ABuffer.SetMemoDataN(i, TMaybe<UnicodeString>(isNull, isNull ? UnicodeString() : fStatement->ColumnText(i)));
        break;
      default: break;
    }
  }
}

bool TTestSQLiteCommand::Load(const UnicodeString& AOID, TZvRowBuffer* AResult) {
  // Each parameter of a load text receives the object identifier, whatever its name.
  Bind(nullptr, [&](const UnicodeString&) { return Variant(AOID); });
  fOpened = true;
  fHasRow = fStatement->Step();
  // When nothing is found AResult keeps its old structure and data, yet the command counts as open
  // until Close.
  if (!fHasRow) return false;
  AResult->Structure().Clear();
  DescribeColumns(AResult->Structure());
  FetchInto(*AResult);
  return true;
}

void TTestSQLiteCommand::Execute(TZvRowBuffer* AParams, TZvMultiRowsBuffer* AResultRows) {
  Run(AParams);
  // Described after the run, because expression columns need the first row. A structure the caller
  // has already filled keeps its own types.
  if (AResultRows && fStatement->ColumnCount() > 0 && AResultRows->Structure().FieldCount() == 0)
    DescribeColumns(AResultRows->Structure());
}

void TTestSQLiteCommand::PrepareStructure(TZvRowBufferStructure* AStructure, TZvRowBuffer*) {
  // Nothing is run here, so expression columns must not look at a row. This also ends any reading
  // in progress, as GetEOF turns true.
  fHasRow = false;
  DescribeColumns(*AStructure);
}

// Columns alone do not prove a select: an INSERT with RETURNING has them too, but is not
// read-only.
bool TTestSQLiteCommand::GetIsSelectSQL() { return fStatement->ColumnCount() > 0 && fStatement->ReadOnly(); }

void TTestSQLiteCommand::Fetch(TZvMultiRowsBuffer* ARowsBuffer) {
  if (fHasRow) FetchInto(*ARowsBuffer);
}

bool TTestSQLiteCommand::Next() {
  // Once the rows are used up the statement is not stepped again, since SQLite could then start it
  // over from the first row.
  fHasRow = fHasRow && fStatement->Step();
  return fHasRow;
}

bool TTestSQLiteCommand::Delete(const UnicodeString& AOID, int32_t AVersion) {
  Bind(nullptr, [&](const UnicodeString& AName) {
    // Parameters are told apart by name: one containing VER, such as :VERSION, gets the version
    // and the others get the identifier.
    return Has(UpperCase(AName), u"VER") ? Variant(AVersion) : Variant(AOID);
  });
  fOpened = true;
  fHasRow = fStatement->Step();
  return fDatabase->Changes() > 0;
}

void TTestSQLiteCommand::Insert(TZvRowBuffer* AParams) { Run(AParams); }

bool TTestSQLiteCommand::Save(TZvRowBuffer* AParams) {
  Run(AParams);
  // An update that meets no row gives 0 and so false; a text with result columns reports -1 and is
  // false as well.
  return fRowsAffected > 0;
}

int32_t TTestSQLiteCommand::GetObjectCount() {
  // Runs without any source of values, so a count text with a parameter raises an error.
  Run(nullptr);
  return fHasRow ? static_cast<int32_t>(fStatement->ColumnInt64(0)) : 0;
}

// ---------------------------------------------------------------------------

bool TTestScriptedCommand::Load(const UnicodeString&, TZvRowBuffer*) {
  // Marked open before the failure is raised, so a test can see whether its caller closes the
  // command after an error.
  fOpened = true;
  if (!LoadFailure.empty()) throw EZvSQLite3(LoadFailure);
  return false;
}

void TTestScriptedCommand::Execute(TZvRowBuffer* AParams, TZvMultiRowsBuffer* AResultRows) {
  ++Executes;
  // A run without parameters adds an empty text, which keeps one entry for each Execute.
  ExecutedColumns.push_back(AParams ? AParams->Structure().Text() : UnicodeString());
  fOpened = true;
  fRow = 0;
  if (Rows && AResultRows && AResultRows->Structure().FieldCount() == 0)
    AResultRows->Structure().AssignFrom(Rows->Structure());
}

void TTestScriptedCommand::PrepareStructure(TZvRowBufferStructure* AStructure, TZvRowBuffer*) {
  if (Rows) AStructure->AssignFrom(Rows->Structure());
}

void TTestScriptedCommand::Fetch(TZvMultiRowsBuffer* ARowsBuffer) {
  // Column by column through the text form is enough for the scripted
  // rows (texts and integers).
  for (int32_t i = 0; i < Rows->Structure().FieldCount(); ++i) {
    // The position is kept in fRow, not in Rows, so the walk starts from the first row for each
    // column: with fRow at 2 it takes two steps. Rows must be set.
    Rows->FirstRow();
    for (int32_t r = 0; r < fRow; ++r) Rows->NextRow();
    switch (Rows->Structure().Fields(i).fDataType) {
      case dtInteger: ARowsBuffer->SetIntDataN(i, Rows->GetIntDataN(i)); break;
      case dtInt64: ARowsBuffer->SetIntDataN(i, Rows->GetInt64DataN(i)); break;
      default: ARowsBuffer->SetStrDataN(i, Rows->GetStrDataN(i)); break;
    }
  }
}

bool TTestScriptedCommand::Next() {
  // With two rows the first call moves to row 1 and answers true; the second moves to 2 and
  // answers false.
  ++fRow;
  return !GetEOF();
}

bool TTestScriptedCommand::Delete(const UnicodeString&, int32_t) {
  // Executes is one count for Execute, Insert, Delete and Save together; Load leaves it alone.
  ++Executes;
  fOpened = true;
  return DeleteResult;
}

bool TTestScriptedCommand::Save(TZvRowBuffer*) {
  ++Executes;
  fOpened = true;
  return SaveResult;
}

// ---------------------------------------------------------------------------

TTestSQLSession::TTestSQLSession(const IRef<IZvApplicationContext>& AAppContext)
    : Database(std::make_shared<TZvSQLite3Database>(u":memory:")), fAppContext(AAppContext) {
  if (!fAppContext) {
    fAppContext = IRef<IZvApplicationContext>(MakeObj<TZvApplicationContext>(IRef<IZvApplicationContext>()));
    // Only a context made here is disposed of by the destructor; one passed in stays with its
    // owner.
    fOwnContext = true;
  }
}

TTestSQLSession::~TTestSQLSession() {
  // Commands go before the database they were prepared on.
  fHeld.clear();
  fPrepared.clear();
  Made.clear();
  fClasses.clear();
  fExtraFields.clear();
  if (fOwnContext)
    if (auto d = Supports<IZvDisposable>(fAppContext)) d->Dispose();
}

TZvPersistSQLClassDescriptor& TTestSQLSession::DefineClass(const TGUID& APersistClassId) {
  auto& d = fClasses[APersistClassId];
  if (!d) d = TRc<TZvPersistSQLClassDescriptor>::New(new TZvPersistSQLClassDescriptor(fAppContext));
  return *d->Get();
}

void TTestSQLSession::SetExtraFields(const TGUID& APersistClassId, const std::vector<UnicodeString>& ANames) {
  // Builds a fresh descriptor each time, so a second call replaces the earlier names instead of
  // adding to them.
  auto d = TRc<TZvBOExtraFieldsDescriptor>::New(new TZvBOExtraFieldsDescriptor(fAppContext));
  for (const auto& n : ANames) d->Get()->BOExtraFields()->GetOrCreateParam(dtString, n);
  fExtraFields[APersistClassId] = d;
}

IRef<IRc<TZvPersistSQLClassDescriptor>> TTestSQLSession::GetPersistDescriptor(const TGUID& APersistClassId) {
  auto it = fClasses.find(APersistClassId);
  // Unlike DefineClass, asking for a class no test has defined is an error, while extra fields
  // default to an empty descriptor.
  if (it == fClasses.end()) throw TError(u"Unknown persistence class " + ZRLGuid::Pack(APersistClassId));
  return it->second;
}

IRef<IRc<TZvBOExtraFieldsDescriptor>> TTestSQLSession::GetExtraFieldsDescriptor(const TGUID& APersistClassId) {
  auto& d = fExtraFields[APersistClassId];
  if (!d) d = TRc<TZvBOExtraFieldsDescriptor>::New(new TZvBOExtraFieldsDescriptor(fAppContext));
  return d;
}

TPair<bool, IRef<IZvSQLCommand>> TTestSQLSession::GetSQLCommand(const UnicodeString& AKey,
                                                                const std::function<UnicodeString(bool&)>& ABuilder) {
  // Recorded before the lookup, so repeated keys show up as well. Asking twice for a kept command
  // gives two Keys but one BuiltSQL.
  Keys.push_back(AKey);
  auto it = fPrepared.find(AKey);
  if (it != fPrepared.end()) return {false, it->second};
  bool dependsOnParams = false;
  UnicodeString sql = ABuilder(dependsOnParams);
  BuiltSQL.push_back(sql);
  BuilderFlags.push_back(dependsOnParams);
  IRef<IZvSQLCommand> cmd = MakeCommand ? MakeCommand(AKey, sql) : nullptr;
  if (cmd) {
    // A command from MakeCommand that brings its own text keeps it; otherwise it takes the built
    // one.
    if (cmd->GetSQL().empty()) cmd->SetSQL(sql);
  } else {
    cmd = IRef<IZvSQLCommand>(MakeObj<TTestSQLiteCommand>(Database, sql));
  }
  Made.push_back(cmd);
  // Text that depends on the parameters may differ next time, so such a command is not kept and
  // the builder runs again.
  if (!dependsOnParams) fPrepared[AKey] = cmd;
  return {dependsOnParams, cmd};
}

UnicodeString TTestSQLSession::HoldSQLCommand(const UnicodeString&, const TGUID& APersistClassId, int32_t ACode,
                                              const TMaybe<UnicodeString>& AObjId,
                                              const TPair<bool, IRef<IZvSQLCommand>>& ACommand) {
  // The counter never goes back, so the identifier of a released command is not given out again.
  UnicodeString id = u"H" + IntToStr(++fHoldCounter);
  fHeld[id] = THoldSQLCommand::Create(APersistClassId, ACode, AObjId, ACommand);
  return id;
}

THoldSQLCommand TTestSQLSession::GetHoldSQLCommand(const UnicodeString& AHoldId) {
  auto it = fHeld.find(AHoldId);
  return it == fHeld.end() ? THoldSQLCommand() : it->second;
}

void TTestSQLSession::ReleaseHoldSQLCommand(const UnicodeString& AHoldId) {
  auto it = fHeld.find(AHoldId);
  // An unknown identifier is ignored, so releasing twice closes the command once.
  if (it == fHeld.end()) return;
  if (it->second.SQLCommand.Value) it->second.SQLCommand.Value->Close();
  fHeld.erase(it);
}

int TTestSQLSession::OpenCommands() const {
  int n = 0;
  for (const auto& c : Made) n += c->GetOpened() ? 1 : 0;
  return n;
}
