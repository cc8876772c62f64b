/*
 * Wraps a parsed JSON document in nodes that know their key path, so that a loader can read
 * straight through missing or wrong values. Nodes share one Context that owns the document and
 * point into it; a fault goes to the caller's list if there is one, else to the log.
 */
#include "game/data/ConfigJson.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"

std::int32_t TruncToInt(double v) {
    // NaN compares false with both bounds, so without this test it would reach the cast, which is
    // undefined for it.
    if (std::isnan(v)) return 0;
    constexpr double lo = static_cast<double>(std::numeric_limits<std::int32_t>::min());
    constexpr double hi = static_cast<double>(std::numeric_limits<std::int32_t>::max());
    if (v <= lo) return std::numeric_limits<std::int32_t>::min();
    if (v >= hi) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v);
}

ConfigNode ConfigNode::Parse(std::string_view text, std::string file, std::vector<ContentFault>* faults) {
    auto ctx = std::make_shared<Context>();
    ctx->file = std::move(file);
    ctx->faults = faults;
    ctx->root = engine::json::parse(text, ctx->file);
    // Taken before ctx is moved away. The pointer stays good because the Context is on the heap
    // and each node shares it; the faults list is only borrowed and must outlive the nodes.
    const engine::ordered_json* root = &ctx->root;
    return ConfigNode(std::move(ctx), root, "");
}

void ConfigNode::Fault(const std::string& reason) const {
    if (mCtx->faults) {
        mCtx->faults->push_back({mCtx->file, mPath, reason});
    } else {
        engine::log::warn(mCtx->file, ": ", mPath.empty() ? "(document)" : mPath, ": ", reason);
    }
}

ConfigNode ConfigNode::operator[](std::string_view key) const {
    std::string path = mPath.empty() ? std::string(key) : mPath + "." + std::string(key);
    // A missing parent gives a missing child without a fault, so root["a"]["b"] needs no checks in
    // between, and the path still grows for later messages.
    if (!mNode || mNode->is_null()) return ConfigNode(mCtx, nullptr, std::move(path));
    if (!mNode->is_object()) {
        Fault("expected an object");
        return ConfigNode(mCtx, nullptr, std::move(path));
    }
    const auto it = mNode->find(key);
    return ConfigNode(mCtx, it == mNode->end() ? nullptr : &*it, std::move(path));
}

std::vector<ConfigNode> ConfigNode::Items() const {
    std::vector<ConfigNode> out;
    if (!Present()) return out;
    if (!mNode->is_array()) {
        Fault("expected an array");
        return out;
    }
    out.reserve(mNode->size());
    for (std::size_t i = 0; i < mNode->size(); ++i) {
        out.push_back(ConfigNode(mCtx, &(*mNode)[i], mPath + "[" + std::to_string(i) + "]"));
    }
    return out;
}

// Accepts a whole finite number with blanks around it: " +2.5 " gives 2.5, while "3x" fails
// because text is left over. The plus sign is skipped by hand since from_chars rejects it, and
// isfinite turns away "inf" and "nan", which from_chars accepts.
bool ConfigNode::ParseText(double& out) const {
    const std::string& s = mNode->get_ref<const std::string&>();
    const char* first = s.data();
    const char* last = s.data() + s.size();
    while (first < last && (*first == ' ' || *first == '\t')) ++first;
    while (last > first && (last[-1] == ' ' || last[-1] == '\t')) --last;
    if (first < last && *first == '+') ++first;
    const auto res = std::from_chars(first, last, out);
    return res.ec == std::errc() && res.ptr == last && std::isfinite(out);
}

std::int32_t ConfigNode::Int(std::int32_t def, bool allowText) const {
    if (!Present()) return def;
    if (mNode->is_number()) return TruncToInt(mNode->get<double>());
    if (allowText && mNode->is_string()) {
        double v = 0;
        if (ParseText(v)) return TruncToInt(v);
        // Unreadable text gives 0, not def: with Int(5, true), "abc" reads as 0 but true reads as
        // 5.
        Fault("the text \"" + mNode->get<std::string>() + "\" is not a number; read as 0");
        return 0;
    }
    Fault("expected a number; read as " + std::to_string(def));
    return def;
}

float ConfigNode::Float(float def, bool allowText) const {
    if (!Present()) return def;
    if (mNode->is_number()) return engine::json::to_float(mNode->get<double>());
    if (allowText && mNode->is_string()) {
        double v = 0;
        if (ParseText(v)) return static_cast<float>(v);
        Fault("the text \"" + mNode->get<std::string>() + "\" is not a number; read as 0");
        return 0.0f;
    }
    Fault("expected a number");
    return def;
}

std::string ConfigNode::String(std::string def) const {
    if (!Present()) return def;
    if (mNode->is_string()) return mNode->get<std::string>();
    Fault("expected a string");
    return def;
}

std::string ConfigNode::Text() const {
    if (!mNode) return "";
    // The replace handler swaps invalid UTF-8 for a substitute character, where dump would throw
    // by default.
    return mNode->dump(-1, ' ', false, engine::ordered_json::error_handler_t::replace);
}
