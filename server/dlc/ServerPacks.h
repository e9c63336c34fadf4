#pragma once
// The local server's asset packs: two table skins and two deck skins in the client's pack
// format, drawn the first time they are asked for and kept in memory. The "dlc" list names each
// with its "Android" build (address, version, CRC-32, size); "dlc/files/NAME" serves the files.

#include <boost/json/array.hpp>

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace zavik::server {

class ServerPacks {
public:
    static ServerPacks& Instance();

    // The "data" array of the "dlc" reply; the download addresses are below `base`, the server's
    // own address ("http://127.0.0.1:PORT/"), never anything a request names.
    boost::json::array List(const std::string& base);
    // The bytes of one pack file; nullptr when there is no such file.
    const std::string* File(const std::string& name);

    struct Pack {
        std::string id, codename, nameEn, nameRu, type, file;
        bool essential = false;
        std::uint32_t version = 1;
        std::string bytes;
    };

private:
    void Generate();

    std::once_flag _once;
    std::vector<Pack> _packs;
};

}  // namespace zavik::server
