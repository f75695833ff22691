#include "sweep/CFBRxadditionalGainRecordsGeneration.h"

#include "base/CApplicationException.h"
#include "phonelib/caldata/DlixFbrxApi.h"
#include "phonelib/caldata/EscRecordArray.h"
#include "phonelib/caldata/FbrxAdditionalGainJob.h"

CFBRxadditionalGainRecordsGeneration::CFBRxadditionalGainRecordsGeneration(const ESCFBRxReductionParams& p,
                                                                           std::vector<ESCSweepRecord>& records)
    : params(p)
{
    if (records.empty())
        throw CApplicationException("GENERAL_EXCEPTION", "Input Record is empty ",
                                    "CFBRxadditionalGainRecordsGeneration::CFBRxadditionalGainRecordsGeneration", 1602,
                                    "");
    inputCount = uint16_t(records.size());
    input = records.data();
    outputCount = uint16_t(2 * records.size());
    output.resize(outputCount);
}

bool CFBRxadditionalGainRecordsGeneration::GenerateAdditionalRecords()
{
    FBRxGainRecordParams settings{};
    // The generate and reference FBRx modes of the generator: 1 from 3.
    settings.generateMode = 1;
    settings.referenceMode = 3;
    switch (params.reductionMethod) {
    case 0:
        settings.technique = 0;
        break;
    case 1:
        settings.technique = 1;
        settings.gainOffset = params.gainRatioDb;
        break;
    default:
        throw CApplicationException("GENERAL_EXCEPTION", "Invalid FB Gain Cal Reduction Method.",
                                    "CFBRxadditionalGainRecordsGeneration::GenerateAdditionalRecords", 385, "");
    }
    EscRecordArray destination{outputCount, output.data()};
    EscRecordArray source{inputCount, input};
    return DLIX_DEVUD_Generate_FBRx_Additional_Gain_Records(&destination, &source, &settings) != 0;
}
