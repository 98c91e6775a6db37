/*
 * Reads its scroll-bar and word-wrap keys, builds the text control when its page is shown and
 * frees it when the page leaves, keeping the vertical scroll position in between. reload fills the
 * control from the text file and restores that position, or goes back to the top when asked.
 */
#include "objects/text/TTomeletArticle.h"

#include "objects/text/TSpecialWPRichText.h"

#include <QScrollBar>

namespace tomelet {

TTomeletArticle::TTomeletArticle(QWidget* parent, ObjectEnvironment& environment)
    : TBaseArticle(parent, ObjectType::Article, environment) {}

void TTomeletArticle::applyClassKey(PublicationKey key, const std::string& value) {
    switch (key) {
    case PublicationKey::ScrollBar:
        scrollBars_ = readBooleanValue(value);
        return;
    case PublicationKey::WordWrap:
        wordWrap_ = readBooleanValue(value);
        return;
    default:
        TBaseArticle::applyClassKey(key, value);
    }
}

// Entering again while the control exists leaves it, and its scroll position, as they are.
void TTomeletArticle::ObjPageEnter() {
    if (article_) return;
    article_ = createControl(this, true);
    article_->setWordWrap(wordWrap_);
    article_->setScrollBars(scrollBars_);
    article_->setArrowKeysScroll(true);
    setAllowCopy(AllowCopy());
    // Tab stops at the object and the keys go to the text.
    article_->setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(article_);
    const int lineWidth = look().lineWidth;
    // The inset is half the line width only when the width is above 2 pixels: a width of 5 gives
    // 2, a width of 2 gives 0.
    article_->setFocusMarquee(
        [this, lineWidth] { return lineWidth > 0 && environment().showMarquee(); },
        lineWidth > 2 ? lineWidth / 2 : 0);
    reload(false);
}

void TTomeletArticle::ObjPageLeave() {
    if (!article_) return;
    // Read before destroyControl, since the scroll bar goes with the control.
    position_ = article_->verticalScrollBar()->value();
    destroyControl();
}

void TTomeletArticle::reload(bool toTop) {
    if (toTop) position_ = 0;
    if (!article_) return;
    loadTextFile(*article_, wordWrap_);
    finishLoad(*article_);
    article_->moveCursor(QTextCursor::Start);
    // Set after moving the caret to the start, because moving the caret scrolls the view to the
    // caret.
    article_->verticalScrollBar()->setValue(position_);
    update();
}

void TTomeletArticle::setObjectFont(const ObjectFont& font) {
    TBaseArticle::setObjectFont(font);
    // Before initialisation the font is only recorded.
    if (!initialised_) return;
    setOverrideFont(true);
    reload(false);
}

void TTomeletArticle::focusByScript() {
    if (article_ && isVisible()) article_->setFocus(Qt::OtherFocusReason);
}

} // namespace tomelet
