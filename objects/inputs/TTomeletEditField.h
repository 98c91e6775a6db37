#pragma once

#include "objects/core/TTomeletObj.h"
#include "objects/inputs/EditCharacterRules.h"
#include "objects/inputs/EditMask.h"

#include <QClipboard>

class QLineEdit;
class QPlainTextEdit;

namespace tomelet {

// Action sources of the edit field's own events.
namespace ObjectSource {
inline constexpr std::uint8_t EditChanged = 6;
inline constexpr std::uint8_t FocusChanged = 26;
} // namespace ObjectSource

// An edit field: a framed object holding one edit control, single-line (with an input mask,
// a password or a set of allowed characters) or multi-line, whose text its variable follows
// and whose variable it follows.
class TTomeletEditField : public TTomeletObj {
public:
    TTomeletEditField(QWidget* parent, ObjectEnvironment& environment);
    ~TTomeletEditField() override;

    void applyDefinition(const ObjectDefinition& definition, QPoint origin) override;

    // The text with line breaks as CR LF.
    std::string text() const;
    // The selected text and the 1-based caret position after the selection.
    std::string selectedText() const;
    int cursorPosition() const;
    // Whether what is typed satisfies the mask or the allowed characters.
    bool inputValid() const;
    // Changed text that does not pass: Escape abandons it before anything else sees the key.
    bool pendingInputFails() const;
    // Searches the text the field shows from `from` on, without regard to case: the match's
    // position, or -1. A password field shows no text to find.
    int find(const std::string& text, int from) const;
    // Selects a match and takes the focus, so the reader sees where it is.
    void selectFound(int start, int length);
    QWidget& control() const;

    void ObjInit() override;
    void ObjLayout() override;
    void ObjVarChanged(std::string_view bracketName,
                       std::optional<std::string_view> value) override;
    void setLook(const ObjectLook& look) override;
    void setObjectFont(const ObjectFont& font) override;
    std::optional<std::string> scriptCaption() const override { return text(); }
    bool setScriptCaption(const std::string& caption) override;
    bool takeHotKey() override;
    void refreshByScript() override { update(); }
    void focusByScript() override;

protected:
    void applyClassKey(PublicationKey key, const std::string& value) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Hover counts over the inner edit, which reports it itself.
    void mouseEntered() override {}
    void mouseLeft() override {}

private:
    struct Options {
        bool multiLine = false;
        bool wordWrap = true;
        bool scrollBar = true;
        bool password = false;
        bool numbersOnly = false;
        int alignment = 1;
        int maxLength = 0;
        EditCharCase charCase = EditCharCase::AsTyped;
        std::string mask;
        std::string allowed;
    };

    void buildControl();
    void layoutControl();
    void applyColours();
    void setControlText(const QString& text);
    QString controlText() const;
    void insertText(const QString& text, bool selectInserted);
    void textChanged();
    bool filterKey(QKeyEvent& key);
    // The clipboard's text (or the selection's, for a middle click) kept to the field's
    // characters; a beep when none of it may be typed.
    void paste(QClipboard::Mode mode = QClipboard::Clipboard);
    // Pasting by middle click and dropping text at `position` (the control's coordinates).
    bool pasteSelectionAt(const QPoint& position);
    bool dropTextAt(const QPoint& position, const QString& text);
    void moveCursorTo(const QPoint& position);
    void dropFiles(const QDropEvent& drop);
    void focusChanged(bool gained);
    void updateControlFocus();

    Options options_;
    std::optional<EditMask> mask_;
    EditCharacterRules rules_;
    std::string changeAction_;
    std::string setFocusAction_;
    std::string loseFocusAction_;
    QLineEdit* line_ = nullptr;
    QPlainTextEdit* lines_ = nullptr;
    // Held while the field shows its variable's new value.
    bool updating_ = false;
    // The text before the user began to edit it, for Escape.
    QString savedText_;
};

// Whether `focused` is the control of an edit field whose pending input does not pass.
bool focusedInputFails(const QWidget* focused);

} // namespace tomelet
