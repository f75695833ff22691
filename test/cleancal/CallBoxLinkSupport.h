#pragma once
// Shared pieces of the call-box link-manager tests: the station's cal paths
// (input 11, output 12, auxiliary output 13) over the path-loss fixture, an
// emulated tester as Call_Processor1 with a link manager made on it, and a
// correction-list store that answers frequency read-backs in hertz as the
// testers do (they take "MHz" lists).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "CleanCalTestSupport.h"
#include "cleancal/CleanCalServices.h"
#include "equipment/CIEEE488_EVFactory.h"
#include "instrument_emulator/InstrumentEmulator.h"
#include "logging/streams/MessageCallback.h"
#include "platform/WinFormat.h"
#include "repository/TextHelpers.h"
#include "repository/config/EquipmentConfiguration.h"
#include "repository/pathloss/CCalibrationManagerFactory.h"
#include "repository/pathloss/ICalibrationManager.h"

namespace callbox_test {

using Lines = std::vector<std::string>;

class StationCalPaths : public ICalPathProvider {
public:
    int32_t GetOutputCalPath(CIEEE488_EV*) override { return 12; }
    int32_t GetInputCalPath(CIEEE488_EV*) override { return 11; }
    int32_t GetAuxOutputCalPath(CIEEE488_EV*) override { return 13; }
};

// A tester's correction lists: "<set> <list>" stores the list (frequencies
// as given, e.g. "2140MHz"), "<query>" answers it with the frequencies in
// hertz. The dialect still sees every command.
class CorrectionLists {
public:
    CorrectionLists(std::string frequencyCommand, std::string gainCommand)
        : frequencyCommand_(std::move(frequencyCommand)), gainCommand_(std::move(gainCommand)) {}

    bool Handle(const std::string& command, std::optional<std::string>& reply) {
        std::lock_guard<std::mutex> g(lock_);
        if (Matches(command, frequencyCommand_ + "?")) {
            reply = Hertz(frequencies_);
            return true;
        }
        if (Matches(command, gainCommand_ + "?")) {
            reply = gains_;
            return true;
        }
        if (StartsWith(command, frequencyCommand_ + " ")) frequencies_ = command.substr(frequencyCommand_.size() + 1);
        if (StartsWith(command, gainCommand_ + " ")) gains_ = command.substr(gainCommand_.size() + 1);
        return false;
    }
    // Replaces a stored list (frequencies as the tester reports them, Hz).
    void SetRawReply(const std::string& hertz, const std::string& gains) {
        std::lock_guard<std::mutex> g(lock_);
        rawFrequencies_ = hertz;
        frequencies_.clear();
        gains_ = gains;
    }

private:
    static bool StartsWith(const std::string& text, const std::string& head) {
        return text.size() >= head.size() && StripWhitespaceToUpper(text.substr(0, head.size())) ==
                                                 StripWhitespaceToUpper(head);
    }
    static bool Matches(const std::string& text, const std::string& query) {
        return StripWhitespaceToUpper(text) == StripWhitespaceToUpper(query);
    }
    std::string Hertz(const std::string& list) const {
        if (list.empty()) return rawFrequencies_;
        std::string out;
        for (const std::string& item : SplitString(list, ',')) {
            if (!out.empty()) out += ",";
            out += platform::WinFormat("%.6E", std::strtod(item.c_str(), nullptr) * 1e6);
        }
        return out;
    }

    std::mutex lock_;
    std::string frequencyCommand_;
    std::string gainCommand_;
    std::string frequencies_;
    std::string rawFrequencies_;
    std::string gains_;
};

// An emulated tester from `dialect` as the station's Call_Processor1 named
// `name`, the path-loss fixture and the cal paths; the measurement-manager
// factory answers for a station without a call processor name (the testers'
// own measurement managers are not part of this build), which applies path
// losses.
template <class Link>
class CallBoxLink : public ::testing::Test {
protected:
    CallBoxLink(const char* dialect, const char* name) : dialect_(dialect), name_(name) {}

    void SetUp() override {
        cleancal_test::InstallRoot();
        cleancal_test::SetCallProcessor(nullptr, nullptr);
        CIEEE488_EVFactory::releaseAllEquipment();
        GetGlobalRepository()->ClearGroup(6);
        ResetCommonManagers();
        GetCalibrationManager()->Open(std::string(RFCAL_SOURCE_DIR) + "/testing/fixtures/pathloss/caldb_callbox.xml");
        GetCalibrationManager()->SetConfiguration("CALLBOX");
        cleancal_services::SetCalPathManager(&paths);
        emulator = std::make_unique<instrument_emulator::InstrumentEmulator>(instrument_emulator::Dialect::LoadFile(
            std::string(RFCAL_SOURCE_DIR) + "/testing/instrument_emulator/dialects/" + dialect_));
        const int port = emulator->StartTcp();
        GetGlobalRepository()->AddEquipmentConfigItem(EquipmentConfigTypes::VisaConnection(
            "Call_Processor1", name_, "CP", "TCPIP0::127.0.0.1::" + std::to_string(port) + "::SOCKET", {}));
        link = std::make_unique<Link>();
        ASSERT_NE(link->GetSession(), nullptr);
        // The family's measurement manager is not in this build: the
        // measurement side answers as for a station without a tester name.
        cleancal_test::SetCallProcessor(nullptr, nullptr);
        ErrorStreamHook.Bind(&errors, [](void* context, const std::string& text) {
            static_cast<Lines*>(context)->push_back(text);
        });
        DebugStreamHook.Bind(&debug, [](void* context, const std::string& text) {
            static_cast<Lines*>(context)->push_back(text);
        });
        Sent();
    }
    void TearDown() override {
        ErrorStreamHook.Bind(nullptr, nullptr);
        DebugStreamHook.Bind(nullptr, nullptr);
        link.reset();
        ResetCommonManagers();
        cleancal_services::SetCalPathManager(nullptr);
        CIEEE488_EVFactory::releaseAllEquipment();
        GetGlobalRepository()->ClearGroup(6);
    }
    virtual void ResetCommonManagers() = 0;

    // The commands the tester received since the last call, once it has
    // read them all (an identification query closes the exchange and is
    // left out).
    Lines Sent() {
        link->GetSession()->Query("*IDN?");
        const Lines all = emulator->CommandLog();
        Lines out(all.begin() + static_cast<long>(seen), all.end() - 1);
        seen = all.size();
        seenMessages = emulator->MessageLog().size();
        return out;
    }
    // The same as whole program messages (texts joined with ";" as sent).
    Lines SentMessages() {
        link->GetSession()->Query("*IDN?");
        const Lines all = emulator->MessageLog();
        Lines out(all.begin() + static_cast<long>(seenMessages), all.end() - 1);
        seenMessages = all.size();
        seen = emulator->CommandLog().size();
        return out;
    }
    void Personality(int32_t personality) { link->TE_Set_Personality_To_Use(personality, true); }
    void Technology(int32_t technology) {
        std::string name, version;
        link->TE_Set_Technology(technology, name, version);
    }
    // A channel change of the stored band (losses cleared and applied).
    void Channel(int32_t channel) {
        double none = 0.0;
        link->TE_Set_Channel(channel, none, none);
    }

    StationCalPaths paths;
    std::unique_ptr<instrument_emulator::InstrumentEmulator> emulator;
    std::unique_ptr<Link> link;
    Lines errors;
    Lines debug;
    size_t seen = 0;
    size_t seenMessages = 0;

private:
    std::string dialect_;
    std::string name_;
};

}  // namespace callbox_test
