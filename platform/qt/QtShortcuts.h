#pragma once

#include <QKeySequence>

class QKeyEvent;

namespace tomelet {

// Publications store shortcuts as Windows writes them: the virtual-key code in the low byte,
// plus these bits for the modifiers held.
namespace ShortcutBit {
inline constexpr int Shift = 0x2000;
inline constexpr int Ctrl = 0x4000;
inline constexpr int Alt = 0x8000;
} // namespace ShortcutBit

// The shortcut code of a key press; 0 for a key without a virtual-key code (a modifier alone,
// a key Windows keyboards lack).
int shortcutOf(const QKeyEvent& key);
// The key sequence of a shortcut code; empty when its key has no key of Qt's (see shortcutOf).
QKeySequence keySequenceOf(int shortcut);

} // namespace tomelet
