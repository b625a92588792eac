/*
 * Turns a purchase failure reason into the fixed text written for it, a string literal the caller
 * must not free.
 */
#include "engine/services/PurchaseService.h"

namespace ry {

// With no default label, a compiler's enum warnings can point out a reason added later without its
// case.
const char* PurchaseFailureReasonName(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending:
            return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable:
            return "ProductUnavailable";
        case PurchaseFailureReason::SignatureInvalid:
            return "SignatureInvalid";
        case PurchaseFailureReason::UserCancelled:
            return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined:
            return "PaymentDeclined";
        case PurchaseFailureReason::DuplicateTransaction:
            return "DuplicateTransaction";
        case PurchaseFailureReason::Unknown:
            break;
    }
    // Also the answer for a value outside the enumerators, such as one made by a cast.
    return "Unknown";
}

}  // namespace ry
