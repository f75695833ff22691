#include "cleancal/CRFLinkManagerFactory.h"

#include <sstream>

#include "base/CApplicationException.h"
#include "cleancal/CRFLinkManager_8820.h"
#include "cleancal/CRFLinkManager_8960.h"
#include "cleancal/CRFLinkManager_CMU.h"
#include "cleancal/CRFLinkManager_CMW.h"
#include "cleancal/CRFLinkManager_E6601.h"
#include "cleancal/CRFLinkManager_ZentrovaSCPI.h"
#include "cleancal/CleanCalServices.h"
#include "cleancal/NrTesterLinkManagers.h"
#include "cleancal/SignalGeneratorLinkManagers.h"

const char* CRFLinkManagerFactory::ClassNameOf(TesterFamily family) {
    switch (family) {
        case TesterFamily::E6601: return "CRFLinkManager_E6601";
        case TesterFamily::HP8960: return "CRFLinkManager_8960";
        case TesterFamily::MT8820: return "CRFLinkManager_8820";
        case TesterFamily::MS2830: return "CRFLinkManager_2830";
        case TesterFamily::EXG: return "CRFLinkManager_EXG";
        case TesterFamily::CMU: return "CRFLinkManager_CMU";
        case TesterFamily::CMW: return "CRFLinkManager_CMW";
        case TesterFamily::ZentrovaSCPI: return "CRFLinkManager_ZentrovaSCPI";
        case TesterFamily::E7760: return "CRFLinkManager_E7760";
        case TesterFamily::IQGIG: return "CRFLinkManager_IQGIG";
        case TesterFamily::MT8000: return "CRFLinkManager_MT8000";
        case TesterFamily::CMP200: return "CRFLinkManager_CMP200";
        case TesterFamily::UXM: return "CRFLinkManager_UXM";
        case TesterFamily::NoCP: return "CRFLinkManager_NoCP";
    }
    return "";
}

IRFLinkManager* CRFLinkManagerFactory::getObject() {
    static CRFLinkManagerFactory selector;
    (void)selector;
    const TesterSelectionInput input = ReadTesterSelectionInput();
    const std::optional<TesterFamily> family = SelectTesterFamily(input);
    if (!family) {
        std::ostringstream m;
        m << "Unknown or unsupported RF Link Manager version requested, version: " << input.modelName
          << ". Check equipment database input file Call_Processor1 Name entry." << "CRFLinkManagerFactory::getObject";
        throw CApplicationException("GENERAL_EXCEPTION", m.str(), "", -1, "");
    }
    switch (*family) {
        case TesterFamily::MS2830: return CRFLinkManager_2830::GetInstance();
        case TesterFamily::EXG: return CRFLinkManager_EXG::GetInstance();
        case TesterFamily::NoCP: return CRFLinkManager_NoCP::GetInstance();
        case TesterFamily::UXM: return CRFLinkManager_UXM::GetInstance();
        case TesterFamily::CMP200: return CRFLinkManager_CMP200::GetInstance();
        case TesterFamily::MT8000: return CRFLinkManager_MT8000::GetInstance();
        case TesterFamily::IQGIG: return CRFLinkManager_IQGIG::GetInstance();
        case TesterFamily::E7760: return CRFLinkManager_E7760::GetInstance();
        case TesterFamily::CMW: return CRFLinkManager_CMW::GetInstance();
        case TesterFamily::ZentrovaSCPI: return CRFLinkManager_ZentrovaSCPI::GetInstance();
        case TesterFamily::E6601: return CRFLinkManager_E6601::GetInstance();
        case TesterFamily::HP8960: return CRFLinkManager_8960::GetInstance();
        case TesterFamily::MT8820: return CRFLinkManager_8820::GetInstance();
        case TesterFamily::CMU: return CRFLinkManager_CMU::GetInstance();
        default: cleancal_services::ThrowNotAvailable(CRFLinkManagerFactory::ClassNameOf(*family));
    }
}
