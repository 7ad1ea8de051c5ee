// CDib, the BMP picture: files of 1, 4, 8, 16, 24 and 32 bits (bottom-up,
// top-down, with colour masks, with a 124-byte header) and run-length coded
// files of 4 and 8 bits read, decoded to the right colours and written back
// byte-equal; run-length codes that would leave the picture, or are cut short,
// read as an empty picture and never paint outside it; every header field that points or
// counts past the file (truncation, bad offsets, header and colour-table sizes,
// short pixel data) and every unsupported form reads as an empty picture
// instead of a read past the buffer; a second read replaces the first; the
// rack-picture flag from the exact file name; painting with stretching, source
// cutting and the high-contrast inversion rule, through a recording context.
//
// The fixtures in fixtures/bmp are made by tools/make_bitmaps.py --fixtures;
// the colour functions below are the ones that tool draws with.
#include "foundation/dib.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/draw_context.h"
#include "test_support.h"

namespace {

using foundation::CRecordingDrawContext;
using foundation::DrawRect;
using foundation::RasterOp;

// Thirteen pixels fill no whole number of four-byte groups at 1, 4, 8, 16 or 24 bits, so rows of
// those depths end in padding. At 24 bits a row has 39 bytes of pixels and takes 40, and five rows
// take 200.
constexpr int kW = 13;
constexpr int kH = 5;

std::string Fixture(const std::string& name) { return std::string(TOVRIN_FIXTURES) + "/bmp/" + name; }

// Packs red into bits 16 to 23, green into 8 to 15 and blue into 0 to 7, as PixelAt reports them.
// Nothing is masked, so a component outside 0 to 255 would spill into its neighbour.
std::uint32_t Rgb(int r, int g, int b) {
  return (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) |
         static_cast<std::uint32_t>(b);
}

std::uint32_t PaletteColour(int i) {
  // The green term turns negative from i = 12 on, and % keeps the sign in C++. For i = 12, 255 -
  // 276 is -21, and adding 256 before the second % gives 235.
  return Rgb((i * 37) % 256, ((255 - i * 23) % 256 + 256) % 256, (i * 71 + 5) % 256);
}

// Each row shifts the pattern by three pixels, so rows read in the wrong order or with the wrong
// row length show up as wrong colours. The largest sum on the canvas is 12 + 3 * 4 = 24.
int Index(int x, int y, int n) { return (x + 3 * y) % n; }

// Rounds an 8-bit value to the nearest of the levels 0 to top, then scales that level back to 0 to
// 255. The integer division by 255 must come before the multiplication. With value 26 and top 31,
// 933 / 255 is level 3, and (765 + 15) / 31 gives 25.
int Quantized(int value, int top) { return ((value * top + 127) / 255 * 255 + top / 2) / top; }

// The colour each fixture holds at (x, y), rows counted from the top.
using Expected = std::uint32_t (*)(int x, int y);
std::uint32_t Pal1(int x, int y) { return PaletteColour(Index(x, y, 2)); }
std::uint32_t Pal4(int x, int y) { return PaletteColour(Index(x, y, 16)); }
std::uint32_t Pal8(int x, int y) { return PaletteColour(Index(x, y, 256)); }
std::uint32_t Pal8Short(int x, int y) {
  // The pixels use indices up to 15 although the table stops at 9, so the pixel at (10, 0) already
  // needs the fallback.
  const int i = Index(x, y, 16);
  return i < 10 ? PaletteColour(i) : 0;  // past the table of ten colours: black
}
// Over the 13 by 5 canvas red runs from 7 to 235, green from 3 to 203 and blue from 200 down to
// 136, so no component leaves its byte. Enlarging the canvas means checking these ranges again.
std::uint32_t True(int x, int y) { return Rgb(x * 19 + 7, y * 50 + 3, 200 - x * 3 - y * 7); }
std::uint32_t Rgb555(int x, int y) {
  return Rgb(Quantized(x * 19 + 7, 31), Quantized(y * 50 + 3, 31), Quantized(200 - x * 3 - y * 7, 31));
}
// Green has six bits here and five in Rgb555, which tells the two layouts apart. The green value
// 53 in row 1 comes back as 53 with 63 as the top level, but as 49 with 31.
std::uint32_t Rgb565(int x, int y) {
  return Rgb(Quantized(x * 19 + 7, 31), Quantized(y * 50 + 3, 63), Quantized(200 - x * 3 - y * 7, 31));
}
// Runs, a delta over zeros, a row that ends early and an absolute run.
std::uint32_t RunLength(int x, int y) {
  // The skipped pixels must be tested first, because in row 4 they also cover the columns from 8
  // on that the next line would claim.
  if ((y == 2 && x >= 3 && x < 7) || (y == 4 && x >= 6)) return PaletteColour(0);
  if (x >= 8) return PaletteColour((x * 5 + y) % 16);
  // Adding 1 after the remainder keeps the runs on colours 1 to 15, so a run can't be mistaken for
  // skipped pixels, which show colour 0.
  return PaletteColour(1 + (x / 3 + y) % 15);
}

// The colour count is compared with both GetNumColours and the palette size, and is 0 for the
// depths above 8 bits. The function gives the expected picture from the top row down, whatever
// order the file stores its rows in.
struct FixtureCase {
  const char* file;
  int bitsPerPixel;
  std::uint32_t colours;
  Expected colour;
};

// The bottom-up and top-down 24-bit files share True, so the decoder has to undo the row order.
// The 24-bit and 32-bit files hold full bytes per component and are compared without rounding.
const FixtureCase kFixtures[] = {
    {"pal1.bmp", 1, 2, Pal1},
    {"pal4.bmp", 4, 16, Pal4},
    {"pal8.bmp", 8, 256, Pal8},
    {"pal8short.bmp", 8, 10, Pal8Short},
    {"rgb16.bmp", 16, 0, Rgb555},
    {"rgb16bitfields.bmp", 16, 0, Rgb565},
    {"rgb24.bmp", 24, 0, True},
    {"rgb24topdown.bmp", 24, 0, True},
    {"rgb32.bmp", 32, 0, True},
    {"rgb32v5.bmp", 32, 0, True},
    {"rle4.bmp", 4, 16, RunLength},
    {"rle8.bmp", 8, 16, RunLength},
};

TEST(DibRead, FixturesReadDecodeAndWriteBackByteEqual) {
  testsupport::TempDir tmp;
  for (const FixtureCase& c : kFixtures) {
    SCOPED_TRACE(c.file);
    const std::string bytes = testsupport::ReadFile(Fixture(c.file));
    ASSERT_FALSE(bytes.empty());
    CDib dib;
    // Read reports the size of the whole file in bytes, not the size of the pixel data, and 0
    // stands for failure.
    EXPECT_EQ(dib.Read(Fixture(c.file)), bytes.size());
    ASSERT_TRUE(dib.IsValid());
    EXPECT_EQ(dib.GetWidth(), kW);
    EXPECT_EQ(dib.GetHeight(), kH);
    EXPECT_EQ(dib.GetBitsPerPixel(), c.bitsPerPixel);
    EXPECT_EQ(dib.GetNumColours(), c.colours);
    EXPECT_EQ(dib.GetPalette().size(), c.colours);
    EXPECT_FALSE(dib.IsRackPicture());

    // The canvas starts in a colour that none of the expected pictures contains, so a pixel that
    // Draw leaves untouched fails the comparison.
    CRecordingDrawContext dc(kW, kH, 0xABCDEF);
    EXPECT_EQ(dib.Draw(dc, DrawRect{0, 0, kW, kH}), kH);
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        // A fatal assertion leaves the whole test at the first wrong pixel, so the remaining
        // fixtures are not checked in that run.
        ASSERT_EQ(dc.PixelAt(x, y), c.colour(x, y)) << "pixel " << x << "," << y;
      }
    }

