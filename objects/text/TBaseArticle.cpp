/*
 * Provides the shared article behaviour around one TSpecialWPRichText held in article_. Definition
 * keys set the file name, copy permission and font override. Loading is split between
 * loadTextFile, which reads and converts the file, and finishLoad, which applies font, colour and
 * fields. A variable change either reloads the text, when the file name depends on it, or
 * refreshes the shown fields, and link clicks become bookmark jumps or scripts. Methods that reach
 * article_ test it first, since the control may not exist.
 */
#include "objects/text/TBaseArticle.h"

#include "engine/VariableStore.h"
#include "objects/core/ObjectFileName.h"
#include "objects/core/PublicationFile.h"
#include "objects/text/LiveText.h"
#include "objects/text/MarkupToRtf.h"
#include "objects/text/TSpecialWPRichText.h"
#include "platform/CodePage.h"
#include "platform/qt/QtBitmap.h"

#include <QResizeEvent>

namespace tomelet {
namespace {

// A case-insensitive suffix test: "Intro.txt" counts as markup, and a name shorter than four
// characters never does.
bool isMarkupFile(std::string_view file) {
    return file.size() >= 4 && equalsIgnoreCase(file.substr(file.size() - 4), ".TXT");
}

// Bytes in the publication's code page become a QString through toUtf8.
QString displayText(std::string_view bytes) {
    return QString::fromStdString(toUtf8(bytes));
}

} // namespace

TBaseArticle::TBaseArticle(QWidget* parent, ObjectType type, ObjectEnvironment& environment)
    : TTomeletObj(parent, type, environment) {}

TBaseArticle::~TBaseArticle() = default;

void TBaseArticle::applyClassKey(PublicationKey key, const std::string& value) {
    switch (key) {
    case PublicationKey::FileName:
        setTextFile(value);
        return;
    case PublicationKey::AllowCopy:
        setAllowCopy(readBooleanValue(value));
        return;
    case PublicationKey::OverrideFont:
        overrideFont_ = readBooleanValue(value);
        return;
    default:
        TTomeletObj::applyClassKey(key, value);
    }
}

void TBaseArticle::setTextFile(std::string file) {
    textFile_ = std::move(file);
    // Any "[" marks the name as depending on a variable, which makes ObjVarChanged reload when a
    // variable in it changes.
    fileNameHasVariable_ = textFile_.find('[') != std::string::npos;
}

bool TBaseArticle::setScriptFileName(const std::string& file) {
    setTextFile(file);
    // Reloads at the top and reports success even when the new file cannot be read.
    reload(true);
    return true;
}

void TBaseArticle::setAllowCopy(bool allow) {
    allowCopy_ = allow;
    // The flag is stored either way, and a live control gets it at once along with the localised
    // captions for its context menu.
    if (article_)
        article_->setAllowCopy(allow, displayText(environment().localisedText(LocalisedText::Copy)),
                               displayText(environment().localisedText(LocalisedText::SelectAll)));
}

std::uint32_t TBaseArticle::handle() const {
    return article_ ? TTomeletObj::handle() : 0;
}

bool TBaseArticle::jumpToBookmark(const std::string& name) {
    return article_ && article_->jumpToBookmark(displayText(name));
}

std::string TBaseArticle::selectedText() const {
    return article_ ? fromUtf8(article_->selectedPlainText().toStdString()) : std::string();
}

int TBaseArticle::find(const std::string& text, int from) {
    return article_ ? article_->find(displayText(text), from) : -1;
}

TSpecialWPRichText* TBaseArticle::createControl(QWidget* parent, bool visible) {
    auto* control = new TSpecialWPRichText(parent);
    control->setDefaultFont(qFont());
    control->setDefaultTextColour(fontColour());
    control->setLinkColour(toQColor(environment().linkColour()));
    control->setLeftMargin(4);
    control->setLinkClicked(
        [this](const QString& text, const QString& target) { linkClicked(text, target); });
    const int inset = look().lineWidth;
    // The control sits inside the border: with a line width of 2, a 100 by 50 rect gives 96 by 46
    // at (2, 2).
    control->setGeometry(rect().adjusted(inset, inset, -inset, -inset));
    control->setVisible(visible);
    return control;
}

void TBaseArticle::destroyControl() {
    // QPointer nulls itself when the control is deleted elsewhere, so in that case this deletes
    // nothing.
    delete article_.data();
    article_ = nullptr;
}

void TBaseArticle::layoutControl() {
    if (!article_) return;
    const int inset = look().lineWidth;
    article_->setGeometry(rect().adjusted(inset, inset, -inset, -inset));
}

void TBaseArticle::resizeEvent(QResizeEvent* event) {
    TTomeletObj::resizeEvent(event);
    layoutControl();
}

void TBaseArticle::loadTextFile(TSpecialWPRichText& control, bool wordWrap) const {
    // Clearing first means an unreadable file leaves an empty control rather than the previous
    // text.
    control.clear();
    // Variable references in the file name are resolved against current values before the file is
    // read.
    const std::string file = resolveObjectFileName(environment().variables(), textFile_);
    const std::optional<std::string> bytes = readPublicationFile(environment().package(), file);
    if (!bytes) return;
    control.loadContent(isMarkupFile(file) ? convertMarkupToRtf(*bytes, wordWrap) : *bytes);
}

void TBaseArticle::finishLoad(TSpecialWPRichText& control) const {
    if (overrideFont_) control.applyFont(qFont(), true);
    control.setDefaultTextColour(fontColour());
    // Fields come last, so they take the overridden font and the colour already set.
    insertFields(control);
}

void TBaseArticle::insertFields(TSpecialWPRichText& control) const {
    showVariables(*control.document(), environment().variables());
}

void TBaseArticle::ObjInit() {
    TTomeletObj::ObjInit();
    initialised_ = true;
}

void TBaseArticle::ObjVarChanged(std::string_view bracketName,
                                 std::optional<std::string_view> value) {
    TTomeletObj::ObjVarChanged(bracketName, value);
    if (fileNameHasVariable_ && containsIgnoreCase(textFile_, bracketName)) {
        // The reload replaces the whole text, so the field refresh is skipped.
        reload(true);
        return;
    }
    variableShown(bracketName);
}

void TBaseArticle::variableShown(std::string_view bracketName) {
    if (article_) followVariable(*article_->document(), environment().variables(), bracketName);
}

void TBaseArticle::linkClicked(const QString& text, const QString& target) {
    // The visible link text is stored before the target is acted on, so the script or bookmark
    // jump can read it.
    environment().variables().SetVariable("[HyperlinkClickedText]", fromUtf8(text.toStdString()));
    // A target starting with ":" names a bookmark: ":intro" jumps to "intro".
    if (target.startsWith(u':')) {
        jumpToBookmark(fromUtf8(target.mid(1).toStdString()));
        return;
    }
    RunObjectAction(linkTargetScript(target), ObjectSource::HyperlinkClicked, 0);
}

} // namespace tomelet
