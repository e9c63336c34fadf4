// Counts finished games and decides when to ask the user to rate the client in the store. It has
// no state of its own: the counters live in the preferences ("rating game counter", "last rating
// game result", "rate app show counter").
#pragma once

#include <string>

namespace zavik {

class RateAppService {
public:
    // The store's details page of this client, opened by the rate button.
    static constexpr const char* kStoreDetailsAddress = "https://store.zavik.invalid/store/apps/details";
    static constexpr const char* kPackageIdentifier = "org.zavik.client";

    // A game ended with the main player on the podium at `place`.
    static void SetGameFinished(int place);
    // The way back from the table to the menu has finished: may show the prompt (the first after
    // ten counted games, the second after forty, each only when the last game was won).
    static void ReturnToMainMenu();
    static void ShowRateApp();
    static void GoRateApp();
    static std::string StorePageAddress();
};

}  // namespace zavik
