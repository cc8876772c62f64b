#include "engine/io/Json.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace engine {

ContentError::ContentError(std::string file, std::string key, std::string reason)
    : std::runtime_error(file + (key.empty() ? "" : ": key '" + key + "'") + ": " + reason),
      mFile(std::move(file)),
      mKey(std::move(key)),
      mReason(std::move(reason)) {}

namespace json {

double from_float(float f) {
    if (!std::isfinite(f)) return static_cast<double>(f);
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, f);  // shortest form that reads back as f
    double d = 0.0;
    std::from_chars(buf, res.ptr, d);
    return d;
}

float to_float(double d) {
    if (std::isnan(d)) return std::numeric_limits<float>::quiet_NaN();
    constexpr double kMax = static_cast<double>(std::numeric_limits<float>::max());
    if (d > kMax || d < -kMax) {
        // Beyond the largest float: rounding may still land on it, otherwise it is an infinity.
        const float edge = d > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
        return from_float(edge) == d ? edge : (d > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity());
    }
    const float nearest = static_cast<float>(d);
    // Plain rounding of the double is right for all but a few decimals that sit next to a halfway
    // point between two floats; checking the neighbours makes from_float/to_float exact inverses.
    const float candidates[] = {nearest, std::nextafter(nearest, -std::numeric_limits<float>::infinity()),
                                std::nextafter(nearest, std::numeric_limits<float>::infinity())};
    for (float c : candidates) {
        if (from_float(c) == d) return c;
    }
    return nearest;
}

