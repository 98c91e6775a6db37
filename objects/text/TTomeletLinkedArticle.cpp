/*
 * Links the boxes that share a text file into a chain and flows the file through them. Every
 * request goes to the first box, which counts pending requests and flows once from a zero-delay
 * timer. A flow reads the file into master RTF when needed, then passes the text on box by box:
 * each box keeps what fits and hands the overflow to the next. A box whose page is away uses a
 * hidden control during the flow and keeps the result as its saved text.
 */
#include "objects/text/TTomeletLinkedArticle.h"

#include "objects/text/LiveText.h"
#include "objects/text/TSpecialWPRichText.h"
#include "platform/CodePage.h"

#include <QScrollBar>
#include <QTimer>
#include <map>

namespace tomelet {

TTomeletLinkedArticle::TTomeletLinkedArticle(QWidget* parent, ObjectEnvironment& environment)
    : TBaseArticle(parent, ObjectType::LinkedArticle, environment) {}

void TTomeletLinkedArticle::linkAfter(TTomeletLinkedArticle& previous) {
    linkPrev_ = &previous;
    previous.linkNext_ = this;
}

TTomeletLinkedArticle& TTomeletLinkedArticle::firstBox() {
    TTomeletLinkedArticle* box = this;
    while (box->linkPrev_)
        box = box->linkPrev_;
    return *box;
}

void TTomeletLinkedArticle::ObjPageEnter() {
    if (article_) return;
    article_ = createControl(this, true);
    article_->setWordWrap(true);
    article_->setScrollBars(false);
    setAllowCopy(AllowCopy());
    article_->loadContent(Txt());
    followVariable(*article_->document(), environment().variables(), {});
}

void TTomeletLinkedArticle::ObjPageLeave() {
    if (!article_) return;
    TTomeletObj::setTxt(article_->saveRtf());
    destroyControl();
}

void TTomeletLinkedArticle::requestFlow(bool reload) {
    TTomeletLinkedArticle& first = firstBox();
    first.reloadRequested_ = first.reloadRequested_ || reload;
    ++first.pendingFlows_;
    // Each request schedules one callback, and only the callback that brings the count to zero
    // flows. Three requests in one event count 3, their callbacks take it to 2, 1 and 0, and only
    // the last one flows. A reload asked by any of them rereads the file.
    QTimer::singleShot(0, &first, [&first] {
        if (--first.pendingFlows_ == 0) first.flow();
    });
}

void TTomeletLinkedArticle::loadMaster() {
    // A parentless control used only to turn the file into RTF, with the first box's font as the
    // default.
    TSpecialWPRichText master(nullptr);
    master.setDefaultFont(qFont());
    // Boxes always wrap, so the markup's lines join as the boxes show them.
    loadTextFile(master, true);
    finishLoad(master);
    masterRtf_ = master.saveRtf();
    masterLoaded_ = true;
}

TSpecialWPRichText& TTomeletLinkedArticle::flowControl(bool& temporary) {
    temporary = article_ == nullptr;
    TSpecialWPRichText* control = article_ ? article_.data() : createControl(this, false);
    control->setWordWrap(true);
    control->setScrollBars(false);
    return *control;
}

void TTomeletLinkedArticle::finishFlowControl(TSpecialWPRichText& control, bool temporary) {
    control.verticalScrollBar()->setValue(0);
    if (!temporary) return;
    // The cut text becomes the box's saved text, which ObjPageEnter loads the next time the page
    // is shown.
    TTomeletObj::setTxt(control.saveRtf());
    delete &control;
}

void TTomeletLinkedArticle::flow() {
    if (!masterLoaded_ || reloadRequested_) loadMaster();
    reloadRequested_ = false;
    // Starts as the whole master. Whatever overflow is left after the last box is dropped.
    std::string stream = masterRtf_;
    for (TTomeletLinkedArticle* box = this; box; box = box->linkNext_) {
        bool temporary = false;
        TSpecialWPRichText& control = box->flowControl(temporary);
        control.setDefaultFont(box->qFont());
        control.loadContent(stream);
        // Variables are filled in before the cut, so what fits is measured with their shown
        // values.
        followVariable(*control.document(), environment().variables(), {});
        stream = control.flowOverflow();
        box->finishFlowControl(control, temporary);
    }
}

TTomeletLinkedArticle* TTomeletLinkedArticle::boxWithBookmark(const std::string& name) {
    const QString bookmark = QString::fromStdString(toUtf8(name));
    for (TTomeletLinkedArticle* box = &firstBox(); box; box = box->linkNext_) {
        if (box->article_) {
            if (box->article_->hasBookmark(bookmark)) return box;
            continue;
        }
        // A box without a live control is checked through a throwaway control loaded with its
        // saved text.
        TSpecialWPRichText probe(nullptr);
        probe.loadContent(box->Txt());
        if (probe.hasBookmark(bookmark)) return box;
    }
    return nullptr;
}

bool TTomeletLinkedArticle::setScriptFileName(const std::string& file) {
    for (TTomeletLinkedArticle* box = &firstBox(); box; box = box->linkNext_) {
        box->setTextFile(file);
        // Old text is cleared in every box, so none of them shows the previous file before the
        // flow.
        box->TTomeletObj::setTxt({});
        if (box->article_) box->article_->clear();
    }
    requestFlow(true);
    return true;
}

void TTomeletLinkedArticle::setObjectFont(const ObjectFont& font) {
    // Before initialisation only this box takes the font. Afterwards every box in the chain takes
    // it and the file is reread.
    if (!initialised_) {
        TBaseArticle::setObjectFont(font);
        return;
    }
    for (TTomeletLinkedArticle* box = &firstBox(); box; box = box->linkNext_) {
        box->TBaseArticle::setObjectFont(font);
        box->setOverrideFont(true);
    }
    requestFlow(true);
}

void TTomeletLinkedArticle::resizeEvent(QResizeEvent* event) {
    TBaseArticle::resizeEvent(event);
    // A new size changes what fits, but the file need not be read again.
    if (initialised_) requestFlow(false);
}

void TTomeletLinkedArticle::variableShown(std::string_view bracketName) {
    if (!article_) return;
    const std::optional<bool> lengthChanged =
        followVariable(*article_->document(), environment().variables(), bracketName);
    // A value of another length moves the text on through the boxes.
    if (lengthChanged && *lengthChanged) requestFlow(false);
}

void chainLinkedArticles(const std::vector<TTomeletObj*>& objectsInPageOrder) {
    std::map<std::string, TTomeletLinkedArticle*> lastOfChain;
    std::vector<TTomeletLinkedArticle*> firsts;
    for (TTomeletObj* object : objectsInPageOrder) {
        auto* box = dynamic_cast<TTomeletLinkedArticle*>(object);
        if (!box || box->TextFile().empty()) continue;
        // Upper-cased so file names compare without case. Each box goes after the last box seen
        // with the same file.
        const std::string key = upper(box->TextFile());
        if (const auto found = lastOfChain.find(key); found != lastOfChain.end())
            box->linkAfter(*found->second);
        else
            firsts.push_back(box);
        lastOfChain[key] = box;
    }
    for (TTomeletLinkedArticle* first : firsts)
        if (first->Txt().empty()) first->requestFlow(true);
}

} // namespace tomelet
