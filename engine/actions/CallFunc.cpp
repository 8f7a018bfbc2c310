#include "engine/actions/CallFunc.h"

namespace engine {

RefPtr<CallFunc> CallFunc::create(std::function<void()> fn) {
    return RefPtr<CallFunc>::adopt(new CallFunc(std::move(fn)));
}

Ticks CallFunc::step(Ticks dt) {
    if (isOver()) return dt;
    // Marked done first, so nothing the function does can make it run twice.
    markDone();
    execute();
    return dt;
}

void CallFunc::execute() {
    if (fn_) fn_();
}

RefPtr<CallFuncN> CallFuncN::create(std::function<void(Node*)> fn) {
    return RefPtr<CallFuncN>::adopt(new CallFuncN(std::move(fn)));
}

void CallFuncN::execute() {
    if (fn_) fn_(target_);
}

} // namespace engine
