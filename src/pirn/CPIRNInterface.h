#pragma once
// Client of the PIRN box application: the program that drives the debug and
// power-control box attached to the phone (phone supply on/off and voltage,
// USB link on/off). The application takes one text command per TCP
// connection on a port of this computer and answers one line.
#include <string>

class CPIRNInterface {
public:
    struct Options {
        int port = 6537;               // the application's port on loopback
        int connectTimeoutMs = 5000;   // bound of the connect
        int replyTimeoutMs = 10000;    // bound of the whole reply
    };

    // The process-wide client, created on first use; its port is the setting
    // "PIRNAppPort" when present, else 6537.
    static CPIRNInterface& Instance();
    // Forgets the process-wide client (the next Instance() builds a new one).
    static void ReleaseInstance();

    explicit CPIRNInterface(const Options& options);
    virtual ~CPIRNInterface();
    CPIRNInterface(const CPIRNInterface&) = delete;
    CPIRNInterface& operator=(const CPIRNInterface&) = delete;

    // "SetPhonePower(ON|OFF)", "SetUSBConnection(ON|OFF)", "SetPhoneVoltage(v)":
    // true when the exchange succeeded and the reply is "no error" in any case.
    bool SetPhonePower(bool on);
    bool SetUSBConnection(bool on);
    bool SetPhoneVoltage(double volts);
    // "GetPIRNVersion()": true with the reply as version when it is not empty.
    bool GetPIRNVersion(std::string& version);
    // Makes sure the application runs, starting it from "PIRNAppPathAndName"
    // and waiting up to "PIRNAppStartTOSec" seconds for it to answer; throws
    // CApplicationException "GENERAL_EXCEPTION" when it cannot.
    void StartPIRN();

    // One exchange: connect to loopback, send the command and "\r\n", read
    // up to "\r\n" or the end of the connection (at most 1024 bytes); the
    // reply has every "\r\n" removed. False on any failure, a time-out or an
    // empty reply; never throws.
    bool SendCommand(const std::string& command, std::string& reply);

    const Options& GetOptions() const { return options_; }

private:
    bool SendWithVerdict(const std::string& command);

    Options options_;
};

// The process-wide client (never null).
CPIRNInterface* GetPIRNInterface();
