#pragma once

namespace engine {

class Collider;

// Implemented by a component that wants the contacts of the colliders on its own object; the
// component derives from Component and from this. Every callback defaults to nothing. `other` is
// the collider on the far side; it may be destroyed or switched off by the time the next
// callback comes, so keep it as a Ref.
class ContactListener {
  public:
    virtual ~ContactListener() = default;

    virtual void OnTriggerEnter(Collider& /*other*/) {}
    // Every fixed step while the pair overlaps, from the step after the enter.
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    // Whether OnTriggerStay has anything to do for `other`. Asked as a contact begins and again
    // after a component has come or gone anywhere in the scene, so the answer may rest only on
    // the components of the two objects. A pair's stays go to both sides while either wants
    // them, and to neither once no listener on either side does.
    virtual bool WantsStaysFrom(const Collider& /*other*/) const { return true; }
    // Whether OnTriggerStay has anything to do now, asked at every stay and kept for nothing, so
    // the answer may rest on anything (whether anyone subscribes to what the stay would pass
    // on, say). A stay that no listener on either side wants now is passed by.
    virtual bool WantsStays() const { return true; }
    virtual void OnCollisionEnter(Collider& /*other*/) {}
    virtual void OnCollisionExit(Collider& /*other*/) {}
};

}  // namespace engine
