#pragma once
// Shared pieces of the tester-manager tests: a temporary installation root,
// a fresh station equipment list and emulated testers behind VISA SOCKET
// resources.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/CApplicationException.h"
#include "equipment/CIEEE488_EVFactory.h"
#include "instrument_emulator/InstrumentEmulator.h"
#include "logging/streams/MessageCallback.h"
#include "repository/IGlobalRepository.h"
#include "repository/config/EquipmentConfiguration.h"
#include "support/TempInstallRoot.h"

namespace tester_test {

inline test_support::TempInstallRoot& InstallRoot()
{
    static test_support::TempInstallRoot root("rfcal_managers");
    return root;
}

// Empties the station's equipment list and closes every session.
inline void FreshStation()
{
    InstallRoot();
    CIEEE488_EVFactory::releaseAllEquipment();
    GetGlobalRepository()->ClearGroup(6);
}

inline std::unique_ptr<instrument_emulator::InstrumentEmulator> MakeEmulator(const std::string& dialectFile)
{
    return std::make_unique<instrument_emulator::InstrumentEmulator>(
        instrument_emulator::Dialect::LoadFile(std::string(RFCAL_DIALECT_DIR) + "/" + dialectFile));
}

// Adds a station item reached at an emulator's raw TCP port.
inline void AddTester(const std::string& id, const std::string& name, int port)
{
    GetGlobalRepository()->AddEquipmentConfigItem(EquipmentConfigTypes::VisaConnection(
        id, name, "CP", "TCPIP0::127.0.0.1::" + std::to_string(port) + "::SOCKET", {}));
}

// Adds a station item that cannot be opened (nothing listens there).
inline void AddUnreachableTester(const std::string& id, const std::string& name)
{
    GetGlobalRepository()->AddEquipmentConfigItem(
        EquipmentConfigTypes::VisaConnection(id, name, "CP", "TCPIP0::127.0.0.2::5025::SOCKET", {}));
}

// The commands an emulator received since the last call.
class CommandCursor {
public:
    explicit CommandCursor(const instrument_emulator::InstrumentEmulator& emulator) : emulator_(emulator) {}
    std::vector<std::string> Next()
    {
        std::vector<std::string> all = emulator_.CommandLog();
        std::vector<std::string> fresh(all.begin() + static_cast<long>(seen_), all.end());
        seen_ = all.size();
        return fresh;
    }

private:
    const instrument_emulator::InstrumentEmulator& emulator_;
    size_t seen_ = 0;
};

// The commands an emulator received since the last call, once it has read
// them all: an identification query of the session ends the exchange and is
// left out of the result.
inline std::vector<std::string> SentSince(CIEEE488_EV* session, CommandCursor& cursor)
{
    session->Query("*IDN?");
    std::vector<std::string> log = cursor.Next();
    if (!log.empty())
        log.pop_back();
    return log;
}

// Collects the texts of a message stream while it lives.
class StreamCapture {
public:
    explicit StreamCapture(MessageCallback& hook) : hook_(hook)
    {
        hook_.Bind(&texts, [](void* context, const std::string& text) {
            static_cast<std::vector<std::string>*>(context)->push_back(text);
        });
    }
    ~StreamCapture() { hook_.Bind(nullptr, nullptr); }
    StreamCapture(const StreamCapture&) = delete;
    StreamCapture& operator=(const StreamCapture&) = delete;

    std::vector<std::string> texts;

private:
    MessageCallback& hook_;
};

struct Failure {
    std::string name;
    std::string message;
    std::string file;
    int line = 0;
    bool operator==(const Failure&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Failure& f)
{
    return os << f.name << " | " << f.message << " | " << f.file << " | " << f.line;
}

// A manager error: "GENERAL_EXCEPTION" without a source location.
inline Failure General(const std::string& text) { return Failure{"GENERAL_EXCEPTION", text, "", -1}; }

template <class F>
Failure FailureOf(F&& call)
{
    try {
        call();
    } catch (const CApplicationException& e) {
        Failure f{e.GetName(), e.GetMessageText(), "", 0};
        int32_t line = 0;
        e.GetSourceLocation(f.file, line);
        f.line = line;
        return f;
    }
    return {"", "no exception", "", 0};
}

} // namespace tester_test
