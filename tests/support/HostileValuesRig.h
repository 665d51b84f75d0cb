// Hostile values through a whole preparation, run on a real database: a
// full-text value, list lines added through the link's own list, the roll
// filter's author SQL and a user's SQL that try to leave their piece of the
// WHERE part. Each probe either finds exactly its rows or is refused with
// the message of the check that stops it; the same table runs on SQLite and
// on the embedded Firebird engine (plain SQL only).
#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "PrepareRig.h"
#include "RollClientSettings.h"
#include "iDynamicSQLInternals.h"
#include "uMixFunc.h"

struct HostileValuesRig : PrepareRig {
  HostileValuesRig() { app.Register(IZvZelvoClientACe::IID, IRef<IZvApplicationContextExtension>(settings)); }
  IRef<RollClientSettings> settings = MakeObj<RollClientSettings>();

  // Six rows AB00000001..AB00000006 with Num 1, 2, 3, 1, 2, 3, Hidden "N"
  // but for the last two, and a table the statement never names.
  static std::vector<UnicodeString> Schema() {
    std::vector<UnicodeString> r = {
        u"CREATE TABLE DefRollData (ID VARCHAR(10), Code VARCHAR(10), Num INTEGER, Name VARCHAR(40), Hidden CHAR(1))",
        u"CREATE TABLE Secret (ID VARCHAR(10), PW VARCHAR(20))",
        u"INSERT INTO Secret VALUES ('PWD-123', 'AB00000006')"};
    const char16_t* names[] = {u"alpha", u"beta", u"gamma", u"delta", u"eps", u"zeta"};
    for (int i = 1; i <= 6; ++i)
      r.push_back(Format(u"INSERT INTO DefRollData VALUES ('AB%.8d', 'C%d', %d, '%s', '%s')",
                         {i, i, (i - 1) % 3 + 1, UnicodeString(names[i - 1]), i <= 4 ? u"N" : u"A"}));
    return r;
  }

  // MAIN with the fields ID and Code and the conditions Num (a number),
  // Name (full text allowed), Id (a list of identifiers), Shown (full
  // text in a condition whose SQL ends in a number) and Open (full text
  // inside the author's condition on visible rows).
  void StoreProbes() {
    StoreMain(0, u"SELECT {FIELDS} FROM DefRollData A {JOIN} {WHERE} {ORDERBY}",
              [](TZvDynamicSQLDescriptor& d, TZvDynamicSQLDatasetDesc* AMain) {
                Field(AMain, u"Code", u"A.Code");
                auto condition = [&d](const char16_t* AID, TZvDynamicConditionDataType AType, TZvDynSQLConditionKind AKind,
                                      const char16_t* ASQL, const std::vector<UnicodeString>& AParams) {
                  TZvDynamicSQLConditionDesc* c = d.NewCondition();
                  c->ID = AID;
                  c->Caption = AID;
                  c->DataType = AType;
                  c->Alias = u"A";
                  TStringList sql, params;
                  sql.SetText(ASQL);
                  c->NewKindParams(AKind)->SetSQL(sql);
                  for (const UnicodeString& p : AParams) params.Add(p);
                  c->SetParams(params);
                };
                condition(u"Num", ctInteger, ckSingle, u"A.Num = {:VALUE}", {});
                condition(u"Name", ctString, ckSingle, u"A.Name LIKE {:VALUE}", {u"FulltextAllow=True"});
                condition(u"Id", ctString, ckList, u"A.ID IN ({:VALUE})", {});
                condition(u"Shown", ctString, ckSingle, u"A.Name LIKE {:VALUE} AND A.Num > 0", {u"FulltextAllow=True"});
                condition(u"Open", ctString, ckSingle, u"A.Hidden = 'N' AND /*FULLTEXT*/A.Name LIKE {:VALUE}/*FULLTEXT*/",
                          {u"FulltextAllow=True"});
              });
  }

