#pragma once

#include "package/PublicationModel.h"

#include <string>
#include <vector>

namespace tomelet {

// Linked articles that name the same text file form one chain, through which that file's
// text flows from article to article.
struct LinkedArticleChain {
    // As the chain's first article names it.
    std::string fileName;
    // In chain order: the master page's articles first, then pages 1 to last, each page in
    // creation order with groups and containers entered where they stand.
    std::vector<const ObjectDefinition*> articles;
    // The first article has no text of its own, so the chain shows the file's text.
    bool loadsFile = false;
};

// The chains of the publication's linked articles that name a text file; articles without a
// file name belong to none.
std::vector<LinkedArticleChain> buildLinkedArticleChains(const PublicationModel& model);

} // namespace tomelet
