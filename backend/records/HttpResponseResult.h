#pragma once
// The outcome of one REST call as every operation hands it to its caller.
#include <string>

#include "backend/records/ErrorDTO.h"

namespace engine {
// The transport's final state of a request, declared where the transport is; zero is Initial.
// Naming it here keeps this record free of the transport itself.
enum class HttpRequestState;
}  // namespace engine

namespace zavik {

struct HttpResponseResult {
    bool Success = false;
    std::string Url;                   // the path of the address: no host, no query
    engine::HttpRequestState State{};  // Initial
    int StatusCode = -1;               // -1 when no response arrived
    std::string DataAsText;
    std::string Data;
    ErrorDTO Error;

    // The stored session is no longer valid.
    bool IsInvalidLoginAccreditation() const { return StatusCode == 401; }
};

}  // namespace zavik
