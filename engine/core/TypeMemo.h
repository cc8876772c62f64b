#pragma once
// An answer kept per dynamic type (a cast offset, a component's role in a pass), looked up far more
// often than it is found: the per-frame passes ask it for every component they meet. A small table
// indexed by the type's address answers almost every lookup with one compare; a type whose slot
// another type holds falls back to a hash map, so a collision only costs time.
#include <array>
#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>

namespace engine::detail {

template <class V>
class TypeMemo {
public:
    // The answer for `type`, computing it with `compute()` the first time the type is met.
    template <class F>
    V get(const std::type_info* type, F&& compute) {
        Slot& s = mSlots[slot_of(type)];
        if (s.type == type) return s.value;
        auto it = mAll.find(type);
        if (it == mAll.end()) it = mAll.emplace(type, compute()).first;
        s.type = type;
        s.value = it->second;
        return it->second;
    }

private:
    static constexpr std::size_t kSlots = 64;
    static std::size_t slot_of(const std::type_info* type) {
        const auto a = reinterpret_cast<std::uintptr_t>(type);
        return static_cast<std::size_t>((a >> 3) ^ (a >> 9)) & (kSlots - 1);
    }
    struct Slot {
        const std::type_info* type = nullptr;
        V value{};
    };
    std::array<Slot, kSlots> mSlots{};
    std::unordered_map<const std::type_info*, V> mAll;
};

}  // namespace engine::detail
