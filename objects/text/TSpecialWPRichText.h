#pragma once

#include <QTextEdit>
#include <functional>
#include <string>
#include <string_view>

namespace tomelet {

// The rich-text display of text objects and articles: read-only, without a frame, over the
// object's own background (the object paints the page or its fill behind it). Links are
// double-underlined text that run their target when clicked; bookmarks and link targets are
// hidden; merge fields show live variables.
class TSpecialWPRichText : public QTextEdit {
public:
    explicit TSpecialWPRichText(QWidget* parent);

    // RTF, or plain text for anything else. Damaged RTF shows what could be read.
    void loadContent(std::string_view bytes);
    std::string saveRtf() const;
    // The document's text without hidden text (link targets, bookmarks, empty fields).
    QString plainText() const;
    QString selectedPlainText() const;

    void setDefaultFont(const QFont& font);
    void setDefaultTextColour(const QColor& colour);
    // The font over the whole text; styles replace the text's own when `replaceStyle`,
    // otherwise they are added to them.
    void applyFont(const QFont& font, bool replaceStyle);
    void setWordWrap(bool wrap);
    void setScrollBars(bool shown);
    // Blank pixels left of the text.
    void setLeftMargin(int pixels);
    // Up and Down scroll the view by a line instead of moving the caret.
    void setArrowKeysScroll(bool scroll) { arrowKeysScroll_ = scroll; }
    // Selection, the text cursor and a menu to copy and select all; captions in display text.
    void setAllowCopy(bool allow, const QString& copyCaption = {},
                      const QString& selectAllCaption = {});

    // Links are shown in this colour, text and underlines, whatever their own colour; the
    // document keeps its own, so what is saved back is what was read.
    void setLinkColour(const QColor& colour);

    // While focused and `shown` answers true, a dotted focus rectangle `inset` pixels inside
    // the view's edges.
    void setFocusMarquee(std::function<bool()> shown, int inset) {
        focusMarquee_ = std::move(shown);
        focusMarqueeInset_ = inset;
    }

    // A link was clicked: its shown text and its target.
    void setLinkClicked(std::function<void(const QString& text, const QString& target)> handler) {
        linkClicked_ = std::move(handler);
    }
    // The shown text of the link at `position` in the viewport, and its target; empty when
    // there is no link there.
    std::pair<QString, QString> linkAt(const QPoint& position) const;

    // Moves the caret to the bookmark and scrolls its line to the top. False when the
    // document has no bookmark of that name (names compare without case).
    bool jumpToBookmark(const QString& name);
    bool hasBookmark(const QString& name) const;

    // Searches `text` (case-insensitively) from the document position `from` onwards; a match
    // is selected and scrolled into view. The match's position, or -1.
    int find(const QString& text, int from = 0);

    // Keeps what fits in the box's height and cuts the rest out, handing it back as RTF
    // (empty when everything fits).
    std::string flowOverflow();

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    void registerHiddenText();
    void paintDoubleUnderlines(QPainter& painter, const QRect& area) const;
    void updatePointer(const QPoint& position);
    void colourLinks();

    std::function<void(const QString&, const QString&)> linkClicked_;
    std::function<bool()> focusMarquee_;
    int focusMarqueeInset_ = 0;
    QString pressedLink_;
    QColor linkColour_;
    bool arrowKeysScroll_ = false;
    bool allowCopy_ = false;
    QString copyCaption_;
    QString selectAllCaption_;
    QColor defaultColour_ = Qt::black;
};

} // namespace tomelet
