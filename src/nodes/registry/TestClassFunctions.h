#pragma once
// Create and declaration functions of the built test classes, as the
// generated class table refers to them.

#include "cleancal/CRFCal_Init.h"
#include "core/VOVIRE_CTest.h"
#include "nodes/utility/UtilityNodeFactories.h"

VOVIRE_CTest* CreateDEVud_SetConfigItem();
void DeclareDEVud_SetConfigItem(VOVIRE_CTestClassInfo& record);
VOVIRE_CTest* CreateDEVud_Sleep();
void DeclareDEVud_Sleep(VOVIRE_CTestClassInfo& record);
VOVIRE_CTest* CreateDEVud_InitializeDataLogging();
void DeclareDEVud_InitializeDataLogging(VOVIRE_CTestClassInfo& record);
VOVIRE_CTest* CreateDEVud_KIVRA_InitializeDataLogging();
void DeclareDEVud_KIVRA_InitializeDataLogging(VOVIRE_CTestClassInfo& record);
VOVIRE_CTest* CreateDEVud_FinalizeDataLogging();
void DeclareDEVud_FinalizeDataLogging(VOVIRE_CTestClassInfo& record);
VOVIRE_CTest* CreateDEVud_KIVRA_FinalizeDataLogging();
void DeclareDEVud_KIVRA_FinalizeDataLogging(VOVIRE_CTestClassInfo& record);
VOVIRE_CTest* CreateDEVud_ReadRZCParams();
void DeclareDEVud_ReadRZCParams(VOVIRE_CTestClassInfo& record);
