// Our month calendar: one month shown as six weeks with the week numbers,
// the arrows to the months beside it and the line of today.
#include "ComCtrls.h"

#include <algorithm>
#include <cmath>

#include "Styles.h"
#include "VclGraphics.h"
#include "Forms.h"
#include "SysUtils.h"
#include "DateUtils.h"

// ---------------------------------------------------------------------------
// Month calendar

namespace {

// Sizes in pixels, shared by NeededSize, DayCellRect, HitTest and Paint, so a changed value moves
// the drawing and the mouse areas together. From the top the bands are title, day names, six rows
// of days and the today line, inside a margin of kMcPad.
constexpr int kMcPad = 4, kMcTitle = 24, kMcDayNames = 18, kMcRow = 16, kMcToday = 18, kMcCell = 24,
              kMcArrow = 20;

// The row's Thursday lies in the year the week belongs to, so weeks around New Year come out
// right. For Friday 1 January 2021 the Thursday is 31 December 2020, 365 days after 1 January
// 2020; 365 / 7 cuts to 52, and adding 1 gives week 53.
int McIsoWeek(TDateTime ADate) {
  // The week's Thursday decides the year.
  TDateTime thursday = std::floor(ADate) - (DayOfTheWeek(ADate) - 1) + 3;
  Word y, m, d;
  DecodeDate(thursday, y, m, d);
  return static_cast<int>((thursday - EncodeDate(y, 1, 1)) / 7) + 1;
}

}  // namespace

TMonthCalendar::TMonthCalendar(TComponent* AOwner) : TCustomControl(AOwner) {
  fColor = clWindow;
  fTabStop = true;
  // The shown month must be set before anything asks for a cell, as CellDate builds its dates from
  // fYear and fMonth.
  fDate = std::floor(::Date());
  ShowMonthOf(fDate);
  TSize s = NeededSize();
  SetBounds(fLeft, fTop, s.cx, s.cy);
}

// Moves only the view: the chosen date stays, and repainting is left to the caller.
void TMonthCalendar::ShowMonthOf(TDateTime ADate) {
  Word y, m, d;
  DecodeDate(ADate, y, m, d);
  // DecodeDate yields year 0 for a date it can't express; the month shown before then stays.
  if (y == 0) return;
  fYear = y, fMonth = m;
}

void TMonthCalendar::SetDate(TDateTime AValue) {
  // Paint finds the chosen cell by exact equality with whole days, so a time of day must not get
  // into fDate.
  AValue = std::floor(AValue);
  if (AValue == fDate) return;
  fDate = AValue;
  ShowMonthOf(fDate);
  Invalidate();
}

void TMonthCalendar::SetWeekNumbers(bool AValue) {
  if (fWeekNumbers == AValue) return;
  fWeekNumbers = AValue;
  // The week numbers take one more cell of width, and the grid shifts right by the same amount in
  // DayCellRect and HitTest.
  ApplyAutoSize();
  Invalidate();
}

void TMonthCalendar::SetAutoSize(bool AValue) {
  fAutoSize = AValue;
  ApplyAutoSize();
}

void TMonthCalendar::ApplyAutoSize() {
  if (!fAutoSize) return;
  TSize s = NeededSize();
  SetBounds(fLeft, fTop, s.cx, s.cy);
}

// Width is 8 + 7 * 24 = 176, or 200 with week numbers; height is 8 + 24 + 18 + 96 + 18 = 164.
TSize TMonthCalendar::NeededSize() const {
  return TSize{2 * kMcPad + (fWeekNumbers ? kMcCell : 0) + 7 * kMcCell,
               2 * kMcPad + kMcTitle + kMcDayNames + 6 * kMcRow + kMcToday};
}

TRect TMonthCalendar::DayCellRect(int ARow, int ACol) const {
  int x = kMcPad + (fWeekNumbers ? kMcCell : 0) + ACol * kMcCell;
  int y = kMcPad + kMcTitle + kMcDayNames + ARow * kMcRow;
  return Rect(x, y, x + kMcCell, y + kMcRow);
}

