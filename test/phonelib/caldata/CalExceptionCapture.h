#pragma once
// The calibration store raises TRUX_CalDataManager_Exception as a heap
// object thrown by pointer; the catcher deletes it. Runs f and gives the
// message of the exception it raised, or "(no exception)".
#include <memory>
#include <string>

#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"

template <typename F>
std::string CalExceptionText(F f)
{
    try {
        f();
    } catch (TRUX_CalDataManager_Exception* e) {
        std::unique_ptr<TRUX_CalDataManager_Exception> owned(e);
        return owned->what();
    }
    return "(no exception)";
}

// True when f raised the calibration store's exception (deleted here).
template <typename F>
bool RaisesCalException(F f)
{
    try {
        f();
    } catch (TRUX_CalDataManager_Exception* e) {
        delete e;
        return true;
    }
    return false;
}
