#pragma once

// Planted for the test of the layer check: the platform looks up at the game state.
#include "state/game_state.h"