// Row 0 starts on the Monday on or before the first of the month. 1 May 2024 is a Wednesday, so
// the grid starts on 29 April and the 1st stands in column 2. At most 6 leading days and 31 of the
// month make 37, which fits the 42 cells.
TDateTime TMonthCalendar::CellDate(int ARow, int ACol) const {
  TDateTime first = EncodeDate(static_cast<Word>(fYear), static_cast<Word>(fMonth), 1);
  TDateTime start = first - (DayOfTheWeek(first) - 1);
  return start + ARow * 7 + ACol;
}

// Tests the bands from top to bottom, each return leaving the rest to the tests below. The row,
// column, rectangle and date are all filled in just for a day cell; a week number sets the row
// alone.
void TMonthCalendar::HitTest(MCHITTESTINFO& AInfo) const {
  AInfo.uHit = MCHT_NOWHERE;
  int x = AInfo.pt.X, y = AInfo.pt.Y;
  int left = kMcPad, right = fWidth - kMcPad;
  if (x < left || x >= right || y < kMcPad || y >= fHeight - kMcPad) return;
  int gridTop = kMcPad + kMcTitle + kMcDayNames, gridLeft = left + (fWeekNumbers ? kMcCell : 0);
  if (y < kMcPad + kMcTitle) {
    AInfo.uHit = x < left + kMcArrow ? MCHT_TITLEBTNPREV : x >= right - kMcArrow ? MCHT_TITLEBTNNEXT : MCHT_TITLE;
    return;
  }
  if (y < gridTop) {
    AInfo.uHit = MCHT_CALENDARDAY;
    return;
  }
  if (y >= gridTop + 6 * kMcRow) {
    AInfo.uHit = MCHT_TODAYLINK;
    return;
  }
  int row = (y - gridTop) / kMcRow;
  if (x < gridLeft) {
    AInfo.uHit = MCHT_CALENDARWEEKNUM;
    AInfo.iRow = row;
    return;
  }
  // In a control wider than needed the space right of Sunday counts as Sunday: without week
  // numbers x = 195 gives 191 / 24 = 7, cut to 6.
  int col = std::min((x - gridLeft) / kMcCell, 6);
  TDateTime d = CellDate(row, col);
  Word yy, mm, dd;
  DecodeDate(d, yy, mm, dd);
  AInfo.iRow = row, AInfo.iCol = col;
  AInfo.rc = DayCellRect(row, col);
  AInfo.st.wYear = yy, AInfo.st.wMonth = mm, AInfo.st.wDay = dd;
  // DayOfWeek counts Sunday as 1, while the system time structure counts it as 0.
  AInfo.st.wDayOfWeek = static_cast<uint16_t>(DayOfWeek(d) - 1);
  // The grid spans six weeks, so an equal month number can't belong to another year. Otherwise
  // months are compared as year * 12 + month, which holds across New Year: January 2025 gives
  // 24301, more than 24300 for December 2024.
  if (mm == fMonth)
    AInfo.uHit = MCHT_CALENDARDATE;
  else
    AInfo.uHit = (yy * 12 + mm > fYear * 12 + fMonth) ? MCHT_CALENDARDATENEXT : MCHT_CALENDARDATEPREV;
}

void TMonthCalendar::KeyStep(uint16_t AKey, bool AShift, bool ACtrl) {
  (void)AShift;
  TDateTime d = fDate;
  Word y, m, day;
  DecodeDate(d, y, m, day);
  switch (AKey) {
    case VK_LEFT: d -= 1; break;
    case VK_RIGHT: d += 1; break;
    case VK_UP: d -= 7; break;
    case VK_DOWN: d += 7; break;
    // IncMonth cuts the day to the length of the target month, so a step from 31 January lands on
    // the last day of February.
    case VK_PRIOR: d = IncMonth(d, ACtrl ? -12 : -1); break;
    case VK_NEXT: d = IncMonth(d, ACtrl ? 12 : 1); break;
    case VK_HOME: d = EncodeDate(y, m, 1); break;
    case VK_END: d = EncodeDate(y, m, DaysInAMonth(y, m)); break;
    default: return;
  }
  SetDate(d);
}

