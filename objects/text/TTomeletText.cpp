#include "objects/text/TTomeletText.h"

#include "engine/VariableStore.h"
#include "objects/text/LiveText.h"
#include "objects/text/TSpecialWPRichText.h"
#include "platform/CodePage.h"
#include "platform/qt/QtBitmap.h"

#include <QMouseEvent>

namespace tomelet {

TTomeletText::TTomeletText(QWidget* parent, ObjectEnvironment& environment)
    : TTomeletObj(parent, ObjectType::Text, environment) {}

// The label goes first: while QWidget's destructor frees it, its viewport's events would reach
// this filter of an object that is no longer a text object.
TTomeletText::~TTomeletText() {
    freeLabel();
}

void TTomeletText::applyClassKey(PublicationKey key, const std::string& value) {
    if (dragging_.applyKey(key, value)) return;
    switch (key) {
    case PublicationKey::WordWrap:
        wordWrap_ = readBooleanValue(value);
        return;
    case PublicationKey::HorizontalMargin:
        horzMargin_ = std::max(0, readIntegerValue(value).value_or(0));
        layoutLabel();
        return;
    case PublicationKey::VerticalMargin:
        vertMargin_ = std::max(0, readIntegerValue(value).value_or(0));
        layoutLabel();
        return;
    default:
        TTomeletObj::applyClassKey(key, value);
    }
}

void TTomeletText::ObjInit() {
    TTomeletObj::ObjInit();
    initialised_ = true;
}

void TTomeletText::ObjPageEnter() {
    if (label_) return;
    label_ = new TSpecialWPRichText(this);
    label_->setWordWrap(true);
    label_->setScrollBars(false);
    label_->setLinkColour(toQColor(environment().linkColour()));
    label_->viewport()->installEventFilter(this);
    // The target runs as a script whatever it starts with.
    label_->setLinkClicked([this](const QString& text, const QString& target) {
        environment().variables().SetVariable("[HyperlinkClickedText]",
                                              fromUtf8(text.toStdString()));
        RunObjectAction(linkTargetScript(target), ObjectSource::HyperlinkClicked, 0);
    });
    layoutLabel();
    label_->show();
    render();
}

void TTomeletText::ObjPageLeave() {
    freeLabel();
}

// The label leaves the filter first: while it is freed, the filter would reach its viewport
// through a label that is no longer a rich text.
void TTomeletText::freeLabel() {
    if (!label_) return;
    label_->viewport()->removeEventFilter(this);
    delete label_.data();
    label_ = nullptr;
}

void TTomeletText::render() {
    if (!label_) return;
    label_->setDefaultFont(qFont());
    label_->loadContent(Txt());
    applyPendingFont();
    label_->setDefaultTextColour(fontColour());
    layoutLabel();
    showVariables(*label_->document(), environment().variables());
    label_->update();
}

void TTomeletText::applyPendingFont() {
    if (!pendingFontStyleChange_) return;
    label_->applyFont(qFont(), *pendingFontStyleChange_);
    pendingFontStyleChange_.reset();
    // The font is now part of the text.
    TTomeletObj::setTxt(label_->saveRtf());
}

void TTomeletText::setTxt(std::string text) {
    TTomeletObj::setTxt(std::move(text));
    render();
}

bool TTomeletText::setScriptCaption(const std::string& caption) {
    setTxt(caption);
    return true;
}

void TTomeletText::setObjectFont(const ObjectFont& font) {
    const bool styleChanged = font.styleBits != objectFont().styleBits;
    TTomeletObj::setObjectFont(font);
    // The font keys of the definition describe the text's default font only.
    if (!initialised_) return;
    pendingFontStyleChange_ = pendingFontStyleChange_.value_or(false) || styleChanged;
    if (!label_) return;
    // Applied to the text as it stands, so merge fields keep their names: back from values
    // to references through the text's own RTF.
    label_->loadContent(Txt());
    applyPendingFont();
    render();
}

void TTomeletText::placeAt(const QRect& geometry) {
    TTomeletObj::placeAt(geometry);
    render();
}

int TTomeletText::find(const std::string& text, int from) {
    return label_ ? label_->find(QString::fromStdString(toUtf8(text)), from) : -1;
}

void TTomeletText::ObjVarChanged(std::string_view bracketName,
                                 std::optional<std::string_view> value) {
    TTomeletObj::ObjVarChanged(bracketName, value);
    if (label_) followVariable(*label_->document(), environment().variables(), bracketName);
}

void TTomeletText::resizeEvent(QResizeEvent* event) {
    TTomeletObj::resizeEvent(event);
    layoutLabel();
}

void TTomeletText::layoutLabel() {
    if (!label_) return;
    const int line = look().lineWidth;
    label_->setGeometry(rect().adjusted(line + horzMargin_, line + vertMargin_, -line - horzMargin_,
                                        -line - vertMargin_));
}

// Presses, moves and clicks on the text that are not on a link are the object's own: they
// click it or drag it.
bool TTomeletText::eventFilter(QObject* watched, QEvent* event) {
    if (!label_ || watched != label_->viewport()) return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease)
        return false;
    const auto& mouse = static_cast<const QMouseEvent&>(*event);
    const bool overLink = !label_->linkAt(mouse.position().toPoint()).second.isEmpty();
    if (type == QEvent::MouseButtonPress) return !overLink && dragging_.mousePressed(mouse);
    if (type == QEvent::MouseMove)
        return (dragging_.dragging() || !overLink) && dragging_.mouseMoved(mouse);
    const bool dropped = dragging_.dragging();
    if (overLink && !dropped) return false;
    dragging_.mouseReleased(mouse);
    // The drop script may have closed the text: the release that dropped it goes no further.
    return dropped;
}

void TTomeletText::mouseLeft() {
    if (!dragging_.dragging()) TTomeletObj::mouseLeft();
}

} // namespace tomelet
