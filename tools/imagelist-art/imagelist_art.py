#!/usr/bin/env python3
"""Draws the built-in image-list strips of the component layer.

One PNG strip per list (all images side by side, fuchsia background) goes
to zcl/resources/<name>.png; the build compiles them into a resource table.
The grids' single pictures go beside them: the string grid's sort and row
cursor bitmaps to zcl/resources, the data-aware grid's row indicators (13
and 26 pixels a side) to zvcl/resources.
Each image a control asks for is a simple figure; the colour lists hold
swatches; an image no control asks for stays empty (all fuchsia), so that a
wrong index shows nothing rather than a stray picture. Run it from the repository root after changing a figure:

    python3 tools/imagelist-art/imagelist_art.py
"""
import os
import struct
import sys
import zlib

# name, resource, glyphs, width, height, images
LISTS = [
    ("ComponentImages", 1, 16, 16, 42), ("ButtonImages", 2, 40, 20, 30),
    ("ButtonImages2020", 4, 64, 16, 3), ("Button18x18Images2020", 4, 72, 18, 5),
    ("ButtonStoreImages2020", 4, 96, 24, 17), ("SearchImages2020", 4, 96, 24, 3),
    ("ExclamationTriangle", 1, 24, 24, 1), ("ShellActuality2020", 4, 64, 16, 2),
    ("RestrictionImages", 1, 14, 14, 8), ("RestrictionImages2020", 1, 16, 16, 24),
    ("EditorIcons", 2, 48, 24, 21), ("ToolbarImages", 1, 16, 16, 45),
    ("ToolsToolbarImages", 1, 20, 20, 12), ("ToolsToolbarDisableImages", 1, 20, 20, 12),
    ("RestrictionSharings", 1, 42, 42, 3), ("RestrictionSharings2020", 4, 340, 58, 3),
    ("WizardImages", 1, 32, 32, 5), ("MessageBoxTypeImages", 1, 32, 32, 6),
    ("MessageBoxTypeImagesSmall", 1, 24, 24, 6), ("DataBaseConnectionsImages", 1, 75, 75, 4),
    ("AccessRightsImages", 1, 16, 16, 7), ("ScriptingButtons", 2, 40, 20, 9),
    ("ClassExplorerImages", 1, 16, 16, 12), ("ExportEditorImages", 1, 16, 16, 12),
    ("CallCenterImages", 1, 16, 16, 8), ("EMailsImages", 1, 14, 16, 3),
    ("RolSiteImages", 2, 32, 16, 11), ("ScriptDebuggerImages", 1, 16, 16, 12),
    ("DBNavigatorImages", 2, 28, 13, 11), ("DBNavigatorImages2020", 4, 64, 16, 12),
    ("TreeNodeIcons1", 1, 11, 11, 11), ("TreeNodeIcons2", 1, 16, 16, 11),
    ("TreeNodeShell", 1, 16, 16, 1), ("DevDocHistoryImages", 1, 16, 16, 6),
    ("FieldTypesImages", 1, 16, 16, 9), ("DefsCompImages", 1, 16, 16, 4),
    ("XMLTreeImages", 1, 16, 16, 4), ("CommDocImages", 1, 16, 16, 4),
    ("CryptCertificateImages", 1, 16, 16, 4), ("POSPrintServerImages", 1, 32, 32, 3),
    ("ScriptDebuggerBookmarkImages", 1, 11, 14, 13), ("GraphImages", 1, 25, 25, 4),
    ("DynSqlEditorImages", 1, 16, 16, 2), ("StorageExplorerImages", 1, 16, 16, 4),
    ("MultigridInPlaceEditorStyleImages", 3, 13, 14, 12), ("StateImages", 1, 16, 16, 16),
    ("SiteTopImages", 4, 120, 30, 5), ("PopupMenuImages", 4, 25, 25, 12),
    ("ConnectionColors", 1, 20, 18, 11), ("AgendaTileColors", 1, 20, 18, 11),
    ("AgendaPopupColors", 1, 25, 25, 11), ("AgendaPopupSelColors", 1, 25, 25, 11),
    ("AgengaTileImages", 1, 18, 18, 2), ("AgendaTileIndicatorImages", 1, 14, 14, 3),
    ("AgendaTileCloseImages", 1, 16, 16, 1), ("GridsImages2020", 1, 16, 16, 2),
    ("GridIndicators", 1, 9, 7, 14), ("QueryUncompleteConditions", 1, 16, 16, 1),
]

