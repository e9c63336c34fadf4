#include "foundation/ImagePicker.h"

namespace zavik {

void ImagePicker::Init() {}

} // namespace zavik
