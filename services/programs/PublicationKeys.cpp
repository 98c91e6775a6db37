/*
 * Turns each KeyStroke into a Qt key code, modifiers and text, then sends a press and a release to
 * whatever object has the application's focus at that moment. qtStroke picks one of four cases: a
 * plain character, a four-letter "KP_" keypad name, a short "F" function-key name, or a lookup in
 * the name table.
 */
#include "services/programs/PublicationKeys.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <array>

namespace tomelet {
namespace {

struct QtKey {
    std::string_view keyName;
    Qt::Key key;
};

// Maps the stroke's key names to Qt keys; a name that is not here leaves the key at 0.
constexpr std::array QtKeys = {
    QtKey{"Return", Qt::Key_Return},
    QtKey{"BackSpace", Qt::Key_Backspace},
    QtKey{"Break", Qt::Key_Pause},
    QtKey{"Caps_Lock", Qt::Key_CapsLock},
    QtKey{"Clear", Qt::Key_Clear},
    QtKey{"Delete", Qt::Key_Delete},
    QtKey{"Down", Qt::Key_Down},
    QtKey{"End", Qt::Key_End},
    QtKey{"Escape", Qt::Key_Escape},
    QtKey{"Help", Qt::Key_Help},
    QtKey{"Home", Qt::Key_Home},
    QtKey{"Insert", Qt::Key_Insert},
    QtKey{"Left", Qt::Key_Left},
    QtKey{"Num_Lock", Qt::Key_NumLock},
    QtKey{"Next", Qt::Key_PageDown},
    QtKey{"Prior", Qt::Key_PageUp},
    QtKey{"Print", Qt::Key_Print},
    QtKey{"Right", Qt::Key_Right},
    QtKey{"Scroll_Lock", Qt::Key_ScrollLock},
    QtKey{"Tab", Qt::Key_Tab},
    QtKey{"Up", Qt::Key_Up},
};

struct QtStroke {
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    QString text;
};

QtStroke qtStroke(const KeyStroke& stroke) {
    QtStroke result;
    if (stroke.shift) result.modifiers |= Qt::ShiftModifier;
    if (stroke.control) result.modifiers |= Qt::ControlModifier;
    if (stroke.alt) result.modifiers |= Qt::AltModifier;
    const std::string_view name = stroke.keyName;
    // No key name means a character: 'a' with shift gives text "A", and the key is the upper-case
    // code, as Qt uses for letters; with control or alt there is no text.
    if (name.empty()) {
        QString character = QString::fromUcs4(&stroke.character, 1);
        if (stroke.shift) character = character.toUpper();
        result.key = character.toUpper().at(0).unicode();
        if (!stroke.control && !stroke.alt) result.text = character;
        return result;
    }
    // A name such as "KP_5" gives Key_0 + 5 with the keypad modifier and the text "5".
    if (name.size() == 4 && name.substr(0, 3) == "KP_") {
        result.key = Qt::Key_0 + (name[3] - '0');
        result.modifiers |= Qt::KeypadModifier;
        result.text = QString(QChar(name[3]));
        return result;
    }
    // For example "F12" gives Key_F1 + 12 - 1, which is Key_F12.
    if (name[0] == 'F' && name.size() <= 3) {
        result.key = Qt::Key_F1 + std::atoi(std::string(name.substr(1)).c_str()) - 1;
        return result;
    }
    // There is no break, so a later equal name would win.
    for (const QtKey& key : QtKeys)
        if (key.keyName == name) result.key = key.key;
    // Return and Tab carry text so that text widgets insert them as typed.
    if (result.key == Qt::Key_Return) result.text = QStringLiteral("\r");
    if (result.key == Qt::Key_Tab) result.text = QStringLiteral("\t");
    return result;
}

} // namespace

void typeIntoPublication(const std::vector<KeyStroke>& strokes) {
    for (const KeyStroke& stroke : strokes) {
        // A key may close what had the keyboard, or move it elsewhere.
        const QPointer<QObject> target = QGuiApplication::focusObject();
        if (!target) continue;
        const QtStroke typed = qtStroke(stroke);
        QKeyEvent press(QEvent::KeyPress, typed.key, typed.modifiers, typed.text);
        QCoreApplication::sendEvent(target, &press);
        // The QPointer turns null if the press deleted the target, and the release is then not
        // sent.
        if (!target) continue;
        QKeyEvent release(QEvent::KeyRelease, typed.key, typed.modifiers, typed.text);
        QCoreApplication::sendEvent(target, &release);
    }
}

} // namespace tomelet
