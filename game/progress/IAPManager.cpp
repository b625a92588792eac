/*
 * Turns purchases reported by the store into gems or coins, using the transaction identifier to
 * recognise one already credited. OnCreate builds the pack identifiers and OnStart hands the store
 * its two handlers, so reports can be matched as soon as they arrive. OnPurchaseComplete credits
 * through GemManager or CoinManager, advances the quest counter, records the transaction, saves,
 * and only then confirms. OnDestroy withdraws the handlers.
 */
#include "game/progress/IAPManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/services/Services.h"
#include "game/progress/CoinManager.h"
#include "game/progress/GemManager.h"
#include "game/progress/MainMenuControl.h"
#include "game/progress/SavedProgress.h"

namespace game {

void IAPManager::OnCreate() {
    s_Instance = ry::Ref<IAPManager>(this);
    // The identifiers are fixed here, so productIdPrefix needs its final value before OnCreate:
    // "com.ryvane.game" gives "com.ryvane.game.Gem50".
    gem50 = productIdPrefix + ".Gem50";
    gem120 = productIdPrefix + ".Gem120";
    gem280 = productIdPrefix + ".Gem280";
    gem1500 = productIdPrefix + ".Gem1500";
    coin5000 = productIdPrefix + ".Coin5000";
    coin12000 = productIdPrefix + ".Coin12000";
    coin28000 = productIdPrefix + ".Coin28000";
    coin150000 = productIdPrefix + ".Coin150000";
}

void IAPManager::OnStart() {
    // Read before the handlers are set: a pending purchase reported first would count up from 0
    // and overwrite the saved number.
    checkQuest4 = SavedProgress::GetInt(SavedProgress::CheckQuest(4));
    ry::PurchaseService* store = ry::Services::Purchases();
    if (!store) {
        ry::Log::Error("STORE: no purchase service: the shop cannot sell");
        return;
    }
    // Purchases still pending from an earlier run arrive now, through these handlers.
    ry::Ref<IAPManager> self(this);
    // The handlers hold a Ref instead of a bare pointer and do nothing once it yields null.
    store->SetHandlers(
        [self](const ry::PurchaseReceipt& product) {
            if (IAPManager* m = self.Get())
                m->OnPurchaseComplete(product);
        },
        [self](const ry::PurchaseReceipt& product, ry::PurchaseFailureReason reason) {
            if (IAPManager* m = self.Get())
                m->OnPurchaseFailed(product, reason);
        });
}

void IAPManager::OnDestroy() {
    // A newer manager takes over s_Instance in its own OnCreate; an older one destroyed after that
    // must leave the newer one's handlers in place.
    if (Instance() != this)
        return;
    s_Instance = ry::Ref<IAPManager>();
    if (ry::Runtime::HasCurrent())
        if (ry::PurchaseService* store = ry::Services::Purchases())
            store->SetHandlers({}, {});
}

void IAPManager::OnPurchaseComplete(const ry::PurchaseReceipt& product) {
    ry::PurchaseService* store = ry::Services::Purchases();
    const std::string& transaction = product.transactionId;
    // A purchase with an empty identifier cannot be recognised as a repeat; it is credited, but
    // neither recorded nor confirmed.
    if (!transaction.empty() && SavedProgress::Delivered(transaction)) {
        ry::Log::Info("STORE: " + product.productId + " (" + transaction +
                      ") was credited before; its repeated delivery credits nothing");
        if (store)
            store->Confirm(transaction);
        return;
    }
    const std::string& id = product.productId;
    GemManager* gems = GemManager::Instance();
    CoinManager* coins = CoinManager::Instance();
    // Each row pays a single currency: the Gem120 identifier adds 120 gems and leaves the coins
    // alone. An identifier found in no row credits nothing, yet still counts for the quest below.
    const struct {
        const std::string* id;
        int gems;
        int coins;
    } packs[] = {{&gem50, 50, 0},      {&gem120, 120, 0},      {&gem280, 280, 0},      {&gem1500, 1500, 0},
                 {&coin5000, 0, 5000}, {&coin12000, 0, 12000}, {&coin28000, 0, 28000}, {&coin150000, 0, 150000}};
    for (const auto& pack : packs) {
        if (id != *pack.id)
            continue;
        if (pack.gems > 0) {
            if (gems)
                gems->AddGems(pack.gems);
            else
                ry::Log::Error("STORE: no GemManager: " + id + " has nowhere to put its gems");
        }
        if (pack.coins > 0) {
            if (coins)
                coins->AddCoins(pack.coins);
            else
                ry::Log::Error("STORE: no CoinManager: " + id + " has nowhere to put its coins");
        }
    }
    checkQuest4 += 1;
    SavedProgress::SetInt(SavedProgress::CheckQuest(4), checkQuest4);
    // Must come before Save: if the identifier were missing from the saved data, a delivery
    // repeated after a restart would pay again.
    if (!transaction.empty())
        SavedProgress::MarkDelivered(transaction);
    // Durable before the store forgets the purchase and before the player sees it.
    if (SavedProgress::Save() && store && !transaction.empty())
        store->Confirm(transaction);
    if (MainMenuControl* menu = MainMenuControl::Instance())
        menu->RefreshCoin();
}

void IAPManager::OnPurchaseFailed(const ry::PurchaseReceipt& product, ry::PurchaseFailureReason failureReason) {
    ry::Log::Info(product.productId + "failed because" + ry::PurchaseFailureReasonName(failureReason));
}

}  // namespace game
