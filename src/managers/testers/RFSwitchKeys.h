#pragma once
// The RF switch keys a tester manager keeps in the global repository for the
// switch driver built into its tester: "<prefix>_RFSWITCH_CAPABILITY" (bool)
// and "<prefix>_RFSWITCH_POSITION" (int), both with lifetime 3.
#include <string>

class RFSwitchKeys {
public:
    explicit RFSwitchKeys(const std::string& prefix)
        : capability_(prefix + "_RFSWITCH_CAPABILITY"), position_(prefix + "_RFSWITCH_POSITION")
    {
    }
    // No switch: capability false, position 0.
    void Reset() const;
    void Enable() const;
    bool IsEnabled() const;
    // Stores the position only while the capability is on.
    void SetPosition(unsigned position) const;
    int Position() const;

private:
    std::string capability_;
    std::string position_;
};
