// The Rx gain result handler on phone-side blocks and the Rx
// characterization file on existing files. First byte even: a radio setup
// (u16 technology, u16 band), a legacy Rx gain build block (201 bytes), the
// V2 build fields of a sweep record (246 bytes from record byte 33010), the
// result section (u32 flags, u8 NV flags, u32 time, u16 NV id, u8 entry
// count, the entries of 1707 bytes each) go through the handler, then the
// band is logged and the NV outcome reported. First byte odd: the rest is an
// existing measurement file that a band's measurements are written into.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "FuzzScratch.h"
#include "base/CDataSetCollection.h"
#include "base/ServiceHooks.h"
#include "phonelib/ftm/CalSeqSegment.h"
#include "phonelib/ftm/ESCSweepRecord.h"
#include "phonelib/ftm/RfCalResults.h"
#include "repository/IGlobalRepository.h"
#include "rzc/RZCDataHandleMgr.h"
#include "rzc/RZCRxGainDataHandler.h"
#include "rzc/RxOffsetCharV3TableGenerator.h"
#include "sweep/SweepParams.h"

namespace {

void CopyInto(uint8_t* to, const std::vector<uint8_t>& from)
{
    if (!from.empty())
        std::memcpy(to, from.data(), from.size());
}

void Quiet(const std::string&) {}

void WriteIntoFile(FuzzInput& in)
{
    const std::vector<uint8_t> text = in.Rest();
    const std::string path = fuzz_support::WriteInputFile(text.data(), text.size(), "RxCharMeas.xml");
    RxOffsetCharV3TableGenerator::Measurements m;
    m[{1, 9, 0}][132072] = {{0, 5}, {2, -7}};
    RxOffsetCharV3TableGenerator::Instance().WriteMeasurements(path, {10, 66, 0}, m);
}

void FeedHandler(FuzzInput& in)
{
    RZCRxGainDataHandler::State() = RZCRxGainDataHandler::Stores{};
    RZCDataHandleMgr mgr;
    mgr.AddDataHandler(0);

    auto setup = std::make_unique<ESCSweepRecord>();
    setup->Set<uint16_t>(20439, 1);
    setup->Set<uint16_t>(20445 + 2, in.U16());
    setup->Set<uint16_t>(20445 + 6, in.U16());
    mgr.HandleSweepRecord(*setup);

    CalSeqSegment legacy;
    legacy.Set<uint16_t>(34, 2);
    legacy.rxGainBuild.reset(new ftm_seq_cal_bld_rxgain_parameters());
    const std::vector<uint8_t> block = in.Bytes(201);
    std::memset(legacy.rxGainBuild->bytes, 0, 201);
    CopyInto(legacy.rxGainBuild->bytes, block);
    mgr.HandleSweepSegment(legacy, nullptr);

    auto v2 = std::make_unique<ESCSweepRecord>();
    v2->Set<uint16_t>(20439, 2);
    const std::vector<uint8_t> fields = in.Bytes(246);
    CopyInto(v2->bytes.data() + 33010, fields);
    mgr.HandleSweepRecord(*v2);

    auto result = std::make_shared<RfCalResults>();
    result->rxGain.resultFlags = in.U32();
    result->rxGain.nvFlags = in.Byte();
    result->rxGain.nvWriteTimeUs = static_cast<int32_t>(in.U32());
    result->rxGain.nvItemId = in.U16();
    const int count = in.Byte() % 5;
    for (int i = 0; i < count; ++i) {
        std::array<uint8_t, RxGainResultSection::kEntrySize> entry{};
        const std::vector<uint8_t> bytes = in.Bytes(entry.size());
        CopyInto(entry.data(), bytes);
        result->rxGain.entries.push_back(entry);
    }
    CalSeqSegment data;
    data.dataResponse.reset(new ftm_seq_cal_data_opcode_res());
    data.rfCalResults = result;
    mgr.HandleSweepSegment(data, nullptr);
    auto record = std::make_unique<ESCSweepRecord>();
    record->rfCalResults = result;
    mgr.HandleSweepRecord(*record);

    // Log every band that was captured (the measurement mode is cleared so
    // that no file is written here).
    RZCRxGainDataHandler::State().charMeasurementMode = 0;
    CDataSetCollectionList list;
    for (const auto& [technology, bands] : RZCRxGainDataHandler::State().gainResults)
        for (const auto& [band, subBands] : bands)
            for (const auto& [subBand, paths] : subBands)
                RZCRxGainDataHandler::LogPathResults({technology, band, static_cast<uint8_t>(subBand)}, list,
                                                     RZCCommonParams{});
    RZCRxGainDataHandler::GenerateRxNV(list);
    RZCRxGainDataHandler::EndSweep();
    GetGlobalRepository()->RemoveValue("rzcNvIDList");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_support::ScratchFolder();
    core_services::InstallErrorLineWriter(&Quiet);
    core_services::InstallDebugLineWriter(&Quiet);
    FuzzInput in(data, size);
    if (in.Byte() & 1)
        WriteIntoFile(in);
    else
        FeedHandler(in);
    return 0;
}
