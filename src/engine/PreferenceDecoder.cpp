#include "engine/PreferenceDecoder.h"

#include "engine/HostText.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <optional>
#include <set>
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

// How much of a key a log line shows.
constexpr std::size_t kShownKey = 60;

// Follows the parser's events; only three levels mean anything: the store
// object (1), an entry object (2) and an entry's members. Anything deeper is
// counted past, never kept. After syntax damage the parser is started again
// further on (see Decode), with the reader "on probation": the first member
// it then sees must be an entry object that closes, or the start is refused.
class EntryReader {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    enum class Stop { None, Damage, Refused };

    explicit EntryReader(PreferenceDecoder::Result& out) : out_(out) {}

    // A new parse from a place that may start an entry.
    void Resume() {
        depth_ = 0;
        skipTo_ = -1;
        key_.clear();
        field_.clear();
        type_.reset();
        value_.reset();
        stop_ = Stop::None;
        probation_ = true;
        resumed_ = true;
    }

    Stop stop() const { return stop_; }
    // Resumed, and no whole entry read yet.
    bool probation() const { return probation_; }
    bool sawStore() const { return sawStore_; }
    std::size_t errorAt() const { return errorAt_; }
    // The key of the entry the damage cut through, when it had been read.
    const std::string* damagedKey() const { return damagedKeyKnown_ ? &key_ : nullptr; }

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
    bool key(string_t& k) {
        if (skipTo_ < 0) {
            if (depth_ == 1) key_ = std::move(k);
            else if (depth_ == 2) field_ = std::move(k);
        }
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) {
        stop_ = Stop::Damage;
        errorAt_ = position > 0 ? position - 1 : 0;
        damagedKeyKnown_ = depth_ >= 2;
        if (!sawStore_ && !resumed_) brokenStart_ = "is not valid JSON";
        return false;
    }
    // Why the text did not start as a store ("" when it did): its first
    // byte flipped, or not a store at all, which the entries found after it tell.
    const std::string& brokenStart() const { return brokenStart_; }

private:
    bool Value(Scalar v) {
        if (skipTo_ >= 0) return true;
        if (depth_ == 0) return NotAStore();
        if (depth_ == 1) {
            if (probation_) return Refuse();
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
                if (probation_) return Refuse();
                Drop("not an entry object");
                skipTo_ = depth_;
            }
        } else {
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
        if (depth_ == 1) {
            probation_ = false;
            FinishEntry();
        }
        if (depth_ == 0 && probation_) return Refuse();  // "{}" proves nothing
        return true;
    }

    void FinishEntry() {
        // A key given twice keeps the later entry, as JSON readers do; the
        // earlier is named. (After damage, a line may be read twice.)
        if (!resumed_ && !seen_.insert(key_).second && out_.values.count(key_) > 0)
            out_.dropped.push_back(
                fmt::format("\"{}\" (given twice; the later is kept)", HostText::Printable(key_, kShownKey)));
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
        out_.dropped.push_back(fmt::format("\"{}\" ({})", HostText::Printable(key_, kShownKey), why));
    }

    bool Refuse() {
        stop_ = Stop::Refused;
        return false;
    }

    bool NotAStore() {
        if (resumed_) return Refuse();
        brokenStart_ = "is not a JSON object";
        stop_ = Stop::Damage;
        errorAt_ = 0;
        return false;
    }

    PreferenceDecoder::Result& out_;
    long depth_ = 0;
    long skipTo_ = -1;  // while >= 0, events are counted past until depth_ is back to it
    bool sawStore_ = false;
    bool probation_ = false;
    bool resumed_ = false;
    bool damagedKeyKnown_ = false;
    Stop stop_ = Stop::None;
    std::size_t errorAt_ = 0;
    std::string brokenStart_;
    std::set<std::string, std::less<>> seen_;  // keys read before any damage
    std::string key_, field_;
    std::optional<Scalar> type_, value_;
};

// The text from `at` on, read as if a store object opened just before it:
// what the parser sees when it starts again inside a damaged store.
class ResumedInput {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    ResumedInput() = default;
    // `read`, when given, counts the bytes the parser takes.
    ResumedInput(const char* at, bool brace, std::size_t* read) : at_(at), brace_(brace), read_(read) {}
    reference operator*() const { return brace_ ? kBrace : *at_; }
    ResumedInput& operator++() {
        if (read_) ++*read_;
        if (brace_) brace_ = false;
        else ++at_;
        return *this;
    }
    ResumedInput operator++(int) {
        ResumedInput was = *this;
        ++*this;
        return was;
    }
    bool operator==(const ResumedInput& other) const { return at_ == other.at_ && brace_ == other.brace_; }
    bool operator!=(const ResumedInput& other) const { return !(*this == other); }

private:
    static constexpr char kBrace = '{';
    const char* at_ = nullptr;
    bool brace_ = false;
    std::size_t* read_ = nullptr;
};

// The next place at or after `from` where an entry may start: a quote that
// begins a line (the store writes one entry a line, and a raw line break
// never stands inside a JSON string) or follows a comma (inside a JSON string
// a quote is always escaped). npos when there is none.
std::size_t NextEntryStart(std::string_view text, std::size_t from) {
    for (std::size_t i = text.find('"', from); i != std::string_view::npos; i = text.find('"', i + 1)) {
        std::size_t j = i;
        while (j > 0 && (text[j - 1] == ' ' || text[j - 1] == '\t')) --j;
        if (j == 0 || text[j - 1] == '\n' || text[j - 1] == '\r' || text[j - 1] == ',' || text[j - 1] == '{')
            return i;
    }
    return std::string_view::npos;
}

