#pragma once

#include <gtest/gtest.h>

#include <string>

#include "phonelib/common/CTRUX_Exception.h"

// Runs f, expects the band helper's exception and returns its message.
template <typename F>
std::string ThrownMessage(F&& f)
{
    try {
        f();
    } catch (const CTRUX_Exception& e) {
        std::string detail = "unset";
        std::int32_t code = 0;
        e.GetDetail(detail, code);
        EXPECT_EQ(e.GetName(), "GENERAL_EXCEPTION");
        EXPECT_EQ(detail, "");
        EXPECT_EQ(code, -1);
        return e.GetMessageText();
    }
    ADD_FAILURE() << "no CTRUX_Exception thrown";
    return {};
}
