// The currency arithmetic of the coin and gem managers, in one place: the balance after adding
// `amount` (negative to spend). Balances are not clamped: spending more than the balance gives a
// negative one, and callers compare with the price first.
#pragma once

namespace game {

inline int BalanceAfter(int balance, int amount) {
    return balance + amount;
}

}  // namespace game
