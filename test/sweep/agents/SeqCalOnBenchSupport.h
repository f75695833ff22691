#pragma once
// A SeqCal agent on an LTE band 3 station whose emulated ZSCPI tester and
// emulated phone share one RF bench: the phone's sweep engine reports its Tx
// states into the bench, the tester measures them with its power list.
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "../../cleancal/ZscpiManagerTestSupport.h"
#include "AgentTestSupport.h"
#include "phonelib/band/CBandHelper.h"
#include "rfbench/SweepBench.h"
#include "support/RfPathTablesFixture.h"
#include "sweep/agents/CESCSweepAgentSeqCalConnected_V2.h"

namespace seqcal_bench {

// The agent with the station's tester and link manager, the tester's
// capabilities read from the initialised tester.
template <class Agent>
class OnTester : public Agent {
public:
    OnTester(IRFCalCleanMeasurementManager& tester, IRFLinkManager& link)
    {
        this->m_measurementManager = &tester;
        this->m_linkManager = &link;
        tester.TE_Get_Capabilities();
        tester.Get_TE_Capabilities(this->m_capabilities);
    }
};

class SeqCalOnBench : public zscpi_manager_test::ZscpiManagerFixture {
protected:
    void SetUp() override
    {
        // The station's first start may switch the installation root; later
        // tests of the process expect the one they found.
        if (const char* root = std::getenv("RFCAL_ROOT"))
            rootBefore = root;
        rfpath_fixture::StoreTwoTxFourRxBand(10, 3, 0);
        Start("1.9");
        phone = std::make_unique<agent_test::CurrentPhone>();
        phone->model.SetPhoneMode(1);
        rfbench::AttachPhone(phone->model, *bench);
        rfbench::AttachSweep(phone->engine, *bench);
        CESCSweepAgentSeqCalConnected_V2::RegisteredSweepIndices().clear();
        CESCSweepAgentSeqCalConnected_V2::CalibratedPathKeysByBand().clear();
        Manager().TE_Set_Technology(10);
        Manager().TE_Set_Band(CBandHelper::BandNumberToBandType(3, 10), 0, false);
    }
    void TearDown() override
    {
        phone.reset();
        ZscpiManagerFixture::TearDown();
        if (rootBefore)
            setenv("RFCAL_ROOT", rootBefore->c_str(), 1);
        else
            unsetenv("RFCAL_ROOT");
    }

    std::unique_ptr<agent_test::CurrentPhone> phone;
    std::optional<std::string> rootBefore;
};

} // namespace seqcal_bench
