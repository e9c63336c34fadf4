#include "backend/records/RoomSizes.h"

#include <algorithm>

namespace zavik {

RoomSize::RoomSize(const engine::JsonNode& n)
    : SizeMin(n["size_min"].AsInt()),
      SizeMax(n["size_max"].AsInt()),
      OnlineMin(n["online_min"].AsInt()),
      Text(n["text"].AsText()),
      Localize(n["localize"].AsBool()),
      Priority(n["priority"].AsInt()),
      Default(n["default"].AsBool()),
      Hidden(n["hidden"].AsBool()),
      Unavailable(n["unavailable"].AsBool()) {}

RoomSizes::RoomSizes(std::string text) : _raw(std::move(text)) {
    const engine::JsonNode data = engine::JsonNode::ParseOrEmpty(_raw)["data"];
    for (int i = 0; i < data.Count(); ++i) {
        RoomSize size(data[i]);
        if (!size.Hidden) List.push_back(std::move(size));
    }
    std::stable_sort(List.begin(), List.end(),
                     [](const RoomSize& a, const RoomSize& b) { return a.Priority < b.Priority; });
}

}  // namespace zavik
