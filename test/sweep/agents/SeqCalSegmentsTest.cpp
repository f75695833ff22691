// Merging a built sub-sweep's segments into a sweep and the opcode
// generation over a segment list.
#include <gtest/gtest.h>

#include "AgentTestSupport.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "sweep/Sweep.h"
#include "sweep/agents/CESCSweepAgentSeqCal.h"

using namespace agent_test;

namespace {

CalSeqSegment SeqSegment(uint16_t us, uint16_t buildType, uint16_t execType)
{
    CalSeqSegment s;
    CalSeqSegmentHeader_Init(s);
    s.Set<uint16_t>(CalSeq::kInterval, us);
    s.Set<uint16_t>(CalSeq::kBuildType, buildType);
    s.Set<uint16_t>(CalSeq::kExecType, execType);
    if (buildType == 0 && execType == 0)
        s.bytes[CalSeq::kNoOp] = 1;
    return s;
}

sweep SweepWithSegments(std::vector<CalSeqSegment> segments, size_t timings)
{
    sweep s;
    for (CalSeqSegment& seg : segments)
        s.AppendSegment(seg);
    s.testerSteps.assign(timings, Timing(1.0, true));
    return s;
}

} // namespace

TEST(SeqCalSegments, SubSweepSegmentsMoveOnlyWithSequenceContent)
{
    SetCallProcessor(nullptr, nullptr);
    auto agent = std::make_shared<CESCSweepAgentSeqCal>();
    struct Case {
        uint16_t build, exec;
        size_t targetSegments;
        bool merged;
    };
    for (const Case& c : {Case{1, 1, 1, false}, Case{2, 0, 1, true}, Case{0, 6, 1, true}, Case{2, 0, 0, true}}) {
        sweep source = SweepWithSegments({SeqSegment(100, c.build, c.exec), SeqSegment(200, 0, 0)}, 2);
        std::vector<CalSeqSegment> existing;
        for (size_t k = 0; k < c.targetSegments; ++k)
            existing.push_back(SeqSegment(50, 0, 0));
        sweep target = SweepWithSegments(existing, 1);
        EXPECT_EQ(agent->Append_Sweep_Segments(source, target), c.merged);
        if (c.merged) {
            ASSERT_EQ(target.segments.size(), c.targetSegments + 2);
            EXPECT_EQ(target.segments[c.targetSegments].U16(CalSeq::kInterval), 100);
            EXPECT_EQ(target.segments.back().U16(CalSeq::kInterval), 200);
            EXPECT_TRUE(source.segments.empty());
            EXPECT_EQ(target.testerSteps.size(), 3u);
        } else {
            EXPECT_EQ(source.segments.size(), 2u);
            EXPECT_EQ(target.segments.size(), c.targetSegments);
            EXPECT_EQ(target.testerSteps.size(), 1u);
        }
    }
}

TEST(SeqCalSegments, OpcodeGenerationSumsTheSegmentLengths)
{
    sweep s = SweepWithSegments({SeqSegment(1000, 0, 0), SeqSegment(2500, 0, 0), SeqSegment(40000, 0, 0)}, 0);
    uint32_t total = 99;
    CESCSweepAgentSeqCal::Generate_RZC_Opcodes(s, total);
    EXPECT_EQ(total, 43500u);
    sweep empty;
    CESCSweepAgentSeqCal::Generate_RZC_Opcodes(empty, total);
    EXPECT_EQ(total, 0u);
}
