#pragma once

#include "engine/actions/Action.h"

#include <functional>

namespace engine {

/// Calls a function once, taking no time: inside a sequence it runs in the
/// same frame as the end of the step before it.
///
/// Lifetime rule: the function may capture only the node the action runs on
/// or that node's ancestors (they outlive the action: a node stops its
/// actions before it is released). Reach anything else through a WeakRef.
/// The function may stop the node's actions, remove the node (with cleanup)
/// or replace the scene; the enclosing sequence then does nothing more.
class CallFunc : public FiniteTimeAction {
public:
    static RefPtr<CallFunc> create(std::function<void()> fn);
    Ticks step(Ticks dt) override;

protected:
    CallFunc() : FiniteTimeAction(0) {}
    explicit CallFunc(std::function<void()> fn) : FiniteTimeAction(0), fn_(std::move(fn)) {}
    /// Runs the function; called once per start.
    virtual void execute();

private:
    std::function<void()> fn_;
};

/// A CallFunc whose function receives the node the action runs on (the
/// moved or scaled node whose animation just ended). Same lifetime rule.
class CallFuncN : public CallFunc {
public:
    static RefPtr<CallFuncN> create(std::function<void(Node*)> fn);

protected:
    explicit CallFuncN(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}
    void execute() override;

private:
    std::function<void(Node*)> fn_;
};

} // namespace engine
