#pragma once
// Opens an address outside the client (the desktop's browser), the way a phone hands a link to
// its store or browser. The address goes to "xdg-open" as one argument of an argument vector,
// never through a shell. In headless runs and without a display (build machines) nothing is
// started and the address is only written to the engine log. Tests put a handler in place to see
// the address.

#include <functional>
#include <string>

namespace engine {

class UrlOpener {
public:
    using Handler = std::function<void(const std::string& url)>;

    // False when the address is no openable link (IsOpenableLink) or no opener could be started.
    static bool Open(const std::string& url);
    // Replaces what Open does (tests); an empty handler restores the desktop opener.
    static void SetHandler(Handler handler);
    // Headless runs never start an opener, even where a display exists.
    static void SetHeadless(bool headless);
};

}  // namespace engine
