#pragma once

#include "services/programs/KeySequence.h"

#include <X11/Xlib.h>
#include <deque>
#include <string>
#include <vector>

namespace tomelet {

// Types keys through the X server's test extension, as if on the keyboard: they reach the
// window that has the keyboard. A key the keyboard map lacks is given one of the map's free
// key codes, and keeps it while the player runs, so that a program that reads its keys late
// still finds them in the map.
class XKeyTyper {
public:
    explicit XKeyTyper(Display* display) : display_(display) {}

    // True when the server has the test extension.
    bool available();
    // An error text when a key cannot be typed.
    std::string type(const std::vector<KeyStroke>& strokes);

private:
    struct Key {
        KeyCode code = 0;
        bool shifted = false;
    };
    Key keyFor(KeySym symbol);
    KeyCode modifierKey(KeySym symbol);
    void press(KeyCode code, bool down);

    Display* display_;
    std::vector<KeyCode> freeCodes_;
    bool freeCodesRead_ = false;
    // The free key codes given to keys, oldest first.
    std::deque<KeyCode> lent_;
};

} // namespace tomelet
