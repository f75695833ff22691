#include "equipment/CIEEE488_EVFactory.h"

#include "base/CApplicationException.h"
#include "equipment/CEquipCmdInterpreterV1_0.h"
#include "equipment/CEquipCommTLV1_0_TOLM.h"
#include "equipment/CEquipCommTL_Serial.h"
#include "equipment/CEquipCommTL_Simulator.h"
#include "equipment/CEquipCommTL_TCP_IP.h"
#include "equipment/CEquipCommTL_UsrDll.h"
#include "equipment/CEquipCommTL_VISA.h"
#include "equipment/EquipmentCommandTable.h"
#include "repository/IGlobalRepository.h"
#include "repository/TextHelpers.h"

namespace detail_CIEEE488_EVFactory {

struct State {
    std::map<std::string, std::unique_ptr<CIEEE488_EV>> cache;
    std::map<CIEEE488_EV*, EquipmentConfigItem> definitions;
};

State& GetState()
{
    static State state;
    return state;
}

const char kInterpreterVersion[] = "1.0";

CIEEE488_EVFactory::CmdInterpreterMaker g_interpreterMaker = nullptr;

} // namespace detail_CIEEE488_EVFactory

CIEEE488_EV* CIEEE488_EVFactory::getEquipment(const std::string& identifier)
{
    auto& state = detail_CIEEE488_EVFactory::GetState();
    const std::string id = StripWhitespaceToUpper(identifier);
    auto found = state.cache.find(id);
    if (found != state.cache.end())
        return found->second.get();

    IGlobalRepository* repo = GetGlobalRepository();
    EquipmentConfigItem record;
    record.identifier = id;
    int32_t keyLinkType = 0;
    try {
        record.name = repo->GetString(id + "Name");
        record.type = repo->GetString(id + "Type");
        record.pad = static_cast<int32_t>(repo->GetInt(id + "PAD"));
        auto guarded = [&](auto&& read) {
            try {
                read();
            } catch (const CApplicationException&) {
            }
        };
        record.sad = 0;
        record.board_id = 0;
        record.filterIndex = 0;
        guarded([&] { record.sad = static_cast<int32_t>(repo->GetInt(id + "SAD")); });
        guarded([&] { record.board_id = static_cast<int32_t>(repo->GetInt(id + "board_id")); });
        guarded([&] { record.faded = repo->GetBool(id + "Faded"); });
        guarded([&] { record.filterIndex = static_cast<int32_t>(repo->GetInt(id + "filterIndex")); });
        guarded([&] { record.usrdll = repo->GetString(id + "usrdll"); });
        record.ip = repo->GetString(id + "IP");
        record.inst = static_cast<int32_t>(repo->GetInt(id + "INST"));
        record.comport = static_cast<int32_t>(repo->GetInt(id + "COMPORT"));
        guarded([&] { record.comsettings = repo->GetString(id + "COMSETTINGS"); });
        record.visa = repo->GetString(id + "VISA");
        record.addr = static_cast<int32_t>(repo->GetInt(id + "ADDR"));
        keyLinkType = static_cast<int32_t>(repo->GetInt(id + "LINKTYPE"));
        record.linktype = static_cast<EquipCommTL_Type>(keyLinkType);
    } catch (const CApplicationException& e) {
        if (e.GetName() == "GENERAL_CONFIG_NO_GET")
            throw CApplicationException("GENERAL_NO_EQUIP_PRESENT", "equipment not present in equip config", __FILE__,
                                        __LINE__);
        throw;
    }

    const int kind = GetEquipmentKindIndex(record.type);
    const int model = GetEquipmentModelIndex(record.name, kind);
    RefPtr<IEquipCommTL> transport = CreateTransport(record);
    RefPtr<IEquipCmdInterpreter> interpreter = CreateCmdInterpreter(record.name, record.type, model, kind);
    auto session = std::make_unique<CIEEE488_EV>(transport, interpreter);
    if (!transport->IsConnected()) {
        std::string address;
        switch (keyLinkType) {
        case 0: address = std::to_string(record.pad); break;
        case 1: address = record.ip; break;
        case 2: address = std::to_string(record.comport); break;
        case 3: address = record.visa; break;
        case 5: address = std::to_string(record.addr); break;
        default: address = "[UNKNOWN]"; break;
        }
        throw CApplicationException("GENERAL_GPIB_INTERFACE_ERROR",
                                    "CIEEE488_EVFactory::getEquipment() - could not get " + id + " at address " +
                                        address,
                                    __FILE__, __LINE__);
    }
    CIEEE488_EV* result = session.get();
    state.definitions[result] = record;
    state.cache[id] = std::move(session);
    return result;
}

