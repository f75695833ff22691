// Registry records of the nodes under test, made from their create and
// declaration functions as the test-class table makes them.
#include "core/VOVIRE_CTest.h"
#include "nodes/utility/UtilityNodeFactories.h"

VOVIRE_CTestClassInfo g_testDlfLoggingClass(&CreateDEVud_DLFLogging, &DeclareDEVud_DLFLogging, "DEVud_DLFLogging", "1");
VOVIRE_CTestClassInfo g_testEventEvaluatorClass(&CreateDEVud_EventEvaluator, &DeclareDEVud_EventEvaluator,
                                                "DEVud_EventEvaluator", "1");
VOVIRE_CTestClassInfo g_testCheckPhoneCommClass(&CreateDEVud_CheckPhoneCommAndPhoneMode,
                                                &DeclareDEVud_CheckPhoneCommAndPhoneMode,
                                                "DEVud_CheckPhoneCommAndPhoneMode", "1");
