#pragma once
// The cal path numbers of a tester's session: the station's cal path manager
// (the repository's "<equipment>_Input_0_CalPathNumber" keys) unless a test
// installs another source.
#include "equipment/CIEEE488_EV.h"

class ITesterCalPaths {
public:
    virtual ~ITesterCalPaths() = default;
    // The input (receive) and output (transmit) cal path numbers of the
    // session's equipment.
    virtual int GetInputCalPathNumber(CIEEE488_EV* session) = 0;
    virtual int GetOutputCalPathNumber(CIEEE488_EV* session) = 0;
};

// The installed source, else the station's cal path manager.
ITesterCalPaths& GetTesterCalPaths();
// Installs a source (not owned); nullptr removes it.
void SetTesterCalPaths(ITesterCalPaths* source);
