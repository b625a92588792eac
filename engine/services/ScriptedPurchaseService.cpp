/*
 * Answers purchases at once from a queue of prepared replies, buying when the queue is empty.
 */
#include "engine/services/ScriptedPurchaseService.h"

namespace ry {

void ScriptedPurchaseService::Ask(const StoreProduct&) {
    ++m_asked;
    Reply reply = Reply::Buy;
    if (!m_replies.empty()) {
        // Taken off the queue before Answer runs, so a purchase started from within it would get
        // the next reply.
        reply = m_replies.front();
        m_replies.pop_front();
    }
    switch (reply) {
        case Reply::Buy:
            Answer(true);
            break;
        case Reply::Cancel:
            Answer(false);
            break;
        case Reply::Decline:
            Answer(PurchaseFailureReason::PaymentDeclined);
            break;
    }
}

}  // namespace ry
