#include "nodes/utility/CEventEvaluator.h"

#include "nodes/utility/NodeAlgorithms.h"
#include "nodes/utility/UtilityNodeFactories.h"

CEventEvaluator::CEventEvaluator() : CCommonAlgorithmManager(CTestID("EventEvaluator"), EventEvaluatorAlgorithm())
{
}

void DeclareDEVud_EventEvaluator(VOVIRE_CTestClassInfo& c)
{
    using N = CEventEvaluator;
    DeclareCommonTestParameters(c, false);
    const std::string countNote =
        ". Comma delimited list, one per event, must have the same size with \"List of Events\"\nNOTE: this param "
        "takes effect only when \"Event Collection Mode\" = Blocking or Collect Events Result";
    c.DeclareStringParameter("Events Count Max", 4, 4, &N::m_eventsCountMax, "0", 1, "",
                             "Establishes the pass/fail criteria: the maximum number of events expected" + countNote, 0,
                             "");
    c.DeclareStringParameter("Events Count Min", 4, 4, &N::m_eventsCountMin, "0", 1, "",
                             "Establishes the pass/fail criteria: the minimum number of events expected" + countNote, 0,
                             "");
    c.DeclareIntegerParameter(
        "Clear All Other Events?", 2, 4, &N::m_clearAllOtherEvents, 0, 1, "",
        "If yes, the Dlix API DLIX_DIAG_SetEntireEventMaskState( false ) will be called prior to enabling the desired "
        "event mask. This API will clear the entire event mask on phone before enabling the desired events. With this "
        "flag enabled, phone will only report the events listed in \"List of Events\". \nWARNING: other tools like "
        "LOXN may be affected.",
        4098, "");
    c.DeclareIntegerParameter("Wait Duration", 0, 4, &N::m_waitDuration, 100, 1, "second",
                              "The amount of time to collect events; valid only when \"Event Collection Mode\" = "
                              "Blocking.",
                              0, "");
    c.DeclareIntegerParameter(
        "Event Collection Mode", 0, 4, &N::m_eventCollectionMode, 0, 1, "",
        "Flag to decide if this test should run in a blocking fashion to wait for the events to occur or simply "
        "enable events or collect results.\n0:Blocking = Enable the event mask on phone, wait for the amount of time, "
        "then collect events and do event count statistics;\n1:Enable Events = Enable the event mask on phone and "
        "start collecting result, then exit this node. This mode will allow other nodes to run while it's collecting "
        "events. The result can be collected later;\n2:Collect Event Result = This node will collect the event count "
        "statistics that were enabled by previous Event Evaluator. If no event has been enabled, this node will fail. ",
        256, "0:Blocking;1:Enable Events;2:Collect Events Result");
    c.DeclareStringParameter("List of Events", 4, 4, &N::m_listOfEvents, "324", 1, "",
                             "The comma delimited list of events to collect, duplicates will be removed.", 0, "");
}

VOVIRE_CTest* CreateDEVud_EventEvaluator()
{
    return new DEVud_EventEvaluator();
}
