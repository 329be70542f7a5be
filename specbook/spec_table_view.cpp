#include "specbook/spec_table_view.h"

#include "records/spec_shown_line.h"
#include "records/spec_table.h"
#include "stage/console_stage.h"

namespace {

// A record line from column 13 to 79: each value right-aligned inside its column.
constexpr int kRecordX = 13;
constexpr int kFirstLineY = 9;  // table line n is on row 8 + n

// The frame spans columns 5 to 84; each piece is 80 columns.
constexpr int kFrameX = 5;
struct GridPiece {
  int y;
  const char* text;
};
constexpr GridPiece kGridTop[] = {
    {6, "┏━━┳━━━━━┳━━━┳━━━━┳━━━━┳━━━━┳━━━━┳━━━━━┓"},
    {7, "┃번호┃　 날짜 　┃ 생년 ┃　성별　┃　학력　┃　토익　┃　텝스　┃ 토플-iBT ┃"},
    {8, "┣━━╋━━━━━╋━━━╋━━━━╋━━━━╋━━━━╋━━━━╋━━━━━┫"},
};
constexpr GridPiece kGridBottom = {23, "┗━━┻━━━━━┻━━━┻━━━━┻━━━━┻━━━━┻━━━━┻━━━━━┛"};
// Column separators of every numbered line, beside the one before the number at x 5.
constexpr int kSeparatorXs[] = {11, 23, 31, 41, 51, 61, 71, 83};

}  // namespace

void ShowSpecTable(int nextFreeRow) {
  SetTextAttr(kAttrBrightCyan);
  for (int k = 0; nextFreeRow + 1 + k <= kMaxSpecRecords; ++k) {
    const SpecRecord& record = specTable.rows[nextFreeRow + 1 + k];
    MoveToCell(kRecordX, kFirstLineY + k);
    PrintText("%s", SpecShownLine(record).c_str());
  }
  // The frame comes second so that its separators stand whole over the records' spaces.
  DrawSpecGrid();
}

void DrawSpecGrid() {
  SetTextAttr(kAttrGrey);
  for (const GridPiece& piece : kGridTop) {
    MoveToCell(kFrameX, piece.y);
    PrintText("%s", ToCp949(piece.text));
  }
  for (int n = 1; n <= kMaxSpecRecords; ++n) {
    const int y = kFirstLineY + n - 1;
    MoveToCell(kFrameX, y);
    PrintText("%s%3d", ToCp949("┃"), n);
    for (int x : kSeparatorXs) {
      MoveToCell(x, y);
      PrintText("%s", ToCp949("┃"));
    }
  }
  MoveToCell(kFrameX, kGridBottom.y);
  PrintText("%s", ToCp949(kGridBottom.text));
}
