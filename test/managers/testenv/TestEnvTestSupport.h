#pragma once
// Shared pieces of the test environment manager tests: a fresh station per
// test, bench instruments on emulators behind VISA SOCKET resources, the
// power-supply command texts that the built-in table does not hold, and a
// recording operator prompt.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "../TesterTestSupport.h"
#include "base/CApplicationException.h"
#include "equipment/CEquipCmdInterpreterV1_0.h"
#include "equipment/CIEEE488_EVFactory.h"
#include "equipment/EquipmentCommandTable.h"
#include "instrument_emulator/InstrumentEmulator.h"
#include "managers/testenv/CCommonTestEnvironmentManager_V_1_0.h"
#include "managers/testenv/StationGenerators.h"
#include "pirn/CPIRNInterface.h"
#include "platform/OperatorPrompt.h"
#include "repository/IGlobalRepository.h"
#include "repository/config/EquipmentConfiguration.h"
#include "support/StreamsStationConfig.h"
#include "support/TempInstallRoot.h"
#include "support/WaitUntil.h"

namespace testenv_test {

inline test_support::TempInstallRoot& InstallRoot()
{
    static test_support::TempInstallRoot root("rfcal_testenv");
    static const bool configured = (test_support::WriteStreamsStationConfig(root.Path()), true);
    (void)configured;
    return root;
}

// The bench supply's commands that the built-in table leaves without text,
// as the emulated supply (bench_power_supply.dialect) understands them.
class BenchInterpreter : public IEquipCmdInterpreter {
public:
    BenchInterpreter(const std::string& model, const std::string& type, int row, int kind)
        : table_(model, type, kind, row), type_(type), row_(row), kind_(kind)
    {
    }
    void GetCmdString(const std::string& t, const std::vector<std::string>& p, std::string& out) override
    {
        table_.GetCmdString(t, p, out);
    }
    void GetCmdString(int id, const std::vector<std::string>& p, std::string& out) override
    {
        if (const char* text = Supplement(id))
            table_.GetCmdString(std::string(text), p, out);
        else
            table_.GetCmdString(id, p, out);
    }
    void GetCmdString(const std::string& t, const std::string& p, std::string& out) override
    {
        table_.GetCmdString(t, p, out);
    }
    void GetCmdString(int id, const std::string& p, std::string& out) override
    {
        if (const char* text = Supplement(id))
            table_.GetCmdString(std::string(text), p, out);
        else
            table_.GetCmdString(id, p, out);
    }
    void GetCmdString(int id, std::string& out) override
    {
        if (const char* text = Supplement(id))
            out = text;
        else
            table_.GetCmdString(id, out);
    }

    static RefPtr<IEquipCmdInterpreter> Make(const std::string& model, const std::string& type, int row, int kind)
    {
        return RefPtr<IEquipCmdInterpreter>(new BenchInterpreter(model, type, row, kind));
    }

private:
    const char* Supplement(int id) const
    {
        if (type_ != "PS" || kind_ < 0 || row_ < 0 || EquipmentCommandTable::CellText(kind_, row_, id))
            return nullptr;
        switch (id) {
        case 1: return "MEAS:CURR?";
        case 2: return "*RST";
        case 4: return "MEAS:VOLT?";
        case 5: return "CURR %";
        case 7: return "OUTP OFF";
        default: return nullptr;
        }
    }
    CEquipCmdInterpreterV1_0 table_;
    std::string type_;
    int row_;
    int kind_;
};

// Empties the station, forgets the process-wide objects and resets the
// settings the tests use.
inline void FreshStation()
{
    InstallRoot();
    ReleaseCommonTestEnvironmentManager();
    CPIRNInterface::ReleaseInstance();
    CIEEE488_EVFactory::releaseAllEquipment();
    CIEEE488_EVFactory::SetCmdInterpreterMaker(&BenchInterpreter::Make);
    InstallStationGeneratorServices({});
    IGlobalRepository* repo = GetGlobalRepository();
    repo->ClearGroup(6);
    for (const char* key :
         {"CommonTestEnvironmentManagerVersion", "CTEManagerVoltageSetting", "PowerSupplyOffMethod",
          "PowerSupplyWaitForVoltagePwrDwn", "PowerSupplyOffVoltageThresh", "PIRNAppPort", "PIRNAppPathAndName",
          "PIRNAppStartTOSec", "DeviceControllerProgram", "DeviceControllerTimeoutMs", "Call_Processor1language",
          "Call_Processor1_Input_2_CalPathNumber", "Call_Processor1_Output_0_CalPathNumber",
          "Call_Processor1_AuxOutput_CalPathNumber", "Call_Processor1_Correction_CalPathNumber", "suppressModalDlg"})
        repo->RemoveValue(key);
    repo->SetBool("suppressModalDlg", true, 3);
    repo->SetString("CommonTestEnvironmentManagerVersion", "1.0", 3);
}

inline std::unique_ptr<instrument_emulator::InstrumentEmulator> MakeEmulator(const std::string& dialectFile)
{
    return std::make_unique<instrument_emulator::InstrumentEmulator>(
        instrument_emulator::Dialect::LoadFile(std::string(RFCAL_DIALECT_DIR) + "/" + dialectFile));
}

// Adds a station item reached at an emulator's raw TCP port.
inline void AddInstrument(const std::string& id, const std::string& name, const std::string& type, int port)
{
    GetGlobalRepository()->AddEquipmentConfigItem(EquipmentConfigTypes::VisaConnection(
        id, name, type, "TCPIP0::127.0.0.1::" + std::to_string(port) + "::SOCKET", {}));
}

// The commands an emulator received since the last call; waits (a little)
// for at least `expected` of them, as commands without a reply arrive after
// the call that sent them has returned.
class CommandCursor {
public:
    explicit CommandCursor(const instrument_emulator::InstrumentEmulator& emulator) : emulator_(emulator) {}
    std::vector<std::string> Next(size_t expected = 0)
    {
        test_support::WaitUntil([&] { return emulator_.CommandLog().size() >= seen_ + expected; }, 3000);
        std::vector<std::string> all = emulator_.CommandLog();
        std::vector<std::string> fresh(all.begin() + static_cast<long>(seen_), all.end());
        seen_ = all.size();
        return fresh;
    }

private:
    const instrument_emulator::InstrumentEmulator& emulator_;
    size_t seen_ = 0;
};

// Waits for the emulator to have logged `count` commands; returns the log.
inline std::vector<std::string> LogOf(const instrument_emulator::InstrumentEmulator& emulator, size_t count)
{
    test_support::WaitUntil([&] { return emulator.CommandLog().size() >= count; }, 3000);
    return emulator.CommandLog();
}

// Name, message and source location of the exception a call throws.
using tester_test::Failure;
using tester_test::FailureOf;

// Records every operator prompt and answers with its default at once.
class RecordingPrompt : public platform::IOperatorPrompt {
public:
    RecordingPrompt() { platform::SetOperatorPrompt(this); }
    ~RecordingPrompt() override { platform::SetOperatorPrompt(nullptr); }
    platform::PromptAnswer Ask(const platform::OperatorPromptRequest& request) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        texts_.push_back(request.text);
        return request.defaultAnswer;
    }
    std::vector<std::string> Texts()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return texts_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> texts_;
};

} // namespace testenv_test
