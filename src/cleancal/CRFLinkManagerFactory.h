#pragma once
// Hands out the one process-wide link manager of the station's tester
// family, chosen by the same rule as the measurement manager.
#include "cleancal/IRFLinkManager.h"
#include "cleancal/TesterSelection.h"

class CRFLinkManagerFactory {
public:
    virtual ~CRFLinkManagerFactory() = default;
    // Never null; throws when nothing is selected or the selected class is
    // not built yet.
    static IRFLinkManager* getObject();
    static const char* ClassNameOf(TesterFamily family);
};
