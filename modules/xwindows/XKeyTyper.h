#pragma once

#include "services/programs/KeySequence.h"

#include <X11/Xlib.h>
#include <deque>
#include <string>
#include <vector>

namespace tomelet {

// Types keys through the X server's test extension, as if on the keyboard: they reach the
// window that has the keyboard. A key the keyboard map lacks is lent one of the map's free
// key codes for the keys of one call; the map is as before once the call returns.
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
    std::string typeAll(const std::vector<KeyStroke>& strokes);
    // Empties the lent key codes again.
    void giveBack();

    Display* display_;
    std::vector<KeyCode> freeCodes_;
    bool freeCodesRead_ = false;
    // The free key codes lent to keys in this call, oldest first.
    std::deque<KeyCode> lent_;
};

} // namespace tomelet