// UTF-16 text (after its byte-order mark) as UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    const auto unit = [&](std::size_t i) -> unsigned {
        const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (a << 8) | b : (b << 8) | a;
    };
    const auto put = [&](unsigned cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    };
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const unsigned u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
            const unsigned low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                put(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        put(u >= 0xD800 && u <= 0xDFFF ? 0xFFFD : u);
    }
    return out;
}

// Resuming after damage parses text again; all of it together is bounded, so
// that a file of many damaged places costs a few passes over it, not one per place.
constexpr std::size_t kResumeWorkFactor = 8;
constexpr std::size_t kNamedDamage = 3;

}  // namespace

PreferenceDecoder::Result PreferenceDecoder::Decode(std::string_view text) {
    Result result;
    std::vector<std::string> notes;

    // Byte-order marks: one UTF-8 mark is allowed and skipped; more than one,
    // or UTF-16 text, was not written by the store: read, reported, kept aside.
    static constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
    std::size_t marks = 0;
    while (text.substr(0, 3) == kUtf8Bom) {
        text.remove_prefix(3);
        ++marks;
    }
    if (marks > 1) notes.push_back(fmt::format("starts with {} byte-order marks", marks));
    std::string decoded;
    if (marks == 0 && text.size() >= 2 && (text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF")) {
        const bool bigEndian = text[0] == '\xFE';
        decoded = Utf16ToUtf8(text.substr(2), bigEndian);
        text = decoded;
        notes.push_back(fmt::format("is UTF-16{} text (read as such)", bigEndian ? "BE" : "LE"));
    }

    EntryReader reader(result);
    Json::sax_parse(text, &reader, Json::input_format_t::json, true);

    // Syntax damage (a flipped byte, a number beyond double range, a lone
    // surrogate) ends the parser, not the reading: it starts again at the next
    // place from which an entry reads whole, and every stretch skipped is named.
    // Where a resumed parse may start, tried in order: the line the damage is
    // in (a damaged byte may have opened a string or an array that ran on
    // into the next entry's line), then the first quote after the damage (a
    // line break may be the damaged byte), then every place an entry may begin.
    std::vector<std::size_t> damaged;  // the damaged bytes
    std::set<std::string> named;
    std::size_t base = 0;                       // where in `text` the current parse began
    std::size_t quoteAfter = std::string_view::npos;  // the first quote after the last damage
    bool resumed = false;
    std::size_t work = 0;  // bytes the resumed parses have read
    const std::size_t workLimit = kResumeWorkFactor * text.size() + (64u << 10);
    bool cutOff = false;
    while (reader.stop() == EntryReader::Stop::Damage || reader.stop() == EntryReader::Stop::Refused) {
        std::size_t from = resumed ? base + 1 : 0;
        if (reader.stop() == EntryReader::Stop::Damage) {
            // Resumed, the parser saw a '{' before text[base].
            const std::size_t at = std::min(resumed ? base + reader.errorAt() - 1 : reader.errorAt(), text.size());
            if (const std::string* key = reader.damagedKey()) {
                std::string line = fmt::format("\"{}\" (damaged at byte {})", HostText::Printable(*key, kShownKey), at);
                if (named.insert(line).second) result.dropped.push_back(std::move(line));
            }
            if (damaged.empty() || damaged.back() != at) damaged.push_back(at);
            const std::size_t lineBreak = text.rfind('\n', at == 0 ? 0 : at - 1);
            from = std::max(from, lineBreak == std::string_view::npos || at == 0 ? 0 : lineBreak + 1);
            quoteAfter = text.find('"', std::min(at + 1, text.size()));
        }
        std::size_t next = NextEntryStart(text, from);
        if (quoteAfter != std::string_view::npos && quoteAfter >= from && quoteAfter < next) next = quoteAfter;
        if (next == std::string_view::npos || work > workLimit) {
            cutOff = true;
            break;
        }
        base = next;
        resumed = true;
        reader.Resume();
        std::size_t read = 0;
        Json::sax_parse(ResumedInput(text.data() + next, true, &read),
                        ResumedInput(text.data() + text.size(), false, nullptr), &reader,
                        Json::input_format_t::json, true);
        work += read;
    }

    if (!reader.brokenStart().empty() && result.values.empty() && result.dropped.empty()) {
        result.damage = reader.brokenStart();
        result.notAStore = true;
        return result;
    }
    if (!damaged.empty()) {
        if (cutOff && damaged.size() == 1) {
            notes.push_back(fmt::format("is cut off or damaged at byte {}", damaged[0]));
        } else {
            std::string where;
            for (std::size_t i = 0; i < damaged.size() && i < kNamedDamage; ++i)
                where += fmt::format("{}{}", i ? ", " : "", damaged[i]);
            if (damaged.size() > kNamedDamage) where += fmt::format(" and {} more", damaged.size() - kNamedDamage);
            notes.push_back(fmt::format("is damaged at byte{} {}{}", damaged.size() > 1 ? "s" : "", where,
                                        cutOff ? " (unreadable from the last to the end)" : ""));
        }
        if (result.values.empty()) {
            // Nothing good in it: kept aside whole.
            result.notAStore = true;
            result.dropped.clear();
        }
    }
    for (std::size_t i = 0; i < notes.size(); ++i) result.damage += (i ? "; " : "") + notes[i];
    return result;
}

}  // namespace engine
