// Mouse and touch events to the engine's pointer, through the letterbox: the
// engine sees canvas points, the held state, and nothing from presses on the
// bars or from a second finger.
#include <gtest/gtest.h>

#include "backends/sdl/pointer_bridge.h"
#include "support/engine_fixture.h"

namespace trovik::sdl {
namespace {

SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
  }
  return e;
}

SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID id) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.x = x;
  e.tfinger.y = y;
  e.tfinger.fingerId = id;
  return e;
}

class PointerBridgeTest : public test::EngineFixture {
 protected:
  // A 1440 x 1280 window at 2 pixels per point: the canvas spans x 360..1080.
  void Send(const SDL_Event& e) { EXPECT_TRUE(bridge.Handle(e, view, {2, 2}, engine->input())); }
  void ExpectAt(Vec2 canvas, bool held) {
    StepFrames(1);
    EXPECT_EQ(engine->input().primaryHeld(), held);
    EXPECT_NEAR(engine->input().position().x, canvas.x, 1e-3);
    EXPECT_NEAR(engine->input().position().y, canvas.y, 1e-3);
  }

  CanvasView view{{720, 1280}, {1440, 1280}};
  PointerBridge bridge;
};

TEST_F(PointerBridgeTest, MouseButtonPressDragRelease) {
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 360, 320));  // pixel (720, 640): canvas centre
  ExpectAt({360, 640}, true);
  Send(Mouse(SDL_MOUSEMOTION, 410, 270));  // pixel (820, 540)
  ExpectAt({460, 740}, true);
  // Dragged out over the bar: the pointer stays on the canvas's edge.
  Send(Mouse(SDL_MOUSEMOTION, 20, 270));
  ExpectAt({0, 740}, true);
  Send(Mouse(SDL_MOUSEBUTTONUP, 20, 270));
  ExpectAt({0, 740}, false);
  EXPECT_FALSE(bridge.held());
}

TEST_F(PointerBridgeTest, PressesOnTheBarsAndOtherButtonsAreIgnored) {
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 50, 320));  // left bar
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 360, 320, SDL_BUTTON_RIGHT));
  StepFrames(1);
  EXPECT_FALSE(engine->input().primaryHeld());
  EXPECT_FALSE(bridge.held());
  // Motion without a held button is not a drag.
  Send(Mouse(SDL_MOUSEMOTION, 360, 320));
  StepFrames(1);
  EXPECT_FALSE(engine->input().primaryHeld());
}

TEST_F(PointerBridgeTest, FirstFingerDrivesThePointerOthersAreIgnored) {
  Send(Finger(SDL_FINGERDOWN, 0.5f, 0.5f, 7));
  ExpectAt({360, 640}, true);
  Send(Finger(SDL_FINGERDOWN, 0.3f, 0.3f, 8));  // a second finger
  Send(Finger(SDL_FINGERMOTION, 0.3f, 0.3f, 8));
  ExpectAt({360, 640}, true);
  Send(Finger(SDL_FINGERMOTION, 0.5f, 0.25f, 7));  // pixel (720, 320)
  ExpectAt({360, 960}, true);
  Send(Finger(SDL_FINGERUP, 0.5f, 0.25f, 7));
  ExpectAt({360, 960}, false);
}

TEST_F(PointerBridgeTest, CancelReleasesAHeldGesture) {
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 360, 320));
  ExpectAt({360, 640}, true);
  bridge.Cancel(engine->input());
  ExpectAt({360, 640}, false);
  EXPECT_FALSE(bridge.held());
}

TEST_F(PointerBridgeTest, OtherEventsAreNotPointerInput) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  EXPECT_FALSE(bridge.Handle(key, view, {2, 2}, engine->input()));
}

}  // namespace
}  // namespace trovik::sdl
