#include "sweep/CalSeqDataExchangeSetup.h"

#include <type_traits>

namespace detail_CalSeqDataExchangeSetup {

template <typename... Lists>
void FreeLists(Lists&... lists)
{
    ((std::remove_reference_t<decltype(lists)>().swap(lists)), ...);
}

} // namespace detail_CalSeqDataExchangeSetup

void CalSeqDataExchangeSetup_Init(CalSeqDataExchangeSetup& s)
{
    CalSeqDataExchangeSetup_Release(s);
    s.TableBlock.Count1 = s.TableBlock.Count2 = s.TableBlock.Count3 = 0;
    s.SwitchBlock1.Count = 0;
    s.SwitchBlock2.Count = 0;
    s.EntryListBlock.EntryCount = 0;
    auto& m = s.MLineResultBlock;
    m.CountA = m.CountB = m.CountC = m.CountD = m.CountE = 0;
    s.QuadListBlock.Count = 0;
}

void CalSeqDataExchangeSetup_Release(CalSeqDataExchangeSetup& s)
{
    using detail_CalSeqDataExchangeSetup::FreeLists;
    FreeLists(s.TableBlock.List1, s.TableBlock.List2, s.TableBlock.List3);
    FreeLists(s.SwitchBlock1.Values, s.SwitchBlock1.Powers, s.SwitchBlock2.Values, s.SwitchBlock2.Powers);
    FreeLists(s.MLineBlock.EptMeasPowers, s.MLineBlock.EptCalcPowers, s.MLineBlock.EtMeasPowers, s.MLineBlock.EtCalcPowers);
    FreeLists(s.EntryListBlock.Entries, s.MLineCalcBlock.MeasPowers, s.MLineCalcBlock.CalcPowers);
    FreeLists(s.XptBlock.MeasPowers, s.XptBlock.CalcPowers);
    auto& m = s.MLineResultBlock;
    FreeLists(m.ListA, m.ListB, m.ListD, m.ListCKeys, m.ListCValues, m.ListEKeys, m.ListEValues);
    FreeLists(s.QuadListBlock.ListA, s.QuadListBlock.ListB, s.QuadListBlock.ListC, s.QuadListBlock.ListD);
    FreeLists(s.AlignmentBlock.Entries);
}

void CalSeqDataExchangeSetup_Clear(CalSeqDataExchangeSetup& s)
{
    for (uint8_t* enable : {&s.TableBlock.Enable, &s.SwitchBlock1.Enable, &s.SwitchBlock2.Enable, &s.MLineBlock.Enable,
                            &s.ChannelOffsetBlock.Enable, &s.PinCalBlock.Enable, &s.EntryListBlock.Enable,
                            &s.MLineCalcBlock.Enable, &s.XptBlock.Enable, &s.MLineResultBlock.Enable,
                            &s.CharBlock.Enable, &s.QuadListBlock.Enable, &s.AlignmentBlock.Enable,
                            &s.FlagBlock.Enable})
        *enable = 0;
}
