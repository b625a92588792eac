// IAPManager: the game's side of the store. The shop's buttons (IAPButton, one product
// identifier each) start purchases; the store reports them here. A completed purchase of one of
// the eight packs credits its gems or coins, every completed purchase counts for quest 4, and the
// menu's counters are refreshed. A failure only logs.
//
// Nothing is lost or paid twice: the credit, the quest counter and the purchase's transaction
// identifier are saved together and made durable before the purchase is confirmed to the store
// or shown; a transaction already credited (the store delivering it again, after a crash or a
// retry) is only confirmed.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/services/PurchaseService.h"

namespace game {

class IAPManager : public ry::Component {
public:
    static IAPManager* Instance() { return s_Instance.Get(); }

    // The application's product-identifier prefix (a setting of the published application).
    std::string productIdPrefix = "com.ryvane.game";

    int checkQuest4 = 0;  // copy of "CheckQuest4"

    template <class F>
    void Fields(F& f) {
        f("productIdPrefix", productIdPrefix);
    }

    void OnPurchaseComplete(const ry::PurchaseReceipt& product);
    void OnPurchaseFailed(const ry::PurchaseReceipt& product, ry::PurchaseFailureReason failureReason);

    // The full identifier of each pack (prefix + suffix).
    const std::string& Gem50() const { return gem50; }
    const std::string& Gem120() const { return gem120; }
    const std::string& Gem280() const { return gem280; }
    const std::string& Gem1500() const { return gem1500; }
    const std::string& Coin5000() const { return coin5000; }
    const std::string& Coin12000() const { return coin12000; }
    const std::string& Coin28000() const { return coin28000; }
    const std::string& Coin150000() const { return coin150000; }

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "IAPManager"; }

private:
    std::string gem50;
    std::string gem120;
    std::string gem280;
    std::string gem1500;
    std::string coin5000;
    std::string coin12000;
    std::string coin28000;
    std::string coin150000;

    static inline ry::Ref<IAPManager> s_Instance;
};

}  // namespace game
