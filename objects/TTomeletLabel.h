#pragma once

#include "package/PublicationValues.h"

#include <QPointer>
#include <QString>
#include <QWidget>

namespace tomelet {

// A text label of the player's own windows. Always opaque: it fills its rectangle with its
// colour before the text. With auto-size on (the default) it takes the size of its text
// whenever the text or the font changes; a right-aligned label keeps its right edge.
class TTomeletLabel : public QWidget {
public:
    enum class TextLayout { Top, Centre, Bottom };

    explicit TTomeletLabel(QWidget* parent = nullptr);

    const QString& caption() const { return caption_; }
    void setCaption(const QString& caption);
    // Left, right or centred (horizontal flags only).
    Qt::Alignment alignment() const { return alignment_; }
    void setAlignment(Qt::Alignment alignment);
    TextLayout textLayout() const { return textLayout_; }
    void setTextLayout(TextLayout layout);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool wrap);
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool autoSize);
    // "&x" underlines x and makes Alt+x focus the focus control; "&&" shows "&".
    bool showAccelChar() const { return showAccelChar_; }
    void setShowAccelChar(bool show);
    Colour colour() const { return colour_; }
    void setColour(Colour colour);
    QWidget* focusControl() const { return focusControl_; }
    void setFocusControl(QWidget* control) { focusControl_ = control; }

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int textFlags() const;
    // The text as it is measured: an empty text or a lone "&" still has a line's height.
    QString measuredText() const;
    void adjustBounds();
    void updateShortcut();

    QString caption_;
    Qt::Alignment alignment_ = Qt::AlignLeft;
    TextLayout textLayout_ = TextLayout::Top;
    bool wordWrap_ = false;
    bool autoSize_ = true;
    bool showAccelChar_ = true;
    Colour colour_;
    QPointer<QWidget> focusControl_;
    int shortcutId_ = 0;
};

} // namespace tomelet
