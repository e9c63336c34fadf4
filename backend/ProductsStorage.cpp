#include "backend/ProductsStorage.h"

namespace zavik {

void ProductsStorage::Init() {}

} // namespace zavik
