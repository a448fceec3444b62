#pragma once

// The shared context lives with the game state, below every window.
#include "state/game.h"