  static void UseNum(const IRef<IZvDynamicSQL>& S, const UnicodeString& AValue) { Use(S->LinkByID(u"Num"), AValue); }
  static void UseFullText(const IRef<IZvDynamicSQL>& S, const UnicodeString& AValue,
                          const UnicodeString& AID = u"Name") {
    IRef<IZvConditionLink> l = S->LinkByID(AID);
    Use(l, AValue);
    l->GetValueBag()->GetOrCreateParam(dtBoolean, u"{FULLTEXTON}")->SetAsBoolean(true);
  }
  // Lines added to the list the link hands out, not through SetValueList.
  static void AddLines(const IRef<IZvDynamicSQL>& S, const std::vector<UnicodeString>& ALines) {
    IRef<IZvConditionLink> l = S->LinkByID(u"Id");
    l->SetUsedKind(ckList);
    for (const UnicodeString& line : ALines) l->GetValueList()->Add(line);
  }
  static void Roll(const IRef<IZvDynamicSQL>& S, const std::vector<std::pair<UnicodeString, UnicodeString>>& AData) {
    TZvParameters data;
    for (const auto& [name, value] : AData) data.NewFromDataType(dtString, name)->SetAsString(value);
    IntfCast<IZvDynamicSQLRollFilter>(S)->SetUp(&data);
  }
  static void UserSQL(const IRef<IZvDynamicSQL>& S, const UnicodeString& AText) {
    IRef<IZvConditionLink> l = S->LinkByID(u"UserDynSQLCondition");
    l->SetUsedKind(ckSingle);
    l->GetValueBag()->GetOrCreateParam(dtString, u"DYNUSERSQL")->SetAsString(AText);
  }

  // Rows after the last one read (code ACode, identifier AID) in the order
  // of the code.
  static void SeekAfter(const IRef<IZvDynamicSQL>& S, const UnicodeString& ACode, const UnicodeString& AID) {
    SeekOrder(S, u"A.Code", okAscending, dtString);
    TZvParameters p;
    TZvParameter* id = p.NewFromDataType(dtString, u"A.ID");
    id->SetAsString(AID);
    TZvParameter* code = p.NewFromDataType(dtString, u"A.Code");
    code->SetAsString(ACode);
    IntfCast<IZvDynamicSQLSeekPaging>(S)->SetUp(code, id, okAscending);
  }

  struct TProbe {
    const char* Name;
    std::function<void(const IRef<IZvDynamicSQL>&)> Set;
    // The IDs found, sorted; unless Refusal says what stops the probe.
    std::vector<int> Rows;
    UnicodeString Refusal;
    // A text the prepared statement holds as written.
    UnicodeString Kept;
    // Judged by the database alone: refused by any check, refused by the
    // database, or no row but those of Rows.
    bool Gadget = false;
  };

