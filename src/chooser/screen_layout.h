// Where the chooser's lists stand on the screen: what the drawing, the bars
// and the mouse agree on.
#pragma once

namespace kelvor::layout {

// Both lists show twelve lines from row 9.
inline constexpr int kFirstListRow = 9;

// The file grid: three display columns of names from column 7, 17 apart;
// a bar takes 18 cells from one column left of the name, so neighbouring
// bars share their end cells.
inline constexpr int kGridFirstColumn = 7;
inline constexpr int kGridColumnStep = 17;
inline constexpr int kFileBarStart = kGridFirstColumn - 1;
inline constexpr int kFileBarWidth = 18;

// The directory list: names from column 62; the bar is the whole inside of
// the directory box, columns 61 to 74.
inline constexpr int kDirectoryColumn = 62;
inline constexpr int kDirectoryBarStart = 61;
inline constexpr int kDirectoryBarWidth = 14;

// The two boxes, frames (and so the scroll bars) included: rows 7 to 22.
inline constexpr int kBoxTop = 7;
inline constexpr int kBoxBottom = 22;
inline constexpr int kFileBoxLeft = 5;
inline constexpr int kFileBoxRight = 58;
inline constexpr int kDirectoryBoxLeft = 60;
inline constexpr int kDirectoryBoxRight = 75;

}  // namespace kelvor::layout
