// The clean-cal algorithm base's DVGA calibration and the GSM calibration
// data pushes (a self-calibration sweep of one record with five data items).
#include <algorithm>
#include <cstring>
#include <sstream>

#include "base/CApplicationException.h"
#include "cleancal/CRFCalCleanCommonAlg.h"
#include "cleancal/CRFCalCleanCommonAlgManager.h"
#include "cleancal/CleanCalServices.h"
#include "cleancal/IRFCalCleanMeasurementManager.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "managers/testers/ManagerProfile.h"
#include "phonelib/ftm/SequencePayloads.h"
#include "platform/Clock.h"

namespace {
namespace detail_CRFCalCleanCommonAlgDvgaPush {
constexpr uint32_t kAlg = 4;

void Put16(DataOpcodeItem& item, size_t at, uint32_t v) {
    item.bytes[at] = static_cast<uint8_t>(v & 0xFF);
    item.bytes[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}
void Put32(DataOpcodeItem& item, size_t at, uint32_t v) {
    Put16(item, at, v & 0xFFFF);
    Put16(item, at + 2, v >> 16);
}

void Push(bool rx, uint32_t idA, int32_t idB, int32_t idC, const uint8_t* data, size_t size, int32_t bandMHz) {
    const char* name = rx ? "Do_GSM_RxCal_Data_Push" : "Do_GSM_TxCal_Data_Push";
    const std::vector<DataOpcodeItem> items = GSM_Cal_Data_Push_Items(rx, idA, idB, idC, data, size, bandMHz);
    IDataPushSweep* sweep = cleancal_services::GetDataPushSweep();
    if (sweep == nullptr) cleancal_services::ThrowNotAvailable(std::string("The data push sweep of ") + name);
    void* phone = cleancal_services::GetCurrentPhoneHandle();
    const bool ok = sweep->Run(phone, items);
    platform::SleepMs(100);
    if (!ok)
        throw CApplicationException("GENERAL_EXCEPTION",
                                    std::string("DLIX_FTM_CFG_AND_EXEC_RZC_SWEEP API failed.") + name, "", -1, "");
}
}  // namespace detail_CRFCalCleanCommonAlgDvgaPush
}  // namespace

void CRFCalCleanCommonAlg::Calibrate_DVGA(const CDVGA_Cal_Params& params, std::vector<int32_t>& offsets) {
    ManagerProfile profile("Calibrate_DVGA", detail_CRFCalCleanCommonAlgDvgaPush::kAlg);
    RequireManagers();
    m_ui->WriteDebug("Performing DVGA Cal.", true);
    m_ui->WriteDebug("DVGA Cal RxAGC: " + std::to_string(params.rxAgc), true);
    offsets.clear();
    m_measurementManager->UUT_Calibrate_DVGA(params.isStrovik, params.powerModes, params.rxPath, params.rxAgc,
                                             offsets);
    std::ostringstream line;
    line << "DVGA => ";
    for (size_t i = 0; i < offsets.size(); ++i) line << "LPM" << i << ": " << offsets[i] << " ";
    m_ui->WriteDebug(line.str(), true);
}

std::vector<DataOpcodeItem> GSM_Cal_Data_Push_Items(bool rx, uint32_t idA, int32_t idB, int32_t idC,
                                                    const uint8_t* data, size_t size, int32_t bandMHz) {
    namespace d = detail_CRFCalCleanCommonAlgDvgaPush;
    std::vector<DataOpcodeItem> items(5);
    for (DataOpcodeItem& item : items) std::memset(item.bytes, 0, sizeof item.bytes);
    d::Put16(items[0], 0, 0);
    items[0].bytes[2] = rx ? 105 : 104;
    d::Put16(items[1], 0, 12);
    items[1].bytes[6] = 2;
    d::Put16(items[1], 7, static_cast<uint32_t>(bandMHz));
    items[1].bytes[9] = 0;
    d::Put16(items[2], 0, 32);
    d::Put16(items[2], 12, idA & 0xFFFF);
    d::Put32(items[2], 14, idA >> 16);
    d::Put16(items[2], 18, static_cast<uint32_t>(idB));
    d::Put16(items[2], 20, static_cast<uint32_t>(idC));
    d::Put16(items[3], 0, rx ? 10002 : 10001);
    // The data follows the kind; an item holds 5575 bytes of it.
    std::memcpy(items[3].bytes + 2, data, std::min(size, DataOpcodeItem::kSize - 2));
    d::Put16(items[4], 0, 1);
    return items;
}

void Do_GSM_RxCal_Data_Push(uint32_t idA, int32_t idB, int32_t idC, const std::array<uint8_t, 324>& data,
                            int32_t bandMHz) {
    detail_CRFCalCleanCommonAlgDvgaPush::Push(true, idA, idB, idC, data.data(), data.size(), bandMHz);
}

void Do_GSM_TxCal_Data_Push(uint32_t idA, int32_t idB, int32_t idC, const std::array<uint8_t, 5575>& data,
                            int32_t bandMHz) {
    detail_CRFCalCleanCommonAlgDvgaPush::Push(false, idA, idB, idC, data.data(), data.size(), bandMHz);
}
