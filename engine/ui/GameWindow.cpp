/*
 * Translates SDL events into EventSystem calls and drives the frame loop. Open builds the renderer
 * and starts the clock, and Run repeats RunFrame until it returns false. A frame pumps events,
 * steps the engine, draws, presents, then handles the screenshot and frame limit and sleeps off
 * leftover time. The closing flag, set by a quit event or a close request, ends the loop, while
 * the headless and paced flags choose between fixed and measured time.
 */
#include "engine/ui/GameWindow.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/Screen.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/EventSystem.h"

namespace engine {

namespace {

// The range arithmetic relies on KeyCode keeping letters and digits consecutive, as SDL does:
// SDLK_c is 2 past SDLK_a and so becomes KeyCode::A + 2. Keys with no match become KeyCode::None.
KeyCode MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_LEFT: return KeyCode::Left;
        case SDLK_RIGHT: return KeyCode::Right;
        case SDLK_UP: return KeyCode::Up;
        case SDLK_DOWN: return KeyCode::Down;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_SPACE: return KeyCode::Space;
        default: return KeyCode::None;
    }
}

}  // namespace

WindowOptions WindowOptions::FromArgs(int argc, char** argv, std::vector<std::string>* rest) {
    WindowOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the following argument and moves i past it, so the loop does not read a value as
        // an option; a missing value comes back as an empty string.
        auto next = [&]() -> std::string { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--screenshot") {
            o.screenshotPath = next();
        } else if (a == "--screenshot-frame") {
            // The frame counter is raised before it is compared, so its first value is 1 and a
            // request for 0 would match no frame.
            o.screenshotFrame = std::max(1, std::atoi(next().c_str()));
        } else if (a == "--frames") {
            o.maxFrames = std::atoi(next().c_str());
        } else if (a == "--size") {
            std::string v = next();
            int w = 0, h = 0;
            // Both numbers must be read and be positive: 800x600 is accepted, while 800 alone
            // leaves the size unchanged.
            if (std::sscanf(v.c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0) {
                o.width = w;
                o.height = h;
            }
        } else if (rest) {
            rest->push_back(a);
        }
    }
    return o;
}

std::unique_ptr<GameWindow> GameWindow::Open(const WindowOptions& options) {
    std::unique_ptr<GameWindow> w(new GameWindow());
    w->_options = options;
    w->_renderer = SdlRenderer::Create(options.headless ? SdlRenderer::Mode::Headless : SdlRenderer::Mode::Window,
                                       options.width, options.height, options.title);
    // Only a failed window falls back to an offscreen renderer; a failed headless request goes
    // straight to the null return.
    if (!w->_renderer && !options.headless) {
        Log::Warning("GameWindow: no window could be opened; drawing headless instead");
        w->_options.headless = true;
        w->_paced = true;  // still a live run: keep to the frame rate instead of spinning
        w->_renderer = SdlRenderer::Create(SdlRenderer::Mode::Headless, options.width, options.height);
    }
    if (!w->_renderer) return nullptr;
    if (!w->_options.headless) SDL_StartTextInput();
    Screen::SetSize(w->_renderer->Width(), w->_renderer->Height());
    w->_lastTicks = SDL_GetPerformanceCounter();
    return w;
}

// Defined here because the header only forward-declares SdlRenderer, and unique_ptr needs the full
// type to delete it.
GameWindow::~GameWindow() = default;

