// Routing of a sweep's log steps by RZC sweep type and handler position.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/CDataSetCollection.h"
#include "rzc/RZCDataHandleMgr.h"
#include "sweep/SweepParams.h"

namespace {

std::vector<std::string> Names(const CDataSetCollectionList& list)
{
    std::vector<std::string> names;
    for (const auto& c : list.Collections())
        names.push_back(c->GetName());
    return names;
}

ESCSweepParams Connected(uint16_t type, size_t bands)
{
    ESCSweepParams s;
    s.sweepType = type;
    s.bands.resize(bands);
    s.rxOptions.Enable_Rx_Trigger_Cal = 1;
    s.rxOptions.Enable_PRx_RSB = 1;
    return s;
}

} // namespace

TEST(Dispatch, ConnectedPathSearchesForTheTriggerHandlerButUsesTheHeadForRsb)
{
    const ESCLookupMap<RZCTxSweepParams> none;
    {
        RZCDataHandleMgr mgr;
        mgr.AddDataHandler(4);   // FD Rx RSB at the head
        mgr.AddDataHandler(10);  // Rx trigger second
        CDataSetCollectionList list;
        mgr.DispatchSweepResults(list, 10, Connected(1000, 2), none);
        EXPECT_EQ(Names(list), (std::vector<std::string>{" PARAMETERS: Rx Trigger Information",
                                                         " PARAMETERS: Rx Trigger Information",
                                                         "FD RxRSB Calibration: Run Info"}));
    }
    {
        RZCDataHandleMgr mgr;
        mgr.AddDataHandler(10);
        mgr.AddDataHandler(4);  // not the head: no RSB log
        CDataSetCollectionList list;
        mgr.DispatchSweepResults(list, 10, Connected(2004, 1), none);
        EXPECT_EQ(Names(list), (std::vector<std::string>{" PARAMETERS: Rx Trigger Information"}));
    }
}

TEST(Dispatch, SweepTypesRouteOrLogNothing)
{
    RZCDataHandleMgr mgr;
    mgr.AddDataHandler(9);
    ESCLookupMap<RZCTxSweepParams> map;
    map.band = 3;
    ESCLookupKey key;
    RZCTxSweepParams path;
    path.txOptions.Enable_PRx_IP2Cal = 1;
    map.Set(key, path);

    struct Case {
        uint16_t type;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {1006, {}},
        {3000, {}},
        {2003, {}},
        {1001, {"Tx Linearizer: Run Info", "IP2 Calibration: Run Info"}},
        {2001, {"Tx Linearizer: Run Info"}},  // IP2 logs on type 1001 only
        {1005, {"Tx Linearizer: Run Info"}},
        {1000, {}},
    };
    for (const Case& c : cases) {
        ESCSweepParams s;
        s.sweepType = c.type;
        CDataSetCollectionList list;
        mgr.DispatchSweepResults(list, 10, s, map);
        EXPECT_EQ(Names(list), c.names) << c.type;
    }
    // The run information goes out even with an empty chain.
    RZCDataHandleMgr empty;
    ESCSweepParams s;
    s.sweepType = 1001;
    CDataSetCollectionList list;
    empty.DispatchSweepResults(list, 10, s, map);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Tx Linearizer: Run Info"}));
}
