// The location panel of the game screen (top-right corner): the map's name, the
// player's goal cell, the round minimap with its marks and the server's map-title
// lines. These are the pieces that do not need the game object: where a map cell
// lies on the minimap picture, the texts and the layout of the title lines, and
// the loading of a map's minimap picture from its pack.
#pragma once
#include <cstddef>
#include <cstdint>

class TcbImage;
class WBitmap;
class WPictureFileJob;

namespace minimap {

// Every minimap picture keeps a border of this many pixels on each side.
constexpr int kBorder = 50;
// The grey picture shown when a map has no minimap file.
constexpr int kFallbackSide = 160;
constexpr uint16_t kFallbackPixel = 0x86B5;
// The work bitmap the picture and its marks are painted into (at least).
constexpr int kCanvasW = 500, kCanvasH = 300;

struct Point {
    int x = 0;
    int y = 0;
};

// Where walking cell (x, y) of a walkW x walkH map lies on a picW x picH minimap
// picture: the map fills the picture inside its border, and the map's y axis
// points up. A cell outside the map is taken at the nearest map edge, and the
// arithmetic is wide enough for any cell a record may carry.
Point MarkPoint(int x, int y, int picW, int picH, int walkW, int walkH);

// The player's cell as the panel shows it: "X:%3d Y:%3d".
void FormatCoords(char* out, size_t size, int x, int y);

// Right edge of the map-title lines for a panel `panelWidth` wide.
inline int TitleRightEdge(int panelWidth) { return 770 - (panelWidth > 160 ? panelWidth : 160); }
// Panel width without the minimap: from the byte length of the map's name.
inline int NamePanelWidth(size_t nameBytes) { return int(nameBytes > 1000 ? 1000 : nameBytes) * 8 + 40; }
// Squares of the dark band behind a title line of `visible` bytes.
inline int TitleBandSquares(int visible) { return visible > 0 ? (visible + 1) / 2 : 0; }

// Copies the line that starts at `text` (up to its line feed) into `out`, at most
// size - 1 bytes and never splitting a UTF-8 character. Returns where the next
// line starts, or null when `text` holds no line (null or at its end).
const char* NextTitleLine(const char* text, char* out, size_t size);

// The minimap files of map `mapId`: its pack "map/%03d.dat" and the members
// "map/%03d/%03d.tcb" / ".bmp" / ".jpg". The number is kept to 0..999.
void PackName(int mapId, char* out, size_t size);
void MemberName(int mapId, const char* ext, char* out, size_t size);

// What LoadPicture found.
enum class Loaded { Tcb, Bitmap, None };

// Loads map `mapId`'s minimap picture from its pack (opened and closed here):
// the TCB picture into `tcb`, else the BMP or JPG picture into `picture`. `file`
// receives the name of the member that loaded (empty for none).
Loaded LoadPicture(int mapId, TcbImage& tcb, WBitmap& picture, char* file, size_t fileSize);

// Starts `job` on map `mapId`'s minimap picture when it comes as BMP or JPG
// (no TCB) and its header states more than kLargePicturePixels: decoded on the
// job's worker, the frames go on meanwhile. false when it is not such a
// picture (LoadPicture reads it at once). The members are the .bmp then the
// .jpg, as LoadPicture tries them.
bool StartLargePicture(int mapId, WPictureFileJob& job);

// Appends the line of one minimap load to "tile.txt" in the program folder.
void LogLoad(int count, uint32_t now, const char* file);

}  // namespace minimap
