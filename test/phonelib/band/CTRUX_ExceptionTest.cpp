#include "phonelib/common/CTRUX_Exception.h"

#include <gtest/gtest.h>

TEST(CTRUX_Exception, KeepsNameMessageDetailAndCode)
{
    CTRUX_Exception e("GENERAL_EXCEPTION", "bad band", "detail text", -1);
    EXPECT_EQ(e.GetName(), "GENERAL_EXCEPTION");
    EXPECT_EQ(e.GetMessageText(), "bad band");
    std::string detail;
    std::int32_t code = 0;
    e.GetDetail(detail, code);
    EXPECT_EQ(detail, "detail text");
    EXPECT_EQ(code, -1);

    e.SetName("OTHER");
    e.SetMessageText("changed");
    EXPECT_EQ(e.GetName(), "OTHER");
    EXPECT_EQ(e.GetMessageText(), "changed");
}

TEST(CTRUX_Exception, KindsComeFromTheRegistries)
{
    CTRUX_Exception general("GENERAL_EXCEPTION", "m", "", -1);
    EXPECT_FALSE(general.IsKnownKind());
    EXPECT_EQ(general.GetKind(), 0);

    CTRUX_Exception::RegisterKind(CTRUX_Exception::KIND_PHONE, "TEST_PHONE_KIND");
    CTRUX_Exception::RegisterKind(3, "TEST_OTHER_KIND");
    CTRUX_Exception::RegisterKind(7, "TEST_IGNORED_KIND");
    CTRUX_Exception phone("TEST_PHONE_KIND", "m", "", -1);
    CTRUX_Exception other("TEST_OTHER_KIND", "m", "", -1);
    CTRUX_Exception ignored("TEST_IGNORED_KIND", "m", "", -1);
    EXPECT_TRUE(phone.IsKnownKind());
    EXPECT_EQ(phone.GetKind(), 1);
    EXPECT_TRUE(other.IsKnownKind());
    EXPECT_EQ(other.GetKind(), 0);
    EXPECT_FALSE(ignored.IsKnownKind());

    EXPECT_EQ(general.GetKindName(), "GENERAL_EXCEPTION");
    EXPECT_EQ(phone.GetKindName(), "PHONE_EXCEPTION");
    EXPECT_EQ(other.GetKindName(), "GENERAL_EXCEPTION");
    EXPECT_EQ(CTRUX_Exception::KindName(2), "UNKNOWN");
    EXPECT_EQ(CTRUX_Exception::KindName(-1), "UNKNOWN");
}

TEST(CTRUX_Exception, CanBeThrownAndCaughtByValue)
{
    try {
        throw CTRUX_Exception("GENERAL_EXCEPTION", "thrown", "", -1);
    } catch (const CTRUX_Exception& e) {
        EXPECT_EQ(e.GetMessageText(), "thrown");
    }
}
