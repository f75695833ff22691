// SEAM: the global repository and the UI manager are not in the tree yet.
// Until they are, no repository flag is set and error lines go to stderr.
#include "core/CoreServices.h"

#include <iostream>

namespace core_services {

bool RepositoryFlag(const std::string&) { return false; }

void WriteErrorLine(const std::string& text) { std::cerr << text << "\n"; }

}  // namespace core_services
