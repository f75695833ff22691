#pragma once
// The cal path manager: configuration keys built from the session's
// equipment name, e.g. "Call_Processor1_Input_0_CalPathNumber"; every call
// reads the repository (or the multiplex manager) again.
#include "managers/testenv/ICalPathManager.h"

#include <string>

class IGlobalRepository;
class CMultiplexManager;

class CCalPathManagerV1_0 : public ICalPathManager {
public:
    // The multiplex manager defaults to the process-wide one.
    explicit CCalPathManagerV1_0(IGlobalRepository* repository, CMultiplexManager* multiplex = nullptr);

    std::list<int> GetInputCalPathNumbers(CIEEE488_EV* session, std::list<int>& unused) override;
    int GetInputCalPathNumber(CIEEE488_EV* session, unsigned port) override;
    int GetInputCalPathNumber(CIEEE488_EV* session) override;
    std::list<int> GetOutputCalPathNumbers(CIEEE488_EV* session, std::list<int>& unused) override;
    int GetOutputCalPathNumber(CIEEE488_EV* session, unsigned port) override;
    int GetOutputCalPathNumber(CIEEE488_EV* session) override;
    int GetAuxOutputCalPathNumber(CIEEE488_EV* session) override;
    int GetCorrectionCalPathNumber(CIEEE488_EV* session) override;

private:
    int ReadKey(CIEEE488_EV* session, const std::string& suffix);
    CMultiplexManager& Multiplex();

    IGlobalRepository* repository_;
    CMultiplexManager* multiplex_;
};
