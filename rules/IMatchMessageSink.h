#pragma once
// Receives every match message the offline engine reports. With no sink the engine builds no
// message at all and only plays the match (the simulator's and the benchmark's fast mode).

namespace zavik {

class CommandDTO;

class IMatchMessageSink {
public:
    virtual ~IMatchMessageSink() = default;
    virtual void CommandCallback(const CommandDTO& command) = 0;
};

}  // namespace zavik
