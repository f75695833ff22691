#pragma once
// Create and declaration functions of the utility test nodes built here, for
// the test-class table: one pair per registered class name.
class VOVIRE_CTest;
class VOVIRE_CTestClassInfo;

VOVIRE_CTest* CreateDEVud_DLFLogging();
void DeclareDEVud_DLFLogging(VOVIRE_CTestClassInfo& classInfo);

VOVIRE_CTest* CreateDEVud_EventEvaluator();
void DeclareDEVud_EventEvaluator(VOVIRE_CTestClassInfo& classInfo);

VOVIRE_CTest* CreateDEVud_CheckPhoneCommAndPhoneMode();
void DeclareDEVud_CheckPhoneCommAndPhoneMode(VOVIRE_CTestClassInfo& classInfo);
