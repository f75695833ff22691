#include "sweep/handler/CESCMeasHandler.h"

#include <algorithm>
#include <exception>

#include "base/CApplicationException.h"
#include "cleancal/CRFCalCleanMeasurementManagerFactory.h"
#include "cleancal/CRFLinkManagerFactory.h"
#include "cleancal/IRFLinkManager.h"
#include "logging/CTimeProfiler.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "phonelib/band/CBandHelper.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "platform/Clock.h"
#include "repository/IGlobalRepository.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/agents/CESCSweepAgentInterface.h"
#include "sweep/agents/EscRecordRoles.h"
#include "sweep/handler/HandlerShared.h"

CESCMeasHandler::CESCMeasHandler()
{
    try {
        m_uiManager = GetUIManager();
        m_linkManager = CRFLinkManagerFactory::getObject();
        m_measurementManager = CRFCalCleanMeasurementManagerFactory::getObject();
        m_measurementManager->Get_TE_Capabilities(m_capabilities);
    } catch (CApplicationException& e) {
        e.Report();
    }
}

CESCMeasHandler::CESCMeasHandler(IRFLinkManager* link, IRFCalCleanMeasurementManager* tester)
    : m_linkManager(link), m_measurementManager(tester)
{
    try {
        m_uiManager = GetUIManager();
    } catch (CApplicationException& e) {
        e.Report();
    }
    if (m_measurementManager != nullptr)
        m_measurementManager->Get_TE_Capabilities(m_capabilities);
}

CESCMeasHandler::~CESCMeasHandler() = default;

// Capability names over the tester's record: the first flag byte says Tx and
// Rx are measured in one sweep, the second that the tester follows a change
// of master device, the third that level changes stay in one sweep; value 1
// is the longest sweep; the byte table lists the unsupported RF modes.
uint8_t CESCMeasHandler::TxRxSweepSupported() const { return m_capabilities.featureFlags1to4[0]; }
uint8_t CESCMeasHandler::DeviceSwitchInSweep() const { return m_capabilities.featureFlags1to4[1]; }
uint8_t CESCMeasHandler::LevelChangeInSweep() const { return m_capabilities.featureFlags1to4[2]; }
uint32_t CESCMeasHandler::MaxSweepSegments() const { return uint32_t(m_capabilities.value1); }

bool CESCMeasHandler::IsRFModeUnsupported(int32_t rfMode) const
{
    for (uint8_t mode : m_capabilities.byteTable)
        if (int32_t(mode) == rfMode)
            return true;
    return false;
}

void CESCMeasHandler::WriteDebug(const std::string& text)
{
    if (IUIManager* ui = m_uiManager != nullptr ? m_uiManager : GetUIManager())
        ui->WriteDebug(text, true);
}

void CESCMeasHandler::WriteError(const std::string& text)
{
    if (IUIManager* ui = m_uiManager != nullptr ? m_uiManager : GetUIManager())
        ui->WriteError(text, true);
}

void CESCMeasHandler::Fail(const std::string& text)
{
    m_message.str(std::string());
    m_message.clear();
    m_message << text;
    throw CApplicationException("GENERAL_EXCEPTION", m_message.str(), "", -1, "");
}

void CESCMeasHandler::NotAvailable(const char* operation)
{
    Fail(std::string(operation) + ": not available yet");
}

IRFCalCleanMeasurementManager& CESCMeasHandler::RequireMeasurementManager(const char* operation)
{
    if (m_measurementManager == nullptr)
        Fail(std::string("no measurement manager ") + operation);
    return *m_measurementManager;
}

IRFLinkManager& CESCMeasHandler::RequireLinkManager(const char* operation)
{
    if (m_linkManager == nullptr)
        Fail(std::string("no link manager ") + operation);
    return *m_linkManager;
}

void CESCMeasHandler::BitMaskToIndex(uint16_t mask, uint16_t& index)
{
    index = 0;
    for (uint16_t bit = 0; bit < 16; ++bit)
        if ((mask >> bit) & 1u) {
            index = bit;
            return;
        }
}
