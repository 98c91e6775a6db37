#include "modules/xwindows/XKeyTyper.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <chrono>
#include <cstdio>
#include <thread>

namespace tomelet {
namespace {

// Between two keys: programs that read their input in bursts lose none.
constexpr auto KeyPause = std::chrono::milliseconds(4);
// After the keyboard map changed: programs read the new map before the key arrives.
constexpr auto MapPause = std::chrono::milliseconds(30);

KeySym symbolFor(const KeyStroke& stroke) {
    if (!stroke.keyName.empty()) return XStringToKeysym(stroke.keyName.c_str());
    // Latin-1 characters are their own key symbols; the others have Unicode ones.
    if (stroke.character < 0x100) return KeySym(stroke.character);
    return KeySym(0x1000000 + stroke.character);
}

} // namespace

bool XKeyTyper::available() {
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    return XTestQueryExtension(display_, &event, &error, &major, &minor);
}

KeyCode XKeyTyper::modifierKey(KeySym symbol) {
    return XKeysymToKeycode(display_, symbol);
}

XKeyTyper::Key XKeyTyper::keyFor(KeySym symbol) {
    if (const KeyCode code = XKeysymToKeycode(display_, symbol)) {
        if (XkbKeycodeToKeysym(display_, code, 0, 0) == symbol) return {code, false};
        if (XkbKeycodeToKeysym(display_, code, 0, 1) == symbol) return {code, true};
        // Reachable only in another group or level: a key of its own is surer.
    }
    if (!freeCodesRead_) {
        freeCodesRead_ = true;
        int first = 0;
        int last = 0;
        XDisplayKeycodes(display_, &first, &last);
        int perCode = 0;
        KeySym* map = XGetKeyboardMapping(display_, KeyCode(first), last - first + 1, &perCode);
        if (!map) return {};
        for (int code = first; code <= last; ++code) {
            bool empty = true;
            for (int level = 0; level < perCode; ++level)
                empty = empty && map[(code - first) * perCode + level] == NoSymbol;
            if (empty) freeCodes_.push_back(KeyCode(code));
        }
        XFree(map);
    }
    KeyCode code = 0;
    if (!freeCodes_.empty()) {
        code = freeCodes_.back();
        freeCodes_.pop_back();
    } else if (!lent_.empty()) {
        code = lent_.front();
        lent_.pop_front();
    } else {
        return {};
    }
    lent_.push_back(code);
    KeySym both[2] = {symbol, symbol};
    XChangeKeyboardMapping(display_, code, 2, both, 1);
    XSync(display_, False);
    std::this_thread::sleep_for(MapPause);
    return {code, false};
}

void XKeyTyper::press(KeyCode code, bool down) {
    XTestFakeKeyEvent(display_, code, down ? True : False, CurrentTime);
}

std::string XKeyTyper::type(const std::vector<KeyStroke>& strokes) {
    if (!available()) return "The X server cannot take typed keys: it lacks the XTEST extension.";
    std::string error = typeAll(strokes);
    giveBack();
    return error;
}

void XKeyTyper::giveBack() {
    if (lent_.empty()) return;
    // The server sends the typed keys ahead of the notice that the map changed, and programs
    // read both in order, so the keys are read with the lent codes.
    XSync(display_, False);
    std::this_thread::sleep_for(MapPause);
    for (const KeyCode code : lent_) {
        KeySym none[2] = {NoSymbol, NoSymbol};
        XChangeKeyboardMapping(display_, code, 2, none, 1);
        freeCodes_.push_back(code);
    }
    lent_.clear();
    XSync(display_, False);
}

std::string XKeyTyper::typeAll(const std::vector<KeyStroke>& strokes) {
    for (const KeyStroke& stroke : strokes) {
        const KeySym symbol = symbolFor(stroke);
        const Key key = symbol == NoSymbol ? Key{} : keyFor(symbol);
        if (key.code == 0) return "The X server has no key for \"" + stroke.keyName + "\".";
        std::vector<KeyCode> held;
        if (stroke.control) held.push_back(modifierKey(XK_Control_L));
        if (stroke.alt) held.push_back(modifierKey(XK_Alt_L));
        if (stroke.shift || key.shifted) held.push_back(modifierKey(XK_Shift_L));
        for (const KeyCode modifier : held)
            if (modifier) press(modifier, true);
        press(key.code, true);
        press(key.code, false);
        for (auto modifier = held.rbegin(); modifier != held.rend(); ++modifier)
            if (*modifier) press(*modifier, false);
        XSync(display_, False);
        std::this_thread::sleep_for(KeyPause);
    }
    return {};
}

} // namespace tomelet
