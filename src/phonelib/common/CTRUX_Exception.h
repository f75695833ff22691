#pragma once

#include <cstdint>
#include <string>

// The phone-control library's exception. Thrown by the band arithmetic, the
// FTM command layer, the calibration data manager and the NV code, always
// with the name "GENERAL_EXCEPTION" and the code -1 unless stated otherwise.
class CTRUX_Exception
{
public:
    // Kind registries: process-wide sets of exception names. Only the phone
    // kind changes what GetKind answers; the others are kept for lookups.
    enum Kind : int
    {
        KIND_GENERAL = 0,
        KIND_PHONE = 1,
        KIND_REGISTRY_2 = 2,
        KIND_REGISTRY_3 = 3,
    };

    CTRUX_Exception(const std::string& name, const std::string& message, const std::string& detail,
                    std::int32_t code);
    virtual ~CTRUX_Exception();

    CTRUX_Exception(const CTRUX_Exception&) = default;
    CTRUX_Exception& operator=(const CTRUX_Exception&) = default;

    virtual void report();
    virtual std::string GetName() const;
    virtual std::string GetMessageText() const;
    virtual void SetName(const std::string& name);
    virtual void SetMessageText(const std::string& message);
    virtual void GetDetail(std::string& detail, std::int32_t& code) const;
    // True when the name is in any of the kind registries.
    virtual bool IsKnownKind() const;
    // 1 when the name is registered as a phone exception, else 0.
    virtual int GetKind() const;
    // The name of GetKind(): "GENERAL_EXCEPTION" or "PHONE_EXCEPTION".
    virtual std::string GetKindName() const;

    // Name of a kind number: "GENERAL_EXCEPTION" for 0, "PHONE_EXCEPTION"
    // for 1, "UNKNOWN" for any other.
    static std::string KindName(int kind);

    // Adds a name to one of the four kind registries (kind 0 to 3); other
    // kinds are ignored. Nothing in the library registers names by itself.
    static void RegisterKind(int kind, const std::string& name);

private:
    std::string m_name;
    std::string m_message;
    std::string m_detail;
    std::int32_t m_code;
};
