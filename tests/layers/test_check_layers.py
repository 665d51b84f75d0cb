#!/usr/bin/env python3
"""Tests of scripts/check-layers.py over the fixture trees beside this file.

  python3 tests/layers/test_check_layers.py
"""

import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "scripts", "check-layers.py")
DOOR_LINES = os.path.join(HERE, "..", "..", "scripts", "door-lines.py")


def run(root):
    p = subprocess.run([sys.executable, SCRIPT, "--root", root], capture_output=True, text=True)
    return p.returncode, p.stderr


def fixture(name):
    return os.path.join(HERE, name)


def door(stands_on):
    """A folder's README.md that says what it stands on."""
    return f"# A folder\n\nWhat it is.\n\nStands on: {stands_on}.\n"


LAYERS = ("<!-- layers:begin -->\n| Folder | Stands on |\n|---|---|\n| `low` | nothing |\n"
          "| `high` | `low`, `side` |\n| `side` | `low` |\n<!-- layers:end -->\n"
          "<!-- layer-exceptions:begin -->\n<!-- layer-exceptions:end -->\n")


def run_tree(files, doc):
    """Runs the check over a tree made of files (name: text) and the layers document doc."""
    with tempfile.TemporaryDirectory() as root:
        for name, text in list(files.items()) + [("docs/ARCHITECTURE.md", doc)]:
            os.makedirs(os.path.dirname(os.path.join(root, name)), exist_ok=True)
            with open(os.path.join(root, name), "w", encoding="utf-8") as f:
                f.write(text)
        return run(root)


