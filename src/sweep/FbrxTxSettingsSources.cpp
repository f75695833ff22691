#include "sweep/FbrxTxSettingsSources.h"

#include <atomic>

namespace detail_FbrxTxSettingsSources {
std::atomic<ITxLinearizerCharSource*> g_txLin{nullptr};
std::atomic<IFbrxRgiSweepResultsSource*> g_rgiSweep{nullptr};
std::atomic<IAptCharTxSettingsSource*> g_aptChar{nullptr};
} // namespace detail_FbrxTxSettingsSources

ITxLinearizerCharSource* SetTxLinearizerCharSource(ITxLinearizerCharSource* source)
{
    return detail_FbrxTxSettingsSources::g_txLin.exchange(source);
}

IFbrxRgiSweepResultsSource* SetFbrxRgiSweepResultsSource(IFbrxRgiSweepResultsSource* source)
{
    return detail_FbrxTxSettingsSources::g_rgiSweep.exchange(source);
}

ITxLinearizerCharSource* TxLinearizerCharSource()
{
    return detail_FbrxTxSettingsSources::g_txLin.load();
}

IFbrxRgiSweepResultsSource* FbrxRgiSweepResultsSource()
{
    return detail_FbrxTxSettingsSources::g_rgiSweep.load();
}

IAptCharTxSettingsSource* SetAptCharTxSettingsSource(IAptCharTxSettingsSource* source)
{
    return detail_FbrxTxSettingsSources::g_aptChar.exchange(source);
}

IAptCharTxSettingsSource* AptCharTxSettingsSource()
{
    return detail_FbrxTxSettingsSources::g_aptChar.load();
}
