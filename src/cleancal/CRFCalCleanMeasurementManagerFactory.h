#pragma once
// Hands out the one process-wide measurement manager of the station's tester
// family (see TesterSelection.h); each class is made on first selection.
#include "cleancal/IRFCalCleanMeasurementManager.h"
#include "cleancal/TesterSelection.h"

class CRFCalCleanMeasurementManagerFactory {
public:
    // Never null; throws when nothing is selected or the selected class is
    // not built yet.
    static IRFCalCleanMeasurementManager* getObject();
    // Class name of the family's measurement manager.
    static const char* ClassNameOf(TesterFamily family);
};
