#pragma once
// The kinds of match message. On the wire a command travels as its member name; a missing name,
// or one that names no member, reads unknown.

#include "engine/json/JsonEnum.h"

#include <string_view>

namespace zavik {

enum class Command : int {
    unknown = 0,
    player_joined = 1,
    update_game = 2,
    game_start = 3,
    draw_ready = 4,
    draw = 5,
    start_attack = 6,
    hit = 7,
    passing = 8,  // the defender transferred the attack
    cover = 9,
    pass = 10,
    grab = 11,
    fill_ready = 12,
    fill = 13,
    game_done = 14,
    validation_error = 15,
    lost_control = 16,
    recover_control = 17,
    debug_message = 18,
    start_confirmation = 19,
    confirm = 20,
    player_left = 21,
    wait_for_other = 22,
    stop_game = 23,
    search_expand = 24,
    force_start = 25,
    force_finish = 26,
    chat_message = 27,
    new_achievements = 28,
    send_gift = 29,
    kick = 30,
};

inline constexpr engine::EnumEntry<Command> kCommandNames[] = {
    {Command::unknown, "unknown"},
    {Command::player_joined, "player_joined"},
    {Command::update_game, "update_game"},
    {Command::game_start, "game_start"},
    {Command::draw_ready, "draw_ready"},
    {Command::draw, "draw"},
    {Command::start_attack, "start_attack"},
    {Command::hit, "hit"},
    {Command::passing, "passing"},
    {Command::cover, "cover"},
    {Command::pass, "pass"},
    {Command::grab, "grab"},
    {Command::fill_ready, "fill_ready"},
    {Command::fill, "fill"},
    {Command::game_done, "game_done"},
    {Command::validation_error, "validation_error"},
    {Command::lost_control, "lost_control"},
    {Command::recover_control, "recover_control"},
    {Command::debug_message, "debug_message"},
    {Command::start_confirmation, "start_confirmation"},
    {Command::confirm, "confirm"},
    {Command::player_left, "player_left"},
    {Command::wait_for_other, "wait_for_other"},
    {Command::stop_game, "stop_game"},
    {Command::search_expand, "search_expand"},
    {Command::force_start, "force_start"},
    {Command::force_finish, "force_finish"},
    {Command::chat_message, "chat_message"},
    {Command::new_achievements, "new_achievements"},
    {Command::send_gift, "send_gift"},
    {Command::kick, "kick"},
};

// The member name; "unknown" for a value that names no member.
std::string_view CommandName(Command command);

// The command a wire name stands for: exact member names only; anything else is unknown.
Command CommandFromName(std::string_view name);

}  // namespace zavik