    // Comparing inside EXPECT_TRUE keeps a failure from printing the binary contents of both
    // strings.
    EXPECT_TRUE(dib.WriteToMemory() == bytes);
    const std::string out = tmp.dir() + c.file;
    EXPECT_EQ(dib.Write(out), bytes.size());
    EXPECT_TRUE(testsupport::ReadFile(out) == bytes);
  }
}

TEST(DibRead, PaletteComesFromTheColourTable) {
  CDib dib;
  ASSERT_NE(dib.Read(Fixture("pal4.bmp")), 0u);
  ASSERT_EQ(dib.GetPalette().size(), 16u);
  for (int i = 0; i < 16; ++i) {
    const CDib::PaletteEntry& e = dib.GetPalette()[static_cast<std::size_t>(i)];
    // Entries are compared by component name, because the file stores blue first while Rgb puts
    // red in the highest byte.
    EXPECT_EQ(Rgb(e.red, e.green, e.blue), PaletteColour(i)) << i;
    EXPECT_EQ(e.flags, 0);
  }
  // Header, then 16 entries of four bytes.
  EXPECT_EQ(dib.GetBitmapInfo().size(), 40u + 64u);
  EXPECT_EQ(dib.GetBits().size(), 8u * kH);  // 13 pixels of 4 bits pad to 8 bytes
}

