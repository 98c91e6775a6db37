/*
 * Groups linked articles by the file they name. buildLinkedArticleChains walks every page's
 * objects depth first with ChainBuilder. The builder opens a chain on the first article naming a
 * file and appends later ones to it. Chains come out in order of first appearance and hold
 * pointers into the model, which must outlive them.
 */
#include "package/LinkedArticleChains.h"

#include "platform/CodePage.h"

#include <unordered_map>

namespace tomelet {

namespace {

// The value the object's last occurrence of `key` gave; keys with empty values are never
// stored, so an empty result means the key is absent.
std::string lastValueOf(const ObjectDefinition& object, PublicationKey key) {
    std::string value;
    for (const ObjectKeyValue& keyValue : object.classKeys)
        if (keyValue.key == key) value = keyValue.value;
    return value;
}

class ChainBuilder {
public:
    void visit(const std::vector<ObjectDefinition>& objects) {
        for (const ObjectDefinition& object : objects) {
            if (object.type == ObjectType::LinkedArticle) add(object);
            // An object is added before its children are visited.
            visit(object.children);
        }
    }

    // Moves the chains out; call it once, after every page is visited.
    std::vector<LinkedArticleChain> take() { return std::move(chains_); }

private:
    void add(const ObjectDefinition& article) {
        std::string fileName = lastValueOf(article, PublicationKey::FileName);
        if (fileName.empty()) return;
        // File names are matched through CaseInsensitiveHash and CaseInsensitiveEqual, and the
        // chain keeps the spelling of its first article.
        const auto [place, isNew] = chainByFile_.try_emplace(fileName, chains_.size());
        if (isNew) {
            LinkedArticleChain chain;
            // Only the chain's first article decides whether the file's text is shown.
            chain.loadsFile = lastValueOf(article, PublicationKey::Text).empty();
            chain.fileName = std::move(fileName);
            chains_.push_back(std::move(chain));
        }
        chains_[place->second].articles.push_back(&article);
    }

    std::vector<LinkedArticleChain> chains_;
    std::unordered_map<std::string, std::size_t, CaseInsensitiveHash, CaseInsensitiveEqual>
        chainByFile_;
};

} // namespace

std::vector<LinkedArticleChain> buildLinkedArticleChains(const PublicationModel& model) {
    ChainBuilder builder;
    for (const PageDefinition& page : model.pages)
        builder.visit(page.objects);
    return builder.take();
}

} // namespace tomelet
