// Types of the user interface shared by the layers that show windows and
// the layers that only ask for them: modal results and size limits.
#pragma once

using TModalResult = int;

enum : int {
  mrNone = 0,
  mrOk = 1,
  mrCancel = 2,
  mrAbort = 3,
  mrRetry = 4,
  mrIgnore = 5,
  mrYes = 6,
  mrNo = 7,
  mrClose = 8,
  mrAll = 12,
  mrNoToAll = 13,
  mrYesToAll = 14,
};

// How a text stands in its box; fields, labels and business fields share it.
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
// Reading order and alignment of a control's text.
enum TBiDiMode { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };

// The size limits of a control or form (0: no limit).
struct TSizeConstraints {
  int MinWidth = 0;
  int MinHeight = 0;
  int MaxWidth = 0;
  int MaxHeight = 0;
};
