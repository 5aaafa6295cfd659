/*
 * Turns preference text into typed values in a single pass of nlohmann's SAX parser. The parser
 * calls EntryReader for keys, scalars and brackets; the reader tracks its nesting depth, gathers
 * the type and value members of the entry it is in, and hands them to Convert when the entry's
 * object closes. Converted values and the reasons for refusals go straight into the caller's
 * Result, so what was read before a break in the text is still there afterwards. Handlers return
 * true to go on, even after a bad entry, and false to stop the parse.
 */
#include "engine/PreferenceDecoder.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>
#include <variant>

namespace engine {

namespace {

using Json = nlohmann::json;

// One scalar as the file has it; Nested stands for an array or object.
struct Nested {};
using Scalar = std::variant<std::nullptr_t, bool, std::int64_t, std::uint64_t, double, std::string, Nested>;

std::string DescribeKind(const Scalar& v) {
    // The order must match Scalar's alternatives, since the variant's index picks the text: index
    // 5, a std::string, gives "a string".
    static constexpr const char* kKinds[] = {"null", "a boolean", "a number", "a number",
                                             "a number", "a string", "nested"};
    return kKinds[v.index()];
}

// The entry's value as the named type, or the reason it cannot be one.
std::variant<PreferenceValue, std::string> Convert(const std::string& type, const Scalar& v) {
    if (type == "int") {
        if (const auto* i = std::get_if<std::int64_t>(&v)) {
            if (*i < INT_MIN || *i > INT_MAX) return std::string("int value out of range");
            return PreferenceValue(static_cast<int>(*i));
        }
        // The parser hands over every non-negative whole number as unsigned.
        if (const auto* u = std::get_if<std::uint64_t>(&v)) {
            if (*u > static_cast<std::uint64_t>(INT_MAX)) return std::string("int value out of range");
            return PreferenceValue(static_cast<int>(*u));
        }
        if (const auto* d = std::get_if<double>(&v)) {
            // The range test has to come before the cast below, because converting a double
            // outside int's range is undefined behaviour.
            if (!std::isfinite(*d) || *d < INT_MIN || *d > INT_MAX) return std::string("int value out of range");
            // The value counts, not its notation: 3.0 and 1e2 become 3 and 100, while 2.5 is
            // refused.
            if (std::trunc(*d) != *d) return std::string("int value is not a whole number");
            return PreferenceValue(static_cast<int>(*d));
        }
        return "int value is " + DescribeKind(v);
    }
    if (type == "float") {
        // Whole numbers are accepted too, so a value of 3 under type "float" becomes 3.0f.
        double d;
        if (const auto* i = std::get_if<std::int64_t>(&v)) d = static_cast<double>(*i);
        else if (const auto* u = std::get_if<std::uint64_t>(&v)) d = static_cast<double>(*u);
        else if (const auto* f = std::get_if<double>(&v)) d = *f;
        else return "float value is " + DescribeKind(v);
        // The same test as SetFloat: what cannot be a finite float is refused.
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(FLT_MAX))
            return std::string("float value out of range");
        return PreferenceValue(static_cast<float>(d));
    }
    if (type == "string") {
        const auto* s = std::get_if<std::string>(&v);
        if (!s) return "string value is " + DescribeKind(v);
        if (s->size() > kMaxPreferenceString) return std::string("string value too long");
        return PreferenceValue(*s);
    }
    return std::string("unknown type");
}

// Follows the parser's events; only three levels mean anything: the store
// object (1), an entry object (2) and an entry's members. Anything deeper is
// counted past, never kept.
class EntryReader {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    explicit EntryReader(PreferenceDecoder::Result& out) : out_(out) {}

