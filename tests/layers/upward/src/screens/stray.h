#pragma once

// Planted for the test of the layer check: a file of the screens outside their rooms.
