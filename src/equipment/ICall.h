#pragma once
// Call access object: remembers a technology and hands out the active phone
// handle for it, turning "no phone connected" into a null handle where the
// caller can live without a phone.
#include <memory>

// Where the active phone handle of a technology comes from: the phone reset
// manager unless another source was installed; it raises
// "GENERAL_NO_PHONE_CONNECTED" when no phone answers.
class IActivePhoneHandleSource {
public:
    virtual ~IActivePhoneHandleSource() = default;
    virtual void* GetActivePhonehandle(int technology) = 0;
};

// Installs the source (not owned); nullptr restores the default.
void SetActivePhoneHandleSource(IActivePhoneHandleSource* source);
IActivePhoneHandleSource& GetActivePhoneHandleSource();

class ICall {
public:
    explicit ICall(int technology) : technology_(technology) {}
    virtual ~ICall() = default;
    // The active phone handle, or null when no phone is connected and the
    // caller does not ask for the exception (technologies 1, 2, 7, 10 and 17
    // never ask for it).
    virtual void* GetActivePhoneHandle(bool rethrow);

private:
    int technology_;
};
