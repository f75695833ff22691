#include "sweep/CSequenceBuilderAptLin.h"

#include "repository/IGlobalRepository.h"
#include "sweep/AptBlockWriter.h"
#include "sweep/BuilderMessage.h"
#include "sweep/BuilderShared.h"
#include "sweep/CAptTableInfo.h"

namespace detail_CSequenceBuilderAptLin {

bool RepositoryHas(const char* key)
{
    IGlobalRepository* repo = GetGlobalRepository();
    return repo != nullptr && repo->HasKey(key);
}

// The lookup's description up to the Tx purpose.
std::string NotFoundHead(const SweepContext& c, uint16_t paState)
{
    return BuilderMessage("APT Char data not found for", " RFMode: ", c.rfMode, " Band: ", c.band,
                          " Channel: ", c.channel, " PA State: ", paState, " Tx Purpose: ");
}

} // namespace detail_CSequenceBuilderAptLin

bool CSequenceBuilderAptLin::updateAptCharData(const SweepContext& c, uint8_t* block, std::vector<std::string>& errors)
{
    using detail_CSequenceBuilderAptLin::NotFoundHead;
    static const char* const where = "CSequenceBuilderAptLin::updateAptCharData";
    block[AptBlock::kLinStateCount] = 0;
    bool result = true;
    const CAptTableInfo& table = CAptTableInfo::GetInstance();
    if (!detail_CSequenceBuilderAptLin::RepositoryHas("AptCharTblV3Present") && !table.loaded)
        return false;
    if (detail_CSequenceBuilderAptLin::RepositoryHas("AptCharTblV3_1Present")) {
        errors.push_back(BuilderNotAvailableText("CSequenceBuilderAptLin::updateAptCharData_1"));
        return false;
    }
    const bool withDelta = !m_aptPaGainDelta.empty();
    block[AptBlock::kLinGainDeltaFlag] = withDelta ? 1 : 0;
    int32_t purpose = c.technology == 10 ? (c.bandwidthList.size() == 2 ? 5 : 1) : 0;
    const std::string ids = BuilderMessage(" Manufacture ID: ", table.manufactureId, " Product ID: ", table.productId);
    AptBlockWriter writer(block);
    for (size_t i = 0; i < m_paStates.size() && i < 8; ++i) {
        const uint16_t pa = m_paStates[i];
        auto it = table.FindEntry(purpose, c.channel, pa);
        if (it == table.entries.end()) {
            if (purpose == 1) {
                result = false;
                errors.push_back(BuilderMessage(NotFoundHead(c, pa), purpose, ids, " PA revision: ", table.revisionId,
                                                " ", where, "\t", "387"));
                continue;
            }
            BuilderDebug(BuilderMessage(NotFoundHead(c, pa), purpose, ids, " PA revision: ", table.revisionId, " ",
                                        " Use default Char Data instead \n", where, "\t", "393"));
            purpose = 1;
            it = table.FindEntry(purpose, c.channel, pa);
            if (it == table.entries.end()) {
                result = false;
                errors.push_back(BuilderMessage(NotFoundHead(c, pa), "1", ids, " Rev ID: ", table.revisionId, " ",
                                                where, "\t", "424"));
                continue;
            }
        }
        if (!result)
            continue;
        // One gain delta per PA state: a shorter list cannot give this state its value.
        if (withDelta && i >= m_aptPaGainDelta.size()) {
            errors.push_back(BuilderMessage("APT_PA_Gain_Delta_List has ", m_aptPaGainDelta.size(),
                                            " values; PA state ", pa, " (entry ", i, ") has none.", where));
            result = false;
            continue;
        }
        if (!writer.AddLinearizerState(uint8_t(pa), it->second, withDelta ? &m_aptPaGainDelta[i] : nullptr, where,
                                       errors))
            result = false;
    }
    return result;
}
