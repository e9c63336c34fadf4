/*
 * Turns a channel result into fixed text; a value outside the three cases reads as "Done".
 */
#include "rules/IGameChannel.h"

namespace zavik {

const char* ChannelResultName(ChannelResult result) {
    switch (result) {
        case ChannelResult::Done: return "Done";
        case ChannelResult::NotImplemented: return "NotImplemented";
        case ChannelResult::Refused: return "Refused";
    }
    return "Done";
}

}  // namespace zavik
