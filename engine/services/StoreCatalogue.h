// StoreCatalogue: what the local store sells, by product identifier, with the title and the price
// it shows (the published store's catalogue lives in its console; the sandbox reads
// content/store/catalogue.json):
//
//   { "products": [ { "id": "com.ryvane.game.Gem50", "title": "50 Gems", "price": "$0.99" } ] }
#pragma once

#include <string>
#include <vector>

namespace ry {

struct StoreProduct {
    std::string id;
    std::string title;
    std::string price;
};

class StoreCatalogue {
public:
    // Reads the catalogue; false with a reason (and an empty catalogue) when it cannot.
    bool Load(const std::string& path, std::string& error);
    void Add(StoreProduct product) { m_products.push_back(std::move(product)); }
    // Null when the store does not sell `id`.
    const StoreProduct* Find(const std::string& id) const;
    const std::vector<StoreProduct>& Products() const { return m_products; }

    // content/store/catalogue.json of the current content root (errors logged).
    static StoreCatalogue FromContent();

private:
    std::vector<StoreProduct> m_products;
};

}  // namespace ry