FUCHSIA = (255, 0, 255)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
GREY = (128, 128, 128)
RED = (204, 0, 0)
YELLOW = (255, 204, 0)
BLUE = (0, 84, 166)
STATE = [None, GREY, (0, 0, 96), (0, 96, 0)]  # up, disabled, down, exclusive


class Strip:
    def __init__(self, width, height):
        self.w, self.h = width, height
        self.px = [[FUCHSIA] * width for _ in range(height)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def fill(self, l, t, r, b, c):
        for y in range(t, b):
            for x in range(l, r):
                self.set(x, y, c)

    def frame(self, l, t, r, b, c):
        for x in range(l, r):
            self.set(x, t, c)
            self.set(x, b - 1, c)
        for y in range(t, b):
            self.set(l, y, c)
            self.set(r - 1, y, c)

    def disc(self, cx, cy, rad, c):
        for y in range(int(cy - rad) - 1, int(cy + rad) + 2):
            for x in range(int(cx - rad) - 1, int(cx + rad) + 2):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= rad * rad:
                    self.set(x, y, c)

    def triangle_up(self, l, t, size, c):
        for row in range(size):
            half = row * size // (2 * size - 1) if size > 1 else 0
            mid = l + size // 2
            for x in range(mid - (row + 1) // 2, mid + (row + 1) // 2 + 1):
                self.set(x, t + row, c)

    def png(self):
        raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in self.px)
        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def message_type(s, l, size, index):
    c = size / 2
    rad = size / 2 - 2
    scale = max(1, size // 12)
    if index in (0, 5):  # error, stop
        s.disc(l + c, c, rad, RED)
        if index == 0:
            for d in range(-int(rad / 2), int(rad / 2) + 1):
                for k in range(scale):
                    s.set(int(l + c + d) + k, int(c + d), WHITE)
                    s.set(int(l + c + d) + k, int(c - d), WHITE)
        else:
            s.fill(int(l + c - rad / 2), int(c - scale), int(l + c + rad / 2) + 1, int(c + scale), WHITE)
    elif index in (1, 4):  # warning, exclamation
        top = 2
        height = size - 4
        for row in range(height):
            half = row // 2 + 1
            colour = YELLOW if index == 1 else (255, 140, 0)
            for x in range(int(l + c) - half, int(l + c) + half):
                s.set(x, top + row, colour)
        s.fill(int(l + c) - scale // 2 - 1, size // 3, int(l + c) + scale // 2 + 1, size - 9, BLACK)
        s.fill(int(l + c) - scale // 2 - 1, size - 7, int(l + c) + scale // 2 + 1, size - 5, BLACK)
    else:  # confirm, information
        s.disc(l + c, c, rad, BLUE)
        stem = max(2, size // 10)
        if index == 3:
            s.fill(int(l + c) - stem // 2, int(c - rad / 2) + 1, int(l + c) + (stem + 1) // 2, int(c - rad / 2) + 1 + stem, WHITE)
            s.fill(int(l + c) - stem // 2, int(c - rad / 2) + 2 + stem, int(l + c) + (stem + 1) // 2, int(c + rad / 2) + 1, WHITE)
        else:
            q = size // 4
            s.frame(int(l + c) - q // 2 - 1, int(c) - q, int(l + c) + q // 2 + 2, int(c), WHITE)
            s.fill(int(l + c) - q // 2 - 1, int(c) - q, int(l + c) - q // 2 + 1, int(c) - q // 2, BLUE)
            s.fill(int(l + c) - 1, int(c), int(l + c) + 1, int(c) + q // 2, WHITE)
            s.fill(int(l + c) - 1, int(c) + q // 2 + 2, int(l + c) + 1, int(c) + q // 2 + 4, WHITE)


def copy_glyph(s, l, w, h, colour):
    s.frame(l + 3, 2, l + 12, h - 6, colour)
    s.fill(l + 7, 6, l + w - 3, h - 2, WHITE)
    s.frame(l + 7, 6, l + w - 3, h - 2, colour)
    for y in range(9, h - 4, 2):
        s.fill(l + 9, y, l + w - 5, y + 1, colour)


def down_arrow(s, l, w, h, colour):
    cx, cy = l + w // 2, h // 2 - 1
    for row in range(4):
        s.fill(cx - 3 + row, cy + row, cx + 4 - row, cy + row + 1, colour)


def popup_figure(s, l, size, index):
    # In fours: the sub-menu arrow, the check mark, the radio dot; each as
    # normal (black), disabled (grey), on a selected item (white), disabled.
    colour = GREY if index % 2 == 1 else WHITE if index % 4 == 2 else BLACK
    kind = index // 4
    c = size // 2
    if kind == 0:  # submenu arrow
        for row in range(4):
            s.fill(l + c - 2 + row, c - 3 + row, l + c - 1 + row, c + 4 - row, colour)
    elif kind == 1:  # check mark
        for k in range(4):
            s.fill(l + 7 + k, 11 + k, l + 8 + k, 14 + k, colour)
        for k in range(7):
            s.fill(l + 11 + k, 13 - k, l + 12 + k, 16 - k, colour)
    else:  # radio dot
        s.disc(l + c + 0.5, c + 0.5, 4, colour)


def navigator_glyph(s, l, index, colour):
    """The data navigator's seven glyphs on 16 pixels: prior, next, first,
    last, find, up, down."""
    def left(x0):
        for k in range(5):
            s.fill(x0 + k, 7 - k, x0 + k + 1, 9 + k, colour)

    def right(x0):
        for k in range(5):
            s.fill(x0 + 4 - k, 7 - k, x0 + 5 - k, 9 + k, colour)

    if index == 0:
        left(l + 5)
    elif index == 1:
        right(l + 6)
    elif index == 2:
        s.fill(l + 4, 3, l + 6, 13, colour)
        left(l + 7)
    elif index == 3:
        right(l + 4)
        s.fill(l + 10, 3, l + 12, 13, colour)
    elif index == 4:
        s.frame(l + 3, 2, l + 10, 9, colour)
        s.frame(l + 4, 3, l + 9, 8, colour)
        for k in range(4):
            s.fill(l + 9 + k, 9 + k, l + 11 + k, 10 + k, colour)
    elif index == 5:
        for k in range(5):
            s.fill(l + 7 - k, 5 + k, l + 9 + k, 6 + k, colour)
    elif index == 6:
        for k in range(5):
            s.fill(l + 3 + k, 6 + k, l + 13 - k, 7 + k, colour)


def grid_indicator(s, l, index, colour):
    if index == 0:  # current row: arrow right
        for row in range(4):
            s.fill(l + 2 + row, row, l + 3 + row, 7 - row, colour)
    elif index == 1:  # inserting: asterisk
        s.fill(l + 4, 1, l + 5, 6, colour)
        s.fill(l + 2, 3, l + 7, 4, colour)
        s.set(l + 2, 1, colour), s.set(l + 6, 1, colour), s.set(l + 2, 5, colour), s.set(l + 6, 5, colour)
    elif index == 2:  # editing: I-beam
        s.fill(l + 3, 0, l + 6, 1, colour)
        s.fill(l + 4, 1, l + 5, 6, colour)
        s.fill(l + 3, 6, l + 6, 7, colour)
    else:  # the others: a bar of index - 2 pixels
        s.fill(l + 1, 3, l + 1 + min(index - 2, 7), 4, colour)
        s.set(l + 1, 1, colour)


def edit_button_glyph(s, l, index):
    """The buttoned edits' glyphs on 16 pixels, in sixes from 18: the
    calculator (number edit), the calendar (date edit), the folder (path
    edits); in each six two disabled (grey), two normal (black), two hot
    (blue): the edit draws the second of a pair while it is enabled."""
    kind, state = (index - 18) // 6, (index - 18) % 6 // 2
    colour = [GREY, BLACK, BLUE][state]
    if kind == 0:  # calculator: a body, a display, three rows of keys
        s.frame(l + 3, 1, l + 13, 15, colour)
        s.fill(l + 5, 3, l + 11, 6, colour)
        for row in range(3):
            for col in range(3):
                s.fill(l + 5 + 2 * col, 8 + 2 * row, l + 6 + 2 * col, 9 + 2 * row, colour)
    elif kind == 1:  # calendar: a page, its top band, two rings, the days
        s.frame(l + 2, 3, l + 14, 15, colour)
        s.fill(l + 2, 3, l + 14, 6, colour)
        s.fill(l + 5, 1, l + 6, 4, colour)
        s.fill(l + 10, 1, l + 11, 4, colour)
        for row in range(3):
            for col in range(4):
                s.set(l + 4 + 2 * col, 8 + 2 * row, colour)
    else:  # folder: the tab and the body
        s.fill(l + 2, 3, l + 7, 5, colour)
        s.frame(l + 1, 4, l + 15, 14, colour)
        s.fill(l + 1, 6, l + 15, 7, colour)
        s.fill(l + 2, 7, l + 14, 13, (255, 220, 120) if state else (224, 224, 224))


def definable_panel_glyph(s, l):
    """The definable panel's mark on 16 pixels: a form with a title bar,
    rows of fields and the menu's three dots it opens with the right
    button."""
    s.frame(l, 2, l + 16, 14, BLUE)
    s.fill(l, 2, l + 16, 5, BLUE)
    for y in (6, 8, 10):
        s.fill(l + 2, y, l + 5, y + 1, GREY)
        s.fill(l + 6, y, l + 14, y + 1, BLACK)
    for x in (10, 12, 14):
        s.set(l + x, 3, WHITE)


# The colour lists' swatches, in the order of the agenda and connection
# colours: a filled square framed one shade darker.
SWATCHES = [(220, 53, 69), (253, 126, 20), (255, 193, 7), (40, 167, 69), (32, 201, 151), (23, 162, 184),
            (0, 123, 255), (102, 16, 242), (232, 62, 140), (108, 117, 125), (52, 58, 64)]


def swatch(s, l, w, h, index, selected=False):
    colour = SWATCHES[index % len(SWATCHES)]
    dark = tuple(v * 2 // 3 for v in colour)
    s.fill(l + 2, 2, l + w - 2, h - 2, colour)
    s.frame(l + 2, 2, l + w - 2, h - 2, BLACK if selected else dark)


def history_glyph(s, l, w, h, colour):
    """The history button's clock: a face, the hour hand up, the minute
    hand to the right (14 pixels wide)."""
    cx, cy = l + w / 2, h / 2
    s.disc(cx, cy, 6, colour)
    s.disc(cx, cy, 5, WHITE)
    x, y = int(cx), int(cy)
    s.fill(x, y - 4, x + 1, y + 1, colour)
    s.fill(x, y, x + 4, y + 1, colour)


def hourglass(s, l, w, h, colour):
    """The loading sign: two glass bulbs between two bars, sand below."""
    side = min(w, h)
    l += (w - side) // 2
    s.fill(l + 2, 1, l + side - 2, 2, colour)
    s.fill(l + 2, side - 2, l + side - 2, side - 1, colour)
    half = (side - 4) // 2
    for k in range(half):
        s.set(l + 3 + k, 2 + k, colour), s.set(l + side - 4 - k, 2 + k, colour)
        s.set(l + 3 + k, side - 3 - k, colour), s.set(l + side - 4 - k, side - 3 - k, colour)
    for k in range(half - 2):
        s.fill(l + 5 + k, side - 4 - k, l + side - 6 - k, side - 3 - k, YELLOW)


def wizard_glyph(s, l, size):
    """The wizard title's mark: a wand laid from bottom left to top right
    with a star at its tip."""
    for k in range(size // 2):
        s.fill(l + 4 + k, size - 6 - k, l + 6 + k, size - 4 - k, BLACK)
    tip_x, tip_y = l + size // 2 + 6, size // 2 - 6
    r = size // 6
    s.fill(tip_x - r, tip_y - 1, tip_x + r + 1, tip_y + 2, YELLOW)
    s.fill(tip_x - 1, tip_y - r, tip_x + 2, tip_y + r + 1, YELLOW)
    for k in range(-r // 2, r // 2 + 1):
        s.set(tip_x + k, tip_y + k, YELLOW), s.set(tip_x + k, tip_y - k, YELLOW)


def lines_glyph(s, l, single):
    """The grid's line button: three text lines (all shown) or one."""
    s.frame(l, 0, l + 16, 16, GREY)
    for y in ((7,) if single else (4, 7, 10)):
        s.fill(l + 3, y, l + 13, y + 2, BLUE)


def draw(name, glyphs, width, height, images, variant=False):
    s = Strip(width * images, height)
    gw = width // glyphs
    for i in range(images):
        left = i * width
        for g in range(glyphs):
            l = left + g * gw
            if name == "GridIndicators":
                grid_indicator(s, l, i, WHITE if variant else BLACK)
            elif name.startswith("MessageBoxTypeImages") and i < 6:
                message_type(s, l, width, i)
            elif name == "ButtonImages" and i == 27:
                copy_glyph(s, l, gw, height, BLACK if g == 0 else GREY)
            elif name == "ComponentImages" and i < 6:
                colour = [BLACK, BLUE, BLACK, GREY, BLACK, GREY][i]
                if i == 2:
                    s.frame(l, 0, l + gw, height, GREY)
                if i < 4:
                    down_arrow(s, l, gw, height, colour)
                else:
                    for k in range(3):
                        s.fill(l + 4 + 3 * k, height - 6, l + 6 + 3 * k, height - 4, colour)
            elif name == "ToolbarImages" and i == 27:
                definable_panel_glyph(s, l)
            elif name == "ComponentImages" and 18 <= i < 36:
                edit_button_glyph(s, l, i)
            elif name == "DBNavigatorImages2020" and i < 7:
                navigator_glyph(s, l, i, STATE[g] or BLUE)
            elif name == "ButtonImages" and i == 24:
                history_glyph(s, l, gw, height, BLACK if g == 0 else GREY)
            elif name == "DBNavigatorImages" and i == 6:
                hourglass(s, l, gw, height, BLACK if g == 0 else GREY)
            elif name == "WizardImages" and i == 0:
                wizard_glyph(s, l, width)
            elif name == "GridsImages2020":
                lines_glyph(s, l, i == 1)
            elif name.endswith("Colors"):
                swatch(s, l, gw, height, i, name == "AgendaPopupSelColors")
            elif name == "PopupMenuImages":
                # One figure an image, centred in the whole image.
                if g == 0:
                    popup_figure(s, left, width, i)
    return s


def string_grid_pictures():
    """The string grid's row cursor (a right-pointing triangle, 9 x 17) and
    its three sort bitmaps (7 x 7: a square outline, downward and upward
    triangles)."""
    cursor = Strip(9, 17)
    for i in range(5):
        cursor.fill(2 + i, 4 + i, 3 + i, 13 - i, BLACK)
    sort = Strip(7, 7)
    sort.frame(0, 0, 7, 7, BLACK)
    pictures = {"ADVSG_CURSOR": cursor, "ADVSG_SORT": sort}
    for name, down in (("ADVSG_SORT_DOWN", True), ("ADVSG_SORT_UP", False)):
        t = Strip(7, 7)
        for y in range(7):
            row = y - 1 if down else 5 - y
            if 0 <= row <= 3:
                t.fill(row, y, 7 - row, y + 1, BLACK)
        pictures[name] = t
    return pictures


def indicator_picture(name, side):
    """A row indicator of the data-aware grid drawn on a 13-pixel grid and
    scaled to the side: an arrow (current), a pencil (edit), a star
    (insert), a dot (marked) and an arrow with a dot (marked current)."""
    s = Strip(side, side)
    k = side / 13.0
    unit = max(1, int(k))

    def put(x, y):
        s.fill(int(x * k), int(y * k), int(x * k) + unit, int(y * k) + unit, BLACK)

    def arrow(x0):
        for i in range(5):
            for y in range(6 - i, 7 + i):
                put(x0 + 4 - i, y)

    def dot(cx, cy, rad):
        y = cy - rad
        while y <= cy + rad:
            x = cx - rad
            while x <= cx + rad:
                if (x - cx) ** 2 + (y - cy) ** 2 <= rad * rad:
                    put(x, y)
                x += 1.0 / k
            y += 1.0 / k

    if name == "DBGARROW":
        arrow(4)
    elif name == "DBEDIT":
        for i in range(8):
            put(3 + i, 10 - i)
            put(4 + i, 10 - i)
        put(2, 11)
    elif name == "DBINSERT":
        for i in range(2, 11):
            put(6, i), put(i, 6), put(i, i), put(12 - i, i)
    elif name == "DBMULTIDOT":
        dot(6, 6, 2.5)
    elif name == "DBMULTIARROW":
        arrow(6)
        dot(3, 6, 2)
    return s


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join("zcl", "resources")
    os.makedirs(out, exist_ok=True)
    for name, glyphs, width, height, images in LISTS:
        with open(os.path.join(out, name + ".png"), "wb") as f:
            f.write(draw(name, glyphs, width, height, images).png())
    with open(os.path.join(out, "GRIDINDICATORS_1.png"), "wb") as f:
        f.write(draw("GridIndicators", 1, 9, 7, 14, variant=True).png())
    for name, picture in string_grid_pictures().items():
        with open(os.path.join(out, name + ".png"), "wb") as f:
            f.write(picture.png())
    grids = sys.argv[2] if len(sys.argv) > 2 else os.path.join("zvcl", "resources")
    os.makedirs(grids, exist_ok=True)
    for name in ("DBGARROW", "DBEDIT", "DBINSERT", "DBMULTIDOT", "DBMULTIARROW"):
        for suffix, side in (("", 13), ("_20X", 26)):
            with open(os.path.join(grids, name + suffix + ".png"), "wb") as f:
                f.write(indicator_picture(name, side).png())


if __name__ == "__main__":
    main()