// Little-endian field patches on a copy of a good file.
std::string With32(std::string bytes, std::size_t at, std::uint32_t v) {
  // Writes the low byte first. The string is taken by value, so the fixture passed in stays
  // unchanged and calls can be nested. Indexing is unchecked, so at + 3 must lie inside the
  // string.
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  return bytes;
}
std::string With16(std::string bytes, std::size_t at, std::uint16_t v) {
  bytes[at] = static_cast<char>(v & 0xFF);
  bytes[at + 1] = static_cast<char>(v >> 8);
  return bytes;
}

// File header: type 0, size 2, offset 10. Information header from 14: size 14,
// width 18, height 22, bit count 28, compression 30, image size 34, colours 46.
TEST(DibRead, HeaderFieldsThatDoNotFitTheFileGiveAnEmptyPicture) {
  // In this file the headers end at 54, where the pixels begin. The cuts and offsets in the table
  // below are counted from that boundary.
  const std::string rgb24 = testsupport::ReadFile(Fixture("rgb24.bmp"));
  const std::string pal8 = testsupport::ReadFile(Fixture("pal8.bmp"));
  // The colour masks follow the 40-byte information header, so the red mask starts at 14 + 40 =
  // 54.
  const std::string rgb16 = testsupport::ReadFile(Fixture("rgb16bitfields.bmp"));
  // The patches below index directly into the bytes, so an empty string has to end the test before
  // they run.
  ASSERT_FALSE(rgb24.empty());
  struct Case {
    const char* label;
    std::string bytes;
  };
  // Several values sit just past a limit. Width 14 needs rows of 44 bytes, 220 in all, and height
  // 6 needs 240, where the file has 200. A colour count of 0x40000001 times four wraps to 4 in 32
  // bits, so the size must be worked out in a wider type. Height 0x80000000 is the one negative
  // value without a positive counterpart. Mask 0xA800 sets bits 15, 13 and 11 with gaps between
  // them. A header of 44 bytes has room for one of the three masks.
  const Case cases[] = {
      {"empty file", ""},
      {"shorter than the file header", rgb24.substr(0, 13)},
      {"file header only", rgb24.substr(0, 14)},
      {"information header cut", rgb24.substr(0, 53)},
      {"pixel data one byte short", rgb24.substr(0, rgb24.size() - 1)},
      {"colour table cut", pal8.substr(0, 54 + 100)},
      {"type is not BM", With16(rgb24, 0, 0x4D43)},
      {"offset past the end", With32(rgb24, 10, static_cast<std::uint32_t>(rgb24.size()) + 1)},
      {"offset huge", With32(rgb24, 10, 0xFFFFFFF0u)},
      {"offset inside the header", With32(rgb24, 10, 40)},
      {"header size 12 (old format)", With32(rgb24, 14, 12)},
      {"header size past the offset", With32(rgb24, 14, 41)},
      {"header size huge", With32(rgb24, 14, 0xFFFFFFFFu)},
      {"colour count past the offset", With32(pal8, 46, 257)},
      {"colour count overflowing", With32(pal8, 46, 0x40000001u)},
      {"width 0", With32(rgb24, 18, 0)},
      {"width negative", With32(rgb24, 18, static_cast<std::uint32_t>(-13))},
      {"width needs more rows than the file has", With32(rgb24, 18, 14)},
      {"width huge", With32(rgb24, 18, 0x7FFFFFFFu)},
      {"height 0", With32(rgb24, 22, 0)},
      {"height needs more rows than the file has", With32(rgb24, 22, 6)},
      {"height huge top-down", With32(rgb24, 22, 0x80000000u)},
      {"height huge", With32(rgb24, 22, 0x7FFFFFFFu)},
      {"2 bits per pixel", With16(pal8, 28, 2)},
      {"0 bits per pixel", With16(rgb24, 28, 0)},
      {"run-length coding of 24 bits", With32(rgb24, 30, 1)},
      {"4-bit run-length coding of 8 bits", With32(pal8, 30, 2)},
      {"colour masks on 24 bits", With32(rgb24, 30, 3)},
      {"unknown compression", With32(rgb24, 30, 4)},
      {"red mask not one run of bits", With32(rgb16, 54, 0xA800)},
      {"header too short to hold its masks", With32(With32(rgb16, 14, 44), 10, 14 + 44)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CDib dib;
    // Loading a good picture first shows that a failed read also clears what was there. On a fresh
    // object the checks below would pass even if the failure left old data in place.
    ASSERT_NE(dib.Read(Fixture("pal8.bmp")), 0u);  // something to lose
    EXPECT_EQ(dib.ReadFromMemory(c.bytes, "x.bmp"), 0u);
    EXPECT_FALSE(dib.IsValid());
    EXPECT_EQ(dib.GetWidth(), 0);
    EXPECT_EQ(dib.GetHeight(), 0);
    EXPECT_EQ(dib.GetNumColours(), 0u);
    EXPECT_TRUE(dib.GetBits().empty());
    EXPECT_TRUE(dib.GetBitmapInfo().empty());
    EXPECT_TRUE(dib.GetPalette().empty());
    EXPECT_TRUE(dib.WriteToMemory().empty());
    CRecordingDrawContext dc(4, 4);
    EXPECT_EQ(dib.Draw(dc, DrawRect{0, 0, 4, 4}), 0);
    // Draw must give up before it reaches the context, so no stretch call is recorded, not even an
    // empty one.
    EXPECT_TRUE(dc.stretches().empty());
  }
}

TEST(DibRead, MissingOrUnreadableFilesGiveAnEmptyPicture) {
  testsupport::TempDir tmp;
  CDib dib;
  EXPECT_EQ(dib.Read(tmp.dir() + "none.bmp"), 0u);
  EXPECT_FALSE(dib.IsValid());
  std::filesystem::create_directories(tmp.path() / "folder.bmp");
  // On some systems a folder can be opened like a file and fails only when it is read, so a
  // successful open does not prove that there are bytes to take.
  EXPECT_EQ(dib.Read(tmp.dir() + "folder.bmp"), 0u);
  EXPECT_FALSE(dib.IsValid());
}

TEST(DibRead, ProgramPathsAreResolvedIgnoringCase) {
  testsupport::TempDir tmp;
  testsupport::CopyTree(std::string(TOVRIN_FIXTURES) + "/bmp", tmp.dir() + "Bitmaps");
  CDib dib;
  // The folder's case, the file's case and the separator all differ from what is on disk, so on a
  // case-sensitive file system a plain open of this path would fail.
  EXPECT_NE(dib.Read(tmp.dir() + "bitmaps\\PAL4.bmp"), 0u);
  EXPECT_TRUE(dib.IsValid());
}

TEST(DibRead, SecondReadReplacesEverything) {
  CDib dib;
  // The order matters: the first picture has the rack flag and a palette, the second has neither,
  // so anything left over from the first read becomes visible.
  ASSERT_NE(dib.Read(Fixture("Rack_pal1.bmp")), 0u);
  EXPECT_TRUE(dib.IsRackPicture());
  EXPECT_EQ(dib.GetPalette().size(), 2u);
  ASSERT_NE(dib.Read(Fixture("rgb24.bmp")), 0u);
  EXPECT_FALSE(dib.IsRackPicture());
  EXPECT_EQ(dib.GetNumColours(), 0u);
  EXPECT_TRUE(dib.GetPalette().empty());  // a 24-bit picture has no palette
  EXPECT_EQ(dib.GetBitsPerPixel(), 24);
}

TEST(DibRead, ImageSizeFieldIsWrittenAsRowSizeTimesHeight) {
  // Uncompressed files may leave the field 0; the written file carries it.
  const std::string good = testsupport::ReadFile(Fixture("rgb24.bmp"));
  CDib dib;
  // With the field at 0 the size has to come from the dimensions: 40 bytes per row times 5 rows
  // gives the 200 that the good file states.
  ASSERT_NE(dib.ReadFromMemory(With32(good, 34, 0), "zero.bmp"), 0u);
  EXPECT_TRUE(dib.WriteToMemory() == good);
}

TEST(DibRead, TrailingBytesAfterThePixelsAreNotWritten) {
  const std::string good = testsupport::ReadFile(Fixture("rgb24.bmp"));
  CDib dib;
  // The return value counts every byte handed in, including the four of the tail, although those
  // are dropped from the picture.
  EXPECT_EQ(dib.ReadFromMemory(good + "tail", "t.bmp"), good.size() + 4);
  EXPECT_TRUE(dib.WriteToMemory() == good);
}

// A run-length coded file: a 40-byte header, a colour table of 16 entries and
// the codes; `imageSize` overrides the header's image size.
std::string RunLengthFile(int bitsPerPixel, std::int32_t width, std::int32_t height,
                          const std::vector<std::uint8_t>& codes, std::int64_t imageSize = -1) {
  // Offsets in this string count from the start of the information header, so they are 14 lower
  // than the file offsets used in the header tests: width is at 4 here and at 18 there.
  std::string info(40, '\0');
  info = With32(info, 0, 40);
  info = With32(info, 4, static_cast<std::uint32_t>(width));
  // A negative height converts to its two's complement bit pattern, which is how a top-down
  // picture is marked.
  info = With32(info, 8, static_cast<std::uint32_t>(height));
  info = With16(info, 12, 1);
  info = With16(info, 14, static_cast<std::uint16_t>(bitsPerPixel));
  // Compression 1 is run-length coding of 8 bits and 2 is that of 4 bits, so the value has to
  // follow the depth.
  info = With32(info, 16, bitsPerPixel == 8 ? 1 : 2);
  // Any negative value means the true number of code bytes. Zero is a real override, used to test
  // a header that leaves the size unstated.
  info = With32(info, 20, static_cast<std::uint32_t>(imageSize < 0 ? codes.size() : imageSize));
  info = With32(info, 32, 16);
  std::string table;
  for (int i = 0; i < 16; ++i) {
    const std::uint32_t c = PaletteColour(i);
    // A table entry is blue, green, red and a zero byte, the reverse of the order in the name Rgb.
    table += {static_cast<char>(c & 0xFF), static_cast<char>((c >> 8) & 0xFF),
              static_cast<char>(c >> 16), '\0'};
  }
  // The codes start at 14 + 40 + 64 = 118.
  const auto offset = static_cast<std::uint32_t>(14 + info.size() + table.size());
  std::string file(14, '\0');
  file = With16(file, 0, 0x4D42);
  // The file size follows the codes really appended, so an overridden image size disagrees with
  // the file in that one field.
  file = With32(file, 2, offset + static_cast<std::uint32_t>(codes.size()));
  file = With32(file, 10, offset);
  return file + info + table + std::string(codes.begin(), codes.end());
}

TEST(DibRunLength, CodesAreDecodedWithSkippedPixelsInTheFirstColour) {
  struct Case {
    const char* label;
    int bitsPerPixel;
    int width;
    int height;
    std::vector<std::uint8_t> codes;
    const char* indices;  // top row first, one hex digit per pixel
  };
  // Codes fill the picture from the bottom row up, while the expected digits start at the top. In
  // the first case 2, 3 sets two pixels to 3, then 0, 3 copies 4, 5 and 6 and skips a padding byte
  // that makes the run even. 0, 0 moves up a row, 5, 9 fills it and 0, 1 ends. In the delta case
  // 0, 2, 1, 1 moves one right and one up, so the two 7s land in the top row. An end of line
  // beyond the last row is accepted as long as no pixel follows it.
  const Case cases[] = {
      {"8-bit runs and an absolute run", 8, 5, 2, {2, 3, 0, 3, 4, 5, 6, 0, 0, 0, 5, 9, 0, 1}, "99999"
                                                                                            "33456"},
      {"4-bit runs alternate the two nibbles", 4, 5, 1, {5, 0x12, 0, 1}, "12121"},
      {"4-bit absolute run of an odd length", 4, 3, 1, {0, 3, 0x7A, 0xB0, 0, 1}, "7ab"},
      {"delta right and up", 8, 3, 2, {0, 2, 1, 1, 2, 7, 0, 1}, "077"
                                                                "000"},
      {"row ended early", 8, 3, 2, {1, 4, 0, 0, 3, 5}, "555"
                                                       "400"},
      {"codes without the end marker", 8, 2, 2, {2, 6}, "00"
                                                        "66"},
      {"end of line past the last row", 8, 1, 1, {1, 8, 0, 0, 0, 0, 0, 1}, "8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string bytes = RunLengthFile(c.bitsPerPixel, c.width, c.height, c.codes);
    CDib dib;
    ASSERT_EQ(dib.ReadFromMemory(bytes, "r.bmp"), bytes.size());
    // GetBits holds the codes as they stand in the file, not the decoded pixels, which is what
    // lets the picture be written back unchanged.
    EXPECT_TRUE(dib.GetBits().size() == c.codes.size());
    CRecordingDrawContext dc(c.width, c.height, 0xABCDEF);
    EXPECT_EQ(dib.Draw(dc, DrawRect{0, 0, c.width, c.height}), c.height);
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        // The digits form one string without row breaks, so row y starts at y * width. Base 16
        // turns a digit such as b into index 11.
        const int index = std::stoi(std::string(1, c.indices[y * c.width + x]), nullptr, 16);
        EXPECT_EQ(dc.PixelAt(x, y), PaletteColour(index)) << "pixel " << x << "," << y;
      }
    }
    EXPECT_TRUE(dib.WriteToMemory() == bytes);
  }
}

