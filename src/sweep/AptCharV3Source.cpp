#include "sweep/AptCharV3Source.h"

#include "sweep/BuilderShared.h"

namespace detail_AptCharV3Source {
IAptCharV3Source*& Installed()
{
    static IAptCharV3Source* source = nullptr;
    return source;
}
} // namespace detail_AptCharV3Source

void InstallAptCharV3Source(IAptCharV3Source* source)
{
    detail_AptCharV3Source::Installed() = source;
}

AptCharV3QueryAnswer QueryAptCharV3(const AptCharV3QueryKey& key, std::vector<std::string>& errors)
{
    if (IAptCharV3Source* s = detail_AptCharV3Source::Installed())
        return s->Query(key, errors);
    errors.push_back(BuilderNotAvailableText("APTCharV3Table::Query"));
    return {};
}
