#pragma once
// A SeqCal agent on an LTE band 3 station whose emulated tester and
// emulated phone share one RF bench: the phone's sweep engine reports its Tx
// states into the bench, the tester measures them (the ZSCPI tester with
// its power list).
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

// A station of some tester model (a fixture with Manager(), link, bench,
// emulator) whose emulated tester and emulated phone share one RF bench:
// the phone's sweep engine reports its Tx states into the bench, the
// tester measures them.
template <class Station>
class SeqCalOnStation : public Station {
protected:
    // Starts the station's emulated tester and its managers.
    virtual void StartStation() = 0;

    void SetUp() override
    {
        // The station's first start may switch the installation root; later
        // tests of the process expect the one they found.
        if (const char* root = std::getenv("RFCAL_ROOT"))
            rootBefore = root;
        rfpath_fixture::StoreTwoTxFourRxBand(10, 3, 0);
        StartStation();
        if (this->HasFatalFailure())
            return;
        phone = std::make_unique<agent_test::CurrentPhone>();
        phone->model.SetPhoneMode(1);
        rfbench::AttachPhone(phone->model, *this->bench);
        rfbench::AttachSweep(phone->engine, *this->bench);
        CESCSweepAgentSeqCalConnected_V2::RegisteredSweepIndices().clear();
        CESCSweepAgentSeqCalConnected_V2::CalibratedPathKeysByBand().clear();
        this->Manager().TE_Set_Technology(10);
        this->Manager().TE_Set_Band(CBandHelper::BandNumberToBandType(3, 10), 0, false);
    }
    void TearDown() override
    {
        phone.reset();
        Station::TearDown();
        if (rootBefore)
            setenv("RFCAL_ROOT", rootBefore->c_str(), 1);
        else
            unsetenv("RFCAL_ROOT");
    }

    std::unique_ptr<agent_test::CurrentPhone> phone;
    std::optional<std::string> rootBefore;
};

// The station of the emulated ZSCPI list-mode tester.
class SeqCalOnBench : public SeqCalOnStation<zscpi_manager_test::ZscpiManagerFixture> {
protected:
    void StartStation() override { Start("1.9"); }
};

} // namespace seqcal_bench
