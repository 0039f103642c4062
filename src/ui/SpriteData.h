// Run-length sprite data as the picture loaders read and rewrite it, and the
// checked reads the loaders share.
//
// Sprite data: int32 anchor x, anchor y, width, height (little-endian); height
// int32 line offsets counted from the first byte of the data; then the lines, each
// a sequence of operations ended by a 0 byte:
//   11nnnnnn            n transparent pixels
//   10nnnnnn i          n pixels of one index
//   01nnnnnn i1..in     n pixels, one index each
//   001xxxxx i          one pixel
//   000nnnnn i a        n pixels (n >= 1)
// Picture files are untrusted: every read here is checked against the data's size.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class PictureShare;
class WBitmap;
class WFile;
enum class PictureLoad;

// What every picture loader returns for a member it cannot use.
constexpr int kPictureLoadError = 0x72464C45;
// A loader's own result for a picture that the pictures' memory budget
// (PictureShare) has no room for: ReportedPictureLoad names it as such and
// gives kPictureLoadError.
constexpr int kPictureOverBudget = -2;
// 256 RGB565 entries.
constexpr size_t kPaletteBytes = 512;
// Anchor x, anchor y, width, height.
constexpr size_t kSpriteHeaderBytes = 16;
// Largest mirrored line, terminator included.
constexpr size_t kMirrorLineMax = 2048;

inline int32_t ReadLe32(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24));
}
inline int16_t ReadLe16(const uint8_t* p) { return int16_t(uint16_t(p[0] | (p[1] << 8))); }

// Reads exactly n bytes from an open member; false on a short read.
bool ReadExact(WFile& file, void* dst, size_t n);
// Reads one little-endian int16 / int32; false at the end of the member.
bool ReadI16(WFile& file, int16_t& out);
bool ReadI32(WFile& file, int32_t& out);
// Skips exactly n bytes; false when the member ends first.
bool SkipExact(WFile& file, size_t n);

// The number of bytes a picture occupies in a member of `memberSize` bytes when it
// starts at `offset`: `length` when it is given (> 0), all the rest of the member
// when it is 0. -1 when the offset or length is negative or the picture would
// reach past the member's end.
int64_t PictureSpan(size_t memberSize, int64_t offset, int64_t length);

// The largest member a picture is read from, inflated (a full-screen picture
// with its frames takes a few MiB): a larger one is refused unread, so that no
// picture costs more memory than this, twice over while it loads.
constexpr size_t kMaxPictureMemberBytes = size_t(32) << 20;

// Opens a picture inside a member: the member at `path`, the picture starting at
// `offset` and taking `length` bytes (0 = the rest of the member; see PictureSpan).
// Reads the 4-byte magic and leaves the file just after it. Returns the picture's
// span in bytes (at least 4), or -1 when the member is missing or too short.
// With a `share`, the span as the member's entry declares it is taken as the
// picture's share of the budget before the member is read or inflated: a
// picture the budget has no room for gives kPictureOverBudget unread (the
// loader sets the share to what it keeps once it knows).
int64_t OpenPicture(WFile& file, const char* path, int offset, int length, char magic[4],
                    PictureShare* share = nullptr);
// A loader's result for OpenPicture's failure (a negative span).
inline int PictureOpenError(int64_t span) {
    return span == kPictureOverBudget ? kPictureOverBudget : kPictureLoadError;
}

// Passes a picture loader's result through, noting a failed load of `path` in
// the missing-data report ("not found", "unreadable", or past the budget).
int ReportedPictureLoad(const char* path, int result);
// The same for a picture file read from a member (WBitmap::LoadMember,
// WAlphaBitmap::LoadTGAMember), one too large noted as such; true when it loaded.
bool ReportedPictureLoad(const char* path, PictureLoad result);
// The first of `paths` (one picture's files in the formats it may come in)
// that loads into `picture` (WBitmap::LoadMember): its index, or -1 when none
// does, noted in the missing-data report: the first that is there but was
// refused, with why, or else the first as not found.
int LoadFirstPictureMember(WBitmap& picture, std::initializer_list<const char*> paths);
// Notes the failure of such files loaded elsewhere (WPictureFileJob), from
// each one's outcome, as LoadFirstPictureMember notes it.
void ReportFirstPictureMember(const std::vector<std::string>& paths, const std::vector<PictureLoad>& results);

// Left-right mirror image of sprite data of `size` bytes: the anchor x becomes
// width - anchor x, the operations of each line run in reverse order (the index
// bytes of a literal too), leading skips are dropped and the pixels a line leaves
// uncovered on its right become skips at its new left end.
// Returns the new data, or an empty vector when the source is broken (a header,
// offset or operation outside the data, a line without its end) or a mirrored
// line does not fit kMirrorLineMax bytes, or all lines together (2 * width + 1) *
// height bytes.
std::vector<uint8_t> MirrorSpriteData(const uint8_t* data, size_t size);
inline std::vector<uint8_t> MirrorSpriteData(const std::vector<uint8_t>& data) {
    return MirrorSpriteData(data.data(), data.size());
}
