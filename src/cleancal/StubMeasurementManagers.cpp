#include "cleancal/StubMeasurementManagers.h"

#include "base/CApplicationException.h"

namespace {
namespace detail_StubMeasurementManagers {
const StubManagerTexts k2830 = {"CRFCalCleanMeasurementManager_2830",
                                "Call box doesn't support this feature!",
                                "Call box not supported for GSM Self Cal",
                                "Call box not supported for GSM V4!",
                                "Call box not supported for GSM RxFTMSeqCal",
                                "Retrigger not supported for 2830."};
const StubManagerTexts kEXG = {"CRFCalCleanMeasurementManager_EXG",
                               "Call box doesn't support this feature!",
                               "Call box not supported for GSM Self Cal",
                               "Call box not supported for GSM V4!",
                               "Call box not supported for GSM RxFTMSeqCal",
                               "Retrigger not supported for EXG."};
const StubManagerTexts kNoCP = {"CRFCalCleanMeasurementManager_NoCP", "Call Processor 1 not present!",
                                "Call Processor 1 not present!",      "Call Processor 1 not present!",
                                "Call Processor 1 not present!",      "Call Processor 1 not present! "};
}  // namespace detail_StubMeasurementManagers
}  // namespace

void StubMeasurementManager::Refuse(const char* text, const char* method) const {
    throw CApplicationException("GENERAL_EXCEPTION", text, "", -1, std::string(m_texts.className) + "::" + method);
}

void StubMeasurementManager::TE_Config_Cal_TxRx_Sweep_Retrigger() {
    m_message.str("");
    m_message << m_texts.retriggerLine << "\n" << m_texts.className << "::TE_Config_Cal_TxRx_Sweep_Retrigger";
    throw CApplicationException("GENERAL_EXCEPTION", m_message.str(), "", -1, "");
}

CRFCalCleanMeasurementManager_2830::CRFCalCleanMeasurementManager_2830()
    : StubMeasurementManager(detail_StubMeasurementManagers::k2830) {}
CRFCalCleanMeasurementManager_EXG::CRFCalCleanMeasurementManager_EXG()
    : StubMeasurementManager(detail_StubMeasurementManagers::kEXG) {}
CRFCalCleanMeasurementManager_NoCP::CRFCalCleanMeasurementManager_NoCP()
    : StubMeasurementManager(detail_StubMeasurementManagers::kNoCP) {}

IRFCalCleanMeasurementManager* CRFCalCleanMeasurementManager_2830::GetInstance() {
    static CRFCalCleanMeasurementManager_2830 instance;
    return &instance;
}
IRFCalCleanMeasurementManager* CRFCalCleanMeasurementManager_EXG::GetInstance() {
    static CRFCalCleanMeasurementManager_EXG instance;
    return &instance;
}
IRFCalCleanMeasurementManager* CRFCalCleanMeasurementManager_NoCP::GetInstance() {
    static CRFCalCleanMeasurementManager_NoCP instance;
    return &instance;
}