namespace {
// nlohmann reports a byte offset; people look for lines and columns.
std::string position_text(std::string_view text, std::size_t byte) {
    byte = std::min(byte, text.size());
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < byte; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The part of nlohmann's message after its "[json.exception.parse_error.101] parse error at ...: ".
std::string short_reason(const std::string& what) {
    const auto colon = what.find(": ");
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

const char* type_name(const ordered_json& j) {
    if (j.is_number_float()) return "a number with a fraction";
    if (j.is_number()) return "a whole number";
    return j.type_name();
}

// Builds the tree from nlohmann's reading events, the way its own tree builder does, but counts the
// open objects and arrays and stops the reading the moment a document goes deeper than kMaxDepth.
// nlohmann's reader itself keeps its nesting on the heap; it is the tree that must not grow deep.
class TreeBuilder {
public:
    explicit TreeBuilder(ordered_json& root) : mRoot(root) {}

    bool null() { return add(nullptr); }
    bool boolean(bool v) { return add(v); }
    bool number_integer(ordered_json::number_integer_t v) { return add(v); }
    bool number_unsigned(ordered_json::number_unsigned_t v) { return add(v); }
    bool number_float(ordered_json::number_float_t v, const ordered_json::string_t& /*text*/) { return add(v); }
    bool string(ordered_json::string_t& v) { return add(std::move(v)); }
    bool binary(ordered_json::binary_t& v) { return add(ordered_json::binary(std::move(v))); }
    bool start_object(std::size_t /*elements*/) { return open(ordered_json::object()); }
    bool key(ordered_json::string_t& k) {
        mKey = std::move(k);
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t /*elements*/) { return open(ordered_json::array()); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t position, const std::string& lastToken, const ordered_json::exception& ex) {
        mErrorAt = position;
        mLastToken = lastToken;
        mErrorId = ex.id;
        mErrorText = ex.what();
        if (const auto* pe = dynamic_cast<const ordered_json::parse_error*>(&ex)) mErrorByte = pe->byte;
        return false;
    }

    bool too_deep() const { return mTooDeep; }
    int error_id() const { return mErrorId; }
    std::size_t error_at() const { return mErrorAt; }
    std::size_t error_byte() const { return mErrorByte; }
    const std::string& error_text() const { return mErrorText; }
    const std::string& last_token() const { return mLastToken; }

private:
    template <class V>
    bool add(V&& v) {
        place(ordered_json(std::forward<V>(v)));
        return true;
    }
    ordered_json* place(ordered_json&& v) {
        if (mOpen.empty()) {
            mRoot = std::move(v);
            return &mRoot;
        }
        ordered_json& top = *mOpen.back();
        if (top.is_array()) {
            top.push_back(std::move(v));
            return &top.back();
        }
        ordered_json& slot = top[mKey];  // a repeated key keeps its last value, as nlohmann's own reader does
        slot = std::move(v);
        return &slot;
    }
    bool open(ordered_json&& container) {
        if (mOpen.size() >= kMaxDepth) {
            mTooDeep = true;
            return false;
        }
        mOpen.push_back(place(std::move(container)));
        return true;
    }
    bool close() {
        mOpen.pop_back();
        return true;
    }

    ordered_json& mRoot;
    std::vector<ordered_json*> mOpen;  // the containers still open, outermost first
    ordered_json::string_t mKey;
    bool mTooDeep = false;
    int mErrorId = 0;
    std::size_t mErrorAt = 0, mErrorByte = 0;
    std::string mErrorText, mLastToken;
};

// Where a document first goes deeper than kMaxDepth: the byte of its opening bracket, counted
// outside strings. Only asked for text already refused, so its cost does not matter.
std::size_t depth_position(std::string_view text) {
    std::size_t depth = 0;
    bool inString = false, escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return text.size();
}

// Reads text into *out; "" on success, else the reason.
std::string read_tree(std::string_view text, ordered_json& out) {
    TreeBuilder builder(out);
    if (ordered_json::sax_parse(text.begin(), text.end(), &builder)) return {};
    if (builder.too_deep()) {
        return "the document is nested deeper than " + std::to_string(kMaxDepth) + " levels at " +
               position_text(text, depth_position(text));
    }
    if (builder.error_id() == 406) {
        // A number past the largest double: the reader stops just after it.
        const std::size_t end = std::min(builder.error_at(), text.size());
        const std::size_t start = end >= builder.last_token().size() ? end - builder.last_token().size() : 0;
        return "the number " + builder.last_token() + " at " + position_text(text, start) + " is too large";
    }
    if (builder.error_byte() > 0 || builder.error_id() / 100 == 1) {
        // nlohmann counts the offending byte itself (1-based); point at it.
        const std::size_t at = builder.error_byte() > 0 ? builder.error_byte() - 1 : 0;
        return "JSON syntax error at " + position_text(text, at) + ": " + short_reason(builder.error_text());
    }
    return "JSON error at " + position_text(text, builder.error_at()) + ": " + short_reason(builder.error_text());
}

}  // namespace

ordered_json parse(std::string_view text, const std::string& file) {
    ordered_json tree;
    std::string problem = read_tree(text, tree);
    if (!problem.empty()) throw ContentError(file, "", std::move(problem));
    return tree;
}

std::optional<ordered_json> try_parse(std::string_view text, std::string* problem) {
    ordered_json tree;
    std::string why = read_tree(text, tree);
    if (why.empty()) return tree;
    if (problem) *problem = std::move(why);
    return std::nullopt;
}

struct Document::State {  // NOLINT(bugprone-exception-escape): members' defaults cannot throw
    ordered_json tree;
    std::string file;
    OnWrongType mode = OnWrongType::Throw;
    std::vector<ContentError> faults;
};

Document Document::parse(std::string_view text, std::string file, OnWrongType mode) {
    Document doc;
    doc.mState = std::make_shared<State>();
    doc.mState->tree = json::parse(text, file);
    doc.mState->file = std::move(file);
    doc.mState->mode = mode;
    return doc;
}

Value Document::root() const { return Value(mState, &mState->tree, ""); }
const std::string& Document::file() const { return mState->file; }
const std::vector<ContentError>& Document::faults() const { return mState->faults; }

void Value::fault(const std::string& reason) const {
    ContentError error(mDoc ? mDoc->file : std::string("(no file)"), mPath.empty() ? "(root)" : mPath, reason);
    if (!mDoc || mDoc->mode == OnWrongType::Throw) throw error;
    mDoc->faults.push_back(std::move(error));
}

void Value::wrong_type(const char* expected) const { fault(std::string("expected ") + expected + ", found " + type_name(*mNode)); }

Value Value::operator[](std::string_view key) const {
    std::string childPath = mPath.empty() ? std::string(key) : mPath + "." + std::string(key);
    if (!present()) return Value(mDoc, nullptr, std::move(childPath));
    if (!mNode->is_object()) {
        wrong_type("an object");
        return Value(mDoc, nullptr, std::move(childPath));
    }
    const auto it = mNode->find(key);
    return Value(mDoc, it == mNode->end() ? nullptr : &*it, std::move(childPath));
}

Value Value::at(std::size_t index) const {
    std::string childPath = mPath + "[" + std::to_string(index) + "]";
    if (!is_array() || index >= mNode->size()) return Value(mDoc, nullptr, std::move(childPath));
    return Value(mDoc, &(*mNode)[index], std::move(childPath));
}

std::vector<Value> Value::items() const {
    std::vector<Value> out;
    if (!present()) return out;
    if (!mNode->is_array()) {
        wrong_type("an array");
        return out;
    }
    out.reserve(mNode->size());
    for (std::size_t i = 0; i < mNode->size(); ++i) out.push_back(at(i));
    return out;
}

std::size_t Value::size() const { return (is_array() || is_object()) ? mNode->size() : 0; }

std::int32_t Value::as_int(std::int32_t def) const {
    if (!present()) return def;
    constexpr auto lo = std::numeric_limits<std::int32_t>::min();
    constexpr auto hi = std::numeric_limits<std::int32_t>::max();
    if (mNode->is_number_integer()) {
        // Unsigned and signed both fit in a 64-bit comparison once the unsigned giants are excluded.
        if (mNode->is_number_unsigned() && mNode->get<std::uint64_t>() > static_cast<std::uint64_t>(hi)) {
            fault("the number " + mNode->dump() + " does not fit a 32-bit integer");
            return def;
        }
        const auto v = mNode->get<std::int64_t>();
        if (v < lo || v > hi) {
            fault("the number " + mNode->dump() + " does not fit a 32-bit integer");
            return def;
        }
        return static_cast<std::int32_t>(v);
    }
    if (mNode->is_number_float()) {
        const double d = mNode->get<double>();
        if (std::trunc(d) == d && d >= lo && d <= hi) return static_cast<std::int32_t>(d);
        fault("expected a whole number, found " + mNode->dump());
        return def;
    }
    wrong_type("a number");
    return def;
}

double Value::as_double(double def) const {
    if (!present()) return def;
    if (mNode->is_number()) return mNode->get<double>();
    wrong_type("a number");
    return def;
}

float Value::as_float(float def) const {
    if (!present()) return def;
    if (!mNode->is_number()) {
        wrong_type("a number");
        return def;
    }
    const float f = to_float(mNode->get<double>());
    if (std::isinf(f)) {
        fault("the number " + mNode->dump() + " is too large");
        return def;
    }
    return f;
}

bool Value::as_bool(bool def) const {
    if (!present()) return def;
    if (mNode->is_boolean()) return mNode->get<bool>();
    wrong_type("true or false");
    return def;
}

std::string Value::as_string(std::string def) const {
    if (!present()) return def;
    if (mNode->is_string()) return mNode->get<std::string>();
    wrong_type("a string");
    return def;
}

std::string Value::text() const {
    if (!mNode) return {};
    return mNode->dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

}  // namespace json
}  // namespace engine
