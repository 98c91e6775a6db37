#pragma once

#include "platform/qt/QtFonts.h"
#include "tests/support/QtTestApplication.h"
#include "windows/DialogAnswering.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace tomelet::testing {

// While it lives, the player's dialogs open on the headless display for the test to answer
// them with synthesised keys and clicks, and the Windows font names map as in the player.
class AnsweredDialogs {
public:
    AnsweredDialogs() {
        qtApplication();
        substituteWindowsFonts();
        setDialogsAnsweredByTest(true);
    }
    ~AnsweredDialogs() { setDialogsAnsweredByTest(false); }
    AnsweredDialogs(const AnsweredDialogs&) = delete;
    AnsweredDialogs& operator=(const AnsweredDialogs&) = delete;
};

// Calls `answer` with the next modal dialog once it shows, from inside the dialog's own event
// loop; a dialog other than `previous` (the one answered before) is waited for. A dialog that
// never opens within a minute fails the test instead of hanging it.
inline void whenDialogOpens(std::function<void(QWidget&)> answer, QWidget* previous = nullptr) {
    auto* timer = new QTimer;
    auto* elapsed = new QElapsedTimer;
    elapsed->start();
    QPointer<QWidget> before = previous;
    QObject::connect(timer, &QTimer::timeout, [timer, elapsed, before, answer] {
        QWidget* modal = QApplication::activeModalWidget();
        const bool fresh = modal && modal->isVisible() && (before.isNull() || modal != before);
        // Shortcuts take keys only in the active window, which a busy machine makes of the
        // dialog a while after it shows: an accelerator typed earlier would be lost.
        const bool active = fresh && modal->isActiveWindow();
        if (!active && elapsed->elapsed() < 60000) return;
        timer->stop();
        timer->deleteLater();
        delete elapsed;
        if (!fresh) {
            ADD_FAILURE() << "no dialog opened";
            return;
        }
        if (!active) ADD_FAILURE() << "the dialog never became the active window";
        answer(*modal);
    });
    timer->start(5);
}

// Where keys typed into the dialog go.
inline QWidget& keyTarget(QWidget& dialog) {
    QWidget* focus = dialog.focusWidget();
    return focus ? *focus : dialog;
}

inline void pressKey(QWidget& dialog, Qt::Key key) {
    QTest::keyClick(&keyTarget(dialog), key);
}

inline void typeText(QWidget& dialog, const QString& text) {
    QTest::keyClicks(&keyTarget(dialog), text);
}

// The dialog's button with that caption, clicked with the mouse.
inline void clickButton(QWidget& dialog, const QString& caption) {
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        if (button->text() == caption && button->isVisible()) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    ADD_FAILURE() << "no button " << caption.toStdString();
}

// Answers a file or folder dialog: `names` go into its file name field (several files each in
// double quotes), and Enter confirms.
inline std::function<void(QWidget&)> chooseInFileDialog(const QString& names) {
    return [names](QWidget& dialog) {
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        // Typed at once: key by key, the completer's list would take the Enter.
        edit->setText(names);
        QTest::keyClick(edit, Qt::Key_Return);
    };
}

} // namespace tomelet::testing
