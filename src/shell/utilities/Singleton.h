#pragma once
// A plain single object (no scene presence): made with T's parameterless
// constructor the first time Instance() is read, and never released, so services
// that run during exit can still reach it.
//
//   class DeviceInfo : public Orvane::Utilities::Singleton<DeviceInfo> { ... };
//   DeviceInfo::Instance()->...
namespace Orvane::Utilities {

template <class T>
class Singleton {
public:
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

    static T* Instance() {
        // Function-local: made once, safely, whichever thread reads first.
        static T* instance = new T();
        return instance;
    }

protected:
    Singleton() = default;
    ~Singleton() = default;
};

}  // namespace Orvane::Utilities
