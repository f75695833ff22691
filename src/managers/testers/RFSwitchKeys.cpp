#include "managers/testers/RFSwitchKeys.h"

#include "repository/IGlobalRepository.h"

void RFSwitchKeys::Reset() const
{
    GetGlobalRepository()->SetBool(capability_, false, 3);
    GetGlobalRepository()->SetInt(position_, 0, 3);
}

void RFSwitchKeys::Enable() const { GetGlobalRepository()->SetBool(capability_, true, 3); }

bool RFSwitchKeys::IsEnabled() const { return GetGlobalRepository()->GetBool(capability_); }

void RFSwitchKeys::SetPosition(unsigned position) const
{
    if (IsEnabled())
        GetGlobalRepository()->SetInt(position_, static_cast<int>(position), 3);
}

int RFSwitchKeys::Position() const { return GetGlobalRepository()->GetInt(position_); }
