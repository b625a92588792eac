// SandboxPurchaseService: the purchase provider of windowed play. A purchase asks with a confirm
// dialog naming the pack and its price: Buy completes it, Cancel fails it as UserCancelled.
#pragma once

#include "engine/core/Ref.h"
#include "engine/services/LocalPurchaseService.h"

namespace ry {

class SandboxOverlay;

class SandboxPurchaseService : public LocalPurchaseService {
public:
    using LocalPurchaseService::LocalPurchaseService;
    ~SandboxPurchaseService() override;

    // The dialog being shown (tests), or null.
    SandboxOverlay* Dialog() const { return m_dialog.Get(); }

protected:
    void Ask(const StoreProduct& product) override;

private:
    Ref<SandboxOverlay> m_dialog;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace ry
