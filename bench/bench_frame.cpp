// Frame cost of a busy screen, headless: about 430 scene objects (a backdrop, a top bar, a scroll
// list of 60 rows with avatars, names, ratings and buttons, a grid of 24 cells, a fan of 8 cards
// in the world), over 100 text labels and 50 running tweens; one iteration is one Engine::Step
// plus the software render of a 750 x 1334 frame. Also: start-up of the window layer to the
// first frame.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/assets/GeneratedArt.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/device/Screen.h"
#include "engine/image/Sprite.h"
#include "engine/render/Camera.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/WorldRenderers.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GameWindow.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/SceneRenderer.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include "BusyScreen.h"

using namespace engine;
using namespace busy_screen;

namespace {

// state.range(0): 1 = an opaque menu backdrop hides the table (its pass is skipped), 0 = the
// table shows through a translucent backdrop and its cards are drawn too.
void BM_BusyScreenFrame(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    Engine::Instance().Reset();
    Screen::SetSize(750, 1334);
    labels = 0;
    BuildBusyScreen(state.range(0) == 1);
    auto renderer = SdlRenderer::Create(SdlRenderer::Mode::Headless, 750, 1334);
    SceneRenderer scene;
    for (int i = 0; i < 3; ++i) {  // first frames draw the labels and convert the textures
        Engine::Instance().Step(1 / 60.f);
        scene.Render(*renderer);
        renderer->EndFrame();
    }
    for (auto _ : state) {
        Engine::Instance().Step(1 / 60.f);
        scene.Render(*renderer);
        renderer->EndFrame();
    }
    int objects = 0;
    for (Canvas* c : Canvas::ActiveCanvases()) objects += CountObjects(c->transform());
    state.counters["objects"] = objects + 9;
    state.counters["labels"] = labels;
    state.counters["graphics"] = scene.lastGraphicCount();
    Engine::Instance().Reset();
}
BENCHMARK(BM_BusyScreenFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// From nothing to the first drawn frame of a small menu: headless window, canvas, a panel, a
// button and labels (what the client's first scene shows).
void BM_StartToFirstFrame(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    for (auto _ : state) {
        Engine::Instance().Reset();
        GeneratedArt::ClearCache();
        WindowOptions o;
        o.headless = true;
        o.maxFrames = 1;
        auto window = GameWindow::Open(o);
        GameObject* canvas = GameObject::CreateUI("Canvas");
        canvas->AddComponent<Canvas>();
        Img(canvas->transform(), Vec2(), Vec2(750, 1334), GeneratedArt::White(), false, Color(0.1f, 0.2f, 0.16f, 1));
        Img(canvas->transform(), Vec2(0, 0), Vec2(500, 300), GeneratedArt::Panel(24), true, Color::white());
        Img(canvas->transform(), Vec2(0, -250), Vec2(300, 96), GeneratedArt::ButtonBody(0xe0922aff), true,
            Color::white());
        Lbl(canvas->transform(), "Zavik", 64, Vec2(0, 300), Vec2(400, 90));
        Lbl(canvas->transform(), "Loading...", 32, Vec2(0, 0), Vec2(400, 50));
        window->RunFrame();
        benchmark::DoNotOptimize(window->framesDrawn());
    }
    Engine::Instance().Reset();
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