TEST(DibRunLength, CodesThatLeaveThePictureOrAreCutGiveAnEmptyPicture) {
  using Codes = std::vector<std::uint8_t>;
  struct Case {
    const char* label;
    std::string bytes;
  };
  // Each stream breaks one bound. Runs of 3 and 2 reach column 5 in a row of 4, so the running
  // position counts, not just the length of one run. Five 4-bit pixels need three bytes and the
  // cut run has two. In the last case the file is tiny but claims 8193 * 8192 pixels, 8192 more
  // than the limit of 67108864. Run-length files can state dimensions that their length does not
  // back up, so the pixel count needs a limit of its own.
  const Case cases[] = {
      {"run past the row end", RunLengthFile(8, 4, 2, Codes{5, 1, 0, 1})},
      {"second run past the row end", RunLengthFile(8, 4, 2, Codes{3, 1, 2, 1, 0, 1})},
      {"4-bit run past the row end", RunLengthFile(4, 3, 1, Codes{4, 0x12, 0, 1})},
      {"absolute run past the row end", RunLengthFile(8, 4, 1, Codes{0, 5, 1, 2, 3, 4, 5, 0, 0, 1})},
      {"absolute run cut short", RunLengthFile(8, 4, 1, Codes{0, 4, 1, 2})},
      {"4-bit absolute run cut short", RunLengthFile(4, 8, 1, Codes{0, 5, 0x12, 0x34})},
      {"delta past the right edge", RunLengthFile(8, 4, 2, Codes{0, 2, 5, 0, 0, 1})},
      {"delta past the top", RunLengthFile(8, 4, 2, Codes{0, 2, 0, 3, 0, 1})},
      {"delta cut short", RunLengthFile(8, 4, 2, Codes{0, 2, 1})},
      {"run above the last row", RunLengthFile(8, 2, 1, Codes{0, 0, 1, 1, 0, 1})},
      {"delta to the top, then a run", RunLengthFile(8, 2, 2, Codes{0, 2, 0, 2, 1, 1})},
      {"rows top-down", RunLengthFile(8, 2, -2, Codes{2, 1, 0, 1})},
      {"image size past the end of the file", RunLengthFile(8, 2, 1, Codes{2, 1, 0, 1}, 5)},
      {"more pixels than a picture may have", RunLengthFile(8, 8193, 8192, Codes{0, 1})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CDib dib;
    EXPECT_EQ(dib.ReadFromMemory(c.bytes, "r.bmp"), 0u);
    EXPECT_FALSE(dib.IsValid());
    EXPECT_TRUE(dib.GetBits().empty());
    CRecordingDrawContext dc(4, 4);
    EXPECT_EQ(dib.Draw(dc, DrawRect{0, 0, 4, 4}), 0);
  }
  // The limit itself is a picture; codes that set nothing leave it in the first colour.
  CDib largest;
  EXPECT_NE(largest.ReadFromMemory(RunLengthFile(8, 8192, 8192, Codes{0, 1}), "r.bmp"), 0u);
  CRecordingDrawContext dc(2, 2, 0xABCDEF);
  // Painting a 2 by 2 corner is enough to decode the picture without needing a canvas of 8192 by
  // 8192.
  EXPECT_EQ(largest.Paint(dc, DrawRect{0, 0, 2, 2}, DrawRect{0, 0, 2, 2}), 2);
  EXPECT_EQ(dc.PixelAt(1, 1), PaletteColour(0));
}

TEST(DibRunLength, ImageSizeZeroTakesTheRestOfTheFileAndIsWritten) {
  const std::vector<std::uint8_t> codes{2, 3, 0, 1};
  const std::string stated = RunLengthFile(8, 2, 1, codes);
  CDib dib;
  // The header states 0, so the codes reach to the end of the file. Writing then fills in their
  // real length of 4, which makes the result equal to the file that stated it.
  ASSERT_NE(dib.ReadFromMemory(RunLengthFile(8, 2, 1, codes, 0), "r.bmp"), 0u);
  EXPECT_EQ(dib.GetBits().size(), codes.size());
  EXPECT_TRUE(dib.WriteToMemory() == stated);
  // A stated size shorter than the file keeps only the codes it covers.
  ASSERT_NE(dib.ReadFromMemory(stated + "tail", "r.bmp"), 0u);
  EXPECT_TRUE(dib.WriteToMemory() == stated);
}

TEST(DibWrite, NothingToWriteOrNowhereToWriteGivesZero) {
  testsupport::TempDir tmp;
  CDib empty;
  EXPECT_EQ(empty.Write(tmp.dir() + "empty.bmp"), 0u);
  // An empty picture must not leave a file of zero bytes behind, so the return value alone is not
  // enough to check.
  EXPECT_FALSE(std::filesystem::exists(tmp.path() / "empty.bmp"));
  CDib dib;
  ASSERT_NE(dib.Read(Fixture("pal1.bmp")), 0u);
  // The parent folders do not exist, so the file can't be opened, and that failure is reported as
  // 0 instead of an exception.
  EXPECT_EQ(dib.Write(tmp.dir() + "no/such/folder/x.bmp"), 0u);
}

TEST(DibRackFlag, OnlyTheExactPrefixOfTheFileNameCounts) {
  const std::string bytes = testsupport::ReadFile(Fixture("pal1.bmp"));
  struct Case {
    const char* name;
    bool rack;
  };
  // Case matters, and both kinds of slash end a folder name. A folder called Rack does not count,
  // nor does the word later in the file name. The same picture bytes serve every row, so the name
  // alone decides.
  const Case cases[] = {
      {"Rack42U.bmp", true},        {"Tarsel.bmp", true},
      {"rack42U.bmp", false},       {"RACK.bmp", false},
      {"tars.bmp", false},          {"Rac.bmp", false},
      {"bitmaps/Rack.bmp", true},   {"C:\\bitmaps\\Rack.bmp", true},
      {"Rack\\Server1U.bmp", false}, {"Server Rack.bmp", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDib dib;
    EXPECT_NE(dib.ReadFromMemory(bytes, c.name), 0u);
    EXPECT_EQ(dib.IsRackPicture(), c.rack);
  }
}

TEST(DibPaint, HighContrastInvertsExceptRackPicturesOnALightWindow) {
  const std::string bytes = testsupport::ReadFile(Fixture("rgb24.bmp"));
  struct Case {
    const char* name;
    bool highContrast;
    bool windowBlack;
    RasterOp op;
  };
  // The rows spell out the rule: a picture is inverted when high contrast is on, unless it is a
  // rack picture and the window colour is not black. The last row shows that a name in the wrong
  // case loses the exception.
  const Case cases[] = {
      {"Server.bmp", false, false, RasterOp::kSourceCopy},
      {"Server.bmp", false, true, RasterOp::kSourceCopy},
      {"Server.bmp", true, false, RasterOp::kNotSourceCopy},
      {"Server.bmp", true, true, RasterOp::kNotSourceCopy},
      {"Rack42U.bmp", false, true, RasterOp::kSourceCopy},
      {"Rack42U.bmp", true, false, RasterOp::kSourceCopy},
      {"Rack42U.bmp", true, true, RasterOp::kNotSourceCopy},
      {"rack42U.bmp", true, false, RasterOp::kNotSourceCopy},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.highContrast ? " high" : " normal") +
                 (c.windowBlack ? " black" : " white"));
    CDib dib;
    ASSERT_NE(dib.ReadFromMemory(bytes, c.name), 0u);
    CRecordingDrawContext dc(kW, kH);
    dc.SetHighContrast(c.highContrast);
    dc.SetWindowColourBlack(c.windowBlack);
    EXPECT_EQ(dib.Draw(dc, DrawRect{0, 0, kW, kH}), kH);
    ASSERT_EQ(dc.stretches().size(), 1u);
    EXPECT_EQ(dc.stretches()[0].op, c.op);
    // Inverting a 32-bit value also sets its top byte, so the mask keeps the 24 colour bits.
    // True(3, 2) is 0x4067B1 and its inverse 0xBF984E.
    const std::uint32_t expected = c.op == RasterOp::kSourceCopy ? True(3, 2) : ~True(3, 2) & 0xFFFFFFu;
    EXPECT_EQ(dc.PixelAt(3, 2), expected);
  }
}

