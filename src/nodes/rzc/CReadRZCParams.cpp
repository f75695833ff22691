#include "nodes/rzc/CReadRZCParams.h"

#include "nodes/registry/TestClassFunctions.h"
#include "sweep/RZCParamStore.h"

bool CReadRZCParams::Run()
{
    RZCReadRequest request;
    request.boardIdList = boardIdList;
    request.directory = paramsDirectory;
    request.file = paramsFile;
    request.validateDirectory = [this](std::string& path) { return ValidateLinkedFilePath(path, true); };
    request.resolveFile = [this](std::string& path) { ResolveLinkedFilePath(path); };
    return RZCReadParamFiles(std::move(request));
}

bool CReadRZCParams::ParseParamsFile(const std::string& path, bool isBoardFile)
{
    return RZCParseParamsFile(path, isBoardFile);
}

void CReadRZCParams::GetSweepParams(int32_t techCode, int32_t sweepType, int32_t band, int32_t subBand,
                                    int32_t instance, ESCParamBlock& block, std::vector<std::string>& errors)
{
    RZCGetSweepParams(techCode, sweepType, band, subBand, instance, block, errors);
}

VOVIRE_CTestClassInfo* DEVud_ReadRZCParams::GetClassInfo() { return FindTestClassInfo("DEVud_ReadRZCParams"); }

VOVIRE_CTest* CreateDEVud_ReadRZCParams() { return new DEVud_ReadRZCParams(); }

void DeclareDEVud_ReadRZCParams(VOVIRE_CTestClassInfo& c)
{
    using N = CReadRZCParams;
    DeclareCommonTestParameters(c, false);
    c.DeclareStringParameter("Board Id's List", 4, 4, &N::boardIdList, "", 1, "",
                             "Comma-separated list of Board ID's which indicate an older RF card revision and using a "
                             "reference ZBK is recommended",
                             0, "");
    c.DeclareStringParameter("RF Cal Input Params Directory", 4, 4, &N::paramsDirectory, "", 1, "",
                             "Directory containing set of (one or more) RF Cal Params files", 0, "");
    c.DeclareStringParameter("RF Cal Input Params File", 4, 4, &N::paramsFile, "", 1, "", "RF Cal Params file path", 0,
                             "");
}
