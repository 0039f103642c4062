#include "net/RecordView.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/RecordBuilder.h"

namespace {

TEST(RecordViewTest, ShortRecordFieldsAndExtent) {
    auto rec = RecordBuilder::Short(73).U8(0x81).I16(-2).U32(0xA1B2C3D4).I32(-100000).Text("name").Build();
    RecordView v = RecordView::Of(rec.data(), rec.size());
    EXPECT_FALSE(v.IsLong());
    EXPECT_EQ(v.Type(), 73);
    EXPECT_EQ(v.N(), rec.size() - 1);
    EXPECT_EQ(v.Size(), rec.size());
    EXPECT_EQ(v.U8(2), 0x81);
    EXPECT_EQ(v.I8(2), -127);
    EXPECT_EQ(v.I16(3), -2);
    EXPECT_EQ(v.U16(3), 0xFFFE);
    EXPECT_EQ(v.U32(5), 0xA1B2C3D4u);
    EXPECT_EQ(v.I32(9), -100000);
    EXPECT_EQ(v.Text(13), "name");
}

// Reads that reach past the record's end: what lies inside is read, the rest is 0.
TEST(RecordViewTest, ReadsPastTheEndGiveZero) {
    // N = 4: bytes 0..4 belong to the record; the buffer holds more behind it.
    uint8_t buf[16] = {4, 9, 0x11, 0x22, 0, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    RecordView v = RecordView::Of(buf, sizeof buf);
    ASSERT_EQ(v.Size(), 5u);
    struct Case {
        size_t off;
        uint32_t u32;
        uint16_t u16;
        uint8_t u8;
    } cases[] = {
        {2, 0x00002211u, 0x2211, 0x11},                              // straddles the end: the 0 at N and nothing beyond
        {3, 0x00000022u, 0x0022, 0x22}, {4, 0, 0, 0}, {5, 0, 0, 0},  // first byte past the record (0xEE in the buffer)
        {size_t(-1), 0, 0, 0},                                       // offsets that would wrap
        {size_t(-3), 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.off);
        EXPECT_EQ(v.U32(c.off), c.u32);
        EXPECT_EQ(v.U16(c.off), c.u16);
        EXPECT_EQ(v.U8(c.off), c.u8);
        EXPECT_EQ(v.I32(c.off), int32_t(c.u32));
    }
    EXPECT_TRUE(v.Has(0, 5));
    EXPECT_FALSE(v.Has(1, 5));
    EXPECT_FALSE(v.Has(size_t(-1), 2));
}

TEST(RecordViewTest, HeaderCutToTheBuffer) {
    // N says 200 but only 6 bytes arrived in the buffer.
    uint8_t buf[6] = {200, 5, 'a', 'b', 'c', 'd'};
    RecordView v = RecordView::Of(buf, sizeof buf);
    EXPECT_EQ(v.Size(), 6u);
    EXPECT_EQ(v.Text(2), "abcd");  // no 0 inside: the text ends with the buffer
    EXPECT_EQ(v.U8(6), 0);
    EXPECT_EQ(v.U8(200), 0);

    EXPECT_EQ(RecordView::Of(static_cast<const uint8_t*>(nullptr), 10).Size(), 0u);
    EXPECT_EQ(RecordView::Of(buf, 0).U8(0), 0);
}

TEST(RecordViewTest, SingleZeroByteIsAOneByteRecord) {
    uint8_t buf[4] = {0, 7, 7, 7};
    RecordView v = RecordView::Of(buf, sizeof buf);
    EXPECT_EQ(v.Size(), 1u);
    EXPECT_EQ(v.N(), 0);
    EXPECT_EQ(v.Type(), 0);
    EXPECT_EQ(v.Text(1), "");
}

TEST(RecordViewTest, FFWithoutSecondFFIsShortWith255) {
    auto buf = RecordBuilder::Short(12).Zeros(300).SetN(255).Buffer(400);
    buf[0] = 0xFF;
    RecordView v = RecordView::Of(buf.data(), buf.size());
    EXPECT_FALSE(v.IsLong());
    EXPECT_EQ(v.Type(), 12);
    EXPECT_EQ(v.Size(), 256u);
}

TEST(RecordViewTest, LongRecordAndMovedView) {
    std::string text(1000, 'x');
    auto rec = RecordBuilder::Long(38).U8(4).U32(0x01020304).Text(text).Build();
    RecordView v = RecordView::Of(rec.data(), rec.size());
    ASSERT_TRUE(v.IsLong());
    EXPECT_EQ(v.Type(), 38);
    EXPECT_EQ(size_t(v.L()) + 3, rec.size());
    EXPECT_EQ(v.Size(), rec.size());
    EXPECT_EQ(v.U8(5), 4);
    EXPECT_EQ(v.Text(10), text);

    // Short-form offsets on the moved view: byte 1 type, byte 2 first payload byte.
    RecordView m = v.Moved();
    EXPECT_EQ(m.U8(0), v.L() >> 8);
    EXPECT_EQ(m.U8(1), 38);
    EXPECT_EQ(m.U8(2), 4);
    EXPECT_EQ(m.U32(3), 0x01020304u);
    EXPECT_EQ(m.Text(7), text);
    EXPECT_EQ(m.Size(), v.Size() - 3);
    EXPECT_EQ(m.U8(m.Size()), 0);
    EXPECT_TRUE(v.Sub(v.Size()).Empty());
}

TEST(RecordViewTest, LongRecordExtentBoundedByBufferAndL) {
    // L claims more than the buffer holds.
    auto rec = RecordBuilder::Long(34).Text("abc").SetL(60000).Build();
    RecordView v = RecordView::Of(rec.data(), rec.size());
    EXPECT_EQ(v.Size(), rec.size());
    // L claims less than the payload: reads stop at L + 3.
    auto rec2 = RecordBuilder::Long(34).Text("abcdef").SetL(4).Build();
    RecordView w = RecordView::Of(rec2.data(), rec2.size());
    EXPECT_EQ(w.Size(), 7u);
    EXPECT_EQ(w.Text(5), "ab");
    // Only the FF FF arrived.
    uint8_t two[2] = {0xFF, 0xFF};
    RecordView t = RecordView::Of(two, 2);
    EXPECT_TRUE(t.IsLong());
    EXPECT_EQ(t.Type(), 0);
    EXPECT_EQ(t.Moved().U8(1), 0);
}

TEST(RecordViewTest, TextCopiesAreBoundedAndTerminated) {
    auto rec = RecordBuilder::Short(5).Text("hello world").Text("abc", 8).U8(9).Build();
    RecordView v = RecordView::Of(rec.data(), rec.size());
    struct Case {
        size_t off, width, cap;
        const char* want;
    } cases[] = {
        {2, size_t(-1), 64, "hello world"},
        {2, size_t(-1), 6, "hello"},  // cut at cap - 1
        {2, size_t(-1), 1, ""},
        {2, 4, 64, "hell"},         // fixed width
        {14, 8, 64, "abc"},         // fixed width ending early at its 0
        {100, size_t(-1), 64, ""},  // past the end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.want);
        char dst[64];
        std::memset(dst, 'Z', sizeof dst);
        size_t n = v.CopyText(c.off, c.width, dst, c.cap);
        EXPECT_STREQ(dst, c.want);
        EXPECT_EQ(n, std::strlen(c.want));
    }
    char small[4];
    EXPECT_EQ(v.CopyText(2, small), 3u);
    EXPECT_STREQ(small, "hel");
    EXPECT_EQ(v.CopyText(2, static_cast<char*>(nullptr), 0), 0u);
}

TEST(RecordViewTest, CopyBytesZeroFillsPastTheEnd) {
    auto rec = RecordBuilder::Short(73).U8(1).Bytes({1, 2, 3}).Build();  // N = 6
    RecordView v = RecordView::Of(rec.data(), rec.size());
    uint8_t key[8];
    std::memset(key, 0xAA, sizeof key);
    v.CopyBytes(3, key, sizeof key);
    const uint8_t want[8] = {1, 2, 3, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(key, want, 8), 0);
}

TEST(RecordViewTest, WritableViewRewritesWithinItsBuffer) {
    auto buf = RecordBuilder::Short(255).U16(3).Text("abc").Buffer(64);
    RecordView v = RecordView::Of(buf.data(), buf.size());
    ASSERT_TRUE(v.IsWritable());
    auto t = v.MutableText(4);
    ASSERT_EQ(t.size(), 3u);
    t[0] = 'X';
    EXPECT_EQ(v.Text(4), "Xbc");

    // A status text longer than the record goes over the buffer, not past it.
    std::string longText(100, 'q');
    EXPECT_EQ(v.WriteText(0, longText), 63u);
    EXPECT_EQ(buf[63], 0);
    EXPECT_EQ(v.BufferText().size(), 63u);
    EXPECT_EQ(v.WriteText(64, "x"), 0u);

    // Read-only views refuse every write.
    const std::vector<uint8_t>& cbuf = buf;
    RecordView r = RecordView::Of(cbuf.data(), cbuf.size());
    EXPECT_FALSE(r.IsWritable());
    EXPECT_TRUE(r.MutableText(2).empty());
    EXPECT_EQ(r.WriteText(0, "x"), 0u);
    EXPECT_EQ(r.MutableData(), nullptr);
}

}  // namespace