class CheckLayersTest(unittest.TestCase):
    def test_sound_tree_passes(self):
        # Two floors down, a deeper folder, a path beside the file, library
        # headers and a skipped folder holding a taken name: all fine.
        code, err = run(fixture("sound"))
        self.assertEqual((code, err), (0, ""))

    def test_upward_and_sideways_includes_fail_with_file_line_and_folders(self):
        code, err = run(fixture("upward"))
        self.assertEqual(code, 1)
        self.assertIn('low/uLow.cpp:3: includes "uHigh.h" of high, but low does not stand on high', err)
        self.assertIn('other/uOther.cpp:3: includes "uHigh.h" of high, but other does not stand on high', err)
        self.assertIn("uStray.cpp: stands in no folder of the layers table", err)
        # high/uHigh.h includes downwards: not reported.
        self.assertNotIn("high/uHigh.h", err)
        self.assertIn("3 problem(s)", err)

    def test_duplicate_header_name_fails_naming_both_files(self):
        code, err = run(fixture("duplicate"))
        self.assertEqual(code, 1)
        self.assertIn("low/uShared.h: header name uShared.h is also held by high/uShared.h", err)

    def test_exception_allows_only_the_named_unit_and_reports_unused_rows(self):
        code, err = run(fixture("exception"))
        self.assertEqual(code, 1)
        self.assertNotIn("uLowList.cpp", err)
        self.assertIn('low/uLowOther.cpp:2: includes "uHighTree.h" of high, but low does not stand on high', err)
        self.assertIn("the exception uLowGone -> uHighTree is no longer needed", err)
        self.assertIn("1 problem(s)", err)

    def test_a_destructor_that_leaves_a_profiler_itself_fails(self):
        # A profiler that raises in ExitProc would end the process from such
        # a destructor; only the common scope may leave one.
        doc = ("<!-- layers:begin -->\n| Folder | Stands on |\n|---|---|\n| `lib` | nothing |\n"
               "| `profilere` | `lib` |\n<!-- layers:end -->\n"
               "<!-- layer-exceptions:begin -->\n<!-- layer-exceptions:end -->\n")
        files = {
            "lib/uScopes.h": ("#pragma once\nclass TOwn {\n public:\n  ~TOwn() {\n    if (p) { p->ExitProc(c, m, nullptr); }\n"
                              "  }\n};\nclass TFine : public TZvProfilerScope {};\n"),
            "lib/uScopes.cpp": ("TGrid::TScope::~TScope() { ds->ProfilerExit(m); }\n"
                                "TOther::~TOther() { if (OnProfilerExitProc) OnProfilerExitProc(x); }\n"),
            "profilere/uProfiler.cpp": "TZvProfilerScope::~TZvProfilerScope() {\n  try { p->ExitProc(c, m, nullptr); } catch (...) {}\n}\n",
            "lib/README.md": door("nothing"),
            "profilere/README.md": door("`lib`"),
        }
        code, err = run_tree(files, doc)
        self.assertEqual(code, 1)
        self.assertIn("lib/uScopes.h:4: the destructor of TOwn leaves a profiler itself", err)
        self.assertIn("lib/uScopes.cpp:1: the destructor of TScope leaves a profiler itself", err)
        self.assertNotIn("TOther", err)
        self.assertNotIn("profilere", err)
        self.assertIn("2 problem(s)", err)

    def test_a_closure_that_leaves_a_profiler_given_to_a_scope_object_fails(self):
        # The object's destructor calls the closure: the same end of the
        # process, one call away, or two through a function of the file.
        doc = ("<!-- layers:begin -->\n| Folder | Stands on |\n|---|---|\n| `lib` | nothing |\n<!-- layers:end -->\n"
               "<!-- layer-exceptions:begin -->\n<!-- layer-exceptions:end -->\n")
        files = {
            "lib/uForm.cpp": (
                "void TForm::ProfilerLeave(const UnicodeString& s) { if (p) p->ExitProc(c, s, nullptr); }\n"
                "#define SCOPE(step) TStepScope scope_([this](const UnicodeString& s) { ProfilerEnter(s); }, \\\n"
                "    [this](const UnicodeString& s) { ProfilerLeave(s); }, step)\n"
                "void TForm::A() {\n  TZvScopeExit atEnd([&] { if (p) p->ExitProc(c, m, nullptr); });\n}\n"
                "void TForm::B() {\n  TZvScopeExit atEnd([&] { Close(); });\n"
                "  items.ForEach([&](int i) { p->ExitProc(c, m, nullptr); });\n"
                "  OnLeave = [&] { ProfilerLeave(m); };\n  TZvProfilerScope fine(p, c, m);\n}\n"),
            "lib/uQuiet.cpp": "void F() {\n  TZvScopeExit atEnd([&] { Release(); });\n}\n",
            "lib/README.md": door("nothing"),
        }
        code, err = run_tree(files, doc)
        self.assertEqual(code, 1)
        self.assertIn("lib/uForm.cpp:3: a closure that leaves a profiler is given to a TStepScope", err)
        self.assertIn("lib/uForm.cpp:5: a closure that leaves a profiler is given to a TZvScopeExit", err)
        self.assertNotIn("uQuiet", err)
        self.assertIn("2 problem(s)", err)

    def test_a_nested_folder_is_a_layer_of_its_own(self):
        # lib/vcl stands above win, which stands above lib: lib may not reach
        # into its own subfolder, the subfolder may use lib and win.
        doc = ("<!-- layers:begin -->\n| Folder | Stands on |\n|---|---|\n| `lib` | nothing |\n"
               "| `win` | `lib` |\n| `lib/vcl` | `win` |\n<!-- layers:end -->\n"
               "<!-- layer-exceptions:begin -->\n<!-- layer-exceptions:end -->\n")
        files = {
            "lib/uCore.h": "#pragma once\n",
            "lib/uCore.cpp": '#include "uCore.h"\n#include "uLeaf.h"\n',
            "win/uWin.h": '#include "uCore.h"\n',
            "lib/vcl/uLeaf.h": '#include "uWin.h"\n#include "uCore.h"\n',
            "lib/README.md": door("nothing"),
            "win/README.md": door("`lib`"),
            "lib/vcl/README.md": door("`win`"),
        }
        code, err = run_tree(files, doc)
        self.assertEqual(code, 1)
        self.assertIn('lib/uCore.cpp:2: includes "uLeaf.h" of lib/vcl, but lib does not stand on lib/vcl', err)
        self.assertIn("1 problem(s)", err)

    def test_doors_must_say_what_their_table_row_says(self):
        # Each case: the doors of low, high and side (None: no door), and
        # what the check says. A folder the tree does not hold needs none.
        sound = {"low": door("nothing"), "high": door("[`side`](../side/README.md), [`low/`](../low/README.md)"),
                 "side": door("`low`")}
        cases = [
            ({}, None),
            ({"side": None}, "side/README.md: the folder side has no door"),
            ({"high": door("`low`")}, "high/README.md:5: stands on low, but the layers table in docs/ARCHITECTURE.md"
                                      " says low, side"),
            ({"high": door("`low`, `side`, `top`")}, "high/README.md:5: stands on low, side, top, but the layers table"),
            ({"low": door("`side`")}, "low/README.md:5: stands on side, but the layers table in docs/ARCHITECTURE.md"
                                      " says nothing"),
            ({"side": door("the floor")}, "side/README.md:5: stands on the floor, but the layers table"),
            ({"low": "# low\n\nThe floor.\n"}, 'low/README.md: a door says once what its folder stands on'
                                                 ' (a line "Stands on: ..."), this one 0 times'),
            ({"low": door("nothing") + "Stands on: nothing.\n"}, "this one 2 times"),
            ({"side": door("`low`") + "- a unit\n" * 146}, "side/README.md: 151 lines, more than a door's 150"),
        ]
        for change, message in cases:
            with self.subTest(message=message):
                doors = dict(sound, **change)
                files = {f"{f}/u{f.title()}.h": "#pragma once\n" for f in ("low", "high", "side")}
                files.update({f"{f}/README.md": text for f, text in doors.items() if text is not None})
                code, err = run_tree(files, LAYERS)
                if message is None:
                    self.assertEqual((code, err), (0, ""))
                else:
                    self.assertEqual(code, 1)
                    self.assertIn(message, err)
                    self.assertIn("1 problem(s)", err)

    def test_a_folder_the_tree_does_not_hold_needs_no_door(self):
        files = {"low/uLow.h": "#pragma once\n", "low/README.md": door("nothing")}
        self.assertEqual(run_tree(files, LAYERS), (0, ""))

    def test_door_lines_lists_the_units_a_door_lacks(self):
        # The door names uLow; uNew (header and a split source), a unit
        # without a header and one without a comment are missing; the split
        # source belongs to uNew, and the door of side lacks nothing.
        files = {
            "low/README.md": door("nothing") + "\n- `uLow`: The floor.\n",
            "low/uLow.h": "// The floor.\n#pragma once\n",
            "low/uNew.h": "#pragma once\n// The new unit: what it is for, said at its top. More after.\n",
            "low/uNew.cpp": "// Its body.\n",
            "low/uNewPaint.cpp": "// Its painting.\n",
            "low/Main.cpp": "// The program's entry.\nint main() {}\n",
            "low/uBare.h": "#pragma once\nclass TBare {};\n",
            "high/README.md": door("`low`, `side`"),
            "side/README.md": door("`low`") + "- `uSide`: Beside.\n",
            "side/uSide.h": "// Beside.\n",
        }
        with tempfile.TemporaryDirectory() as root:
            for name, text in list(files.items()) + [("docs/ARCHITECTURE.md", LAYERS)]:
                os.makedirs(os.path.dirname(os.path.join(root, name)), exist_ok=True)
                with open(os.path.join(root, name), "w", encoding="utf-8") as f:
                    f.write(text)
            p = subprocess.run([sys.executable, DOOR_LINES, "--root", root], capture_output=True, text=True)
            self.assertEqual(p.returncode, 1, p.stderr)
            self.assertEqual(p.stdout, "low/README.md:\n"
                                       "- `Main`: The program's entry.\n"
                                       "- `uBare`: (no opening comment: say what it is for)\n"
                                       "- `uNew`: The new unit: what it is for, said at its top.\n")
            p = subprocess.run([sys.executable, DOOR_LINES, "--root", root, "side"], capture_output=True, text=True)
            self.assertEqual((p.returncode, p.stdout), (0, ""))

    def test_faulty_tables_are_reported(self):
        cases = [
            ("", "the table <!-- layers:begin --> is missing"),
            ("<!-- layers:begin -->\n| Folder | Stands on |\n|---|---|\n| `a` | `b` |\n| `b` | `a` |\n"
             "<!-- layers:end -->\n<!-- layer-exceptions:begin -->\n<!-- layer-exceptions:end -->\n",
             "the layers table runs in a circle"),
            ("<!-- layers:begin -->\n| Folder | Stands on |\n|---|---|\n| `a` | `z` |\n"
             "<!-- layers:end -->\n<!-- layer-exceptions:begin -->\n<!-- layer-exceptions:end -->\n",
             "a stands on z, which is not a folder of the layers table"),
        ]
        for doc, message in cases:
            with self.subTest(message=message), tempfile.TemporaryDirectory() as root:
                os.makedirs(os.path.join(root, "docs"))
                with open(os.path.join(root, "docs", "ARCHITECTURE.md"), "w", encoding="utf-8") as f:
                    f.write(doc)
                code, err = run(root)
                self.assertEqual(code, 2)
                self.assertIn(message, err)


if __name__ == "__main__":
    unittest.main(verbosity=1)