TEST(DibPaint, StretchesTheSourcePartOntoTheDestination) {
  CDib dib;
  ASSERT_NE(dib.Read(Fixture("rgb24.bmp")), 0u);
  CRecordingDrawContext dc(40, 20, 0);
  // The source (2, 1)-(6, 3) doubled onto (10, 4)-(18, 8).
  EXPECT_EQ(dib.Paint(dc, DrawRect{10, 4, 18, 8}, DrawRect{2, 1, 6, 3}), 2);
  ASSERT_EQ(dc.stretches().size(), 1u);
  // The recorded width and height are those of the source part handed over, 4 by 2, not of the 8
  // by 4 destination. Paint's return value counts source rows in the same way.
  EXPECT_EQ(dc.stretches()[0].width, 4);
  EXPECT_EQ(dc.stretches()[0].height, 2);
  for (int y = 4; y < 8; ++y) {
    for (int x = 10; x < 18; ++x) {
      // Each source pixel covers a 2 by 2 block, so the integer division finds its origin: (13, 6)
      // shows source pixel (2 + 1, 1 + 1).
      ASSERT_EQ(dc.PixelAt(x, y), True(2 + (x - 10) / 2, 1 + (y - 4) / 2)) << x << "," << y;
    }
  }
  // Right and bottom edges are exclusive, so column 18 is already outside the destination, as is
  // column 9 on the left.
  EXPECT_EQ(dc.PixelAt(9, 4), 0u);
  EXPECT_EQ(dc.PixelAt(18, 4), 0u);
}

