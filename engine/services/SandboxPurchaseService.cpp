/*
 * Puts each purchase to the player as a two-button dialog and passes the choice on to Answer. The
 * dialog can outlive the service, so its buttons check a shared flag that the destructor turns off
 * before they touch the service.
 */
#include "engine/services/SandboxPurchaseService.h"

#include "engine/services/SandboxOverlay.h"

namespace ry {

SandboxPurchaseService::~SandboxPurchaseService() {
    *m_alive = false;
}

void SandboxPurchaseService::Ask(const StoreProduct& product) {
    SandboxOverlay* dialog = SandboxOverlay::Open(
        "SandboxPurchase", "Confirm purchase",
        "Buy " + product.title + " for " + product.price + "?\n(sandbox store: no money is charged)");
    m_dialog = Ref<SandboxOverlay>(dialog);
    std::shared_ptr<bool> alive = m_alive;
    auto answer = [this, alive](bool buy) {
        if (!*alive)
            return;
        if (SandboxOverlay* d = m_dialog.Get())
            d->Close();
        // Cleared before Answer, so that a new dialog opened from within Answer would keep its
        // reference.
        m_dialog = Ref<SandboxOverlay>();
        Answer(buy);
    };
    dialog->AddButton("Buy", [answer] { answer(true); });
    dialog->AddButton("Cancel", [answer] { answer(false); });
}

}  // namespace ry
