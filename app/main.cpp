#include "app/configuration.h"
#include "app/settings.h"
#include "tv/mem_mgr.h"

namespace {

// Enough held back to say "Out of memory." and go on.
constexpr std::size_t safetyPoolSize = 30720;

} // namespace

int main() {
    readConfiguration();
    if (!settings.configurationFound)
        return 1;
    TVMemMgr::resizeSafetyPool(safetyPoolSize);
    return 0;
}