TEST(DibPaint, SourcePastThePictureIsCutWithItsDestination) {
  CDib dib;
  ASSERT_NE(dib.Read(Fixture("rgb24.bmp")), 0u);
  CRecordingDrawContext dc(40, 20);
  // Ten columns from column 10, of which three exist, at a scale of 2.
  EXPECT_EQ(dib.Paint(dc, DrawRect{0, 0, 20, 10}, DrawRect{10, 0, 20, 5}), kH);
  ASSERT_EQ(dc.stretches().size(), 1u);
  // The destination shrinks in proportion: three of ten columns at two pixels each leave 6 of 20.
  // Without this cut the three columns would be stretched over the full width.
  EXPECT_EQ(dc.stretches()[0].dest, (DrawRect{0, 0, 6, 10}));
  EXPECT_EQ(dc.PixelAt(5, 9), True(12, 4));

  struct Case {
    const char* label;
    DrawRect dest;
    DrawRect source;
  };
  // A source starting at column 13 lies just past the last column, 12. An inverted source counts
  // as empty and is not drawn mirrored.
  const Case nothing[] = {
      {"source wholly outside", {0, 0, 10, 10}, {13, 0, 20, 5}},
      {"source above", {0, 0, 10, 10}, {0, -9, 13, -1}},
      {"empty source", {0, 0, 10, 10}, {3, 3, 3, 4}},
      {"inverted source", {0, 0, 10, 10}, {6, 0, 2, 5}},
      {"empty destination", {5, 5, 5, 9}, {0, 0, 13, 5}},
  };
  for (const Case& c : nothing) {
    SCOPED_TRACE(c.label);
    CRecordingDrawContext empty(40, 20);
    EXPECT_EQ(dib.Paint(empty, c.dest, c.source), 0);
    EXPECT_TRUE(empty.stretches().empty());
  }
}

TEST(DibCopy, CopiesAreIndependentPictures) {
  CDib original;
  ASSERT_NE(original.Read(Fixture("pal8.bmp")), 0u);
  CDib copy = original;
  // Clearing the original before looking at the copy would expose pixel data or a palette shared
  // between the two.
  original.Clear();
  EXPECT_FALSE(original.IsValid());
  ASSERT_TRUE(copy.IsValid());
  EXPECT_TRUE(copy.WriteToMemory() == testsupport::ReadFile(Fixture("pal8.bmp")));
}

}  // namespace
