#pragma once
// Something a Pool hands out and takes back: Active() when it is handed out,
// Deactive() when it is returned.
class IPoolItem {
public:
    virtual ~IPoolItem() = default;
    virtual void Active() = 0;
    virtual void Deactive() = 0;
};
