// PurchaseService: the store that sells the game's packs for real money.
//
// A purchase starts with Purchase(productId) (a shop button); the store runs the payment and
// reports the outcome to the handlers, on the game's main thread between frames. A completed
// purchase carries a transaction identifier and stays pending in the store until the game calls
// Confirm(transactionId), which it does only after the credit is durably saved. The store delivers
// every purchase still pending again when handlers are set (the next start, after a crash or a
// kill between completion and credit) and may deliver one twice; the game remembers the
// identifiers it has credited, so a pack is credited once, or (a purchase the store never
// completed) never.
//
// Providers (chosen by the program through Runtime::ProvideService<PurchaseService>):
// SandboxPurchaseService asks with a confirm dialog (windowed play); ScriptedPurchaseService
// answers as a test tells it (headless runs).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace ry {

enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown,
};

// The reason's name as written in logs ("UserCancelled").
const char* PurchaseFailureReasonName(PurchaseFailureReason reason);

struct PurchaseReceipt {
    std::string productId;
    std::string transactionId;  // empty for a failure
};

class PurchaseService {
public:
    using CompleteHandler = std::function<void(const PurchaseReceipt&)>;
    using FailedHandler = std::function<void(const PurchaseReceipt&, PurchaseFailureReason)>;

    virtual ~PurchaseService() = default;

    // The game's handlers (empty ones to stop listening). Pending purchases are delivered again
    // to new handlers.
    virtual void SetHandlers(CompleteHandler onComplete, FailedHandler onFailed) = 0;
    // Starts buying one of `productId`.
    virtual void Purchase(const std::string& productId) = 0;
    // The game has credited the purchase durably: the store forgets it.
    virtual void Confirm(const std::string& transactionId) = 0;
    // The price to show on the product's button ("" when the store does not know the product).
    virtual std::string PriceText(const std::string& productId) const = 0;
};

}  // namespace ry