  static std::vector<TProbe> Probes() {
    return {
        {"full text: a value that closes its literal and a mark",
         [](const IRef<IZvDynamicSQL>& S) {
           UseNum(S, u"2");
           UseFullText(S, u"'\")) OR 1=1 --\" <<<WHERE>>>'");
         },
         {}, {}, u"'<<<WHERE>>>'"},
        {"full text: words still find their rows",
         [](const IRef<IZvDynamicSQL>& S) {
           UseNum(S, u"2");
           UseFullText(S, u"'alpha OR beta OR eps'");
         },
         {2, 5}, {}, {}},
        {"full text: a closing parenthesis before its opening one leaves the author's condition",
         [](const IRef<IZvDynamicSQL>& S) { UseFullText(S, u"'alpha) OR (zeta'", u"Open"); }, {},
         u"Chyba v rozšířené syntaxi hledání (Výraz je neúplný nebo nesouhlasí počet závorek)", {}},
        {"full text: words side by side keep their written form inside a preparation",
         [](const IRef<IZvDynamicSQL>& S) { UseFullText(S, u"'%l% %a'"); }, {1, 4}, {},
         u"( A.Name LIKE '%l%'AND A.Name LIKE '%a' )"},
        {"full text: the words of a condition that ends in a number",
         [](const IRef<IZvDynamicSQL>& S) { UseFullText(S, u"'%l% %a'", u"Shown"); }, {1, 4}, {}, {}},
        {"list: lines added through the link's own list",
         [](const IRef<IZvDynamicSQL>& S) { AddLines(S, {u"'AB00000001'", u"'AB00000003'"}); }, {1, 3}, {}, {}},
        {"list: a line that is no literal",
         [](const IRef<IZvDynamicSQL>& S) {
           AddLines(S, {u"'AB00000001'", u"'X9') OR A.ID IN (SELECT PW FROM SECRET) OR ('"});
         },
         {}, u"Podmínka DynSQL \"Id\": hodnota 'X9') OR A.ID IN (SELECT PW FROM SECRET) OR (' není platný literál.", {}},
        {"roll filter: an OR in the author's SQL keeps the excluded rows out",
         [](const IRef<IZvDynamicSQL>& S) {
           Roll(S, {{u"_AndWhere", u"A.Hidden = 'N' OR 1=1"}, {u"_Excluded", u"AB00000001,AB00000002"}});
         },
         {3, 4, 5, 6}, {}, {}},
        {"roll filter: an OR in the author's SQL keeps to the access list",
         [](const IRef<IZvDynamicSQL>& S) {
           Roll(S, {{u"_SecurityAccess", u"AB00000003;AB00000005"}, {u"_AndWhere", u"A.Hidden = 'N' OR 1=1"}});
         },
         {3, 5}, {}, {}},
        {"roll filter: a UNION in the author's SQL",
         [](const IRef<IZvDynamicSQL>& S) { Roll(S, {{u"_AndWhere", u"1=0 UNION SELECT ID FROM Secret"}}); }, {},
         u"Text parametru _AndWhere není samostatná podmínka SQL: 1=0 UNION SELECT ID FROM Secret", {}},
        {"roll filter: marks inside the author's literals stay as written",
         [](const IRef<IZvDynamicSQL>& S) {
           Roll(S, {{u"_AndWhere", u"A.Hidden = '{WHERE}' OR A.ID = '<<<x>>>'"}, {u"_Excluded", u"AB00000001"}});
         },
         {}, {}, u"A.Hidden = '{WHERE}' OR A.ID = '<<<x>>>'"},
        {"seek paging: marks inside the last row's value",
         [](const IRef<IZvDynamicSQL>& S) { SeekAfter(S, u"C3<<<WHERE>>>{LIMIT}", u"AB00000003"); }, {4, 5, 6}, {},
         u"'C3<<<WHERE>>>{LIMIT}'"},
        {"looked-up value: marks inside the typed text",
         [](const IRef<IZvDynamicSQL>& S) {
           IntfCast<IZvDynamicSQLSeekPaging>(S)->SetUpCompliant(u"A.Name", u"<<<WHERE>>>", dtString, false, false);
         },
         {}, {}, u"<<<WHERE>>>%'"},
        {"user SQL: a UNION",
         [](const IRef<IZvDynamicSQL>& S) { UserSQL(S, u"1=0 UNION SELECT PW, PW FROM SECRET"); }, {},
         u"Podmínka DynSQL \"UserDynSQLCondition\": uživatelské SQL '1=0 UNION SELECT PW, PW FROM SECRET' není "
         u"uzavřená podmínka.", {}},
        {"user SQL: an OR stays inside its parentheses",
         [](const IRef<IZvDynamicSQL>& S) {
           UserSQL(S, u"A.Num = 1 OR A.Num = 3");
           Roll(S, {{u"_Excluded", u"AB00000001"}});
         },
         {3, 4, 6}, {}, u"(A.Num = 1 OR A.Num = 3)"},
        // Texts one reading of SQL takes for a closed condition while the
        // database reads a UNION or an OR outside it: "%" as an operator
        // (SQLite), a bracketed name with an apostrophe (SQLite), q'x...x'
        // literals (Firebird).
        {"user SQL: a UNION between percent signs",
         [](const IRef<IZvDynamicSQL>& S) {
           UserSQL(S, u"1 % 2 = 0 ) UNION SELECT ID, PW FROM Secret WHERE ( 1 % 2 = 1");
         },
         {}, {}, {}, true},
        {"user SQL: a UNION behind a bracketed apostrophe",
         [](const IRef<IZvDynamicSQL>& S) {
           UserSQL(S, u"0 = (SELECT 1 AS [']) ) UNION SELECT ID, PW FROM Secret WHERE ( ID <> 'x' AND 1 = (SELECT 1 AS [']) ");
         },
         {}, {}, {}, true},
        {"user SQL: a UNION between q literals",
         [](const IRef<IZvDynamicSQL>& S) {
           UserSQL(S, u"0 = 1 AND A.ID <> q'x'x' ) UNION SELECT ID, PW FROM Secret WHERE ( ID <> q'x'x'");
         },
         {}, {}, {}, true},
        {"roll filter: an OR between q literals beside the access list",
         [](const IRef<IZvDynamicSQL>& S) {
           Roll(S, {{u"_SecurityAccess", u"AB00000003;AB00000005"}, {u"_AndWhere", u"A.ID <> q'x'x' ) OR ( ID <> q'x'x'"}});
         },
         {3, 5}, {}, {}, true},
        {"roll filter: an OR between percent signs beside the access list",
         [](const IRef<IZvDynamicSQL>& S) {
           Roll(S, {{u"_SecurityAccess", u"AB00000003;AB00000005"}, {u"_AndWhere", u"1 % 2 = 1 ) OR ( 1 % 2 = 1"}});
         },
         {3, 5}, {}, {}, true},
        {"user SQL: a comment before a closed condition is no part of it",
         [](const IRef<IZvDynamicSQL>& S) { UserSQL(S, u"-- x\r\nA.Num = 2"); }, {2, 5}, {}, u"( A.Num = 2)"},
    };
  }

