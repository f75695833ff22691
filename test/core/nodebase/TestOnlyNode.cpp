#include "TestOnlyNode.h"

#include "keys/CallbackKeys.h"
#include "logging/CXMLDataLoggerAdapter.h"
#include "logging/IDataLogger.h"

namespace nodebase_test {

const ParamKey kTagKey("Tag");
ParamKey kValueKey("Value");

AlgorithmScript& Script() {
    static AlgorithmScript script;
    return script;
}

void ResetScript() { Script() = AlgorithmScript(); }

std::string TagOf(const RefPtr<IDataSet>& ds) {
    std::string tag = "?";
    if (ds && ds->HasParameter(kTagKey)) ds->GetParameter(kTagKey, tag);
    return tag;
}

void ScriptedAlgorithm::init(CDataSetCollectionList& dscl) {
    Script().calls.push_back("init(list)");
    if (Script().onInit) Script().onInit();
    IAlgorithm::init(dscl);
}

void ScriptedAlgorithm::init(RefPtr<IDataSet> ds) {
    Script().calls.push_back("init " + TagOf(ds));
    // As the common algorithms do: the input may ask for a callback.
    if (ds->HasParameter(CallbackKeys::kRegisterCallback)) ConfigureCallBackFromDataSet(ds, "TestOnlyAlgorithm");
}

void ScriptedAlgorithm::run(CDataSetCollectionList& dscl) {
    Script().calls.push_back("run(list)");
    if (Script().onRunList) Script().onRunList(dscl);
}

void ScriptedAlgorithm::run(RefPtr<CDataSetCollection> collection) {
    Script().calls.push_back("run(collection " + collection->GetName() + ")");
    if (Script().onRunCollection) Script().onRunCollection(collection);
}

void ScriptedAlgorithm::run(RefPtr<IDataSet> ds) {
    const std::string tag = TagOf(ds);
    Script().calls.push_back("run " + tag);
    if (Script().onRun) Script().onRun(tag, ds);
}

void ScriptedAlgorithm::exit(CDataSetCollectionList& dscl) {
    Script().calls.push_back("exit(list)");
    if (Script().onExit) Script().onExit();
    IAlgorithm::exit(dscl);
}

void ScriptedAlgorithm::exit(RefPtr<IDataSet> ds) { Script().calls.push_back("exit " + TagOf(ds)); }
void ScriptedAlgorithm::PreRun(RefPtr<IDataSet> ds) { Script().calls.push_back("prerun " + TagOf(ds)); }
void ScriptedAlgorithm::PostRun(RefPtr<IDataSet> ds) { Script().calls.push_back("postrun " + TagOf(ds)); }

TestOnlyNode::TestOnlyNode()
    : CCommonAlgorithmManager(CTestID("NodeUnderTest", "Node Under Test", 4711), GetSharedAlgorithm<ScriptedAlgorithm>()) {}

TestOnlyNode::TestOnlyNode(std::shared_ptr<IAlgorithm> own)
    : CCommonAlgorithmManager(CTestID("NodeUnderTest", "Node Under Test", 4711), std::move(own)) {}

TestOnlyNode::TestOnlyNode(NoAlgorithm) : CCommonAlgorithmManager() {}

void TestOnlyNode::BuildDataSets() {
    if (onBuild) onBuild();
    for (int32_t c = 0; c < collections; ++c) {
        RefPtr<CDataSetCollection> collection = RefPtr<CDataSetCollection>::MakeNew();
        collection->SetName("Collection " + std::to_string(c));
        for (int32_t d = 0; d < dataSets; ++d) {
            RefPtr<IDataSet> ds = RefPtr<IDataSet>::MakeNew();
            ds->SetParameter(kTagKey, "c" + std::to_string(c) + "d" + std::to_string(d));
            ds->SetResultWithBothLimits(kValueKey, measured, 0.0, 10.0, IDataSet::kKeepResultCode);
            if (withCallbackSettings) AddCallBackSettingsToDataSet(ds);
            collection->Add(ds);
        }
        m_dataSetCollections.Add(collection);
    }
}

void TestOnlyNode::PrepareRun() {
    Script().calls.push_back("PrepareRun");
    if (onPrepareRun) onPrepareRun();
}

bool TestOnlyNode::Run() {
    switch (mode) {
        case RunMode::DSC: return Run_DSC();
        case RunMode::DSCL: return Run_DSCL();
        default: return CCommonAlgorithmManager::Run();
    }
}

namespace {

VOVIRE_CTest* CreateTestOnlyNode() { return new TestOnlyNode(); }

void DeclareTestOnlyNode(VOVIRE_CTestClassInfo& c) {
    DeclareCommonTestParameters(c, false);
    DeclareCallBackParameters(c);
    c.DeclareIntegerParameter("Collections", 0, 4, &TestOnlyNode::collections, 2, 1, "", "", 0, "");
    c.DeclareIntegerParameter("Data Sets", 0, 4, &TestOnlyNode::dataSets, 2, 1, "", "", 0, "");
    c.DeclareDoubleParameter("Measured", 3, 8, &TestOnlyNode::measured, 5.0, 1, "", "", 0, "");
    c.DeclareIntegerParameter("With Callback Settings", 2, 4, &TestOnlyNode::withCallbackSettings, 0, 1, "", "", 0,
                              "");
}

void DeclareBookkeepingNode(VOVIRE_CTestClassInfo& c) { DeclareCommonTestParameters(c, true); }

}  // namespace

VOVIRE_CTestClassInfo g_testOnlyNodeClass(&CreateTestOnlyNode, &DeclareTestOnlyNode, "DEVud_TestOnlyNodeBase", "1");
VOVIRE_CTestClassInfo g_bookkeepingNodeClass(&CreateTestOnlyNode, &DeclareBookkeepingNode,
                                             "DEVud_TestOnlyBookkeepingNode", "1");

void OpenResultLog() {
    GetXMLDataLoggerAdapter().SelectLogger(0);
    GetXMLDataLoggerAdapter().CurrentLogger()->BeginTestCollection("Run");
}

std::string ResultLogText() {
    std::string text;
    GetXMLDataLoggerAdapter().SelectLogger(0);
    if (IDataLogger* logger = GetXMLDataLoggerAdapter().CurrentLogger()) logger->GetXmlText(text);
    return text;
}

}  // namespace nodebase_test
