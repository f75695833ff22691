// The ESC result walk on hand-made streams: enhanced internal device
// calibration blocks, bounded lists and short streams.
#include <gtest/gtest.h>

#include "SweepRecords.h"
#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/ftm/EscSweepStream.h"
#include "phonelib/ftm/SweepStreamReader.h"

#include "phonelib/diag/DiagWireHelpers.h"

namespace {

using Bytes = std::vector<uint8_t>;

using diagwire::Put32;

struct Walk {
    std::vector<ESCSweepRecord> records = std::vector<ESCSweepRecord>(1);
    DataLogFileHandler log;
    uint16_t errorSegment = 0;
    Walk() { records[0].bytes[EscRec::kExpectResults] = 1; }
    bool Run(const Bytes& body)
    {
        Bytes stream{0, 0, 1, 17};
        stream.insert(stream.end(), body.begin(), body.end());
        stream.push_back(0xEE);  // a byte past the block: must stay unread
        return WalkEscSweepStream(stream, records.data(), 1, &errorSegment, log);
    }
};

TEST(EscStreamWalk, EnhancedIdcActions)
{
    namespace E = EscRec::EnhIdc;
    Walk w;
    Bytes action3{0, 3};
    Put32(action3, 77);
    action3.push_back(6);  // six items; the record keeps four
    for (uint8_t i = 0; i < 6; ++i) {
        action3.push_back(i);
        Put32(action3, 100 + i);
        Put32(action3, 200 + i);
    }
    ASSERT_TRUE(w.Run(action3));
    EXPECT_EQ(w.records[0].U32(E::kValue), 77u);
    EXPECT_EQ(w.records[0].U32(E::kPairs + 8 * 3 + 4), 203u);
    EXPECT_EQ(w.records[0].U8(E::kCount), 6);
    // RSB results with a non-zero error code carry only the code.
    Bytes failed{0, 5};
    Put32(failed, 9);
    ASSERT_TRUE(w.Run(failed));
    EXPECT_EQ(w.records[0].U32(E::kErrorCode), 9u);
    // RSB type 3: only the counted three-byte items.
    Bytes type3{1, 5};
    Put32(type3, 0);
    type3.insert(type3.end(), {3, 0, 2, 0, 1, 2, 3, 4, 5, 6});
    ASSERT_TRUE(w.Run(type3));
    EXPECT_EQ(w.records[0].U32(E::kItemCount), 2u);
    EXPECT_EQ(w.records[0].U8(E::kTriples + 5), 6);
    EXPECT_FALSE(w.Run(Bytes{0, 9}));
}

TEST(EscStreamWalk, ShortStreamRaises)
{
    Walk w;
    Bytes stream{0, 0, 1, 15, 0, 1, 1, 0};  // Tx block of device 0 announcing action 1 without its HDET
    w.records[0].Set<uint16_t>(EscRec::TxMeasEntry(0) + EscRec::TxMeas::kAction, 1);
    EXPECT_THROW(WalkEscSweepStream(stream, w.records.data(), 1, &w.errorSegment, w.log), SweepStreamShortError);
    // A segment with no entries consumes exactly three bytes.
    std::vector<ESCSweepRecord> two(2);
    two[0].bytes[EscRec::kExpectResults] = 1;
    two[1].bytes[EscRec::kExpectResults] = 1;
    EXPECT_TRUE(WalkEscSweepStream(Bytes{0, 0, 0, 1, 0, 0}, two.data(), 2, &w.errorSegment, w.log));
}

} // namespace
