#pragma once
// A view request that arrived while the view manager was busy, kept with its arguments
// until the manager carries it out.
class UIManager;

class ViewCommand {
public:
    virtual ~ViewCommand() = default;
    virtual void Run(UIManager& manager) = 0;
};