void TMonthCalendar::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case MCM_HITTEST: {
      auto* info = reinterpret_cast<MCHITTESTINFO*>(Message.LParam);
      // The caller must set cbSize before sending; a null pointer or a smaller structure gets -1
      // and is not written to.
      if (!info || info->cbSize < 32) {
        Message.Result = -1;
        return;
      }
      HitTest(*info);
      Message.Result = static_cast<LRESULT>(info->uHit);
      return;
    }
    case MCM_GETCURSEL: {
      if (auto* st = reinterpret_cast<TZvSystemTime*>(Message.LParam)) {
        Word y, m, d;
        DecodeDate(fDate, y, m, d);
        st->wYear = y, st->wMonth = m, st->wDay = d;
      }
      Message.Result = 1;
      return;
    }
    case WM_KEYDOWN:
      // The sender passes Shift and Ctrl in LParam as the bits of value 4 and 8. Keys end here and
      // don't reach the inherited WndProc.
      KeyStep(static_cast<uint16_t>(Message.WParam), (Message.LParam & 4) != 0, (Message.LParam & 8) != 0);
      Message.Result = 0;
      return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // A press with Shift or Ctrl chooses nothing.
      if (Message.WParam & (MK_SHIFT | MK_CONTROL)) break;
      MCHITTESTINFO info;
      info.pt = TPoint{ZvLParamX(Message.LParam), ZvLParamY(Message.LParam)};
      HitTest(info);
      // Matches a day of the shown month as well as the grey days before and after it: all three
      // carry the calendar bit and 1 in the low word.
      if ((info.uHit & 0xFFFF) == 1 && (info.uHit & MCHT_CALENDAR)) {
        // Shown at once, the month moves once the button is released.
        fDate = EncodeDate(info.st.wYear, info.st.wMonth, info.st.wDay);
        // The grid stays still under the pressed button; the WM_LBUTTONUP step below SetDate's
        // usual path then calls ShowMonthOf.
        fViewPending = info.uHit != MCHT_CALENDARDATE;
        Invalidate();
      } else if (info.uHit == MCHT_TITLEBTNPREV || info.uHit == MCHT_TITLEBTNNEXT) {
        // Stepping from the first of the month keeps day lengths out of it. The arrows change the
        // view and leave fDate alone.
        TDateTime first = IncMonth(EncodeDate(static_cast<Word>(fYear), static_cast<Word>(fMonth), 1),
                                   info.uHit == MCHT_TITLEBTNNEXT ? 1 : -1);
        ShowMonthOf(first);
        Invalidate();
      } else if (info.uHit == MCHT_TODAYLINK) {
        SetDate(::Date());
      }
      break;
    }
    default:
      break;
  }
  TCustomControl::WndProc(Message);
  // Runs after the inherited handling of the release, and clears the flag so that later releases
  // don't pull the view back to fDate.
  if (Message.Msg == WM_LBUTTONUP && fViewPending) {
    fViewPending = false;
    ShowMonthOf(fDate);
    Invalidate();
  }
}

