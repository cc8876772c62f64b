#pragma once
// A list of callbacks: add returns an id to remove it by; callbacks added or removed while the list
// runs take effect from the next invoke. Widgets use it for clicks, and the game for the calls that
// must go up a floor (a battle telling the app it is over, the inventory telling a counter it
// changed): the lower side raises the event, the higher side listens, and neither includes the other.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    using Fn = std::function<void(Args...)>;
    int add(Fn fn) {
        mList.push_back({mNext, std::move(fn)});
        return mNext++;
    }
    bool remove(int id) {
        for (auto it = mList.begin(); it != mList.end(); ++it)
            if (it->first == id) {
                mList.erase(it);
                return true;
            }
        return false;
    }
    void clear() { mList.clear(); }
    std::size_t size() const { return mList.size(); }
    bool empty() const { return mList.empty(); }
    void invoke(Args... args) const {
        auto copy = mList;  // a callback may change the list (or destroy its owner)
        for (auto& [id, fn] : copy)
            if (fn) fn(args...);
    }

private:
    std::vector<std::pair<int, Fn>> mList;
    int mNext = 1;
};

}  // namespace engine
