#include "sweep/alg/CESCAlg.h"

#include "base/CApplicationException.h"
#include "base/CDataSetCollection.h"
#include "logging/streams/CUIManagerV1_0.h"

CESCAlg& CESCAlg::GetInstance()
{
    static CESCAlg instance;
    return instance;
}

CESCAlg::CESCAlg() : m_station(&ESCDefaultStation()), m_library(&ESCDefaultNvLibrary()) {}

CESCAlg::CESCAlg(IESCSweepHandler& handler, IESCStation& station, IESCNvLibrary& library)
    : m_handler(&handler), m_givenHandler(&handler), m_station(&station), m_library(&library)
{
}

CESCAlg::~CESCAlg() = default;

ESCTxNVResult& CESCAlg::TxNVResult()
{
    static ESCTxNVResult result;
    return result;
}

ESCFBRxNVResult& CESCAlg::FBRxNVResult()
{
    static ESCFBRxNVResult result;
    return result;
}

void CESCAlg::WriteLog(const std::string& text)
{
    if (m_ui) m_ui->WriteLog(text, true);
}

void CESCAlg::WriteError(const std::string& text)
{
    if (m_ui) m_ui->WriteError(text, true);
}

void CESCAlg::WriteDebug(const std::string& text)
{
    if (m_ui) m_ui->WriteDebug(text, true);
}

void CESCAlg::Fail(const std::string& text)
{
    throw CApplicationException("GENERAL_EXCEPTION", text, "", -1, "");
}

void CESCAlg::NotAvailable(const char* logger)
{
    Fail(std::string(logger) + ": not available in this build yet");
}
