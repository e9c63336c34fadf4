#pragma once
// The outcome of one REST call as every operation hands it to its caller.
#include <string>

#include "backend/records/ErrorDTO.h"
#include "engine/net/HttpTransport.h"

namespace zavik {

struct HttpResponseResult {
    bool Success = false;
    std::string Url;  // the path of the address: no host, no query
    engine::HttpRequestState State = engine::HttpRequestState::Initial;
    int StatusCode = -1;  // -1 when no response arrived
    std::string DataAsText;
    std::string Data;
    ErrorDTO Error;

    // The stored session is no longer valid.
    bool IsInvalidLoginAccreditation() const { return StatusCode == 401; }
};

}  // namespace zavik
