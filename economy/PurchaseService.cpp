#include "economy/PurchaseService.h"

namespace zavik {

void PurchaseService::Init() {}

}  // namespace zavik
