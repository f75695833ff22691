// One-shot diag senders against the emulated phone.
#include "FamilyFixture.h"

#include "phonelib/diag/TruxDiagSenders.h"

using namespace family;

namespace {

class SmallSenders : public PhoneFixture {};

} // namespace

TEST_F(SmallSenders, RequestsOnTheWire)
{
    phone.SetSubsystemHandler(10, [](const Bytes& r, emu::PhoneState&) { return std::vector<emu::Reply>{{r}}; });
    phone.SetHandler(0x30, [](const Bytes& r, emu::PhoneState&) { return std::vector<emu::Reply>{{r}}; });
    ASSERT_TRUE(TRUX_SendSBIWrite(handle, 1, 0xFF, 0x20, 0x5A));
    EXPECT_EQ(phone.Requests().back(), (Bytes{0x4B, 0x0A, 0x06, 0x00, 0x01, 0x00, 0x0E, 0x00, 0x00, 0x00, 1, 0xFF, 0x20, 0x5A}));
    ASSERT_TRUE(TRUX_SetDipSwitchMask(handle, 0x1234));
    EXPECT_EQ(phone.Requests().back(), (Bytes{0x30, 0x34, 0x12}));
    ASSERT_TRUE(TRUX_SendFtmCommand915(handle, 7, 8, 9));
    EXPECT_EQ(phone.Requests().back(), (Bytes{0x4B, 0x0B, 20, 0, 0x93, 0x03, 0, 0, 0, 0, 7, 8, 9}));
}

TEST_F(SmallSenders, DvtTextComesBackInTheSameBuffer)
{
    phone.SetSubsystemHandler(10, [](const Bytes& r, emu::PhoneState&) {
        Bytes reply(r.begin(), r.begin() + 10);
        for (char c : std::string("READY"))
            reply.push_back(static_cast<uint8_t>(c));
        reply.push_back(0);
        return std::vector<emu::Reply>{{reply}};
    });
    char text[16] = "hello";
    ASSERT_TRUE(TRUX_SendDVTCommandString(handle, text));
    const Bytes sent = phone.Requests().back();
    ASSERT_EQ(sent.size(), 16u);
    EXPECT_EQ(sent[6] | (sent[7] << 8), 16);
    EXPECT_EQ(sent.back(), 0);
    EXPECT_STREQ(text, "READY");

    // a short reply fills only what it holds
    phone.QueueReplies(0x4B, {{Bytes{0x4B, 0x0A, 3, 0, 0, 0, 0, 0, 0, 0, 'O', 'K'}}});
    char shortText[8] = "abcdef";
    ASSERT_TRUE(TRUX_SendDVTCommandString(handle, shortText));
    EXPECT_STREQ(shortText, "OK");

    // a failed exchange leaves the text as it was
    phone.ReplyWithError(0x4B, 19);
    phone.SetSubsystemHandler(10, [](const Bytes& r, emu::PhoneState&) {
        return std::vector<emu::Reply>{{emu::PhoneEmulator::ErrorReply(19, r)}};
    });
    char kept[8] = "stay";
    EXPECT_FALSE(TRUX_SendDVTCommandString(handle, kept));
    EXPECT_STREQ(kept, "stay");
    EXPECT_FALSE(TRUX_SendSBIWrite(handle, 1, 2, 3, 4));
}
