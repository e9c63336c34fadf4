#include "table/DlcManager.h"

namespace zavik {

void DlcManager::Init() {}

} // namespace zavik
