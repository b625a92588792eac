// LocalPurchaseService: the purchase service of this desktop game, with its own ledger
// (PurchaseLedger) standing in for the platform store. Two providers share it:
// SandboxPurchaseService asks the player with a confirm dialog; ScriptedPurchaseService answers as
// a test or a headless run tells it. Both can be told to fail (`failing`): every purchase then
// fails with PurchasingUnavailable, so the game's failure path runs.
//
// A purchase the player accepts is recorded in the ledger (durably) before the completion is
// posted; it stays pending until the game calls Confirm. SetHandlers posts every pending purchase
// again, so one paid for before a crash is delivered on the next start.
#pragma once

#include <memory>
#include <string>

#include "engine/services/PurchaseLedger.h"
#include "engine/services/PurchaseService.h"
#include "engine/services/StoreCatalogue.h"

namespace ry {

class LocalPurchaseService : public PurchaseService {
public:
    // `directory`: where the ledger lives ("" keeps it in memory).
    LocalPurchaseService(StoreCatalogue catalogue, const std::string& directory);
    ~LocalPurchaseService() override;

    void SetHandlers(CompleteHandler onComplete, FailedHandler onFailed) override;
    void Purchase(const std::string& productId) override;
    void Confirm(const std::string& transactionId) override;
    std::string PriceText(const std::string& productId) const override;

    bool failing = false;       // every purchase fails (PurchasingUnavailable)
    bool deliverTwice = false;  // every completion is delivered twice (a store that retries)
    bool IsAsking() const { return !m_asking.empty(); }
    const StoreCatalogue& Catalogue() const { return m_catalogue; }
    PurchaseLedger& Ledger() { return m_ledger; }

protected:
    // Asks the player about `product`; the answer comes back through Answer().
    virtual void Ask(const StoreProduct& product) = 0;
    // The player's answer to the purchase being asked about.
    void Answer(bool buy);
    void Answer(PurchaseFailureReason reason);

private:
    void PostComplete(const PurchaseReceipt& receipt);
    void PostFailed(const std::string& productId, PurchaseFailureReason reason);

    // Shared with the posted calls, which may run after the service has gone.
    struct Handlers {
        CompleteHandler onComplete;
        FailedHandler onFailed;
        bool alive = true;
    };
    std::shared_ptr<Handlers> m_handlers = std::make_shared<Handlers>();
    StoreCatalogue m_catalogue;
    PurchaseLedger m_ledger;
    std::string m_asking;  // the product being asked about, "" when none
};

}  // namespace ry
