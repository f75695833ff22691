#pragma once
// Cal path numbers: which path of the station's path-loss tables belongs to
// a port of an instrument. Read from the station configuration per equipment
// and port, or from the multiplex manager when a multiplexer shares the
// bench between phones.
#include <list>

class CIEEE488_EV;

class ICalPathManager {
public:
    virtual std::list<int> GetInputCalPathNumbers(CIEEE488_EV* session, std::list<int>& unused) = 0;
    virtual int GetInputCalPathNumber(CIEEE488_EV* session, unsigned port) = 0;
    virtual int GetInputCalPathNumber(CIEEE488_EV* session) = 0;
    virtual std::list<int> GetOutputCalPathNumbers(CIEEE488_EV* session, std::list<int>& unused) = 0;
    virtual int GetOutputCalPathNumber(CIEEE488_EV* session, unsigned port) = 0;
    virtual int GetOutputCalPathNumber(CIEEE488_EV* session) = 0;
    virtual int GetAuxOutputCalPathNumber(CIEEE488_EV* session) = 0;
    virtual int GetCorrectionCalPathNumber(CIEEE488_EV* session) = 0;
    virtual ~ICalPathManager();
};

// The process-wide cal path manager (version "1.0"), created on first use.
ICalPathManager* GetCalPathManager();
