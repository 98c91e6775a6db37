#include "platform/qt/QtShortcuts.h"

#include <QKeyEvent>

namespace tomelet {
namespace {

int virtualKeyOf(int key) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 0x70 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace:
        return 0x08;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 0x09;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 0x0D;
    case Qt::Key_Pause:
        return 0x13;
    case Qt::Key_Escape:
        return 0x1B;
    case Qt::Key_Space:
        return 0x20;
    case Qt::Key_PageUp:
        return 0x21;
    case Qt::Key_PageDown:
        return 0x22;
    case Qt::Key_End:
        return 0x23;
    case Qt::Key_Home:
        return 0x24;
    case Qt::Key_Left:
        return 0x25;
    case Qt::Key_Up:
        return 0x26;
    case Qt::Key_Right:
        return 0x27;
    case Qt::Key_Down:
        return 0x28;
    case Qt::Key_Print:
        return 0x2C;
    case Qt::Key_Insert:
        return 0x2D;
    case Qt::Key_Delete:
        return 0x2E;
    case Qt::Key_Asterisk:
        return 0x6A;
    case Qt::Key_Plus:
        return 0xBB;
    case Qt::Key_Comma:
        return 0xBC;
    case Qt::Key_Minus:
        return 0xBD;
    case Qt::Key_Period:
        return 0xBE;
    case Qt::Key_Slash:
        return 0xBF;
    default:
        return 0;
    }
}

} // namespace

int shortcutOf(const QKeyEvent& key) {
    const int virtualKey = virtualKeyOf(key.key());
    if (virtualKey == 0) return 0;
    int shortcut = virtualKey;
    const Qt::KeyboardModifiers modifiers = key.modifiers();
    if (modifiers & Qt::ShiftModifier) shortcut |= ShortcutBit::Shift;
    if (modifiers & Qt::ControlModifier) shortcut |= ShortcutBit::Ctrl;
    if (modifiers & Qt::AltModifier) shortcut |= ShortcutBit::Alt;
    return shortcut;
}

QKeySequence keySequenceOf(int shortcut) {
    const int virtualKey = shortcut & 0xFF;
    if (virtualKey == 0) return {};
    // The keys virtualKeyOf knows: the printable range and Qt's special keys.
    const auto findKey = [virtualKey](int first, int last) {
        for (int key = first; key <= last; ++key)
            if (virtualKeyOf(key) == virtualKey) return key;
        return 0;
    };
    int key = findKey(Qt::Key_Space, Qt::Key_AsciiTilde);
    if (key == 0) key = findKey(Qt::Key_Escape, Qt::Key_F24);
    if (key == 0) return {};
    Qt::KeyboardModifiers modifiers;
    if (shortcut & ShortcutBit::Shift) modifiers |= Qt::ShiftModifier;
    if (shortcut & ShortcutBit::Ctrl) modifiers |= Qt::ControlModifier;
    if (shortcut & ShortcutBit::Alt) modifiers |= Qt::AltModifier;
    return QKeySequence(QKeyCombination(modifiers, Qt::Key(key)));
}

} // namespace tomelet
