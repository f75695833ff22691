#pragma once
// The cal path numbers of a tester's session, as the station's cal path
// manager gives them. The tester managers sit below the test environment
// manager that owns those numbers, so that manager installs its answer here;
// until one is installed, asking throws "not available in this build yet".
#include "equipment/CIEEE488_EV.h"

class ITesterCalPaths {
public:
    virtual ~ITesterCalPaths() = default;
    // The input (receive) and output (transmit) cal path numbers of the
    // session's equipment.
    virtual int GetInputCalPathNumber(CIEEE488_EV* session) = 0;
    virtual int GetOutputCalPathNumber(CIEEE488_EV* session) = 0;
};

// The installed source; throws when none is installed.
ITesterCalPaths& GetTesterCalPaths();
// Installs a source (not owned); nullptr removes it.
void SetTesterCalPaths(ITesterCalPaths* source);
