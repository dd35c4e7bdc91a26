#pragma once
// A condition a tutorial script waits for ("Wait ..." lines). The level makes them: the
// runner knows none of its own. Begin when the wait starts, Poll each frame until it says
// the wait is over, then End.
namespace Base {

class Tutorial;

class TutorialWaitCommand {
public:
    explicit TutorialWaitCommand(Tutorial& tutorial) : tutorial(&tutorial) {}
    virtual ~TutorialWaitCommand() = default;

    virtual void Begin() {}
    virtual void End() {}
    // dt: the level's frame time. True when the wait is over.
    virtual bool Poll(float dt) = 0;

protected:
    // The runner owns its wait, so it outlives it.
    Tutorial* tutorial;
};

}  // namespace Base