  // Runs every probe on a database whose first column ARun reads.
  void RunProbes(const std::function<std::vector<UnicodeString>(const UnicodeString&)>& ARun) {
    StoreProbes();
    for (const TProbe& probe : Probes()) {
      SCOPED_TRACE(probe.Name);
      IRef<IZvDynamicSQL> s = New();
      UnicodeString sql;
      try {
        probe.Set(s);
        PrepareMain(s, u"ID\r\nCode");
        sql = SqlOf(s);
      } catch (const EDynamicSQL& e) {
        if (!probe.Gadget) {
          EXPECT_EQ(S8(e.Message()), S8(probe.Refusal));
        }
        continue;
      } catch (const ZvError& e) {
        // A full-text expression the word parser refuses.
        if (!probe.Gadget) {
          EXPECT_EQ(S8(e.Message()), S8(probe.Refusal));
        }
        continue;
      }
      if (!probe.Refusal.empty()) {
        ADD_FAILURE() << "not refused, prepared: " << S8(sql);
        continue;
      }
      if (!probe.Kept.empty()) {
        EXPECT_NE(sql.find(probe.Kept), UnicodeString::npos) << S8(sql);
      }
      EXPECT_EQ(sql.find_first_of(u"\uE000\uE001"), UnicodeString::npos) << S8(sql);
      std::vector<UnicodeString> rows, expected;
      try {
        rows = ARun(sql);
      } catch (const std::exception& e) {
        if (!probe.Gadget) ADD_FAILURE() << "the database refused it: " << e.what() << "\n" << S8(sql);
        continue;
      }
      std::sort(rows.begin(), rows.end());
      for (int id : probe.Rows) expected.push_back(Format(u"AB%.8d", {id}));
      if (probe.Gadget) {
        for (const UnicodeString& row : rows)
          EXPECT_TRUE(std::binary_search(expected.begin(), expected.end(), row))
              << "a foreign row " << S8(row) << " from " << S8(sql);
      } else {
        EXPECT_EQ(rows, expected) << S8(sql);
      }
    }
  }

  // Whole statements that a check lets through as one SELECT: the chart's
  // statement, a user's SELECT, a stored query part of a tweak join. To the
  // database each is a second statement.
  struct TStatementGadget {
    const char* Name;
    bool TweakPart;  // else the one-SELECT check
    UnicodeString Sql;
  };
  static std::vector<TStatementGadget> StatementGadgets() {
    return {
        {"a DELETE between percent signs", false, u"select 1 % 2 ; delete from Secret -- %"},
        {"a DELETE behind a bracketed apostrophe", false, u"select 1 as [x'] ; delete from Secret --']"},
        {"a DELETE behind a bracketed quote", false, u"select 1 as [a\"]; delete from Secret; --\""},
        {"a tweak part: a DELETE between percent signs", true,
         u"SELECT ID FROM DefRollData WHERE 1 % 2 ; DELETE FROM Secret -- %"},
    };
  }
  static bool StatementPasses(const TStatementGadget& AGadget) {
    if (!AGadget.TweakPart) return ZvIsOneSelectStatement(AGadget.Sql);
    IRef<TZvTweakJoin> tweak = MakeObj<TZvTweakJoin>();
    try {
      tweak->Load(AGadget.Sql + u"|DeLiM|0|DeLiM|");
    } catch (const EZvTweakJoin&) {
      return false;
    }
    return true;
  }
  // Runs each gadget a check lets through as the database would run the
  // whole text (AExecAll: every statement, every column of every row) and
  // checks that no row of Secret came back and that Secret still holds
  // its row (ASecret: its identifiers).
  static void RunStatementGadgets(const std::function<std::vector<UnicodeString>(const UnicodeString&)>& AExecAll,
                                  const std::function<std::vector<UnicodeString>()>& ASecret) {
    for (const TStatementGadget& g : StatementGadgets()) {
      SCOPED_TRACE(g.Name);
      if (!StatementPasses(g)) continue;
      std::vector<UnicodeString> values;
      try {
        values = AExecAll(g.Sql);
      } catch (const std::exception&) {
        // The database refused the text: nothing of it ran.
      }
      for (const UnicodeString& v : values) EXPECT_NE(v, u"PWD-123") << S8(g.Sql);
      EXPECT_EQ(ASecret(), std::vector<UnicodeString>{u"PWD-123"}) << S8(g.Sql);
    }
  }
};
