#pragma once
// The VISA calls the VISA transport makes: a system VISA shared library
// (station setting "VISALibraryPath", default "libvisa.so") bound with
// dlopen when one is installed, else built-in resources for TCPIP SOCKET,
// TCPIP INSTR (VXI-11) and ASRL.
#include <cstdint>

namespace VisaLibrary {

using ViStatus = int32_t;
using ViSession = uint32_t;
using ViAttr = uint32_t;

inline constexpr ViStatus VI_SUCCESS = 0;
inline constexpr ViStatus VI_SUCCESS_TERM_CHAR = 0x3FFF0005;
inline constexpr ViStatus VI_SUCCESS_MAX_CNT = 0x3FFF0006;
inline constexpr ViStatus VI_ERROR_TMO = static_cast<ViStatus>(0xBFFF0015);
inline constexpr ViStatus VI_ERROR_RSRC_NFOUND = static_cast<ViStatus>(0xBFFF0011);
inline constexpr ViStatus VI_ERROR_INV_OBJECT = static_cast<ViStatus>(0xBFFF000E);
inline constexpr ViStatus VI_ERROR_IO = static_cast<ViStatus>(0xBFFF003E);
inline constexpr ViStatus VI_ERROR_NSUP_ATTR = static_cast<ViStatus>(0xBFFF001D);
inline constexpr ViAttr VI_ATTR_TMO_VALUE = 0x3FFF001A;
inline constexpr ViAttr VI_ATTR_TERMCHAR = 0x3FFF0018;
inline constexpr ViAttr VI_ATTR_TERMCHAR_EN = 0x3FFF0038;
inline constexpr ViAttr VI_ATTR_SEND_END_EN = 0x3FFF0016;
inline constexpr ViAttr VI_ATTR_INTF_TYPE = 0x3FFF0171;
inline constexpr ViAttr VI_ATTR_RSRC_CLASS = 0xBFFF0001;

struct Api {
    ViStatus (*viOpenDefaultRM)(ViSession*);
    ViStatus (*viOpen)(ViSession, const char*, uint32_t, uint32_t, ViSession*);
    ViStatus (*viClose)(ViSession);
    ViStatus (*viGetAttribute)(ViSession, ViAttr, void*);
    ViStatus (*viSetAttribute)(ViSession, ViAttr, uint64_t);
    ViStatus (*viRead)(ViSession, unsigned char*, uint32_t, uint32_t*);
    ViStatus (*viWrite)(ViSession, const unsigned char*, uint32_t, uint32_t*);
    ViStatus (*viClear)(ViSession);
};

// The system library when it loads, else the built-in resources.
const Api& Get();
// The built-in resources alone.
const Api& BuiltIn();

} // namespace VisaLibrary
