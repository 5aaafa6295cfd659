#pragma once
// Conversions between plain data values and JSON text, on the project's
// JSON library. A value is a std::any and is matched by its exact type:
//   std::string                  a string node
//   ArrayList (std::vector<std::any>)   an array node, elements converted in order
//   Dictionary (string keys, insertion order)  an object node, fields in that order
//   bool                         a boolean node
//   every integer width, float, double  a number node holding the value as a double
// Anything else (a typed list, a dictionary of other keys, characters, an
// empty std::any) gives no node; inside an array or object, and from encode,
// that is the JSON null. Stateless; any thread.
#include <nlohmann/json.hpp>

#include <any>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ExceptScript {

class JSONObjectExt {
public:
    using Json = nlohmann::ordered_json;
    using ArrayList = std::vector<std::any>;
    using Dictionary = nlohmann::ordered_map<std::string, std::any>;

    // The text of jsonObjectify(o), compact; "null" when o gives no node.
    static std::string encode(const std::any& o);
    // The node parsed from the text; nullopt for text that is not JSON.
    static std::optional<Json> decode(std::string_view encodedStr);
    static std::optional<Json> jsonObjectify(const std::any& o);
};

}  // namespace ExceptScript
