#include "managers/testenv/CCalPathManagerV1_0.h"

#include "base/CApplicationException.h"
#include "equipment/CIEEE488_EVFactory.h"
#include "equipment/CMultiplexManager.h"
#include "repository/IGlobalRepository.h"

ICalPathManager::~ICalPathManager() = default;

ICalPathManager* GetCalPathManager()
{
    // Version "1.0" is the only one there is.
    static CCalPathManagerV1_0 manager(GetGlobalRepository());
    return &manager;
}

CCalPathManagerV1_0::CCalPathManagerV1_0(IGlobalRepository* repository, CMultiplexManager* multiplex)
    : repository_(repository), multiplex_(multiplex)
{
}

CMultiplexManager& CCalPathManagerV1_0::Multiplex()
{
    return multiplex_ ? *multiplex_ : CMultiplexManager::GetInstance();
}

int CCalPathManagerV1_0::ReadKey(CIEEE488_EV* session, const std::string& suffix)
{
    // A missing key fails as the repository's read without default fails.
    return static_cast<int>(repository_->GetInt(CIEEE488_EVFactory::getEquipmentName(session) + suffix));
}

int CCalPathManagerV1_0::GetInputCalPathNumber(CIEEE488_EV* session, unsigned port)
{
    return ReadKey(session, "_Input_" + std::to_string(port) + "_CalPathNumber");
}

int CCalPathManagerV1_0::GetOutputCalPathNumber(CIEEE488_EV* session, unsigned port)
{
    return ReadKey(session, "_Output_" + std::to_string(port) + "_CalPathNumber");
}

int CCalPathManagerV1_0::GetAuxOutputCalPathNumber(CIEEE488_EV* session)
{
    return ReadKey(session, "_AuxOutput_CalPathNumber");
}

int CCalPathManagerV1_0::GetCorrectionCalPathNumber(CIEEE488_EV* session)
{
    return ReadKey(session, "_Correction_CalPathNumber");
}

int CCalPathManagerV1_0::GetInputCalPathNumber(CIEEE488_EV* session)
{
    CMultiplexManager& mux = Multiplex();
    if (!mux.IsEnabled())
        return GetInputCalPathNumber(session, 0u);
    if (mux.GetMultiplexerType() & 1) {
        const std::vector<int> numbers = mux.GetMciTxCalPathNumbers();
        if (numbers.empty())
            throw CApplicationException("GENERAL_EXCEPTION", "CCalPathManagerV1_0::GetInputCalPathNumber - the "
                                                             "multiplexer's Tx cal path list is empty");
        return numbers.front();
    }
    return GetInputCalPathNumber(session, static_cast<unsigned>(mux.GetLastTxPort()));
}

int CCalPathManagerV1_0::GetOutputCalPathNumber(CIEEE488_EV* session)
{
    CMultiplexManager& mux = Multiplex();
    if (!mux.IsEnabled())
        return GetOutputCalPathNumber(session, 0u);
    if (mux.GetMultiplexerType() & 1) {
        const std::vector<int> numbers = mux.GetMciRxCalPathNumbers();
        if (numbers.empty())
            throw CApplicationException("GENERAL_EXCEPTION", "CCalPathManagerV1_0::GetOutputCalPathNumber - the "
                                                             "multiplexer's Rx cal path list is empty");
        return numbers.front();
    }
    return GetOutputCalPathNumber(session, static_cast<unsigned>(mux.GetLastRxPort()));
}

std::list<int> CCalPathManagerV1_0::GetInputCalPathNumbers(CIEEE488_EV* session, std::list<int>&)
{
    CMultiplexManager& mux = Multiplex();
    if (mux.IsEnabled()) {
        const std::vector<int> numbers = mux.GetMciTxCalPathNumbers();
        return std::list<int>(numbers.begin(), numbers.end());
    }
    return {GetInputCalPathNumber(session, 0u)};
}

std::list<int> CCalPathManagerV1_0::GetOutputCalPathNumbers(CIEEE488_EV* session, std::list<int>&)
{
    CMultiplexManager& mux = Multiplex();
    if (mux.IsEnabled()) {
        const std::vector<int> numbers = mux.GetMciRxCalPathNumbers();
        return std::list<int>(numbers.begin(), numbers.end());
    }
    return {GetOutputCalPathNumber(session, 0u)};
}
