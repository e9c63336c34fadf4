#pragma once
// Where the offline engine looks up a chat item sent at the table: the gifts of the stored
// "chat list", then the catalogue's chat phrases, then its chat smiles. The preferences and the
// catalogue cache wire the real sources; the default knows no item, so every chat send is
// answered with stop_game.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zavik {

// The part of a catalogue chat item that a chat message carries.
struct ChatItemInfo {
    std::string Codename;
    std::string Image;
    std::string Type;  // "phrase", "smile", "gift", "profile_gift"
};

class IChatItemSource {
public:
    virtual ~IChatItemSource() = default;
    // The gifts of the stored chat list; nothing when no list is stored.
    virtual std::optional<ChatItemInfo> FindStoredGift(std::string_view codename) const = 0;
    // The catalogue's chat phrases and chat smiles.
    virtual std::optional<ChatItemInfo> FindPhrase(std::string_view codename) const = 0;
    virtual std::optional<ChatItemInfo> FindSmile(std::string_view codename) const = 0;
};

// Knows no chat item.
class NoChatItems final : public IChatItemSource {
public:
    std::optional<ChatItemInfo> FindStoredGift(std::string_view) const override { return std::nullopt; }
    std::optional<ChatItemInfo> FindPhrase(std::string_view) const override { return std::nullopt; }
    std::optional<ChatItemInfo> FindSmile(std::string_view) const override { return std::nullopt; }
};

// Items held in three plain lists, first match by code name in list order.
class ChatItemLists final : public IChatItemSource {
public:
    std::vector<ChatItemInfo> StoredGifts;
    std::vector<ChatItemInfo> Phrases;
    std::vector<ChatItemInfo> Smiles;

    std::optional<ChatItemInfo> FindStoredGift(std::string_view codename) const override {
        return Find(StoredGifts, codename);
    }
    std::optional<ChatItemInfo> FindPhrase(std::string_view codename) const override { return Find(Phrases, codename); }
    std::optional<ChatItemInfo> FindSmile(std::string_view codename) const override { return Find(Smiles, codename); }

private:
    static std::optional<ChatItemInfo> Find(const std::vector<ChatItemInfo>& items, std::string_view codename) {
        for (const ChatItemInfo& item : items)
            if (item.Codename == codename) return item;
        return std::nullopt;
    }
};

}  // namespace zavik