void GameWindow::PumpEvents() {
    if (_options.headless) return;
    EventSystem& es = EventSystem::Current();
    SDL_Event ev;
    float h = static_cast<float>(_renderer->Height());
    // Window coordinates may differ from drawable pixels on high-density screens.
    int ww = 1, wh = 1;
    SDL_GetWindowSize(_renderer->window(), &ww, &wh);
    float sx = _renderer->Width() / static_cast<float>(std::max(ww, 1));
    float sy = _renderer->Height() / static_cast<float>(std::max(wh, 1));
    // Scales window units to drawable pixels and flips y, as SDL counts down from the top. With a
    // 375x667 window on a 750x1334 drawable, a click at (100, 67) becomes (200, 1200).
    auto pos = [&](int x, int y) { return Vec2(x * sx, h - y * sy); };
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT: _closing = true; break;
            case SDL_MOUSEBUTTONDOWN:
                // SDL also reports touches as mouse events under SDL_TOUCH_MOUSEID; they are
                // skipped because the finger events below already route them.
                if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
                    es.PointerDown(pos(ev.button.x, ev.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
                    es.PointerUp(pos(ev.button.x, ev.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (ev.motion.which != SDL_TOUCH_MOUSEID) es.PointerMove(pos(ev.motion.x, ev.motion.y));
                break;
            case SDL_MOUSEWHEEL: {
                int mx = 0, my = 0;
                SDL_GetMouseState(&mx, &my);
                es.Scroll(pos(mx, my), Vec2(static_cast<float>(ev.wheel.x), static_cast<float>(ev.wheel.y)));
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                // Finger positions are fractions of the window from the top left, so they scale by
                // the renderer size directly.
                Vec2 p(ev.tfinger.x * _renderer->Width(), h - ev.tfinger.y * h);
                // Keeps the low 31 bits so the id fits an int and is non-negative, apart from the
                // mouse's default id of -1.
                int id = static_cast<int>(ev.tfinger.fingerId & 0x7fffffff);
                if (ev.type == SDL_FINGERDOWN)
                    es.PointerDown(p, id);
                else if (ev.type == SDL_FINGERUP)
                    es.PointerUp(p, id);
                else
                    es.PointerMove(p, id);
                Input::SetTouchCount(SDL_GetNumTouchFingers(ev.tfinger.touchId));
                break;
            }
            case SDL_KEYDOWN:
                // Repeats are dropped except for backspace, which therefore keeps reaching KeyDown
                // while it is held.
                if (!ev.key.repeat || ev.key.keysym.sym == SDLK_BACKSPACE) es.KeyDown(MapKey(ev.key.keysym.sym));
                break;
            case SDL_KEYUP: es.KeyUp(MapKey(ev.key.keysym.sym)); break;
            case SDL_TEXTINPUT: es.TextInput(ev.text.text); break;
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    Screen::SetSize(_renderer->Width(), _renderer->Height());
                else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                    Engine::Instance().SetApplicationFocus(true);
                else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    Engine::Instance().SetApplicationFocus(false);
                break;
            default: break;
        }
    }
}

bool GameWindow::RunFrame() {
    if (_closing) return false;
    PumpEvents();
    // A quit event just pumped ends the loop before another engine step.
    if (_closing) return false;
    float dt;
    if (_options.headless && !_paced) {
        dt = 1.0f / 60.0f;
    } else {
        uint64_t now = SDL_GetPerformanceCounter();
        dt = static_cast<float>(now - _lastTicks) / static_cast<float>(SDL_GetPerformanceFrequency());
        _lastTicks = now;
        // A stall of 2 s advances the engine by only 0.1 s, which keeps one step from growing too
        // large.
        dt = std::min(dt, 0.1f);
    }
    EventSystem::Current();  // hooks pointer drags and input flags into the frame loop
    Engine::Instance().Step(dt);
    _scene.Render(*_renderer);
    _renderer->EndFrame();
    ++_frames;
    if (!_options.screenshotPath.empty() && _frames == _options.screenshotFrame) {
        if (_renderer->SaveScreenshot(_options.screenshotPath))
            Log::Info("GameWindow: screenshot written to " + _options.screenshotPath);
        if (_options.quitAfterScreenshot) return false;
    }
    if (_options.maxFrames >= 0 && _frames >= _options.maxFrames) return false;
    if ((!_options.headless || _paced) && Screen::targetFrameRate() > 0) {
        double budget = 1.0 / Screen::targetFrameRate();
        // Counts from the moment dt was measured, so the sleep fills only what the work left: at
        // 60 fps with 10 ms spent, 6.67 ms remain and are cut to 6.
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - _lastTicks) / SDL_GetPerformanceFrequency();
        if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000));
    }
    return true;
}

int GameWindow::Run() {
    while (RunFrame()) {}
    return 0;
}

bool GameWindow::SaveScreenshot(const std::string& path) {
    return _renderer->SaveScreenshot(path);
}

}  // namespace engine
