/*
 * Connects a button's click to the purchase service and fills the price label once, at start, so a
 * price or service that changes later does not reach the label.
 */
#include "engine/services/IAPButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace ry {

IAPButton::IAPButton() {
    Invocable("Purchase", &IAPButton::Purchase);
}

void IAPButton::OnStart() {
    if (productId.empty())
        Log::Error("STORE: the shop button '" + GetTransform().Path() + "' names no product");
    if (Button* button = GetComponent<Button>()) {
        // The listener holds a Ref, not a bare this, and looks it up at each click, so it does
        // nothing when the Ref gives no component.
        Ref<IAPButton> self(this);
        button->AddListener([self] {
            if (IAPButton* b = self.Get())
                b->Purchase();
        });
    }
    PurchaseService* store = Services::Purchases();
    if (Text* label = priceText.Get())
        label->SetText(store ? store->PriceText(productId) : std::string());
}

void IAPButton::Purchase() {
    // OnStart logs the missing product, so a click does not log it again.
    if (productId.empty())
        return;
    if (PurchaseService* store = Services::Purchases())
        store->Purchase(productId);
    else
        Log::Error("STORE: no purchase service: '" + productId + "' cannot be bought");
}

}  // namespace ry
