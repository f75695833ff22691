#pragma once
// Hands the phone access layer (phone resets and power cycles) the bench
// power supply of the common test environment manager.
void InstallPhonePowerSupplyBridge();
