// ScriptedPurchaseService: the purchase provider of headless runs and tests. Every purchase is
// answered at once, by default bought; a test queues other answers (a cancel, a declined payment)
// for the next purchases.
#pragma once

#include <deque>

#include "engine/services/LocalPurchaseService.h"

namespace ry {

class ScriptedPurchaseService : public LocalPurchaseService {
public:
    using LocalPurchaseService::LocalPurchaseService;

    enum class Reply { Buy, Cancel, Decline };
    // The answers to the next purchases, in order; Buy once they run out.
    void QueueReply(Reply reply) { m_replies.push_back(reply); }
    int PurchasesAsked() const { return m_asked; }

protected:
    void Ask(const StoreProduct& product) override;

private:
    std::deque<Reply> m_replies;
    int m_asked = 0;
};

}  // namespace ry
