/*
 * Pairs each provider's number with its text name for the JSON enum helpers.
 */
#pragma once
// The account providers; stored by number.
#include "engine/json/JsonEnum.h"

namespace zavik {

// Keep existing numbers when adding a provider, or stored values would change their meaning.
enum class AuthType {
    none = 0,
    ep = 1,
    uuid_ios = 2,
    gpg = 3,
    fb = 4,
    vk = 5,
    ok = 6,
    gc = 7,
    webgl_vk = 8,
    webgl_ok = 9,
    apple = 10,
};

// A new provider needs a row here too.
inline constexpr engine::EnumEntry<AuthType> kAuthTypeNames[] = {
    {AuthType::none, "none"},
    {AuthType::ep, "ep"},
    {AuthType::uuid_ios, "uuid_ios"},
    {AuthType::gpg, "gpg"},
    {AuthType::fb, "fb"},
    {AuthType::vk, "vk"},
    {AuthType::ok, "ok"},
    {AuthType::gc, "gc"},
    {AuthType::webgl_vk, "webgl_vk"},
    {AuthType::webgl_ok, "webgl_ok"},
    {AuthType::apple, "apple"},
};

}  // namespace zavik
