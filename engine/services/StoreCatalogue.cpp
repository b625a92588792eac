/*
 * Reads the local store's products from a JSON file into a list and looks them up by id. Load
 * either takes the whole file or leaves the list empty with a reason, so one bad entry never
 * yields half a store.
 */
#include "engine/services/StoreCatalogue.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"

namespace ry {

bool StoreCatalogue::Load(const std::string& path, std::string& error) {
    m_products.clear();
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the store catalogue '" + path + "'";
        return false;
    }
    // With exceptions turned off, a syntax error gives a discarded value instead of throwing, so
    // that is tested before any member is read.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("products") || !doc["products"].is_array()) {
        error = path + ": not a store catalogue (an object with a \"products\" array)";
        return false;
    }
    for (const nlohmann::json& p : doc["products"]) {
        if (!p.is_object() || !p.contains("id") || !p["id"].is_string() || !p.contains("price") ||
            !p["price"].is_string()) {
            error = path + ": every product needs a string \"id\" and \"price\"";
            m_products.clear();
            return false;
        }
        StoreProduct product;
        product.id = p["id"].get<std::string>();
        product.price = p["price"].get<std::string>();
        // The title is optional: a missing or non-string one falls back to the id.
        product.title = p.contains("title") && p["title"].is_string() ? p["title"].get<std::string>() : product.id;
        m_products.push_back(std::move(product));
    }
    return true;
}

// The first match wins when ids repeat. The pointer refers into the product list, so use it before
// the next Add or Load.
const StoreProduct* StoreCatalogue::Find(const std::string& id) const {
    for (const StoreProduct& p : m_products)
        if (p.id == id)
            return &p;
    return nullptr;
}

StoreCatalogue StoreCatalogue::FromContent() {
    StoreCatalogue catalogue;
    std::string error;
    if (!catalogue.Load(Resources::PathInContent("store/catalogue.json"), error))
        Log::Error("STORE: " + error + "; the store sells nothing");
    return catalogue;
}

}  // namespace ry
