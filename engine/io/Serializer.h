#pragma once
// The game's serialisation of plain data classes (the save files): each class lists its saved fields
// once, in declaration order, and they are written as a compact JSON object in that order, member
// names equal to the field names:
//
//     struct Slot {
//         int Id = -1;
//         int Level = 1;
//         int Count = 0;
//         PL_SERIALIZE(Slot, Id, Level, Count)
//     };
//     engine::serial::to_json_string(slot)  ->  {"Id":-1,"Level":1,"Count":0}
//
// Fields left out of the list (run-time flags) are neither written nor read. Supported field types:
// bool, integers, enums (as their integer value), float, double, std::string, other PL_SERIALIZE
// classes and std::vector of any of these.
//
// Reading (from_json) is forgiving because a file may come from an older or newer build, or be
// edited by hand: members may come in any order, unknown members are ignored, and a missing member,
// a null, a member of the wrong JSON type or a number that does not fit keeps the field's current
// value. Reading never throws. A whole-number float (5.0) is accepted for an integer field; 5.5 is
// not. Inside a list, an element of the wrong type becomes a default element, so indices stay put.
// from_json_strict reads the same way and also lists every member that was missing or wrong, for
// files that must come back whole.
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/io/Json.h"

// The macro goes inside the class body, after the fields it names; it may sit in any access section.
#define PL_SERIALIZE(Type, ...)                                       \
    friend struct ::engine::serial::Access;                           \
    using pl_serial_self = Type;                                      \
    static constexpr std::string_view pl_serial_names = #__VA_ARGS__; \
    auto pl_serial_tie() { return std::tie(__VA_ARGS__); }            \
    auto pl_serial_tie() const { return std::tie(__VA_ARGS__); }

namespace engine::serial {

namespace detail {
constexpr std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n')) s.remove_suffix(1);
    return s;
}

constexpr std::size_t count_names(std::string_view s) {
    std::size_t n = 1;
    for (char c : s) n += c == ',';
    return n;
}

// "mId, mLevel, mCards" -> {"mId", "mLevel", "mCards"}: the stringised macro arguments are the names.
template <std::size_t N>
constexpr std::array<std::string_view, N> split_names(std::string_view s) {
    std::array<std::string_view, N> out{};
    for (std::size_t i = 0; i < N; ++i) {
        const std::size_t comma = s.find(',');
        out[i] = trim(s.substr(0, comma));
        s = comma == std::string_view::npos ? std::string_view{} : s.substr(comma + 1);
    }
    return out;
}

template <class T>
struct is_vector : std::false_type {};
template <class U, class A>
struct is_vector<std::vector<U, A>> : std::true_type {};
}  // namespace detail

// The one door into the classes' private field lists.
struct Access {
    template <class T>
    static constexpr bool is_serialisable() {
        return requires(T & t) { t.pl_serial_tie(); };
    }

    template <class T>
    static auto tie(T& obj) {
        static_assert(std::is_same_v<typename std::remove_const_t<T>::pl_serial_self, std::remove_const_t<T>>,
                      "PL_SERIALIZE names a different class than the one it sits in");
        return obj.pl_serial_tie();
    }

    template <class T>
    static constexpr auto names() {
        using Tuple = decltype(std::declval<T&>().pl_serial_tie());
        constexpr std::size_t n = std::tuple_size_v<Tuple>;
        static_assert(detail::count_names(T::pl_serial_names) == n, "PL_SERIALIZE takes plain field names, one per field");
        return detail::split_names<n>(T::pl_serial_names);
    }
};

template <class T>
inline constexpr bool is_serialisable_v = Access::is_serialisable<T>();

// --- writing -------------------------------------------------------------------------------------

