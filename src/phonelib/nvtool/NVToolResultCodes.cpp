#include "phonelib/nvtool/NVToolResultCodes.h"

#include <array>

const std::string& NVToolResultCodeText(int32_t code)
{
    // A constant table, built once before any handle can ask.
    static const std::array<std::string, 31> texts = {
        "ERROR_FREE",
        "MSXML_FAILED_TO_INSTANTIATE:Check MSMXL6 is installed on target machine",
        "MSXML_FAILED_TO_LOAD_SRC:Check SRC file exists and is well formatted",
        "MSXML_FAILED_TO_SAVE_SRC:Check target path exists",
        "MSXML_FAILED_TO_LOAD_DEF:Check DEF file exists and is well formatted",
        "SOURCE_XML_VALIDATION_FAILED:Fail to validate source xml",
        "DEF_XML_VALIDATION_FAILED:Fail to validate definition xml",
        "FAILED_TO_OPEN_ZBK:Check ZBK exists or path is valid",
        "INDEX_OUT_OF_BOUND",
        "NV_ITEM_NOT_DEFINED",
        "NV_ITEM_NO_VALUE",
        "NV_ITEM_FAILED_TO_SET_VALUE",
        "NV_ITEM_FAILED_TO_GET_VALUE",
        "A NV Item has been defined by a previous load.  The NV item definition is overwritten",
        "Failed to open source file",
        "Failed to open a file for writing JXF",
        "Failed to connect to mobile to read/write NVs",
        "Failed to open HTML file to write. Check file path",
        "Failed to open a ZBK file because TRUX can't get a valid storage from ZBK",
        "Failed to open a filter file to read/write",
        "Failed to read an item from ZBK file",
        "Failed to read an item from Source file",
        "Failed to read single RFNV or EFS item from mobile",
        "Failed to write single RFNV or EFS item to mobile",
        "Failed to open TAR file",
        "Failed to read/write NVs from/to BDF",
        "The select NV item is not Variant Type",
        "Failed to insert data into variant RFV",
        "Incoming string buffer size is too small",
        "The <Datatype> dictionary is empty",
        "UNKNOWN",
    };
    static const std::string none;
    return code >= 0 && code < static_cast<int32_t>(texts.size()) ? texts[static_cast<size_t>(code)] : none;
}
