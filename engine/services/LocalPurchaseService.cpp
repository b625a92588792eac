/*
 * Takes one purchase at a time from request to receipt. Purchase checks that it can go ahead,
 * notes the product in m_asking and calls the provider's Ask; Answer clears m_asking, records an
 * accepted purchase in the ledger and posts the completion. Refusals and failures go through
 * PostFailed. The ledger entry stays pending until Confirm, and SetHandlers posts whatever is
 * still pending.
 */
#include "engine/services/LocalPurchaseService.h"

#include "engine/core/Log.h"
#include "engine/services/Services.h"

namespace ry {

LocalPurchaseService::LocalPurchaseService(StoreCatalogue catalogue, const std::string& directory)
    : m_catalogue(std::move(catalogue)) {
    m_ledger.Open(directory);
}

LocalPurchaseService::~LocalPurchaseService() {
    // Calls already posted hold m_handlers and may run later; this flag makes them return without
    // calling the game.
    m_handlers->alive = false;
}

void LocalPurchaseService::SetHandlers(CompleteHandler onComplete, FailedHandler onFailed) {
    m_handlers->onComplete = std::move(onComplete);
    m_handlers->onFailed = std::move(onFailed);
    // With no completion handler nothing could be credited, so pending purchases wait in the
    // ledger for a later call.
    if (!m_handlers->onComplete)
        return;
    // This includes purchases whose completion was posted earlier but not confirmed, so a handler
    // can meet the same transactionId more than once.
    for (const PurchaseReceipt& pending : m_ledger.Pending()) {
        Log::Info("STORE: delivering " + pending.productId + " (" + pending.transactionId +
                  "), paid for before and not yet credited");
        PostComplete(pending);
    }
}

void LocalPurchaseService::PostComplete(const PurchaseReceipt& receipt) {
    std::shared_ptr<Handlers> handlers = m_handlers;
    const int times = deliverTwice ? 2 : 1;
    for (int i = 0; i < times; ++i)
        Services::Post([handlers, receipt] {
            if (!handlers->alive || !handlers->onComplete)
                return;
            const CompleteHandler call = handlers->onComplete;  // the handler may replace itself
            call(receipt);
        });
}

void LocalPurchaseService::PostFailed(const std::string& productId, PurchaseFailureReason reason) {
    std::shared_ptr<Handlers> handlers = m_handlers;
    Services::Post([handlers, productId, reason] {
        if (!handlers->alive || !handlers->onFailed)
            return;
        const FailedHandler call = handlers->onFailed;
        // A failed purchase has no transaction to confirm, so its transactionId is empty.
        call(PurchaseReceipt{productId, {}}, reason);
    });
}

void LocalPurchaseService::Purchase(const std::string& productId) {
    if (failing) {
        PostFailed(productId, PurchaseFailureReason::PurchasingUnavailable);
        return;
    }
    // Only the new request fails; the purchase being asked about goes on.
    if (!m_asking.empty()) {
        PostFailed(productId, PurchaseFailureReason::ExistingPurchasePending);
        return;
    }
    const StoreProduct* product = m_catalogue.Find(productId);
    if (!product) {
        PostFailed(productId, PurchaseFailureReason::ProductUnavailable);
        return;
    }
    // Set before Ask, because a provider may call Answer from inside it, and Answer ignores an
    // empty m_asking.
    m_asking = productId;
    Ask(*product);
}

void LocalPurchaseService::Answer(bool buy) {
    if (buy) {
        // Taking the product out first makes a second answer do nothing and lets a new purchase
        // start.
        const std::string productId = std::exchange(m_asking, std::string());
        if (productId.empty())
            return;
        const std::string transaction = m_ledger.Record(productId);
        // There is no completion without a ledger entry, since Confirm and redelivery both depend
        // on it.
        if (transaction.empty()) {
            PostFailed(productId, PurchaseFailureReason::Unknown);
            return;
        }
        PostComplete({productId, transaction});
    } else {
        Answer(PurchaseFailureReason::UserCancelled);
    }
}

void LocalPurchaseService::Answer(PurchaseFailureReason reason) {
    const std::string productId = std::exchange(m_asking, std::string());
    if (!productId.empty())
        PostFailed(productId, reason);
}

void LocalPurchaseService::Confirm(const std::string& transactionId) {
    m_ledger.Confirm(transactionId);
}

std::string LocalPurchaseService::PriceText(const std::string& productId) const {
    const StoreProduct* product = m_catalogue.Find(productId);
    return product ? product->price : std::string();
}

}  // namespace ry
