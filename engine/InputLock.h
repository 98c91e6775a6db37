#pragma once

#include "engine/ScriptHost.h"

namespace tomelet {

// Locks the publication's input while it lives, when `active`: a script that waits keeps the
// messages flowing but takes no clicks or keys meanwhile.
class InputLock {
public:
    InputLock(ScriptHost& host, bool active) : host_(host), active_(active) {
        if (active_) host_.setInputEnabled(false);
    }
    ~InputLock() {
        if (active_) host_.setInputEnabled(true);
    }
    InputLock(const InputLock&) = delete;
    InputLock& operator=(const InputLock&) = delete;

private:
    ScriptHost& host_;
    bool active_;
};

} // namespace tomelet
