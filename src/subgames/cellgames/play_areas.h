#pragma once
// The cell games' play areas ("playareabobbler", "playareablinker",
// "playareashooter") and the cells they create.
#include "engine/forwarding_object.h"

namespace pimbley {

// Each forwards everything to its core for now; their own members join them
// with the cell game code.
class PlayAreaObject_Bob : public ForwardingGameObject {};
class PlayAreaObject_Bkr : public ForwardingGameObject {};
class PlayAreaObject_Shtr : public ForwardingGameObject {};

class CellObject_Bobbler : public ForwardingGameObject {};
class CellObject_BBall : public ForwardingGameObject {};
class CellObject_Blinker : public ForwardingGameObject {};
class CellObject_Shooter : public ForwardingGameObject {};
class CellObject_Shot : public ForwardingGameObject {};

}  // namespace pimbley
