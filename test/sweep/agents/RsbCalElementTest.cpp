// The receiver RSB calibration elements an ESC run asks for, kept in the
// global repository.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AgentTestSupport.h"
#include "sweep/EscConsistencyChecks.h"

namespace {

TEST(RsbCalElements, RecordedOnceInTheRepository)
{
    agent_test::InstallRoot();  // its station configuration turns the debug stream on
    IGlobalRepository* repo = GetGlobalRepository();
    ASSERT_NE(repo, nullptr);
    repo->RemoveValue("ESC_RxRSB_Validation29");
    RsbCalRequest request;
    request.Mode = 1;
    request.Tech = 9;
    request.KeyIndex = 2;
    request.CalType = 4;
    request.DeviceMask = 0x0105;  // devices 0 and 2; bit 8 is not a device
    request.ItemCount = 2;
    request.Items = {7, 8, 9};
    RecordRsbCalElement(request);
    EXPECT_EQ(request.ElementCount, 4);
    RecordRsbCalElement(request);
    EXPECT_EQ(request.ElementCount, 4);
    std::vector<RsbCalElement> stored;
    repo->GetItem("ESC_RxRSB_Validation29", stored);
    EXPECT_EQ(stored, (std::vector<RsbCalElement>{{4, 0, 7}, {4, 0, 8}, {4, 2, 7}, {4, 2, 8}}));

    // Mode 3 reads and logs only; mode 2 logs and adds.
    test_support::StreamCapture streams;
    RsbCalRequest readOnly = request;
    readOnly.Mode = 3;
    readOnly.Items = {1, 2};
    RecordRsbCalElement(readOnly);
    EXPECT_EQ(readOnly.ElementCount, 4);
    EXPECT_NE(streams.Debug().find("RecordRsbCalElement\n \n rsb cal: tech: 9\n total request calibrat item from global: 4"),
              std::string::npos)
        << streams.Debug();
    RsbCalRequest more = request;
    more.Mode = 2;
    more.DeviceMask = 0x80;
    more.ItemCount = 5;  // more than the items given: only the given ones
    RecordRsbCalElement(more);
    EXPECT_EQ(more.ElementCount, 7);
    repo->RemoveValue("ESC_RxRSB_Validation29");
}

} // namespace