    bool null() { return Value(nullptr); }
    bool boolean(bool v) { return Value(v); }
    bool number_integer(number_integer_t v) { return Value(std::int64_t{v}); }
    bool number_unsigned(number_unsigned_t v) { return Value(std::uint64_t{v}); }
    bool number_float(number_float_t v, const string_t&) { return Value(double{v}); }
    bool string(string_t& v) { return Value(std::move(v)); }
    bool binary(binary_t&) { return Value(Nested{}); }
    bool start_object(std::size_t) { return Open(true); }
    bool start_array(std::size_t) { return Open(false); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    // Keys met while skipping are ignored, so a "type" key inside a nested value cannot be
    // mistaken for the entry's own member.
    bool key(string_t& k) {
        if (skipTo_ < 0) {
            if (depth_ == 1) key_ = std::move(k);
            else if (depth_ == 2) field_ = std::move(k);
        }
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) {
        if (!sawStore_) {
            out_.damage = "is not valid JSON";
            out_.notAStore = true;
        } else {
            // An entry is stored only when its closing brace arrives, so one that is cut off
            // midway is not kept, while good entries closed before the break are. Without any such
            // entry the text counts as no store at all.
            out_.damage = fmt::format("is cut off or damaged at byte {}", position);
            if (out_.values.empty()) out_.notAStore = true;
        }
        return false;
    }

private:
    // A scalar directly in the store object is a bad entry. Inside an entry only the members
    // "type" and "value" are kept, and a repeated member overwrites the earlier one.
    bool Value(Scalar v) {
        if (skipTo_ >= 0) return true;
        if (depth_ == 0) return NotAStore();
        if (depth_ == 1) {
            Drop("not an entry object");
        } else if (depth_ == 2) {
            if (field_ == "type") type_ = std::move(v);
            else if (field_ == "value") value_ = std::move(v);
        }
        return true;
    }

    bool Open(bool object) {
        if (skipTo_ >= 0) {
            ++depth_;
            return true;
        }
        if (depth_ == 0) {
            if (!object) return NotAStore();
            sawStore_ = true;
        } else if (depth_ == 1) {
            if (object) {
                type_.reset();
                value_.reset();
                field_.clear();
            } else {
                Drop("not an entry object");
                // With skipTo_ at 1, the matching end_array brings depth_ back to 1 and clears it
                // without FinishEntry, so the array is reported only once.
                skipTo_ = depth_;
            }
        } else {
            // Recorded as Nested, an array or object in "type" or "value" gets the entry refused
            // when it closes. For "value": [[1]] skipTo_ becomes 2, depth_ climbs to 4, and
            // reading resumes when it is back at 2.
            Value(Nested{});
            skipTo_ = depth_;
        }
        ++depth_;
        return true;
    }

    bool Close() {
        --depth_;
        if (skipTo_ >= 0) {
            if (depth_ == skipTo_) skipTo_ = -1;
            return true;
        }
        if (depth_ == 1) FinishEntry();
        return true;
    }

    void FinishEntry() {
        const auto* type = type_ ? std::get_if<std::string>(&*type_) : nullptr;
        if (!type) return Drop("no type");
        if (!value_) return Drop("no value");
        auto converted = Convert(*type, *value_);
        if (auto* why = std::get_if<std::string>(&converted)) return Drop(*why);
        out_.values.insert_or_assign(key_, std::move(std::get<PreferenceValue>(converted)));
    }

    void Drop(const std::string& why) {
        // A later entry under the same key replaces an earlier one, as JSON readers do.
        out_.values.erase(key_);
        out_.dropped.push_back(fmt::format("\"{}\" ({})", key_, why));
    }

    bool NotAStore() {
        out_.damage = "is not a JSON object";
        out_.notAStore = true;
        return false;
    }

    PreferenceDecoder::Result& out_;
    long depth_ = 0;
    long skipTo_ = -1;  // while >= 0, events are counted past until depth_ is back to it
    bool sawStore_ = false;
    std::string key_, field_;
    std::optional<Scalar> type_, value_;
};

}  // namespace

PreferenceDecoder::Result PreferenceDecoder::Decode(std::string_view text) {
    Result result;
    EntryReader reader(result);
    // The final true asks for strict parsing, so text after the store's closing brace is an error
    // too, though entries already read stay. The returned bool is not needed, as each way of
    // stopping early sets damage.
    Json::sax_parse(text, &reader, Json::input_format_t::json, true);
    return result;
}

}  // namespace engine
