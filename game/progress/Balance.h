// The currency arithmetic of the coin and gem managers, in one place: the balance after adding
// `amount` (negative to spend). Spending more than the balance gives a negative one (callers
// compare with the price first); a gain never wraps: it stops at SavedProgress::kMaxBalance.
#pragma once

#include <climits>

#include "engine/core/Saturating.h"
#include "game/progress/SavedProgress.h"

namespace game {

inline int BalanceAfter(int balance, int amount) {
    return ry::SaturatingAdd(balance, amount, INT_MIN, SavedProgress::kMaxBalance);
}

}  // namespace game