CIEEE488_EV* CIEEE488_EVFactory::getEquipmentByIndex(const std::string& stem, int index)
{
    return getEquipment(stem + std::to_string(index));
}

EquipmentConfigItem getEquipmentDefinition(CIEEE488_EV* session)
{
    auto& state = detail_CIEEE488_EVFactory::GetState();
    auto it = state.definitions.find(session);
    if (it == state.definitions.end())
        throw CApplicationException("GENERAL_EXCEPTION", "Unknown equip pointer in getEquipmentDefinition()");
    return it->second;
}

std::string CIEEE488_EVFactory::getEquipmentName(CIEEE488_EV* session)
{
    for (const auto& [id, entry] : detail_CIEEE488_EVFactory::GetState().cache)
        if (entry.get() == session && !id.empty())
            return id;
    throw CApplicationException("GENERAL_EXCEPTION", "IEEE488 factory does not recognize supplied equip pointer",
                                __FILE__, __LINE__);
}

RefPtr<IEquipCommTL> CIEEE488_EVFactory::CreateTransport(const EquipmentConfigItem& record)
{
    const int linkType = record.usrdll.empty() ? static_cast<int>(record.linktype) : 4;
    switch (linkType) {
    case 1: return RefPtr<IEquipCommTL>(new CEquipCommTL_TCP_IP(record.ip, record.inst));
    case 2: return RefPtr<IEquipCommTL>(new CEquipCommTL_Serial(record.comport, record.comsettings));
    case 3: return RefPtr<IEquipCommTL>(new CEquipCommTL_VISA(record.visa));
    case 4: return RefPtr<IEquipCommTL>(new CEquipCommTL_UsrDll(record));
    case 5: return RefPtr<IEquipCommTL>(new CEquipCommTL_Simulator(record.addr));
    default: break;
    }
    const int kind = GetEquipmentKindIndex(record.type);
    const int model = GetEquipmentModelIndex(record.name, kind);
    if ((kind == 4 && (model == 3 || model == 4)) || (kind == 13 && model == 2))
        return RefPtr<IEquipCommTL>(new CEquipCommTL_Dummy());
    return RefPtr<IEquipCommTL>(new CEquipCommTLV1_0_TOLM(record.pad, record.sad, record.board_id));
}

RefPtr<IEquipCmdInterpreter> CIEEE488_EVFactory::CreateCmdInterpreter(const std::string& modelName,
                                                                       const std::string& type, int modelRow,
                                                                       int kindIndex)
{
    if (std::string(detail_CIEEE488_EVFactory::kInterpreterVersion) != "1.0")
        throw CApplicationException("GENERAL_EXCEPTION", "Bad Equip Cmd Interp Version", __FILE__, __LINE__);
    if (detail_CIEEE488_EVFactory::g_interpreterMaker)
        return detail_CIEEE488_EVFactory::g_interpreterMaker(modelName, type, modelRow, kindIndex);
    return RefPtr<IEquipCmdInterpreter>(new CEquipCmdInterpreterV1_0(modelName, type, kindIndex, modelRow));
}

void CIEEE488_EVFactory::SetCmdInterpreterMaker(CmdInterpreterMaker maker)
{
    detail_CIEEE488_EVFactory::g_interpreterMaker = maker;
}

RefPtr<IEquipCommTL> CreateVisaTransport(const std::string& resource)
{
    return RefPtr<IEquipCommTL>(new CEquipCommTL_VISA(resource));
}

void CIEEE488_EVFactory::closeAllEquipment()
{
    for (auto& [id, session] : detail_CIEEE488_EVFactory::GetState().cache)
        session->Close();
}

void CIEEE488_EVFactory::releaseAllEquipment()
{
    auto& state = detail_CIEEE488_EVFactory::GetState();
    state.definitions.clear();
    state.cache.clear();
}
