#pragma once
// A modulation configuration: one modulation type code, named by
// ModCfgTypeToName. Held through RefPtr<CModConfig> and copied with Clone.
#include <cstdint>
#include <string>

class CModConfig {
public:
    explicit CModConfig(uint32_t type) : type_(type) {}
    // An AM configuration: depth in percent, modulation frequency in kHz.
    CModConfig(uint32_t type, double amDepthPercent, double amFrequencyKHz)
        : type_(type), amDepthPercent_(amDepthPercent), amFrequencyKHz_(amFrequencyKHz) {}
    virtual ~CModConfig() = default;
    // A new configuration of the same type, owned by the caller.
    virtual CModConfig* Clone() const { return new CModConfig(type_, amDepthPercent_, amFrequencyKHz_); }
    // True when both have the same type (derived classes add their fields).
    virtual bool IsEqual(const CModConfig& other) const { return type_ == other.GetType(); }
    virtual uint32_t GetType() const { return type_; }
    double GetAMModDepth() const { return amDepthPercent_; }
    double GetAMModFrequency() const { return amFrequencyKHz_; }

private:
    uint32_t type_;
    double amDepthPercent_ = 0.0;
    double amFrequencyKHz_ = 0.0;
};

// The name of a modulation type; throws "GENERAL_EXCEPTION" for a type
// without a name.
std::string ModCfgTypeToName(uint32_t type);
