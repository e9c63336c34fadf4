#pragma once
// One built-in bot as the build settings describe it: the face a bot seat of an offline match
// shows. The offline engine seats description i at seat i + 2.

#include <string>

namespace zavik {

struct BotDescription {
    std::string Id;      // the bot's user id at the table
    std::string Name;    // the bot's user name
    std::string Avatar;  // the name of its built-in picture
    int BotLevel = 0;    // kept with the record; the match uses the level chosen in the menu
    int League = 0;
    int Division = 1;

    // The description a bot seat gets when the settings hold too few: a plain, numbered bot.
    static BotDescription Generated(int seat);
};

}  // namespace zavik
