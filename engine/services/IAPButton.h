// IAPButton: a shop button of the store. It sits beside a Button and starts the purchase of its
// product when clicked; its price text shows the store's price for the product.
//
//   { "type": "IAPButton", "productId": "com.ryvane.game.Gem50", "priceText": "@Price" }
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace ry {

class IAPButton : public Component {
public:
    std::string productId;
    Ref<Text> priceText;

    IAPButton();

    template <class F>
    void Fields(F& f) {
        f("productId", productId);
        f("priceText", priceText);
    }

    // Starts the purchase (the button's click does this).
    void Purchase();

    void OnStart() override;
    const char* TypeName() const override { return "IAPButton"; }
};

}  // namespace ry
