/*
 * Reads the room-size entries of a reply and keeps its text unchanged.
 */
#include "backend/records/RoomSizes.h"

#include "backend/records/RecordJson.h"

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
    // Hidden entries stay only in _raw. Priorities 2, 1, 2 come out as 1, 2, 2, the equal pair in
    // reply order.
    List = recordjson::VisibleByPriority<RoomSize>(engine::JsonNode::ParseOrEmpty(_raw)["data"]);
}

}  // namespace zavik
