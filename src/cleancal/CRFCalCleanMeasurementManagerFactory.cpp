#include "cleancal/CRFCalCleanMeasurementManagerFactory.h"

#include <sstream>

#include "base/CApplicationException.h"
#include "cleancal/CRFCalCleanMeasurementManager_8820.h"
#include "cleancal/CRFCalCleanMeasurementManager_8960.h"
#include "cleancal/CRFCalCleanMeasurementManager_ZentrovaSCPI.h"
#include "cleancal/CleanCalServices.h"
#include "cleancal/StubMeasurementManagers.h"

const char* CRFCalCleanMeasurementManagerFactory::ClassNameOf(TesterFamily family) {
    switch (family) {
        case TesterFamily::E6601: return "CRFCalCleanMeasurementManager_E6601";
        case TesterFamily::HP8960: return "CRFCalCleanMeasurementManager_8960";
        case TesterFamily::MT8820: return "CRFCalCleanMeasurementManager_8820";
        case TesterFamily::MS2830: return "CRFCalCleanMeasurementManager_2830";
        case TesterFamily::EXG: return "CRFCalCleanMeasurementManager_EXG";
        case TesterFamily::CMU: return "CRFCalCleanMeasurementManager_CMU";
        case TesterFamily::CMW: return "CRFCalCleanMeasurementManager_CMW";
        case TesterFamily::ZentrovaSCPI: return "CRFCalCleanMeasurementManager_ZentrovaSCPI";
        case TesterFamily::E7760: return "CRFCalCleanMeasurementManager_E7760";
        case TesterFamily::IQGIG: return "CRFCalCleanMeasurementManager_IQGIG";
        case TesterFamily::MT8000: return "CRFCalCleanMeasurementManager_MT8000";
        case TesterFamily::CMP200: return "CRFCalCleanMeasurementManager_CMP200";
        case TesterFamily::UXM: return "CRFCalCleanMeasurementManager_UXM";
        case TesterFamily::NoCP: return "CRFCalCleanMeasurementManager_NoCP";
    }
    return "";
}

IRFCalCleanMeasurementManager* CRFCalCleanMeasurementManagerFactory::getObject() {
    const TesterSelectionInput input = ReadTesterSelectionInput();
    const std::optional<TesterFamily> family = SelectTesterFamily(input);
    if (!family) {
        std::ostringstream m;
        m << "Unknown or unsupported DEVud Measurement Manager version requested, version: " << input.modelName
          << ". Check equipment database input file Call_Processor1 Name entry."
          << "CRFCalCleanMeasurementManagerFactory::getObject";
        throw CApplicationException("GENERAL_EXCEPTION", m.str(), "", -1, "");
    }
    switch (*family) {
        case TesterFamily::MS2830: return CRFCalCleanMeasurementManager_2830::GetInstance();
        case TesterFamily::EXG: return CRFCalCleanMeasurementManager_EXG::GetInstance();
        case TesterFamily::NoCP: return CRFCalCleanMeasurementManager_NoCP::GetInstance();
        case TesterFamily::ZentrovaSCPI: return CRFCalCleanMeasurementManager_ZentrovaSCPI::GetInstance();
        case TesterFamily::HP8960: return CRFCalCleanMeasurementManager_8960::GetInstance();
        case TesterFamily::MT8820: return CRFCalCleanMeasurementManager_8820::GetInstance();
        default: cleancal_services::ThrowNotAvailable(ClassNameOf(*family));
    }
}