void TMonthCalendar::Paint() {
  TZvCanvas* c = Canvas();
  if (!c) return;
  TFormatSettings& fs = GlobalFormatSettings();
  c->SetBrushColor(ColorToRGB(fColor));
  c->FillRect(Rect(0, 0, fWidth, fHeight));
  TZvFont font = ZvCanvasFont(fFont);
  c->SetFont(font);
  c->SetTextColor(ColorToRGB(fFont.Color()));
  // Title: the arrows and the month with its year.
  int left = kMcPad, right = fWidth - kMcPad;
  TRect title = Rect(left, kMcPad, right, kMcPad + kMcTitle);
  c->SetBrushColor(ColorToRGB(clBtnFace));
  c->FillRect(title);
  TRect prev = Rect(left, title.Top, left + kMcArrow, title.Bottom), next = Rect(right - kMcArrow, title.Top, right, title.Bottom);
  c->DrawText(u"\u25C0", prev, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  c->DrawText(u"\u25B6", next, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  // The month names are indexed from 0, fMonth from 1.
  UnicodeString caption = fs.LongMonthNames[fMonth - 1] + u" " + IntToStr(fYear);
  TRect t = title;
  c->DrawText(caption, t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  // Day names, Monday first.
  int gridLeft = left + (fWeekNumbers ? kMcCell : 0), namesTop = kMcPad + kMcTitle;
  c->SetTextColor(ColorToRGB(clHighlight));
  for (int i = 0; i < 7; ++i) {
    TRect r = Rect(gridLeft + i * kMcCell, namesTop, gridLeft + (i + 1) * kMcCell, namesTop + kMcDayNames);
    // ShortDayNames starts with Sunday, so column 0 takes index 1 and column 6 wraps round to 0.
    c->DrawText(fs.ShortDayNames[(i + 1) % 7], r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  c->SetPenColor(ColorToRGB(clBtnShadow));
  c->Polyline({TPoint{gridLeft, namesTop + kMcDayNames - 1}, TPoint{right, namesTop + kMcDayNames - 1}});
  TDateTime today = std::floor(::Date());
  for (int row = 0; row < 6; ++row) {
    if (fWeekNumbers) {
      TRect w = Rect(left, DayCellRect(row, 0).Top, gridLeft, DayCellRect(row, 0).Bottom);
      c->SetTextColor(ColorToRGB(clGrayText));
      // Every day of a row has the same Thursday, so the Monday stands for the whole row.
      c->DrawText(IntToStr(McIsoWeek(CellDate(row, 0))), w, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    for (int col = 0; col < 7; ++col) {
      TDateTime d = CellDate(row, col);
      TRect r = DayCellRect(row, col);
      Word y, m, day;
      DecodeDate(d, y, m, day);
      bool chosen = d == fDate;
      if (chosen) {
        c->SetBrushColor(ColorToRGB(clHighlight));
        c->FillRect(Rect(r.Left + 1, r.Top, r.Right - 1, r.Bottom));
      }
      // The chosen day's colour goes before the grey of neighbouring months, since it must be
      // readable on the highlight.
      c->SetTextColor(ColorToRGB(chosen ? clHighlightText : m == fMonth ? fFont.Color() : clGrayText));
      c->DrawText(IntToStr(day), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      // Drawn after the fill, so the frame also shows when today is the chosen day. The right and
      // bottom edges lie outside the rectangle, hence the - 1.
      if (d == today) {
        c->SetPenColor(ColorToRGB(clMaroon));
        c->Polyline({TPoint{r.Left, r.Top}, TPoint{r.Right - 1, r.Top}, TPoint{r.Right - 1, r.Bottom - 1},
                     TPoint{r.Left, r.Bottom - 1}, TPoint{r.Left, r.Top}});
      }
    }
  }
  if (fWeekNumbers) {
    c->SetPenColor(ColorToRGB(clBtnShadow));
    c->Polyline({TPoint{gridLeft - 1, DayCellRect(0, 0).Top}, TPoint{gridLeft - 1, DayCellRect(5, 0).Bottom}});
  }
  // The today line.
  TRect line = Rect(left, DayCellRect(5, 0).Bottom, right, DayCellRect(5, 0).Bottom + kMcToday);
  c->SetTextColor(ColorToRGB(fFont.Color()));
  Word y, m, d;
  DecodeDate(today, y, m, d);
  c->DrawText(u"Dnes: " + IntToStr(d) + u"." + IntToStr(m) + u"." + IntToStr(y), line,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}
