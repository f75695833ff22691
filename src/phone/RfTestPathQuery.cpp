// FTM RF-test path queries: the carriers' paths from the phone's recommended
// radio allocation, or the first carrier's path from the RF card database.
#include "base/CApplicationException.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "phone/CFtmRfTestContext.h"
#include "repository/IGlobalRepository.h"

namespace detail_RfTestPathQuery {

IRfPathDatabase* g_database = nullptr;

[[noreturn]] void NotAvailable()
{
    throw CApplicationException("GENERAL_EXCEPTION", "The RF card database is not available in this build yet", "", -1,
                                "");
}

}  // namespace detail_RfTestPathQuery

void SetRfPathDatabase(IRfPathDatabase* database)
{
    detail_RfTestPathQuery::g_database = database;
}

bool CFtmRfTestContext::FTM_RF_TEST_QueryRfcPathConfiguration(CFtmRfTestContext& owner, uint32_t direction)
{
    if (detail_RfTestPathQuery::g_database == nullptr || owner.carriers.empty())
        detail_RfTestPathQuery::NotAvailable();
    return detail_RfTestPathQuery::g_database->QueryRfcPath(owner.carriers.front(), direction);
}

bool CFtmRfTestContext::FTM_RF_TEST_QueryRfConfigPathConfiguration(CFtmRfTestContext& owner, uint32_t direction)
{
    if (detail_RfTestPathQuery::g_database == nullptr || owner.carriers.empty())
        detail_RfTestPathQuery::NotAvailable();
    return detail_RfTestPathQuery::g_database->QueryRfConfigPath(owner.carriers.front(), direction);
}

void CFtmRfTestContext::FTM_RF_TEST_QueryPathConfiguration(CFtmRfTestContext& owner, bool useDatabase,
                                                           uint32_t direction, bool logPaths)
{
    if (!useDatabase) {
        uint32_t code = 0;
        if (!FTM_RF_TEST_QueryRadioAllocation(owner, code, logPaths)) {
            throw CApplicationException("GENERAL_EXCEPTION",
                                        "Failure when getting the RECOMMENDED RADIO ALLOCATIONS! - error code -" +
                                            RfTestErrorCodeText(code),
                                        "", -1, "");
        }
        return;
    }
    const bool found = GetGlobalRepository()->HasKey("PLL_ID_info")
                           ? FTM_RF_TEST_QueryRfcPathConfiguration(owner, direction)
                           : FTM_RF_TEST_QueryRfConfigPathConfiguration(owner, direction);
    if (!found)
        throw CApplicationException("GENERAL_EXCEPTION",
                                    "Failed to query the selected RF path from RFC database. Please check override path "
                                    "index and path type.",
                                    "", -1, "");
    const RfTestCarrier& c = owner.carriers.front();
    const std::string id = std::to_string(c.PathID);
    Debug("Queried out the selected path ID = " + id + ". Full associated path information list:");
    auto line = [&](const char* name, uint16_t dev, uint16_t sig, uint16_t pll, uint16_t ant, uint16_t num) {
        Debug("Path ID = " + id + name + std::to_string(dev) + " Sig Path = " + std::to_string(sig) + " PLL ID = " +
              std::to_string(pll) + " Ant Path = " + std::to_string(ant) + " Ant Num = " + std::to_string(num));
    };
    static const char* const kRxNames[4] = {": RX0 Device = ", ": RX1 Device = ", ": RX2 Device = ", ": RX3 Device = "};
    for (int chain = 0; chain < 4; ++chain) {
        if ((chain == 1 && c.SingleRx) || (chain >= 2 && !c.FourRx))
            continue;
        line(kRxNames[chain], c.Rx.Device[chain], c.Rx.SigPath[chain], c.Rx.PLLID[chain], c.Rx.AntPath[chain],
             c.Rx.AntNum[chain]);
    }
    if (!c.RxOnly) {
        line(": TX Device = ", c.Tx.Device, c.Tx.SigPath, c.Tx.PLLID, c.Tx.AntPath, c.Tx.AntNum);
        if (c.SecondTx)
            line(": TX1 Device = ", c.Tx1.Device, c.Tx1.SigPath, c.Tx1.PLLID, c.Tx1.AntPath, c.Tx1.AntNum);
    }
}
