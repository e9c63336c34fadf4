#pragma once
// Shared fixture of the engine core tests: a fresh engine per test and a behaviour that records
// its life-cycle calls.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace coretest {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Engine::Instance().Reset(); }
    void TearDown() override { engine::Engine::Instance().Reset(); }
    void Step(float dt = 0.1f, int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::Engine::Instance().Step(dt);
    }
    // The journal of Probe calls; a member so that it outlives the teardown in TearDown.
    std::vector<std::string> j;
};

// Appends "<label>:<Callback>" to a shared journal.
class Probe : public engine::Behaviour {
public:
    Probe(std::vector<std::string>* journal, std::string label) : _journal(journal), _label(std::move(label)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Note("Quit"); }

private:
    void Note(const char* what) { _journal->push_back(_label + ":" + what); }
    std::vector<std::string>* _journal;
    std::string _label;
};

}  // namespace coretest
