#include "keys/rfpath/DataRepositoryIndexed.h"

std::map<std::string, IDataRepository*>& GetDataRepositoryRegistry()
{
    static std::map<std::string, IDataRepository*> registry;
    return registry;
}

void RegisterRfPathDataRepositories()
{
    std::map<std::string, IDataRepository*>& r = GetDataRepositoryRegistry();
    IDataRepository* const stores[] = {
        &DataRepositoryIndexed<Rfmpathrecord>::Instance(),     &DataRepositoryIndexed<ConcurrentTune>::Instance(),
        &DataRepositoryIndexed<TxRxCalibrationAction>::Instance(), &DataRepositoryIndexed<NDRStateInfo>::Instance(),
        &DataRepositoryIndexed<NDRStateCalBW>::Instance(),     &DataRepositoryIndexed<RfmpathIdcRecord>::Instance()};
    for (IDataRepository* s : stores)
        r[s->GetName()] = s;
}
