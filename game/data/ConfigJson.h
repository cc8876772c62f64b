#pragma once
// Reading our configuration resources by the game's own rules: a missing number reads as 0, a
// fractional number where a whole one is expected is truncated toward zero, and a value of the wrong
// kind reads as its default. The game keeps going on such a value; each one is noted as a fault with
// the file and the key, which the loaders log and check-content reports.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/Json.h"

struct ContentFault {
    std::string file;  // resource path plus ".json"
    std::string key;   // key path inside the file ("Battles[3].spawners[0].char_id"), "" for the whole file
    std::string reason;
};

// One node of a parsed resource (or a missing one), with its key path for messages.
class ConfigNode {
public:
    // Parses the text; a syntax error throws engine::ContentError naming the file.
    static ConfigNode Parse(std::string_view text, std::string file, std::vector<ContentFault>* faults = nullptr);

    bool Present() const { return mNode != nullptr && !mNode->is_null(); }
    bool IsNumber() const { return mNode && mNode->is_number(); }
    bool IsObject() const { return mNode && mNode->is_object(); }
    const std::string& Path() const { return mPath; }
    const std::string& File() const { return mCtx->file; }

    ConfigNode operator[](std::string_view key) const;
    // Elements of an array; a missing array is empty, a value that is not an array is a fault.
    std::vector<ConfigNode> Items() const;

    // Whole numbers: JSON numbers truncated toward zero (clamped to the 32-bit range). With
    // allowText a number written as a string is parsed too (0 when it does not parse).
    std::int32_t Int(std::int32_t def = 0, bool allowText = false) const;
    float Float(float def = 0.0f, bool allowText = false) const;
    std::string String(std::string def = {}) const;

    // Compact JSON text of this node, for the operations that take a sub-object as text.
    std::string Text() const;

    void Fault(const std::string& reason) const;

private:
    struct Context {  // NOLINT(bugprone-exception-escape): members' defaults cannot throw
        std::string file;
        std::vector<ContentFault>* faults = nullptr;
        engine::ordered_json root;
    };
    ConfigNode(std::shared_ptr<Context> ctx, const engine::ordered_json* node, std::string path)
        : mCtx(std::move(ctx)), mNode(node), mPath(std::move(path)) {}
    bool ParseText(double& out) const;

    std::shared_ptr<Context> mCtx;
    const engine::ordered_json* mNode = nullptr;
    std::string mPath;
};

// Truncation toward zero with the 32-bit range as the bounds (a float or double that does not fit
// gives the nearest bound instead of undefined behaviour).
std::int32_t TruncToInt(double v);
