#pragma once
// The FTM phone object's fixture: one emulated phone on its port with its
// FTM engine, the service programming code setting removed, and the
// emulator's requests picked by command code.
#include "PhoneTestSupport.h"
#include "phone/CDLIXFTMPhone.h"
#include "phone_emulator/FtmEngine.h"
#include "repository/IGlobalRepository.h"

namespace phone_test {

class DLIXFTMPhoneTest : public PhoneLayerTest {
protected:
    void SetUp() override
    {
        PhoneLayerTest::SetUp();
        phone.Attach(NextPort());
        repository->RemoveValue("ServiceProgrammingCode");
    }
    std::vector<emu::Bytes> RequestsWith(uint8_t code)
    {
        std::vector<emu::Bytes> out;
        for (const emu::Bytes& r : phone.emulator.Requests())
            if (!r.empty() && r[0] == code)
                out.push_back(r);
        return out;
    }
    // Requests of FTM mode `mode` and command `command`, in order.
    std::vector<emu::Bytes> FtmRequests(uint16_t mode, uint16_t command)
    {
        std::vector<emu::Bytes> out;
        for (const emu::Bytes& r : RequestsWith(75))
            if (r.size() >= 6 && r[1] == 11 && (r[2] | (r[3] << 8)) == mode && (r[4] | (r[5] << 8)) == command)
                out.push_back(r);
        return out;
    }

    IGlobalRepository* repository = GetGlobalRepository();
    EmulatedPhone phone;
    emu::FtmEngine ftm{phone.model};
};

} // namespace phone_test
