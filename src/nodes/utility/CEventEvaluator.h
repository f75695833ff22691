#pragma once
// Test node that enables diagnostic events on the phone, counts what the
// phone reports and judges the counts (blocking, or split over an enabling
// and a collecting instance). Its algorithm and input-data-set builder come
// with the common utility nodes; this class holds the parameters.
#include <cstdint>
#include <string>

#include "core/nodebase/CCommonAlgorithmManager.h"

class CEventEvaluator : public CCommonAlgorithmManager {
public:
    CEventEvaluator();

    // Field order of the parameters.
    std::string m_listOfEvents = "324";
    int32_t m_waitDuration = 100;
    std::string m_eventsCountMax = "0";
    std::string m_eventsCountMin = "0";
    int32_t m_clearAllOtherEvents = 0;
    int32_t m_eventCollectionMode = 0;
};

class DEVud_EventEvaluator : public CEventEvaluator {};
