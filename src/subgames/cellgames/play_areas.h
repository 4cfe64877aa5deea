#pragma once
// The cell games' play areas ("playareabobbler", "playareablinker",
// "playareashooter") and the cells they create.
#include "subgames/cellgames/bobbler.h"
#include "subgames/cellgames/breaker.h"
#include "subgames/cellgames/shooter.h"
