/*
 * Builds JSON nodes from std::any values by trying one exact type after another, and parses text
 * back into nodes. jsonObjectify recurses through lists and dictionaries, and encode prints its
 * result. A missing node stays nullopt at the top level and becomes JSON null inside containers
 * and in encode.
 */
#include "exceptscript/JSONObjectExt.h"

#include <cstdint>

namespace ExceptScript {

namespace {

using Json = JSONObjectExt::Json;

// The pointer form of any_cast gives null on a type mismatch instead of throwing, so Number can
// probe one type after another.
template <class T>
bool AsNumber(const std::any& o, double& out) {
    if (const T* v = std::any_cast<T>(&o)) {
        out = static_cast<double>(*v);
        return true;
    }
    return false;
}

// The primitive numeric types; char and the other character types are left
// out, as they have no numeric meaning.
std::optional<double> Number(const std::any& o) {
    double d = 0;
    if (AsNumber<signed char>(o, d) || AsNumber<unsigned char>(o, d) || AsNumber<short>(o, d) ||
        AsNumber<unsigned short>(o, d) || AsNumber<int>(o, d) || AsNumber<unsigned int>(o, d) ||
        AsNumber<long>(o, d) || AsNumber<unsigned long>(o, d) || AsNumber<long long>(o, d) ||
        AsNumber<unsigned long long>(o, d) || AsNumber<float>(o, d) || AsNumber<double>(o, d))
        return d;
    return std::nullopt;
}

Json OrNull(std::optional<Json> node) { return node ? std::move(*node) : Json(nullptr); }

}  // namespace

std::optional<Json> JSONObjectExt::jsonObjectify(const std::any& o) {
    if (const auto* s = std::any_cast<std::string>(&o)) return Json(*s);
    if (const auto* list = std::any_cast<ArrayList>(&o)) {
        Json array = Json::array();
        for (const std::any& element : *list) array.push_back(OrNull(jsonObjectify(element)));
        return array;
    }
    if (const auto* dict = std::any_cast<Dictionary>(&o)) {
        Json object = Json::object();
        for (const auto& [key, value] : *dict) object[key] = OrNull(jsonObjectify(value));
        return object;
    }
    if (const auto* b = std::any_cast<bool>(&o)) return Json(*b);
    // Integers become doubles too, so an int 5 is encoded as 5.0.
    if (auto d = Number(o)) return Json(*d);
    return std::nullopt;
}

std::string JSONObjectExt::encode(const std::any& o) { return OrNull(jsonObjectify(o)).dump(); }

std::optional<Json> JSONObjectExt::decode(std::string_view encodedStr) {
    // With exceptions turned off, bad text yields a discarded node. The text "null" is valid and
    // returns a null node, not nullopt.
    Json node = Json::parse(encodedStr, nullptr, false);
    if (node.is_discarded()) return std::nullopt;
    return node;
}

}  // namespace ExceptScript
