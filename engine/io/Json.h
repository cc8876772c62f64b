#pragma once
// Reading the game's JSON configuration resources. The game's rule for configuration is that a
// missing key reads as 0 (or "", false, an empty array); a key that is present with the wrong type
// is a content fault, reported with the file and the key path ("armies[2].troopId").
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using ordered_json = nlohmann::ordered_json;

// A fault in a content file: file (resource path or file path), key path ("" for the whole
// document, e.g. a syntax error) and what is wrong.
class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string key, std::string reason);
    const std::string& file() const { return mFile; }
    const std::string& key() const { return mKey; }
    const std::string& reason() const { return mReason; }

private:
    std::string mFile, mKey, mReason;
};

namespace json {

// Floats travel through JSON as doubles. Writing the double nearest to the float's shortest decimal
// form makes the file say 2.3 rather than 2.299999952316284, and to_float() finds the very float
// again, so a float written and read back is bit-for-bit the same.
double from_float(float f);
float to_float(double d);

// The deepest nesting of objects and arrays a document may have. Our deepest file nests six levels;
// a tree hundreds of levels deep only comes from damage or malice, and every recursive walk of it
// (a copy, a dump, a comparison) would run the stack out long before the tree ends. Such text is
// refused while it is read, before any of it is built.
inline constexpr std::size_t kMaxDepth = 256;

// The one way JSON text becomes a tree: every file the game reads, content, saves, preferences,
// replays and the services' files, comes through here. Throws ContentError("file", "", reason) with
// the line and column for a syntax error ("JSON syntax error at line L, column C: ..."), a document
// nested deeper than kMaxDepth, or a number too large for a double (1e999).
ordered_json parse(std::string_view text, const std::string& file);

// The same reading for callers that treat a bad file as damaged rather than as an error: nullopt,
// with the reason (as parse() would give it) in *problem.
std::optional<ordered_json> try_parse(std::string_view text, std::string* problem = nullptr);

enum class OnWrongType {
    Throw,    // the first wrong-typed value throws ContentError (loading the game)
    Collect,  // wrong-typed values read as the default and are listed in faults() (content check)
};

class Value;

// A parsed resource: owns the tree, remembers the file name for messages and collects faults.
class Document {
public:
    // Throws ContentError on a syntax error, whatever the mode.
    static Document parse(std::string_view text, std::string file, OnWrongType mode = OnWrongType::Throw);

    Value root() const;
    const std::string& file() const;
    const std::vector<ContentError>& faults() const;

private:
    struct State;
    std::shared_ptr<State> mState;  // shared with every Value taken from it
    friend class Value;
};

// A read-only view of one node (or of a missing one). Views stay valid while their Document or
// any other view of it lives.
class Value {
public:
    Value() = default;

    bool present() const { return mNode != nullptr && !mNode->is_null(); }
    bool is_object() const { return mNode && mNode->is_object(); }
    bool is_array() const { return mNode && mNode->is_array(); }
    const std::string& path() const { return mPath; }   // key path inside the document
    const ordered_json* node() const { return mNode; }  // nullptr when missing

    // Child by key; a missing key (or a missing parent) gives a missing value. A present parent
    // that is not an object is a fault.
    Value operator[](std::string_view key) const;
    // Element of an array; out of range gives a missing value.
    Value at(std::size_t index) const;
    // Elements of an array; missing reads as empty, a non-array is a fault.
    std::vector<Value> items() const;
    std::size_t size() const;

    // This value itself: missing/null reads as the default. Whole-number JSON floats (5.0) are
    // accepted as ints; 2.5 or an out-of-range number for an int is a fault.
    std::int32_t as_int(std::int32_t def = 0) const;
    float as_float(float def = 0.0f) const;
    double as_double(double def = 0.0) const;
    bool as_bool(bool def = false) const;
    std::string as_string(std::string def = {}) const;

    // Shorthands for (*this)[key].as_...().
    std::int32_t get_int(std::string_view key, std::int32_t def = 0) const { return (*this)[key].as_int(def); }
    float get_float(std::string_view key, float def = 0.0f) const { return (*this)[key].as_float(def); }
    double get_double(std::string_view key, double def = 0.0) const { return (*this)[key].as_double(def); }
    bool get_bool(std::string_view key, bool def = false) const { return (*this)[key].as_bool(def); }
    std::string get_string(std::string_view key, std::string def = {}) const { return (*this)[key].as_string(std::move(def)); }
    std::vector<Value> get_array(std::string_view key) const { return (*this)[key].items(); }

    // Compact JSON text of this node ("" when missing), for code that hands a sub-object on as text.
    std::string text() const;

    // Records a fault at this value's key (throws in Throw mode). For checks beyond the type, such
    // as a negative count.
    void fault(const std::string& reason) const;

private:
    Value(std::shared_ptr<Document::State> doc, const ordered_json* node, std::string path)
        : mDoc(std::move(doc)), mNode(node), mPath(std::move(path)) {}
    void wrong_type(const char* expected) const;

    std::shared_ptr<Document::State> mDoc;
    const ordered_json* mNode = nullptr;
    std::string mPath;
    friend class Document;
};

}  // namespace json
}  // namespace engine
