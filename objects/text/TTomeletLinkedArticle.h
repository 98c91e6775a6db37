#pragma once

#include "objects/text/TBaseArticle.h"

#include <string>

namespace tomelet {

// One box of a chain through which one text file flows, box after box: what does not fit
// one box goes on in the next; what is left after the last box is not shown. The chain's
// first box keeps the whole text (the master copy) and does every flow.
class TTomeletLinkedArticle : public TBaseArticle {
public:
    TTomeletLinkedArticle(QWidget* parent, ObjectEnvironment& environment);

    TTomeletLinkedArticle* LinkPrev() const { return linkPrev_; }
    TTomeletLinkedArticle* LinkNext() const { return linkNext_; }
    // Puts this box after `previous` in its chain.
    void linkAfter(TTomeletLinkedArticle& previous);
    TTomeletLinkedArticle& firstBox();

    // Asks the first box to flow the chain once the current event is done; requests made
    // meanwhile make one flow. With `reload` the file is read afresh.
    void requestFlow(bool reload);
    void reload(bool toTop) override { requestFlow(toTop); }
    // The chain's first box, from the first on, that holds the bookmark; none when none does.
    TTomeletLinkedArticle* boxWithBookmark(const std::string& name);

    bool setScriptFileName(const std::string& file) override;
    void setObjectFont(const ObjectFont& font) override;

    void ObjPageEnter() override;
    void ObjPageLeave() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void variableShown(std::string_view bracketName) override;

private:
    void flow();
    // The control the box shows, or a hidden one for the time of a flow.
    TSpecialWPRichText& flowControl(bool& temporary);
    void finishFlowControl(TSpecialWPRichText& control, bool temporary);
    void loadMaster();

    TTomeletLinkedArticle* linkPrev_ = nullptr;
    TTomeletLinkedArticle* linkNext_ = nullptr;
    // First box only.
    int pendingFlows_ = 0;
    bool reloadRequested_ = false;
    std::string masterRtf_;
    bool masterLoaded_ = false;
};

// Chains the linked articles that name one text file, in the order given (pages in order,
// each page's objects depth first), and flows every chain whose first box has no text yet.
void chainLinkedArticles(const std::vector<TTomeletObj*>& objectsInPageOrder);

} // namespace tomelet