template <class T>
ordered_json to_json(const T& value) {
    // NOLINTNEXTLINE(bugprone-branch-clone): the same call for different types, chosen at compile time
    if constexpr (std::is_same_v<T, bool>) {
        return ordered_json(value);
    } else if constexpr (std::is_enum_v<T>) {
        return ordered_json(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T>) {
        return ordered_json(value);
    } else if constexpr (std::is_same_v<T, float>) {
        return ordered_json(json::from_float(value));  // written in its shortest exact form
    } else if constexpr (std::is_same_v<T, double>) {
        return ordered_json(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return ordered_json(value);
    } else if constexpr (detail::is_vector<T>::value) {
        ordered_json arr = ordered_json::array();
        for (const auto& element : value) {
            arr.push_back(to_json(static_cast<const typename T::value_type&>(element)));
        }
        return arr;
    } else if constexpr (is_serialisable_v<T>) {
        ordered_json obj = ordered_json::object();
        constexpr auto names = Access::names<T>();
        const auto fields = Access::tie(value);
        [&]<std::size_t... I>(std::index_sequence<I...>) { ((obj[std::string(names[I])] = to_json(std::get<I>(fields))), ...); }
        (std::make_index_sequence<names.size()>{});
        return obj;
    } else {
        static_assert(sizeof(T) == 0, "this field type cannot be serialised; add it to engine/io/Serializer.h");
    }
}

// Compact text ("{"a":1,"b":[2,3]}"). Text that is not valid UTF-8 is written with U+FFFD in place
// of the bad bytes rather than failing the whole save.
template <class T>
std::string to_json_string(const T& value) {
    return to_json(value).dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

// --- reading -------------------------------------------------------------------------------------

namespace detail {
// Each member a strict read found missing or of the wrong type: "path: what is wrong".
using Faults = std::vector<std::string>;

inline std::string child_path(const std::string& parent, std::string_view name) {
    return parent.empty() ? std::string(name) : parent + "." + std::string(name);
}

inline std::string found_text(const ordered_json& j) {
    if (j.is_number_float()) return "a number with a fraction (" + j.dump() + ")";
    if (j.is_number()) return "the number " + j.dump();
    return std::string(j.type_name());
}

// Notes that j is not what the field holds (in a strict read) and returns false.
inline bool wrong(Faults* faults, const std::string& path, const ordered_json& j, const char* expected) {
    if (faults)
        faults->push_back((path.empty() ? std::string("(document)") : path) + ": expected " + expected + ", found " + found_text(j));
    return false;
}

template <class T>
bool read(const ordered_json& j, T& value, Faults* faults, const std::string& path) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) return wrong(faults, path, j, "true or false");
        value = j.get<bool>();
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        if (!read(j, raw, faults, path)) return false;
        value = static_cast<T>(raw);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        using L = std::numeric_limits<T>;
        const char* expected = std::is_signed_v<T> && sizeof(T) == 4 ? "a 32-bit whole number" : "a whole number that fits";
        if (j.is_number_unsigned()) {
            const auto v = j.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(L::max())) return wrong(faults, path, j, expected);
            value = static_cast<T>(v);
            return true;
        }
        if (j.is_number_integer()) {
            const auto v = j.get<std::int64_t>();
            if constexpr (std::is_unsigned_v<T>) {
                if (v < 0 || static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(L::max())) return wrong(faults, path, j, expected);
            } else {
                if (v < static_cast<std::int64_t>(L::min()) || v > static_cast<std::int64_t>(L::max()))
                    return wrong(faults, path, j, expected);
            }
            value = static_cast<T>(v);
            return true;
        }
        if (j.is_number_float()) {
            const double d = j.get<double>();
            // The bounds as doubles: max() of a 64-bit type rounds up to 2^63, hence the strict "<".
            if (!(std::trunc(d) == d) || d < static_cast<double>(L::min()) || !(d < static_cast<double>(L::max()) + 1.0)) {
                return wrong(faults, path, j, expected);
            }
            value = static_cast<T>(d);
            return true;
        }
        return wrong(faults, path, j, expected);
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
        // A float that was not finite is written as null (JSON has no NaN): reading it back keeps
        // the field's value, in a strict read too, since this game wrote it so.
        if (j.is_null()) return faults != nullptr;
        if (!j.is_number()) return wrong(faults, path, j, "a number");
        if constexpr (std::is_same_v<T, float>) {
            const float f = json::to_float(j.get<double>());
            if (std::isinf(f)) return wrong(faults, path, j, "a number that fits a float");
            value = f;
        } else {
            value = j.get<double>();
        }
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) return wrong(faults, path, j, "a string");
        value = j.get<std::string>();
        return true;
    } else if constexpr (detail::is_vector<T>::value) {
        if (!j.is_array()) return wrong(faults, path, j, "an array");
        T out;
        out.reserve(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            typename T::value_type item{};
            read(j[i], item, faults, faults ? path + "[" + std::to_string(i) + "]" : std::string());
            out.push_back(std::move(item));
        }
        value = std::move(out);
        return true;
    } else if constexpr (is_serialisable_v<T>) {
        if (!j.is_object()) return wrong(faults, path, j, "an object");
        constexpr auto names = Access::names<T>();
        auto fields = Access::tie(value);
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (
                [&] {
                    const auto it = j.find(names[I]);
                    if (it != j.end()) {
                        read(*it, std::get<I>(fields), faults, faults ? child_path(path, names[I]) : std::string());
                    } else if (faults) {
                        faults->push_back(child_path(path, names[I]) + ": missing");
                    }
                }(),
                ...);
        }
        (std::make_index_sequence<names.size()>{});
        return true;
    } else {
        static_assert(sizeof(T) == 0, "this field type cannot be serialised; add it to engine/io/Serializer.h");
    }
}
}  // namespace detail

// Reads j into value; returns false, leaving value as it was, when j has the wrong JSON type for
// it. A class reads member by member, each under the same rule.
template <class T>
bool from_json(const ordered_json& j, T& value) {
    return detail::read(j, value, nullptr, std::string());
}

// The strict read, for files this game wrote itself and that must come back whole (the save): it
// reads as from_json does, and returns every member that is missing, of the wrong type or a number
// that does not fit its field, by its path ("mArmy.mListArmies[2].ArmyLevel: missing"). Unknown
// members are still ignored (a newer build may add some), and a null float is still the NaN or
// infinity it was written from. Empty means the text held all of value.
template <class T>
std::vector<std::string> from_json_strict(const ordered_json& j, T& value) {
    detail::Faults faults;
    detail::read(j, value, &faults, std::string());
    return faults;
}

// Parses text and reads it into value. False, with value untouched, when the text is not JSON (or
// is JSON that json::parse refuses) or its top level has the wrong type (an array where a class is
// expected).
template <class T>
bool from_json_string(std::string_view text, T& value) {
    const std::optional<ordered_json> j = json::try_parse(text);
    if (!j) return false;
    return from_json(*j, value);
}

}  // namespace engine::serial
