// The root of the framework's objects: a virtual destructor, and
// shutDown/destroy for objects that must let go of others before they die.
#pragma once

namespace tui {

class TObject {
public:
    virtual ~TObject() = default;
    // Releases what the object holds on other objects (a view leaves its
    // owner, a group destroys its subviews). Called by destroy().
    virtual void shutDown() {}
    // shutDown() then delete; nullptr is allowed.
    static void destroy(TObject* object);
};

}  // namespace tui
