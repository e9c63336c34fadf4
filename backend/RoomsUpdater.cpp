/*
 * Ties the room-list channel to this component's enabling and disabling; it does nothing when
 * there is no channel, and sends no leave at shutdown.
 */
#include "backend/RoomsUpdater.h"

#include "backend/RoomsChannel.h"
#include "foundation/services/Managers.h"

namespace zavik {

void RoomsUpdater::OnEnable() {
    if (RoomsChannel* channel = RoomsChannel::Instance()) channel->Join();
}

void RoomsUpdater::OnDisable() {
    if (Managers::IsQuitting()) return;
    if (RoomsChannel* channel = RoomsChannel::Instance()) channel->Leave();
}

}  // namespace zavik
